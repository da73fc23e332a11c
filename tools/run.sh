#!/usr/bin/env bash
# The main job: install what is missing, build everything, report what was built.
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
