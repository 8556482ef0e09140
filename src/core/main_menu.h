// The main menu: the program's one loop at the top, the exit question and
// the way out, and the read-disk loop of its first choice.
#pragma once

namespace core {

struct State;

// Runs until the program ends (ProgramEnd).
[[noreturn]] void main_menu(State& st);

// "Exit Vellix? " in the message window: true for Y or y; Esc counts as No.
bool exit_question(State& st);

// The splash, the mouse off, the catalogue emptied when it is not to be
// kept, everything closed, then ProgramEnd.
[[noreturn]] void exit_sequence(State& st);

// Choice 1: asks for a disk in the read drive and reads it, until the user
// declines another or presses Esc at the prompt.
void read_disk_loop(State& st);

}  // namespace core
