/*
 * Draws one fixed window on rows 10 to 13 for notices, key prompts, progress and swap failures.
 * The window is redrawn whole before new text, except for the running count, which overwrites part
 * of the second line. Only the repair note puts back the screen it covered.
 */
#include "core/message_window.h"

#include <string>

#include "base/text.h"
#include "core/boxes.h"
#include "core/colours.h"
#include "core/key_wait.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace core {

namespace {

void window(State& st, unsigned char shade) {
  box(st, 10, 3, 13, 76);
  blank(st, 11, 4, 72);
  blank(st, 12, 4, 72);
  shadow(st, 10, 3, 13, 76, shade);
}

// Columns 4 to 75, between the frame's sides at 3 and 76.
constexpr size_t kWindowWidth = 72;

std::string fitted(std::string_view line) {
  if (line.size() <= kWindowWidth) return std::string(line);
  std::string cut(line.substr(0, kWindowWidth));
  // An 80-character line keeps its first 71 characters and the brace takes the 72nd, so the cut
  // does not lose it.
  if (line.back() == '}') cut.back() = '}';
  return cut;
}

void swap_failure(State& st, std::string_view reason) {
  window(st, shade::Medium);
  say_centred(st, 11, "Vosk Swap Error!");
  say_centred(st, 12, reason);
  cursor_to_wait_row(st);
}

}  // namespace

void WIN2(State& st) { window(st, shade::Solid); }

void message_window(State& st, std::string_view line1, std::string_view line2) {
  WIN2(st);
  say_centred(st, 11, fitted(line1));
  say_centred(st, 12, fitted(line2));
}

int message_and_wait(State& st, std::string_view line1, std::string_view line2) {
  message_window(st, line1, line2);
  return key_wait(st);
}

void repair_note(State& st, std::string_view line1, std::string_view line2) {
  platform::Screen::Saved shown = st.con.screen().save();
  message_window(st, line1, line2);
  st.con.flush();
  // Dropped before the wait, so that a key typed earlier cannot dismiss the note unread.
  st.con.clear_typeahead();
  key_wait(st);
  st.con.screen().restore(shown);
}

void WORK(State& st) {
  WIN2(st);
  set_colour(st, working_colour_string(st));
  say(st, 11, 23, "          Working ... ");
  set_normal_colours(st);
  say(st, 12, 23, "        Please Stand By");
  cursor_to_wait_row(st);
  st.con.flush();  // the work after it waits for no key that would show it
}

// Eleven columns of count and eleven of text make 22; the padding to 23 covers the last letter of
// the text before.
void work_count(State& st, unsigned long long files_read) {
  // In the columns of "        Please Stand By", the count right-aligned.
  say(st, 12, 23, base::pad_right(base::pad_left(base::thousands(files_read), 11) + " Files Read", 23));
}

void ERR1(State& st) { swap_failure(st, "{No Space On Vosk To Swap or Error Writing File}"); }

void ERR2(State& st) { swap_failure(st, "{Memory Error During Swap}"); }

void swap_error(State& st, int major_code) {
  if (major_code >= 12 && major_code <= 14)
    ERR1(st);
  else
    ERR2(st);
}

}  // namespace core
