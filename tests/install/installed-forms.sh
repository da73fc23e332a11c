#!/usr/bin/env bash
# The install test's fixture: both install forms of a built tree below a scratch root, and undoing them.
#   install <build> <root>   <root>/system by `cmake --install --prefix`, and tools/install-user.sh
#                            with HOME=<root>/home and XDG_DATA_HOME=<root>/data; the two manifests
#                            are kept as <root>/system-manifest.txt and <root>/user-manifest.txt
#   uninstall <root>         undoes both forms, fails when an installed file or bundle is left, and
#                            removes the root
# The root lies outside the build tree: a binary below it would find the build tree's share folder.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
name="CRV Sonmora - Ansel Fenwright"

case "${1:-}" in
install)
  build="$2" root="$3"
  rm -rf "$root"
  mkdir -p "$root/home"
  # The build tree's own manifest belongs to whoever installed it for real: moved aside and back.
  kept="$root/build-manifest.kept"
  [ ! -f "$build/install_manifest.txt" ] || mv -f "$build/install_manifest.txt" "$kept"
  cmake --install "$build" --prefix "$root/system" >/dev/null
  cp "$build/install_manifest.txt" "$root/system-manifest.txt"
  if [ -f "$kept" ]; then mv -f "$kept" "$build/install_manifest.txt"; else rm -f "$build/install_manifest.txt"; fi
  # The per-user install writes nothing into the build tree, where CMake's install puts its manifest
  # and this product's its desktop entry on the way.
  written() { find "$build" -maxdepth 2 \( -name 'install_manifest*' -o -name 'desktop-entry-*' \) | sort; }
  before="$(written)"
  HOME="$root/home" XDG_DATA_HOME="$root/data" bash "$source_dir/tools/install-user.sh" "$build"
  if [ "$(written)" != "$before" ]; then
    echo "the per-user install wrote into the build tree: $(diff <(echo "$before") <(written))" >&2
    exit 1
  fi
  cp "$root/data/CRV/Sonmora/Ansel Fenwright/install-manifest.txt" "$root/user-manifest.txt"
  ;;
uninstall)
  root="$2"
  bash "$source_dir/tools/uninstall.sh" "$root/system-manifest.txt"
  HOME="$root/home" XDG_DATA_HOME="$root/data" bash "$source_dir/tools/install-user.sh" --uninstall
  left=()
  while IFS= read -r file; do
    [ ! -e "$file" ] || left+=("$file")
  done < <(cat "$root/system-manifest.txt" "$root/user-manifest.txt")
  # The programs' own files (banks, private data) stay; what was installed goes, with its folders.
  for folder in "$root/system/lib/vst3/$name.vst3" "$root/system/lib/lv2/$name.lv2" "$root/system/share/CRV" \
                "$root/home/.vst3/$name.vst3" "$root/home/.lv2/$name.lv2" \
                "$root/data/CRV/Sonmora/Ansel Fenwright/Resources" "$root/data/CRV/Sonmora/Ansel Fenwright/Manual"; do
    [ ! -e "$folder" ] || left+=("$folder")
  done
  if [ ${#left[@]} -gt 0 ]; then
    printf 'left after uninstalling: %s\n' "${left[@]}" >&2
    exit 1
  fi
  rm -rf "$root"
  ;;
*)
  echo "usage: installed-forms.sh install <build> <root> | uninstall <root>" >&2
  exit 2
  ;;
esac
