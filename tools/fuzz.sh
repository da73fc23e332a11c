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
for f in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  echo "fuzz: $name for ${seconds}s"
  args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=0)
  if [ -d "$seeds" ]; then "$f" "${args[@]}" "$corpus" "$seeds" 2>"$build/$name.log" || { tail -n 60 "$build/$name.log"; exit 1; }
  else "$f" "${args[@]}" "$corpus" 2>"$build/$name.log" || { tail -n 60 "$build/$name.log"; exit 1; }; fi
done
