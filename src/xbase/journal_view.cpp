/*
 * Matches a path to its journal entry by file identity, then uses that entry's number to pick the
 * replacement file to open or the before-images to lay over the table.
 */
#include "xbase/journal_view.h"

#include <string>
#include <system_error>
#include <vector>

#include "xbase/file_io.h"

namespace xbase {

namespace fs = std::filesystem;

int enlisted_table(const journal::Contents& journal, const fs::path& path) {
  const FileIdentity file = identity_of(path);
  if (!file.known()) return -1;
  for (size_t n = 0; n < journal.numbered && n < journal.tables.size(); ++n) {
    const FileIdentity enlisted = identity_of(journal.tables[n].path);
    if (enlisted.device == file.device && enlisted.inode == file.inode) return static_cast<int>(n);
  }
  return -1;
}

DbfTable table_as_recovered(const journal::Contents& journal, const fs::path& path) {
  const int number = enlisted_table(journal, path);
  if (number < 0 || journal.ending == journal::Ending::Unknown) return DbfTable::read_only(path);
  const uint32_t table = static_cast<uint32_t>(number);
  if (journal.ending == journal::Ending::Committed) {
    for (const journal::Replacement& replacement : journal.replacements) {
      std::error_code ec;
      // Through ec a failed lookup counts as absent instead of throwing; the loop then goes on,
      // and in the end the table's own path is opened.
      if (replacement.table == table && fs::exists(replacement.file, ec)) return DbfTable::read_only(replacement.file);
    }
    return DbfTable::read_only(path);
  }
  std::vector<RecordImage> images;
  // The image's bytes are a view into the journal as read, so they are copied for the returned
  // table to outlive that buffer.
  for (const journal::Image& image : journal.images)
    if (image.table == table) images.push_back({image.first, std::string(image.bytes)});
  DbfTable before = DbfTable::read_only(path);
  before.show_as_before(journal.tables[table].records, std::move(images));
  return before;
}

}  // namespace xbase
