// The names of the catalogue files, derived from the base name kept in the
// settings record, and the base names the work files reserve.
#pragma once
#include <string>
#include <string_view>

namespace core {

// What SS, TT, FF and FFN are set to.
struct CatalogNames {
  std::string disk_table;  // base + ".dat"
  std::string disk_index;  // base
  std::string line_table;  // "F" + base[2..8] + ".dat"
  std::string line_index;  // "F" + base[2..8]
  // The entry table (real names, sizes and times beside the file lines)
  // and its index: line_index + ".ent.dat" and line_index + ".ent"
  // ("F..." + ".ent.NTX"). Its name holds a dot, which no base name's
  // files do (theirs are NAME.dat and NAME.NTX, NAME eight characters at
  // most), so it can meet no table, index or NAME.BAK of any catalogue in
  // the same directory, and SetUp refuses no more names.
  std::string entry_table, entry_index;
};

// `fname` is the settings field as stored (blanks trimmed here).
CatalogNames catalog_names(std::string_view fname);

// A base name beginning with F would give both tables one name; BLICK and
// TEMP are the work files' own names. Compared as prefixes, any case.
bool reserved_base_name(std::string_view fname);

// One to eight characters (blanks around them trimmed) that a DOS file
// name may hold: letters, digits and $ % ' - _ @ ~ ` ! ( ) { } ^ # &. Any
// other text (blank, "../../xx", "A/B", "A*B") would name no file, or a
// file off the data drive.
bool valid_base_name(std::string_view fname);

// "DD:name", the way every catalogue file is addressed.
std::string on_drive(std::string_view drive, std::string_view name);

}  // namespace core
