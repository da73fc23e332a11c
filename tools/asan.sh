#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs: the JUCE-free
# test binaries whole, the product's concurrency tests, and the hosting stress and open-editor tests,
# which load the product's VST3 and LV2 (processor, cabinets and effects all instrumented) through
# JUCE's hosting.
# Any report fails the run, and so does a process a binary leaves running (each runs in a session of
# its own, ended once the binary returns). VANTOR_ASAN_TARGETS sets the list: a binary, or
# binary=gtest-filter.
# JUCE's modules are not instrumented (their objects come from ccache, as the plain build made them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/in-session.sh"
build="${VANTOR_ASAN_DIR:-$root/build-asan}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}" # JUCE's objects come from the plain build
read -r -a targets <<< "${VANTOR_ASAN_TARGETS:-core_tests framework_tests dsp_library_tests \
processor_tests=*Thread*:*Concurrency* processor_hosting_tests=*Stress*:*EditorBeside*}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=address,undefined \
  -DVANTOR_BENCH=OFF >/dev/null
# The build runs some of what it builds (JUCE's LV2 manifest helper): their leaks at exit are not tests.
ASAN_OPTIONS=detect_leaks=0 run_in_session - cmake --build "$build" -j "${VANTOR_JOBS:-$(nproc)}" \
  --target "${targets[@]%%=*}"
export ASAN_OPTIONS="detect_leaks=1 alloc_dealloc_mismatch=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt ${LSAN_OPTIONS:-}"
export VANTOR_SOURCE_DIR="$root"
# One round per instance suffices while the sanitizer watches.
export VANTOR_STRESS_ROUNDS="${VANTOR_STRESS_ROUNDS:-1}"
for t in "${targets[@]}"; do
  name="${t%%=*}"
  filter="*"
  [ "$name" = "$t" ] || filter="${t#*=}"
  binary="$(find "$build/tests" -type f -name "$name" -perm -u+x | head -n 1)"
  [ -n "$binary" ] || { echo "asan: $name not built" >&2; exit 1; }
  echo "asan: $name ($filter)"
  run_in_session "$build/asan-last.log" "$binary" --gtest_filter="$filter" --gtest_brief=1 \
    || { tail -n 80 "$build/asan-last.log"; exit 1; }
  grep -E '^\[==========\]' "$build/asan-last.log" || true
done
