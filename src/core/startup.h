// The program's entry: start-up in its fixed order, then the main menu.
#pragma once

namespace core {

struct State;

// Splash, mouse, work tables emptied, settings applied, the SetUp screen
// on a first run, the catalogue tables opened.
void startup(State& st);

// startup, then the main menu, with every fault going to its handler.
// Ends only by ProgramEnd (or a test's used-up key script).
[[noreturn]] void run_program(State& st);

}  // namespace core
