#include "core/left_overs.h"

#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/text.h"
#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/state.h"
#include "platform/drives.h"

namespace core {

namespace {

namespace fs = std::filesystem;

// A file of that name in `dir`, in any case (names on a drive are).
bool beside_it(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (base::iequals(it->path().filename().string(), name)) return true;
  return false;
}

void remove_quietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

void remove_left_overs(State& st) {
  if (!st.drives) return;
  for (const base::LeftOver& left : base::left_over_replacements(st.drives->program_dir())) remove_quietly(left.path);

  fs::path data_dir;
  try {
    data_dir = resolve(st, on_drive(st.DD, st.SS)).parent_path();
  } catch (const std::exception&) {
    return;
  }
  if (data_dir == st.drives->program_dir()) return;
  // The scratch tables and indexes of the data drive all begin with TEMP,
  // a beginning no base name may have.
  const std::string own[] = {st.SS, st.FF, st.entry_table, index_file(st.TT), index_file(st.FFN), index_file(st.entry_index)};
  for (const base::LeftOver& left : base::left_over_replacements(data_dir)) {
    bool ours = beside_it(data_dir, left.replaced) || base::upper(left.replaced).starts_with("TEMP");
    for (const std::string& name : own) ours = ours || base::iequals(left.replaced, name);
    if (ours) remove_quietly(left.path);
  }
}

}  // namespace core
