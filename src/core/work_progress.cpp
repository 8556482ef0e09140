/*
 * Swaps the engine's progress hook for one that calls con, which must outlive the object.
 */
#include "core/work_progress.h"

namespace core {

WorkProgress::WorkProgress(platform::Console& con)
    : previous_(xbase::set_progress_hook([&con] { con.progress(); })) {}

WorkProgress::~WorkProgress() { xbase::set_progress_hook(std::move(previous_)); }

}  // namespace core
