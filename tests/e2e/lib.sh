# Helpers for the terminal tests: each test runs a built program in a
# detached tmux session of a chosen size, types at it and reads its screen.
# Source this file; the sessions live on a tmux server of their own (one per
# test script), which e2e_cleanup ends; it runs on EXIT unless the test
# sets its own EXIT trap, which must then call it.
#
#   e2e_start NAME COLS ROWS [VAR=value ...] -- COMMAND [ARGS ...]
#   e2e_keys NAME KEY ...          tmux key names (Enter, Escape, Down, F1) or text
#   e2e_text NAME TEXT             TEXT typed literally
#   e2e_wait_for NAME TEXT [SECS]  until TEXT is on the screen (default 15 s)
#   e2e_capture NAME               the screen as text
#   e2e_capture_escapes NAME       the screen with its colour escapes
#   e2e_wait_exit NAME [SECS]      until the program has ended; prints its status
#   e2e_pane NAME FORMAT           a tmux format of the pane (#{alternate_on}, ...)
#   e2e_signal NAME SIGNAL         sends SIGNAL to the program
#   e2e_kill NAME                  ends the session
#   e2e_fail MESSAGE [NAME]        prints MESSAGE (and the screen) and exits 1

E2E_SOCKET="vellix-e2e-$$"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_start() {
  local name=$1 cols=$2 rows=$3
  shift 3
  local envs=()
  while (($#)) && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  (($#)) || { echo "e2e_start: no command" >&2; return 2; }
  # The program runs under env(1) with the given variables; TERM is that
  # of tmux. The pane stays after the program ends, so that its last screen
  # and exit status can be read.
  local cmd
  printf -v cmd '%q ' env TERM=tmux-256color "${envs[@]}" "$@"
  e2e_tmux new-session -d -s "$name" -x "$cols" -y "$rows" \; \
    set-option -g remain-on-exit on \; \
    set-option -g status off \; \
    respawn-pane -k -t "$name" "$cmd"
}

e2e_keys() {
  local name=$1
  shift
  e2e_tmux send-keys -t "$name" "$@"
}

e2e_text() { e2e_tmux send-keys -t "$1" -l "$2"; }

e2e_capture() { e2e_tmux capture-pane -p -t "$1"; }

e2e_capture_escapes() { e2e_tmux capture-pane -p -e -t "$1"; }

e2e_pane() { e2e_tmux display-message -p -t "$1" "$2"; }

e2e_wait_for() {
  local name=$1 text=$2 secs=${3:-15}
  local tries=$((secs * 10))
  while ((tries-- > 0)); do
    e2e_capture "$name" 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $text" >&2
  e2e_capture "$name" >&2 2>/dev/null
  return 1
}

e2e_wait_exit() {
  local name=$1 secs=${2:-15}
  local tries=$((secs * 10))
  while ((tries-- > 0)); do
    if [ "$(e2e_pane "$name" '#{pane_dead}')" = 1 ]; then
      e2e_pane "$name" '#{pane_dead_status}'
      return 0
    fi
    sleep 0.1
  done
  echo "timed out waiting for the program to end" >&2
  return 1
}

e2e_signal() { kill -s "$2" "$(e2e_pane "$1" '#{pane_pid}')"; }

e2e_kill() { e2e_tmux kill-session -t "$1" 2>/dev/null || true; }

e2e_fail() {
  echo "FAIL: $1" >&2
  if [ -n "${2:-}" ]; then
    echo "--- screen of $2:" >&2
    e2e_capture "$2" >&2 2>/dev/null
  fi
  exit 1
}

e2e_cleanup() { e2e_tmux kill-server 2>/dev/null || true; }
trap e2e_cleanup EXIT
