#!/usr/bin/env bash
# Builds the JUCE-free test binaries with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them whole. Any report fails the run. VANTOR_ASAN_TARGETS widens the set
# (every binary added costs its own build under the sanitizers; JUCE's modules alone take minutes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTOR_ASAN_DIR:-$root/build-asan}"
read -r -a targets <<< "${VANTOR_ASAN_TARGETS:-core_tests framework_tests dsp_library_tests}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=address,undefined \
  -DVANTOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VANTOR_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1 alloc_dealloc_mismatch=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt ${LSAN_OPTIONS:-}"
export VANTOR_SOURCE_DIR="$root"
for t in "${targets[@]}"; do
  binary="$(find "$build/tests" -type f -name "$t" -perm -u+x | head -n 1)"
  [ -n "$binary" ] || { echo "asan: $t not built" >&2; exit 1; }
  echo "asan: $t"
  "$binary" --gtest_brief=1 >"$build/asan-last.log" 2>&1 || { tail -n 80 "$build/asan-last.log"; exit 1; }
  grep -E '^\[==========\]' "$build/asan-last.log" || true
done
