#!/usr/bin/env bash
# Builds the DSP library and framework tests with ThreadSanitizer in build-tsan/ and runs the
# concurrency tests. Any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTOR_TSAN_DIR:-$root/build-tsan}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=thread \
  -DVANTOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VANTOR_JOBS:-$(nproc)}" --target dsp_library_tests framework_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$build/tests/dsp-library/dsp_library_tests" --gtest_filter='*Concurrency*:*Thread*'
# The binding tables' readers and the learn hand-over, against a message thread that keeps changing them.
"$build/tests/framework/framework_tests" --gtest_filter='*Concurrency*:*Thread*:*WhileTheyChange*'
