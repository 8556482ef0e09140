#!/usr/bin/env bash
# vellix started for real from an empty program directory: the splash, the
# SetUp screen, the data files on drive C, the main menu, the Quik Info
# popup and the exit; then the same screen centred in a larger terminal, a
# second vellix on the same directory, a third one whose drive C maps the
# same data directory, and the terminal after SIGTERM.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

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
  e2e_echoes "$name" "typed after $what" || e2e_fail "terminal not usable after $what" "$name"
}

# --- first start at 80x25 ---
e2e_vellix a 80 25
e2e_see a "THE Vosk Catalog & Labeling System For NDOS" "no splash"
e2e_splash a
e2e_see a "}Default SetUp{" "no SetUp screen on the first start"
e2e_capture a | grep -q "Data Drive:                     Z" || e2e_fail "data drive not Z on the first start" a
e2e_setup_c a
for f in VOSKS.dat VOSKS.NTX FOSKS.dat FOSKS.NTX; do
  [ -n "$(find "$dir/drives/C" -maxdepth 1 -iname "$f")" ] || e2e_fail "$f not created on drive C" a
done
screen=$(e2e_capture a)
[ "$(at 1 4 8 <<<"$screen")" = "}Vellix{" ] || e2e_fail "menu title not at row 1, column 4" a
grep -q "Read In New Vosk" <<<"$screen" || e2e_fail "no message of the highlighted choice" a

e2e_keys a F1
e2e_see a "}Quik Info{" "no Quik Info popup on F1"
e2e_keys a Space
e2e_wait_gone a "}Quik Info{" 5 || e2e_fail "the Quik Info popup did not go" a
[ "$(e2e_capture a)" = "$screen" ] || e2e_fail "the menu screen did not come back after the popup" a

e2e_exit a "Exit Vellix?  Y" "{Y or N}"
usable_after a "the exit"
e2e_kill a

# --- the next start, centred in 100x30; a second vellix meanwhile ---
e2e_vellix b 100 30
e2e_splash b "at 100x30"
e2e_menu b 0 "no main menu at 100x30"
screen=$(e2e_capture b)
# 10 columns and 2 rows of margin around the 80x25 canvas.
[ "$(at 3 14 8 <<<"$screen")" = "}Vellix{" ] || e2e_fail "screen not centred at 100x30" b
[ "$(at 21 12 14 <<<"$screen")" = "Vosks:       0" ] || e2e_fail "status box not centred" b

e2e_vellix c 80 25
e2e_see c "in use" "a second vellix did not refuse the catalogue in use"
e2e_see c "ended 1" "a second vellix did not end with status 1"
e2e_kill c

# Another program directory whose drive C is this one's: the catalogue
# tables themselves are in use.
cp -r "$dir" "$home/other"
rm -f "$home/other/vellix.lock"
printf 'C = %s\n' "$dir/drives/C" > "$home/other/platform.cfg"
e2e_vellix d 80 25 VELLIX_HOME="$home/other"
e2e_splash d "of a second vellix on the same data drive"
e2e_see d "The Catalog On Drive C: Is In Use By Another Vellix!" "a second vellix on the same data drive was not told"
e2e_keys d Enter
e2e_see d "ended 1" "a second vellix on the same data drive did not end with status 1"
e2e_see d "vellix: the catalogue in $dir/drives/C is in use" "no reason on the terminal after the end"
e2e_menu b 0 "the first vellix lost its screen"
e2e_kill d

e2e_signal b TERM
e2e_see b "ended 143" "no status 143 after SIGTERM"
usable_after b "SIGTERM"
e2e_kill b
echo "startup e2e: ok"
