#!/usr/bin/env bash
# The README's picture of the main menu, from a real run: the built vellix
# started in tmux on a fresh program directory, past the splash and the
# first SetUp, its screen captured with its colours and drawn by ansilove
# (Debian's ansilove) in the PC's own font. Usage: readme_picture.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
command -v ansilove >/dev/null || { echo "needs ansilove (apt-get install ansilove)" >&2; exit 1; }
work=$(mktemp -d)
socket="vellix-picture-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tmux -L "$socket" -f /dev/null new-session -d -s s -x 80 -y 25 \; set-option -g status off \; \
  respawn-pane -k -t s "env TERM=tmux-256color VELLIX_HOME=$work/home $build/vellix"
wait_for() { for _ in $(seq 100); do tmux -L "$socket" capture-pane -p -t s | grep -qF "$1" && return; sleep 0.1; done; exit 1; }
wait_for "Press any key to continue..."
tmux -L "$socket" send-keys -t s Enter
wait_for "}Default SetUp{"
tmux -L "$socket" send-keys -t s -l C
tmux -L "$socket" send-keys -t s NPage
wait_for "Read In New Vosk"
tmux -L "$socket" capture-pane -p -e -t s > "$work/screen.txt"
/usr/bin/python3 "$here/ansi_screen.py" "$work/screen.txt" "$work/screen.ans"
mkdir -p "$here/../docs/images"
ansilove -q -c 80 -o "$here/../docs/images/main-menu.png" "$work/screen.ans"
echo "docs/images/main-menu.png"
