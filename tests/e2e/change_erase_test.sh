#!/usr/bin/env bash
# A disk read, changed, re-read and erased through the main menu as a user
# does it: drive A mapped to a small tree made here, the listings through
# ndos; the tables read with python3-dbf after each step.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

printf 'hello\n' > "$disk/readme.txt"
printf 'readme.txt Read me first\r\n' > "$disk/DESCRIPT.ION"
e2e_date_disk

# The catalogue on drive C as python3-dbf reads it.
tables() {
  e2e_python - "$dir" <<'PY'
import sys
from catalogue import disks, lines, settings
home = sys.argv[1]
for r in disks(home):
    print("DISK", repr(r["tnum"]), repr(r["title"].rstrip()), repr(r["code"].rstrip()), repr(r["rmk"].rstrip()),
          r["count"])
    # The space summary as the last listing gave it, ending with FREEZ.
    free = r["free"].rstrip()
    print("FREE", free[:free.index(" WITH ")], free.replace(",", "").endswith(" WITH %d BYTES FREE" % r["freez"]))
for r in lines(home):
    print("LINE", r["count"], "|" + r["l1"].rstrip() + "|")
print("FILL", settings(home)["fill"])
PY
}
check() { e2e_same "$(tables)" "$2" "tables after $1 differ"; }

e2e_vellix s 80 25 COMSPEC="$ndos"
e2e_splash s
e2e_setup_c s
e2e_drive_a

# --- read ---
e2e_read s
e2e_read_end s 1
check "the read" "DISK '   1' 'DISK' '' '' 1
FREE 6 BYTES IN 1 FILE True
LINE 1 |README.TXT          6   5-01-97 Read me first|
FILL 1"

# --- change: title and remarks on the primary screen ---
e2e_text s C
e2e_see s "   1 DISK" "no pick list"
e2e_see s "}Vellix Change{" "no Change title on the pick list"
e2e_keys s Enter
e2e_see s "Change {F}iles/Descriptions Or {S}upplemental Info?" "no Change question"
e2e_text s S
e2e_see s "Page Down=Done" "no primary screen"
e2e_see s "README.TXT          6   5-01-97 Read me first" "the disk's line is not on the primary screen"
e2e_type s "Games" "Title: Games"
e2e_keys s Enter
e2e_text s "ABC"
e2e_type s "First remark" "First remark"
e2e_keys s NPage
# tmux reports the mouse, so the commands are a menu bar.
e2e_see s "Secondary Screen" "no navigation menu bar"
e2e_keys s Escape
e2e_see s "   1 Games" "the pick list does not show the new title"
e2e_keys s Escape
e2e_menu s 1 "no main menu after the change"
check "the change" "DISK '   1' 'Games' 'ABC' 'First remark' 1
FREE 6 BYTES IN 1 FILE True
LINE 1 |README.TXT          6   5-01-97 Read me first|
FILL 1"

# --- re-read after a file was added; old descriptions kept ---
printf 'new' > "$disk/new.txt"
printf 'readme.txt Another text now\r\n' > "$disk/DESCRIPT.ION"
touch -t 199705011430 "$disk/new.txt"
e2e_text s C
e2e_see s "   1 Games" "no pick list for the re-read"
e2e_keys s Enter
e2e_see s "Change {F}iles/Descriptions Or {S}upplemental Info?" "no Change question for the re-read"
e2e_text s F
e2e_see s "Insert Vosk With Games In A:" "no insert prompt for the re-read"
e2e_keys s Enter
e2e_see s "Transfer Old Descriptions?" "no transfer question"
e2e_keys s Enter
e2e_see s "Change/Add Descriptions Now?" "no description question on the re-read"
e2e_text s N
e2e_see s "   1 Games" "no pick list after the re-read"
e2e_keys s Escape
e2e_menu s 1 "no main menu after the re-read"
check "the re-read" "DISK '   1' 'Games' 'ABC' 'First remark' 1
FREE 9 BYTES IN 2 FILES True
LINE 1 |NEW.TXT             3   5-01-97|
LINE 1 |README.TXT          6   5-01-97 Read me first|
FILL 1"

# --- erase ---
e2e_text s E
e2e_see s "}Vellix Erase{" "no Erase pick list"
e2e_keys s Enter
e2e_see s "Are You Sure? Y" "no confirmation"
e2e_see s "Title:Games" "no erase screen"
e2e_keys s Enter
e2e_menu s 0 "the disk count did not fall"
check "the erase" "FILL 0"

e2e_exit s
echo "change and erase e2e: ok"
