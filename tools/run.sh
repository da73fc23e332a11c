#!/usr/bin/env bash
# The main job: install what is missing, build everything, report what was built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${VANTOR_BUILD_DIR:-$root/build}"
echo "Built:"
cmake --build "$build" --target help | awk -F: '/: phony$/ && $1 !~ /(all|clean|help|edit_cache|rebuild_cache|install|list_install_components|test)$/ && $1 !~ /\// {print "  " $1}' | sort
