// Quik Info SetUp: the screen in the popup's own box, the six lines stored
// as each is left, and F1 showing them at once after the form ends
// normally (and not after Esc).
#include <gtest/gtest.h>

#include "core/key_wait.h"
#include "core/settings_table.h"
#include "utils/quik_info_setup.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;

constexpr int kF1 = 28;

std::string forty(const std::string& s) { return base::pad_right(s, 40); }

struct Quik : UtilsFixture {
  Quik() {
    st.T1 = forty("old one");
    st.T2 = forty("old two");
  }
  // The popup as F1 shows it at the next key wait.
  platform::Screen popup() {
    con.keys({kF1, 'x', 'y'});
    core::key_wait(st);
    return seen(2);
  }
};

TEST(QuikInfoSetUp, TheScreenIsThePopupsBox) {
  Quik f;
  EXPECT_FALSE(f.utility(utils::QUIK));
  EXPECT_EQ(f.row(1, 1, 44), "\xC9" + std::string(10, '\xCD') + "}Quik Info SetUp{" + std::string(13, '\xCD') + "\xBB  ");
  for (int r = 2; r <= 9; ++r) EXPECT_EQ(f.row(r, 42, 3), "\xBA\xDB\xDB") << r;
  EXPECT_EQ(f.row(10, 1, 44), "\xC8\xCD\xCD]To Be Displayed When F1 Key Is Hit[" + std::string(2, '\xCD') + "\xBC\xDB\xDB");
  EXPECT_EQ(f.row(11, 2, 43), std::string(43, '\xDB'));
  EXPECT_EQ(f.row(2, 2, 40), std::string(40, ' '));
  for (int r = 3; r <= 8; ++r) EXPECT_EQ(f.attr(r, 2), f.st.colours.input) << r;
  EXPECT_EQ(f.st.ws.current_number(), 4) << "the form edits the settings record";
}

// Six lines, the fifth blank, the sixth filled to its 40th character; Enter
// on the last line ends the form, and F1 shows them at once.
TEST(QuikInfoSetUp, NewLinesShowAtOnce) {
  Quik f;
  const std::string full = "1234567890123456789012345678901234567890";
  f.con.text("Call Ann").key(k::Enter).text("Disks 1-40 in box A").key(k::Enter).text("x").key(k::Enter);
  f.con.text("y").key(k::Enter).key(k::Enter).text(full);
  ASSERT_TRUE(f.utility(utils::QUIK));
  const std::vector<std::string> lines = {forty("Call Ann"), forty("Disks 1-40 in box A"), forty("x"), forty("y"),
                                          forty(""), full};
  EXPECT_EQ((std::vector<std::string>{f.st.T1, f.st.T2, f.st.T3, f.st.T4, f.st.T5, f.st.T6}), lines);
  const core::SettingsRecord rec = core::read_settings(f.st);
  EXPECT_EQ(std::vector<std::string>(rec.tips.begin(), rec.tips.end()), lines);
  const platform::Screen shown = f.popup();
  EXPECT_EQ(shown.text(1, 15, 11), "}Quik Info{");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown.text(3 + i, 1, 42), "\xBA" + lines[i] + "\xBA") << i;
}

// Esc: the lines left before it are stored, the popup keeps the old ones
// until the next start.
TEST(QuikInfoSetUp, EscStoresTheLinesLeftButThePopupKeepsTheOldOnes) {
  Quik f;
  f.con.text("new one").key(k::Enter).text("half").key(k::Esc);
  ASSERT_TRUE(f.utility(utils::QUIK));
  const core::SettingsRecord rec = core::read_settings(f.st);
  EXPECT_EQ(rec.tips[0], forty("new one"));
  EXPECT_EQ(rec.tips[1], forty(""));
  EXPECT_EQ(f.st.T1, forty("old one"));
  EXPECT_EQ(f.popup().text(3, 2, 40), forty("old one"));
}

}  // namespace
}  // namespace utils_test
