#!/usr/bin/env bash
# Removes what `cmake --install` wrote from a build folder (build/release unless another is given): the files
# its manifest lists, then those of the program's own folders that this leaves empty, as the install listed
# them beside the manifest (its Resources folder and the folders the install made). A folder that was there
# before the install stays, even empty. Your goals and preferences are not touched.
#
#   tools/uninstall.sh [build folder]
set -euo pipefail
build=${1:-build/release}
manifest=$build/install_manifest.txt
folders=$build/install_folders.txt
if [ ! -f "$manifest" ]; then
    echo "uninstall: there is no $manifest: nothing was installed from $build" >&2
    exit 1
fi

# The manifest's last line has no newline: read it all the same.
files=0
gone=0
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        files=$((files + 1))
    else
        gone=$((gone + 1))
    fi
done <"$manifest"

dirs=0
if [ -f "$folders" ]; then
    # Deepest first (a folder sorts after the one it is in), so that a folder is empty by the time it is
    # reached; rmdir leaves one that is not.
    while IFS= read -r dir; do
        [ -n "$dir" ] || continue
        if rmdir -- "$dir" 2>/dev/null; then dirs=$((dirs + 1)); fi
    done < <(LC_ALL=C sort -ru -- "$folders")
    # What it lists is the install's; a later install writes it anew.
    rm -f -- "$folders"
    folders_said="$dirs of the program's folders"
else
    folders_said="no folder (there is no $folders)"
fi

said="uninstall: removed $files files listed in $manifest"
[ "$gone" -gt 0 ] && said+=" ($gone were already gone)"
echo "$said, and $folders_said"
