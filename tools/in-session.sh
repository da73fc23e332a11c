# Sourced by the sanitizer runs. run_in_session <log> <command>... runs the command in a session of
# its own, its output into the log ("-": where the caller's goes). Once it returns, what is left of
# the session (a child that it forked and that outlived it) is ended by the session's id, and that
# fails the run as well: a child of a many-threaded process under a sanitizer can hang before its
# exec and spin on for good. An INT, TERM or HUP (a closed terminal) until then ends the whole session
# and the run, with the signal's status.
run_in_session() {
  local log="$1" status=0 tries before="${!:-}" monitor="" # the caller's last job, not this call's
  shift
  trap 'end_session 130' INT
  trap 'end_session 143' TERM
  trap 'end_session 129' HUP
  # Job control would put the job in a process group of its own, and setsid would then fork: it is
  # off until the job has ended.
  [[ $- != *m* ]] || { monitor=1; set +m; }
  if [ "$log" = - ]; then session_leader "$@" & else session_leader "$@" >"$log" 2>&1 & fi
  wait "$!" || status=$?
  [ -z "$monitor" ] || set -m
  # What the command ended on its way out (its display server) gets a moment to go.
  for ((tries = 0; tries < 20; ++tries)); do
    pgrep -s "$!" >/dev/null || break
    sleep 0.1
  done
  trap - INT TERM HUP
  [ "$tries" -eq 20 ] || return "$status"
  echo "run_in_session: $(basename "$1") left processes running; ended:" >&2
  ps -o pid=,etime=,rss=,args= -s "$!" >&2 || true
  pkill -KILL -s "$!" || true
  return 1
}
# The background job itself becomes the session's leader, then the command: a script's job leads no
# process group, so setsid needs no fork, and the job's pid is the session's id. Should setsid fork
# all the same, the leader says so and fails.
session_leader() {
  exec setsid --wait bash -c '[ "$$" = "$0" ] || { echo "run_in_session: setsid forked" >&2; exit 125; }; exec "$@"' \
    "$BASHPID" "$@"
}
# Ends the session and the run; nothing in it may stop it half-way (the caller runs under set -e).
# From its first instant the job is the leader, or the process that becomes it: the job, then what
# it started, go.
end_session() { # <status>
  trap '' INT TERM HUP
  if [ "${!:-}" != "$before" ]; then
    kill -KILL "$!" 2>/dev/null || true
    pkill -KILL -s "$!" || true
  fi
  exit "$1"
}
