#!/usr/bin/env bash
# Disks read through the main menu as a user reads them: drive A mapped to a
# small tree made here, the listing through ndos, the supplemental form and
# the questions; the tables then read with python3-dbf. A second run reads
# the same disk with descriptions: one line described anew, one omitted, and
# DESCRIPT.ION written back onto the disk, checked byte for byte.
set -euo pipefail
build=${1:?usage: read_disk_test.sh BUILD_DIR}
source "$(dirname "$0")/lib.sh"
vellix=$build/src/vellix
[ -x "$vellix" ] || vellix=$build/vellix
ndos=$build/src/ndos
[ -x "$ndos" ] || ndos=$build/ndos

home=$(mktemp -d)
trap 'rm -rf "$home"; e2e_cleanup' EXIT
dir=$home/vellix
disk=$home/disk

# The disk: lower-case names, one of them described, one name too long for
# 8.3, a subdirectory; all dated 1 May 1997, 14:30.
mkdir -p "$disk/GAMES"
head -c 1000 /dev/zero > "$disk/GAMES/chess.exe"
head -c 12345 /dev/zero > "$disk/notes.doc"
printf 'hello\n' > "$disk/readme.txt"
printf 'x' > "$disk/My Long File Name.txt"
printf 'readme.txt Read me first\r\n' > "$disk/DESCRIPT.ION"
find "$disk" -exec touch -t 199705011430 {} +

start() {
  e2e_start "$1" 80 25 VELLIX_HOME="$dir" COMSPEC="$ndos" -- bash -c '"$0"; echo "ended $?"; exec cat' "$vellix"
}

# The keyboard queue holds 15 keys, so text goes in pieces small enough for
# it, each one waited for on the screen before the next.
type_seen() {
  e2e_text "$1" "$2"
  e2e_wait_for "$1" "$3" || e2e_fail "typed \"$2\", but the screen lacks \"$3\"" "$1"
}

# From the main menu to the supplemental form.
read_disk() {
  e2e_text "$1" A
  e2e_wait_for "$1" "Insert Vosk In A:" || e2e_fail "no insert prompt" "$1"
  e2e_wait_for "$1" "Press Any Key When Ready..." || e2e_fail "no key wait at the insert prompt" "$1"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "} Supplemental Information {" || e2e_fail "no supplemental form" "$1"
}

leave() {
  e2e_keys "$1" Escape
  e2e_wait_for "$1" "Exit Vellix?" || e2e_fail "no exit question" "$1"
  e2e_text "$1" y
  e2e_wait_for "$1" "ended 0" || e2e_fail "no clean end" "$1"
  e2e_kill "$1"
}

# Runs python3-dbf over the catalogue on drive C and the settings record.
tables() {
  /usr/bin/python3 - "$dir" <<'PY'
import dbf, glob, os, shutil, sys, tempfile
home = sys.argv[1]
def records(path):
    # dbf takes any other extension for a name still to be completed.
    with tempfile.TemporaryDirectory() as tmp:
        copy = shutil.copy(path, os.path.join(tmp, "t.dbf"))
        t = dbf.Table(copy, codepage="cp437")
        t.open(dbf.READ_ONLY)
        try:
            return [{f: r[f] for f in t.field_names} for r in t if not dbf.is_deleted(r)]
        finally:
            t.close()
def on_c(name):
    found = [p for p in glob.glob(home + "/drives/C/*") if os.path.basename(p).upper() == name]
    return found[0]
for r in records(on_c("VOSKS.DAT")):
    print("DISK", repr(r["tnum"]), repr(r["title"].rstrip()), repr(r["code"].rstrip()), repr(r["rmk"].rstrip()),
          repr(r["rmk2"].rstrip()), r["count"])
    free = r["free"].rstrip()
    print("FREE", free.endswith(" BYTES FREE"), isinstance(r["freez"], (int, float)) and r["freez"] > 0,
          free.replace(",", "").endswith(" WITH %d BYTES FREE" % r["freez"]))
for r in records(on_c("FOSKS.DAT")):
    print("LINE", r["count"], "|" + r["l1"].rstrip() + "|")
s = records(home + "/COLOUR.SET")[0]
print("SETTINGS FILL", s["fill"], "USET", s["uset"])
PY
}

# --- the first run: SetUp, then a disk read without descriptions ---
start a
e2e_wait_for a "Press any key to continue..." || e2e_fail "no splash" a
e2e_keys a Enter
e2e_wait_for a "}Default SetUp{" || e2e_fail "no SetUp screen" a
e2e_text a C
e2e_keys a NPage
e2e_wait_for a "Vosks:       0" || e2e_fail "no main menu" a
# The program directory exists only now; ndos reads platform.cfg at every
# command, and the later line for a letter counts.
printf 'A = %s\n' "$disk" >> "$dir/platform.cfg"

read_disk a
e2e_wait_for a "Vosk Title: DISK" || e2e_fail "the volume label is not the offered title" a
type_seen a "Games" "Vosk Title: Games"
e2e_keys a Enter
# The code fills its field, which passes on to the first remark.
type_seen a "ABC" "Code: ABC"
type_seen a "First remark" "First remark"
e2e_keys a Enter
type_seen a "Second remark" "Second remark"
e2e_keys a NPage
e2e_wait_for a "Add Descriptions Now?" || e2e_fail "no description question" a
e2e_text a N
e2e_wait_for a "Another?" || e2e_fail "no Another? question" a
e2e_text a N
e2e_wait_for a "Vosks:       1" || e2e_fail "the disk count did not rise" a
leave a

out=$(tables)
expected="DISK '   1' 'Games' 'ABC' 'First remark' 'Second remark' 1
FREE True True True
LINE 1 |GAMES   <DIR>           5-01-97|
LINE 1 |MYLONG~1.TXT        1   5-01-97 My Long File Name.txt|
LINE 1 |NOTES.DOC       12345   5-01-97|
LINE 1 |README.TXT          6   5-01-97 Read me first|
SETTINGS FILL 1 USET 2"
[ "$out" = "$expected" ] || { diff <(echo "$out") <(echo "$expected") || true; e2e_fail "tables after the first read differ"; }

# --- the second run: the same disk with descriptions ---
start b
e2e_wait_for b "Press any key to continue..." || e2e_fail "no splash on the second run" b
e2e_keys b Enter
e2e_wait_for b "Vosks:       1" || e2e_fail "no main menu on the second run" b
read_disk b
e2e_keys b NPage
e2e_wait_for b "Add Descriptions Now?" || e2e_fail "no description question" b
e2e_text b Y
e2e_wait_for b "Use Same Description For All?" || e2e_fail "no common-description question" b
e2e_text b N
e2e_wait_for b "}Vellix Description{" || e2e_fail "no description editor" b
e2e_wait_for b "README.TXT          6   5-01-97 Read me first" || e2e_fail "no described line in the editor" b
# NOTES.DOC is the third line: Enter on it opens its description.
e2e_keys b Down Down Enter
e2e_wait_for b "New Description For: NOTES.DOC" || e2e_fail "no description box for NOTES.DOC" b
type_seen b "Meeting notes" "Meeting notes"
e2e_keys b Enter
e2e_wait_for b "NOTES.DOC       12345   5-01-97 Meeting notes" || e2e_fail "the new description is not on the page" b
# The highlight stays on NOTES.DOC; README.TXT below it is omitted.
e2e_keys b Down
e2e_keys b PPage
e2e_wait_for b "Read me first                           ◄" || e2e_fail "no omit mark on README.TXT" b
e2e_keys b NPage
e2e_wait_for b "ESC=Exit" || e2e_fail "no paging prompt" b
e2e_keys b Escape
e2e_wait_for b "Another?" || e2e_fail "no Another? question after the editor" b
e2e_text b N
e2e_wait_for b "Vosks:       2" || e2e_fail "the disk count did not rise on the second read" b
leave b

out=$(tables | grep -E '^(DISK|LINE 2|SETTINGS)')
expected="DISK '   1' 'Games' 'ABC' 'First remark' 'Second remark' 1
DISK '   2' 'DISK' '' '' '' 2
LINE 2 |GAMES   <DIR>           5-01-97|
LINE 2 |MYLONG~1.TXT        1   5-01-97 My Long File Name.txt|
LINE 2 |NOTES.DOC       12345   5-01-97 Meeting notes|
SETTINGS FILL 2 USET 3"
[ "$out" = "$expected" ] || { diff <(echo "$out") <(echo "$expected") || true; e2e_fail "tables after the second read differ"; }

# Names in lower case, only described lines (the omitted one too), each
# description in all its 40 columns.
want=$(printf '\r\n\r\nVellix Description File\r\nmylong~1.txt %-40s\r\nnotes.doc %-40s\r\nreadme.txt %-40s\r\n\x1a' \
  "My Long File Name.txt" "Meeting notes" "Read me first" | od -An -c)
got=$(od -An -c < "$disk/DESCRIPT.ION")
[ "$got" = "$want" ] || { diff <(echo "$got") <(echo "$want") || true; e2e_fail "DESCRIPT.ION not written as expected"; }
[ -z "$(find "$dir" -maxdepth 1 -iname z.z)" ] || e2e_fail "Z.Z left in the program directory"
echo "read disk e2e: ok"
