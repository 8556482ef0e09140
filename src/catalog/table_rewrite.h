// A change to the catalogue tables that lands whole or not at all, for the
// changes that take records out (a re-read, an erase). Each table is
// written anew beside itself, as a pack would write it, with the records of
// one disk left out and the caller's changes made to the copy, and its
// index built for the copy on the same key. Only when every copy is whole
// and flushed is a small manifest naming them put in place (written beside
// and renamed, so it is whole or absent): that is the commit point. The
// copies are then renamed over the tables and the manifest removed.
//
// A run killed before the manifest leaves the tables as they were (stray
// copies are written afresh next time); one killed after it is finished on
// the next start, which renames the copies still waiting.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace core {
struct State;
}
namespace xb {
class WorkArea;
}

namespace catalog {

struct TableChange {
  std::filesystem::path table, index;
  std::optional<long> drop_count;                // records with this COUNT are left out
  std::function<void(xb::WorkArea&)> change;     // run on the copy, opened without an index
};

// The catalogue's files on the data drive: disk table, its index,
// file-line table, its index.
struct CatalogueFiles {
  std::filesystem::path disks, disks_index, lines, lines_index;
};
CatalogueFiles catalogue_files(core::State& st);

// The manifest's name in the program directory.
inline constexpr const char* kRewriteManifest = "REWRITE.JNL";

// Points at which a test may stop a rewrite, in the order they are reached.
enum class RewriteStep { CopiesWritten, ManifestWritten, TableRenamed, ManifestRemoved };

// The tables must not be open anywhere else while this runs.
void rewrite_tables(const std::filesystem::path& manifest, const std::vector<TableChange>& changes,
                    const std::function<void(RewriteStep)>& at_step = {});

// Finishes a rewrite that a manifest shows was committed but not done;
// true when there was one.
bool finish_unfinished_rewrite(const std::filesystem::path& manifest);
// The same with the manifest in the program directory, before start-up
// opens the catalogue.
void recover_unfinished_rewrite(core::State& st);

}  // namespace catalog
