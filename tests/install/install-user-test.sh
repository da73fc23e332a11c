#!/usr/bin/env bash
# tools/install-user.sh on a small stand-in build tree (its cmake_install.cmake installs four files in
# the product's layout), below a scratch HOME:
#   no-build-folder   installs, then uninstalls with the build folder gone: every file goes
#   failed-copy       a copy fails half-way (a cp that refuses one file): the install stops with a
#                     message, and no file, no partial copy and no manifest is left
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

build="$scratch/build"
mkdir -p "$build/files"
for f in plugin.so manual.pdf program archive.rsc; do echo "$f" > "$build/files/$f"; done
cat > "$build/cmake_install.cmake" <<'EOF'
set(files "${CMAKE_CURRENT_LIST_DIR}/files")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/vst3/Product.vst3/Contents/x86_64-linux" TYPE FILE FILES "${files}/plugin.so")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "${files}/program")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Manual" TYPE FILE FILES "${files}/manual.pdf")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/CRV/Sonmora/Ansel Fenwright/Resources" TYPE FILE FILES "${files}/archive.rsc")
EOF
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data"
mkdir -p "$HOME"
manifest="$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/install-manifest.txt"
installed=("$HOME/.vst3/Product.vst3/Contents/x86_64-linux/plugin.so" "$HOME/.local/bin/program"
           "$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Manual/manual.pdf"
           "$XDG_DATA_HOME/CRV/Sonmora/Ansel Fenwright/Resources/archive.rsc")

case "${1:-}" in
no-build-folder)
  bash "$source_dir/tools/install-user.sh" "$build" >/dev/null
  for f in "${installed[@]}" "$manifest"; do [ -f "$f" ] || fail "not installed: $f"; done
  rm -rf "$build"
  VANTOR_BUILD_DIR="$build" bash "$source_dir/tools/install-user.sh" --uninstall >/dev/null
  for f in "${installed[@]}" "$manifest"; do [ ! -e "$f" ] || fail "left after uninstalling: $f"; done
  [ ! -e "$HOME/.vst3/Product.vst3" ] || fail "bundle folder left"
  ;;
failed-copy)
  shims="$scratch/shims"
  mkdir -p "$shims"
  cat > "$shims/cp" <<'EOF'
#!/bin/sh
for a in "$@"; do case "$a" in */manual.pdf) echo "cp: cannot write: No space left on device" >&2; exit 1 ;; esac; done
exec /bin/cp "$@"
EOF
  chmod +x "$shims/cp"
  if PATH="$shims:$PATH" bash "$source_dir/tools/install-user.sh" "$build" >"$scratch/out" 2>&1; then
    fail "the install went on after a failed copy"
  fi
  grep -q "install-user: cannot copy .*manual.pdf; nothing was installed" "$scratch/out" || fail "no clear message: $(cat "$scratch/out")"
  for f in "${installed[@]}" "$manifest" "$manifest.part"; do [ ! -e "$f" ] || fail "left after a failed copy: $f"; done
  left="$(find "$HOME" -type f)"
  [ -z "$left" ] || fail "files left: $left"
  ;;
*)
  echo "usage: install-user-test.sh no-build-folder | failed-copy" >&2
  exit 2
  ;;
esac
echo "install-user-test $1: passed"
