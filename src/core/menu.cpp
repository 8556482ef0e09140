/*
 * Keeps the prompts in a list, draws each as it is added, then runs a key loop over them. Inside,
 * prompts are indexed from 0; callers see choice numbers from 1, which leaves 0 free for Esc or an
 * empty menu.
 */
#include "core/menu.h"

#include <algorithm>

#include "base/text.h"
#include "core/key_wait.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace core {

int Menu::prompt(int row, int col, std::string text, std::string message) {
  prompts_.push_back({row, col, std::move(text), std::move(message)});
  show(size() - 1, false);
  return size();
}

// Going back to plain does not clear the message row, so a shorter message leaves the tail of a
// longer one unless it is padded.
void Menu::show(int index, bool highlighted) {
  const Prompt& p = prompts_[index];
  if (highlighted) {
    say_input(st_, p.row, p.col, p.text);
    if (!p.message.empty()) say(st_, kMessageRow, 0, p.message);
    st_.con.screen().set_cursor(p.row, p.col);
  } else {
    say(st_, p.row, p.col, p.text);
  }
}

int Menu::by_first_letter(int key) const {
  // Blanks and control keys match no prompt, and codes above 255 are refused before the cast to
  // char could turn them into a letter.
  if (key < 33 || key > 255) return -1;
  const char want = base::upper_char(static_cast<char>(key));
  for (int i = 0; i < size(); ++i) {
    // Disk prompts begin with a right-aligned number: the first letter is
    // the first character that is not blank.
    std::string_view t = base::trim_left(prompts_[i].text);
    // The first match wins, so a later prompt with the same letter is reached with the arrows.
    if (!t.empty() && base::upper_char(t[0]) == want) return i;
  }
  return -1;
}

int Menu::choose(int start, std::initializer_list<int> end_keys) {
  if (prompts_.empty()) return 0;
  namespace k = platform::key;
  // The clamp needs at least one prompt, hence the test above. With 6 prompts, a start of 9 gives
  // index 5.
  int current = std::clamp(start, 1, size()) - 1;
  show(current, true);
  for (;;) {
    int key = inkey_wait(st_);
    int next = current;
    int chosen = -1;
    if (key == k::Esc) {
      st_.BEE = key;
      return 0;
    } else if (key == k::Up || key == k::Left) {
      next = std::max(current - 1, 0);
    } else if (key == k::Down || key == k::Right) {
      next = std::min(current + 1, size() - 1);
    } else if (key == k::Home) {
      next = 0;
    } else if (key == k::End) {
      next = size() - 1;
    } else if (key == k::Enter || std::find(end_keys.begin(), end_keys.end(), key) != end_keys.end()) {
      chosen = current;
    } else {
      chosen = by_first_letter(key);
      if (chosen >= 0) next = chosen;
    }
    if (next != current) {
      show(current, false);
      current = next;
      show(current, true);
    }
    if (chosen >= 0) {
      st_.BEE = key;
      return chosen + 1;
    }
  }
}

}  // namespace core

