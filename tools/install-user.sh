#!/usr/bin/env bash
# Installs the built product for the current user, without root, where Linux hosts and desktops look:
#   ~/.vst3/<name>.vst3 and ~/.lv2/<name>.lv2          the plug-ins
#   ~/.local/bin/<name>                                 the standalone program
#   $XDG_DATA_HOME (else ~/.local/share)/CRV/...        the picture archives and the manual
#   $XDG_DATA_HOME/applications, $XDG_DATA_HOME/icons   the program's desktop entry and icon
# The same files as `cmake --install`, stripped alike; a manifest of them goes into the product's data
# folder, and --uninstall removes what it lists. One install or uninstall runs at a time for a HOME.
#
# The run in four phases, and what an INT, TERM or HUP does in each. A trapped signal waits for the
# step under way, which may have done its work or not, so the roll-back goes by the file system: the
# device and inode each file had before, and each copy's.
#   check  HOME and XDG_DATA_HOME resolved, HOME locked, the build staged in a scratch folder, every
#          target's folder and place checked. Nothing is written into the build tree: the stage runs
#          the build's install script without its last step, which writes a manifest there, so a run
#          as another user leaves nothing in the way of the owner's. Nothing of the user's is touched
#          either; a signal ends the run (the scratch folder goes in every ending but SIGKILL).
#   copy   each file copied beside its target as <target>.part, making the folders it lacks, then the
#          manifest. A signal removes the copies and the folders made.
#   place  each earlier file renamed to <target>.previous, each copy into its target's place. A signal
#          puts the earlier files back. Either ends with the signal's status and a message.
#   clean  every file is in place: the signals are ignored from here, by the steps' children too. The
#          .previous files go, and what the earlier install had and this one lacks.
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
# spelling of HOME or XDG_DATA_HOME (a trailing slash, a link) is one file, with one manifest. The
# name as realpath gives it, trailing line breaks too, which $(...) would strip.
resolve() { # <variable> <path>
  local out
  out="$(realpath -m -- "$2" && printf x)" || return 1
  out="${out%x}"
  printf -v "$1" '%s' "${out%$'\n'}"
}
resolve home "$HOME"
data_given="${XDG_DATA_HOME:-}"
[[ "$data_given" == /* ]] || data_given="$home/.local/share" # a relative value is to be ignored
resolve data "$data_given"
# The manifest lists one path a line.
broken=""
if [[ "$HOME$home" == *$'\n'* ]]; then
  broken="HOME (${home@Q})"
elif [[ "$data_given$data" == *$'\n'* ]]; then
  broken="XDG_DATA_HOME (${data@Q})"
fi
if [ -n "$broken" ]; then
  echo "install-user: $broken holds a line break, and the install manifest lists one path a line; nothing was done" >&2
  exit 1
fi
[ -d "$home" ] || { echo "install-user: HOME ($HOME) is not a folder" >&2; exit 1; }
manifest="$data/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"

# One run at a time: a lock on the HOME folder itself, whatever its spelling. It leaves no file, and
# it goes with the process (and with the children it leaves).
exec {lock}<"$home"
lock_status=0
lock_error="$(flock -n -E 75 "$lock" 2>&1)" || lock_status=$?
if [ "$lock_status" -eq 75 ]; then
  echo "install-user: another install or uninstall is running for $home; nothing was done" >&2
  exit 1
elif [ "$lock_status" -ne 0 ]; then
  # Rather unguarded than not at all. NFS, for one, takes no lock on a folder: it locks a file open
  # for writing.
  why="the file system refuses it: ${lock_error:-flock failed}"
  [ "$lock_status" -ne 127 ] || why="flock is missing"
  echo "install-user: cannot lock $home against a second install ($why); run no other install beside this one" >&2
fi

# Uninstalling reads only the manifest: the build folder may be gone by then. The lock stays held
# through the exec.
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
sources=()                  # every staged file
targets=()                  # the file each becomes; the manifest last
parts=()                    # copies made beside their targets
created=()                  # folders this run made, in the order made
declare -A copy_entry=()    # target -> the entry of its copy
declare -A earlier_entry=() # target -> the entry of the earlier file in its place, if any
installed=0                 # 1 once every file is in place
reason=""
stage=""

# The device and inode of the entry a path names (a link itself, not what it points to).
entry() { stat -c '%d:%i' -- "$1" 2>/dev/null; }
is_entry() { [ -n "$2" ] && [ "$(entry "$1")" = "$2" ]; } # <path> <entry>

# Puts the user's folders back as they were; what it cannot undo, it says.
roll_back() {
  set +e
  local i t whole=1 undone=1
  for ((i = ${#targets[@]} - 1; i >= 0; i--)); do
    t="${targets[i]}"
    if [ -n "${earlier_entry[$t]:-}" ]; then
      is_entry "$t" "${earlier_entry[$t]}" && continue
      if ! is_entry "$t.previous" "${earlier_entry[$t]}" || ! mv -f -T -- "$t.previous" "$t" 2>/dev/null; then
        echo "install-user: cannot put back $t of the earlier install; it waits as $t.previous" >&2
        whole=0
        # Not the new file in the earlier one's place either.
        if is_entry "$t" "${copy_entry[$t]:-}" && ! rm -f -- "$t" 2>/dev/null; then
          echo "install-user: cannot remove $t" >&2
          undone=0
        fi
      fi
    elif is_entry "$t" "${copy_entry[$t]:-}"; then
      rm -f -- "$t" 2>/dev/null || { echo "install-user: cannot remove $t" >&2; undone=0; }
    fi
  done
  for t in "${parts[@]}"; do
    if [ -e "$t" ] || [ -L "$t" ]; then
      rm -f -- "$t" 2>/dev/null || { echo "install-user: cannot remove $t" >&2; undone=0; }
    fi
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
  trap '' INT TERM HUP
  if [ "$installed" -eq 0 ]; then
    [ "$status" -ne 0 ] || status=1
    roll_back
  elif [ "$status" -ne 0 ]; then
    echo "install-user: every file is installed, but the clean-up after it stopped: a file of the earlier install may be left beside them" >&2
  fi
  [ -z "$stage" ] || rm -rf -- "$stage"
  exit "$status"
}
give_up() { # <reason>
  reason="$1"
  exit 1
}
interrupted() { # <signal> <status>
  reason="interrupted by SIG$1"
  exit "$2"
}
trap finish EXIT
trap 'interrupted INT 130' INT
trap 'interrupted TERM 143' TERM
trap 'interrupted HUP 129' HUP

# Stops unless every folder on the way to $1 is a folder, or a link to one, or not there yet (then it
# is made).
check_way() { # <folder>
  local rest="${1#/}" prefix="" part
  while [ -n "$rest" ]; do
    part="${rest%%/*}"
    if [ "$part" = "$rest" ]; then rest=""; else rest="${rest#*/}"; fi
    [ -n "$part" ] || continue
    prefix+="/$part"
    if [ -L "$prefix" ] && [ ! -e "$prefix" ]; then
      give_up "$prefix is a symbolic link to $(readlink -- "$prefix"), which does not exist"
    elif [ ! -e "$prefix" ]; then
      return 0
    elif [ ! -d "$prefix" ]; then
      give_up "$prefix is not a folder, and the install puts files in it"
    fi
  done
}
# Stops unless a file can take the place $1 names: nothing there, a file, or a link to one.
check_place() { # <path>
  if [ -L "$1" ]; then
    [ -e "$1" ] || give_up "$1 is a symbolic link to $(readlink -- "$1"), which does not exist"
    [ -f "$1" ] || give_up "$1 is a symbolic link to $(readlink -- "$1"), which is not a file"
  elif [ -d "$1" ]; then
    give_up "$1 is a folder, where the install puts a file"
  elif [ -e "$1" ] && [ ! -f "$1" ]; then
    give_up "$1 is not a file, where the install puts one"
  fi
}
# The copy beside a target and the earlier file kept aside: nothing there, or a file an earlier run left.
check_beside() { # <path>
  if [ -L "$1" ] || { [ -e "$1" ] && [ ! -f "$1" ]; }; then give_up "$1 is in the way of the install's own copy"; fi
}
# Checks the way to a target, its place and the places beside it; nothing is touched. $placed is the
# target with its folder resolved. A folder whose name, wherever a link leads, holds a line break
# would split its files' lines in the manifest.
check_target() { # <path>
  local folder
  check_way "${1%/*}"
  resolve folder "${1%/*}" || give_up "cannot resolve the folder of $1"
  [[ "$folder" != *$'\n'* ]] \
    || give_up "the folder ${folder@Q} holds a line break, and the install manifest lists one path a line"
  placed="$folder/${1##*/}"
  check_place "$placed"
  check_beside "$placed.part"
  check_beside "$placed.previous"
}
# Each staged file and its target, checked.
plan() { # <staged folder> <target folder>
  [ -d "$1" ] || return 0
  local file
  while IFS= read -r -d '' file; do
    check_target "$2/${file#./}"
    sources+=("$1/${file#./}")
    targets+=("$placed")
  done < <(cd "$1" && find . -type f -print0)
}
# Makes a folder and the parents it lacks, noting each for the roll-back before it is made.
make_folder() { # <folder>
  [ ! -d "$1" ] || return 0
  local parent="${1%/*}"
  make_folder "${parent:-/}" || return 1
  created+=("$1")
  mkdir -- "$1" 2>/dev/null || [ -d "$1" ] || return 1
}

# Staged below a scratch folder with the prefix ~/.local, so that the desktop entry names the program
# where it ends up. The build's install script runs as `cmake --install` runs it, but for its last
# step: CMake ends it by writing the manifest into the build tree, and this install keeps its own.
# Whatever the script writes on the way (the desktop entry) goes into the scratch folder too.
stage="$(mktemp -d)"
prefix="$home/.local"
mapfile -t steps < "$build/cmake_install.cmake" || give_up "cannot read $build/cmake_install.cmake"
last=${#steps[@]}
for ((i = ${#steps[@]} - 1; i >= 0; i--)); do
  if [ "${steps[i]}" = "if(CMAKE_INSTALL_COMPONENT)" ]; then last=$i; break; fi
done
ending="$(printf '%s\n' "${steps[@]:last}")"
if [[ "$ending" != *'file(WRITE '*'/${CMAKE_INSTALL_MANIFEST}"'* || "$ending" == *'include('* || "$ending" == *'file(INSTALL'* ]]; then
  give_up "$build/cmake_install.cmake does not end in the manifest step that CMake writes"
fi
printf '%s\n' "${steps[@]:0:last}" > "$stage/install.cmake" || give_up "cannot write into $stage"
mkdir "$stage/scratch" || give_up "cannot write into $stage"
DESTDIR="$stage/root" cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DVANTOR_INSTALL_SCRATCH="$stage/scratch" \
  -P "$stage/install.cmake" >/dev/null || give_up "the install script of $build failed"
staged="$stage/root$prefix"
check_way "$data_given"
plan "$staged/lib/vst3" "$home/.vst3"
plan "$staged/lib/lv2" "$home/.lv2"
plan "$staged/bin" "$home/.local/bin"
plan "$staged/share" "$data"
check_target "$manifest"

# Each file copied beside its target; nothing of an earlier install is touched yet.
for ((i = 0; i < ${#targets[@]}; i++)); do
  target="${targets[i]}"
  make_folder "${target%/*}" || give_up "cannot create the folder of $target"
  parts+=("$target.part")
  cp -p -T --remove-destination -- "${sources[i]}" "$target.part" || give_up "cannot copy $target"
  copy_entry[$target]="$(entry "$target.part")"
done
make_folder "${manifest%/*}" || give_up "cannot create the folder of $manifest"
parts+=("$manifest.part")
printf '%s\n' "${targets[@]}" "$manifest" > "$manifest.part" || give_up "cannot write $manifest"
copy_entry[$manifest]="$(entry "$manifest.part")"
targets+=("$manifest")

# Every file is here: each takes its target's place by a rename, the earlier file kept aside until
# the last one is in.
for target in "${targets[@]}"; do earlier_entry[$target]="$(entry "$target" || true)"; done
for target in "${targets[@]}"; do
  if [ -n "${earlier_entry[$target]}" ]; then
    mv -f -T -- "$target" "$target.previous" || give_up "cannot replace $target"
  fi
  mv -f -T -- "$target.part" "$target" || give_up "cannot place $target"
done
trap '' INT TERM HUP
installed=1

# The earlier files kept aside, and what the earlier install had and this one has not. Its manifest
# may name a file placed now under another spelling (an earlier version of this script kept HOME as
# given): the file system decides; a line that names no absolute path is none of its files. What
# cannot be removed joins the manifest, for --uninstall.
left=()
for target in "${targets[@]}"; do
  # One that an earlier run left (it was killed) goes too.
  if { [ -e "$target.previous" ] || [ -L "$target.previous" ]; } && ! rm -f -- "$target.previous"; then
    left+=("$target.previous")
  fi
done
declare -A ours=()
for key in "${copy_entry[@]}"; do ours[$key]=1; done # each copy is its target now
stale=()
for file in "${earlier[@]}"; do
  [[ "$file" == /* ]] && { [ -e "$file" ] || [ -L "$file" ]; } || continue
  if key="$(entry "$file")" && [ -n "${ours[$key]:-}" ]; then continue; fi
  stale+=("$file")
done
if [ ${#stale[@]} -gt 0 ]; then
  printf '%s\n' "${stale[@]}" > "$stage/stale-manifest.txt" || true # what stays is named below
  bash "$root/tools/uninstall.sh" "$stage/stale-manifest.txt" >/dev/null 2>&1 || true
  for file in "${stale[@]}"; do
    if [ -e "$file" ] || [ -L "$file" ]; then left+=("$file"); fi
  done
fi
if [ ${#left[@]} -gt 0 ]; then
  listed="; it stays in the manifest for --uninstall"
  printf '%s\n' "${left[@]}" >> "$manifest" || listed="; remove it by hand"
  for file in "${left[@]}"; do echo "install-user: cannot remove $file of the earlier install$listed" >&2; done
fi
# Every file is in place and the clean-up done, whether or not this line can be written.
echo "install-user: $((${#targets[@]} - 1)) files installed; undo with: bash tools/install-user.sh --uninstall" || true
