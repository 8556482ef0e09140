/*
 * Opens the catalogue a request asks for and ties its workspace to the query's own search values.
 * The constructor limits the scan threads before it reads the catalogue, and sends its messages to
 * standard error. The per-disk counting stands apart and needs only an open file-line table.
 */
#include "query/catalogue_reading.h"

#include <cstdio>

#include "core/catalog_records.h"
#include "core/lines_found.h"
#include "platform/program_dir.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace query {

namespace {

core::CatalogLocation location(const Request& r) {
  const std::filesystem::path program_dir = platform::program_dir_path();
  if (r.catalog.empty()) {
    if (program_dir.empty())
      throw xbase::Error(xbase::ErrorKind::Other, "No program directory: set VELLIX_HOME or HOME");
    return core::catalogue_of(program_dir);
  }
  return core::catalogue_at(r.catalog, program_dir);
}

void say(const std::string& line) {
  const std::string text = "vellix: " + line + "\n";
  std::fputs(text.c_str(), stderr);
}

}  // namespace

CatalogueReading::CatalogueReading(const Request& r)
    : ws_([this](std::string_view name) -> const xbase::Value* {
        // The lookup hands out addresses inside this object, so the object must stay where it is
        // while the workspace uses them.
        if (name == "SELECTN") return &SELECTN;
        if (name == "AF") return &AF;
        if (name == core::kNameTextVariable) return &name_text;
        return nullptr;
      }) {
  if (r.threads > 0) ws_.set_scan_threads(r.threads);
  reading_ = std::make_unique<core::CatalogReading>(
      location(r), ws_, [] { say("waiting for vellix to finish a change to the catalogue"); });
  if (!reading_->notice().empty()) say(reading_->notice());
}

std::unordered_map<int64_t, int64_t> files_per_disk(xbase::WorkArea& lines) {
  const xbase::ScanResult runs = lines.find_runs(core::field_name(core::LineField::Count));
  std::unordered_map<int64_t, int64_t> files;
  for (size_t i = 0; i < runs.runs.size(); ++i) {
    // A run ends where the next begins, the last at the count: starts 0 and 3 with count 5 give 3
    // and 2. Separate runs of one number add up.
    const uint32_t end = i + 1 < runs.runs.size() ? runs.runs[i + 1].first : runs.count;
    files[xbase::whole_number(runs.runs[i].value)] += end - runs.runs[i].first;
  }
  return files;
}

}  // namespace query
