/*
 * Rewrites table and index pairs by way of copies, with a manifest of rename pairs as the record
 * of what is still to do. rewrite_tables writes the copies, puts the manifest in place, renames
 * and then removes the manifest; finish_unfinished_rewrite runs the same rename step from a
 * manifest found on disk. That step can be repeated, since a pair whose copy is gone is skipped.
 * encode and decode share one layout and must change together.
 */
#include "catalog/table_rewrite.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/state.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"
#include "xbase/ntx_index.h"
#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace catalog {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kManifestMagic = "vellix rewrite manifest 1";

using Renames = std::vector<std::pair<fs::path, fs::path>>;  // copy, target

// The suffix follows the whole name, so VOSKS.dat gives VOSKS.dat.chg~ in the same directory, and
// the later rename stays within one directory.
fs::path copy_of(const fs::path& target) { return fs::path(target.string() + ".chg~"); }

// NUL between the fields: no path holds one.
std::string encode(const Renames& renames) {
  std::string out(kManifestMagic);
  for (const auto& [from, to] : renames) out += '\0' + from.string() + '\0' + to.string();
  return out;
}

Renames decode(std::string_view bytes) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (;;) {
    size_t end = bytes.find('\0', pos);
    // The last field has no NUL after it and runs to the end of the bytes.
    fields.emplace_back(bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  Renames renames;
  // The magic plus two fields for each pair makes an odd count: two pairs give 5. Anything else
  // yields no renames at all rather than some of them.
  if (fields.empty() || fields[0] != kManifestMagic || fields.size() % 2 == 0) return renames;
  for (size_t i = 1; i + 1 < fields.size(); i += 2) renames.emplace_back(fields[i], fields[i + 1]);
  return renames;
}

void sync_directory(const fs::path& file) {
  fs::path dir = file.parent_path();
  xb::File::open(dir.empty() ? fs::path(".") : dir, false).sync();
}

// The table as a pack would write it, without the dropped disk, changed by
// the caller, flushed; its index built on the key of the table's own.
void write_copy(const TableChange& c) {
  const fs::path table_copy = copy_of(c.table), index_copy = copy_of(c.index);
  // Taken from the index now in use, so an order chosen earlier survives the rewrite.
  const std::string key = xb::NtxIndex(c.index).expression();
  {
    // The reader and the writer go out of scope before the copy is opened as a work area below.
    xb::DbfTable table(c.table);
    const xb::FieldInfo* count = table.field("COUNT");
    xb::DbfWriter copy(table_copy, table.header_bytes());
    for (uint32_t r = 1; r <= table.record_count(); ++r) {
      const char* rec = table.record(r);
      if (rec[0] == '*') continue;
      // Without a COUNT field in the table nothing is dropped, whatever drop_count says.
      if (c.drop_count && count &&
          static_cast<long>(xb::parse_number(xb::field_bytes(rec, *count))) == *c.drop_count)
        continue;
      copy.add(rec);
    }
    copy.commit();
  }
  xb::Workspace ws;
  xb::WorkArea& area = ws.area(1);
  area.use(table_copy);
  // Runs before index_on, so the index is built from the records as the caller leaves them.
  if (c.change) c.change(area);
  area.index_on(key, index_copy);
  area.close();
  xb::File::open(table_copy, true).sync();
}

// A copy that is gone was renamed before a run was cut short.
void rename_all(const Renames& renames, const std::function<void()>& after_each = {}) {
  for (const auto& [from, to] : renames) {
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, to);
    if (after_each) after_each();
  }
  // The directories are flushed before the caller removes the manifest; otherwise a power cut
  // could keep the removal and lose a rename.
  for (const auto& [from, to] : renames) sync_directory(to);
}

}  // namespace

CatalogueFiles catalogue_files(core::State& st) {
  // TT and FFN are index names without an extension, so they go through index_file first; SS and
  // FF already end in .dat.
  auto on_dd = [&](const std::string& name) { return core::resolve(st, core::on_drive(st.DD, name)); };
  return {on_dd(st.SS), on_dd(core::index_file(st.TT)), on_dd(st.FF), on_dd(core::index_file(st.FFN))};
}

void rewrite_tables(const fs::path& manifest, const std::vector<TableChange>& changes,
                    const std::function<void(RewriteStep)>& at_step) {
  auto step = [&](RewriteStep s) {
    if (at_step) at_step(s);
  };
  Renames renames;
  for (const TableChange& c : changes) {
    write_copy(c);
    renames.emplace_back(copy_of(c.table), c.table);
    renames.emplace_back(copy_of(c.index), c.index);
  }
  step(RewriteStep::CopiesWritten);

  const std::string bytes = encode(renames);
  xb::File tmp = xb::File::create(xb::beside(manifest));
  tmp.write_at(0, bytes.data(), bytes.size());
  xb::commit_beside(tmp, manifest);
  step(RewriteStep::ManifestWritten);

  rename_all(renames, [&] { step(RewriteStep::TableRenamed); });
  fs::remove(manifest);
  step(RewriteStep::ManifestRemoved);
}

bool finish_unfinished_rewrite(const fs::path& manifest) {
  std::error_code ec;
  if (!fs::exists(manifest, ec)) return false;
  std::ifstream in(manifest, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  // Only a whole manifest is ever in place, and it is only written once
  // every copy it names is whole.
  rename_all(decode(bytes));
  // Reached only when the renames went through: one that throws leaves the manifest for another
  // try.
  fs::remove(manifest);
  return true;
}

void recover_unfinished_rewrite(core::State& st) { finish_unfinished_rewrite(core::resolve(st, kRewriteManifest)); }

}  // namespace catalog
