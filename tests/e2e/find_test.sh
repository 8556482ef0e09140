#!/usr/bin/env bash
# A disk read through the main menu and then found by File Find!, as a
# user does it: the found line in the pick list with its disk number, the
# disk screen with the matching line, and the way back out.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_three_files

e2e_first_disk f "Games"

e2e_text f V
e2e_see f "}VellixFind!{" "no Find menu"
e2e_see f "Find ALL Vosks" "no menu message"
e2e_text f F
e2e_see f "{Extension(s) Allowed}" "no File Find! prompt"
e2e_text f zip
e2e_keys f Enter
e2e_see f "   1 GAMES.ZIP" "the found line is not listed with its disk number"
e2e_see f "PageDown=Next Page    ESC=Exit" "no pick-list panel"
e2e_keys f Enter
e2e_see f "}VellixFound!{" "no disk screen"
e2e_see f "Vosk #:   1" "the disk number is not shown"
e2e_see f "Title:Games" "the title is not shown"
e2e_see f "GAMES.ZIP           2   5-01-97" "the matching line is not shown"
e2e_see f "README.TXT          6   5-01-97" "the disk's other lines are not shown"
# The matching line blinks (SGR 5), the others do not.
screen=$(e2e_capture_escapes f)
blink=$'\e\\[([0-9]+;)*5(;[0-9]+)*m'
grep 'GAMES\.ZIP' <<<"$screen" | grep -Eq "$blink" || e2e_fail "the matching line does not blink" f
if grep 'README\.TXT' <<<"$screen" | grep -Eq "$blink"; then e2e_fail "a line that does not match blinks" f; fi

e2e_keys f Escape
e2e_see f "PageDown=Next Page    ESC=Exit" "Esc did not go back to the pick list"
e2e_keys f Escape
e2e_see f "Find ALL Vosks" "Esc did not go back to the Find menu"
e2e_keys f Escape
e2e_see f "Read In New Vosk" "Esc did not go back to the main menu"
e2e_exit f
e2e_kill f
echo "find e2e: ok"
