#!/usr/bin/env bash
# vellix in a real terminal: how it starts without one, and that the
# terminal is given back after SIGTERM and SIGHUP, at 80x25 and larger.
set -euo pipefail
build=${1:?usage: terminal_test.sh BUILD_DIR}
source "$(dirname "$0")/lib.sh"
vellix=$build/src/vellix
[ -x "$vellix" ] || vellix=$build/vellix

"$vellix" --version | grep -q '^vellix ' || e2e_fail "--version"
"$vellix" --help >/dev/null || e2e_fail "--help"
if "$vellix" </dev/null >/dev/null 2>"$build/e2e-notty.err"; then e2e_fail "ran without a terminal"; fi
grep -q 'terminal' "$build/e2e-notty.err" || e2e_fail "no reason given without a terminal"

home=$(mktemp -d)
trap 'rm -rf "$home"; e2e_cleanup' EXIT
for run in "80 25 TERM 143" "100 30 HUP 129"; do
  set -- $run
  # A shell around vellix shows its status, then cat reads what is typed.
  e2e_start t "$1" "$2" VELLIX_HOME="$home/vellix" -- \
    bash -c '"$0"; echo "ended $?"; exec cat' "$vellix"
  for _ in $(seq 100); do [ "$(e2e_pane t '#{alternate_on}')" = 1 ] && break; sleep 0.1; done
  [ "$(e2e_pane t '#{alternate_on}')" = 1 ] || e2e_fail "no alternate screen at $1x$2" t
  [ "$(e2e_pane t '#{mouse_any_flag}#{mouse_sgr_flag}')" = 11 ] || e2e_fail "no mouse reporting" t
  kill -s "$3" "$(pgrep -P "$(e2e_pane t '#{pane_pid}')" -x vellix)"
  e2e_wait_for t "ended $4" || e2e_fail "no status $4 after SIG$3" t
  [ "$(e2e_pane t '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after SIG$3" t
  [ "$(e2e_pane t '#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_standard_flag}')" = 000 ] ||
    e2e_fail "mouse reporting left on after SIG$3" t
  [ "$(e2e_pane t '#{cursor_flag}')" = 1 ] || e2e_fail "cursor left hidden after SIG$3" t
  e2e_text t "typed after SIG$3"
  e2e_keys t Enter
  # Echoed by the terminal, then written back by cat: twice, on two lines.
  e2e_wait_for t "typed after SIG$3" || e2e_fail "terminal not usable after SIG$3" t
  for _ in $(seq 50); do [ "$(e2e_capture t | grep -c "typed after SIG$3")" = 2 ] && break; sleep 0.1; done
  [ "$(e2e_capture t | grep -c "typed after SIG$3")" = 2 ] || e2e_fail "no echo after SIG$3" t
  e2e_kill t
done
echo "terminal e2e: ok"
