#!/usr/bin/env bash
# tools/in-session.sh, as the sanitizer runs use it: a command's status comes through, and a command
# that leaves a child running fails, with the child named and ended.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/in-session.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

run_in_session "$scratch/log" bash -c 'echo ran' || fail "a clean command failed"
grep -qx ran "$scratch/log" || fail "the output is not in the log"
status=0
run_in_session "$scratch/log" bash -c 'exit 3' || status=$?
[ "$status" -eq 3 ] || fail "the command's status is $status, not 3"

marker="vantor-left-behind-$$"
status=0
run_in_session "$scratch/log" bash -c "exec -a $marker sleep 300 & echo started" 2>"$scratch/err" || status=$?
[ "$status" -ne 0 ] || fail "a child left running passed"
grep -q "left processes running" "$scratch/err" && grep -q "$marker" "$scratch/err" \
  || fail "the child is not named: $(cat "$scratch/err")"
sleep 0.2
! pgrep -f "$marker" >/dev/null || fail "the child still runs"
echo "in-session-test: passed"
