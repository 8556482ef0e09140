// What each operator and function means, by tables of texts and results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr_fake_scope.h"
#include "xbase/errors.h"
#include "xbase/expression.h"

namespace {

using expr_test::FakeScope;
using xbase::Expression;
using xbase::Value;

// Compiles short expression texts against a made-up scope and compares what they evaluate to with
// a value built by T, S or N. The table tests hand their rows to run(), which builds one scope
// from sample_scope() and takes the rows in turn, so a row that throws is reported and the next
// still runs. The other tests hold the Expression themselves, because they ask for its type and
// width, or change the scope between two evaluations of the same compiled expression.
Value T(bool b) { return Value::logical(b); }
Value S(std::string s) { return Value::text(std::move(s)); }
Value N(double n) { return Value::number(n); }

struct Case {
  const char* text;
  Value result;
};

// Area MISC (current) and DISKS, one record each, and a few variables.
FakeScope sample_scope() {
  FakeScope s;
  // EMPTY gets no value below, so the row that reads it shows that a numeric field with nothing in
  // it gives 0.
  s.add_area("MISC", {{"NAME", xbase::FieldType::Character, 10, 0},
                      {"AMOUNT", xbase::FieldType::Numeric, 8, 2},
                      {"EMPTY", xbase::FieldType::Numeric, 5, 0},
                      {"OK", xbase::FieldType::Logical, 1, 0},
                      {"NO", xbase::FieldType::Logical, 1, 0},
                      {"MADE", xbase::FieldType::Date, 8, 0}});
  s.add_area("DISKS", expr_test::kDiskFields);
  // Five letters in a field ten wide: the field reads back with five trailing blanks, which the
  // rows for len(name), name == 'Games' and right(name,5) depend on.
  s.set("NAME", "Games");
  s.set("AMOUNT", "12.50");
  s.set("OK", "y");
  s.set("NO", "F");
  s.set("MADE", "19930105");
  // DISKS is not the current area, so its fields are set with the alias and read as disks->title.
  s.set("TITLE", "Disk title", "DISKS");
  s.set("COUNT", "42", "DISKS");
  s.var("SELECTN") = Value::text("GAM");
  // The same name as a field of the current area: a bare NAME gives the field, and only m-> or
  // memvar-> reaches this text.
  s.var("NAME") = Value::text("the variable");
  // Rows count on this being 10: limit-10 is a zero divisor, limit-7 a length of 3 and limit/4
  // gives 2.5.
  s.var("LIMIT") = Value::number(10);
  s.var("BEFORE") = Value::date("19921231");
  return s;
}

void run(const std::vector<Case>& cases) {
  FakeScope scope = sample_scope();
  for (const Case& c : cases) {
    // Inside the loop, so that an error from compiling or evaluating fails its own row only.
    try {
      Expression e = Expression::compile(c.text, scope);
      EXPECT_EQ(e.value(), c.result) << c.text << " gave " << e.value().text() << e.value().number();
    } catch (const xbase::Error& err) {
      ADD_FAILURE() << c.text << ": " << err.what();
    }
  }
}

// The right side sets the length: 'ABC' = 'AB' looks at two characters and holds, 'AB' = 'ABC'
// needs a third and fails, and an empty right side matches any text. The operators <>, != and #
// give the opposite of =, so 'ABC' <> 'AB' is false.
TEST(ExprSemantics, TextEqualityComparesAsManyCharactersAsTheRightSide) {
  run({
      {"'ABC' = 'AB'", T(true)},   {"'AB' = 'ABC'", T(false)},  {"'ABC' = ''", T(true)},
      {"'' = ''", T(true)},        {"'' = 'A'", T(false)},      {"'AB ' = 'AB'", T(true)},
      {"'AB' = 'AB '", T(false)},  {"'ab' = 'AB'", T(false)},   {"'ABC' <> 'AB'", T(false)},
      {"'ABC' != 'ABD'", T(true)}, {"'ABC' # 'AB'", T(false)},  {"'AB' <> 'ABC'", T(true)},
      // == is exact, trailing blanks included.
      {"'ABC' == 'AB'", T(false)}, {"'AB' == 'AB'", T(true)},   {"'AB ' == 'AB'", T(false)},
      {"name = 'Game'", T(true)},  {"name == 'Games'", T(false)}, {"name == 'Games     '", T(true)},
  });
}

// Ordering of texts follows the same rule as =: 'ABC' > 'AB' is false and 'ABC' >= 'AB' true,
// since the first two characters are equal and the third is not looked at. Bytes compare as
// unsigned, so chr(200) comes after 'z' (122), and false sorts before true. An empty text is
// contained in every text, the empty one included.
TEST(ExprSemantics, OrderingAndContainment) {
  run({
      {"'ABC' < 'ABD'", T(true)},  {"'AB' < 'ABC'", T(true)},  {"'ABC' < 'AB'", T(false)},
      {"'ABC' >= 'AB'", T(true)},  {"'ABC' > 'AB'", T(false)}, {"'B' > 'A'", T(true)},
      {"'a' > 'Z'", T(true)},      {"chr(200) > 'z'", T(true)}, {"'A' <= 'A'", T(true)},
      {"2 < 10", T(true)},         {"amount >= 12.5", T(true)}, {"amount > 12.5", T(false)},
      {"made > before", T(true)},  {"made = made", T(true)},  {"made < before", T(false)},
      {"ok = .T.", T(true)},       {"no < ok", T(true)},
      {"'lo' $ 'hello'", T(true)}, {"'LO' $ 'hello'", T(false)}, {"'' $ 'x'", T(true)},
      {"'' $ ''", T(true)},        {"'x' $ ''", T(false)},      {"'hello' $ 'lo'", T(false)},
  });
}

// Minus between texts moves the left side's trailing blanks to the end, so 'a  ' - 'b' is "ab  ".
// .and. binds tighter than .or.: .T. .or. .F. .and. .F. is true, where working from left to right
// would give false. .not. takes in the whole comparison after it.
TEST(ExprSemantics, ArithmeticLogicAndPrecedence) {
  run({
      {"'a' + 'b'", S("ab")},      {"'a  ' - 'b'", S("ab  ")},   {"name + '!'", S("Games     !")},
      {"1 + 2 * 3", N(7)},         {"(1 + 2) * 3", N(9)},        {"10 / 4", N(2.5)},
      {"-2 - -3", N(1)},           {"7 - 2 - 1", N(4)},          {"+5", N(5)},
      {"2 * 3 = 6", T(true)},      {".5 + 1.", N(1.5)},          {"-limit", N(-10)},
      {".T. .and. .F.", T(false)}, {".t..or..f.", T(true)},      {".not. .F.", T(true)},
      {"!.T.", T(false)},          {"!(1 = 2)", T(true)},        {".not. 1 = 2", T(true)},
      {".T. .or. .F. .and. .F.", T(true)}, {"1 < 2 .and. 'a' $ 'abc'", T(true)},
      {".Y. .AND. .n.", T(false)}, {"limit>1.and.limit<100", T(true)},
      // .and. and .or. do not evaluate what cannot change the result.
      {".F. .and. 1/(limit-10) > 0", T(false)}, {".T. .or. 1/(limit-10) > 0", T(true)},
  });
}

// Out-of-range arguments give a result, not an error. substr() takes a start of 0 as 1 and counts
// a negative one from the end, so -3 in 'hello' is the first l. chr() wraps at 256: 321 gives 65,
// 'A'. str() rounds halves away from zero, fills a width that is too small with asterisks, and
// takes width and decimals from a bare field, so str(amount) is 8 wide with 2 decimals. at() with
// an empty needle gives 0, although $ finds it.
TEST(ExprSemantics, Functions) {
  run({
      {"upper('aBc1 z')", S("ABC1 Z")}, {"lower('AbC')", S("abc")},
      {"upper(chr(130))", S("\x82")},
      {"substr('hello',2,3)", S("ell")}, {"substr('hello',2)", S("ello")},
      {"substr('hello',0,2)", S("he")},  {"substr('hello',-3,2)", S("ll")},
      {"substr('hello',6)", S("")},      {"substr('hello',2,-1)", S("")},
      {"substr('hello',4,10)", S("lo")}, {"substr(name,1,limit-7)", S("Gam")},
      {"len('abc ')", N(4)},             {"len('')", N(0)},            {"len(name)", N(10)},
      {"chr(65)", S("A")},               {"chr(16)", S("\x10")},       {"chr(321)", S("A")},
      {"trim('  a  ')", S("  a")},       {"rtrim(name)", S("Games")},  {"ltrim('  a  ')", S("a  ")},
      {"alltrim('  a b  ')", S("a b")},  {"alltrim('   ')", S("")},
      {"val('  12abc')", N(12)},         {"val('-3.5')", N(-3.5)},     {"val('')", N(0)},
      {"val('abc')", N(0)},              {"val('0x1A')", N(0)},        {"val('1e5')", N(1)},
      {"str(12)", S("        12")},      {"str(12,4)", S("  12")},     {"str(3.14159,6,2)", S("  3.14")},
      {"str(2.5,1)", S("3")},            {"str(-2.5,2)", S("-3")},     {"str(12345,3)", S("***")},
      {"str(1.5)", S("       1.5")},     {"str(amount)", S("   12.50")}, {"str(disks->count)", S("     42")},
      {"str(limit/4,5,1)", S("  2.5")},  {"str(0,3,1)", S("0.0")},
      {"at('l','hello')", N(3)},         {"at('z','hello')", N(0)},    {"at('','hello')", N(0)},
      {"left('hello',2)", S("he")},      {"left('hello',0)", S("")},   {"left('hi',5)", S("hi")},
      {"right('hello',3)", S("llo")},    {"right('hi',-1)", S("")},    {"right(name,5)", S("     ")},
      {"space(3)", S("   ")},            {"space(0)", S("")},          {"space(-2)", S("")},
  });
}

TEST(ExprSemantics, FieldsVariablesAndNames) {
  run({
      {"amount", N(12.5)},          {"empty", N(0)},              {"ok", T(true)},
      {"no", T(false)},             {"made", Value::date("19930105")},
      {"name", S("Games     ")},    {"m->name", S("the variable")}, {"MEMVAR->NAME", S("the variable")},
      {"field->name", S("Games     ")}, {"disks->title", S("Disk title           ")},
      {"DISKS->COUNT + 1", N(43)},  {"UPPER(Name)", S("GAMES     ")}, {"SubStr(NAME,1,1)", S("G")},
      {"selectn $ upper(name)", T(true)}, {"LIMIT", N(10)},
  });
}

// What an index key on the expression is as wide as.
TEST(ExprSemantics, ResultWidths) {
  FakeScope scope = sample_scope();
  // A width of -1 means that it cannot be known when compiling: trim() depends on the record, and
  // a variable may change, so substr(name,1,limit) has none even while LIMIT is 10. Known widths
  // are cut to what the field holds: substr(name,8) of ten characters leaves 3, and right(name,20)
  // leaves 10.
  struct { const char* text; xbase::ValueType type; int width; int decimals; } cases[] = {
      {"amount", xbase::ValueType::Numeric, 8, 2},       {"str(amount)", xbase::ValueType::Character, 8, 0},
      {"str(amount,5)", xbase::ValueType::Character, 5, 0}, {"str(limit)", xbase::ValueType::Character, 10, 0},
      {"space(3)", xbase::ValueType::Character, 3, 0},   {"chr(16)", xbase::ValueType::Character, 1, 0},
      {"left(name,3)", xbase::ValueType::Character, 3, 0}, {"right(name,20)", xbase::ValueType::Character, 10, 0},
      {"substr(name,8)", xbase::ValueType::Character, 3, 0}, {"substr(name,11)", xbase::ValueType::Character, 0, 0},
      {"upper(name)+'x'", xbase::ValueType::Character, 11, 0}, {"made", xbase::ValueType::Date, 8, 0},
      {"trim(name)", xbase::ValueType::Character, -1, 0}, {"selectn", xbase::ValueType::Nil, -1, 0},
      {"substr(name,1,limit)", xbase::ValueType::Character, -1, 0},
  };
  for (const auto& c : cases) {
    Expression e = Expression::compile(c.text, scope);
    EXPECT_EQ(e.type(), c.type) << c.text;
    EXPECT_EQ(e.width(), c.width) << c.text;
    EXPECT_EQ(e.decimals(), c.decimals) << c.text;
    // Only a character result with a known width can be measured; its text must fill that width
    // exactly, blanks included.
    if (c.width >= 0 && c.type == xbase::ValueType::Character) {
      EXPECT_EQ(int(e.text().size()), c.width) << c.text;
    }
  }
}

TEST(ExprSemantics, LogicalFieldLetters) {
  FakeScope scope;
  scope.add_area("A", {{"OK", xbase::FieldType::Logical, 1, 0}});
  Expression e = Expression::compile("ok", scope);
  for (const char* yes : {"T", "t", "Y", "y"}) {
    scope.set("OK", yes);
    EXPECT_TRUE(e.test()) << yes;
  }
  // An empty field and an unknown letter count as false and raise no error.
  for (const char* no : {"F", "f", "N", "n", "", "?"}) {
    scope.set("OK", no);
    EXPECT_FALSE(e.test()) << no;
  }
}

TEST(ExprSemantics, VariablesAreReadAtEachEvaluationAndMayChangeType) {
  FakeScope scope = sample_scope();
  Expression e = Expression::compile("selectn", scope);
  // A variable has no type at compile time, even though it holds a text at this moment.
  EXPECT_EQ(e.type(), xbase::ValueType::Nil);
  EXPECT_EQ(e.text(), "GAM");
  scope.var("SELECTN") = Value::number(55);
  EXPECT_EQ(e.number(), 55);
  // The number is not turned into text: asking for the wrong type is an error.
  EXPECT_THROW(e.text(), xbase::Error);

  // Compiled while SELECTN is a number, yet + must pick adding or joining at each evaluation: 55 +
  // 55 is 110, and after the change "ab" twice is "abab".
  Expression plus = Expression::compile("selectn + selectn", scope);
  EXPECT_EQ(plus.number(), 110);
  scope.var("SELECTN") = Value::text("ab");
  EXPECT_EQ(plus.text(), "abab");
}

TEST(ExprSemantics, NamesAreResolvedOnceWhenCompiled) {
  FakeScope scope;
  scope.add_area("FISKS", expr_test::kLineFields);
  scope.var("SELECTN") = Value::text("ZIP");
  Expression e = Expression::compile("selectn$upper(substr(l1,1,13))", scope);
  // Taken after compiling, which has done its lookups by now; the two evaluations below must add
  // none.
  int fields = scope.field_lookups, variables = scope.variable_lookups;
  for (const char* line : {"PKZIP.EXE", "README"}) {
    scope.set("L1", line);
    e.test();
  }
  EXPECT_EQ(scope.field_lookups, fields);
  EXPECT_EQ(scope.variable_lookups, variables);
}

TEST(ExprSemantics, ViewsFollowTheRecordPointer) {
  FakeScope scope = sample_scope();
  Expression e = Expression::compile("substr(name,2,3)", scope);
  EXPECT_EQ(e.text(), "ame");
  scope.set("NAME", "Xylophone");
  // The same compiled expression reads the record anew, so nothing from the first evaluation may
  // be kept.
  EXPECT_EQ(e.text(), "ylo");
  EXPECT_EQ(e.source(), "substr(name,2,3)");
}

}  // namespace
