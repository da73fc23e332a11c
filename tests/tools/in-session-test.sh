#!/usr/bin/env bash
# tools/in-session.sh, as the sanitizer runs use it: a command's status comes through, and a command
# that leaves a child running fails, with the child named and ended. An INT, TERM or HUP while the
# command runs, while what it left gets its moment to go, or before the session's leader is under way,
# ends the session and the run with the signal's status, and leaves no temporary file. A caller with
# job control gets the same.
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
# A caller with job control, as an interactive shell has it: the command runs all the same.
bash -c 'set -m; source "$0"; run_in_session "$1" bash -c "echo ran"' "$session_script" "$scratch/log" 2>"$scratch/err" \
  || fail "a caller with job control failed: $(cat "$scratch/err")"
grep -qx ran "$scratch/log" || fail "a caller with job control: the command never ran: $(cat "$scratch/err")"
# A setsid that waits until $scratch/setsid-released is there (or the scratch folder is gone), then
# runs the real one; $scratch/setsid-waits says it waits.
mkdir "$scratch/slow"
cat > "$scratch/slow/setsid" <<SHIM
#!/bin/bash
: > "$scratch/setsid-waits"
until [ -e "$scratch/setsid-released" ]; do [ -d "$scratch" ] || exit 1; sleep 0.05; done
exec $(command -v setsid) "\$@"
SHIM
chmod +x "$scratch/slow/setsid"
marker="vantor-signalled-$$"
# A run under set -e, as the sanitizer runs have it, with the signals at their defaults (a background
# job of a script ignores SIGINT). It is signalled once the command is under way (the marker comes
# from the environment, so that only the command's own command line holds it), or with "early" while
# the session's leader is not yet under way; "monitor" runs it with job control on.
signalled() { # <signal> <status> <command> [early | monitor]
  local status=0 tries path="$PATH" caller="set -euo pipefail"
  [ "${4:-}" != early ] || path="$scratch/slow:$PATH"
  [ "${4:-}" != monitor ] || caller+="; set -m"
  mkdir -p "$scratch/tmp"
  rm -f "$scratch/setsid-waits" "$scratch/setsid-released"
  PATH="$path" TMPDIR="$scratch/tmp" VANTOR_MARKER="$marker" env --default-signal=INT,TERM,HUP bash -c \
    "$caller"'; source "$0"; run_in_session - bash -c "$1"; echo "run_in_session returned"' \
    "$session_script" "$3" >"$scratch/out" 2>&1 &
  local runner=$!
  for ((tries = 0; tries < 200; ++tries)); do
    if [ "${4:-}" = early ]; then [ ! -e "$scratch/setsid-waits" ] || break; else ! pgrep -f "$marker" >/dev/null || break; fi
    sleep 0.05
  done
  [ "$tries" -lt 200 ] || fail "SIG$1: the command was never under way: $(cat "$scratch/out")"
  [ "${4:-}" = early ] || sleep 0.5 # once the command has returned, the moment given to what it left
  kill "-$1" "$runner"
  wait "$runner" || status=$?
  [ "$status" -eq "$2" ] || fail "SIG$1 ended the run with $status, not $2: $(cat "$scratch/out")"
  # What was sent SIGKILL is gone once the kernel is done with it; a setsid still held, or the
  # command, would live on until the scratch folder goes.
  for ((tries = 0; tries < 100; ++tries)); do
    pgrep -f "$marker|$scratch/slow/setsid" >/dev/null || break
    sleep 0.02
  done
  [ "$tries" -lt 100 ] || fail "SIG$1 left the run going: $(pgrep -a -f "$marker|$scratch/slow/setsid")"
  : > "$scratch/setsid-released"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "SIG$1 left a temporary file: $(ls -A "$scratch/tmp")"
}
signalled INT 130 'exec -a "$VANTOR_MARKER" sleep 300'
signalled TERM 143 'exec -a "$VANTOR_MARKER" sleep 300'
signalled HUP 129 'exec -a "$VANTOR_MARKER" sleep 300'
signalled INT 130 'exec -a "$VANTOR_MARKER" sleep 300 & exit 0'
signalled TERM 143 'exec -a "$VANTOR_MARKER" sleep 300' early
signalled TERM 143 'exec -a "$VANTOR_MARKER" sleep 300' monitor
echo "in-session-test: passed"
