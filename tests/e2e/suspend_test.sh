#!/usr/bin/env bash
# vellix stopped from outside (kill -TSTP) under an interactive shell with
# job control: the shell gets its terminal back sane (normal screen, no
# mouse reporting, cursor shown, canonical input with echo), and fg gives
# vellix its screen again, drawn whole. Then SIGSTOP and SIGCONT from
# outside, and SIGQUIT, which ends it as SIGTERM does.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

terminal_is_the_shells() {
  local name=$1 what=$2
  [ "$(e2e_pane "$name" '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after $what" "$name"
  [ "$(e2e_pane "$name" '#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_standard_flag}')" = 000 ] ||
    e2e_fail "mouse reporting left on after $what" "$name"
  [ "$(e2e_pane "$name" '#{cursor_flag}')" = 1 ] || e2e_fail "cursor left hidden after $what" "$name"
}

e2e_start j 80 25 VELLIX_HOME="$dir" PS1='$ ' -- bash --norc --noprofile -i
e2e_see j '$' "no shell prompt"
e2e_text j "$vellix"
e2e_keys j Enter
e2e_splash j
e2e_setup_c j
[ "$(e2e_pane j '#{mouse_any_flag}#{mouse_sgr_flag}')" = 11 ] || e2e_fail "no mouse reporting" j

e2e_signal j TSTP
e2e_see j "Stopped" "the shell did not see vellix stop"
e2e_wait_gone j "Vosks:" || e2e_fail "the main menu still shows while vellix is stopped" j
terminal_is_the_shells j "SIGTSTP"
e2e_text j "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '; echo"
e2e_keys j Enter
e2e_see j "icanon echo" "the shell's terminal is not in its normal mode after SIGTSTP"

e2e_text j fg
e2e_keys j Enter
e2e_wait_pane j '#{alternate_on}' 1 10 || e2e_fail "no alternate screen after fg" j
e2e_menu j 0 "the main menu was not drawn again after fg"
[ "$(e2e_pane j '#{mouse_any_flag}#{mouse_sgr_flag}')" = 11 ] || e2e_fail "no mouse reporting after fg" j
e2e_keys j Escape
e2e_see j "Exit Vellix?" "keys do not reach vellix after fg"
e2e_text j y
e2e_wait_pane j '#{alternate_on}' 0 10 || e2e_fail "alternate screen left on at the end" j
e2e_text j 'echo "status $?"'
e2e_keys j Enter
e2e_see j "status 0" "vellix did not end well after fg"
e2e_kill j

# Stopped where no handler runs (SIGSTOP), the terminal reset meanwhile:
# SIGCONT makes vellix take it again and draw the whole screen.
e2e_vellix c 80 25
e2e_splash c
e2e_menu c 0
e2e_signal c STOP
e2e_tmux send-keys -R -t c
e2e_wait_gone c "Vosks:" || e2e_fail "the reset did not clear the pane" c
e2e_signal c CONT
e2e_wait_pane c '#{alternate_on}' 1 10 || e2e_fail "no alternate screen after SIGCONT" c
e2e_menu c 0 "the main menu was not drawn again after SIGCONT"
e2e_signal c QUIT
e2e_see c "ended 131" "no status 131 after SIGQUIT"
terminal_is_the_shells c "SIGQUIT"
e2e_echoes c "typed after SIGQUIT" || e2e_fail "terminal not usable after SIGQUIT" c
e2e_kill c
echo "suspend e2e: ok"
