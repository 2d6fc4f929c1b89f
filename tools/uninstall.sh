#!/usr/bin/env bash
# Removes what `cmake --install` wrote from a build folder (build/release unless another is given), as the
# manifest it left there lists it, then every folder that this leaves empty, up to the first one that is not.
# Your goals and preferences are not touched.
#
#   tools/uninstall.sh [build folder]
set -euo pipefail
build=${1:-build/release}
manifest=$build/install_manifest.txt
if [ ! -f "$manifest" ]; then
    echo "uninstall: there is no $manifest: nothing was installed from $build" >&2
    exit 1
fi
xargs -d '\n' rm -f -- <"$manifest"
# Deepest first, so that a folder is empty by the time it is reached; rmdir refuses one that is not.
xargs -d '\n' -n 1 dirname <"$manifest" | sort -ru | while IFS= read -r dir; do
    while [ "$dir" != / ] && [ "$dir" != . ] && rmdir -- "$dir" 2>/dev/null; do
        dir=$(dirname -- "$dir")
    done
done
echo "uninstall: removed $(wc -l <"$manifest") files listed in $manifest"
