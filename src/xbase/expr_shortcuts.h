// The shapes filters take, evaluated without walking their nodes: every
// criterion of the program searches columns of a field for the text of a
// variable ("selectn$upper(substr(l1,1,13))", "selectn$tnum", the same
// with trim() or alltrim(), "selectn$upper(&er)" once expanded) or compares
// a field with a variable ("freez>af", a date field with a date). Such a
// node is rewritten in place when the text is compiled:
//
//   needle $ [upper(] [trims(] field or substr/left/right of it [)] [)]
//       -> InWindow: the field's columns searched where they lie, each
//          byte compared in its upper-case form; no copy, no search call
//   field <relation> variable
//       -> FieldRelation: the field read and compared straight
//
// Everything else is left to the general evaluator, which gives the same
// results (the tests compile each filter both ways and compare them).
#pragma once
#include <string_view>

#include "base/text.h"
#include "xbase/expr_node.h"
#include "xbase/expr_text.h"

namespace xbase::expr {

// Rewrites every node of the tree that has one of the shapes above;
// returns how many it rewrote.
int take_shortcuts(Tree& tree);

// The needle of an InWindow node when it is not a text variable or a
// text constant: evaluated as any operand is (expr_eval.cpp), its type
// checked.
std::string_view needle_of(const Tree& tree, const Node& n);

// InWindow: the needle in the field's columns, as `needle $ upper(...)`
// would find it in their copy. Inline: it is what a filtered scan of the
// file lines runs on every record.
inline bool in_window(const Tree& tree, const Node& n) {
  const Node& a = *n.a;
  std::string_view needle;
  if (a.op == Op::Var && a.var->is_text()) needle = a.var->text();
  else if (a.op == Op::Const && a.type == ValueType::Character) needle = a.constant.s;
  else needle = needle_of(tree, n);
  std::string_view hay(*n.field.record + n.field.offset, n.field.length);
  if (n.window.trim_left) hay = base::trim_left(hay);
  if (n.window.trim_right) hay = base::trim_right(hay);
  return occurs(needle, hay, n.window.upper);
}

}  // namespace xbase::expr
