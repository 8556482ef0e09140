#!/usr/bin/env bash
# Files the program can make again are made again at the next start: a
# Files the program can make again are made again at the next start: a
# deleted disk index is built anew from the disk table, a staging table
# torn by a full disk opens with its whole records (the torn one kept in
# RED.BAK), and a settings table cut short is made anew with what can still
# be read of it, each with a note that a key typed too early does not
# answer; the catalogue is then whole and the index walks in the eyes of
# another tool.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
here=$(cd "$(dirname "$0")/../.." && pwd)

printf 'hello\n' > "$disk/readme.txt"
e2e_date_disk

e2e_vellix a 80 25 COMSPEC="$ndos"
e2e_splash a
e2e_setup_c a
e2e_drive_a
e2e_read a
e2e_read_end a 1
e2e_exit a
e2e_kill a

index=$(find "$dir/drives/C" -maxdepth 1 -iname VOSKS.NTX)
[ -n "$index" ] || e2e_fail "no disk index after the read" a
rm "$index"
cp "$here/tests/core/damaged/torn_RED.STS" "$dir/RED.STS"

e2e_vellix b 80 25 COMSPEC="$ndos"
e2e_see b "RED.STS Holds 42 Whole Records And One Cut Short (29 Of 93 Bytes)" "no note on the torn staging table"
e2e_see b "{Put Right When Next Written: The 29 Bytes Are Kept In RED.BAK}" "the note does not say where the torn record goes"
e2e_keys b Enter
e2e_splash b
e2e_see b "Index C:VOSKS.NTX Was Missing: Built Anew On TNUM" "no note on the deleted index"
e2e_lacks b "Can't Find" || e2e_fail "a deleted index offered Create/Change" b
e2e_keys b Enter
e2e_menu b 1 "no main menu with the disk after the index was built anew"
# The disk is found through the new index.
e2e_text b C
e2e_see b "   1 DISK" "the disk is not on the pick list"
e2e_keys b Escape
e2e_menu b 1
e2e_exit b

[ "$(stat -c %s "$dir/RED.BAK")" = 29 ] || e2e_fail "the torn record is not kept in RED.BAK" b
walked=$(perl "$here/tests/peers/ntx_walk.pl" "$dir/drives/C/VOSKS.NTX" C) || e2e_fail "XBase::Index cannot walk the new index" b
e2e_same "$walked" "   1	1" "the new index lists other entries"

# A key pressed before the program is up (here before it starts: it waits
# in the terminal) does not answer a note the user has not seen yet.
rm "$dir/TYPE.DAT"
e2e_start c 80 25 VELLIX_HOME="$dir" COMSPEC="$ndos" -- bash -c 'sleep 1; "$0"; echo "ended $?"; exec cat' "$vellix"
e2e_text c x
e2e_see c "Work Table TYPE.DAT Was Missing: Made Anew" "no note on the missing TYPE.DAT"
sleep 0.5
e2e_see c "Work Table TYPE.DAT Was Missing: Made Anew" "the key typed before the note answered it"
e2e_keys c Enter
e2e_splash c
e2e_menu c 1 "no main menu after the note"
e2e_exit c

# The settings table cut inside its record: made anew with the fields
# before the cut, so the catalogue on C is found as before.
truncate -s -100 "$dir/COLOUR.SET"
e2e_vellix d 80 25 COMSPEC="$ndos"
e2e_see d "Settings Table COLOUR.SET Was Damaged: Made Anew, 19 Of 22 Fields Kept" "no note on the cut settings"
e2e_see d "{Its Record Is Cut Short; The Old File Is Kept As COLOUR.BAK}" "the note does not say what was wrong"
e2e_keys d Enter
e2e_splash d
e2e_menu d 1 "the catalogue was not found after the settings were made anew"
e2e_exit d
