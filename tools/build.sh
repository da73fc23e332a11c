#!/usr/bin/env bash
# Configures and builds the project in build/ (ccache when present). The job count follows the
# cores and the free memory (JUCE's module units take up to 2 GB each); VANTOR_JOBS overrides it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTOR_BUILD_DIR:-$root/build}"
# The build directory stays out of ccache's key (with -g it is in by default): the sanitizer builds take
# JUCE's objects from the plain build's compile.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
if [ -z "${VANTOR_JOBS:-}" ]; then
  cores=$(nproc)
  avail_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  by_memory=$(( avail_kb / (1536 * 1024) ))
  [ "$by_memory" -ge 1 ] || by_memory=1
  VANTOR_JOBS=$(( cores < by_memory ? cores : by_memory ))
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VANTOR_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build" -j "$VANTOR_JOBS"
