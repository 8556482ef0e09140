#!/usr/bin/env bash
# A platform.cfg with lines vellix cannot use, as a user may write one: each
# bad line is told at start in the message window, with its number and what
# is done instead, and the program goes on. A printer line that names
# nothing makes the printer question say why; put right while the question
# waits, Y prints; N ends the program with status 1 and the reason.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

e2e_vellix p 80 25
e2e_splash p
e2e_setup_c p
e2e_exit p
e2e_kill p

cfg=$dir/platform.cfg
{
  echo "paper = banana"
  echo "this line has no equals sign"
  echo "printer = pdf:"
} >> "$cfg"
paper_line=$(grep -n '^paper = banana' "$cfg" | cut -d: -f1)
junk_line=$((paper_line + 1))

e2e_vellix p 80 25
e2e_splash p "on the second start"
e2e_see_all p "the bad paper line was not told at start" \
  "platform.cfg Line $paper_line: paper = banana" "{Not Letter, A4 Or WIDTHxLENGTH In Inches: Letter Is Used}"
e2e_keys p Enter
e2e_see_all p "the line without = was not told at start" \
  "platform.cfg Line $junk_line: this line has no equals sign" "{Not KEY = Value: The Line Is Left Out}"
e2e_keys p Enter
e2e_see p "Names No File: Nothing Is Printed Until It Names One" "the printer line was not told at start"
e2e_keys p Enter
e2e_menu p 0 "no main menu after the notes"

# The Listing to the printer: not ready, and why, on the row below.
e2e_lists_menu p
e2e_text p L
e2e_see p "{P}rinter Or {F}ile? P" "no printer-or-file question"
e2e_text p P
e2e_see_all p "the printer question does not say why" \
  "Printer Not Ready!  Retry? (Y/N)" "platform.cfg line $((junk_line + 1)) (printer = pdf:): names no file"
sed -i 's/^printer = pdf:$/printer = pdf:listing.pdf/' "$cfg"
e2e_text p y
e2e_see p "Print Vellix Listing" "not back in the Lists&Labels menu after the retry"
e2e_until 15 test -s "$dir/listing.pdf" || e2e_fail "the retry did not print to the corrected printer" p

# A printer that cannot be reached, and N.
sed -i 's/^printer = pdf:listing.pdf$/printer = no\/such\/dir\/printer.out/' "$cfg"
e2e_text p L
e2e_see p "{P}rinter Or {F}ile? P" "no printer-or-file question the second time"
e2e_text p P
e2e_see p "no/such/dir/printer.out: no such file or directory" "the printer question does not name the file"
e2e_text p n
e2e_see p "ended 1" "N at the printer question did not end with status 1"
e2e_see p "vellix: the printer was not ready: " "no reason on the terminal after N"
[ "$(e2e_pane p '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after N" p
e2e_kill p
echo "platform.cfg e2e: ok"
