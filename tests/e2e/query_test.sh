#!/usr/bin/env bash
# vellix find from a shell while the full-screen program is open on the
# same catalogue, as a user does it beside it: the query answers from the
# catalogue as it stands, with its header on a terminal, writes nothing of
# the catalogue, and the program goes on undisturbed (a disk read after
# the query is found by the next one).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_three_files

e2e_first_disk f "Games"

# The program stays at its main menu, its catalogue open and locked.
catalogue=$(cd "$dir/drives/C" && sha256sum -- * .[!.]* 2>/dev/null | sort)
got=$(VELLIX_HOME="$dir" "$vellix" find --file zip)
# The disk was read with its folders: each found line has its exact size,
# time, real name and folder after its own columns.
e2e_same "$got" "     1  Games                        1  GAMES.ZIP             2   5-01-97                                                              2  1997-05-01 14:30:00  games.zip  /" \
  "find beside the program gave another answer"
got=$(VELLIX_HOME="$dir" "$vellix" find --file zip --csv)
e2e_same "$got" $'number,title,count,name,size,date,description,bytes,modified,real_name,folder\r\n1,Games,1,GAMES.ZIP,2,5-01-97,,2,1997-05-01 14:30:00,games.zip,/\r' \
  "find --csv beside the program gave another answer"
status=0
VELLIX_HOME="$dir" "$vellix" find --file nothing-like-it > /dev/null || status=$?
[ "$status" = 1 ] || e2e_fail "nothing found gave status $status, not 1"
e2e_same "$(cd "$dir/drives/C" && sha256sum -- * .[!.]* 2>/dev/null | sort)" "$catalogue" \
  "the query changed a file of the catalogue"

# On a terminal the columns have their header.
e2e_start q 100 10 VELLIX_HOME="$dir" -- bash -c '"$0" find --file zip; echo "status $?"; exec cat' "$vellix"
e2e_see q "Number  Title                    Count  Name               Size      Date  Description" \
  "no header on a terminal"
e2e_see q "     1  Games                        1  GAMES.ZIP             2   5-01-97" "no found line on the terminal"
e2e_see q "status 0" "find on a terminal did not end with 0"
e2e_kill q

# The program is undisturbed: another disk is read and the next query finds it.
printf 'PK' > "$disk/more.zip"
e2e_date_disk
e2e_read f
e2e_text f "Second"
e2e_read_end f 2 "the second disk was not added"
got=$(VELLIX_HOME="$dir" "$vellix" find --file more)
e2e_same "$got" "     2  Second                       2  MORE.ZIP              2   5-01-97                                                              2  1997-05-01 14:30:00  more.zip   /" \
  "find did not see the disk read after it"
e2e_exit f
e2e_kill f
echo "query e2e: ok"
