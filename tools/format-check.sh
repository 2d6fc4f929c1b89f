#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it with the repository's
# .clang-format, listing each place. Run from anywhere inside the repository.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
command -v clang-format >/dev/null || { echo "format check: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && { echo "format check: no sources"; exit 0; }
if ! clang-format --dry-run -Werror --style=file "${files[@]}"; then
    echo "format check: FAILED (clang-format -i the files above, or git clang-format for your changes)" >&2
    exit 1
fi
echo "format check: passed (${#files[@]} files, $(clang-format --version | grep -o 'version [0-9.]*'))"
