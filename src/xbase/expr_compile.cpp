// Expression: the compiled tree of a text, evaluated on demand.
#include "xbase/errors.h"
#include "xbase/expr_node.h"
#include "xbase/expr_parser.h"
#include "xbase/expression.h"

namespace xbase {

struct Expression::Impl {
  std::string source;
  expr::Tree tree;

  // For a result whose type only evaluation tells.
  expr::Val evaluate(ValueType wanted, const char* what) {
    expr::Val v = expr::eval(tree, *tree.root);
    if (v.t != wanted && !(wanted == ValueType::Character && v.t == ValueType::Date)) {
      expr::fail_at(tree.text, 1, std::string("result is not ") + what);
    }
    return v;
  }
};

Expression::Expression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::compile(std::string_view text, NameScope& scope) {
  auto impl = std::make_unique<Impl>();
  impl->source = std::string(text);
  expr::parse(text, scope, impl->tree);
  return Expression(std::move(impl));
}

const std::string& Expression::source() const { return impl_->source; }
ValueType Expression::type() const { return impl_->tree.root->type; }
int Expression::width() const { return impl_->tree.root->width; }
int Expression::decimals() const {
  return impl_->tree.root->type == ValueType::Numeric ? impl_->tree.root->decimals : 0;
}

bool Expression::test() {
  expr::Node& root = *impl_->tree.root;
  if (root.type == ValueType::Logical) return expr::eval_logical(impl_->tree, root);
  return impl_->evaluate(ValueType::Logical, "logical").b;
}

double Expression::number() {
  expr::Node& root = *impl_->tree.root;
  if (root.type == ValueType::Numeric) return expr::eval_number(impl_->tree, root);
  return impl_->evaluate(ValueType::Numeric, "numeric").n;
}

std::string_view Expression::text() {
  expr::Node& root = *impl_->tree.root;
  if (root.type == ValueType::Character) return expr::eval_text(impl_->tree, root);
  return impl_->evaluate(ValueType::Character, "text").s;
}

Value Expression::value() {
  expr::Val v = expr::eval(impl_->tree, *impl_->tree.root);
  switch (v.t) {
    case ValueType::Character: return Value::text(std::string(v.s));
    case ValueType::Date: return Value::date(std::string(v.s));
    case ValueType::Numeric: return Value::number(v.n);
    case ValueType::Logical: return Value::logical(v.b);
    case ValueType::Nil: break;
  }
  return Value();
}

}  // namespace xbase
