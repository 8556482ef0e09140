// The filter and key texts the program itself uses, on records that must
// and must not pass them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr_fake_scope.h"
#include "xbase/expression.h"

namespace {

using expr_test::FakeScope;
using expr_test::file_line;
using xbase::Expression;
using xbase::Value;

// Runs filter and key texts over records built in a fake scope and compares the outcome with
// tables of expected results. Most filters go through check, which stores SELECTN, compiles the
// text once and then evaluates it for each row after writing one field. Filters that read two
// fields or another variable have their own loops. The last test looks at keys instead, checking
// the type, width and value an expression reports.
struct Row {
  std::string value;  // of the field the filter reads
  bool passes;
};

// One filter with one search text, tried on several records. A filter that does not read SELECTN,
// such as count > 0, still gets a text value there.
struct FilterCase {
  const char* filter;
  const char* field;  // the field each row sets
  Value selectn;
  std::vector<Row> rows;
};

// DISKS is the only area and therefore the current one, so field names need no alias. The record
// starts out all blank.
FakeScope disk_scope() {
  FakeScope s;
  s.add_area("DISKS", expr_test::kDiskFields);
  return s;
}

// Same idea for file lines: L1 holds the whole line and the filters cut columns out of it.
FakeScope line_scope() {
  FakeScope s;
  s.add_area("FISKS", expr_test::kLineFields);
  return s;
}

void check(FakeScope& scope, const FilterCase& c) {
  // Must come before compile, which refuses a text naming an unknown variable.
  scope.var("SELECTN") = c.selectn;
  Expression e = Expression::compile(c.filter, scope);
  for (const Row& r : c.rows) {
    // The expression is not compiled again: it has to see the new record contents by itself. The
    // value is padded to the field width, so a short row value is searched together with its
    // trailing blanks.
    scope.set(c.field, r.value);
    EXPECT_EQ(e.test(), r.passes) << c.filter << " on " << c.field << "=\"" << r.value << "\"";
  }
}

TEST(ExprFilters, DiskCriteria) {
  // In the Code choice substr cuts CODE to the length of SELECTN before comparing. For AB, the
  // code ABC becomes AB and passes, while A becomes A plus a blank and fails. A blank COUNT reads
  // as zero, so it fails count > 0.
  const std::vector<FilterCase> cases = {
      // A title search for game finds GAMES 1, Old Games and ENDGAME.
      {"selectn$upper(title)", "TITLE", Value::text("GAME"),
       {{"GAMES 1", true}, {"Old Games", true}, {"ENDGAME", true}, {"GAM ES", false}, {"", false}}},
      // Leading blanks of the search text are part of it.
      {"selectn$upper(title)", "TITLE", Value::text(" GAME"),
       {{"Old Games", true}, {"GAMES 1", false}, {"ENDGAME", false}}},
      // Number 12 finds 12, 112 and 1234, as typed (no upper-casing).
      {"selectn$tnum", "TNUM", Value::text("12"),
       {{"  12", true}, {" 112", true}, {"1234", true}, {"  21", false}, {"1 2 ", false}}},
      {"selectn$tnum", "TNUM", Value::text("a"), {{"  a1", true}, {"  A1", false}}},
      {"selectn$upper(code)", "CODE", Value::text("AB"),
       {{"abc", true}, {"XAB", true}, {"A B", false}}},
      {"count > 0", "COUNT", Value::text(""), {{"1", true}, {"1234567", true}, {"0", false}, {"-3", false}, {"", false}}},
      {"flag = chr(16)", "FLAG", Value::text(""), {{"\x10", true}, {"", false}, {"\x11", false}}},
      // The Code choice: CODE begins with SELECTN, case and leading blanks count.
      {"substr(code,1,(len(selectn))) = selectn", "CODE", Value::text("AB"),
       {{"ABC", true}, {"AB", true}, {"ab", false}, {"A", false}, {"XAB", false}}},
      {"substr(code,1,(len(selectn))) = selectn", "CODE", Value::text(" A"),
       {{" A1", true}, {"A1", false}}},
      {"substr(code,1,(len(selectn))) = selectn", "CODE", Value::text("ABC"),
       {{"ABC", true}, {"ABD", false}}},
  };
  for (const FilterCase& c : cases) {
    // A new scope for each case, so no field or variable is left over from the one before.
    FakeScope scope = disk_scope();
    check(scope, c);
  }
}

TEST(ExprFilters, RemarksOnEitherLine) {
  FakeScope scope = disk_scope();
  scope.var("SELECTN") = Value::text("BACKUP");
  // The operator is written with no blank after .or., and the text must still compile.
  Expression e = Expression::compile("selectn$upper(rmk) .or.selectn$upper(rmk2)", scope);
  struct { const char* rmk; const char* rmk2; bool passes; } rows[] = {
      {"weekly backup", "", true}, {"", "Backup of C:", true}, {"back up", "BACK-UP", false}, {"", "", false}};
  for (const auto& r : rows) {
    // Both fields are written for every row; otherwise a match from the previous row would remain
    // and let this one pass.
    scope.set("RMK", r.rmk);
    scope.set("RMK2", r.rmk2);
    EXPECT_EQ(e.test(), r.passes) << r.rmk << " / " << r.rmk2;
  }
}

TEST(ExprFilters, FreeSpace) {
  FakeScope scope = disk_scope();
  scope.var("AF") = Value::number(100000);
  Expression more = Expression::compile("freez>af", scope);
  Expression none = Expression::compile("freez<=0", scope);
  // 100000 is the boundary and must fail, since the comparison is strict. The 15 nines fill the
  // field completely, and a blank field counts as zero, so it passes freez<=0.
  struct { const char* freez; bool more; bool none; } rows[] = {
      {"100001", true, false},          {"100000", false, false}, {"99999", false, false},
      {"999999999999999", true, false}, {"0", false, true},       {"", false, true},
      {"-1", false, true},
  };
  for (const auto& r : rows) {
    scope.set("FREEZ", r.freez);
    EXPECT_EQ(more.test(), r.more) << r.freez;
    EXPECT_EQ(none.test(), r.none) << r.freez;
  }
  // The variable is read at each evaluation, not when compiled.
  scope.set("FREEZ", "5000");
  // 5000 is above 4999 but not above the earlier 100000, so a value kept from compile time would
  // make the test below fail.
  scope.var("AF") = Value::number(4999);
  EXPECT_TRUE(more.test());
}

TEST(ExprFilters, FileLineCriteria) {
  // The rows sit on the edges of the column ranges. A 12-character name and a 9-character size
  // touch, so columns 12 and 13 read T3. The description starts in column 33 and substr(l1,32,40)
  // ends in column 71: a z after 38 dots lands in column 71 and is found, after 39 dots it lands
  // in column 72 and is missed.
  const std::vector<FilterCase> cases = {
      {"selectn$upper(substr(l1,1,13))", "L1", Value::text("ZIP"),
       {{file_line("PKZIP.EXE", "42,166", "03-01-93", ""), true},
        {file_line("FILES.ZIP", "1,024", "03-01-93", ""), true},
        {file_line("README.TXT", "12", "03-01-93", "unzip first, zip later"), false}}},
      // Column 13 is the first column of the size.
      {"selectn$upper(substr(l1,1,13))", "L1", Value::text("T3"),
       {{file_line("ABCDEFGH.TXT", "3,456,789", "03-01-93", ""), true},
        {file_line("ABCDEFGH.TXT", "12", "03-01-93", ""), false}}},
      // A date search for -93 finds every date that holds -93.
      {"selectn$upper(substr(l1,24,9))", "L1", Value::text("-93"),
       {{file_line("A.TXT", "1", "12-31-93", ""), true},
        {file_line("A.TXT", "1", " 1-05-93", ""), true},
        {file_line("A.TXT", "1", "12-31-94", "made in 12-31-93"), false}}},
      // The blank before the description is searched; its 40th character is not.
      {"selectn$upper(substr(l1,32,40))", "L1", Value::text(" SET"),
       {{file_line("A.TXT", "1", "12-31-93", "setup notes"), true},
        {file_line("A.TXT", "1", "12-31-93", "the setup"), true},
        {file_line("A.TXT", "1", "12-31-93", "reset"), false}}},
      {"selectn$upper(substr(l1,32,40))", "L1", Value::text("Z"),
       {{file_line("A.TXT", "1", "12-31-93", std::string(38, '.') + "z"), true},
        {file_line("A.TXT", "1", "12-31-93", std::string(39, '.') + "z"), false}}},
  };
  for (const FilterCase& c : cases) {
    FakeScope scope = line_scope();
    check(scope, c);
  }
}

TEST(ExprFilters, ColumnExpressionThroughMacro) {
  FakeScope scope = line_scope();
  scope.var("SELECTN") = Value::text("ZIP");
  const char* columns[] = {"upper(substr(l1,1,13))", "upper(substr(l1,32,40))", "upper(substr(l1,24,9))"};
  // Lower case on purpose of the check: ZIP is found only because each column text applies upper.
  const std::string line = file_line("pkzip.exe", "42,166", "03-01-93", "zip it");
  scope.set("L1", line);
  for (const char* er : columns) {
    // Set before compiling, because the macro text is expanded there; each column text therefore
    // gets its own compile.
    scope.var("ER") = Value::text(er);
    Expression direct = Expression::compile(std::string("selectn$") + er, scope);
    // The expanded text applies upper twice, which must give the same answer as the direct form.
    Expression macro = Expression::compile("selectn$upper(&er)", scope);
    Expression extract = Expression::compile(er, scope);
    EXPECT_EQ(macro.test(), direct.test()) << er;
    EXPECT_EQ(extract.type(), xbase::ValueType::Character);
    // Searching the extracted column by hand must agree with the $ operator.
    EXPECT_EQ(extract.text().find("ZIP") != std::string_view::npos, direct.test()) << er;
  }
  // Only the date columns miss ZIP.
  scope.var("ER") = Value::text("upper(substr(l1,24,9))");
  // The loop only compares the forms with each other, so this fixes one result outright.
  EXPECT_FALSE(Expression::compile("selectn$upper(&er)", scope).test());
}

TEST(ExprFilters, IndexAndSortKeys) {
  FakeScope scope = disk_scope();
  scope.set("TNUM", "   7");
  scope.set("TITLE", "Games");
  scope.set("FREEZ", "1457664");
  // Widths follow from the fields: str(count,7)+tnum is 7 + 4 = 11. FakeScope compares names
  // exactly and stores them in upper case, so the lower-case title resolves only if the name is
  // folded before the lookup.
  struct { const char* key; xbase::ValueType type; int width; } keys[] = {
      {"TNUM", xbase::ValueType::Character, 4},   {"title", xbase::ValueType::Character, 21},
      {"CODE", xbase::ValueType::Character, 3},   {"FREEZ", xbase::ValueType::Numeric, 15},
      {"COUNT", xbase::ValueType::Numeric, 7},    {"upper(title)", xbase::ValueType::Character, 21},
      {"str(count,7)+tnum", xbase::ValueType::Character, 11},
  };
  for (const auto& k : keys) {
    Expression e = Expression::compile(k.key, scope);
    EXPECT_EQ(e.type(), k.type) << k.key;
    EXPECT_EQ(e.width(), k.width) << k.key;
  }
  // Leading blanks belong to a character key; trimming them would change how numbers in TNUM sort.
  EXPECT_EQ(Expression::compile("TNUM", scope).text(), "   7");
  EXPECT_EQ(Expression::compile("FREEZ", scope).number(), 1457664);

  // The keys of file sorting: columns of L1 as text.
  FakeScope lines = line_scope();
  lines.set("L1", file_line("GAME.EXE", "1,024", "12-31-93", "the game"));
  // The last key takes the extension. In GAME.EXE, substr(l1,2,8) starts at the A, so the dot is
  // at 4; adding 2 gives column 6, where EXE begins. Its start depends on the record, and the
  // expected width is -1 although the text has three characters.
  struct { const char* key; const char* text; int width; } sorts[] = {
      {"substr(l1,1,13)", "GAME.EXE     ", 13},  {"substr(l1,33,10)", "the game  ", 10},
      {"substr(l1,12,10)", "     1,024", 10},    {"substr(l1,23,10)", " 12-31-93 ", 10},
      {"substr(l1,at(\".\",substr(l1,2,8))+2,3)", "EXE", -1},
  };
  for (const auto& k : sorts) {
    Expression e = Expression::compile(k.key, lines);
    EXPECT_EQ(e.text(), k.text) << k.key;
    EXPECT_EQ(e.width(), k.width) << k.key;
  }
}

}  // namespace
