// Shell To NDOS: an interactive command shell with the terminal handed to
// it, the prompt reminding the user how to come back.
#pragma once

namespace core {
struct State;
}

namespace utils {

inline constexpr const char* kShellPrompt = "PROMPT=Type EXIT To Return To Vellix$_$P$G";

// False when the shell could not be started (after the swap-failure
// dialog and a key): the Utilities menu then gives way to the main menu.
// True otherwise, with the disk table open again in area 3.
bool shell_to_ndos(core::State& st);

}  // namespace utils
