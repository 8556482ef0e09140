/*
 * Expands the dollar codes in one pass from left to right, so that "$p$g" with `where` as
 * "A:\GAMES" gives "A:\GAMES>".
 */
#include "shell/prompt.h"

#include "base/text.h"

namespace shell {

std::string expand_prompt(std::string_view prompt, std::string_view where) {
  std::string out;
  for (size_t i = 0; i < prompt.size(); ++i) {
    // A "$" that ends the text has no code after it and is copied as it stands.
    if (prompt[i] != '$' || i + 1 == prompt.size()) {
      out += prompt[i];
      continue;
    }
    switch (base::upper_char(prompt[++i])) {
      case '_': out += '\n'; break;
      case 'P': out += where; break;
      case 'N': out += where.substr(0, 1); break;
      case 'G': out += '>'; break;
      case 'L': out += '<'; break;
      case 'B': out += '|'; break;
      case 'Q': out += '='; break;
      case '$': out += '$'; break;
      default: break;
    }
  }
  return out;
}

}  // namespace shell
