#!/usr/bin/env bash
# tools/in-session.sh, as the sanitizer runs use it: a command's status comes through, and a command
# that leaves a child running fails, with the child named and ended. An INT, TERM or HUP while the
# command runs, or while what it left gets its moment to go, ends the session and the run with the
# signal's status, and leaves no temporary file.
set -euo pipefail
session_script="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/in-session.sh"
source "$session_script"
scratch="$(mktemp -d)"
trap 'pkill -KILL -f "vantor-(left-behind|signalled)-$$" || true; rm -rf "$scratch"' EXIT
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
# A run under set -e, as the sanitizer runs have it, with the signals at their defaults (a background
# job of a script ignores SIGINT); signalled once the command is under way.
signalled() { # <signal> <status> <command>
  local marker="vantor-signalled-$$" status=0 tries
  mkdir -p "$scratch/tmp"
  TMPDIR="$scratch/tmp" env --default-signal=INT,TERM,HUP bash -c \
    'set -euo pipefail; source "$0"; run_in_session - bash -c "$1"; echo "run_in_session returned"' \
    "$session_script" "${3//MARKER/$marker}" >"$scratch/out" 2>&1 &
  local runner=$!
  for ((tries = 0; tries < 200; ++tries)); do
    ! pgrep -f "$marker" >/dev/null || break
    sleep 0.05
  done
  sleep 0.5 # the command under way, or, once it has returned, the moment given to what it left
  kill "-$1" "$runner"
  wait "$runner" || status=$?
  [ "$status" -eq "$2" ] || fail "SIG$1 ended the run with $status, not $2: $(cat "$scratch/out")"
  sleep 0.2
  ! pgrep -f "$marker" >/dev/null || fail "SIG$1 left the session running"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "SIG$1 left a temporary file: $(ls -A "$scratch/tmp")"
}
signalled INT 130 'exec -a MARKER sleep 300'
signalled TERM 143 'exec -a MARKER sleep 300'
signalled HUP 129 'exec -a MARKER sleep 300'
signalled INT 130 'exec -a MARKER sleep 300 & exit 0'
echo "in-session-test: passed"
