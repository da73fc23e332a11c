#!/usr/bin/env bash
# The main job: install what is missing, build everything, report what was built, then start the
# standalone program when there is a display. Without one it plays the test phrase through the
# product's default program into a WAV file in the build tree instead (bounded in time: it never
# waits on a display or a device).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${VANTOR_BUILD_DIR:-$root/build}"
echo "Built in $build:"
cd "$build"
echo "  libraries:";   find . -name 'libvantor_*.a' -not -path '*/CMakeFiles/*' | sort | sed 's/^/    /'
echo "  plug-ins:";    find . \( -name '*.vst3' -o -name '*.lv2' \) -type d -prune | sort | sed 's/^/    /'
echo "  programs:";    find . -path '*/Standalone/*' -type f -perm -u+x | sort | sed 's/^/    /'
echo "  tests:";       find tests -maxdepth 2 -type f -perm -u+x -name '*_tests' | sort | sed 's/^/    /'
echo "  benchmarks:";  find bench -maxdepth 1 -type f -perm -u+x -name '*_bench' | sort | sed 's/^/    /'
echo "  generators:";  find tools -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort | sed 's/^/    /'

# An X display that answers: a local one has its socket; a remote one is taken at its word.
has_display() {
  local d="${DISPLAY:-}"
  [ -n "$d" ] || return 1
  case "$d" in
    :*|unix:*) local n="${d#*:}"; n="${n%%.*}"; [ -S "/tmp/.X11-unix/X$n" ] ;;
    *) return 0 ;;
  esac
}

program="$(find "$build/processor" -path '*/Standalone/CRV Sonmora - Ansel Fenwright' -type f -perm -u+x | head -n 1)"
if [ -n "$program" ] && has_display; then
  echo "Starting the standalone program: $program"
  exec "$program"
fi
echo "No display: rendering the test phrase through the default program instead."
timeout 300 "$build/standalone/vantor_render_program" "$build/renders/standalone-default-program.wav"
