// Turns the text of an expression into its compiled tree: names resolved
// through the scope, types checked where the text fixes them, constant
// parts computed once.
#pragma once
#include <string_view>

#include "xbase/expr_node.h"
#include "xbase/name_scope.h"

namespace xbase::expr {

// Throws Error(Expression) for a text that does not parse or mixes types
// that can never meet, Error(UndefinedName) for an unknown name. Macros
// are expanded first unless `expanded` says the text already is.
void parse(std::string_view source, NameScope& scope, Tree& tree, bool expanded = false);

}  // namespace xbase::expr
