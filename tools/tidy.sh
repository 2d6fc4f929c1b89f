#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the given folders (all of src/ when none is given), on the
# compile commands of build/test, and fails when it finds anything there.
#   tools/tidy.sh src/platform src/store
# QM_JOBS sets how many run at once (all processors by default).
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
source tools/deps.sh
jobs=${QM_JOBS:-$(nproc)}
qm_install_deps "${QM_TIDY_PACKAGES[@]}"
# The build makes the moc files and the compile commands that clang-tidy reads.
QM_JOBS=$jobs qm_configure_build build/test RelWithDebInfo >/dev/null

folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(src)
mapfile -t files < <(git ls-files -- "${folders[@]/%//*.cpp}")
[ ${#files[@]} -eq 0 ] && { echo "tidy: no sources in ${folders[*]}"; exit 0; }
log=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
# Headers are checked through the sources that include them, but only within the given folders.
filter="^$PWD/($(IFS='|'; echo "${folders[*]%/}"))/"
run-clang-tidy -p build/test -quiet -j "$jobs" -header-filter="$filter" "${files[@]/#/$PWD/}" >"$log" 2>"$errors" || true
# A source that clang cannot compile is not checked. clang 14 cannot compile qpdf's JSON.hh as C++20 with
# libstdc++ 12 (a vector of the class inside its own definition), so such a source is checked again as C++17,
# which it compiles as; one that fails even so fails the check.
mapfile -t unparsed < <(sed -n 's/^Error while processing \(.*\)\.$/\1/p' "$errors" | sort -u)
still=()
for file in "${unparsed[@]}"; do
    echo "tidy: ${file#$PWD/} checked as C++17, as clang cannot compile it as C++20"
    clang-tidy -p build/test -quiet -header-filter="$filter" --extra-arg=-std=c++17 "$file" >>"$log" 2>/dev/null ||
        still+=("${file#$PWD/}")
done
if [ ${#still[@]} -gt 0 ]; then
    echo "tidy: clang could not compile ${still[*]}, so they were not checked"
    exit 1
fi
# One line per finding, from the given folders only (clang-tidy also prints the notes and code around it).
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "^$PWD/.*: (warning|error): .*\]$" | grep -E "$filter" | sort -u || true)
if [ -n "$findings" ]; then
    echo "${findings//$PWD\//}"
    echo "tidy: $(echo "$findings" | wc -l) findings in ${folders[*]}"
    exit 1
fi
echo "tidy: no findings in ${folders[*]} (${#files[@]} files)"
