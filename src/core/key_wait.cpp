/*
 * Blocks on the console for a key, runs HELP and loops on F1, and leaves any other key both in BEE
 * and in the return value for the caller.
 */
#include "core/key_wait.h"

#include "core/quik_info.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace core {

int inkey_wait(State& st) {
  for (;;) {
    int k = st.con.wait_key();
    if (k == platform::key::F1) {
      HELP(st);
      continue;
    }
    st.BEE = k;
    return k;
  }
}

void cursor_to_wait_row(State& st) { st.con.screen().set_cursor(23, 0); }

int key_wait(State& st, std::string_view text) {
  cursor_to_wait_row(st);
  say(st, 24, 0, text);
  st.con.screen().set_cursor(24, static_cast<int>(text.size()));
  return inkey_wait(st);
}

}  // namespace core
