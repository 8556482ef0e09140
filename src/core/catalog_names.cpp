/*
 * Derives a catalogue's file names from its base name by plain text work, touching no disk;
 * catalog_names checks nothing itself, so a caller with a doubtful text runs valid_base_name
 * first.
 */
#include "core/catalog_names.h"

#include "base/text.h"

namespace core {

namespace {
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && base::iequals(s.substr(0, prefix.size()), prefix);
}
}  // namespace

CatalogNames catalog_names(std::string_view fname) {
  const std::string base_name(base::trim(fname));
  CatalogNames n;
  n.disk_index = base_name;
  n.disk_table = base_name + ".dat";
  // ARCHIVE1 gives FRCHIVE1, hence FRCHIVE1.dat and FRCHIVE1.ent.dat. The size test keeps substr
  // from throwing on an empty name.
  n.line_index = "F" + (base_name.size() > 1 ? base_name.substr(1, 7) : std::string());
  n.line_table = n.line_index + ".dat";
  n.entry_index = n.line_index + ".ent";
  n.entry_table = n.entry_index + ".dat";
  return n;
}

bool reserved_base_name(std::string_view fname) {
  const std::string_view base_name = base::trim(fname);
  return starts_with_nocase(base_name, "F") || starts_with_nocase(base_name, "BLICK") ||
         starts_with_nocase(base_name, "TEMP");
}

bool valid_base_name(std::string_view fname) {
  // Dot, colon and slashes are missing here, so a name that passes holds no extension, drive or
  // path.
  constexpr std::string_view kMarks = "$%'-_@~`!(){}^#&";
  const std::string_view base_name = base::trim(fname);
  if (base_name.empty() || base_name.size() > 8) return false;
  for (char c : base_name) {
    if (!base::is_ascii_letter(c) && !base::is_ascii_digit(c) && kMarks.find(c) == std::string_view::npos)
      return false;
  }
  return true;
}

std::string on_drive(std::string_view drive, std::string_view name) {
  std::string s(drive.substr(0, 1));
  s += ':';
  s += name;
  return s;
}

}  // namespace core
