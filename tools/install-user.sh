#!/usr/bin/env bash
# Installs the built product for the current user, without root, where Linux hosts and desktops look:
#   ~/.vst3/<name>.vst3 and ~/.lv2/<name>.lv2          the plug-ins
#   ~/.local/bin/<name>                                 the standalone program
#   $XDG_DATA_HOME (else ~/.local/share)/CRV/...        the picture archives and the manual
#   $XDG_DATA_HOME/applications, $XDG_DATA_HOME/icons   the program's desktop entry and icon
# The same files as `cmake --install`, stripped alike; a manifest of them goes into the product's data
# folder, and --uninstall removes what it lists. An earlier per-user install is removed first.
# Usage: bash tools/install-user.sh [--uninstall] [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
uninstall=0
if [ "${1:-}" = "--uninstall" ]; then
  uninstall=1
  shift
fi
: "${HOME:?HOME must be set}"
data="${XDG_DATA_HOME:-}"
[[ "$data" == /* ]] || data="$HOME/.local/share" # a relative value is to be ignored
manifest="$data/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"

# Uninstalling reads only the manifest: the build folder may be gone by then.
if [ "$uninstall" -eq 1 ]; then
  [ ! -f "$manifest" ] || bash "$root/tools/uninstall.sh" "$manifest"
  exit 0
fi

build_arg="${1:-${VANTOR_BUILD_DIR:-$root/build}}"
[ -d "$build_arg" ] || { echo "install-user: no build folder at $build_arg (build first: bash tools/build.sh)" >&2; exit 1; }
build="$(cd "$build_arg" && pwd)"

# Installed below a scratch folder with the prefix ~/.local, so that the desktop entry names the
# program where it ends up, then moved into the user's folders. cmake --install rewrites the build
# tree's manifest of a system install: it is moved aside (it may belong to root) and back.
stage="$(mktemp -d)"
kept="$stage/install_manifest.txt.kept"
[ ! -f "$build/install_manifest.txt" ] || mv -f "$build/install_manifest.txt" "$kept"
restore() {
  if [ -f "$kept" ]; then mv -f "$kept" "$build/install_manifest.txt"; else rm -f "$build/install_manifest.txt"; fi
  rm -rf "$stage"
}
trap restore EXIT
prefix="$HOME/.local"
DESTDIR="$stage/root" cmake --install "$build" --prefix "$prefix" >/dev/null

staged="$stage/root$prefix"
[ ! -f "$manifest" ] || bash "$root/tools/uninstall.sh" "$manifest" >/dev/null
mkdir -p "$(dirname "$manifest")"
: > "$manifest.part"
# A file that cannot be placed stops the install: what this run placed is removed again, and no
# manifest lists anything.
give_up() { # <message>
  echo "install-user: $1; nothing was installed" >&2
  bash "$root/tools/uninstall.sh" "$manifest.part" >/dev/null 2>&1 || true
  rm -f "$manifest.part"
  exit 1
}
place() { # <staged folder> <target folder>
  [ -d "$1" ] || return 0
  local file target
  while IFS= read -r -d '' file; do
    target="$2/${file#./}"
    mkdir -p "$(dirname "$target")" || give_up "cannot create the folder of $target"
    if ! cp -p "$1/$file" "$target.part" || ! mv -f "$target.part" "$target"; then
      rm -f "$target.part"
      give_up "cannot copy $target"
    fi
    printf '%s\n' "$target" >> "$manifest.part"
  done < <(cd "$1" && find . -type f -print0)
}
place "$staged/lib/vst3" "$HOME/.vst3"
place "$staged/lib/lv2" "$HOME/.lv2"
place "$staged/bin" "$HOME/.local/bin"
place "$staged/share" "$data"
printf '%s\n' "$manifest" >> "$manifest.part"
mv -f "$manifest.part" "$manifest"
echo "install-user: $(($(wc -l < "$manifest") - 1)) files installed; undo with: bash tools/install-user.sh --uninstall"
