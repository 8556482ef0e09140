#include "xbase/expr_shortcuts.h"

namespace xbase::expr {

namespace {

bool is_window(const Node& n) {
  return (n.op == Op::Field || n.op == Op::FieldText) && n.type == ValueType::Character;
}

// needle $ hay, where hay is upper() and trims over the columns of a
// character field (FieldText already stands for substr/left/right with
// constant bounds).
bool take_window(Node& n) {
  Node::Window window;
  const Node* hay = n.b;
  for (;; hay = hay->a) {
    if (hay->op == Op::Upper) window.upper = true;
    else if (hay->op == Op::Rtrim) window.trim_right = true;
    else if (hay->op == Op::Ltrim) window.trim_left = true;
    else if (hay->op == Op::Alltrim) window.trim_left = window.trim_right = true;
    else break;
  }
  // Upper case and trimming commute: upper() leaves blanks as they are.
  if (!is_window(*hay)) return false;
  n.op = Op::InWindow;
  n.field = hay->field;
  n.window = window;
  n.b = nullptr;
  return true;
}

bool take_relation(Node& n) {
  if (!(n.a->op == Op::Field || n.a->op == Op::FieldText) || n.b->op != Op::Var) return false;
  n.relation = n.op;
  n.op = Op::FieldRelation;
  n.field = n.a->field;
  n.a = nullptr;
  return true;
}

}  // namespace

int take_shortcuts(Tree& tree) {
  int taken = 0;
  for (const std::unique_ptr<Node>& node : tree.nodes) {
    Node& n = *node;
    if (n.op == Op::Contains) taken += take_window(n);
    else if (is_relation(n.op)) taken += take_relation(n);
  }
  return taken;
}

}  // namespace xbase::expr
