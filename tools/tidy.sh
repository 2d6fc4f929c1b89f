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
trap 'rm -f "$log"' EXIT
# Headers are checked through the sources that include them, but only within the given folders.
filter="^$PWD/($(IFS='|'; echo "${folders[*]%/}"))/"
run-clang-tidy -p build/test -quiet -j "$jobs" -header-filter="$filter" "${files[@]/#/$PWD/}" >"$log" 2>/dev/null || true
# One line per finding, from the given folders only (clang-tidy also prints the notes and code around it).
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "^$PWD/.*: (warning|error): .*\]$" | grep -E "$filter" | sort -u || true)
if [ -n "$findings" ]; then
    echo "${findings//$PWD\//}"
    echo "tidy: $(echo "$findings" | wc -l) findings in ${folders[*]}"
    exit 1
fi
echo "tidy: no findings in ${folders[*]} (${#files[@]} files)"
