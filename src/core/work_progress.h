// Long work keeps the user informed and the program answerable: while a
// WorkProgress lives, the engine's long loops call the console's
// progress() every few hundred records, so the screen (the Working notice
// and whatever is drawn after it) reaches the terminal at least every
// 100 ms, and SIGTERM or SIGHUP end the work within that time. The end
// comes as platform::TerminalEnd, which unwinds the program as a signal
// at a key wait does (tables closed, an unfinished change rolled back,
// the terminal restored, exit status 128 + signal).
#pragma once
#include "platform/console.h"
#include "xbase/progress.h"

namespace core {

class WorkProgress {
 public:
  explicit WorkProgress(platform::Console& con);
  ~WorkProgress();  // the callback that was there before comes back
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

 private:
  xbase::ProgressCallback previous_;
};

}  // namespace core
