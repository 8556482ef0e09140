// Long work in the engine gives the program a word now and then. Every
// loop over records or index entries (scans, counts, copies, packs, sorts,
// index builds and walks) calls `progress()` once per step, and every
// `kProgressSteps` steps that calls the hook the program set. The engine
// knows nothing of what the hook does: the program shows its screen and,
// when it has been asked to end, throws out of the work. The engine's
// operations unwind from that as from any error: files written beside
// their target are removed, tables and indexes stay whole (a step is never
// cut in two), and a journalled change is rolled back.
//
// The hook is not called while an exception is already in flight, so a
// rollback run during unwinding finishes.
#pragma once
#include <functional>

namespace xbase {

inline constexpr unsigned kProgressSteps = 256;

using ProgressHook = std::function<void()>;

// Sets the hook (an empty one: none) and returns the one it replaces.
ProgressHook set_progress_hook(ProgressHook hook);

namespace progress_detail {
extern unsigned steps_left;
void call_hook();
}  // namespace progress_detail

// One step of long work; a counter and a branch, the hook now and then.
inline void progress() {
  if (--progress_detail::steps_left == 0) progress_detail::call_hook();
}

}  // namespace xbase
