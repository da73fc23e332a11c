#!/usr/bin/env bash
# tools/install-user.sh on small stand-in build trees (each cmake_install.cmake installs a few files in
# the product's layout), below a scratch HOME:
#   no-build-folder    installs, then uninstalls with the build folder gone: every file goes
#   reinstall          an install over an earlier one: the new files, and the earlier one's file that
#                      the new one lacks is gone
#   respelled-home-slash, respelled-data-slash, respelled-home-link
#                      an install over an earlier one made under another spelling of the same folders
#                      (HOME with a trailing slash, XDG_DATA_HOME with one, HOME through a link): every
#                      new file stays, and an uninstall under the first spelling removes them all
#   respelled-manifest the same over a manifest that names the files through a link, as an earlier
#                      version of the script wrote it
#   stale-kept         the earlier install's own file, and an earlier file kept aside, cannot be removed:
#                      the install names them and keeps them in its manifest; a later uninstall removes them
#   failed-first-copy  the first copy fails (a cp that refuses one file) into an empty HOME: the
#                      install stops with a message and HOME is left empty, no folder included
#   failed-later-copy  a later copy fails over an earlier install: every file and folder as before
#   failed-manifest    the manifest cannot take its place over an earlier install: the same
#   failed-restore     as failed-manifest, and one earlier file cannot be put back: the message names
#                      it and where it waits, and does not claim the earlier install is kept
#   two-homes          installs into two HOMEs from one build tree at once, the first held inside
#                      the build's install script: both whole, and the build tree as it was
#   second-install, second-uninstall
#                      an install or an uninstall while an install waits at a copy: it stops with a
#                      message and touches nothing, and the first ends in a complete install
#   killed             an install killed (SIGKILL to its group) at a copy: the next one runs and is whole
#   interrupted-clean-up
#                      SIGINT to the group while the earlier files are removed: the install completes
#                      and says so, and nothing is left outside the manifest
#   interrupted-rename, interrupted-stage, interrupted-mkdir
#                      SIGTERM to the script alone while it renames an earlier file aside, while the
#                      build's install script runs, or while it makes the first folder in an empty HOME:
#                      HOME as found, no scratch folder left, a true message
#   interrupted-stage-group
#                      SIGINT to the group while the build's install script runs, with a system install's
#                      manifest in the build tree: HOME as found, the build tree as it was
#   build-tree-kept    installs with a system install's manifest in the build tree and with none: the
#                      build tree's files, and what they hold, as they were
#   leftover-manifest  a component manifest that a run as another user left in the build tree, which
#                      this user cannot write (as root, the install runs as nobody): the install is whole
#   stdout-full        a reinstall with stdout at /dev/full: whole, exit 0, no earlier file left aside,
#                      and no word of a clean-up that stopped
#   dangling-link      ~/.vst3 a link to a folder that is not there: the install stops and makes nothing,
#                      here or there; once the folder is there, the files land in it
#   folder-in-place    a folder of the user's where the program goes: the install stops, the folder kept
#   uninstall-refused  an uninstall that cannot remove one file names it, fails and keeps the manifest;
#                      the next one removes the rest
#   uninstall-relative a system install's manifest, and a per-user one, with a line that is not an
#                      absolute path, uninstalled in a folder where that path names a file: it stops with
#                      the line named, and removes nothing; a reinstall there leaves the file alone, and
#                      the uninstall after it goes through
#   newline-home       HOME, XDG_DATA_HOME or a folder the files go into, itself or where a link leads,
#                      named with a line break (at its end too, beside a folder named without it): the
#                      install, and an uninstall, stop with a message and touch nothing
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
script="$source_dir/tools/install-user.sh"
scratch="$(cd "$(mktemp -d)" && pwd -P)"
run="" # the script started in the background: on any ending, what is left of its process group goes
clean_up() {
  [ -z "$run" ] || kill -KILL -- "-$run" 2>/dev/null || true
  rm -rf "$scratch"
}
trap clean_up EXIT
# The scripts' scratch folders too, also of a run killed on purpose.
export TMPDIR="$scratch/tmp"
mkdir "$TMPDIR"
fail() { echo "FAILED: $*" >&2; exit 1; }

# A stand-in build tree at $1 whose files read $2; a third argument adds a file only it installs. Its
# install script names its files by absolute paths and ends as CMake ends one: with the manifest
# written into the build tree, the build tree's own for a whole install, a component's beside it.
make_build() { # <folder> <version> [extra file]
  mkdir -p "$1/files"
  for f in plugin.so manual.pdf program archive.rsc ${3:-}; do echo "$f $2" > "$1/files/$f"; done
  cat > "$1/cmake_install.cmake" <<CMAKE
if(CMAKE_INSTALL_COMPONENT STREQUAL "Unspecified" OR NOT CMAKE_INSTALL_COMPONENT)
file(INSTALL DESTINATION "\${CMAKE_INSTALL_PREFIX}/lib/vst3/Product.vst3/Contents/x86_64-linux" TYPE FILE FILES "$1/files/plugin.so")
file(INSTALL DESTINATION "\${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "$1/files/program")
file(INSTALL DESTINATION "\${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Manual" TYPE FILE FILES "$1/files/manual.pdf")
file(INSTALL DESTINATION "\${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "$1/files/archive.rsc")
if(EXISTS "$1/files/old.rsc")
  file(INSTALL DESTINATION "\${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "$1/files/old.rsc")
endif()
endif()

if(CMAKE_INSTALL_COMPONENT)
  set(CMAKE_INSTALL_MANIFEST "install_manifest_\${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(CMAKE_INSTALL_MANIFEST "install_manifest.txt")
endif()

string(REPLACE ";" "\n" CMAKE_INSTALL_MANIFEST_CONTENT
       "\${CMAKE_INSTALL_MANIFEST_FILES}")
file(WRITE "$1/\${CMAKE_INSTALL_MANIFEST}"
     "\${CMAKE_INSTALL_MANIFEST_CONTENT}")
CMAKE
}
build="$scratch/build"
earlier="$scratch/earlier"
make_build "$build" 2
make_build "$earlier" 1 old.rsc
# The user: HOME, its data folder in it, and where the stand-in's files and manifest go.
user() { # <HOME>
  export HOME="$1" XDG_DATA_HOME="$1/data"
  mkdir -p "$HOME"
  manifest="$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"
  installed=("$HOME/.vst3/Product.vst3/Contents/x86_64-linux/plugin.so" "$HOME/.local/bin/program"
             "$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Manual/manual.pdf"
             "$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Resources/archive.rsc")
  resources="$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Resources"
}
home="$scratch/home"
user "$home"

# Every folder and file below HOME with its kind, and each file's contents.
snapshot() {
  (cd "$HOME" && find . -mindepth 1 -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort)
}
# Every folder and file of the build tree, and each file's contents.
build_tree() {
  (cd "$build" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort)
}
build_tree_is() { # <what build_tree gave before>
  [ "$(build_tree)" = "$1" ] \
    || fail "the build tree changed: $(diff <(echo "$1") <(build_tree)); $(cat "$scratch/out" 2>/dev/null)"
}
# Everything below the scratch folder but the stand-in builds, the scripts' scratch folders and the
# runs' output, with each link's target and each file's contents.
scratch_snapshot() {
  local mine=(\( -path ./build -o -path ./earlier -o -path ./tmp -o -path ./out \) -prune -o)
  (cd "$scratch" && find . -mindepth 1 "${mine[@]}" -printf '%y %p %l\n' | sort \
    && find . -mindepth 1 "${mine[@]}" -type f -exec md5sum {} + | sort)
}
# PATH gets a <command> that refuses, once each, the first call whose arguments, joined by spaces,
# match one of the patterns.
refusing() { # <command> <pattern>...
  local command="$1"
  shift
  mkdir -p "$scratch/shims"
  printf '%s\n' "$@" > "$scratch/shims/$command.patterns"
  cat > "$scratch/shims/$command" <<SHIM
#!/bin/bash
n=0
while IFS= read -r pattern; do
  n=\$((n + 1))
  if [ ! -e "$scratch/shims/$command.\$n.refused" ] && [[ "\$*" == \$pattern ]]; then
    : > "$scratch/shims/$command.\$n.refused"
    echo "$command: cannot write: No space left on device" >&2
    exit 1
  fi
done < "$scratch/shims/$command.patterns"
exec /bin/$command "\$@"
SHIM
  chmod +x "$scratch/shims/$command"
}
# PATH gets a <command> that holds the first call matching the pattern until $scratch/release is
# there, then runs it; $scratch/held says it waits, $scratch/hold-ended that it ran.
holding() { # <command> <pattern>
  local command="$1" real
  real="$(command -v "$command")"
  mkdir -p "$scratch/shims"
  printf '%s\n' "$2" > "$scratch/shims/$command.hold"
  cat > "$scratch/shims/$command" <<SHIM
#!/bin/bash
IFS= read -r pattern < "$scratch/shims/$command.hold"
if [ ! -e "$scratch/held" ] && [[ "\$*" == \$pattern ]]; then
  : > "$scratch/held"
  until [ -e "$scratch/release" ]; do sleep 0.05; done
  status=0
  "$real" "\$@" || status=\$?
  : > "$scratch/hold-ended"
  exit \$status
fi
exec "$real" "\$@"
SHIM
  chmod +x "$scratch/shims/$command"
}
shimmed() { PATH="$scratch/shims:$PATH" "$@"; }
# The script in the background, in a session of its own and with the signals at their defaults (as a
# terminal's foreground job has them; a background job of a script ignores SIGINT), its output in
# $scratch/out; $run is its process and its process group.
start() { # <script arguments>...
  PATH="$scratch/shims:$PATH" setsid env --default-signal=INT,TERM,HUP bash "$script" "$@" >"$scratch/out" 2>&1 &
  run=$!
}
ended() { # <variable for the status>
  local code=0
  wait "$run" 2>/dev/null || code=$?
  printf -v "$1" '%s' "$code"
}
wait_for() { # <file>
  local tries
  for ((tries = 0; tries < 600; ++tries)); do
    [ ! -e "$1" ] || return 0
    sleep 0.05
  done
  fail "waited in vain for $1: $(cat "$scratch/out" 2>/dev/null)"
}
# The new build installed whole, over the earlier one, and nothing left beside it.
installed_whole() {
  local f
  for f in "${installed[@]}"; do grep -q " 2$" "$f" || fail "not the new file: $f"; done
  [ ! -e "$resources/old.rsc" ] || fail "the earlier install's own file is left"
  [ "$(grep -c . "$manifest")" -eq 5 ] || fail "the manifest does not list the four files and itself"
  [ -z "$(find "$HOME" -name '*.part' -o -name '*.previous')" ] || fail "copies left beside the files: $(find "$HOME" -name '*.part' -o -name '*.previous')"
}
uninstalls_all() {
  bash "$script" --uninstall >/dev/null
  [ -z "$(find "$HOME" -type f)" ] || fail "left after uninstalling: $(find "$HOME" -type f)"
}
# The held run released: it ends in a complete install, which an uninstall then removes whole.
released_ends_whole() {
  local status
  : > "$scratch/release"
  ended status
  [ "$status" -eq 0 ] || fail "the install ended with $status: $(cat "$scratch/out")"
  grep -q "install-user: 4 files installed" "$scratch/out" || fail "no success message: $(cat "$scratch/out")"
  installed_whole
  uninstalls_all
}
# A second run (install or uninstall) while an install over the earlier one waits at a copy.
beside_a_held_install() { # <the second run's arguments>...
  bash "$script" "$earlier" >/dev/null
  holding cp '*/manual.pdf *'
  start "$build"
  wait_for "$scratch/held"
  local before
  before="$(snapshot)"
  if bash "$script" "$@" >"$scratch/second" 2>&1; then
    fail "the second run went on beside the first: $(cat "$scratch/second")"
  fi
  grep -q "install-user: another install or uninstall is running for $home; nothing was done" "$scratch/second" \
    || fail "no clear message: $(cat "$scratch/second")"
  [ "$(snapshot)" = "$before" ] || fail "the second run changed HOME: $(diff <(echo "$before") <(snapshot))"
  released_ends_whole
}
# SIGTERM to the script alone while a step waits: the step ends, then the roll-back leaves HOME as it
# was, and no scratch folder stays. The run goes over an earlier install, or with "fresh" into an
# empty HOME.
terminated_at() { # <command> <pattern> [fresh]
  local before status kept=" (the earlier install is kept)"
  if [ "${3:-}" = fresh ]; then kept=""; else bash "$script" "$earlier" >/dev/null; fi
  holding "$1" "$2"
  before="$(snapshot)"
  start "$build"
  wait_for "$scratch/held"
  kill -TERM "$run"
  sleep 0.5 # a roll-back that does not wait for the step would be under way
  : > "$scratch/release"
  ended status
  wait_for "$scratch/hold-ended"
  [ "$status" -eq 143 ] || fail "the install ended with $status, not 143: $(cat "$scratch/out")"
  [ "$(snapshot)" = "$before" ] || fail "HOME changed: $(diff <(echo "$before") <(snapshot))"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "left in the temporary folder: $(ls -A "$TMPDIR")"
  grep -qxF "install-user: interrupted by SIGTERM; nothing was installed$kept" "$scratch/out" \
    || fail "no true message: $(cat "$scratch/out")"
}
# The command fails with output that grep, with the option given, finds the pattern in, and nothing
# below the scratch folder changes.
fails_touching_nothing() { # <grep option> <pattern> <command>...
  local option="$1" pattern="$2" before
  shift 2
  before="$(scratch_snapshot)"
  if "$@" >"$scratch/out" 2>&1; then fail "went on: ${*@Q}: $(cat "$scratch/out")"; fi
  grep -q "$option" -e "$pattern" "$scratch/out" || fail "no clear message: $(cat "$scratch/out")"
  [ "$(scratch_snapshot)" = "$before" ] || fail "touched: ${*@Q}: $(diff <(echo "$before") <(scratch_snapshot))"
}
# The install fails with the message, and HOME is exactly as before.
fails_leaving_home() { # <message pattern>
  local before
  before="$(snapshot)"
  if shimmed bash "$script" "$build" >"$scratch/out" 2>&1; then
    fail "the install went on after a failure"
  fi
  grep -q "$1" "$scratch/out" || fail "no clear message: $(cat "$scratch/out")"
  [ "$(snapshot)" = "$before" ] || fail "HOME changed: $(diff <(echo "$before") <(snapshot))"
}
# The install as a user whose HOME and XDG_DATA_HOME read so ("-": unset).
install_as() { # <HOME> <XDG_DATA_HOME> <script arguments>...
  local h="$1" d="$2"
  shift 2
  if [ "$d" = - ]; then
    env -u XDG_DATA_HOME HOME="$h" bash "$script" "$@"
  else
    env HOME="$h" XDG_DATA_HOME="$d" bash "$script" "$@"
  fi
}
# The earlier build installed under one spelling, this build under another, then uninstalled under
# the first; with no XDG_DATA_HOME the data folder is ~/.local/share. $between runs between the two.
reinstall_respelled() { # <HOME 1> <XDG 1> <HOME 2> <XDG 2>
  local data="$home/.local/share/CRV/Sonmora/Ansel Fenwright" f
  install_as "$1" "$2" "$earlier" >/dev/null
  ! grep -v "^$home/" "$data/install-manifest.txt" || fail "the manifest names files by another path than $home"
  [ -z "${between:-}" ] || "$between"
  install_as "$3" "$4" "$build" >/dev/null
  ! grep -v "^$home/" "$data/install-manifest.txt" || fail "the manifest names files by another path than $home"
  for f in "$home/.vst3/Product.vst3/Contents/x86_64-linux/plugin.so" "$home/.local/bin/program" \
           "$data/Manual/manual.pdf" "$data/Resources/archive.rsc"; do
    [ -f "$f" ] || fail "lost after the reinstall: $f"
    grep -q " 2$" "$f" || fail "not the new file: $f"
  done
  [ ! -e "$data/Resources/old.rsc" ] || fail "the earlier install's own file is left"
  [ "$(grep -c . "$data/install-manifest.txt")" -eq 5 ] || fail "the manifest does not list the four files and itself"
  install_as "$1" "$2" --uninstall >/dev/null
  [ -z "$(find "$home" -type f)" ] || fail "left after uninstalling: $(find "$home" -type f)"
}

case "${1:-}" in
no-build-folder)
  bash "$script" "$build" >/dev/null
  for f in "${installed[@]}" "$manifest"; do [ -f "$f" ] || fail "not installed: $f"; done
  rm -rf "$build"
  VANTOR_BUILD_DIR="$build" bash "$script" --uninstall >/dev/null
  for f in "${installed[@]}" "$manifest"; do [ ! -e "$f" ] || fail "left after uninstalling: $f"; done
  [ ! -e "$HOME/.vst3/Product.vst3" ] || fail "bundle folder left"
  ;;
reinstall)
  bash "$script" "$earlier" >/dev/null
  [ -f "$resources/old.rsc" ] || fail "the earlier install lacks its own file"
  bash "$script" "$build" >/dev/null
  for f in "${installed[@]}"; do grep -q " 2$" "$f" || fail "not the new file: $f"; done
  [ ! -e "$resources/old.rsc" ] || fail "the earlier install's own file is left"
  [ "$(grep -c . "$manifest")" -eq 5 ] || fail "the manifest does not list the four files and itself"
  [ -z "$(find "$HOME" -name '*.part' -o -name '*.previous')" ] || fail "copies left beside the files"
  ;;
respelled-home-slash) reinstall_respelled "$home/" - "$home" - ;;
respelled-data-slash) reinstall_respelled "$home" "$home/.local/share/" "$home" - ;;
respelled-home-link)
  ln -s home "$scratch/link"
  reinstall_respelled "$scratch/link" - "$home" -
  ;;
respelled-manifest)
  ln -s home "$scratch/link"
  through_link() {
    local m="$home/.local/share/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"
    sed -i "s|^$home/|$scratch/link/|" "$m"
    grep -q "^$scratch/link/.vst3/" "$m" || fail "the manifest was not respelled"
  }
  between=through_link reinstall_respelled "$home" - "$home" -
  ;;
stale-kept)
  bash "$script" "$earlier" >/dev/null
  refusing rm '*/old.rsc' '*/archive.rsc.previous'
  shimmed bash "$script" "$build" >"$scratch/out" 2>&1 || fail "the install failed: $(cat "$scratch/out")"
  for f in "$resources/old.rsc" "$resources/archive.rsc.previous"; do
    grep -q "install-user: cannot remove $f of the earlier install; it stays in the manifest" "$scratch/out" \
      || fail "the file left is not named: $(cat "$scratch/out")"
    grep -qx "$f" "$manifest" || fail "the file left is not in the manifest: $f"
  done
  for f in "${installed[@]}"; do grep -q " 2$" "$f" || fail "not the new file: $f"; done
  bash "$script" --uninstall >/dev/null
  [ -z "$(find "$HOME" -type f)" ] || fail "left after uninstalling: $(find "$HOME" -type f)"
  ;;
failed-first-copy)
  refusing cp '*/plugin.so *'
  fails_leaving_home "install-user: cannot copy .*plugin.so; nothing was installed$"
  [ -z "$(find "$HOME" -mindepth 1)" ] || fail "left in HOME: $(find "$HOME" -mindepth 1)"
  ;;
failed-later-copy)
  bash "$script" "$earlier" >/dev/null
  refusing cp '*/manual.pdf *'
  fails_leaving_home "install-user: cannot copy .*manual.pdf; nothing was installed (the earlier install is kept)"
  ;;
failed-manifest)
  bash "$script" "$earlier" >/dev/null
  refusing mv '*/install-manifest.txt'
  fails_leaving_home "install-user: cannot place .*install-manifest.txt; nothing was installed (the earlier install is kept)"
  ;;
failed-restore)
  bash "$script" "$earlier" >/dev/null
  refusing mv '*/install-manifest.txt' '*/manual.pdf.previous */manual.pdf'
  if shimmed bash "$script" "$build" >"$scratch/out" 2>&1; then fail "the install went on after a failure"; fi
  pdf="$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Manual/manual.pdf"
  grep -qF "install-user: cannot put back $pdf of the earlier install; it waits as $pdf.previous" "$scratch/out" \
    || fail "the file not put back is not named: $(cat "$scratch/out")"
  ! grep -q "earlier install is kept" "$scratch/out" || fail "claims the earlier install is kept: $(cat "$scratch/out")"
  grep -q " 1$" "$pdf.previous" || fail "the earlier file is not where the message says"
  [ ! -e "$pdf" ] || fail "the new file stays in the earlier one's place"
  for f in "${installed[@]}"; do
    [ "$f" = "$pdf" ] || grep -q " 1$" "$f" || fail "not put back: $f"
  done
  ;;
two-homes)
  echo system > "$build/install_manifest.txt"
  before="$(build_tree)"
  holding cmake '* -P *'
  start "$build"
  wait_for "$scratch/held"
  (
    user "$scratch/second-home"
    shimmed bash "$script" "$build" >"$scratch/second" 2>&1 || fail "the second HOME's install failed: $(cat "$scratch/second")"
    installed_whole
    uninstalls_all
  )
  build_tree_is "$before"
  released_ends_whole
  build_tree_is "$before"
  ;;
second-install) beside_a_held_install "$build" ;;
second-uninstall) beside_a_held_install --uninstall ;;
killed)
  holding cp '*/manual.pdf *'
  start "$build"
  wait_for "$scratch/held"
  kill -KILL -- "-$run"
  ended status
  rm -rf "$scratch/shims"
  bash "$script" "$build" >"$scratch/out" 2>&1 || fail "the next install failed: $(cat "$scratch/out")"
  installed_whole
  uninstalls_all
  ;;
interrupted-clean-up)
  bash "$script" "$earlier" >/dev/null
  holding rm '*/plugin.so.previous'
  start "$build"
  wait_for "$scratch/held"
  kill -INT -- "-$run"
  released_ends_whole
  ;;
interrupted-rename) terminated_at mv '*/manual.pdf */manual.pdf.previous' ;;
interrupted-stage) terminated_at cmake '* -P *' ;;
interrupted-mkdir) terminated_at mkdir "-- $HOME/.vst3" fresh ;;
interrupted-stage-group)
  echo system > "$build/install_manifest.txt"
  before="$(build_tree)"
  holding cmake '* -P *'
  start "$build"
  wait_for "$scratch/held"
  kill -INT -- "-$run"
  ended status
  [ "$status" -eq 130 ] || fail "the install ended with $status, not 130: $(cat "$scratch/out")"
  build_tree_is "$before"
  [ -z "$(find "$HOME" -mindepth 1)" ] || fail "left in HOME: $(find "$HOME" -mindepth 1)"
  ;;
build-tree-kept)
  for system in - system; do
    rm -f "$build/install_manifest.txt"
    [ "$system" = - ] || echo "$system" > "$build/install_manifest.txt"
    before="$(build_tree)"
    bash "$script" "$build" >"$scratch/out" 2>&1 || fail "the install failed: $(cat "$scratch/out")"
    build_tree_is "$before"
    installed_whole
  done
  ;;
leftover-manifest)
  echo "of another user's run" > "$build/install_manifest_Unspecified.txt"
  chmod 444 "$build/install_manifest_Unspecified.txt"
  before="$(build_tree)"
  as_other=()
  if [ "$(id -u)" -eq 0 ]; then
    # Root writes whatever a file's mode says: the install runs as nobody, from copies of the
    # scripts where nobody can read them.
    chmod 755 "$scratch"
    mkdir -p "$scratch/source/tools"
    cp "$source_dir/tools/install-user.sh" "$source_dir/tools/uninstall.sh" "$scratch/source/tools/"
    script="$scratch/source/tools/install-user.sh"
    chown 65534:65534 "$HOME" "$TMPDIR"
    as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  "${as_other[@]}" env HOME="$HOME" XDG_DATA_HOME="$XDG_DATA_HOME" TMPDIR="$TMPDIR" bash "$script" "$build" \
    >"$scratch/out" 2>&1 || fail "the install failed: $(cat "$scratch/out")"
  build_tree_is "$before"
  installed_whole
  ;;
stdout-full)
  bash "$script" "$earlier" >/dev/null
  status=0
  bash "$script" "$build" >/dev/full 2>"$scratch/out" || status=$?
  [ "$status" -eq 0 ] || fail "the install ended with $status: $(cat "$scratch/out")"
  installed_whole
  ! grep -q "clean-up" "$scratch/out" || fail "a false word on the clean-up: $(cat "$scratch/out")"
  ;;
dangling-link)
  ln -s "$scratch/disk/vst3" "$HOME/.vst3"
  fails_leaving_home "install-user: $HOME/.vst3 is a symbolic link to $scratch/disk/vst3, which does not exist; nothing was installed$"
  [ ! -e "$scratch/disk" ] || fail "made outside HOME: $(find "$scratch/disk")"
  mkdir -p "$scratch/disk/vst3"
  bash "$script" "$build" >/dev/null
  plugin="$scratch/disk/vst3/Product.vst3/Contents/x86_64-linux/plugin.so"
  [ -L "$HOME/.vst3" ] && grep -q " 2$" "$plugin" || fail "not installed through the link"
  grep -qx "$plugin" "$manifest" || fail "the manifest does not name $plugin"
  bash "$script" --uninstall >/dev/null
  [ -z "$(find "$HOME" "$scratch/disk" -type f)" ] || fail "left after uninstalling: $(find "$HOME" "$scratch/disk" -type f)"
  ;;
folder-in-place)
  mkdir -p "$HOME/.local/bin/program"
  echo mine > "$HOME/.local/bin/program/notes"
  fails_leaving_home "install-user: $HOME/.local/bin/program is a folder, where the install puts a file; nothing was installed$"
  ;;
uninstall-relative)
  mkdir -p "$scratch/elsewhere/ins"
  echo mine > "$scratch/elsewhere/ins/file"
  # Run where the line names that file: the uninstall stops with the line named, and everything stays.
  elsewhere() { (cd "$scratch/elsewhere" && "$@"); }
  refuses_relative() { # <manifest> <line number> <uninstall command>...
    local listed="$1" number="$2"
    shift 2
    fails_touching_nothing -xF "uninstall: line $number of $listed ('ins/file') is not an absolute path; nothing was removed" \
      elsewhere "$@"
  }
  echo "mine too" > "$scratch/listed"
  printf '%s\n' "$scratch/listed" ins/file > "$scratch/system-manifest.txt"
  refuses_relative "$scratch/system-manifest.txt" 2 bash "$source_dir/tools/uninstall.sh" "$scratch/system-manifest.txt"
  bash "$script" "$build" >/dev/null
  echo ins/file >> "$manifest"
  refuses_relative "$manifest" 6 bash "$script" --uninstall
  # A reinstall there leaves that file alone and lists its own files, which an uninstall then removes.
  (cd "$scratch/elsewhere" && bash "$script" "$build" && bash "$script" --uninstall) >"$scratch/out" 2>&1 \
    || fail "no way out of the broken manifest: $(cat "$scratch/out")"
  [ -f "$scratch/elsewhere/ins/file" ] || fail "the file the relative line names is gone"
  [ -z "$(find "$HOME" -type f)" ] || fail "left after uninstalling: $(find "$HOME" -type f)"
  ;;
uninstall-refused)
  bash "$script" "$build" >/dev/null
  pdf="${installed[2]}"
  refusing rm '*/manual.pdf'
  if shimmed bash "$script" --uninstall >"$scratch/out" 2>&1; then fail "the uninstall passed with a file left"; fi
  grep -qxF "uninstall: cannot remove $pdf" "$scratch/out" || fail "the file left is not named: $(cat "$scratch/out")"
  [ "$(find "$HOME" -type f | sort)" = "$(printf '%s\n' "$manifest" "$pdf" | sort)" ] \
    || fail "not the one file and the manifest left: $(find "$HOME" -type f)"
  bash "$script" --uninstall >/dev/null
  [ -z "$(find "$HOME" -type f)" ] || fail "left after the second uninstall: $(find "$HOME" -type f)"
  ;;
newline-home)
  stops_at_line_break() { # <HOME> <XDG_DATA_HOME> <script arguments>...
    fails_touching_nothing -G \
      "^install-user: .* holds a line break, and the install manifest lists one path a line; nothing was" install_as "$@"
  }
  broken="$scratch/line"$'\n'"break"
  mkdir "$broken"
  ln -s "$broken" "$scratch/to-broken"
  stops_at_line_break "$broken" - "$build"
  stops_at_line_break "$scratch/to-broken" - "$build"
  stops_at_line_break "$home" "$broken/data" "$build"
  # HOME a link to d⏎ beside d, which then holds an install of its own.
  mkdir "$scratch/d" "$scratch/d"$'\n'
  ln -s "d"$'\n' "$scratch/to-d"
  stops_at_line_break "$scratch/to-d" - "$build"
  install_as "$scratch/d" - "$build" >/dev/null
  stops_at_line_break "$scratch/to-d" - --uninstall
  # XDG_DATA_HOME a link to dd⏎, and no dd.
  mkdir "$scratch/dd"$'\n'
  ln -s "dd"$'\n' "$scratch/to-dd"
  stops_at_line_break "$home" "$scratch/to-dd" "$build"
  # ~/.vst3 a link to plug⏎ins, beside a file plug of the user's.
  mkdir "$scratch/plug"$'\n'"ins"
  echo mine > "$scratch/plug"
  ln -s "$scratch/plug"$'\n'"ins" "$home/.vst3"
  stops_at_line_break "$home" - "$build"
  ;;
*)
  echo "usage: install-user-test.sh no-build-folder | reinstall | respelled-home-slash | respelled-data-slash |" \
    "respelled-home-link | respelled-manifest | stale-kept | failed-first-copy | failed-later-copy |" \
    "failed-manifest | failed-restore | two-homes | second-install | second-uninstall | killed | interrupted-clean-up |" \
    "interrupted-rename | interrupted-stage | interrupted-mkdir | interrupted-stage-group | build-tree-kept |" \
    "leftover-manifest | stdout-full | dangling-link | folder-in-place | uninstall-relative | uninstall-refused |" \
    "newline-home" >&2
  exit 2
  ;;
esac
echo "install-user-test $1: passed"
