// The PROMPT variable's codes: $_ new line, $P drive and directory, $N the
// drive, $G ">", $L "<", $B "|", $Q "=", $$ "$". Any other "$x" is left out.
#pragma once
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view kDefaultPrompt = "$P$G";

// `where` is the current drive and directory ("A:\GAMES").
std::string expand_prompt(std::string_view prompt, std::string_view where);

}  // namespace shell
