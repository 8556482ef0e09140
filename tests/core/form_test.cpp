/*
 * Drives text and number forms, and the one-question prompt built in their style, with scripted
 * keys, then compares stored values, ending keys and the screen. Fields are drawn as they are
 * added; the keys have to be queued before read() or ask() runs, since that call uses them up.
 * Storing happens when a field is left, so a text can be on the screen and not yet in its
 * variable. The console keeps a picture of the screen for each wait for a key, which lets a test
 * look at moments inside a finished read(). Insert mode lives in the shared state, not in a form,
 * so table cases build a new fixture each time.
 */
#include "core/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/question.h"
#include "platform/keys.h"
#include "support/screen_fixture.h"

namespace {

namespace k = platform::key;
using testing_support::ScreenFixture;

// Three text fields of widths 5, 3 and 4, as a small SetUp form has them.
struct ThreeFields : ScreenFixture {
  // Each string's length sets its field's width, so c is four blanks rather than empty. The form
  // writes back into these strings; declared before it, they also outlive it.
  std::string a = "abcde", b = "xyz", c = "    ";
  core::Form form{st};
  ThreeFields() {
    form.get(7, 10, a);
    form.get(8, 10, b);
    form.get(9, 10, c);
  }
  void keys(std::initializer_list<int> ks) { con.script(ks); }
};

TEST(Form, MovingAndEnding) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string a, b, c;
    int last_key;
  };
  // End depends on the text: in "ab  " it stops at the blank after b, so c gives "abc ", but in
  // the full "abcde" it stops on e. Left then goes to d, Q and R give "abcQR", and S falls into
  // the next field. The Esc after F1 does not end the form, as the Q after it is still typed and
  // stored.
  const Case cases[] = {
      {"Enter through every field ends after the last", {k::Enter, k::Enter, k::Enter}, "abcde", "xyz", "    ",
       k::Enter},
      {"Down does as Enter", {k::Down, k::Down, k::Down}, "abcde", "xyz", "    ", k::Down},
      {"typing overwrites from the start", {'Q', k::Enter, 'R', k::Enter, k::Enter}, "Qbcde", "Ryz", "    ",
       k::Enter},
      {"the last character moves on to the next field", {'1', '2', '3', '4', '5', 'p', k::Enter, k::Enter},
       "12345", "pyz", "    ", k::Enter},
      {"and in the last field ends the form", {k::Enter, k::Enter, 'w', 'x', 'y', 'z'}, "abcde", "xyz", "wxyz",
       'z'},
      {"Esc keeps the field being edited and the ones left", {'Q', k::Enter, 'R', k::Esc}, "Qbcde", "xyz", "    ",
       k::Esc},
      {"PgDn stores the field and ends", {'Q', k::Enter, 'R', k::PgDn}, "Qbcde", "Ryz", "    ", k::PgDn},
      {"PgUp too", {k::Enter, k::Enter, 'W', k::PgUp}, "abcde", "xyz", "W   ", k::PgUp},
      {"Up goes back a field and stores the one left", {k::Enter, 'R', k::Up, 'Q', k::PgDn}, "Qbcde", "Ryz", "    ",
       k::PgDn},
      {"Up at the first field stays", {k::Up, 'Q', k::Esc}, "abcde", "xyz", "    ", k::Esc},
      {"Right stops at the field's end", {k::Right, k::Right, k::Right, k::Right, k::Right, k::Right, 'Z', k::Esc},
       "abcdZ", "xyz", "    ", k::Esc},
      {"Right stops at the field's end (stored)",
       {k::Right, k::Right, k::Right, k::Right, k::Right, k::Right, k::PgDn}, "abcde", "xyz", "    ", k::PgDn},
      {"Left stops at its start", {k::Left, 'Q', k::PgDn}, "Qbcde", "xyz", "    ", k::PgDn},
      {"the last column typed moves on", {k::End, k::Left, 'Q', 'R', 'S', k::PgDn}, "abcQR", "Syz", "    ", k::PgDn},
      {"Home", {k::Right, k::Right, k::Home, 'Q', k::PgDn}, "Qbcde", "xyz", "    ", k::PgDn},
      {"Backspace", {k::Right, k::Right, k::Backspace, k::PgDn}, "acde ", "xyz", "    ", k::PgDn},
      {"Backspace at the start does nothing", {k::Backspace, k::PgDn}, "abcde", "xyz", "    ", k::PgDn},
      {"Del", {k::Right, k::Del, k::Del, k::PgDn}, "ade  ", "xyz", "    ", k::PgDn},
      {"End goes after the text", {k::Enter, k::Enter, 'a', 'b', k::Home, k::End, 'c', k::PgDn}, "abcde", "xyz",
       "abc ", k::PgDn},
      {"insert mode shifts right and drops the last", {k::Ins, 'Q', k::Ins, k::PgDn}, "Qabcd", "xyz", "    ", k::PgDn},
      {"F1 is not typed", {k::F1, k::Esc, 'Q', k::PgDn}, "Qbcde", "xyz", "    ", k::PgDn},
      {"other control keys are ignored", {k::Tab, k::F2, 'Q', k::PgDn}, "Qbcde", "xyz", "    ", k::PgDn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeFields f;
    // Each call adds to the keys already queued, so the case's order is kept.
    for (int key : c.keys) f.con.script({key});
    EXPECT_EQ(f.form.read(), c.last_key);
    EXPECT_EQ(f.st.BEE, c.last_key);
    EXPECT_EQ(f.a, c.a);
    EXPECT_EQ(f.b, c.b);
    EXPECT_EQ(f.c, c.c);
    // A form that ended too early would leave keys behind, even where the values happen to match.
    EXPECT_TRUE(f.con.script_done());
    // A case that turns insert mode on has to turn it off again, hence the second Ins in its keys.
    EXPECT_FALSE(f.st.insert_mode);
  }
}

TEST(Form, FieldsShowInTheInputColoursWithTheCursorInThem) {
  ThreeFields f;
  EXPECT_EQ(f.row(7, 10, 5), "abcde");
  EXPECT_EQ(f.attr(7, 10), f.st.colours.input);
  // Column 13 is the last of the four from column 10; column 14 must be untouched.
  EXPECT_EQ(f.attr(9, 13), f.st.colours.input);
  EXPECT_EQ(f.attr(9, 14), 0x07);
  f.keys({k::Enter, k::Right, 'Q', k::Esc});
  f.form.read();
  EXPECT_EQ(f.row(8, 10, 3), "xQz");  // as typed, though Esc did not store it
  EXPECT_EQ(f.b, "xyz");
  ASSERT_EQ(f.con.seen.size(), 4u);
  platform::Screen at_q;
  // Picture 2 is the wait for the third key: Enter has gone to row 8 and Right from column 10 to
  // 11, but Q is not typed yet.
  at_q.restore(f.con.seen[2]);
  EXPECT_EQ(at_q.cursor_row(), 8);
  EXPECT_EQ(at_q.cursor_col(), 11);
}

TEST(Form, EachFieldIsStoredWhenItIsLeft) {
  ScreenFixture f;
  std::vector<std::string> stored;
  core::Form form(f.st);
  form.get(5, 5, "AB", [&](const std::string& v) { stored.push_back("1:" + v); });
  form.get(6, 5, "CD", [&](const std::string& v) { stored.push_back("2:" + v); });
  // Up leaves the second field unchanged and still stores "CD"; Down then stores "xB" a second
  // time. The y is dropped by Esc, so there is no fourth entry.
  f.con.script({'x', k::Enter, k::Up, k::Down, 'y', k::Esc});
  form.read();
  EXPECT_EQ(stored, (std::vector<std::string>{"1:xB", "2:CD", "1:xB"}));
}

TEST(Form, FieldRefusedByItsCheckIsEditedAgain) {
  ScreenFixture f;
  std::vector<std::string> stored, checked;
  core::Form form(f.st);
  form.get(5, 5, "AB", [&](const std::string& v) { stored.push_back("1:" + v); });
  // The check goes with the field added just before it, so its place between the two get calls
  // matters.
  form.valid([&](const std::string& v) {
    checked.push_back(v);
    return v[0] != 'x';
  });
  form.get(6, 5, "CD", [&](const std::string& v) { stored.push_back("2:" + v); });
  // Refused by Enter, by filling the field, by Up and by PgDn, the cursor
  // back at the field's start each time; then right.
  f.con.script({'x', k::Enter, 'x', 'y', k::Up, k::PgDn, 'z', k::Enter, k::Esc});
  EXPECT_EQ(form.read(), k::Esc);
  // A refused text stays in the field: x and y make "xy", which Up and PgDn each offer again, and
  // z over its first character makes "zy", the first to pass.
  EXPECT_EQ(checked, (std::vector<std::string>{"xB", "xy", "xy", "xy", "zy"}));
  EXPECT_EQ(f.con.seen[2].col, 5) << "after the refusal by Enter";
  EXPECT_EQ(f.con.seen[4].col, 5) << "after the refusal of the filled field";
  EXPECT_EQ(stored, (std::vector<std::string>{"1:zy"})) << "nothing stored from a refused text";
  // Esc in a field with a check leaves without asking it.
  core::Form again(f.st);
  std::string value = "AB";
  again.get(5, 5, value);
  again.valid([&](const std::string&) { return false; });
  f.con.script({'x', k::Esc});
  again.read();
  EXPECT_EQ(value, "AB");
  EXPECT_EQ(checked.size(), 5u);
}

TEST(Form, InsertIndicatorWhereTheFormAsksForIt) {
  ScreenFixture f;
  // The indicator takes columns 60 to 62, so c, d and e are the letters it covers, while a, b, f
  // and g show that nothing beside it is touched.
  f.screen().put(0, 58, "abcdefg", 0x1F);
  std::string title = "          ";
  core::Form form(f.st);
  form.get(10, 37, title);
  form.show_insert_indicator(true);
  f.con.script({'a', k::Ins, 'b', k::Ins, 'c', k::Esc});
  form.read();
  auto seen_at = [&](size_t wait) {
    platform::Screen s;
    s.restore(f.con.seen[wait]);
    return s.text(0, 58, 7);
  };
  EXPECT_EQ(seen_at(0), "ab   fg");
  EXPECT_EQ(seen_at(2), "abIns" "fg");
  EXPECT_EQ(seen_at(4), "ab   fg");
  EXPECT_EQ(f.row(0, 58, 7), "abcdefg");  // given back when the form ends
  EXPECT_EQ(f.attr(0, 60), 0x1F);
}

TEST(Form, InsertModeLastsBeyondOneForm) {
  ScreenFixture f;
  std::string v = "abc";
  core::Form form(f.st);
  form.get(1, 1, v);
  f.con.script({k::Ins, k::Esc});
  form.read();
  EXPECT_TRUE(f.st.insert_mode);
  core::Form second(f.st);
  second.get(2, 1, v);
  EXPECT_EQ(f.row(0, 60, 3), "   ");  // not shown unless asked for
  // The mode left on by the first form makes Z push "abc" along; the width of three drops the c.
  f.con.script({'Z', k::PgDn});
  second.read();
  EXPECT_EQ(v, "Zab");
}

TEST(Form, NumericPictures) {
  struct Case {
    const char* name;
    const char* picture;
    long before;
    std::vector<int> keys;
    long after;
    std::string shown;
  };
  // The first digit clears the field and typing runs from the left, which is why Esc leaves "7  "
  // on the screen; storing aligns it right again. A refused letter does not count as that first
  // key, so 3 after a still replaces 640. "1-2" fills the field and so ends the form, but is no
  // number: 64 stays and is shown again. The twelve nines need a 64-bit long.
  const Case cases[] = {
      {"shown right-aligned", "###", 5, {k::Enter}, 5, "  5"},
      {"the first digit starts afresh", "###", 640, {'7', k::Enter}, 7, "  7"},
      {"typed to the end moves on", "##", 5, {'1', '2'}, 12, "12"},
      {"after a move the digits overwrite", "###", 640, {k::Right, '9', k::Enter}, 690, "690"},
      {"blank is 0", "###", 640, {' ', k::Enter}, 0, "  0"},
      {"letters are not taken", "###", 640, {'a', '3', k::Enter}, 3, "  3"},
      {"negative", "###", 1, {'-', '4', k::Enter}, -4, " -4"},
      {"not a number keeps the value", "###", 64, {'1', '-', '2'}, 64, " 64"},
      {"twelve digits", "############", 0, {'1', '0', '0', '0', '0', '0', k::Enter}, 100000, "      100000"},
      {"all twelve", "############", 0, {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9'}, 999999999999L,
       "999999999999"},
      {"Esc keeps the value", "###", 640, {'7', k::Esc}, 640, "7  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    long value = c.before;
    core::Form form(f.st);
    form.get_number(13, 46, value, c.picture);
    for (int key : c.keys) f.con.script({key});
    form.read();
    EXPECT_EQ(value, c.after);
    EXPECT_EQ(f.row(13, 46, static_cast<int>(std::string(c.picture).size())), c.shown);
  }
}

TEST(Form, NumberTooWideForItsPictureShowsAsterisks) {
  EXPECT_EQ(core::number_field_text(1234, 3), "***");
  // The sign takes a column too, so -12 just fits in three.
  EXPECT_EQ(core::number_field_text(-12, 3), "-12");
  EXPECT_EQ(core::number_field_text(0, 2), " 0");
}

TEST(Question, OneCharacterFieldAfterTheCentredQuestion) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool answered;
    std::string answer;
  };
  const Case cases[] = {
      {"Enter keeps the preset", {k::Enter}, true, "Y"},
      {"a letter is the answer at once", {'n'}, true, "n"},
      {"any character is taken", {'x'}, true, "x"},
      {"Esc at once", {k::Esc}, false, "Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    std::string answer = "Y";
    for (int key : c.keys) f.con.script({key});
    // The 13 characters of the question, a blank and the one-column field make 15, centred in 80
    // columns from column 32: the blank falls on 45 and the field on 46.
    EXPECT_EQ(core::ask(f.st, "Exit Vellix? ", answer, 3), c.answered);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(f.row(11, 32, 13), "Exit Vellix? ");
    EXPECT_EQ(f.attr(11, 46), f.st.colours.input);
    EXPECT_EQ(f.attr(11, 45), f.st.colours.standard);
    EXPECT_EQ(f.row(12, 36, 8), "{Y or N}");
  }
  // The answer keeps the case it was typed in, so both have to count as yes.
  EXPECT_TRUE(core::is_yes("y"));
  EXPECT_TRUE(core::is_yes("Y"));
  EXPECT_FALSE(core::is_yes("n"));
  EXPECT_FALSE(core::is_yes(""));
}

TEST(Question, WiderFieldsAndOtherHints) {
  ScreenFixture f;
  std::string af(4, ' ');
  // Two characters do not fill the four-column field, so Enter is needed here, and the answer
  // keeps its trailing blanks.
  f.con.script({'1', '2', k::Enter});
  EXPECT_TRUE(core::ask(f.st, "Vosk Number?", af, 5, "{ESC=Exit}"));
  EXPECT_EQ(af, "12  ");
  EXPECT_EQ(f.row(11, 31, 17), "Vosk Number? 12  ");
  EXPECT_EQ(f.row(12, 35, 10), "{ESC=Exit}");
}

}  // namespace
