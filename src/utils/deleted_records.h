// SET DELETED for a while: deleted records hidden (or shown) for as long as
// the object lives, as they were afterwards.
#pragma once
#include "xbase/workspace.h"

namespace utils {

class DeletedRecords {
 public:
  DeletedRecords(xbase::Workspace& ws, bool hidden) : ws_(ws), was_(ws.deleted_hidden()) { ws_.set_deleted(hidden); }
  ~DeletedRecords() { ws_.set_deleted(was_); }
  DeletedRecords(const DeletedRecords&) = delete;
  DeletedRecords& operator=(const DeletedRecords&) = delete;

 private:
  xbase::Workspace& ws_;
  bool was_;
};

}  // namespace utils
