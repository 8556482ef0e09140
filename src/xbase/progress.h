// The progress callback of long work in the engine. Every loop over
// records or index entries (scans, counts, copies, packs, sorts, index
// builds and walks) reports its steps with `progress()` (one step) or
// `progress(n)` (n steps at once, for work done a block at a time), and
// every `kProgressSteps` steps the callback the program set is called,
// at most once per report. The engine knows nothing of what the callback
// does: the program shows its screen and, when it has been asked to end,
// throws out of the work. The engine's operations unwind from that as
// from any error: files written beside their target are removed, tables
// and indexes stay whole (a step is never cut in two), and a journalled
// change is rolled back.
//
// The callback is not called while an exception is already in flight, so
// a rollback run during unwinding finishes.
//
// Each thread counts its own steps and has its own callback: the program's
// is set, and called, on its own thread only, so engine work done on
// another thread (a report's threads that find lines ahead of it, each in
// a workspace of its own) never draws the screen or ends the program from
// there.
#pragma once
#include <functional>

namespace xbase {

inline constexpr unsigned kProgressSteps = 256;

using ProgressCallback = std::function<void()>;

// Sets this thread's callback (an empty one: none) and returns the one it
// replaces.
ProgressCallback set_progress_callback(ProgressCallback callback);

namespace progress_detail {
extern thread_local constinit unsigned steps_left;
void call_back();
}  // namespace progress_detail

// One step of long work; a counter and a branch, the callback now and then.
inline void progress() {
  if (--progress_detail::steps_left == 0) progress_detail::call_back();
}

// `steps` steps at once: the callback when they reach the next call due.
inline void progress(unsigned steps) {
  if (steps >= progress_detail::steps_left) progress_detail::call_back();
  else progress_detail::steps_left -= steps;
}

}  // namespace xbase
