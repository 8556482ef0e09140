#!/usr/bin/env bash
# A disk read through the main menu and then found by File Find!, as a
# user does it: the found line in the pick list with its disk number, the
# disk screen with the matching line, and the way back out.
set -euo pipefail
build=${1:?usage: find_test.sh BUILD_DIR}
source "$(dirname "$0")/lib.sh"
vellix=$build/src/vellix
[ -x "$vellix" ] || vellix=$build/vellix

home=$(mktemp -d)
trap 'rm -rf "$home"; e2e_cleanup' EXIT
dir=$home/vellix
disk=$home/disk
mkdir -p "$disk"
printf 'hello\n' > "$disk/readme.txt"
printf 'PK' > "$disk/games.zip"
printf 'x' > "$disk/notes.doc"
find "$disk" -exec touch -t 199705011430 {} +

e2e_start f 80 25 VELLIX_HOME="$dir" COMSPEC="$build/src/ndos" -- bash -c '"$0"; echo "ended $?"; exec cat' "$vellix"
e2e_wait_for f "Press any key to continue..." || e2e_fail "no splash" f
e2e_keys f Enter
e2e_wait_for f "}Default SetUp{" || e2e_fail "no SetUp screen" f
e2e_text f C
e2e_keys f NPage
e2e_wait_for f "Vosks:       0" || e2e_fail "no main menu" f
sed -i "s|^A *=.*|A = $disk|" "$dir/platform.cfg"

e2e_text f A
e2e_wait_for f "Press Any Key When Ready..." || e2e_fail "no insert prompt" f
e2e_keys f Enter
e2e_wait_for f "} Supplemental Information {" || e2e_fail "no supplemental form" f
e2e_text f "Games"
e2e_keys f NPage
e2e_wait_for f "Add Descriptions Now?" || e2e_fail "no description question" f
e2e_text f N
e2e_wait_for f "Another?" || e2e_fail "no Another? question" f
e2e_text f N
e2e_wait_for f "Vosks:       1" || e2e_fail "the disk was not added" f

e2e_text f V
e2e_wait_for f "}VellixFind!{" || e2e_fail "no Find menu" f
e2e_wait_for f "Find ALL Vosks" || e2e_fail "no menu message" f
e2e_text f F
e2e_wait_for f "{Extension(s) Allowed}" || e2e_fail "no File Find! prompt" f
e2e_text f zip
e2e_keys f Enter
e2e_wait_for f "   1 GAMES.ZIP" || e2e_fail "the found line is not listed with its disk number" f
e2e_wait_for f "PageDown=Next Page    ESC=Exit" || e2e_fail "no pick-list panel" f
e2e_keys f Enter
e2e_wait_for f "}VellixFound!{" || e2e_fail "no disk screen" f
e2e_wait_for f "Vosk #:   1" || e2e_fail "the disk number is not shown" f
e2e_wait_for f "Title:Games" || e2e_fail "the title is not shown" f
e2e_wait_for f "GAMES.ZIP           2   5-01-97" || e2e_fail "the matching line is not shown" f
e2e_wait_for f "README.TXT          6   5-01-97" || e2e_fail "the disk's other lines are not shown" f
# The matching line blinks (SGR 5), the others do not.
screen=$(e2e_capture_escapes f)
blink=$'\e\\[([0-9]+;)*5(;[0-9]+)*m'
grep 'GAMES\.ZIP' <<<"$screen" | grep -Eq "$blink" || e2e_fail "the matching line does not blink" f
if grep 'README\.TXT' <<<"$screen" | grep -Eq "$blink"; then e2e_fail "a line that does not match blinks" f; fi

e2e_keys f Escape
e2e_wait_for f "PageDown=Next Page    ESC=Exit" || e2e_fail "Esc did not go back to the pick list" f
e2e_keys f Escape
e2e_wait_for f "Find ALL Vosks" || e2e_fail "Esc did not go back to the Find menu" f
e2e_keys f Escape
e2e_wait_for f "Read In New Vosk" || e2e_fail "Esc did not go back to the main menu" f
e2e_keys f Escape
e2e_wait_for f "Exit Vellix?" || e2e_fail "no exit question" f
e2e_text f y
e2e_wait_for f "ended 0" || e2e_fail "no clean end" f
e2e_kill f
echo "find e2e: ok"
