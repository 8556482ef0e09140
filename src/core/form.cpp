/*
 * Runs a screen form of text and number fields. Adding a field draws it at once and records where
 * its value goes; read() then edits the fields in the order they were added. Typing changes only
 * the field's own text, which keeps its width throughout. The value reaches the caller when the
 * field is left, after its check has agreed. The insert mode and the last key live in State, so
 * they outlast the form.
 */
#include "core/form.h"

#include <algorithm>

#include "base/text.h"
#include "core/key_wait.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace core {

namespace {

bool numeric_char(int key) { return (key >= '0' && key <= '9') || key == ' ' || key == '-'; }

// Blanks anywhere are ignored; an empty field is 0. Anything else that is
// not a whole number leaves the value as it was.
bool parse_number(const std::string& text, long& out) {
  std::string digits;
  for (char c : text)
    if (c != ' ') digits.push_back(c);
  if (digits.empty()) {
    out = 0;
    return true;
  }
  size_t i = digits[0] == '-' ? 1 : 0;
  // A lone "-" is no number, and 18 characters at most keep the sum below from overflowing a
  // 64-bit long.
  if (i == digits.size() || digits.size() > 18) return false;
  long v = 0;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    v = v * 10 + (digits[i] - '0');
  }
  out = digits[0] == '-' ? -v : v;
  return true;
}

}  // namespace

std::string number_field_text(long value, int width) {
  std::string s = std::to_string(value);
  // 1234 in a width of 3 gives "***"; store() tells a number that does not fit by that leading
  // star.
  if (static_cast<int>(s.size()) > width) return std::string(width, '*');
  return base::pad_left(s, static_cast<size_t>(width));
}

// The variable is held by reference, so it must live until the last read() of the form.
void Form::get(int row, int col, std::string& value) {
  get(row, col, value, [&value](const std::string& text) { value = text; });
}

void Form::get(int row, int col, std::string initial, StoreText store) {
  Field f;
  f.row = row;
  f.col = col;
  // The initial text sets the width, so a caller wanting room to type passes it padded with
  // blanks.
  f.width = static_cast<int>(initial.size());
  f.text = std::move(initial);
  f.store_text = std::move(store);
  fields_.push_back(std::move(f));
  draw(fields_.back());
}

void Form::get_number(int row, int col, long& value, std::string_view picture) {
  get_number(row, col, value, picture, [&value](long v) { value = v; });
}

void Form::get_number(int row, int col, long initial, std::string_view picture, StoreNumber store) {
  int width = static_cast<int>(picture.size());
  Field f;
  f.row = row;
  f.col = col;
  f.width = width;
  f.text = number_field_text(initial, width);
  f.numeric = true;
  f.number = initial;
  f.store_number = std::move(store);
  fields_.push_back(std::move(f));
  draw(fields_.back());
}

void Form::say_get(int row, int col, std::string_view label, std::string& value) {
  say(st_, row, col, label);
  get(row, col + static_cast<int>(label.size()) + 1, value);
}

// Belongs to the field added last, so at least one must have been added before.
void Form::valid(Check check) { fields_.back().check = std::move(check); }

void Form::draw(const Field& f) { say_input(st_, f.row, f.col, f.text); }

bool Form::leave(Field& f) {
  // The check sees the text as typed, before a number is parsed from it; a refusal stores nothing.
  if (f.check && !f.check(f.text)) return false;
  store(f);
  return true;
}

void Form::store(Field& f) {
  if (!f.numeric) {
    f.store_text(f.text);
    return;
  }
  long v;
  if (parse_number(f.text, v) && number_field_text(v, f.width).front() != '*') {
    f.number = v;
    f.store_number(v);
  }
  // Text is rebuilt from the number kept: in a width of 3, "1 2" becomes " 12", while "1-2" cannot
  // be parsed and gives way to the last good number.
  f.text = number_field_text(f.number, f.width);
  draw(f);
}

void Form::show_indicator() {
  say(st_, kInsertRow, kInsertCol, st_.insert_mode ? kInsertText : std::string_view("   "));
}

int Form::read() {
  // An empty form returns at once and leaves BEE as it was.
  if (fields_.empty()) return 0;
  namespace k = platform::key;
  platform::Screen& screen = st_.con.screen();
  // The indicator's cells are given back when the form ends.
  std::vector<platform::Cell> under;
  if (indicator_) {
    for (int i = 0; i < static_cast<int>(kInsertText.size()); ++i)
      under.push_back(screen.at(kInsertRow, kInsertCol + i));
    show_indicator();
  }
  const int last = size() - 1;
  int i = 0, pos = 0;
  bool fresh = true;  // nothing typed or moved in this field yet
  int key = 0;
  auto enter = [&](int to) {
    i = to;
    pos = 0;
    fresh = true;
  };
  for (bool done = false; !done;) {
    Field& f = fields_[i];
    draw(f);
    screen.set_cursor(f.row, f.col + pos);
    key = inkey_wait(st_);
    // Esc drops the edit in the current field only; fields left earlier have already been stored.
    if (key == k::Esc) break;
    if (key == k::Enter || key == k::Down) {
      if (!leave(f)) {
        pos = 0;
        continue;
      }
      if (i == last) break;
      enter(i + 1);
      continue;
    }
    if (key == k::Up) {
      if (!leave(f)) {
        pos = 0;
        continue;
      }
      // On the first field Up stores the value and starts that field again.
      enter(std::max(i - 1, 0));
      continue;
    }
    // Either key ends the form from any field, with the current one checked and stored but those
    // after it not visited.
    if (key == k::PgUp || key == k::PgDn) {
      if (!leave(f)) {
        pos = 0;
        continue;
      }
      break;
    }
    if (key == k::Ins) {
      st_.insert_mode = !st_.insert_mode;
      if (indicator_) show_indicator();
      continue;
    }
    // A field without width has no cell to edit, so only the keys handled above work on it.
    if (f.width == 0) continue;
    fresh = fresh && key >= 32;
    if (key == k::Left) {
      pos = std::max(pos - 1, 0);
    } else if (key == k::Right) {
      pos = std::min(pos + 1, f.width - 1);
    } else if (key == k::Home) {
      pos = 0;
    } else if (key == k::End) {
      // End goes just past the last character that is not blank, or to the last cell when the
      // field is full: "AB" in a width of 5 gives position 2.
      pos = std::min(static_cast<int>(base::trim_right(f.text).size()), f.width - 1);
    } else if (key == k::Backspace) {
      if (pos > 0) {
        // Each erase is matched by a blank at the end, which keeps the text at its width.
        f.text.erase(pos - 1, 1);
        f.text.push_back(' ');
        --pos;
      }
    } else if (key == k::Del) {
      f.text.erase(pos, 1);
      f.text.push_back(' ');
    } else if (key >= 32 && key <= 255) {
      if (f.numeric && !numeric_char(key)) continue;
      // The first character typed into an untouched number replaces it: 5 typed over "  12" leaves
      // "5   ". After a cursor move the old digits are edited instead.
      if (f.numeric && fresh) {
        f.text.assign(f.width, ' ');
        pos = 0;
      }
      fresh = false;
      if (st_.insert_mode) {
        f.text.insert(f.text.begin() + pos, static_cast<char>(key));
        // What is pushed past the right edge is lost, so the width holds.
        f.text.pop_back();
      } else {
        f.text[pos] = static_cast<char>(key);
      }
      // Filling the last cell leaves the field as Enter would; on the last field it ends the form,
      // and the character typed is the key returned.
      if (++pos == f.width) {
        draw(f);  // the field is left at once: show its last character
        if (!leave(f)) pos = 0;
        else if (i == last) done = true;
        else enter(i + 1);
      }
    }
  }
  for (int c = 0; c < static_cast<int>(under.size()); ++c)
    screen.put_char(kInsertRow, kInsertCol + c, under[c].ch, under[c].attr);
  st_.BEE = key;
  return key;
}

}  // namespace core
