# Sourced by the sanitizer runs. run_in_session <log> <command>... runs the command in a session of
# its own, its output into the log ("-": where the caller's goes). Once it returns, what is left of
# the session (a child that it forked and that outlived it) is ended by the session's id, and that
# fails the run as well: a child of a many-threaded process under a sanitizer can hang before its
# exec and spin on for good. An INT, TERM or HUP (a closed terminal) until then ends the whole session
# and the run, with the signal's status.
run_in_session() {
  local log="$1" status=0 sid tries
  shift
  session_file="$(mktemp)"
  session_pid=""
  trap 'end_session 130' INT
  trap 'end_session 143' TERM
  trap 'end_session 129' HUP
  if [ "$log" = - ]; then session_leader "$@" & else session_leader "$@" >"$log" 2>&1 & fi
  session_pid=$!
  wait "$session_pid" || status=$?
  sid="$(cat "$session_file")"
  # What the command ended on its way out (its display server) gets a moment to go.
  for ((tries = 0; tries < 20; ++tries)); do
    [ -n "$sid" ] && pgrep -s "$sid" >/dev/null || break
    sleep 0.1
  done
  trap - INT TERM HUP
  rm -f "$session_file"
  [ -n "$sid" ] || { echo "run_in_session: $1 did not start" >&2; return 1; }
  [ "$tries" -eq 20 ] || return "$status"
  echo "run_in_session: $(basename "$1") left processes running; ended:" >&2
  ps -o pid=,etime=,rss=,args= -s "$sid" >&2 || true
  pkill -KILL -s "$sid" || true
  return 1
}
# The command as a session's leader, which writes its id first (setsid forks only when it must, and
# then waits).
session_leader() {
  setsid --wait bash -c 'echo $$ > "$0" && exec "$@"' "$session_file" "$@"
}
# Ends the session and the run; nothing in it may stop it half-way (the caller runs under set -e).
end_session() { # <status>
  trap '' INT TERM HUP
  local sid
  sid="$(cat "$session_file" 2>/dev/null)" || true
  # The leader itself first: before it has written its id, it has started nothing.
  [ -z "$session_pid" ] || kill -KILL "$session_pid" 2>/dev/null || true
  [ -n "$sid" ] || sid="$(cat "$session_file" 2>/dev/null)" || true
  [ -z "$sid" ] || pkill -KILL -s "$sid" || true
  rm -f "$session_file"
  exit "$1"
}
