#!/usr/bin/env bash
# Builds the benchmarks in build/test and runs every one of them once, one after the other, each on the four
# generated stores (both sizes, 5k and 50k, in both shapes, the even one and a heavy user's; made once and kept
# in build/test/bench-stores): the figures in docs/performance.md. Each program prints its own table of medians
# at the end; all output also goes to build/test/bench-results.txt. Arguments are handed to every benchmark
# program (for example --benchmark_repetitions=9, or --benchmark_filter=heavy for the heavy shape alone).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
programs=(startup_bench opening_bench store_bench lists_bench search_bench board_bench actions_bench
    category_manager_bench goal_editing_bench goal_moving_bench board_drops_bench step_editing_bench resize_bench
    booklet_bench print_bench)
cmake --build "$build" -j "$(nproc)" --target quillmarch "${programs[@]}"
out=$build/bench-results.txt
: >"$out"
# The figures are only as good as the machine is quiet: its load goes with them.
load() { echo "== load average $(cut -d' ' -f1-3 /proc/loadavg) at $(date +%T)" | tee -a "$out"; }
started=$SECONDS
for p in "${programs[@]}"; do
    load
    echo "== $p" | tee -a "$out"
    QT_QPA_PLATFORM=offscreen "$build/bench/$p" "$@" 2>&1 | sed -n '/^medians/,$p; /^quillmarch timings/p' | tee -a "$out"
done
load
echo "== every program ran in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s" | tee -a "$out"
