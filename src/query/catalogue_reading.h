// A query's catalogue: the one the request names (--catalog) or the one
// the program directory's settings name, read whole and consistent beside
// a running vellix (core/catalog_reading.h) in a workspace of the query's
// own, whose variables SELECTN and AF are the search's.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/catalog_reading.h"
#include "query/command_line.h"
#include "xbase/value.h"
#include "xbase/workspace.h"

namespace query {

class CatalogueReading {
 public:
  // Error naming the file (xbase::Error) when the catalogue cannot be
  // found or read. A notice about a journal, and a note that a change is
  // waited for, go to standard error as they come.
  explicit CatalogueReading(const Request& r);

  xbase::WorkArea& disks() { return reading_->disks(); }
  xbase::WorkArea& lines() { return reading_->lines(); }
  xbase::WorkArea* entries() { return reading_->entries(); }  // nullptr when there is none
  xbase::Workspace& workspace() { return ws_; }
  xbase::Value SELECTN, AF;  // the search text and the typed value, as the filters name them
  xbase::Value name_text;    // NAME_TEXT: the search text in the real names (core/lines_found.h)

  // Everything needed has been read: the lock is given up, so that the
  // program can change the catalogue while the output is still written.
  void done() { reading_.reset(); }

 private:
  xbase::Workspace ws_;
  std::unique_ptr<core::CatalogReading> reading_;
};

// The number of visible file lines each disk (by COUNT) has, from the
// engine's scan of the file-line table.
std::unordered_map<int64_t, int64_t> files_per_disk(xbase::WorkArea& lines);

}  // namespace query
