/*
 * Compiles expression text into a node tree by recursive descent, with one method per precedence
 * level from .or. down to single values. Operators and calls are built through make(), which hands
 * each new node to finish() for type checks, result widths and constant folding, so operands are
 * complete before their parent is. Leaves skip that step and set their own type. Errors are thrown
 * at once, and operands whose type is unknown until evaluation pass the checks here. The tree's
 * text must be in place before the parser is created and stay unchanged while it runs, because
 * tokens point into it.
 */
#include "xbase/expr_parser.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "xbase/errors.h"
#include "xbase/expr_lexer.h"
#include "xbase/expr_text.h"
#include "xbase/field_codec.h"

namespace xbase::expr {

namespace {

constexpr int kMaxNesting = 200;  // of brackets and prefix operators while parsing
constexpr int kMaxDepth = 1000;   // of the finished tree, which evaluation recurses through

struct Function {
  std::string_view name;
  Op op;
  int min_args, max_args;
};

// Names must be in capitals, since parse_call() compares them with an upper-cased name. Each entry
// needs at least one argument, because finish() reads the first operand without a null test, and
// at most three, the number of operand slots in a node.
constexpr Function kFunctions[] = {
    {"UPPER", Op::Upper, 1, 1}, {"LOWER", Op::Lower, 1, 1},     {"SUBSTR", Op::Substr, 2, 3},
    {"LEN", Op::Len, 1, 1},     {"CHR", Op::Chr, 1, 1},         {"TRIM", Op::Rtrim, 1, 1},
    {"RTRIM", Op::Rtrim, 1, 1}, {"LTRIM", Op::Ltrim, 1, 1},     {"ALLTRIM", Op::Alltrim, 1, 1},
    {"VAL", Op::Val, 1, 1},     {"STR", Op::Str, 1, 3},         {"AT", Op::At, 2, 2},
    {"LEFT", Op::Left, 2, 2},   {"RIGHT", Op::Right, 2, 2},     {"SPACE", Op::Space, 1, 1},
};

bool is_text(const Node* n) { return n->type == ValueType::Character; }
// An omitted operand counts as constant, so SUBSTR("ABC", 2) can be folded although its third
// argument is absent.
bool is_const(const Node* n) { return n == nullptr || n->op == Op::Const; }

// Holds one token of lookahead in tok_: each parse method starts with tok_ on its first token and
// returns with tok_ on the first token it did not use.
class Parser {
 public:
  Parser(Tree& tree, NameScope& scope) : tree_(tree), scope_(scope), lexer_(tree.text) { advance(); }

  Node* parse_all() {
    if (tok_.kind == Tok::End) fail(tok_.pos, "empty expression");
    Node* n = parse_or();
    // parse_or() stops at the first token that cannot continue the expression, so leftovers such
    // as the second name in "A B" are caught only here.
    if (tok_.kind != Tok::End) fail(tok_.pos, "unexpected " + describe(tok_));
    return n;
  }

 private:
  Tree& tree_;
  NameScope& scope_;
  Lexer lexer_;
  Token tok_;
  int nesting_ = 0;

  void advance() { tok_ = lexer_.next(); }
  [[noreturn]] void fail(uint32_t pos, std::string_view what) { fail_at(tree_.text, pos, what); }

  std::string describe(const Token& t) {
    if (t.kind == Tok::End) return "end of expression";
    if (t.kind == Tok::Name) return "name " + std::string(t.text);
    // Columns count from 1, hence the - 1. A string token's text lacks its quotes, so 2 is added
    // to show them; other tokens show their first character.
    std::string_view rest = std::string_view(tree_.text).substr(t.pos - 1);
    size_t shown = t.kind == Tok::String ? t.text.size() + 2 : 1;
    return "'" + std::string(rest.substr(0, shown)) + "'";
  }

  void expect(Tok kind, const char* what) {
    if (tok_.kind != kind) fail(tok_.pos, std::string("expected ") + what + " but found " + describe(tok_));
    advance();
  }

  // Counts open brackets, calls and prefix operators, the constructs that make the parser call
  // itself. Each successful path must pair it with leave(); after an error the parser is
  // abandoned, so the count need not be restored.
  void enter() {
    if (++nesting_ > kMaxNesting) fail(tok_.pos, "expression nested too deeply");
  }
  void leave() { --nesting_; }

  // The operands must already be finished, since finish() reads their types, widths and constants.
  // The node returned may have changed its op, to a constant or to a direct field read.
  Node* make(Op op, uint32_t pos, Node* a = nullptr, Node* b = nullptr, Node* c = nullptr) {
    Node* n = tree_.make(op, pos);
    n->a = a;
    n->b = b;
    n->c = c;
    return finish(n);
  }

  Node* parse_or() {
    Node* n = parse_and();
    while (tok_.kind == Tok::Or) {
      uint32_t pos = tok_.pos;
      advance();
      // The old result becomes the left operand, which makes operators of one level group from the
      // left: A .or. B .or. C is (A .or. B) .or. C.
      n = make(Op::Or, pos, n, parse_and());
    }
    return n;
  }

  Node* parse_and() {
    Node* n = parse_not();
    while (tok_.kind == Tok::And) {
      uint32_t pos = tok_.pos;
      advance();
      n = make(Op::And, pos, n, parse_not());
    }
    return n;
  }

  Node* parse_not() {
    if (tok_.kind != Tok::Not) return parse_relation();
    uint32_t pos = tok_.pos;
    enter();
    advance();
    // The operand is parsed at this level again, so .not. can be repeated, and it takes in a whole
    // comparison: .not. A = B negates A = B.
    Node* n = make(Op::Not, pos, parse_not());
    leave();
    return n;
  }

  Node* parse_relation() {
    Node* n = parse_sum();
    for (;;) {
      Op op;
      switch (tok_.kind) {
        case Tok::Eq: op = Op::Eq; break;
        case Tok::ExactEq: op = Op::ExactEq; break;
        case Tok::Ne: op = Op::Ne; break;
        case Tok::Lt: op = Op::Lt; break;
        case Tok::Le: op = Op::Le; break;
        case Tok::Gt: op = Op::Gt; break;
        case Tok::Ge: op = Op::Ge; break;
        case Tok::Dollar: op = Op::Contains; break;
        default: return n;
      }
      uint32_t pos = tok_.pos;
      advance();
      // Relations chain from the left as well, so 1 < 2 = .T. compares the logical result of 1 < 2
      // with .T.
      n = make(op, pos, n, parse_sum());
    }
  }

  Node* parse_sum() {
    Node* n = parse_product();
    while (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus) {
      Op op = tok_.kind == Tok::Plus ? Op::Add : Op::Sub;
      uint32_t pos = tok_.pos;
      advance();
      n = make(op, pos, n, parse_product());
    }
    return n;
  }

  Node* parse_product() {
    Node* n = parse_unary();
    while (tok_.kind == Tok::Star || tok_.kind == Tok::Slash) {
      Op op = tok_.kind == Tok::Star ? Op::Mul : Op::Div;
      uint32_t pos = tok_.pos;
      advance();
      n = make(op, pos, n, parse_unary());
    }
    return n;
  }

  Node* parse_unary() {
    if (tok_.kind != Tok::Minus && tok_.kind != Tok::Plus) return parse_primary();
    bool negate = tok_.kind == Tok::Minus;
    uint32_t pos = tok_.pos;
    enter();
    advance();
    // A sign binds tighter than * and /, so -2 * 3 is (-2) * 3. The recursion accepts repeated
    // signs.
    Node* operand = parse_unary();
    leave();
    if (!negate) {
      // Unary + makes no node, so finish() never sees it and the type has to be checked here.
      if (operand->type != ValueType::Nil && operand->type != ValueType::Numeric) fail(pos, "type mismatch in unary +");
      return operand;
    }
    return make(Op::Neg, pos, operand);
  }

  Node* constant(uint32_t pos, ValueType type) {
    Node* n = tree_.make(Op::Const, pos);
    n->type = type;
    n->constant.t = type;
    return n;
  }

  Node* parse_primary() {
    // A copy, because advance() overwrites tok_ while the token's value is still needed.
    Token t = tok_;
    switch (t.kind) {
      case Tok::Number: {
        advance();
        Node* n = constant(t.pos, ValueType::Numeric);
        n->constant.n = t.number;
        n->decimals = t.decimals;
        return n;
      }
      case Tok::String: {
        advance();
        Node* n = constant(t.pos, ValueType::Character);
        n->buf.assign(t.text);
        // The view must be taken after buf is filled. It stays valid because the tree holds nodes
        // by pointer, so growing the node list does not move them.
        n->constant.s = n->buf;
        n->width = int(n->buf.size());
        return n;
      }
      case Tok::True:
      case Tok::False: {
        advance();
        Node* n = constant(t.pos, ValueType::Logical);
        n->constant.b = t.kind == Tok::True;
        n->width = 1;
        return n;
      }
      case Tok::LParen: {
        enter();
        advance();
        Node* n = parse_or();
        expect(Tok::RParen, "')'");
        leave();
        return n;
      }
      case Tok::Name: return parse_name();
      default: fail(t.pos, "expected a value but found " + describe(t));
    }
  }

  Node* parse_name() {
    Token t = tok_;
    // Upper-casing makes names independent of case for functions, aliases, fields and variables
    // alike.
    std::string name = base::upper(t.text);
    advance();
    // Only the token after the name decides what it is, so a function name without a bracket is
    // looked up as a field or variable.
    if (tok_.kind == Tok::LParen) return parse_call(t, name);
    if (tok_.kind == Tok::Arrow) {
      advance();
      if (tok_.kind != Tok::Name) fail(tok_.pos, "expected a name after -> but found " + describe(tok_));
      std::string member = base::upper(tok_.text);
      advance();
      // These two prefixes go straight to the variables, which is how a variable hidden by a field
      // of the same name can be reached.
      if (name == "M" || name == "MEMVAR") return variable(t.pos, member, member);
      // FIELD-> searches with an empty alias, as a bare name does, but without falling back to a
      // variable when no field is found.
      std::string alias = name == "FIELD" ? std::string() : name;
      if (Node* n = field(t.pos, alias, member)) return n;
      throw Error(ErrorKind::UndefinedName, "undefined field", name + "->" + member);
    }
    // A field takes precedence over a variable of the same name.
    if (Node* n = field(t.pos, {}, name)) return n;
    return variable(t.pos, name, name);
  }

  Node* field(uint32_t pos, const std::string& alias, const std::string& name) {
    std::optional<FieldBinding> f = scope_.field(alias, name);
    if (!f) return nullptr;
    Node* n = tree_.make(Op::Field, pos);
    n->field = *f;
    n->width = f->length;
    n->decimals = f->decimals;
    switch (f->type) {
      case FieldType::Character: n->type = ValueType::Character; break;
      case FieldType::Numeric: n->type = ValueType::Numeric; break;
      case FieldType::Logical: n->type = ValueType::Logical; break;
      case FieldType::Date: n->type = ValueType::Date; break;
    }
    return n;
  }

  Node* variable(uint32_t pos, const std::string& name, const std::string& shown) {
    const Value* v = scope_.variable(name);
    if (v == nullptr) throw Error(ErrorKind::UndefinedName, "undefined name", shown);
    Node* n = tree_.make(Op::Var, pos);
    // The node keeps the pointer, not a copy, so the value must stay at its address as long as the
    // tree is evaluated. The type remains Nil, which postpones type checks to evaluation.
    n->var = v;
    return n;
  }

  Node* parse_call(const Token& t, const std::string& name) {
    const Function* f = nullptr;
    for (const Function& candidate : kFunctions) {
      if (candidate.name == name) f = &candidate;
    }
    if (f == nullptr) throw Error(ErrorKind::UndefinedName, "undefined function", name);
    enter();
    advance();  // (
    Node* args[3] = {nullptr, nullptr, nullptr};
    int count = 0;
    if (tok_.kind != Tok::RParen) {
      for (;;) {
        Node* arg = parse_or();
        // Arguments beyond the third are still parsed but not stored; counting them lets the range
        // check below reject the call.
        if (count < 3) args[count] = arg;
        ++count;
        if (tok_.kind != Tok::Comma) break;
        advance();
      }
    }
    expect(Tok::RParen, "')' or ','");
    leave();
    // Must come before make(), because finish() relies on the required operands being present.
    if (count < f->min_args || count > f->max_args) {
      fail(t.pos, "wrong number of arguments to " + name);
    }
    return make(f->op, t.pos, args[0], args[1], args[2]);
  }

  void need(Node* n, Node* operand, ValueType type) {
    // Absent optional arguments and operands of unknown type pass, so one call serves both
    // required and optional operands.
    if (operand != nullptr && operand->type != ValueType::Nil && operand->type != type) {
      fail(n->pos, std::string("type mismatch in ") + op_name(n->op));
    }
  }

  static bool known(const Node* n) { return n->type != ValueType::Nil; }

  // Types, widths and folding of a node whose operands are finished.
  Node* finish(Node* n) {
    for (Node* child : {n->a, n->b, n->c}) {
      // A leaf has depth 1, so a chain of 1000 fields joined by + reaches depth 1000 without any
      // bracket. The nesting limit does not catch this; the test below does.
      if (child != nullptr) n->depth = std::max(n->depth, child->depth + 1);
    }
    if (n->depth > kMaxDepth) fail(n->pos, "expression too long");
    Node *a = n->a, *b = n->b, *c = n->c;
    using T = ValueType;
    if (is_relation(n->op)) {
      if (known(a) && known(b) && a->type != b->type) fail(n->pos, std::string("type mismatch in ") + op_name(n->op));
      n->type = T::Logical;
      n->width = 1;
    }
    switch (n->op) {
      case Op::Neg:
        need(n, a, T::Numeric);
        n->type = T::Numeric;
        n->decimals = a->decimals;
        break;
      case Op::Not:
        need(n, a, T::Logical);
        n->type = T::Logical;
        break;
      case Op::And:
      case Op::Or:
        need(n, a, T::Logical);
        need(n, b, T::Logical);
        n->type = T::Logical;
        break;
      case Op::Add:
      case Op::Sub:
        if (known(a) && known(b)) {
          if (a->type != b->type || (a->type != T::Character && a->type != T::Numeric)) {
            fail(n->pos, std::string("type mismatch in ") + op_name(n->op));
          }
          n->type = a->type;
          // The width is known only if both sides are fixed: a 2-character literal joined to a
          // 3-character field gives 5. A single -1 leaves the result at -1.
          if (is_text(n) && a->width >= 0 && b->width >= 0) n->width = a->width + b->width;
        } else {
          // With one side unknown the result type stays Nil, but a known side that is a date or
          // logical can already be rejected.
          if (known(a) && a->type != T::Character && a->type != T::Numeric) fail(n->pos, std::string("type mismatch in ") + op_name(n->op));
          if (known(b) && b->type != T::Character && b->type != T::Numeric) fail(n->pos, std::string("type mismatch in ") + op_name(n->op));
        }
        n->decimals = std::max(a->decimals, b->decimals);
        break;
      case Op::Mul:
      case Op::Div:
        need(n, a, T::Numeric);
        need(n, b, T::Numeric);
        n->type = T::Numeric;
        // 1.25 * 2.5 gets 2 + 1 = 3 decimals; a quotient gets at least 2, so 10 / 4 has 2.
        n->decimals = n->op == Op::Mul ? a->decimals + b->decimals : std::max({a->decimals, b->decimals, 2});
        break;
      case Op::Contains:
        need(n, a, T::Character);
        need(n, b, T::Character);
        n->type = T::Logical;
        n->width = 1;
        break;
      case Op::Upper:
      case Op::Lower:
        need(n, a, T::Character);
        n->type = T::Character;
        n->width = a->width;
        break;
      case Op::Rtrim:
      case Op::Ltrim:
      case Op::Alltrim:
        need(n, a, T::Character);
        // The width stays -1, since the trimmed length depends on the content; for a constant
        // operand fold() sets it later.
        n->type = T::Character;
        break;
      case Op::Substr:
        need(n, a, T::Character);
        need(n, b, T::Numeric);
        need(n, c, T::Numeric);
        n->type = T::Character;
        // Constant bounds passed the numeric check above, so constant.n holds their value. The
        // width is needed because the bounds are cut to it.
        if (a->width >= 0 && is_const(b) && is_const(c)) {
          size_t from, count;
          substr_bounds(size_t(a->width), b->constant.n, c != nullptr, c ? c->constant.n : 0, &from, &count);
          n->width = int(count);
          if (a->op == Op::Field && a->field.type == FieldType::Character) return field_text(n, from, count);
        }
        break;
      case Op::Left:
      case Op::Right:
        need(n, a, T::Character);
        need(n, b, T::Numeric);
        n->type = T::Character;
        if (a->width >= 0 && is_const(b)) {
          // With a 10-character field, RIGHT(F, 3) gives count 3 starting at 10 - 3 = 7. A count
          // of 25 is clamped to 10, so the subtraction below cannot wrap, and a negative count
          // becomes 0.
          size_t count = size_t(std::clamp<long long>(whole_number(b->constant.n), 0, a->width));
          n->width = int(count);
          if (a->op == Op::Field && a->field.type == FieldType::Character) {
            return field_text(n, n->op == Op::Left ? 0 : size_t(a->width) - count, count);
          }
        }
        break;
      case Op::Len:
      case Op::At:
      case Op::Val:
        need(n, a, T::Character);
        need(n, b, T::Character);
        n->type = T::Numeric;
        break;
      case Op::Chr:
        need(n, a, T::Numeric);
        n->type = T::Character;
        n->width = 1;
        break;
      case Op::Space:
        need(n, a, T::Numeric);
        n->type = T::Character;
        if (is_const(a)) n->width = int(std::clamp<long long>(whole_number(a->constant.n), 0, 65535));
        break;
      case Op::Str:
        need(n, a, T::Numeric);
        need(n, b, T::Numeric);
        need(n, c, T::Numeric);
        n->type = T::Character;
        // Without a width a field keeps its own width and decimals, any
        // other number takes ten columns, as xBase does.
        n->str_width = a->op == Op::Field ? a->width : 10;
        n->str_decimals = a->decimals;
        if (b == nullptr) n->width = n->str_width;
        else if (is_const(b)) n->width = int(std::clamp<long long>(whole_number(b->constant.n), 1, 255));
        break;
      default:  // leaves and relations
        break;
    }
    // Operands were folded before their parent, so a constant subtree of any size collapses step
    // by step: in 2 * 3 + 1, the product is already the constant 6 when the sum gets here.
    if (is_const(a) && is_const(b) && is_const(c) && a != nullptr) fold(n);
    return n;
  }

  // A character field cut at bounds the text fixes reads straight from the record.
  Node* field_text(Node* n, size_t from, size_t count) {
    // Copied before the operands are cut off. For a field at offset 20, a cut from 7 with count 3
    // becomes offset 27, length 3.
    FieldBinding f = n->a->field;
    n->op = Op::FieldText;
    n->field = f;
    n->field.offset = uint32_t(f.offset + from);
    n->field.length = uint16_t(count);
    // The unlinked nodes stay owned by the tree's list, so nothing dangles; the shorter subtree
    // has its depth reset.
    n->a = n->b = n->c = nullptr;
    n->depth = 1;
    return n;
  }

  // Runs the normal evaluator while compiling, so an error it throws for constant operands
  // surfaces during parsing.
  void fold(Node* n) {
    Val v = eval(tree_, *n);
    if (v.t == ValueType::Character || v.t == ValueType::Date) {
      // The result may point into this node's own buffer or an operand's, so it is copied out
      // before buf is replaced, and the view is then aimed at the new contents.
      std::string s(v.s);
      n->buf = std::move(s);
      v.s = n->buf;
    }
    n->op = Op::Const;
    n->type = v.t;
    n->constant = v;
    if (v.t == ValueType::Character) n->width = int(v.s.size());
    n->a = n->b = n->c = nullptr;
    n->depth = 1;
  }
};

}  // namespace

void parse(std::string_view source, NameScope& scope, Tree& tree, bool expanded) {
  // Set before the parser exists, whose constructor already reads the first token from it. Columns
  // in messages therefore refer to the expanded text. With `expanded` true the source is taken as
  // it stands, and an & outside a literal is then an unexpected character.
  tree.text = expanded ? std::string(source) : expand_macros(source, scope);
  Parser parser(tree, scope);
  tree.root = parser.parse_all();
}

}  // namespace xbase::expr
