#!/usr/bin/env bash
# Removes an installed product: every file its install manifest lists (default: the manifest that
# `cmake --install build` writes, build/install_manifest.txt), then the bundle and product folders
# that this leaves empty. Folders other software shares (bin, lib/vst3, share/applications...) stay. Usage: bash tools/uninstall.sh [manifest]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
manifest="${1:-${VANTOR_BUILD_DIR:-$root/build}/install_manifest.txt}"
if [ ! -f "$manifest" ]; then
  echo "uninstall: no install manifest at $manifest" >&2
  exit 1
fi

# A folder of the product's own (inside a plug-in bundle, or the vendor's data folder), or one of the
# icon theme's size folders.
own_folder() {
  [[ "$1/" =~ /[^/]+\.(vst3|lv2)/ || "$1/" == */CRV/* || "$1/" == */icons/hicolor/* ]]
}

removed=0
# Read whole before removing: the manifest may list itself.
mapfile -t files < "$manifest"
for file in "${files[@]}"; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    removed=$((removed + 1))
  fi
  folder="$(dirname -- "$file")"
  while own_folder "$folder" && rmdir -- "$folder" 2>/dev/null; do
    folder="$(dirname -- "$folder")"
  done
done
echo "uninstall: removed $removed files listed in $manifest"
