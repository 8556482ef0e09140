#include "core/state.h"

#include <cctype>

namespace core {

namespace {
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

const xbase::Value* State::variable(std::string_view name) const {
  if (same_name(name, "SELECTN")) return &SELECTN;
  if (same_name(name, "AF")) return &AF;
  if (same_name(name, "ER")) return &ER;
  return nullptr;
}

}  // namespace core
