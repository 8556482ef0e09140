/*
 * Shows a one-field form in the message window and judges yes-or-no replies.
 */
#include "core/question.h"

#include "core/form.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace core {

bool ask(State& st, std::string_view question, std::string& answer, int extra, std::string_view hint) {
  WIN2(st);
  // "Another?" with extra 2 starts in column 40 - (8 + 2 + 1) / 2 = 35.
  int col = centre_col(static_cast<int>(question.size()), extra);
  Form form(st);
  form.say_get(11, col, question, answer);
  say_centred(st, 12, hint);
  return form.read() != platform::key::Esc;
}

bool is_yes(std::string_view answer) { return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y'); }

}  // namespace core
