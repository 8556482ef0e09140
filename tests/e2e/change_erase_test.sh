#!/usr/bin/env bash
# A disk read, changed, re-read and erased through the main menu as a user
# does it: drive A mapped to a small tree made here, the listings through
# ndos; the tables read with python3-dbf after each step.
set -euo pipefail
build=${1:?usage: change_erase_test.sh BUILD_DIR}
source "$(dirname "$0")/lib.sh"
vellix=$build/src/vellix
[ -x "$vellix" ] || vellix=$build/vellix
ndos=$build/src/ndos
[ -x "$ndos" ] || ndos=$build/ndos

home=$(mktemp -d)
trap 'rm -rf "$home"; e2e_cleanup' EXIT
dir=$home/vellix
disk=$home/disk

mkdir -p "$disk"
printf 'hello\n' > "$disk/readme.txt"
printf 'readme.txt Read me first\r\n' > "$disk/DESCRIPT.ION"
find "$disk" -exec touch -t 199705011430 {} +

# Text goes in pieces the 15-key queue holds, each waited for on the screen.
type_seen() {
  e2e_text s "$1"
  e2e_wait_for s "$2" || e2e_fail "typed \"$1\", but the screen lacks \"$2\"" s
}
see() { e2e_wait_for s "$1" || e2e_fail "$2" s; }

# The catalogue on drive C as python3-dbf reads it.
tables() {
  /usr/bin/python3 - "$dir" <<'PY'
import dbf, glob, os, shutil, sys, tempfile
home = sys.argv[1]
def records(path):
    with tempfile.TemporaryDirectory() as tmp:
        t = dbf.Table(shutil.copy(path, os.path.join(tmp, "t.dbf")), codepage="cp437")
        t.open(dbf.READ_ONLY)
        try:
            return [{f: r[f] for f in t.field_names} for r in t if not dbf.is_deleted(r)]
        finally:
            t.close()
def on_c(name):
    return [p for p in glob.glob(home + "/drives/C/*") if os.path.basename(p).upper() == name][0]
for r in records(on_c("VOSKS.DAT")):
    print("DISK", repr(r["tnum"]), repr(r["title"].rstrip()), repr(r["code"].rstrip()), repr(r["rmk"].rstrip()),
          r["count"])
    # The space summary as the last listing gave it, ending with FREEZ.
    free = r["free"].rstrip()
    print("FREE", free[:free.index(" WITH ")], free.replace(",", "").endswith(" WITH %d BYTES FREE" % r["freez"]))
for r in records(on_c("FOSKS.DAT")):
    print("LINE", r["count"], "|" + r["l1"].rstrip() + "|")
print("FILL", records(home + "/COLOUR.SET")[0]["fill"])
PY
}
check() {
  local out
  out=$(tables)
  [ "$out" = "$2" ] || { diff <(echo "$out") <(echo "$2") || true; e2e_fail "tables after $1 differ"; }
}

e2e_start s 80 25 VELLIX_HOME="$dir" COMSPEC="$ndos" -- bash -c '"$0"; echo "ended $?"; exec cat' "$vellix"
see "Press any key to continue..." "no splash"
e2e_keys s Enter
see "}Default SetUp{" "no SetUp screen"
e2e_text s C
e2e_keys s NPage
see "Vosks:       0" "no main menu"
printf 'A = %s\n' "$disk" >> "$dir/platform.cfg"

# --- read ---
e2e_text s A
see "Press Any Key When Ready..." "no insert prompt"
e2e_keys s Enter
see "} Supplemental Information {" "no supplemental form"
e2e_keys s NPage
see "Add Descriptions Now?" "no description question"
e2e_text s N
see "Another?" "no Another? question"
e2e_text s N
see "Vosks:       1" "the disk count did not rise"
check "the read" "DISK '   1' 'DISK' '' '' 1
FREE 6 BYTES IN 1 FILE True
LINE 1 |README.TXT          6   5-01-97 Read me first|
FILL 1"

# --- change: title and remarks on the primary screen ---
e2e_text s C
see "   1 DISK" "no pick list"
see "}Vellix Change{" "no Change title on the pick list"
e2e_keys s Enter
see "Change {F}iles/Descriptions Or {S}upplemental Info?" "no Change question"
e2e_text s S
see "Page Down=Done" "no primary screen"
see "README.TXT          6   5-01-97 Read me first" "the disk's line is not on the primary screen"
type_seen "Games" "Title: Games"
e2e_keys s Enter
e2e_text s "ABC"
type_seen "First remark" "First remark"
e2e_keys s NPage
# tmux reports the mouse, so the commands are a menu bar.
see "Secondary Screen" "no navigation menu bar"
e2e_keys s Escape
see "   1 Games" "the pick list does not show the new title"
e2e_keys s Escape
see "Vosks:       1" "no main menu after the change"
check "the change" "DISK '   1' 'Games' 'ABC' 'First remark' 1
FREE 6 BYTES IN 1 FILE True
LINE 1 |README.TXT          6   5-01-97 Read me first|
FILL 1"

# --- re-read after a file was added; old descriptions kept ---
printf 'new' > "$disk/new.txt"
printf 'readme.txt Another text now\r\n' > "$disk/DESCRIPT.ION"
touch -t 199705011430 "$disk/new.txt"
e2e_text s C
see "   1 Games" "no pick list for the re-read"
e2e_keys s Enter
see "Change {F}iles/Descriptions Or {S}upplemental Info?" "no Change question for the re-read"
e2e_text s F
see "Insert Vosk With Games In A:" "no insert prompt for the re-read"
e2e_keys s Enter
see "Transfer Old Descriptions?" "no transfer question"
e2e_keys s Enter
see "Change/Add Descriptions Now?" "no description question on the re-read"
e2e_text s N
see "   1 Games" "no pick list after the re-read"
e2e_keys s Escape
see "Vosks:       1" "no main menu after the re-read"
check "the re-read" "DISK '   1' 'Games' 'ABC' 'First remark' 1
FREE 9 BYTES IN 2 FILES True
LINE 1 |NEW.TXT             3   5-01-97|
LINE 1 |README.TXT          6   5-01-97 Read me first|
FILL 1"

# --- erase ---
e2e_text s E
see "}Vellix Erase{" "no Erase pick list"
e2e_keys s Enter
see "Are You Sure? Y" "no confirmation"
see "Title:Games" "no erase screen"
e2e_keys s Enter
see "Vosks:       0" "the disk count did not fall"
check "the erase" "FILL 0"

e2e_keys s Escape
see "Exit Vellix?" "no exit question"
e2e_text s y
see "ended 0" "no clean end"
echo "change and erase e2e: ok"
