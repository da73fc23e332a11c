#!/usr/bin/env bash
# Removes an installed product: every file its install manifest lists (default: the manifest that
# `cmake --install build` writes, build/install_manifest.txt), then the bundle and product folders
# that this leaves empty. Folders other software shares (bin, lib/vst3, share/applications...) stay.
# A file that cannot be removed is named; a manifest that lists itself then stays, for another try.
# A manifest with a line that is not an absolute path stops it before it removes anything.
# Usage: bash tools/uninstall.sh [manifest]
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
# Removes a file and the folders of the product's own that it leaves empty; false if it stays.
remove() { # <file>
  if [ -e "$1" ] || [ -L "$1" ]; then
    rm -f -- "$1" || return 1
    removed=$((removed + 1))
  fi
  local folder
  folder="$(dirname -- "$1")"
  while own_folder "$folder" && rmdir -- "$folder" 2>/dev/null; do
    folder="$(dirname -- "$folder")"
  done
}

removed=0
left=()
itself=""
# Read whole before removing: the manifest may list itself, and goes last. A line that is not an
# absolute path would name a file of the folder this runs in: the manifest is broken, and nothing goes.
mapfile -t files < "$manifest"
for ((i = 0; i < ${#files[@]}; i++)); do
  if [ -n "${files[i]}" ] && [[ "${files[i]}" != /* ]]; then
    echo "uninstall: line $((i + 1)) of $manifest (${files[i]@Q}) is not an absolute path; nothing was removed" >&2
    exit 1
  fi
done
for file in "${files[@]}"; do
  [ -n "$file" ] || continue
  if [ "$file" -ef "$manifest" ]; then
    itself="$file"
  elif ! remove "$file"; then
    left+=("$file")
  fi
done
if [ ${#left[@]} -gt 0 ]; then
  for file in "${left[@]}"; do echo "uninstall: cannot remove $file" >&2; done
  kept=""
  [ -z "$itself" ] || kept="; $manifest stays, to try again"
  echo "uninstall: removed $removed files listed in $manifest, ${#left[@]} left$kept" >&2
  exit 1
fi
[ -z "$itself" ] || remove "$itself" || { echo "uninstall: cannot remove $itself" >&2; exit 1; }
echo "uninstall: removed $removed files listed in $manifest"
