/*
 * Switches output between console and printer around the printing notices, and handles a printer
 * that is not ready. STRT turns printing on, PAWS suspends it until a key comes, and PRINT_ERROR
 * either returns true for a retry or leaves by throwing ProgramEnd.
 */
#include "core/printing_dialogs.h"

#include <string>
#include <vector>

#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/program_end.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/line_output.h"

namespace core {

namespace {

void to_printer(State& st, bool on) {
  // With no output object there is nothing to switch; the notices are still drawn.
  if (!st.out) return;
  st.out->set_console(!on);
  st.out->set_printer(on);
}

}  // namespace

void STRT(State& st) {
  message_window(st, "Printing", "{ESC=Abort   P=Pause}");
  to_printer(st, true);
}

void PAWS(State& st) {
  platform::Screen& screen = st.con.screen();
  const platform::Screen::Saved saved = screen.save();
  to_printer(st, false);
  WIN2(st);
  say(st, 11, centre_col(15, 2), "Print Paused...");
  say_centred(st, 12, kPressAnyKeyPause);
  key_wait(st, "");
  screen.restore(saved);
  to_printer(st, true);
}

bool PRINT_ERROR(State& st) {
  const std::string why = st.out ? st.out->error() : std::string("no printer");
  platform::Screen& screen = st.con.screen();
  // Row 1 is kept cell by cell because the reason may cover it; Y puts it back, while row 0 is
  // only blanked.
  std::vector<platform::Cell> under_reason;
  for (int col = 0; col < 80; ++col) under_reason.push_back(screen.at(1, col));
  blank(st, 0, 0, 80);
  say(st, 0, 0, "Printer Not Ready!  Retry? (Y/N)");
  if (!why.empty()) {
    blank(st, 1, 0, 80);
    say(st, 1, 0, why.substr(0, 80));
  }
  // Other keys are ignored, so a caller never sees false.
  for (;;) {
    int k = inkey_wait(st);
    if (k == 'Y' || k == 'y') {
      blank(st, 0, 0, 80);
      for (int col = 0; col < 80; ++col) screen.put_char(1, col, under_reason[col].ch, under_reason[col].attr);
      return true;
    }
    if (k == 'N' || k == 'n') {
      clear_screen(st);
      throw ProgramEnd{1, "the printer was not ready" + (why.empty() ? std::string() : ": " + why)};
    }
  }
}

}  // namespace core
