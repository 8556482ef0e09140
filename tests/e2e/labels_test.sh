#!/usr/bin/env bash
# A disk read through the main menu, then printed as a user prints it:
# Lists&Labels, All, large Name Labels without the alignment test, then
# Komplete Sleeves, to the printer file of the program directory. The
# printed bytes are checked against a stream written out here from the
# catalogue as python3-dbf reads it and the codes of the shipped PRINT.SET.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

printf 'hello\n' > "$disk/readme.txt"
printf 'PK' > "$disk/games.zip"
printf 'x' > "$disk/notes.doc"
printf 'readme.txt Read me first\r\n' > "$disk/DESCRIPT.ION"
e2e_date_disk

# How many runs the printer file holds: each ends with 18, ESC @.
runs_printed() {
  [ -f "$dir/printer.out" ] && [ "$(grep -aoF $'\x12\x1b@' "$dir/printer.out" | wc -l)" = "$1" ]
}

e2e_vellix l 80 25 COMSPEC="$ndos"
e2e_splash l
e2e_setup_c l
e2e_drive_a
e2e_read_games l
e2e_read_end l 1 "the disk was not added"

e2e_lists_menu l
e2e_text l N
e2e_see_all l "no size menu" "}Labels{" "Print 4 X 1 7/16 Labels - File Names Only"
e2e_text l L
e2e_see_all l "no alignment question" "Test Printer Alignment? Y" "{Y or N}"
e2e_text l N
e2e_until 15 runs_printed 1 || e2e_fail "the label run did not end" l
e2e_see l "Print Vellix Listing" "not back in the Lists&Labels menu after the labels"
e2e_text l K
e2e_until 15 runs_printed 2 || e2e_fail "the sleeve run did not end" l
e2e_see l "Print Vellix Listing" "not back in the Lists&Labels menu after the sleeves"
e2e_keys l Escape
e2e_menu l 1 "Esc did not leave the Lists&Labels menu"
e2e_exit l
e2e_kill l

e2e_python - "$dir" <<'PY' || e2e_fail "the printer file is not the labels and the sleeve"
import sys
from catalogue import disks, lines
home = sys.argv[1]
disk = disks(home)[0]
l1s = [r["l1"].ljust(72) for r in lines(home) if r["count"] == disk["count"]]
field = lambda name, width: disk[name].rstrip().ljust(width)[:width]
ESC = "\x1b"
heading = disk["tnum"].rjust(4) + " " + field("title", 21)
# The shipped codes: 10 cpi P, double W, condensed SI, subscript S, n/72 A.
small_print = ESC + "P" + ESC + "S\x31\x01" + ESC + "\x0f"
header = lambda text: (ESC + "@" + ESC + "A\x06" + ESC + "\x0f" + ESC + "W\x01" + text + ESC + "W\x00"
                       + small_print)
end_of_run = "\r\n\x12" + ESC + "@"

# Large name labels: 18 lines; the names five a row from line 3, the
# trailer after them, empty lines to line 18.
label = [header(heading), "_" * 65, "".join(l[:13] for l in l1s),
         "-" * 65, field("free", 70), "-" * 65, field("rmk", 65), field("rmk2", 65)]
label += [""] * (18 - len(label))

# The sleeve: cut line, title, top edge; one row a file on the front,
# the trailer, front fillers to line 42, the fold, back fillers to 103,
# the bottom edge with the printer reset after it and a form feed.
front = lambda t, p, q: "|" + " " * 11 + "." + " " * p + t + " " * q + "." + " " * 10 + "|"
back_filler = " " * 12 + "|" + " " * 94 + "|"
sleeve = [small_print + "-" * 119, header(" " * 15 + heading),
          "|" + " " * 11 + "." + " " * 15 + "_" * 63 + " " * 16 + "." + " " * 10 + "|"]
sleeve += [front(l[:12] + l[23:72], 16, 17) for l in l1s]
sleeve += [front("-" * 63, 15, 16), front(field("free", 70), 15, 9), front("-" * 63, 15, 16),
           front(field("rmk", 65), 15, 14), front(field("rmk2", 65), 15, 14)]
sleeve += [front("", 94, 0)] * (42 - len(l1s) - 5)
sleeve += ["|" + "_" * 11 + "." * 96 + "_" * 10 + "|"] + [back_filler] * 60 + [" " * 12 + "|" + "_" * 94 + "|\x1b@"]

expected = ("".join("\r\n" + l for l in label) + end_of_run
            + "".join("\r\n" + l for l in sleeve) + "\f" + end_of_run).encode("cp437")
got = open(home + "/printer.out", "rb").read()
assert len(l1s) == 3 and b"README.TXT" in got, (l1s, got[:200])
if got != expected:
    at = next((i for i, (g, w) in enumerate(zip(got, expected)) if g != w), min(len(got), len(expected)))
    print("differs at byte", at, "got", got[at - 40:at + 40], "want", expected[at - 40:at + 40], file=sys.stderr)
    sys.exit(1)
PY
echo "labels e2e: ok"
