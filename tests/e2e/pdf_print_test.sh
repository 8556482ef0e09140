#!/usr/bin/env bash
# Printing to a PDF printer as a user does it: a disk read through the main
# menu, then, with platform.cfg saying `printer = pdf:print.pdf` on A4
# paper, the Listing and a run of large name labels through the
# Lists&Labels menu. Each job replaces print.pdf; poppler's pdftoppm draws
# its first page, which must be the configured paper at 150 dpi, and
# pdftotext finds the disk on it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

printf 'hello\n' > "$disk/readme.txt"
printf 'PK' > "$disk/games.zip"
e2e_date_disk

e2e_vellix p 80 25 COMSPEC="$ndos"
e2e_splash p
e2e_setup_c p
e2e_drive_a
e2e_read_games p
e2e_read_end p 1 "the disk was not added"
e2e_exit p
e2e_kill p

# The printer and the paper are read when Vellix starts.
grep -q '^printer = printer.out' "$dir/platform.cfg" || e2e_fail "no printer line in the generated platform.cfg"
sed -i -e 's/^printer = printer.out/printer = pdf:print.pdf/' -e 's/^paper = letter/paper = a4/' \
  -e 's/^form = 11/form = 10.5/' "$dir/platform.cfg"
pdf="$dir/print.pdf"

# pdftoppm's first page at 150 dpi: A4, 210 x 297 mm, is 1240.2 x 1753.9
# pixels, which pdftoppm rounds up to whole ones.
first_page_is_a4() {
  rm -f "$home/page"*.png
  pdftoppm -r 150 -f 1 -l 1 -png "$1" "$home/page" || e2e_fail "pdftoppm cannot read $1"
  local size
  size=$(/usr/bin/python3 - "$home"/page*.png <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
print("%dx%d" % struct.unpack(">II", head[16:24]))
PY
)
  e2e_same "$size" "1241x1754" "the first page of $1 is not A4 at 150 dpi"
}
# A word of the PDF (pdftotext's own spacing of enlarged print is no guide).
pdf_has() { pdftotext "$pdf" - 2>/dev/null | tr ' ' '\n' | grep -qxF -- "$1"; }
pdf_pages() { pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p'; }

e2e_vellix p 80 25 COMSPEC="$ndos"
e2e_splash p
e2e_menu p 1
e2e_lists_menu p
e2e_text p L
e2e_see p "{P}rinter Or {F}ile?" "no printer-or-file question"
e2e_text p P
e2e_until 15 pdf_has "Listing" || e2e_fail "no Listing in print.pdf" p
e2e_see p "Print Vellix Listing" "not back in the Lists&Labels menu after the Listing"
pdf_has "Games" || e2e_fail "the Listing does not show the disk"
e2e_same "$(pdf_pages)" 1 "the Listing is not one page"
first_page_is_a4 "$pdf"
cp "$pdf" "$home/listing.pdf"

e2e_text p N
e2e_see_all p "no size menu" "}Labels{" "Print 4 X 1 7/16 Labels - File Names Only"
e2e_text p L
e2e_see_all p "no alignment question" "Test Printer Alignment? Y" "{Y or N}"
e2e_text p N
e2e_until 15 pdf_has "README.TXT" || e2e_fail "no labels in print.pdf" p
e2e_see p "Print Vellix Listing" "not back in the Lists&Labels menu after the labels"
pdf_has "Listing" && e2e_fail "the label run did not replace the Listing's PDF"
first_page_is_a4 "$pdf"
e2e_same "$(ls -A "$dir" | grep -c '\.new~$' || true)" 0 "a replacement was left beside print.pdf"
e2e_keys p Escape
e2e_menu p 1 "Esc did not leave the Lists&Labels menu"
e2e_exit p
e2e_kill p
echo "pdf print e2e: ok"
