#!/usr/bin/env bash
# Install what is missing, build, run every test suite, then the bounded fuzz runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${VANTOR_BUILD_DIR:-$root/build}"
bash "$root/tools/fuzz.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
