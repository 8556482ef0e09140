/*
 * Closes the current table and clears the screen before the command shell runs, then reopens the
 * disk tables; when the run fails it shows the runner's error, waits for a key and leaves them
 * closed.
 */
#include "utils/shell.h"

#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/command_runner.h"

namespace utils {

namespace {
constexpr long kShellKilobytes = 256;
}

bool shell_to_ndos(core::State& st) {
  st.ws.current().close();
  core::clear_screen(st);
  if (!st.runner->run("", kShellKilobytes, "", kShellPrompt)) {
    core::swap_error(st, st.runner->major_error());
    core::key_wait(st);
    return false;
  }
  core::open_disks(st);
  return true;
}

}  // namespace utils
