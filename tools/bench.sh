#!/usr/bin/env bash
# Builds the benchmarks in build/test and runs every one of them once, one after the other, each on both
# generated stores (made once and kept in build/test/bench-stores): the figures in docs/performance.md.
# Each program prints its own table of medians at the end; all output also goes to
# build/test/bench-results.txt. Arguments are handed to every benchmark program (for example
# --benchmark_repetitions=9).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
programs=(startup_bench opening_bench store_bench lists_bench board_bench actions_bench category_manager_bench
    goal_editing_bench goal_moving_bench board_drops_bench step_editing_bench resize_bench booklet_bench print_bench)
cmake --build "$build" -j "$(nproc)" --target quillmarch "${programs[@]}"
out=$build/bench-results.txt
: >"$out"
for p in "${programs[@]}"; do
    echo "== $p" | tee -a "$out"
    QT_QPA_PLATFORM=offscreen "$build/bench/$p" "$@" 2>&1 | sed -n '/^medians/,$p; /^quillmarch timings/p' | tee -a "$out"
done
