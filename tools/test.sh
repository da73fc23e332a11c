#!/usr/bin/env bash
# Install what is missing, build, run the bounded fuzz runs, the ThreadSanitizer run of the concurrency
# tests and the AddressSanitizer + UndefinedBehaviorSanitizer run of the JUCE-free suites, then every test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${VANTOR_BUILD_DIR:-$root/build}"
bash "$root/tools/fuzz.sh"
bash "$root/tools/tsan.sh"
bash "$root/tools/asan.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
