// The expression language of filters, index keys and sort keys, compiled
// once from its text and evaluated per record without allocating.
//
//   field names (also alias->field), variables, "text" and 'text',
//   numbers, .T. .F.,  = == <> != # < > <= >= $ + - * / .and. .or. .not. !,
//   parentheses, upper lower substr len chr trim rtrim ltrim alltrim val
//   str at left right space, and &name (the text of a variable, expanded
//   when the expression is compiled).
//
// Text `=` compares only as many characters as the right side has, `==`
// is exact, `$` is a case-sensitive "is contained in".
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "xbase/name_scope.h"
#include "xbase/value.h"

namespace xbase {

class Expression {
 public:
  // Throws Error(Expression) for a text that does not parse or mixes types
  // that can never meet, and Error(UndefinedName) for a name the scope does
  // not know. Names reach the scope upper-cased; a plain name is a field
  // first, then a variable (M->name is always the variable).
  static Expression compile(std::string_view text, NameScope& scope);

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  const std::string& source() const;

  // The type of the result as far as it is known from the text alone
  // (Nil when it depends on a variable's current type).
  ValueType type() const;

  // Characters of the result when the text alone fixes them (a field, a
  // literal, substr() with constant bounds, str() with a width), else -1:
  // what an index key on this expression is as wide as. A numeric field
  // gives its own width; decimals() gives its decimals (0 for others).
  int width() const;
  int decimals() const;

  // Evaluate on the current records. Each throws Error(Expression) when the
  // result is not of the asked type.
  bool test();
  double number();
  std::string_view text();  // valid until the next evaluation of this expression;
                            // a date gives its YYYYMMDD text
  Value value();            // copies; for callers off the hot path

 private:
  struct Impl;
  explicit Expression(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace xbase
