// Tokens of the expression language, and the expansion of &name macros
// that happens before a text is tokenised.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/name_scope.h"

namespace xbase::expr {

enum class Tok : uint8_t {
  End, Number, String, Name, True, False,
  LParen, RParen, Comma, Arrow,
  And, Or, Not,
  Plus, Minus, Star, Slash,
  Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Dollar,
};

struct Token {
  Tok kind = Tok::End;
  uint32_t pos = 0;       // column (from 1) in the compiled text
  std::string_view text;  // a name, or the contents of a string literal
  double number = 0;
  int decimals = 0;       // digits written after the decimal point
};

class Lexer {
 public:
  explicit Lexer(const std::string& text) : text_(text) {}
  // Throws Error(Expression) for a character that starts no token.
  Token next();

 private:
  const std::string& text_;
  size_t at_ = 0;
};

// `text` with every &name outside string literals replaced by the text of
// that variable (a period right after the name ends it and is dropped,
// unless it opens .and. .or. .not.). Expanded texts are expanded again.
std::string expand_macros(std::string_view text, NameScope& scope);

}  // namespace xbase::expr
