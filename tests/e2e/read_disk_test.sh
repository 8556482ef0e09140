#!/usr/bin/env bash
# Disks read through the main menu as a user reads them: drive A mapped to a
# small tree made here, the listing through ndos, the supplemental form and
# the questions; the tables then read with python3-dbf. A second run reads
# the same disk with descriptions: one line described anew, one omitted, and
# DESCRIPT.ION written back onto the disk, checked byte for byte.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

# The disk: lower-case names, one of them described, one name too long for
# 8.3, a subdirectory; all dated 1 May 1997, 14:30.
mkdir "$disk/GAMES"
head -c 1000 /dev/zero > "$disk/GAMES/chess.exe"
head -c 12345 /dev/zero > "$disk/notes.doc"
printf 'hello\n' > "$disk/readme.txt"
printf 'x' > "$disk/My Long File Name.txt"
printf 'readme.txt Read me first\r\n' > "$disk/DESCRIPT.ION"
e2e_date_disk

# Runs python3-dbf over the catalogue on drive C and the settings record.
tables() {
  e2e_python - "$dir" <<'PY'
import sys
from catalogue import disks, lines, settings
home = sys.argv[1]
for r in disks(home):
    print("DISK", repr(r["tnum"]), repr(r["title"].rstrip()), repr(r["code"].rstrip()), repr(r["rmk"].rstrip()),
          repr(r["rmk2"].rstrip()), r["count"])
    free = r["free"].rstrip()
    print("FREE", free.endswith(" BYTES FREE"), isinstance(r["freez"], (int, float)) and r["freez"] > 0,
          free.replace(",", "").endswith(" WITH %d BYTES FREE" % r["freez"]))
for r in lines(home):
    print("LINE", r["count"], "|" + r["l1"].rstrip() + "|")
s = settings(home)
print("SETTINGS FILL", s["fill"], "USET", s["uset"])
PY
}

# --- the first run: SetUp, then a disk read without descriptions ---
e2e_vellix a 80 25 COMSPEC="$ndos"
e2e_splash a
e2e_setup_c a
e2e_drive_a
# One level, as disks have always been read: GAMES is a line of its own.
printf 'folders = top\n' >> "$dir/platform.cfg"

e2e_read a "Insert Vosk In A:"
e2e_see a "Vosk Title: DISK" "the volume label is not the offered title"
e2e_type a "Games" "Vosk Title: Games"
e2e_keys a Enter
# The code fills its field, which passes on to the first remark.
e2e_type a "ABC" "Code: ABC"
e2e_type a "First remark" "First remark"
e2e_keys a Enter
e2e_type a "Second remark" "Second remark"
e2e_read_end a 1
e2e_exit a
e2e_kill a

out=$(tables)
expected="DISK '   1' 'Games' 'ABC' 'First remark' 'Second remark' 1
FREE True True True
LINE 1 |GAMES   <DIR>           5-01-97|
LINE 1 |MYLONG~1.TXT        1   5-01-97 My Long File Name.txt|
LINE 1 |NOTES.DOC       12345   5-01-97|
LINE 1 |README.TXT          6   5-01-97 Read me first|
SETTINGS FILL 1 USET 2"
e2e_same "$out" "$expected" "tables after the first read differ"

# --- the second run: the same disk with descriptions ---
e2e_vellix b 80 25 COMSPEC="$ndos"
e2e_splash b "on the second run"
e2e_menu b 1 "no main menu on the second run"
e2e_read b "Insert Vosk In A:"
e2e_keys b NPage
e2e_see b "Add Descriptions Now?" "no description question"
e2e_text b Y
e2e_see b "Use Same Description For All?" "no common-description question"
e2e_text b N
e2e_see b "}Vellix Description{" "no description editor"
e2e_see b "README.TXT          6   5-01-97 Read me first" "no described line in the editor"
# NOTES.DOC is the third line: Enter on it opens its description.
e2e_keys b Down Down Enter
e2e_see b "New Description For: NOTES.DOC" "no description box for NOTES.DOC"
e2e_type b "Meeting notes" "Meeting notes"
e2e_keys b Enter
e2e_see b "NOTES.DOC       12345   5-01-97 Meeting notes" "the new description is not on the page"
# The highlight stays on NOTES.DOC; README.TXT below it is omitted.
e2e_keys b Down
e2e_keys b PPage
e2e_see b "Read me first                           ◄" "no omit mark on README.TXT"
e2e_keys b NPage
e2e_see b "ESC=Exit" "no paging prompt"
e2e_keys b Escape
e2e_see b "Another?" "no Another? question after the editor"
e2e_text b N
e2e_menu b 2 "the disk count did not rise on the second read"
e2e_exit b
e2e_kill b

out=$(tables | grep -E '^(DISK|LINE 2|SETTINGS)')
expected="DISK '   1' 'Games' 'ABC' 'First remark' 'Second remark' 1
DISK '   2' 'DISK' '' '' '' 2
LINE 2 |GAMES   <DIR>           5-01-97|
LINE 2 |MYLONG~1.TXT        1   5-01-97 My Long File Name.txt|
LINE 2 |NOTES.DOC       12345   5-01-97 Meeting notes|
SETTINGS FILL 2 USET 3"
e2e_same "$out" "$expected" "tables after the second read differ"

# The disk's own entry first, byte for byte; then the lines it had no
# entry for: names in lower case, only described lines (the omitted one
# too), each description in all its 40 columns.
want=$(printf '\r\n\r\nVellix Description File\r\nreadme.txt Read me first\r\nmylong~1.txt %-40s\r\nnotes.doc %-40s\r\n\x1a' \
  "My Long File Name.txt" "Meeting notes" | od -An -c)
got=$(od -An -c < "$disk/DESCRIPT.ION")
e2e_same "$got" "$want" "DESCRIPT.ION not written as expected"
[ -z "$(find "$dir" -maxdepth 1 -iname z.z)" ] || e2e_fail "Z.Z left in the program directory"
echo "read disk e2e: ok"
