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
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "xbase/name_scope.h"
#include "xbase/value.h"

namespace xbase {

class Expression {
 public:
  // How a compiled text is evaluated. Shortcuts, what the program uses,
  // evaluates the shapes filters take (expr_shortcuts.h) directly; Nodes
  // walks every node as written, to check the shortcuts against.
  enum class Evaluation { Shortcuts, Nodes };

  // Throws Error(Expression) for a text that does not parse or mixes types
  // that can never meet, and Error(UndefinedName) for a name the scope does
  // not know. Names reach the scope upper-cased; a plain name is a field
  // first, then a variable (M->name is always the variable).
  static Expression compile(std::string_view text, NameScope& scope, Evaluation how = Evaluation::Shortcuts);

  // This expression compiled again with its names resolved through
  // `scope`: its text as its macros were expanded when it was compiled, so
  // both read the same fields (through their own record pointers) and the
  // same variables. The two evaluate independently of each other. Throws
  // as compile() does when `scope` lacks a name.
  Expression rebound(NameScope& scope) const;

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  const std::string& source() const;
  // How many of its parts are evaluated by a shortcut (expr_shortcuts.h).
  int shortcuts() const;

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
  // test() over a block of records, for a filtered scan: `count` records
  // lying `length` bytes apart from `first` on, each tested as test() tests
  // the record `slot` points at (`slot` being the record pointer this
  // expression's fields read; it is left on a record of the block). The
  // indexes of those that pass go to `passed`, in order, and their number
  // is returned. With `skip_deleted`, records flagged deleted are left out
  // untested. A search of a variable's text in the fields `slot` shows
  // (expr_shortcuts.h) takes the text once and runs without a call per
  // record, in the processor's vector registers where it has them: the
  // block must have kBlockSlack readable bytes after its last record.
  // Throws where test() would, at the same record.
  static constexpr size_t kBlockSlack = 64;
  uint32_t test_block(const char* first, uint32_t count, uint32_t length, const char*& slot, bool skip_deleted,
                      uint32_t* passed);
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
