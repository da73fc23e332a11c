#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for a bounded time.
# A crash or sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTOR_FUZZ_DIR:-$root/build-fuzz}"
seconds="${VANTOR_FUZZ_SECONDS:-20}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVANTOR_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantor_fuzzers
shopt -s nullglob
# One target per core at a time: each run is single-threaded and bounded by time.
run_one() {
  local f="$1" name corpus seeds
  name="$(basename "$f")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  local args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=0 "$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$f" "${args[@]}" 2>"$build/$name.log"; then echo "fuzz: $name for ${seconds}s"
  else echo "fuzz: $name failed"; tail -n 60 "$build/$name.log"; return 1; fi
}
export -f run_one
export build root seconds
targets=()
for f in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$f" ] && targets+=("$f")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets built" >&2; exit 1; }
# Memory bounds the parallel runs as well: 2 GB each at the most.
avail_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
jobs=$(( avail_kb / (2048 * 1024) ))
cores=$(nproc)
[ "$jobs" -le "$cores" ] || jobs=$cores
[ "$jobs" -ge 1 ] || jobs=1
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
