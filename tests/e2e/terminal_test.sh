#!/usr/bin/env bash
# vellix in a real terminal: how it starts without one, and that the
# terminal is given back after SIGTERM and SIGHUP, at 80x25 and larger.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

"$vellix" --version | grep -q '^vellix ' || e2e_fail "--version"
"$vellix" --help >/dev/null || e2e_fail "--help"
if "$vellix" </dev/null >/dev/null 2>"$build/e2e-notty.err"; then e2e_fail "ran without a terminal"; fi
grep -q 'terminal' "$build/e2e-notty.err" || e2e_fail "no reason given without a terminal: $(cat "$build/e2e-notty.err")"

for run in "80 25 TERM 143" "100 30 HUP 129"; do
  set -- $run
  e2e_vellix t "$1" "$2"
  e2e_wait_pane t '#{alternate_on}' 1 10 || e2e_fail "no alternate screen at $1x$2" t
  [ "$(e2e_pane t '#{mouse_any_flag}#{mouse_sgr_flag}')" = 11 ] || e2e_fail "no mouse reporting" t
  e2e_signal t "$3"
  e2e_see t "ended $4" "no status $4 after SIG$3"
  [ "$(e2e_pane t '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after SIG$3" t
  [ "$(e2e_pane t '#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_standard_flag}')" = 000 ] ||
    e2e_fail "mouse reporting left on after SIG$3" t
  [ "$(e2e_pane t '#{cursor_flag}')" = 1 ] || e2e_fail "cursor left hidden after SIG$3" t
  e2e_echoes t "typed after SIG$3" || e2e_fail "terminal not usable after SIG$3" t
  e2e_kill t
done
echo "terminal e2e: ok"
