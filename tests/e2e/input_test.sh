#!/usr/bin/env bash
# Input as a user at a real terminal gives it: a long paste into the disk
# form arrives whole; Alt-c and a pointer that merely crosses the window
# answer nothing at "Exit Vellix?" (with Save Data N the pointer used to
# empty the catalogue); the wheel moves the menu. The catalogue is read
# with python3-dbf.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

printf 'hello\n' > "$disk/readme.txt"
e2e_date_disk

# The disks on drive C as python3-dbf reads them.
disk_rows() {
  e2e_python - "$dir" <<'PY'
import sys
from catalogue import disks
for r in disks(sys.argv[1]):
    print(r["tnum"], r["title"].rstrip(), r["code"].rstrip(), r["rmk"].rstrip(), r["rmk2"].rstrip(), sep="|")
PY
}

# Letters and digits, from a starting letter on, N of them.
run_of() { /usr/bin/python3 -c 'import sys; s="abcdefghijklmnopqrstuvwxyz0123456789"; i=s.index(sys.argv[1]); print("".join(s[(i+k)%36] for k in range(int(sys.argv[2]))))' "$1" "$2"; }

e2e_vellix a 80 25 COMSPEC="$ndos"
e2e_splash a
# SetUp: data drive C (the field is full and moves on), down to Save Data: N.
e2e_see a "}Default SetUp{" "no SetUp screen"
e2e_text a C
e2e_keys a Down Down Down
e2e_text a N
e2e_see a "Save Data?                      N" "Save Data not N"
e2e_keys a NPage
e2e_menu a 0 "no main menu after SetUp"
e2e_drive_a

# --- a paste of 200 characters into the first remark ---
# It fills both remarks (65 each), which ends the form; N answers "Add
# Descriptions Now?", Y "Another?", x the insert prompt; the second disk's
# form then takes the title (21), the code (3) and 43 of its first remark.
first_rmk=$(run_of a 65)
first_rmk2=$(run_of 0 65)
second_title=$(run_of b 21)
second_code=$(run_of k 3)
second_rmk=$(run_of m 43)
paste="${first_rmk}${first_rmk2}NYx${second_title}${second_code}${second_rmk}"
[ "${#paste}" = 200 ] || e2e_fail "the paste is ${#paste} characters, not 200"
e2e_read a
e2e_keys a Enter Enter
e2e_paste a "$paste"
e2e_see a "Vosk Title: $second_title" "the paste did not reach the second disk's title"
e2e_see a "$second_rmk" "the paste did not reach the second disk's remark"
e2e_read_end a 2 "the pasted disks are not both in the catalogue"
e2e_same "$(disk_rows)" "   1|DISK||$first_rmk|$first_rmk2
   2|$second_title|$second_code|$second_rmk|" "the pasted text is not in the disk records as typed"

# --- Alt-c at "Exit Vellix?": one key that nothing uses (it was Esc, which
# answered no, and then c, which chose Change) ---
e2e_keys a Escape
e2e_see_all a "no exit question" "Exit Vellix?  Y" "{Y or N}"
e2e_text a $'\ec'
e2e_text a n
e2e_menu a 2 "no main menu after Alt-c and n"
e2e_see a "Read In New Vosk" "Alt-c at the exit question chose a menu entry"

# --- the pointer across the window at "Exit Vellix?" ---
# Reports of a pointer moved with no button held (SGR mode, button code
# 35), down the window, up again and across it (a Down or an Up ended the
# form with its Y), then n: the question must still be there to take it.
e2e_keys a Escape
e2e_see_all a "no exit question" "Exit Vellix?  Y" "{Y or N}"
motion=""
for row in $(seq 1 25) $(seq 24 -1 1); do motion+=$'\e'"[<35;40;${row}M"; done
for col in $(seq 80 -4 1); do motion+=$'\e'"[<35;${col};12M"; done
e2e_text a "$motion"
e2e_text a n
e2e_menu a 2 "the pointer's motion answered the exit question"
e2e_lacks a "ended" || e2e_fail "vellix ended on the pointer's motion" a
[ "$(disk_rows | wc -l)" = 2 ] || e2e_fail "the catalogue lost its disks" a

# The wheel still moves the menu: one notch down highlights Change.
e2e_text a $'\e[<65;10;10M'
e2e_see a "Update An Existing Vosk" "a wheel notch did not move the menu"

e2e_signal a TERM
e2e_see a "ended 143" "no status 143 after SIGTERM"
[ "$(disk_rows | wc -l)" = 2 ] || e2e_fail "the catalogue lost its disks at the end" a
e2e_kill a
echo "input e2e: ok"
