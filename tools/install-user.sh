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
# Every folder written to in one absolute form, symbolic links resolved: the same file under another
# spelling of HOME or XDG_DATA_HOME (a trailing slash, a link) is one file, with one manifest.
resolved() { realpath -m -- "$1"; }
home="$(resolved "$HOME")"
data="${XDG_DATA_HOME:-}"
[[ "$data" == /* ]] || data="$home/.local/share" # a relative value is to be ignored
data="$(resolved "$data")"
manifest="$data/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"

# Uninstalling reads only the manifest: the build folder may be gone by then.
if [ "$uninstall" -eq 1 ]; then
  if [ ! -f "$manifest" ]; then
    echo "install-user: nothing to uninstall (no install manifest at $manifest)" >&2
    exit 0
  fi
  exec bash "$root/tools/uninstall.sh" "$manifest"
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
reason=""
aside=0 # the build tree's own manifest is moved aside (or was absent)

# Puts the user's folders back as they were; what it cannot undo, it says.
roll_back() {
  set +e
  local i t whole=1 undone=1
  for ((i = ${#targets[@]} - 1; i >= 0; i--)); do
    t="${targets[i]}"
    if [ -n "${replaced[$t]:-}" ]; then
      if ! mv -f -- "$t.previous" "$t" 2>/dev/null; then
        echo "install-user: cannot put back $t of the earlier install; it waits as $t.previous" >&2
        whole=0
        # Not the new file in the earlier one's place either.
        if [ -n "${placed[$t]:-}" ] && ! rm -f -- "$t" 2>/dev/null; then
          echo "install-user: cannot remove $t" >&2
          undone=0
        fi
      fi
    elif [ -n "${placed[$t]:-}" ]; then
      rm -f -- "$t" 2>/dev/null || { echo "install-user: cannot remove $t" >&2; undone=0; }
    fi
  done
  for t in "${parts[@]}"; do
    [ ! -e "$t" ] || rm -f -- "$t" 2>/dev/null || { echo "install-user: cannot remove $t" >&2; undone=0; }
  done
  for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir -- "${created[i]}" 2>/dev/null; done
  local outcome="nothing was installed"
  [ "$undone" -eq 1 ] || outcome="the install is undone but for the files above"
  if [ ${#earlier[@]} -gt 0 ] && [ "$whole" -eq 1 ]; then
    outcome+=" (the earlier install is kept)"
  elif [ ${#earlier[@]} -gt 0 ]; then
    outcome+="; the earlier install lacks the files above"
  fi
  echo "install-user: ${reason:-the install stopped}; $outcome" >&2
}
finish() {
  local status=$?
  [ "$committed" -eq 1 ] || roll_back
  if [ "$aside" -eq 1 ]; then
    if [ -f "$kept" ]; then mv -f "$kept" "$build/install_manifest.txt"; else rm -f "$build/install_manifest.txt"; fi
  fi
  rm -rf "$stage"
  exit "$status"
}
give_up() { # <reason>
  reason="$1"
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
  local file target folder
  while IFS= read -r -d '' file; do
    target="$2/${file#./}"
    folder="$(resolved "$(dirname -- "$target")")" || give_up "cannot resolve the folder of $target"
    target="$folder/$(basename -- "$target")"
    make_folder "$folder" || give_up "cannot create the folder of $target"
    parts+=("$target.part")
    cp -p "$1/$file" "$target.part" || give_up "cannot copy $target"
    targets+=("$target")
  done < <(cd "$1" && find . -type f -print0)
}
# The device and inode of the entry a path names (a link itself, not what it points to).
entry() { stat -c '%d:%i' -- "$1" 2>/dev/null; }

# Installed below a scratch folder with the prefix ~/.local, so that the desktop entry names the
# program where it ends up, then moved into the user's folders. cmake --install rewrites the build
# tree's manifest of a system install: it is moved aside (it may belong to root) and back.
stage="$(mktemp -d)"
kept="$stage/install_manifest.txt.kept"
trap finish EXIT
[ ! -f "$build/install_manifest.txt" ] || mv -f "$build/install_manifest.txt" "$kept"
aside=1
prefix="$home/.local"
DESTDIR="$stage/root" cmake --install "$build" --prefix "$prefix" >/dev/null
staged="$stage/root$prefix"
copy_beside "$staged/lib/vst3" "$home/.vst3"
copy_beside "$staged/lib/lv2" "$home/.lv2"
copy_beside "$staged/bin" "$home/.local/bin"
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

for target in "${!replaced[@]}"; do
  rm -f -- "$target.previous" || echo "install-user: cannot remove $target.previous" >&2
done
# What the earlier install had and this one has not. Its manifest may name a file placed now under
# another spelling (an earlier version of this script kept HOME as given): the file system decides.
declare -A ours=()
for target in "${targets[@]}"; do
  if key="$(entry "$target")"; then ours[$key]=1; fi
done
stale=()
for file in "${earlier[@]}"; do
  [ -n "$file" ] && { [ -e "$file" ] || [ -L "$file" ]; } || continue
  if key="$(entry "$file")" && [ -n "${ours[$key]:-}" ]; then continue; fi
  stale+=("$file")
done
if [ ${#stale[@]} -gt 0 ]; then
  printf '%s\n' "${stale[@]}" > "$stage/stale-manifest.txt"
  bash "$root/tools/uninstall.sh" "$stage/stale-manifest.txt" >/dev/null 2>&1 || true
  # What is left stays listed, so that --uninstall tries it again.
  left=()
  for file in "${stale[@]}"; do
    if [ -e "$file" ] || [ -L "$file" ]; then left+=("$file"); fi
  done
  if [ ${#left[@]} -gt 0 ]; then
    listed="; it stays in the manifest for --uninstall"
    printf '%s\n' "${left[@]}" >> "$manifest" || listed=""
    for file in "${left[@]}"; do echo "install-user: cannot remove $file of the earlier install$listed" >&2; done
  fi
fi
echo "install-user: $((${#targets[@]} - 1)) files installed; undo with: bash tools/install-user.sh --uninstall"
