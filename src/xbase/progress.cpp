/*
 * Holds the one hook and the countdown of steps to its next call.
 */
#include "xbase/progress.h"

#include <exception>

namespace xbase {

namespace {
ProgressHook& hook() {
  static ProgressHook the_hook;
  return the_hook;
}
}  // namespace

namespace progress_detail {

unsigned steps_left = kProgressSteps;

void call_hook() {
  // Reset before the hook, which may throw: from 0 the next decrement would wrap to the largest
  // unsigned value.
  steps_left = kProgressSteps;
  if (hook() && std::uncaught_exceptions() == 0) hook()();
}

}  // namespace progress_detail

ProgressHook set_progress_hook(ProgressHook new_hook) {
  ProgressHook old = std::move(hook());
  hook() = std::move(new_hook);
  progress_detail::steps_left = kProgressSteps;
  return old;
}

}  // namespace xbase
