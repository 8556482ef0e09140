// The compiled form of an expression: a tree of nodes that the evaluator
// walks with one switch per node. Nodes never move once built, so a text
// result may point into a node's own buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/name_scope.h"
#include "xbase/value.h"

namespace xbase::expr {

// The result of one node. `s` holds Character and Date results and points
// either into the current record, a variable, or a node's buffer.
struct Val {
  std::string_view s;            // Character and Date
  double n = 0;                  // Numeric
  ValueType t = ValueType::Nil;  // which of them holds the result
  bool b = false;                // Logical
};

enum class Op : uint8_t {
  Const,
  Field,      // a whole field of the current record
  FieldText,  // columns of a character field, bounds fixed at compile time
  Var,
  Neg, Not, And, Or,
  Add, Sub, Mul, Div,
  Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains,
  Upper, Lower, Substr, Len, Chr, Rtrim, Ltrim, Alltrim, Val, Str, At, Left, Right, Space,
  // Shortcuts put in place of the shapes filters take (expr_shortcuts.h):
  InWindow,       // a $ (columns of a character field, upper-cased and trimmed as `window` says)
  FieldRelation,  // a field (in `field`) compared by `relation` with the variable b
};

// = == <> < <= > >=, which share one evaluation.
inline bool is_relation(Op op) { return op >= Op::Eq && op <= Op::Ge; }

struct Node {
  Op op = Op::Const;
  ValueType type = ValueType::Nil;  // Nil: known only when evaluated (a variable is involved)
  int width = -1;                   // characters of the result when fixed by the text, else -1
  int decimals = 0;                 // of a numeric result, for str() and index keys
  uint32_t pos = 0;                 // column of the node in the compiled text, for messages
  int depth = 1;                    // of the subtree, bounded so evaluation cannot overrun the stack
  int str_width = 0;                // STR(): the width used when none is given
  int str_decimals = 0;             // STR(): the decimals used when none are given
  Node* a = nullptr;                // the operands, left to right (a function's arguments);
  Node* b = nullptr;                // nullptr where there is none
  Node* c = nullptr;
  FieldBinding field;
  const Value* var = nullptr;
  Op relation = Op::Eq;  // FieldRelation: the comparison it stands for
  struct Window {
    bool upper = false;                      // upper-cased before searching
    bool trim_left = false, trim_right = false;  // blanks cut before searching
  } window;                                  // InWindow: how the field's columns are searched
  Val constant;
  std::string buf;  // storage of a text result, grown on first use and then reused
};

struct Tree {
  std::vector<std::unique_ptr<Node>> nodes;
  Node* root = nullptr;
  std::string text;  // the compiled text, macros expanded

  Node* make(Op op, uint32_t pos) {
    nodes.push_back(std::make_unique<Node>());
    nodes.back()->op = op;
    nodes.back()->pos = pos;
    return nodes.back().get();
  }
};

// Evaluates one node of `tree`; throws Error(Expression) for a type
// mismatch or an impossible argument.
Val eval(const Tree& tree, Node& n);

// The same for a node whose type the text fixes (n.type is Character,
// Numeric or Logical respectively): no result record, no type test.
std::string_view eval_text(const Tree& tree, Node& n);
double eval_number(const Tree& tree, Node& n);
bool eval_logical(const Tree& tree, Node& n);

// A short name of the node's operator or function for messages ("+", "SUBSTR").
const char* op_name(Op op);

[[noreturn]] void fail_at(const std::string& text, uint32_t pos, std::string_view what);

}  // namespace xbase::expr
