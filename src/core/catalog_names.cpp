#include "core/catalog_names.h"

#include <cctype>

namespace core {

namespace {
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

CatalogNames catalog_names(std::string_view fname) {
  std::string base(trimmed(fname));
  CatalogNames n;
  n.TT = base;
  n.SS = base + ".dat";
  n.FFN = "F" + (base.size() > 1 ? base.substr(1, 7) : std::string());
  n.FF = n.FFN + ".dat";
  return n;
}

bool reserved_base_name(std::string_view fname) {
  std::string_view base = trimmed(fname);
  return starts_with_nocase(base, "F") || starts_with_nocase(base, "BLICK") ||
         starts_with_nocase(base, "TEMP");
}

std::string on_drive(std::string_view drive, std::string_view name) {
  std::string s(drive.substr(0, 1));
  s += ':';
  s += name;
  return s;
}

}  // namespace core
