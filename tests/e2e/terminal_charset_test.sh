#!/usr/bin/env bash
# A terminal that does not speak UTF-8 (LANG=C) still gets legible boxes
# and marks, in ASCII: not one byte above 127 reaches it, and row 0 says so
# once. NO_COLOR gets no colour at all and the highlight in reverse video.
# A terminal that cannot place text (TERM=dumb) is refused with one line on
# stderr.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

out=$home/terminal.bytes
e2e_vellix a 80 25 LANG=C LC_ALL=C LC_CTYPE=C
e2e_tmux pipe-pane -o -t a "cat >> $out"
e2e_see a "Terminal character set ANSI_X3.4-1968" "no note of the character set on row 0"
e2e_splash a
e2e_see a "}Default SetUp{" "no SetUp screen"
e2e_capture a | grep -qF "+========" && e2e_fail "double lines drawn as =" a
e2e_capture a | grep -qF -- "+--------" || e2e_fail "the SetUp box is not drawn with + and -" a
e2e_setup_c a
e2e_capture a | grep -qF "#####" || e2e_fail "the main screen's shade is not drawn as #" a
e2e_exit a
e2e_tmux pipe-pane -t a
e2e_kill a
/usr/bin/python3 - "$out" <<'PY' || e2e_fail "bytes above 127 reached the LANG=C terminal"
import sys
data = open(sys.argv[1], "rb").read()
high = [b for b in data if b > 127]
print(f"{len(data)} bytes written, {len(high)} above 127", file=sys.stderr)
sys.exit(1 if high or len(data) < 2000 else 0)
PY

# NO_COLOR: the terminal's own colours, the highlighted choice in reverse
# video, not one colour code sent.
colours=$home/no-colour.bytes
e2e_vellix n 80 25 NO_COLOR=1
e2e_tmux pipe-pane -o -t n "cat >> $colours"
e2e_splash n
e2e_menu n 0
e2e_capture_escapes n | grep -q $'\e\[7mAdd' || e2e_fail "NO_COLOR: the highlighted choice is not in reverse video" n
e2e_exit n
e2e_tmux pipe-pane -t n
e2e_kill n
[ "$(wc -c < "$colours")" -gt 2000 ] || e2e_fail "NO_COLOR: the terminal's bytes were not caught"
if grep -aqE $'\e\\[[0-9;]*(3[0-7]|9[0-7]|4[0-7]|10[0-7])(;[0-9;]*)?m' "$colours"; then
  e2e_fail "NO_COLOR: colour codes reached the terminal"
fi

e2e_start b 80 25 TERM=dumb VELLIX_HOME="$dir" -- \
  bash -c '"$0" 2>"$1"; echo "ended $?"; exec cat' "$vellix" "$home/dumb.err"
e2e_see b "ended 1" "TERM=dumb did not end with status 1"
[ "$(wc -l < "$home/dumb.err")" = 1 ] || e2e_fail "TERM=dumb: not one line on stderr: $(cat "$home/dumb.err")"
grep -q "TERM=dumb" "$home/dumb.err" || e2e_fail "TERM=dumb: the line does not say why"
e2e_kill b
echo "terminal charset e2e: ok"
