// What is wrong in platform.cfg, told once at start: each line that cannot
// be used, in the message window, with why and what the program does
// instead (it goes on with the default for it).
#pragma once

namespace core {

struct State;

// One note per problem line, in the file's order, over whatever the screen
// shows (it comes back after each key); Esc at a note passes over the rest.
// Nothing without drives (no program directory) or without a problem; a
// platform.cfg that cannot be read is itself the note.
void tell_platform_config_problems(State& st);

}  // namespace core
