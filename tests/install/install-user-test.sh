#!/usr/bin/env bash
# tools/install-user.sh on small stand-in build trees (each cmake_install.cmake installs a few files in
# the product's layout), below a scratch HOME:
#   no-build-folder    installs, then uninstalls with the build folder gone: every file goes
#   reinstall          an install over an earlier one: the new files, and the earlier one's file that
#                      the new one lacks is gone
#   failed-first-copy  the first copy fails (a cp that refuses one file) into an empty HOME: the
#                      install stops with a message and HOME is left empty, no folder included
#   failed-later-copy  a later copy fails over an earlier install: every file and folder as before
#   failed-manifest    the manifest cannot take its place over an earlier install: the same
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A stand-in build tree at $1 whose files read $2; a third argument adds a file only it installs.
make_build() { # <folder> <version> [extra file]
  mkdir -p "$1/files"
  for f in plugin.so manual.pdf program archive.rsc ${3:-}; do echo "$f $2" > "$1/files/$f"; done
  cat > "$1/cmake_install.cmake" <<'EOF'
set(files "${CMAKE_CURRENT_LIST_DIR}/files")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/vst3/Product.vst3/Contents/x86_64-linux" TYPE FILE FILES "${files}/plugin.so")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "${files}/program")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Manual" TYPE FILE FILES "${files}/manual.pdf")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "${files}/archive.rsc")
if(EXISTS "${files}/old.rsc")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "${files}/old.rsc")
endif()
EOF
}
build="$scratch/build"
make_build "$build" 2
make_build "$scratch/earlier" 1 old.rsc
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data"
mkdir -p "$HOME"
manifest="$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"
installed=("$HOME/.vst3/Product.vst3/Contents/x86_64-linux/plugin.so" "$HOME/.local/bin/program"
           "$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Manual/manual.pdf"
           "$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Resources/archive.rsc")
resources="$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Resources"

# Every folder and file below HOME with its kind, and each file's contents.
snapshot() {
  (cd "$HOME" && find . -mindepth 1 -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort)
}
# PATH gets a <command> that refuses its first call in which an argument (the last one with "last")
# matches a pattern.
refusing() { # <command> <pattern> [last]
  mkdir -p "$scratch/shims"
  cat > "$scratch/shims/$1" <<EOF
#!/bin/sh
refuse() { touch "$scratch/shims/$1.refused"; echo "$1: cannot write: No space left on device" >&2; exit 1; }
if [ ! -e "$scratch/shims/$1.refused" ]; then
  for a in "\$@"; do [ "${3:-}" = last ] || case "\$a" in $2) refuse ;; esac; done
  [ "${3:-}" != last ] || case "\$a" in $2) refuse ;; esac
fi
exec /bin/$1 "\$@"
EOF
  chmod +x "$scratch/shims/$1"
}
# The install fails with the message, and HOME is exactly as before.
fails_leaving_home() { # <message pattern>
  local before
  before="$(snapshot)"
  if PATH="$scratch/shims:$PATH" bash "$source_dir/tools/install-user.sh" "$build" >"$scratch/out" 2>&1; then
    fail "the install went on after a failure"
  fi
  grep -q "$1" "$scratch/out" || fail "no clear message: $(cat "$scratch/out")"
  [ "$(snapshot)" = "$before" ] || fail "HOME changed: $(diff <(echo "$before") <(snapshot))"
}

case "${1:-}" in
no-build-folder)
  bash "$source_dir/tools/install-user.sh" "$build" >/dev/null
  for f in "${installed[@]}" "$manifest"; do [ -f "$f" ] || fail "not installed: $f"; done
  rm -rf "$build"
  VANTOR_BUILD_DIR="$build" bash "$source_dir/tools/install-user.sh" --uninstall >/dev/null
  for f in "${installed[@]}" "$manifest"; do [ ! -e "$f" ] || fail "left after uninstalling: $f"; done
  [ ! -e "$HOME/.vst3/Product.vst3" ] || fail "bundle folder left"
  ;;
reinstall)
  bash "$source_dir/tools/install-user.sh" "$scratch/earlier" >/dev/null
  [ -f "$resources/old.rsc" ] || fail "the earlier install lacks its own file"
  bash "$source_dir/tools/install-user.sh" "$build" >/dev/null
  for f in "${installed[@]}"; do grep -q " 2$" "$f" || fail "not the new file: $f"; done
  [ ! -e "$resources/old.rsc" ] || fail "the earlier install's own file is left"
  [ "$(grep -c . "$manifest")" -eq 5 ] || fail "the manifest does not list the four files and itself"
  [ -z "$(find "$HOME" -name '*.part' -o -name '*.previous')" ] || fail "copies left beside the files"
  ;;
failed-first-copy)
  refusing cp '*/plugin.so'
  fails_leaving_home "install-user: cannot copy .*plugin.so; nothing was installed$"
  [ -z "$(find "$HOME" -mindepth 1)" ] || fail "left in HOME: $(find "$HOME" -mindepth 1)"
  ;;
failed-later-copy)
  bash "$source_dir/tools/install-user.sh" "$scratch/earlier" >/dev/null
  refusing cp '*/manual.pdf'
  fails_leaving_home "install-user: cannot copy .*manual.pdf; nothing was installed (the earlier install is kept)"
  ;;
failed-manifest)
  bash "$source_dir/tools/install-user.sh" "$scratch/earlier" >/dev/null
  refusing mv '*/install-manifest.txt' last
  fails_leaving_home "install-user: cannot place .*install-manifest.txt; nothing was installed (the earlier install is kept)"
  ;;
*)
  echo "usage: install-user-test.sh no-build-folder | reinstall | failed-first-copy | failed-later-copy | failed-manifest" >&2
  exit 2
  ;;
esac
echo "install-user-test $1: passed"
