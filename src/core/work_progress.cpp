/*
 * Swaps in a progress callback for one scope; nested scopes must end in reverse order.
 */
#include "core/work_progress.h"

namespace core {

WorkProgress::WorkProgress(platform::Console& con)
    : previous_(xbase::set_progress_callback([&con] { con.progress(); })) {}

WorkProgress::~WorkProgress() { xbase::set_progress_callback(std::move(previous_)); }

}  // namespace core
