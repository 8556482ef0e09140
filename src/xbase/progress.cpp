/*
 * Holds one callback and one countdown per thread; setting a callback restarts the countdown.
 */
#include "xbase/progress.h"

#include <exception>

namespace xbase {

namespace {
ProgressCallback& callback() {
  static thread_local ProgressCallback the_callback;
  return the_callback;
}
}  // namespace

namespace progress_detail {

thread_local constinit unsigned steps_left = kProgressSteps;

void call_back() {
  // Reset before the callback runs: if it throws, the count is already full, not at zero, where
  // the next decrement would wrap.
  steps_left = kProgressSteps;
  if (callback() && std::uncaught_exceptions() == 0) callback()();
}

}  // namespace progress_detail

ProgressCallback set_progress_callback(ProgressCallback new_callback) {
  ProgressCallback old = std::move(callback());
  callback() = std::move(new_callback);
  progress_detail::steps_left = kProgressSteps;
  return old;
}

}  // namespace xbase
