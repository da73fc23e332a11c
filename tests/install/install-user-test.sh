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
#                      cmake --install: both whole, and the build tree's manifest as it was
#   second-install, second-uninstall
#                      an install or an uninstall while an install waits at a copy: it stops with a
#                      message and touches nothing, and the first ends in a complete install
#   killed             an install killed (SIGKILL to its group) at a copy: the next one runs and is whole
#   interrupted-clean-up
#                      SIGINT to the group while the earlier files are removed: the install completes
#                      and says so, and nothing is left outside the manifest
#   interrupted-rename, interrupted-stage, interrupted-mkdir
#                      SIGTERM to the script alone while it renames an earlier file aside, while
#                      cmake --install runs, or while it makes the first folder in an empty HOME: HOME
#                      as found, no scratch folder left, a true message
#   interrupted-stage-group, interrupted-put-back, interrupted-removal
#                      SIGINT to the group while cmake --install runs, or at a step that writes back or
#                      removes the build tree's manifest (with one of a system install, or none), if the
#                      run takes such a step at all: the build tree's manifest as it was
#   dangling-link      ~/.vst3 a link to a folder that is not there: the install stops and makes nothing,
#                      here or there; once the folder is there, the files land in it
#   folder-in-place    a folder of the user's where the program goes: the install stops, the folder kept
#   uninstall-refused  an uninstall that cannot remove one file names it, fails and keeps the manifest;
#                      the next one removes the rest
#   newline-home       HOME, a link as HOME, or XDG_DATA_HOME naming a folder with a line break: the
#                      install stops with a message and touches nothing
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

# A stand-in build tree at $1 whose files read $2; a third argument adds a file only it installs.
make_build() { # <folder> <version> [extra file]
  mkdir -p "$1/files"
  for f in plugin.so manual.pdf program archive.rsc ${3:-}; do echo "$f $2" > "$1/files/$f"; done
  cat > "$1/cmake_install.cmake" <<'CMAKE'
set(files "${CMAKE_CURRENT_LIST_DIR}/files")
if(CMAKE_INSTALL_COMPONENT STREQUAL "Unspecified" OR NOT CMAKE_INSTALL_COMPONENT)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/vst3/Product.vst3/Contents/x86_64-linux" TYPE FILE FILES "${files}/plugin.so")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "${files}/program")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Manual" TYPE FILE FILES "${files}/manual.pdf")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "${files}/archive.rsc")
if(EXISTS "${files}/old.rsc")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "${files}/old.rsc")
endif()
endif()
# The manifest as CMake writes it: the build tree's own for a whole install, a component's beside it.
if(CMAKE_INSTALL_COMPONENT)
  set(CMAKE_INSTALL_MANIFEST "install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(CMAKE_INSTALL_MANIFEST "install_manifest.txt")
endif()
string(REPLACE ";" "\n" CMAKE_INSTALL_MANIFEST_CONTENT "${CMAKE_INSTALL_MANIFEST_FILES}")
file(WRITE "${CMAKE_CURRENT_LIST_DIR}/${CMAKE_INSTALL_MANIFEST}" "${CMAKE_INSTALL_MANIFEST_CONTENT}")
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
# The build tree's manifest, whatever the install may leave in its place or beside it.
build_manifest() {
  find "$build" -maxdepth 1 -name 'install_manifest.txt*' -exec md5sum {} + | sort
}
build_manifest_is() { # <what build_manifest gave before>
  [ "$(build_manifest)" = "$1" ] \
    || fail "the build tree's manifest changed: $(diff <(echo "$1") <(build_manifest)); $(cat "$scratch/out" 2>/dev/null)"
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
# SIGINT to the group while a step waits, with a system install's manifest in the build tree ("-":
# none); a step the run does not take leaves it to end. Afterwards the build tree's manifest is as it
# was, and HOME is as found or installed whole.
interrupted_beside_build_manifest() { # <system manifest> <command> <pattern>
  [ "$1" = - ] || echo "$1" > "$build/install_manifest.txt"
  local before tries status
  before="$(build_manifest)"
  holding "$2" "$3"
  start "$build"
  for ((tries = 0; tries < 600; ++tries)); do
    if [ -e "$scratch/held" ]; then
      kill -INT -- "-$run"
      break
    fi
    ! grep -q "^install-user: .*installed" "$scratch/out" || break
    sleep 0.05
  done
  ended status
  build_manifest_is "$before"
  if [ "$status" -eq 0 ]; then
    installed_whole
  else
    [ "$status" -eq 130 ] || fail "the install ended with $status, not 130: $(cat "$scratch/out")"
    [ -z "$(find "$HOME" -type f)" ] || fail "left in HOME: $(find "$HOME" -type f)"
  fi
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
  before="$(build_manifest)"
  holding cmake '--install *'
  start "$build"
  wait_for "$scratch/held"
  (
    user "$scratch/second-home"
    shimmed bash "$script" "$build" >"$scratch/second" 2>&1 || fail "the second HOME's install failed: $(cat "$scratch/second")"
    installed_whole
    uninstalls_all
  )
  build_manifest_is "$before"
  released_ends_whole
  build_manifest_is "$before"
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
interrupted-stage) terminated_at cmake '--install *' ;;
interrupted-mkdir) terminated_at mkdir "-- $HOME/.vst3" fresh ;;
interrupted-stage-group) interrupted_beside_build_manifest system cmake '--install *' ;;
interrupted-put-back) interrupted_beside_build_manifest system mv "* $build/install_manifest.txt" ;;
interrupted-removal) interrupted_beside_build_manifest - rm "* $build/install_manifest.txt" ;;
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
  broken="$scratch/line"$'\n'"break"
  mkdir "$broken"
  ln -s "$broken" "$scratch/to-broken"
  for spelling in "$broken|-" "$scratch/to-broken|-" "$home|$broken/data"; do
    if install_as "${spelling%%|*}" "${spelling#*|}" "$build" >"$scratch/out" 2>&1; then
      fail "installed with a line break in $spelling: $(cat "$scratch/out")"
    fi
    grep -q "^install-user: .* holds a line break, and the install manifest lists one path a line; nothing was done$" \
      "$scratch/out" || fail "no clear message: $(cat "$scratch/out")"
    [ -z "$(find "$home" "$broken" -mindepth 1)" ] && [ ! -e "$scratch/line" ] \
      || fail "touched with a line break in $spelling: $(find "$scratch" -path "$scratch/build" -prune -o -path "$scratch/earlier" -prune -o -print)"
  done
  ;;
*)
  echo "usage: install-user-test.sh no-build-folder | reinstall | respelled-home-slash | respelled-data-slash |" \
    "respelled-home-link | respelled-manifest | stale-kept | failed-first-copy | failed-later-copy |" \
    "failed-manifest | failed-restore | two-homes | second-install | second-uninstall | killed | interrupted-clean-up |" \
    "interrupted-rename | interrupted-stage | interrupted-mkdir | interrupted-stage-group | interrupted-put-back |" \
    "interrupted-removal | dangling-link | folder-in-place | uninstall-refused | newline-home" >&2
  exit 2
  ;;
esac
echo "install-user-test $1: passed"
