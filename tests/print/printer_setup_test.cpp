// The Printer SetUp screen: stored codes shown as numbers, entries typed
// as numbers or single characters, the blank Double High/Wide taking the
// Enlarged code, and entries that are no code refused on the spot.
#include <gtest/gtest.h>

#include "print/print.h"
#include "print/printer_codes.h"
#include "print_fixture.h"

namespace print_test {
namespace {

using platform::key::Enter;
using platform::key::Esc;
using platform::key::Home;
using platform::key::PgDn;

struct CodeCase {
  const char* entry;
  // The whole three-character field, the code followed by two blanks; no value means that the
  // entry is refused.
  std::optional<std::string> field;
};

// Blanks around an entry are ignored, but one inside it is not: " 77" is M, "1 5" is refused.
// Digits are read as a number, so "7" gives byte 7 and not the character 7. Code 0 is a real code,
// distinct from an entry left blank.
TEST(PrinterCodes, EntriesBecomeOneCodeCharacter) {
  const CodeCase cases[] = {
      {"77 ", "M  "},  {" 77", "M  "}, {"m  ", "m  "},   {"15 ", "\x0F  "}, {"0  ", std::string("\0  ", 3)},
      {"255", "\xFF  "}, {"7  ", "\x07  "}, {"   ", "   "}, {" @ ", "@  "},  {"256", std::nullopt},
      {"mm ", std::nullopt}, {"1 5", std::nullopt}, {"-1 ", std::nullopt}, {"7m ", std::nullopt},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(print::code_field(c.entry), c.field) << '"' << c.entry << '"';
}

// The way back from field to entry. A code typed as a letter returns as its number, M as 77, and a
// blank field stays blank instead of showing 32.
TEST(PrinterCodes, StoredCodesShowAsTheirNumbers) {
  EXPECT_EQ(print::code_entry("M  "), "77 ");
  EXPECT_EQ(print::code_entry("\x0F  "), "15 ");
  EXPECT_EQ(print::code_entry("\xFF  "), "255");
  EXPECT_EQ(print::code_entry(std::string("\0  ", 3)), "0  ");
  EXPECT_EQ(print::code_entry("   "), "   ");
}

// PRINT.SET's fields in the order of the SetUp screen.
const char* const kFields[] = {"ELITE", "PICA", "DW", "DH", "CONDEN", "SU", "LF"};

struct SetupFixture : PrintFixture {
  // PRINT.SET with these seven fields (ELITE .. LF), as stored.
  void codes(const std::vector<std::string>& fields) {
    xbase::DbfTable t(home / "PRINT.SET");
    // Starts from a copy of the whole record, so fields other than the seven keep their bytes when
    // it is written back.
    std::string rec(t.record(1), t.record_length());
    for (size_t i = 0; i < fields.size(); ++i)
      xbase::store_value(rec.data(), *t.field(kFields[i]), xbase::Value::text(fields[i]));
    t.write_record(1, rec.data());
  }
  // Opens the table anew, so the answer comes from the file and not from the screen's variables.
  // Trailing blanks are kept, which is why expected values are three characters long.
  std::vector<std::string> stored() {
    xbase::DbfTable t(home / "PRINT.SET");
    std::vector<std::string> out;
    for (const char* f : kFields) out.emplace_back(xbase::field_bytes(t.record(1), *t.field(f)));
    return out;
  }
  // The keys are queued first, since run works through the screen until it is left.
  bool setup(std::initializer_list<int> keys) {
    con.keys(keys);
    return run(print::PRINT);
  }
};

TEST(PrinterSetup, ScreenShowsTheStoredCodesAsNumbers) {
  SetupFixture fx;  // the factory codes: M, P, 14, W, 15, S, A
  fx.setup({});
  EXPECT_EQ(fx.row(2, 29, 47), "Enter Either Number Or Letter For Code Required");
  EXPECT_EQ(fx.row(3, 29, 47), "        ie 12 CPI: = 77 or 12 CPI = m          ");
  EXPECT_EQ(fx.row(4, 29, 47), std::string(18, ' ') + "PageDown=Done" + std::string(16, ' '));
  // 219 is \xDB, the full block of code page 437, here part of the frame's shadow.
  EXPECT_EQ(fx.ch(2, 77), 219);
  EXPECT_EQ(fx.ch(5, 78), 219);
  EXPECT_EQ(fx.row(6, 29, 50), std::string(50, '\xDB'));
  EXPECT_EQ(fx.row(11, 19, 23), "\xC9\xCD\xCD\xCD}Printer SetUp{\xCD\xCD\xCD\xBB");
  EXPECT_EQ(fx.row(19, 19, 23), "\xC8" + std::string(21, '\xCD') + "\xBC");
  EXPECT_EQ(fx.row(20, 20, 24), std::string(24, '\xDB'));
  EXPECT_EQ(fx.row(12, 42, 2), "\xDB\xDB");
  const char* rows[] = {"12 cpi:           77 ", "10 cpi:           80 ", "Enlarged:         14 ",
                        "Double High/Wide: 87 ", "Condensed:        15 ", "Sub Script:       83 ",
                        "n/72 Line Feed:   65 "};
  // The label takes 18 columns from column 20, so the three-character entry begins at column 38,
  // where the cursor is expected below.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fx.row(12 + i, 20, 21), rows[i]);
  EXPECT_EQ(fx.attr(12, 38), fx.st.colours.input);
  EXPECT_EQ(fx.screen().cursor_row(), 12);
  EXPECT_EQ(fx.screen().cursor_col(), 38);
}

// A third character fills the field and moves on by itself, so the m and the three blanks need no
// Enter, while 15 does. Cleared Double High/Wide takes byte 14 from Enlarged; the blank n/72 field
// has no such fallback and stays blank.
TEST(PrinterSetup, NumbersLettersAndTheBlankDoubleHighWide) {
  SetupFixture fx;
  fx.codes({"M", "P", "\x0E", "W", " ", "S", ""});
  EXPECT_EQ(fx.row(16, 38, 3), "   ") << "a code not set shows blank";
  // 12 cpi: the letter m; 10 cpi and Enlarged left as they are; Double
  // High/Wide cleared; Condensed 15; Sub Script left; n/72 left blank.
  EXPECT_TRUE(fx.setup({'m', ' ', ' ', Enter, Enter, ' ', ' ', ' ', '1', '5', Enter, Enter, Enter}));
  EXPECT_EQ(fx.stored(), (std::vector<std::string>{"m  ", "P  ", "\x0E  ", "\x0E  ", "\x0F  ", "S  ", "   "}));
  EXPECT_EQ(fx.st.ws.current_number(), 5) << "PRINT.SET stays open in area 5";
  // A separate DBF reader checks the file too, so a mistake shared by this program's reading and
  // writing would show. It drops trailing blanks, which leaves the last field empty.
  const std::string peer = testing_support::run_command(
      "/usr/bin/python3 " + (testing_support::source_dir() / "tests/peers/dbf_read.py").string() + " dbfread " +
      (fx.home / "PRINT.SET").string());
  EXPECT_NE(peer.find("R 0|m|P|\x0E|\x0E|\x0F|S|\n"), std::string::npos) << peer;
}

// Accepting the screen turns each number shown back into its byte: M appears as 77 and must be
// stored as M again, not as the text 77.
TEST(PrinterSetup, UnchangedCodesAreStoredAgainAsTheyWere) {
  SetupFixture fx;
  EXPECT_TRUE(fx.setup({PgDn}));
  EXPECT_EQ(fx.stored(), (std::vector<std::string>{"M  ", "P  ", "\x0E  ", "W  ", "\x0F  ", "S  ", "A  "}));
}

TEST(PrinterSetup, AnEntryThatIsNoCodeIsRefusedAndEditedAgain) {
  SetupFixture fx;
  // Put there to see that the prompt covers it and that it returns afterwards.
  fx.screen().put(24, 0, "Configure Program For Your Printer", fx.st.colours.standard);  // the menu's message
  // 300 fills 12 cpi and is refused; a key; then 66 at the field's start
  // and Esc on 10 cpi with a half-typed entry.
  EXPECT_TRUE(fx.setup({'3', '0', '0', 'x', '6', '6', ' ', '1', '2', Esc}));
  ASSERT_GE(fx.con.seen.size(), 4u);
  platform::Screen refused;
  // seen holds the screen at each wait for a key: 0 to 2 belong to the digits of 300, 3 to the x
  // that answers the refusal, 4 to the first 6.
  refused.restore(fx.con.seen[3]);
  EXPECT_EQ(refused.text(11, 4, 72), padded(std::string(11, ' ') + "Enter A Number From 0 To 255 Or A Single Character", 72));
  // The prompt has 28 characters and the menu's message 34, so without blanking the row its last 6
  // would show.
  EXPECT_EQ(refused.text(24, 0, 80), padded("Press any key to continue...", 80)) << "no tail of the message under it";
  platform::Screen after;
  after.restore(fx.con.seen[4]);
  EXPECT_EQ(after.text(12, 20, 21), "12 cpi:           300") << "the form again, the entry as typed";
  EXPECT_EQ(after.text(11, 19, 4), "\xC9\xCD\xCD\xCD");
  EXPECT_EQ(after.text(24, 0, 34), "Configure Program For Your Printer");
  EXPECT_EQ(after.cursor_row(), 12);
  EXPECT_EQ(after.cursor_col(), 38) << "at the field's start";
  // 66 typed over 300 is B, and it is stored although the screen was left with Esc. The half-typed
  // 12 is dropped and 10 cpi keeps its P.
  EXPECT_EQ(fx.stored(), (std::vector<std::string>{"B  ", "P  ", "\x0E  ", "W  ", "\x0F  ", "S  ", "A  "}));
}

// The screen writes PRINT.SET and leaves the code variables alone. A change reaches them at the
// next load_printer_codes, so code that prints must load first to use it.
TEST(PrinterSetup, ChangeIsSeenWhenTheCodesAreLoadedNextTime) {
  SetupFixture fx;
  print::load_printer_codes(fx.st);
  EXPECT_EQ(fx.st.CPI, "M  ");
  fx.setup({'m', ' ', ' ', PgDn});
  EXPECT_EQ(fx.st.CPI, "M  ") << "the variables keep the codes read before";
  print::load_printer_codes(fx.st);
  EXPECT_EQ(fx.st.CPI, "m  ");
  EXPECT_EQ(fx.st.DDW, "\x0E  ");
  EXPECT_EQ(fx.st.LFED, "A  ");
}

}  // namespace
}  // namespace print_test
