// Expression: the compiled tree of a text, evaluated on demand.
#include "xbase/dbf_format.h"
#include "xbase/errors.h"
#include "xbase/expr_node.h"
#include "xbase/expr_parser.h"
#include "xbase/expr_shortcuts.h"
#include "xbase/expr_text.h"
#include "xbase/expression.h"

namespace xbase {

// `source` keeps the text as the caller wrote it, while `tree.text` holds it with macros expanded,
// which is the text that error columns refer to.
struct Expression::Impl {
  std::string source;
  Evaluation how = Evaluation::Shortcuts;
  int shortcuts = 0;  // nodes rewritten by take_shortcuts
  expr::Tree tree;

  // For a result whose type only evaluation tells.
  expr::Val evaluate(ValueType wanted, const char* what) {
    expr::Val v = expr::eval(tree, *tree.root);
    // A Date passes where Character is wanted because both lie in `v.s`; any other mismatch is
    // reported at column 1, since it concerns the whole expression.
    if (v.t != wanted && !(wanted == ValueType::Character && v.t == ValueType::Date)) {
      expr::fail_at(tree.text, 1, std::string("result is not ") + what);
    }
    return v;
  }
};

Expression::Expression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it. A
// moved-from Expression has a null `impl_` and may only be assigned to or destroyed.
Expression::~Expression() = default;

Expression Expression::compile(std::string_view text, NameScope& scope, Evaluation how) {
  auto impl = std::make_unique<Impl>();
  impl->source = std::string(text);
  impl->how = how;
  expr::parse(text, scope, impl->tree);
  if (how == Evaluation::Shortcuts) impl->shortcuts = expr::take_shortcuts(impl->tree);
  return Expression(std::move(impl));
}

// Parses again instead of copying the tree, since the nodes hold bindings and variable pointers
// obtained from the old scope. It starts from the expanded text, so macros keep the values they
// had at compile time: `NAME = &w` compiled while w held `'A'` stays `NAME = 'A'`, whatever w
// holds now.
Expression Expression::rebound(NameScope& scope) const {
  auto impl = std::make_unique<Impl>();
  impl->source = impl_->source;
  impl->how = impl_->how;
  expr::parse(impl_->tree.text, scope, impl->tree, /*expanded=*/true);
  if (impl->how == Evaluation::Shortcuts) impl->shortcuts = expr::take_shortcuts(impl->tree);
  return Expression(std::move(impl));
}

const std::string& Expression::source() const { return impl_->source; }
int Expression::shortcuts() const { return impl_->shortcuts; }
ValueType Expression::type() const { return impl_->tree.root->type; }
int Expression::width() const { return impl_->tree.root->width; }
// Also 0 when the type is Nil, even if evaluation later yields a number.
int Expression::decimals() const {
  return impl_->tree.root->type == ValueType::Numeric ? impl_->tree.root->decimals : 0;
}

bool Expression::test() {
  expr::Node& root = *impl_->tree.root;
  if (root.op == expr::Op::InWindow) return expr::in_window(impl_->tree, root);  // every criterion's search
  if (root.type == ValueType::Logical) return expr::eval_logical(impl_->tree, root);
  return impl_->evaluate(ValueType::Logical, "logical").b;
}

// Writes to `passed` the positions, counted from `first`, of the records that satisfy the
// expression, and returns how many there are. `passed` needs room for `count` entries. `slot` must
// be the pointer that the block's field bindings read through. With three records of which the
// middle one is deleted and skipped, and the others pass, `passed` gets 0 and 2 and the result is
// 2.
uint32_t Expression::test_block(const char* first, uint32_t count, uint32_t length, const char*& slot,
                                bool skip_deleted, uint32_t* passed) {
  const expr::Node& root = *impl_->tree.root;
  uint32_t n = 0;
  const char* record = first;
  // The search text of an InWindow search stays the same from record to
  // record when it is a text variable or a constant, and the columns lie
  // at the same place in each record when they are the block's own.
  const bool one_search = root.op == expr::Op::InWindow && root.field.record == &slot &&
                          ((root.a->op == expr::Op::Var && root.a->var->is_text()) ||
                           (root.a->op == expr::Op::Const && root.a->type == ValueType::Character));
  if (one_search) {
    // Built once for the whole block, so the search text is not prepared again for each record.
    const expr::Search search(root.a->op == expr::Op::Var ? std::string_view(root.a->var->text()) : root.a->constant.s,
                              root.window.upper);
    const uint32_t offset = root.field.offset, width = root.field.length;
    const bool trims = root.window.trim_left || root.window.trim_right;
    static_assert(kBlockSlack >= expr::kSearchSlack);
    // Untrimmed columns have the same width in each record, so the search can run over the block
    // in one call; trimming gives each record its own bounds and needs the loop below.
    if (!trims) {
      // An empty block leaves `slot` untouched, as the loops below do.
      if (count > 0) slot = first;
      return search.in_records(first, count, length, offset, width, skip_deleted, passed);
    }
    for (uint32_t i = 0; i < count; ++i, record += length) {
      if (skip_deleted && record[0] == dbf::kDeleted) continue;
      slot = record;
      // Trimming only narrows this view and copies nothing; upper-casing was handed to `search`
      // when it was built.
      std::string_view hay(record + offset, width);
      if (trims) {
        if (root.window.trim_left) hay = base::trim_left(hay);
        if (root.window.trim_right) hay = base::trim_right(hay);
      }
      if (search.in(hay)) passed[n++] = i;
    }
    return n;
  }
  for (uint32_t i = 0; i < count; ++i, record += length) {
    if (skip_deleted && record[0] == dbf::kDeleted) continue;
    // Moving `slot` is what makes test() see this record, so it must come before the call.
    slot = record;
    if (test()) passed[n++] = i;
  }
  return n;
}

double Expression::number() {
  expr::Node& root = *impl_->tree.root;
  if (root.type == ValueType::Numeric) return expr::eval_number(impl_->tree, root);
  return impl_->evaluate(ValueType::Numeric, "numeric").n;
}

// The view may point into the current record, a variable or a node's buffer, so use or copy it
// before moving to another record or evaluating again. A Date root takes the evaluate() path and
// gives its characters.
std::string_view Expression::text() {
  expr::Node& root = *impl_->tree.root;
  if (root.type == ValueType::Character) return expr::eval_text(impl_->tree, root);
  return impl_->evaluate(ValueType::Character, "text").s;
}

Value Expression::value() {
  expr::Val v = expr::eval(impl_->tree, *impl_->tree.root);
  switch (v.t) {
    // Copied into a string of its own, so the Value outlives the buffers that the next evaluation
    // reuses.
    case ValueType::Character: return Value::text(std::string(v.s));
    case ValueType::Date: return Value::date(std::string(v.s));
    case ValueType::Numeric: return Value::number(v.n);
    case ValueType::Logical: return Value::logical(v.b);
    case ValueType::Nil: break;
  }
  return Value();
}

}  // namespace xbase
