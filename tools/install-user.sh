#!/usr/bin/env bash
# Installs the built product for the current user, without root, where Linux hosts and desktops look:
#   ~/.vst3/<name>.vst3 and ~/.lv2/<name>.lv2          the plug-ins
#   ~/.local/bin/<name>                                 the standalone program
#   $XDG_DATA_HOME (else ~/.local/share)/CRV/...        the picture archives and the manual
#   $XDG_DATA_HOME/applications, $XDG_DATA_HOME/icons   the program's desktop entry and icon
# The same files as `cmake --install`, stripped alike; a manifest of them goes into the product's data
# folder, and --uninstall removes what it lists. An earlier per-user install stays until the new one is
# complete; a failed install leaves the user's folders as it found them.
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

earlier=()
[ ! -f "$manifest" ] || mapfile -t earlier < "$manifest"
targets=()            # every file this install places, the manifest last
parts=()              # copies waiting beside their targets
created=()            # folders this run made, in the order made
declare -A placed=()  # targets moved into place
declare -A replaced=() # targets whose earlier file waits as <target>.previous
committed=0
said=0
aside=0 # the build tree's own manifest is moved aside (or was absent)

roll_back() {
  set +e
  local i t
  for ((i = ${#targets[@]} - 1; i >= 0; i--)); do
    t="${targets[i]}"
    [ -z "${placed[$t]:-}" ] || rm -f -- "$t"
    [ -z "${replaced[$t]:-}" ] || mv -f -- "$t.previous" "$t"
  done
  for t in "${parts[@]}"; do rm -f -- "$t"; done
  for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir -- "${created[i]}" 2>/dev/null; done
}
finish() {
  local status=$?
  if [ "$committed" -eq 0 ]; then
    roll_back
    [ "$said" -eq 1 ] || echo "install-user: the install stopped; nothing was installed" >&2
  fi
  if [ "$aside" -eq 1 ]; then
    if [ -f "$kept" ]; then mv -f "$kept" "$build/install_manifest.txt"; else rm -f "$build/install_manifest.txt"; fi
  fi
  rm -rf "$stage"
  exit "$status"
}
give_up() { # <message>
  local kept_note=""
  [ ${#earlier[@]} -eq 0 ] || kept_note=" (the earlier install is kept)"
  echo "install-user: $1; nothing was installed$kept_note" >&2
  said=1
  exit 1
}
# Makes a folder and the parents it lacks, noting each for the roll-back.
make_folder() { # <folder>
  [ ! -d "$1" ] || return 0
  make_folder "$(dirname -- "$1")" || return 1
  mkdir -- "$1" 2>/dev/null || [ -d "$1" ] || return 1
  created+=("$1")
}
# Copies each staged file beside its target; nothing of an earlier install is touched yet.
copy_beside() { # <staged folder> <target folder>
  [ -d "$1" ] || return 0
  local file target
  while IFS= read -r -d '' file; do
    target="$2/${file#./}"
    make_folder "$(dirname -- "$target")" || give_up "cannot create the folder of $target"
    parts+=("$target.part")
    cp -p "$1/$file" "$target.part" || give_up "cannot copy $target"
    targets+=("$target")
  done < <(cd "$1" && find . -type f -print0)
}

# Installed below a scratch folder with the prefix ~/.local, so that the desktop entry names the
# program where it ends up, then moved into the user's folders. cmake --install rewrites the build
# tree's manifest of a system install: it is moved aside (it may belong to root) and back.
stage="$(mktemp -d)"
kept="$stage/install_manifest.txt.kept"
trap finish EXIT
[ ! -f "$build/install_manifest.txt" ] || mv -f "$build/install_manifest.txt" "$kept"
aside=1
prefix="$HOME/.local"
DESTDIR="$stage/root" cmake --install "$build" --prefix "$prefix" >/dev/null
staged="$stage/root$prefix"
copy_beside "$staged/lib/vst3" "$HOME/.vst3"
copy_beside "$staged/lib/lv2" "$HOME/.lv2"
copy_beside "$staged/bin" "$HOME/.local/bin"
copy_beside "$staged/share" "$data"
make_folder "$(dirname -- "$manifest")" || give_up "cannot create the folder of $manifest"
parts+=("$manifest.part")
printf '%s\n' "${targets[@]}" "$manifest" > "$manifest.part" || give_up "cannot write $manifest"
targets+=("$manifest")

# Every file is here: each takes its target's place by a rename, the earlier file kept aside until
# the last one is in.
for target in "${targets[@]}"; do
  if [ -e "$target" ] || [ -L "$target" ]; then
    mv -f -- "$target" "$target.previous" || give_up "cannot replace $target"
    replaced[$target]=1
  fi
  mv -f -- "$target.part" "$target" || give_up "cannot place $target"
  placed[$target]=1
done
committed=1

for target in "${!replaced[@]}"; do rm -f -- "$target.previous"; done
# What the earlier install had and this one has not.
stale="$stage/stale-manifest.txt"
: > "$stale"
for file in "${earlier[@]}"; do
  if [ -n "$file" ] && [ -z "${placed[$file]:-}" ]; then printf '%s\n' "$file" >> "$stale"; fi
done
if [ -s "$stale" ]; then
  bash "$root/tools/uninstall.sh" "$stale" >/dev/null || echo "install-user: files of the earlier install are left" >&2
fi
echo "install-user: $((${#targets[@]} - 1)) files installed; undo with: bash tools/install-user.sh --uninstall"
