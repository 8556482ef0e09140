// The one-field question in the message window that many screens ask
// ("Exit Vellix? ", "Another?", "Vosk Number?"): the question on row 11,
// centred on its length plus `extra`, the field one column after it, a
// hint centred on row 12.
#pragma once
#include <string>
#include <string_view>

namespace core {

struct State;

inline constexpr std::string_view kYesNoHint = "{Y or N}";

// Opens the message window and reads the field (as wide as `answer`).
// False when it was left with Esc; `answer` then keeps its value.
bool ask(State& st, std::string_view question, std::string& answer, int extra,
         std::string_view hint = kYesNoHint);

// "Y" or "y".
bool is_yes(std::string_view answer);

}  // namespace core
