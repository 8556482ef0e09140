// Reading keys. Every menu, form and key wait reads through `inkey_wait`,
// which opens the Quik Info popup on F1 and then carries on waiting as if
// F1 had not been pressed.
#pragma once
#include <string_view>

namespace core {

struct State;

inline constexpr std::string_view kPressAnyKey = "Press any key to continue...";
inline constexpr std::string_view kPressAnyKeyPause = "Press Any Key to Continue...";

// The next key other than F1 (INKEY(0) in a wait state); kept in BEE.
int inkey_wait(State& st);

// The key wait: an empty text at row 23, column 0, then `text` at row 24,
// column 0 (nothing written for an empty text), then one key, returned
// (27 for Esc).
int key_wait(State& st, std::string_view text = kPressAnyKey);

// Cursor to row 23, column 0, as the screens leave it for the next key wait.
void cursor_to_wait_row(State& st);

}  // namespace core
