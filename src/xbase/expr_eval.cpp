// The evaluator: one switch per node, text results as views into the
// record, a variable or the node's own buffer, so nothing is allocated
// once every buffer has grown to the size it needs.
#include <string>

#include "xbase/errors.h"
#include "xbase/expr_node.h"
#include "xbase/expr_text.h"
#include "xbase/field_codec.h"

namespace xb::expr {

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
  }
  return "?";
}

void fail_at(const std::string& text, uint32_t pos, std::string_view what) {
  throw Error(ErrorKind::Expression, std::string(what) + " at column " + std::to_string(pos) + " in: " + text);
}

namespace {

constexpr long long kMaxText = 65535;  // the longest text xBase can hold

[[noreturn]] void mismatch(const Tree& tree, const Node& n) {
  fail_at(tree.text, n.pos, std::string("type mismatch in ") + op_name(n.op));
}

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

std::string_view text_of(const Tree& tree, const Node& n, Node* operand) {
  Val v = eval(tree, *operand);
  if (v.t != ValueType::Character) mismatch(tree, n);
  return v.s;
}
double number_of(const Tree& tree, const Node& n, Node* operand) {
  Val v = eval(tree, *operand);
  if (v.t != ValueType::Numeric) mismatch(tree, n);
  return v.n;
}
bool logical_of(const Tree& tree, const Node& n, Node* operand) {
  Val v = eval(tree, *operand);
  if (v.t != ValueType::Logical) mismatch(tree, n);
  return v.b;
}

Val read_field(const FieldBinding& f) {
  const char* p = *f.record + f.offset;
  Val v;
  switch (f.type) {
    case FieldType::Character:
      v.t = ValueType::Character;
      v.s = std::string_view(p, f.length);
      break;
    case FieldType::Numeric:
      v.t = ValueType::Numeric;
      v.n = parse_number(std::string_view(p, f.length));
      break;
    case FieldType::Logical:
      v.t = ValueType::Logical;
      v.b = f.length > 0 && (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y');
      break;
    case FieldType::Date:
      v.t = ValueType::Date;
      v.s = std::string_view(p, f.length);
      break;
  }
  return v;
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

// The six orderings and both equalities on two values of one type.
bool relation(const Tree& tree, const Node& n) {
  Val x = eval(tree, *n.a);
  Val y = eval(tree, *n.b);
  if (x.t != y.t || x.t == ValueType::Nil) mismatch(tree, n);
  int cmp = 0;
  switch (x.t) {
    case ValueType::Character:
      if (n.op == Op::Eq) return text_equal(x.s, y.s);
      if (n.op == Op::Ne) return !text_equal(x.s, y.s);
      if (n.op == Op::ExactEq) return x.s == y.s;
      cmp = text_compare(x.s, y.s);
      break;
    case ValueType::Date: cmp = x.s.compare(y.s); break;
    case ValueType::Numeric: cmp = x.n < y.n ? -1 : x.n > y.n ? 1 : 0; break;
    case ValueType::Logical: cmp = int(x.b) - int(y.b); break;
    case ValueType::Nil: break;
  }
  switch (n.op) {
    case Op::Eq:
    case Op::ExactEq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Le: return cmp <= 0;
    case Op::Gt: return cmp > 0;
    default: return cmp >= 0;
  }
}

std::string_view rtrim(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}
std::string_view ltrim(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

Val add_or_subtract(const Tree& tree, Node& n) {
  Val x = eval(tree, *n.a);
  Val y = eval(tree, *n.b);
  if (x.t == ValueType::Numeric && y.t == ValueType::Numeric) return number_val(n.op == Op::Add ? x.n + y.n : x.n - y.n);
  if (x.t != ValueType::Character || y.t != ValueType::Character) mismatch(tree, n);
  if (x.s.size() + y.s.size() > size_t(kMaxText)) fail_at(tree.text, n.pos, "text too long");
  if (n.op == Op::Add) {
    n.buf.assign(x.s);
    n.buf.append(y.s);
  } else {
    // Text minus text moves the left side's trailing blanks to the end.
    std::string_view kept = rtrim(x.s);
    n.buf.assign(kept);
    n.buf.append(y.s);
    n.buf.append(x.s.size() - kept.size(), ' ');
  }
  return text_val(n.buf);
}

}  // namespace

Val eval(const Tree& tree, Node& n) {
  switch (n.op) {
    case Op::Const: return n.constant;
    case Op::Field: return read_field(n.field);
    case Op::FieldText: return text_val(std::string_view(*n.field.record + n.field.offset, n.field.length));
    case Op::Var: return read_variable(*n.var);
    case Op::Neg: return number_val(-number_of(tree, n, n.a));
    case Op::Not: return logical_val(!logical_of(tree, n, n.a));
    case Op::And: return logical_val(logical_of(tree, n, n.a) && logical_of(tree, n, n.b));
    case Op::Or: return logical_val(logical_of(tree, n, n.a) || logical_of(tree, n, n.b));
    case Op::Add:
    case Op::Sub: return add_or_subtract(tree, n);
    case Op::Mul: return number_val(number_of(tree, n, n.a) * number_of(tree, n, n.b));
    case Op::Div: {
      double x = number_of(tree, n, n.a);
      double y = number_of(tree, n, n.b);
      if (y == 0) fail_at(tree.text, n.pos, "division by zero");
      return number_val(x / y);
    }
    case Op::Eq:
    case Op::ExactEq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: return logical_val(relation(tree, n));
    case Op::Contains: {
      std::string_view needle = text_of(tree, n, n.a);
      std::string_view hay = text_of(tree, n, n.b);
      return logical_val(hay.find(needle) != std::string_view::npos);
    }
    case Op::Upper:
    case Op::Lower: {
      std::string_view s = text_of(tree, n, n.a);
      n.buf.resize(s.size());
      char* out = n.buf.data();
      if (n.op == Op::Upper) {
        for (size_t i = 0; i < s.size(); ++i) out[i] = upper_char(s[i]);
      } else {
        for (size_t i = 0; i < s.size(); ++i) out[i] = lower_char(s[i]);
      }
      return text_val(n.buf);
    }
    case Op::Substr: {
      std::string_view s = text_of(tree, n, n.a);
      double start = number_of(tree, n, n.b);
      double count = n.c != nullptr ? number_of(tree, n, n.c) : 0;
      size_t from, length;
      substr_bounds(s.size(), start, n.c != nullptr, count, &from, &length);
      return text_val(s.substr(from, length));
    }
    case Op::Left:
    case Op::Right: {
      std::string_view s = text_of(tree, n, n.a);
      long long want = whole(number_of(tree, n, n.b));
      size_t count = want <= 0 ? 0 : size_t(want) < s.size() ? size_t(want) : s.size();
      return text_val(n.op == Op::Left ? s.substr(0, count) : s.substr(s.size() - count));
    }
    case Op::Len: return number_val(double(text_of(tree, n, n.a).size()));
    case Op::Chr: {
      long long code = whole(number_of(tree, n, n.a)) % 256;
      n.buf.assign(1, char(code < 0 ? code + 256 : code));
      return text_val(n.buf);
    }
    case Op::Rtrim: return text_val(rtrim(text_of(tree, n, n.a)));
    case Op::Ltrim: return text_val(ltrim(text_of(tree, n, n.a)));
    case Op::Alltrim: return text_val(ltrim(rtrim(text_of(tree, n, n.a))));
    case Op::Val: {
      std::string_view s = text_of(tree, n, n.a);
      return number_val(leading_number(s));
    }
    case Op::Str: {
      double x = number_of(tree, n, n.a);
      int width = n.p1, decimals = n.p2;
      if (n.b != nullptr) {
        long long w = whole(number_of(tree, n, n.b));
        width = int(w < 1 ? 1 : w > 255 ? 255 : w);
        decimals = 0;
      }
      if (n.c != nullptr) {
        long long d = whole(number_of(tree, n, n.c));
        decimals = int(d < 0 ? 0 : d > 15 ? 15 : d);
      }
      n.buf.resize(size_t(width));
      if (!format_number(x, width, decimals, n.buf.data())) n.buf.assign(size_t(width), '*');
      return text_val(n.buf);
    }
    case Op::At: {
      std::string_view needle = text_of(tree, n, n.a);
      std::string_view hay = text_of(tree, n, n.b);
      size_t at = needle.empty() ? std::string_view::npos : hay.find(needle);
      return number_val(at == std::string_view::npos ? 0 : double(at + 1));
    }
    case Op::Space: {
      long long count = whole(number_of(tree, n, n.a));
      if (count > kMaxText) fail_at(tree.text, n.pos, "SPACE() too long");
      n.buf.assign(size_t(count < 0 ? 0 : count), ' ');
      return text_val(n.buf);
    }
  }
  mismatch(tree, n);
}

}  // namespace xb::expr
