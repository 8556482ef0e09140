#!/usr/bin/env bash
# The utilities through the menus in a real terminal: two disks read, the
# disk index built on Title (Change lists the disks in title order, also
# after the program is started again), then File Sorting with "-N"; the
# tables read by python3-dbf and the index walked by XBase::Index after each;
# last the shell, with the terminal handed to ndos and taken back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

# The catalogue on drive C as python3-dbf reads it, and the disk index as
# XBase::Index walks it.
tables() {
  e2e_python - "$dir" <<'PY'
import sys
from catalogue import disks, lines, on_c, settings
home = sys.argv[1]
for r in disks(home):
    print("DISK", repr(r["tnum"]), repr(r["title"].rstrip()), r["count"])
for r in lines(home):
    print("LINE", r["count"], r["l1"][:12].rstrip())
print("FILL", settings(home)["fill"])
PY
  echo "INDEX $(perl "$E2E_DIR/../peers/ntx_walk.pl" "$(ls "$dir"/drives/C/* | grep -i '/VOSKS.NTX$')" C |
    sed 's/ *\t/:/' | tr '\n' ' ')"
}
check() { e2e_same "$(tables)" "$2" "tables after $1 differ"; }
# Esc at the Utilities menu, back to the main menu with the two disks.
leave_utilities() {
  e2e_keys u Escape
  e2e_menu u 2 "Esc did not leave the Utilities menu"
}

printf 'a\n' > "$disk/alpha.doc"
printf 'z\n' > "$disk/zeta.txt"
printf 'm\n' > "$disk/mid.c"
e2e_date_disk

e2e_vellix u 80 25 COMSPEC="$ndos"
e2e_splash u
e2e_setup_c u
e2e_drive_a

e2e_read u
e2e_type u "Zulu" "Title: Zulu"
e2e_read_end u 1
rm "$disk/zeta.txt"
printf 'b\n' > "$disk/beta.txt"
e2e_date_disk
e2e_read u
e2e_type u "Apple" "Title: Apple"
e2e_read_end u 2
disks="DISK '   1' 'Zulu' 1
DISK '   2' 'Apple' 2"
as_read="LINE 1 ALPHA.DOC
LINE 1 MID.C
LINE 1 ZETA.TXT
LINE 2 ALPHA.DOC
LINE 2 BETA.TXT
LINE 2 MID.C"
check "the reads" "$disks
$as_read
FILL 2
INDEX    1:1    2:2 "

# --- Indexing on Title ---
e2e_text u U
e2e_see_all u "no Utilities menu" "}Utilities{" "Puts File In Vosk Number, Title Or Code Order For Printouts"
e2e_text u I
e2e_see_all u "no Indexing menu" "}Indexing{" "Put File In Vosk Number Order"
e2e_text u T
e2e_see u "Build For Speed" "Indexing did not come back to the Utilities menu"
e2e_wait_gone u "}Indexing{" || e2e_fail "the Indexing box stayed" u
in_title_order="FILL 2
INDEX Apple:2 Zulu:1 "
check "Indexing on Title" "$disks
$as_read
$in_title_order"
leave_utilities

# Started again, Change lists the disks in title order.
e2e_exit u
e2e_kill u
e2e_vellix u 80 25 COMSPEC="$ndos"
e2e_splash u "on the second start"
e2e_menu u 2 "no main menu on the second start"
e2e_text u C
e2e_see u "}Vellix Change{" "no Change pick list"
screen=$(e2e_capture u)
first=$(grep -n "   2 Apple" <<<"$screen" | cut -d: -f1)
second=$(grep -n "   1 Zulu" <<<"$screen" | cut -d: -f1)
[ -n "$first" ] && [ -n "$second" ] && [ "$first" -lt "$second" ] ||
  e2e_fail "Change does not list the disks in title order" u
e2e_keys u Escape
e2e_menu u 2 "Esc did not leave Change"

# --- File Sorting, descending names ---
e2e_text u U
e2e_see u "}Utilities{" "no Utilities menu"
e2e_text u F
e2e_see_all u "no File Sorting question" "What New Order? {E/I/S/D/N and -}" \
  "{This Will Not Effect The Add Sorting Order!}"
# A text that starts with "-" would be taken for an option of send-keys.
e2e_tmux send-keys -t u -l -- -N
e2e_see u "Build For Speed" "File Sorting did not come back to the Utilities menu"
e2e_wait_gone u "What New Order?" || e2e_fail "the question stayed" u
check "File Sorting -N" "$disks
LINE 1 ZETA.TXT
LINE 1 MID.C
LINE 1 ALPHA.DOC
LINE 2 MID.C
LINE 2 BETA.TXT
LINE 2 ALPHA.DOC
$in_title_order"

# --- Shell To NDOS: the reminder above the prompt, EXIT back to the menu ---
e2e_text u S
e2e_see u "Type EXIT To Return To Vellix" "no shell prompt with its reminder"
e2e_wait_gone u "}Utilities{" || e2e_fail "the screen was not the shell's" u
e2e_type u "echo hello" "echo hello"
e2e_keys u Enter
e2e_wait_count u "hello" 2 || e2e_fail "the shell did not run the command" u
e2e_type u "exit" "exit"
e2e_keys u Enter
e2e_see u "}Utilities{" "EXIT did not come back to the Utilities menu"
e2e_see u "Upgrade To 2.10" "the Utilities menu is not whole after the shell"
leave_utilities
e2e_exit u
e2e_kill u
echo "utils e2e: ok"
