// The evaluator: one switch per node, text results as views into the
// record, a variable or the node's own buffer, so nothing is allocated
// once every buffer has grown to the size it needs.
#include <string>

#include "base/text.h"
#include "xbase/errors.h"
#include "xbase/expr_node.h"
#include "xbase/expr_shortcuts.h"
#include "xbase/expr_text.h"
#include "xbase/field_codec.h"

namespace xbase::expr {

// Evaluates expression nodes by recursion, each operator fetching its operands' values first. A
// node whose type is fixed goes to eval_text, eval_number or eval_logical; eval() accepts any node
// and returns a value tagged with its type, which is how variables get theirs. The helpers
// text_of, number_of and logical_of choose between the two ways and refuse a wrong type. Text
// built by an operator stays in that node's buffer until the node is evaluated again. Faults are
// thrown as Expression errors that name the operator and its column.
const char* op_name(Op op) {
  switch (op) {
    case Op::Const: return "constant";
    case Op::Field:
    case Op::FieldText: return "field";
    case Op::Var: return "variable";
    case Op::Neg: return "unary -";
    case Op::Not: return ".NOT.";
    case Op::And: return ".AND.";
    case Op::Or: return ".OR.";
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Eq: return "=";
    case Op::ExactEq: return "==";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    case Op::Contains: return "$";
    case Op::Upper: return "UPPER";
    case Op::Lower: return "LOWER";
    case Op::Substr: return "SUBSTR";
    case Op::Len: return "LEN";
    case Op::Chr: return "CHR";
    case Op::Rtrim: return "TRIM";
    case Op::Ltrim: return "LTRIM";
    case Op::Alltrim: return "ALLTRIM";
    case Op::Val: return "VAL";
    case Op::Str: return "STR";
    case Op::At: return "AT";
    case Op::Left: return "LEFT";
    case Op::Right: return "RIGHT";
    case Op::Space: return "SPACE";
    case Op::InWindow: return "$";
    case Op::FieldRelation: return "relation";
  }
  return "?";
}

// Always throws, which mismatch() relies on for its noreturn promise. Position 4 in the text 10 /
// 0 gives "division by zero at column 4 in: 10 / 0".
void fail_at(const std::string& text, uint32_t pos, std::string_view what) {
  throw Error(ErrorKind::Expression, std::string(what) + " at column " + std::to_string(pos) + " in: " + text);
}

namespace {

constexpr long long kMaxText = 65535;  // the longest text xBase can hold

[[noreturn]] void mismatch(const Tree& tree, const Node& n) {
  // A shortcut is named as the operator it stands for.
  fail_at(tree.text, n.pos, std::string("type mismatch in ") + op_name(n.op == Op::FieldRelation ? n.relation : n.op));
}

// The Val borrows the bytes, so they must outlive it.
Val text_val(std::string_view s) {
  Val v;
  v.t = ValueType::Character;
  v.s = s;
  return v;
}
Val number_val(double d) {
  Val v;
  v.t = ValueType::Numeric;
  v.n = d;
  return v;
}
Val logical_val(bool b) {
  Val v;
  v.t = ValueType::Logical;
  v.b = b;
  return v;
}

// Operands: straight to the typed evaluator when the text fixes the type,
// else through the general one and a test of what came back.
std::string_view text_of(const Tree& tree, const Node& n, Node* operand) {
  // `n` is the operator and `operand` its argument; a mismatch is reported at the operator's
  // column.
  if (operand->type == ValueType::Character) return eval_text(tree, *operand);
  if (operand->op == Op::Var) {  // the search text of every filter
    if (!operand->var->is_text()) mismatch(tree, n);
    return operand->var->text();
  }
  Val v = eval(tree, *operand);
  // A date is refused here, although Expression::text() accepts one as a final result.
  if (v.t != ValueType::Character) mismatch(tree, n);
  return v.s;
}
double number_of(const Tree& tree, const Node& n, Node* operand) {
  if (operand->type == ValueType::Numeric) return eval_number(tree, *operand);
  Val v = eval(tree, *operand);
  if (v.t != ValueType::Numeric) mismatch(tree, n);
  return v.n;
}
bool logical_of(const Tree& tree, const Node& n, Node* operand) {
  if (operand->type == ValueType::Logical) return eval_logical(tree, *operand);
  Val v = eval(tree, *operand);
  if (v.t != ValueType::Logical) mismatch(tree, n);
  return v.b;
}

// The record pointer is fetched anew on each call, so moving it to another record moves every
// field bound to it without compiling again.
const char* field_bytes(const FieldBinding& f) { return *f.record + f.offset; }

// Just the first byte counts; a blank or a question mark reads as false.
bool logical_byte(const FieldBinding& f) {
  if (f.length == 0) return false;
  char c = *field_bytes(f);
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

Val read_variable(const Value& value) {
  Val v;
  v.t = value.type();
  switch (v.t) {
    case ValueType::Character:
    case ValueType::Date: v.s = value.text(); break;
    case ValueType::Numeric: v.n = value.number(); break;
    case ValueType::Logical: v.b = value.logical(); break;
    case ValueType::Nil: break;
  }
  return v;
}

// `cmp` is negative, zero or positive as the left side is less, equal or greater. The default
// stands for >=, so an operator that is no relation must not be passed in.
bool ordered(Op op, int cmp) {
  switch (op) {
    case Op::Eq:
    case Op::ExactEq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Le: return cmp <= 0;
    case Op::Gt: return cmp > 0;
    default: return cmp >= 0;
  }
}

// Only == asks for the same bytes and length, so "AB" == "AB " is false. = and <> share text_equal
// and so are always opposites.
bool text_relation(Op op, std::string_view x, std::string_view y) {
  switch (op) {
    case Op::Eq: return text_equal(x, y);
    case Op::Ne: return !text_equal(x, y);
    case Op::ExactEq: return x == y;
    default: return ordered(op, text_compare(x, y));
  }
}

bool number_relation(Op op, double x, double y) { return ordered(op, x < y ? -1 : x > y ? 1 : 0); }

// The equalities and orderings on two values of one type.
bool relation(const Tree& tree, Node& n) {
  Node& a = *n.a;
  Node& b = *n.b;
  // Both views can be held at once because each operand builds text in its own buffer, never in a
  // shared one.
  if (a.type == b.type) {
    if (a.type == ValueType::Character) return text_relation(n.op, eval_text(tree, a), eval_text(tree, b));
    if (a.type == ValueType::Numeric) return number_relation(n.op, eval_number(tree, a), eval_number(tree, b));
  }
  Val x = eval(tree, a);
  Val y = eval(tree, b);
  // Nothing is converted: a number against text is a mismatch, and so is Nil even against Nil.
  if (x.t != y.t || x.t == ValueType::Nil) mismatch(tree, n);
  switch (x.t) {
    case ValueType::Character: return text_relation(n.op, x.s, y.s);
    case ValueType::Numeric: return number_relation(n.op, x.n, y.n);
    // Comparing characters puts dates in calendar order because dBASE stores them year first, then
    // month and day.
    case ValueType::Date: return ordered(n.op, x.s.compare(y.s));
    // False sorts below true: .F. < .T. gives 0 - 1, which is negative.
    case ValueType::Logical: return ordered(n.op, int(x.b) - int(y.b));
    case ValueType::Nil: break;
  }
  mismatch(tree, n);
}

// FieldRelation: what relation() does when its left side is this field and
// its right side the variable.
bool field_relation(const Tree& tree, const Node& n) {
  const Value& v = *n.b->var;
  const FieldBinding& f = n.field;
  const std::string_view bytes(field_bytes(f), f.length);
  // The variable's type is tested at each evaluation, as it may hold another type by then; a break
  // leads to the mismatch below. Results must stay the same as in relation(), so a change to one
  // belongs in the other.
  switch (f.type) {
    case FieldType::Character:
      if (!v.is_text()) break;
      return text_relation(n.relation, bytes, v.text());
    case FieldType::Numeric:
      if (!v.is_number()) break;
      return number_relation(n.relation, parse_number(bytes), v.number());
    case FieldType::Date:
      if (v.type() != ValueType::Date) break;
      return ordered(n.relation, bytes.compare(v.text()));
    case FieldType::Logical:
      if (!v.is_logical()) break;
      return ordered(n.relation, int(logical_byte(f)) - int(v.logical()));
  }
  mismatch(tree, n);
}

std::string_view join(const Tree& tree, Node& n, std::string_view x, std::string_view y) {
  // Tested before the buffer is touched: 40000 and 25535 characters still fit, one more fails.
  if (x.size() + y.size() > size_t(kMaxText)) fail_at(tree.text, n.pos, "text too long");
  if (n.op == Op::Add) {
    n.buf.assign(x);
    n.buf.append(y);
  } else {
    // Text minus text moves the left side's trailing blanks to the end.
    std::string_view kept = base::trim_right(x);
    // "AB  " - "CD" keeps "AB", adds "CD" and then the two blanks, giving "ABCD  ". The length is
    // the same as for +.
    n.buf.assign(kept);
    n.buf.append(y);
    n.buf.append(x.size() - kept.size(), ' ');
  }
  return n.buf;
}

}  // namespace

// Gives the search text in the node's first operand, with the same type check as any other text
// operand.
std::string_view needle_of(const Tree& tree, const Node& n) { return text_of(tree, n, n.a); }

std::string_view eval_text(const Tree& tree, Node& n) {
  switch (n.op) {
    case Op::Const: return n.constant.s;
    // The view covers the field's full width, so padding blanks are part of the text.
    case Op::Field: return std::string_view(field_bytes(n.field), n.field.length);
    case Op::FieldText: return std::string_view(field_bytes(n.field), n.field.length);
    case Op::Add:
    // The operands are taken as text unchecked, so both must have a fixed Character type. A sum
    // with a variable in it is typed and joined in eval().
    case Op::Sub: return join(tree, n, eval_text(tree, *n.a), eval_text(tree, *n.b));
    case Op::Upper:
    case Op::Lower: {
      std::string_view s = text_of(tree, n, n.a);
      // The buffer must have its full size first, as the copy writes straight into it.
      n.buf.resize(s.size());
      (n.op == Op::Upper ? upper_copy : lower_copy)(s.data(), s.size(), n.buf.data());
      return n.buf;
    }
    case Op::Substr: {
      std::string_view s = text_of(tree, n, n.a);
      double start = number_of(tree, n, n.b);
      // The 0 is only a filler; substr_bounds is told separately whether a count was given.
      double count = n.c != nullptr ? number_of(tree, n, n.c) : 0;
      size_t from, length;
      substr_bounds(s.size(), start, n.c != nullptr, count, &from, &length);
      return s.substr(from, length);
    }
    case Op::Left:
    case Op::Right: {
      std::string_view s = text_of(tree, n, n.a);
      long long want = whole_number(number_of(tree, n, n.b));
      // Negative counts are caught before the cast, which would turn them into huge ones. From
      // "HELLO", 2 takes "HE" or "LO", 9 takes the whole text and -1 nothing.
      size_t count = want <= 0 ? 0 : size_t(want) < s.size() ? size_t(want) : s.size();
      return n.op == Op::Left ? s.substr(0, count) : s.substr(s.size() - count);
    }
    case Op::Chr: {
      long long code = whole_number(number_of(tree, n, n.a)) % 256;
      // The remainder keeps its sign in C++, so -1 stays -1 and becomes 255 here, while 321 gives
      // 65, the letter A.
      n.buf.assign(1, char(code < 0 ? code + 256 : code));
      return n.buf;
    }
    case Op::Rtrim: return base::trim_right(text_of(tree, n, n.a));
    case Op::Ltrim: return base::trim_left(text_of(tree, n, n.a));
    case Op::Alltrim: return base::trim(text_of(tree, n, n.a));
    case Op::Str: {
      double x = number_of(tree, n, n.a);
      // These widths from the node hold when STR has one argument. A given width also resets the
      // decimals to 0 unless a third argument sets them, and both are clamped: 300 and 20 become
      // 255 and 15.
      int width = n.str_width, decimals = n.str_decimals;
      if (n.b != nullptr) {
        long long w = whole_number(number_of(tree, n, n.b));
        width = int(w < 1 ? 1 : w > 255 ? 255 : w);
        decimals = 0;
      }
      if (n.c != nullptr) {
        long long d = whole_number(number_of(tree, n, n.c));
        decimals = int(d < 0 ? 0 : d > 15 ? 15 : d);
      }
      n.buf.resize(size_t(width));
      // A number that cannot be formatted in the width shows as a row of asterisks instead of
      // raising an error.
      if (!format_number(x, width, decimals, n.buf.data())) n.buf.assign(size_t(width), '*');
      return n.buf;
    }
    case Op::Space: {
      long long count = whole_number(number_of(tree, n, n.a));
      // The limit is tested before the buffer grows; a negative count gives empty text.
      if (count > kMaxText) fail_at(tree.text, n.pos, "SPACE() too long");
      n.buf.assign(size_t(count < 0 ? 0 : count), ' ');
      return n.buf;
    }
    default: break;
  }
  mismatch(tree, n);
}

double eval_number(const Tree& tree, Node& n) {
  switch (n.op) {
    case Op::Const: return n.constant.n;
    case Op::Field: return parse_number(std::string_view(field_bytes(n.field), n.field.length));
    case Op::Neg: return -number_of(tree, n, n.a);
    // As with text, both operands must have a fixed Numeric type; sums of variables are added in
    // eval().
    case Op::Add: return eval_number(tree, *n.a) + eval_number(tree, *n.b);
    case Op::Sub: return eval_number(tree, *n.a) - eval_number(tree, *n.b);
    case Op::Mul: return number_of(tree, n, n.a) * number_of(tree, n, n.b);
    case Op::Div: {
      double x = number_of(tree, n, n.a);
      double y = number_of(tree, n, n.b);
      // Without this test the floating-point division would yield an infinity or a NaN and carry
      // on.
      if (y == 0) fail_at(tree.text, n.pos, "division by zero");
      return x / y;
    }
    // Counts padding too: a field 10 wide that holds "AB" has length 10.
    case Op::Len: return double(text_of(tree, n, n.a).size());
    case Op::Val: return leading_number(text_of(tree, n, n.a));
    case Op::At: {
      std::string_view needle = text_of(tree, n, n.a);
      std::string_view hay = text_of(tree, n, n.b);
      // find() would report an empty needle at offset 0, which would come out as position 1, so it
      // is turned into not found. Positions count from 1: "C" in "ABC" gives 3, and 0 means
      // absent.
      size_t at = needle.empty() ? std::string_view::npos : hay.find(needle);
      return at == std::string_view::npos ? 0 : double(at + 1);
    }
    default: break;
  }
  mismatch(tree, n);
}

bool eval_logical(const Tree& tree, Node& n) {
  if (is_relation(n.op)) return relation(tree, n);
  switch (n.op) {
    case Op::InWindow: return in_window(tree, n);
    case Op::FieldRelation: return field_relation(tree, n);
    case Op::Const: return n.constant.b;
    case Op::Field: return logical_byte(n.field);
    case Op::Not: return !logical_of(tree, n, n.a);
    // The right side is not evaluated when the left is false, so X <> 0 .AND. 10 / X > 1 does not
    // divide by zero. .OR. likewise stops at a true left side.
    case Op::And: return logical_of(tree, n, n.a) && logical_of(tree, n, n.b);
    case Op::Or: return logical_of(tree, n, n.a) || logical_of(tree, n, n.b);
    case Op::Contains: {
      std::string_view needle = text_of(tree, n, n.a);
      std::string_view hay = text_of(tree, n, n.b);
      return hay.find(needle) != std::string_view::npos;
    }
    default: break;
  }
  mismatch(tree, n);
}

Val eval(const Tree& tree, Node& n) {
  // A fixed type settles which evaluator runs; Date and Nil have none of their own and go on to
  // the second switch.
  switch (n.type) {
    case ValueType::Character: return text_val(eval_text(tree, n));
    case ValueType::Numeric: return number_val(eval_number(tree, n));
    case ValueType::Logical: return logical_val(eval_logical(tree, n));
    case ValueType::Date:
    case ValueType::Nil: break;
  }
  // What only evaluation can type: variables, dates, and sums of variables.
  switch (n.op) {
    case Op::Var: return read_variable(*n.var);
    case Op::Field:
    case Op::Const: {
      Val v;
      // Text, numeric and logical nodes have returned above, so a field or constant that gets here
      // is taken as a date.
      v.t = ValueType::Date;
      v.s = n.op == Op::Const ? n.constant.s : std::string_view(field_bytes(n.field), n.field.length);
      return v;
    }
    case Op::Add:
    case Op::Sub: {
      // The types are looked at on each evaluation, so the same + adds when both variables hold
      // numbers and joins when both hold text. Any other pair is a mismatch, a date with a number
      // included.
      Val x = eval(tree, *n.a);
      Val y = eval(tree, *n.b);
      if (x.t == ValueType::Numeric && y.t == ValueType::Numeric) return number_val(n.op == Op::Add ? x.n + y.n : x.n - y.n);
      if (x.t != ValueType::Character || y.t != ValueType::Character) mismatch(tree, n);
      return text_val(join(tree, n, x.s, y.s));
    }
    default: break;
  }
  mismatch(tree, n);
}

}  // namespace xbase::expr
