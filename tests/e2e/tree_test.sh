#!/usr/bin/env bash
# A disk of today, read whole as a user reads it: a tree three folders deep
# with long Unicode names read through the main menu, a file described in
# a subfolder (its DESCRIPT.ION written there under its real name), the
# file found by a word of its long name and browsed with its folder and
# real name, the Catalog and the Files List printed to their files; then
# the same disk read with platform.cfg's folders = top, which gives the
# lines of one level as they have always been.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

mkdir -p "$disk/Photos/2019/Summer"
printf 'read me\n' > "$disk/Read me first.txt"
printf 'jpg' > "$disk/Photos/My holiday at the sea.jpg"
printf 'beach' > "$disk/Photos/2019/Été à la plage.jpg"
printf 'sunset' > "$disk/Photos/2019/Summer/Sunset über München.png"
e2e_date_disk

e2e_vellix t 80 25 COMSPEC="$ndos"
e2e_splash t
e2e_setup_c t
e2e_drive_a

# The read, and the description editor on every folder's lines.
e2e_read t
e2e_text t "Tree"
e2e_keys t NPage
e2e_see t "Add Descriptions Now?" "no description question"
e2e_keys t Enter
e2e_see t "Use Same Description For All?" "no common description question"
e2e_text t N
e2e_see_all t "the editor does not list every folder's lines" "}Vellix Description{" "\\PHOTOS\\2019\\SUMMER\\" \
  "_T__LA~1.JPG" "SUNSET~1.PNG"
# The file in \PHOTOS\2019\: the editor's eighth line.
e2e_keys t Down Down Down Down Down Down Down Enter
e2e_see t "New Description For: _T__LA~1.JPG" "the line in the subfolder is not the one chosen"
e2e_text t "Sand and sun"
e2e_keys t DC DC DC DC DC DC DC DC DC DC DC DC DC DC DC DC DC DC Enter
e2e_see t "Sand and sun" "the new description is not on the line"
e2e_keys t NPage
e2e_see t "ESC=Exit" "no paging prompt"
e2e_keys t Escape
e2e_see t "Another?" "no Another? question"
e2e_text t N
e2e_menu t 1 "the disk was not added"

# Written in the folder, under the file's real name.
got=$(od -An -c "$disk/Photos/2019/DESCRIPT.ION" | tr -s ' ')
want=$(printf '\r\n\r\nVellix Description File\r\n"Été à la plage.jpg" Sand and sun%28s\r\n\032' '' | od -An -c | tr -s ' ')
e2e_same "$got" "$want" "the subfolder's DESCRIPT.ION is not its file's real name and description"

# Found by a word of its long name; the list names its folder and real name.
e2e_text t V
e2e_see t "}VellixFind!{" "no Find menu"
e2e_text t F
e2e_see t "{Extension(s) Allowed}" "no File Find! prompt"
e2e_text t plage
e2e_keys t Enter
e2e_see t "   1 _T__LA~1.JPG" "the file found by a word of its long name is not listed"
e2e_see t "\\Photos\\2019\\Été à la plage.jpg" "the found file's folder and real name are not shown"
e2e_keys t Enter
e2e_see t "}VellixFound!{" "no disk screen"
e2e_see t "_T__LA~1.JPG        5   5-01-97 Sand and sun" "the found line is not on the disk screen"
e2e_see t "  Été à la plage.jpg" "the real name has no row below its line"
e2e_see t "\\PHOTOS\\2019\\SUMMER\\" "the folder lines are not shown"
e2e_keys t Escape
e2e_see t "PageDown=Next Page    ESC=Exit" "Esc did not go back to the pick list"
e2e_keys t Escape
e2e_see t "Find ALL Vosks" "Esc did not go back to the Find menu"
e2e_keys t Escape
e2e_see t "Read In New Vosk" "Esc did not go back to the main menu"

# The Catalog and the Files List to their files.
e2e_lists_menu t
e2e_text t C
e2e_see t "{P}rinter Or {F}ile? P" "no printer-or-file question for the Catalog"
e2e_text t F
e2e_wait_for t "Print Vellix Listing" || e2e_fail "not back in the Lists&Labels menu" t
e2e_until 15 test -f "$dir/drives/C/CATALOG.TXT" || e2e_fail "no CATALOG.TXT on drive C" t
e2e_text t F
e2e_see t "Minutes." "no estimate"
e2e_keys t NPage
e2e_see t "{P}rinter Or {F}ile? P" "no printer-or-file question for the Files List"
e2e_text t F
e2e_wait_for t "Print Vellix Listing" || e2e_fail "not back in the Lists&Labels menu" t
e2e_until 15 test -f "$dir/drives/C/FILELIST.TXT" || e2e_fail "no FILELIST.TXT on drive C" t
e2e_keys t Escape
e2e_see t "Read In New Vosk" "Esc did not go back to the main menu"
e2e_exit t
e2e_kill t

catalog=$(iconv -f CP437 -t UTF-8 "$dir/drives/C/CATALOG.TXT" | tr -d '\r\032' | sed 's/ *$//' | grep -v '^$' |
  sed -n '/^ *Files$/,/BYTES/p' | sed '$d')
e2e_same "$catalog" "$(cat <<'EOF'
                               Files
PHOTOS  <DIR>           5-01-97
README~1.TXT        8   5-01-97 Read me first.txt
\PHOTOS\
2019    <DIR>           5-01-97
MYHOLI~1.JPG        3   5-01-97 My holiday at the sea.jpg
\PHOTOS\2019\
SUMMER  <DIR>           5-01-97
_T__LA~1.JPG        5   5-01-97 Sand and sun
\PHOTOS\2019\SUMMER\
SUNSET~1.PNG        6   5-01-97 Sunset über München.png
EOF
)" "the Catalog does not carry the folder lines"
files=$(iconv -f CP437 -t UTF-8 "$dir/drives/C/FILELIST.TXT" | tr -d '\r\032' | sed 's/ *$//' | grep -E '^ {3}1 |^ {5}\\')
e2e_same "$files" "$(cat <<'EOF'
   1 2019    <DIR>           5-01-97
     \Photos\
   1 MYHOLI~1.JPG        3   5-01-97 My holiday at the sea.jpg
     \Photos\
   1 PHOTOS  <DIR>           5-01-97
   1 README~1.TXT        8   5-01-97 Read me first.txt
   1 SUMMER  <DIR>           5-01-97
     \Photos\2019\
   1 SUNSET~1.PNG        6   5-01-97 Sunset über München.png
     \Photos\2019\Summer\
   1 _T__LA~1.JPG        5   5-01-97 Sand and sun
     \Photos\2019\
EOF
)" "the Files List does not give each file its folder"

# folders = top: the one level a read has always taken, in a program
# directory of its own, and its entry table empty.
dir=$home/top
e2e_vellix o 80 25 COMSPEC="$ndos"
e2e_splash o
e2e_setup_c o
e2e_drive_a
printf 'folders = top\n' >> "$dir/platform.cfg"
e2e_read o
e2e_text o "Tree"
e2e_read_end o 1 "the disk was not added with folders = top"
e2e_exit o
e2e_kill o
e2e_python - "$dir" <<'PY'
import sys
from catalogue import lines, records, on_c
home = sys.argv[1]
got = [l["l1"].rstrip() for l in lines(home)]
want = ["PHOTOS  <DIR>           5-01-97", "README~1.TXT        8   5-01-97 Read me first.txt"]
if got != want:
    sys.exit("folders = top did not give the one level: %r" % got)
if records(on_c(home, "FOSKS.ENT.DAT")):
    sys.exit("folders = top stored entries")
PY
echo "tree e2e: ok"
