#!/usr/bin/env bash
# The Listing written to its file through the menus, as a user does it: a
# disk read, then Lists&Labels, All, Listing, F; the file C:VOSKLIST.TXT
# read back and compared byte for byte with the page the layout gives,
# built here from the disk record as python3-dbf reads it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
printf 'hello\n' > "$disk/readme.txt"
e2e_date_disk

e2e_vellix l 80 25 COMSPEC="$ndos"
e2e_splash l
e2e_setup_c l
e2e_drive_a

e2e_read_games l
e2e_keys l Enter
e2e_type l "Second remark" "Second remark"
e2e_read_end l 1

e2e_lists_menu l
e2e_text l L
e2e_see l "{P}rinter Or {F}ile? P" "no printer-or-file question"
e2e_see l "{P or F}" "no printer-or-file hint"
e2e_text l F
e2e_wait_for l "Print Vellix Listing" || e2e_fail "not back in the Lists&Labels menu" l
e2e_until 15 test -f "$dir/drives/C/VOSKLIST.TXT" || e2e_fail "no VOSKLIST.TXT on drive C" l
e2e_keys l Escape
e2e_menu l 1 "Esc did not go back to the main menu"
e2e_exit l
e2e_kill l

e2e_python - "$dir" <<'PY'
import sys, time
from catalogue import disks
home = sys.argv[1]
d = disks(home)[0]
def field(name, width):
    return d[name].ljust(width)[:width]
nl = "\r\n"
page = (nl + "Page         1         Vellix Listing" + nl + "As Of:" + time.strftime("%m/%d/%y") + nl + " " + nl +
        "Vosk        Title         Code Remarks")
disk = (nl + field("tnum", 4) + " " + field("title", 21) + " " + field("code", 3) + " " + field("rmk", 65) +
        nl + " " * 31 + field("rmk2", 65))
# The counter is 8 after the one disk: single blanks while it is at most 59.
expected = page + disk + (nl + " ") * 52 + nl + " " * 9 + "Printed by Vellix 2.10\x12" + nl * 3 + "\x1a"
got = open(home + "/drives/C/VOSKLIST.TXT", "rb").read().decode("cp437")
if field("title", 21) != "Games" + " " * 16 or field("code", 3) != "ABC":
    sys.exit("the disk record is not the one read: %r" % d)
if got != expected:
    import difflib
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), got.splitlines(True), "expected", "VOSKLIST.TXT"))
    sys.exit("VOSKLIST.TXT differs from the layout")
PY
echo "listing e2e: ok"
