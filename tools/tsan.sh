#!/usr/bin/env bash
# Builds, with ThreadSanitizer in build-tsan/, every test binary that holds a concurrency test (a
# test whose suite or name has "Concurrency" or "Thread" in it; the build finds them in the sources)
# and runs those tests of each binary a few times. Any report fails the run, and so does a process a
# binary leaves running (each runs in a session of its own, ended once the binary returns). Among them
# is the hosting stress test, with the product's VST3 and LV2 and JUCE's hosting built under the
# sanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/in-session.sh"
build="${VANTOR_TSAN_DIR:-$root/build-tsan}"
repeat="${VANTOR_TSAN_REPEAT:-3}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=thread \
  -DVANTOR_BENCH=OFF >/dev/null
# The build runs what it builds (JUCE's LV2 manifest helper), under the sanitizer too.
run_in_session - cmake --build "$build" -j "${VANTOR_JOBS:-$(nproc)}" --target vantor_concurrency_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tools/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
# One round of the stress test per instance and run while the sanitizer watches.
export VANTOR_STRESS_ROUNDS="${VANTOR_STRESS_ROUNDS:-1}"
mapfile -t binaries < "$build/concurrency-tests.txt"
[ ${#binaries[@]} -gt 0 ] || { echo "tsan: no concurrency tests found" >&2; exit 1; }
# A fresh process per round: some tests check process-wide first-use behaviour.
for binary in "${binaries[@]}"; do
  # The product's own (instances made, programmed and destroyed on host threads; the hosting stress
  # test) are long concurrent runs already: once.
  rounds="$repeat"
  case "$(basename "$binary")" in processor_tests | processor_hosting_tests) rounds=1 ;; esac
  echo "tsan: $(basename "$binary") x$rounds"
  for ((round = 1; round <= rounds; ++round)); do
    run_in_session "$build/tsan-last.log" "$binary" --gtest_filter='*Concurrency*:*Thread*' --gtest_brief=1 \
      || { tail -n 80 "$build/tsan-last.log"; exit 1; }
  done
  grep -E '^\[==========\]' "$build/tsan-last.log" || true
done
