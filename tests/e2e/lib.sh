# Helpers for the terminal tests: each test runs a built program in a
# detached tmux session of a chosen size, types at it and reads its screen.
# Source this file; the sessions live on a tmux server of their own (one per
# test script), which e2e_cleanup ends. e2e_init makes the test's temporary
# directory and sets the EXIT trap that removes it and ends the server.
#
# The tmux layer:
#   e2e_start NAME COLS ROWS [VAR=value ...] -- COMMAND [ARGS ...]
#   e2e_keys NAME KEY ...          tmux key names (Enter, Escape, Down, F1) or text
#   e2e_text NAME TEXT             TEXT typed literally
#   e2e_paste NAME TEXT            TEXT pasted, as the terminal pastes it (one write)
#   e2e_wait_for NAME TEXT [SECS]  until TEXT is on the screen (default 15 s)
#   e2e_wait_count NAME TEXT N [SECS]  until N lines of the screen hold TEXT
#   e2e_wait_gone NAME TEXT [SECS] until TEXT has left the screen
#   e2e_wait_pane NAME FORMAT VALUE [SECS]  until the pane's FORMAT reads VALUE
#   e2e_capture NAME               the screen as text
#   e2e_capture_escapes NAME       the screen with its colour escapes
#   e2e_wait_exit NAME [SECS]      until the program has ended; prints its status
#   e2e_pane NAME FORMAT           a tmux format of the pane (#{alternate_on}, ...)
#   e2e_kill NAME                  ends the session
#   e2e_fail MESSAGE [NAME]        prints MESSAGE (and the screen) and exits 1
#   e2e_see NAME TEXT MESSAGE      waits for TEXT, else fails with MESSAGE
#   e2e_see_all NAME MESSAGE TEXT ...  waits for each TEXT in turn, else fails
#   e2e_same GOT WANT MESSAGE      fails with MESSAGE and the difference unless equal
#   e2e_python ARGS ...            /usr/bin/python3 that can import catalogue.py
#
# Vellix, step by step as a user goes:
#   e2e_init BUILD_DIR             sets build, vellix, ndos, home (a fresh temporary
#                                  directory), dir (the program directory in it, not
#                                  made) and disk (an empty directory in it for drive A)
#   e2e_date_disk                  dates all in $disk 1 May 1997, 14:30
#   e2e_three_files                readme.txt, games.zip and notes.doc in $disk, dated
#   e2e_first_disk NAME TITLE      vellix on $dir, the first SetUp, drive A, and the
#                                  disk in $disk read with TITLE: to the main menu
#   e2e_vellix NAME COLS ROWS [VAR=value ...]  vellix on $dir, under a shell that
#                                  prints "ended STATUS" and then echoes what is typed
#   e2e_signal NAME SIGNAL         sends SIGNAL to the vellix of the session
#   e2e_echoes NAME TEXT           after vellix: types TEXT and Enter; true once
#                                  the terminal's echo and cat's copy show it
#   e2e_splash NAME [WHEN]         waits for the splash and passes it
#   e2e_setup_c NAME               the first-run SetUp with data drive C, to the main menu
#   e2e_drive_a                    maps drive A to $disk in $dir/platform.cfg
#   e2e_menu NAME COUNT [MESSAGE]  waits for the main menu with COUNT disks
#   e2e_read NAME [TEXT ...]       from the main menu: reads drive A (the insert
#                                  prompt with TEXTs), to the supplemental form
#   e2e_read_end NAME COUNT [MESSAGE]  from that form: no descriptions, no other
#                                  disk, to the main menu with COUNT disks
#   e2e_read_games NAME            e2e_read, then the supplemental form filled as
#                                  the printing tests' disk: title Games, code ABC,
#                                  "First remark" typed (the cursor still in it)
#   e2e_type NAME TEXT SEEN        types TEXT, waits for SEEN
#   e2e_lists_menu NAME            from the main menu: Lists&Labels, All, to the
#                                  Lists&Labels menu
#   e2e_exit NAME [TEXT ...]       Esc, the exit question (with TEXTs), Y, and the end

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

e2e_paste() {
  e2e_tmux set-buffer -b e2e-paste -- "$2"
  e2e_tmux paste-buffer -d -b e2e-paste -t "$1"
}

e2e_capture() { e2e_tmux capture-pane -p -t "$1"; }

e2e_capture_escapes() { e2e_tmux capture-pane -p -e -t "$1"; }

e2e_pane() { e2e_tmux display-message -p -t "$1" "$2"; }

# Runs COMMAND every tenth of a second until it succeeds; false after SECS.
e2e_until() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

e2e_shows() { e2e_capture "$1" 2>/dev/null | grep -qF -- "$2"; }
e2e_shows_lines() { [ "$(e2e_capture "$1" 2>/dev/null | grep -cF -- "$2")" = "$3" ]; }
e2e_lacks() { ! e2e_shows "$1" "$2"; }
e2e_pane_is() { [ "$(e2e_pane "$1" "$2" 2>/dev/null)" = "$3" ]; }
e2e_timed_out() {
  echo "timed out waiting $2" >&2
  e2e_capture "$1" >&2 2>/dev/null
  return 1
}

e2e_wait_for() { e2e_until "${3:-15}" e2e_shows "$1" "$2" || e2e_timed_out "$1" "for: $2"; }

e2e_wait_count() {
  e2e_until "${4:-15}" e2e_shows_lines "$1" "$2" "$3" || e2e_timed_out "$1" "for $3 lines with: $2"
}

e2e_wait_gone() { e2e_until "${3:-15}" e2e_lacks "$1" "$2" || e2e_timed_out "$1" "for this to go: $2"; }

e2e_wait_pane() { e2e_until "${4:-15}" e2e_pane_is "$1" "$2" "$3" || e2e_timed_out "$1" "for $2 to be $3"; }

e2e_wait_exit() {
  e2e_until "${2:-15}" e2e_pane_is "$1" '#{pane_dead}' 1 || e2e_timed_out "$1" "for the program to end" || return
  e2e_pane "$1" '#{pane_dead_status}'
}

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

e2e_see() { e2e_wait_for "$1" "$2" || e2e_fail "$3" "$1"; }

e2e_see_all() {
  local name=$1 message=$2 text
  shift 2
  for text; do e2e_see "$name" "$text" "$message"; done
}

e2e_same() {
  [ "$1" = "$2" ] && return
  diff <(echo "$1") <(echo "$2") >&2 || true
  e2e_fail "$3"
}

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# No byte code: it would land in the source tree.
e2e_python() { PYTHONPATH="$E2E_DIR" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$@"; }

e2e_init() {
  build=${1:?usage: $(basename "$0") BUILD_DIR}
  vellix=$build/vellix
  [ -x "$vellix" ] || vellix=$build/vellix
  ndos=$build/ndos
  [ -x "$ndos" ] || ndos=$build/ndos
  home=$(mktemp -d)
  dir=$home/vellix
  disk=$home/disk
  mkdir "$disk"
  trap 'rm -rf "$home"; e2e_cleanup' EXIT
}

# The shell around vellix shows how it ended; cat then writes back what is
# typed, so that a test can see the terminal works again.
e2e_vellix() {
  local name=$1 cols=$2 rows=$3
  shift 3
  e2e_start "$name" "$cols" "$rows" VELLIX_HOME="$dir" "$@" -- \
    bash -c '"$0"; echo "ended $?"; exec cat' "$vellix"
}

# The pane's own process is the shell around vellix.
e2e_signal() { kill -s "$2" "$(pgrep -P "$(e2e_pane "$1" '#{pane_pid}')" -x vellix)"; }

# Two lines: the terminal's echo of the line, then cat's copy.
e2e_echoes() {
  e2e_text "$1" "$2"
  e2e_keys "$1" Enter
  e2e_wait_count "$1" "$2" 2
}

e2e_splash() {
  e2e_see "$1" "Press any key to continue..." "no splash${2:+ $2}"
  e2e_keys "$1" Enter
}

e2e_setup_c() {
  e2e_see "$1" "}Default SetUp{" "no SetUp screen"
  e2e_text "$1" C
  e2e_keys "$1" NPage
  e2e_menu "$1" 0 "no main menu after SetUp"
}

# The program directory exists only once vellix has started; ndos reads
# platform.cfg at every command, and the later line for a letter counts.
e2e_drive_a() { printf 'A = %s\n' "$disk" >> "$dir/platform.cfg"; }

# A fixed date, so that the listings can be compared (they show 5-01-97).
e2e_date_disk() { find "$disk" -exec touch -t 199705011430 {} +; }

# The disk the finding tests read: three small files of the usual kinds.
e2e_three_files() {
  printf 'hello\n' > "$disk/readme.txt"
  printf 'PK' > "$disk/games.zip"
  printf 'x' > "$disk/notes.doc"
  e2e_date_disk
}

# The status box counts the disks in eight columns after "Vosks:".
e2e_menu() {
  local count
  printf -v count 'Vosks:%8s' "$2"
  e2e_see "$1" "$count" "${3:-no main menu}"
}

e2e_read() {
  local name=$1
  shift
  e2e_text "$name" A
  e2e_see_all "$name" "no insert prompt" "$@" "Press Any Key When Ready..."
  e2e_keys "$name" Enter
  e2e_see "$name" "} Supplemental Information {" "no supplemental form"
}

e2e_read_end() {
  e2e_keys "$1" NPage
  e2e_see "$1" "Add Descriptions Now?" "no description question"
  e2e_text "$1" N
  e2e_see "$1" "Another?" "no Another? question"
  e2e_text "$1" N
  e2e_menu "$1" "$2" "${3:-the disk count did not rise}"
}

e2e_first_disk() {
  e2e_vellix "$1" 80 25 COMSPEC="$ndos"
  e2e_splash "$1"
  e2e_setup_c "$1"
  e2e_drive_a
  e2e_read "$1"
  e2e_text "$1" "$2"
  e2e_read_end "$1" 1 "the disk was not added"
}

e2e_read_games() {
  e2e_read "$1"
  e2e_type "$1" "Games" "Vosk Title: Games"
  e2e_keys "$1" Enter
  e2e_type "$1" "ABC" "Code: ABC"
  e2e_type "$1" "First remark" "First remark"
}

# Typed text waits in the console until the program takes it, however
# long it is; each piece is seen on the screen before the next.
e2e_type() {
  e2e_text "$1" "$2"
  e2e_see "$1" "$3" "typed \"$2\", but the screen lacks \"$3\""
}

e2e_lists_menu() {
  e2e_text "$1" L
  e2e_see "$1" "}Options{" "no Options menu"
  e2e_see "$1" "Print Out All Vosks" "no Options message"
  e2e_text "$1" A
  e2e_see "$1" "}Lists&Labels{" "no Lists&Labels menu"
  e2e_see "$1" "Print Vellix Listing" "no Lists&Labels message"
}

e2e_exit() {
  local name=$1
  shift
  e2e_keys "$name" Escape
  e2e_see_all "$name" "no exit question" "Exit Vellix?" "$@"
  e2e_text "$name" y
  e2e_see "$name" "ended 0" "no clean end"
}
