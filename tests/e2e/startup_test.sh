#!/usr/bin/env bash
# vellix started for real from an empty program directory: the splash, the
# SetUp screen, the data files on drive C, the main menu, the Quik Info
# popup and the exit; then the same screen centred in a larger terminal, a
# second vellix on the same directory, and the terminal after SIGTERM.
set -euo pipefail
build=${1:?usage: startup_test.sh BUILD_DIR}
source "$(dirname "$0")/lib.sh"
vellix=$build/src/vellix
[ -x "$vellix" ] || vellix=$build/vellix

home=$(mktemp -d)
trap 'rm -rf "$home"; e2e_cleanup' EXIT
dir=$home/vellix

# A shell around vellix shows its status; cat then echoes what is typed, so
# that we can see the terminal works again.
start() { e2e_start "$1" "$2" "$3" VELLIX_HOME="$dir" -- bash -c '"$0"; echo "ended $?"; exec cat' "$vellix"; }

# The text at a row and column (from 0) of a captured screen, in characters.
at() {
  /usr/bin/python3 -c 'import sys
rows = sys.stdin.read().split("\n")
r, c, n = map(int, sys.argv[1:])
print(rows[r][c:c + n] if r < len(rows) else "")' "$@"
}

usable_after() {
  local name=$1 what=$2
  [ "$(e2e_pane "$name" '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after $what" "$name"
  e2e_text "$name" "typed after $what"
  e2e_keys "$name" Enter
  for _ in $(seq 50); do [ "$(e2e_capture "$name" | grep -c "typed after $what")" = 2 ] && break; sleep 0.1; done
  [ "$(e2e_capture "$name" | grep -c "typed after $what")" = 2 ] || e2e_fail "terminal not usable after $what" "$name"
}

# --- first start at 80x25 ---
start a 80 25
e2e_wait_for a "THE Vosk Catalog & Labeling System For NDOS" || e2e_fail "no splash" a
e2e_wait_for a "Press any key to continue..." || e2e_fail "no key wait on the splash" a
e2e_keys a Enter
e2e_wait_for a "}Default SetUp{" || e2e_fail "no SetUp screen on the first start" a
e2e_capture a | grep -q "Data Drive:                     Z" || e2e_fail "data drive not Z on the first start" a
e2e_text a C
e2e_keys a NPage
e2e_wait_for a "Vosks:       0" || e2e_fail "no main menu after SetUp" a
for f in VOSKS.dat VOSKS.NTX FOSKS.dat FOSKS.NTX; do
  [ -n "$(find "$dir/drives/C" -maxdepth 1 -iname "$f")" ] || e2e_fail "$f not created on drive C" a
done
screen=$(e2e_capture a)
[ "$(at 1 4 8 <<<"$screen")" = "}Vellix{" ] || e2e_fail "menu title not at row 1, column 4" a
grep -q "Read In New Vosk" <<<"$screen" || e2e_fail "no message of the highlighted choice" a

e2e_keys a F1
e2e_wait_for a "}Quik Info{" || e2e_fail "no Quik Info popup on F1" a
e2e_keys a Space
for _ in $(seq 50); do e2e_capture a | grep -q "}Quik Info{" || break; sleep 0.1; done
[ "$(e2e_capture a)" = "$screen" ] || e2e_fail "the menu screen did not come back after the popup" a

e2e_keys a Escape
e2e_wait_for a "Exit Vellix?  Y" || e2e_fail "no exit question" a
e2e_wait_for a "{Y or N}" || e2e_fail "no hint under the exit question" a
e2e_text a y
e2e_wait_for a "ended 0" || e2e_fail "no clean end after Y" a
usable_after a "the exit"
e2e_kill a

# --- the next start, centred in 100x30; a second vellix meanwhile ---
start b 100 30
e2e_wait_for b "Press any key to continue..." || e2e_fail "no splash at 100x30" b
e2e_keys b Enter
e2e_wait_for b "Vosks:       0" || e2e_fail "no main menu at 100x30" b
screen=$(e2e_capture b)
# 10 columns and 2 rows of margin around the 80x25 canvas.
[ "$(at 3 14 8 <<<"$screen")" = "}Vellix{" ] || e2e_fail "screen not centred at 100x30" b
[ "$(at 21 12 14 <<<"$screen")" = "Vosks:       0" ] || e2e_fail "status box not centred" b

start c 80 25
e2e_wait_for c "in use" || e2e_fail "a second vellix did not refuse the catalogue in use" c
e2e_wait_for c "ended 1" || e2e_fail "a second vellix did not end with status 1" c
e2e_kill c

kill -s TERM "$(pgrep -P "$(e2e_pane b '#{pane_pid}')" -x vellix)"
e2e_wait_for b "ended 143" || e2e_fail "no status 143 after SIGTERM" b
usable_after b "SIGTERM"
e2e_kill b
echo "startup e2e: ok"
