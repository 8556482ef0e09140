// The shortcuts the compiler takes for the shapes filters have: each
// filter compiled twice, once evaluated by the shortcut and once node by
// node, must give the same answer (or the same error) on every record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "expr_fake_scope.h"
#include "xbase/errors.h"
#include "xbase/expr_text.h"
#include "xbase/expression.h"

namespace {

using expr_test::FakeScope;
using xbase::Expression;
using xbase::Value;
using Evaluation = xbase::Expression::Evaluation;

// Every filter text the criteria use, the same with trims and macros, and
// comparisons of each field type with a variable.
const std::vector<std::string> kLineFilters = {
    "selectn$upper(substr(l1,1,13))",  "selectn$upper(substr(l1,32,40))",  "selectn$upper(substr(l1,24,9))",
    "selectn$upper(&er)",              "selectn$substr(l1,1,13)",          "selectn$upper(alltrim(substr(l1,32,40)))",
    "selectn$trim(upper(l1))",         "selectn$ltrim(substr(l1,24,9))",   "alltrim(selectn)$upper(left(l1,21))",
    "selectn$upper(right(l1,8))",      "'ZIP'$upper(l1)",                  "selectn$upper(l1) .or. 'A'$l1",
    "count>af",                        "count=af",                         "count<=af",
    "l1=selectn",                      "l1==selectn",                      "l1>=selectn",
    "substr(l1,1,3)$upper(substr(l1,1,13))",
};
// Each field named here is filled for every record in compare_on_random_records(); a filter on
// another field needs a line there too, or it is tried on one unchanging value.
const std::vector<std::string> kDiskFilters = {
    "selectn$upper(title)", "selectn$tnum", "selectn$upper(rmk) .or.selectn$upper(rmk2)", "selectn$upper(code)",
    "freez>af",             "freez<af",     "title<>selectn",
};

FakeScope line_scope() {
  FakeScope s;
  s.add_area("FISKS", expr_test::kLineFields);
  // The text that &er stands for in the filters: with it, selectn$upper(&er) reads as
  // selectn$upper(substr(l1,1,13)). Neither this scope nor disk_scope() sets SELECTN or AF; each
  // test sets the ones its filters use.
  s.var("ER") = Value::text("substr(l1,1,13)");
  return s;
}

FakeScope disk_scope() {
  FakeScope s;
  s.add_area("DISKS", expr_test::kDiskFields);
  return s;
}

// The answer of one evaluation: the result, or the error's text.
std::string answer(Expression& e) {
  try {
    return e.test() ? "T" : "F";
  } catch (const xbase::Error& err) {
    // The message itself is the answer, so the two ways must fail in the same words, not merely
    // both fail.
    return err.what();
  }
}

// Keeps the comparisons below meaningful: if a filter lost its shortcut, they would compare the
// nodes with themselves and still pass. shortcuts() counts the places in one expression, so the
// .or. of two searches gives 2.
TEST(ExprShortcuts, EveryCriterionTakesOne) {
  FakeScope lines = line_scope();
  lines.var("SELECTN") = Value::text("ZIP");
  lines.var("AF") = Value::number(1);
  for (const char* filter : {"selectn$upper(substr(l1,1,13))", "selectn$upper(substr(l1,32,40))",
                             "selectn$upper(substr(l1,24,9))", "selectn$upper(&er)"}) {
    EXPECT_EQ(Expression::compile(filter, lines).shortcuts(), 1) << filter;
    // The same filter compiled for nodes must have none, or it could not serve as the yardstick.
    EXPECT_EQ(Expression::compile(filter, lines, Evaluation::Nodes).shortcuts(), 0) << filter;
  }
  FakeScope disks = disk_scope();
  disks.var("SELECTN") = Value::text("ZIP");
  disks.var("AF") = Value::number(1);
  for (const char* filter : {"selectn$upper(title)", "selectn$tnum", "selectn$upper(code)", "freez>af"})
    EXPECT_EQ(Expression::compile(filter, disks).shortcuts(), 1) << filter;
  EXPECT_EQ(Expression::compile("selectn$upper(rmk) .or.selectn$upper(rmk2)", disks).shortcuts(), 2);
  // Shapes left to the general evaluator.
  for (const char* filter : {"selectn$lower(title)", "upper(title)$selectn", "af<freez", "count+0>af"})
    EXPECT_EQ(Expression::compile(filter, disks).shortcuts(), 0) << filter;
}

// The expected answer is written out in each row, so a mistake that both ways share is found here,
// which a comparison of the two cannot do.
struct Case {
  const char* filter;
  Value selectn;
  const char* field;
  std::string value;
  bool passes;
};

// Cases where a byte-wise shortcut could go wrong: case folding of letters
// only (the bytes next to them, code page 437 letters), the edges of the
// window, needles longer than it, empty and blank needles, trims.
TEST(ExprShortcuts, AgreeWithTheNodesOnTheEdges) {
  // The windows used on this line touch: columns 24 to 32 for one and 32 onwards for the other
  // share one column. A needle reaching over the edge, such as "-93 T" or "3 TAX", must therefore
  // fail in both.
  const std::string kLine = expr_test::file_line("A.TXT", "1,234", "10-23-93", "Tax office letter");
  // Upper-casing takes 32 from a letter's code. Done to every byte it would turn the backquote
  // into @ and { into [, which the rows with those needles catch; byte 82 hex must stay as it is
  // and not become 90. In the 13-column window the needle A to M just fits, while N, the 14th
  // letter, lies outside.
  const std::vector<Case> cases = {
      {"selectn$upper(substr(l1,1,13))", Value::text("ZIP"), "L1", "pkzip.exe", true},
      {"selectn$upper(substr(l1,1,13))", Value::text("zip"), "L1", "pkzip.exe", false},
      {"selectn$substr(l1,1,13)", Value::text("zip"), "L1", "pkzip.exe", true},
      {"selectn$substr(l1,1,13)", Value::text("ZIP"), "L1", "pkzip.exe", false},
      {"selectn$upper(substr(l1,1,13))", Value::text("@"), "L1", "A`B", false},
      {"selectn$upper(substr(l1,1,13))", Value::text("["), "L1", "A{B", false},
      {"selectn$upper(substr(l1,1,13))", Value::text("{"), "L1", "A{B", true},
      {"selectn$upper(substr(l1,1,13))", Value::text("REN\x82"), "L1", "Ren\x82" "e", true},
      {"selectn$upper(substr(l1,1,13))", Value::text("REN\x90"), "L1", "Ren\x82" "e", false},
      {"selectn$upper(substr(l1,1,13))", Value::text("ABCDEFGHIJKLM"), "L1", "abcdefghijklm", true},
      {"selectn$upper(substr(l1,1,13))", Value::text("BCDEFGHIJKLMN"), "L1", "abcdefghijklmn", false},
      {"selectn$upper(substr(l1,1,13))", Value::text("ABCDEFGHIJKLMN"), "L1", "abcdefghijklmn", false},
      {"selectn$upper(substr(l1,1,13))", Value::text("M"), "L1", "abcdefghijklm", true},
      {"selectn$upper(substr(l1,1,13))", Value::text("N"), "L1", "abcdefghijklmn", false},
      {"selectn$upper(substr(l1,1,13))", Value::text(""), "L1", "", true},
      {"selectn$upper(substr(l1,1,13))", Value::text(" "), "L1", "A.TXT", true},
      {"selectn$upper(alltrim(substr(l1,1,13)))", Value::text(" "), "L1", "A.TXT", false},
      {"selectn$upper(alltrim(substr(l1,1,13)))", Value::text("T "), "L1", "A.TXT", false},
      {"selectn$upper(trim(l1))", Value::text(""), "L1", "", true},
      {"selectn$upper(ltrim(substr(l1,13,9)))", Value::text("1,"), "L1", kLine, true},
      {"selectn$upper(ltrim(substr(l1,13,9)))", Value::text(" 1"), "L1", kLine, false},
      {"selectn$upper(substr(l1,24,9))", Value::text("-93"), "L1", kLine, true},
      {"selectn$upper(substr(l1,24,9))", Value::text("-93 T"), "L1", kLine, false},
      {"selectn$upper(substr(l1,32,40))", Value::text(" TAX"), "L1", kLine, true},
      {"selectn$upper(substr(l1,32,40))", Value::text("3 TAX"), "L1", kLine, false},
      {"count>af", Value::text(""), "COUNT", "12", true},
      {"count=af", Value::text(""), "COUNT", "", false},
  };
  for (const Case& c : cases) {
    for (Evaluation how : {Evaluation::Shortcuts, Evaluation::Nodes}) {
      // A new scope for each run, so that no field or variable is left over from the row before.
      FakeScope scope = line_scope();
      scope.var("SELECTN") = c.selectn;
      scope.var("AF") = Value::number(3);
      scope.set(c.field, c.value);
      Expression e = Expression::compile(c.filter, scope, how);
      EXPECT_EQ(e.test(), c.passes) << c.filter << " with SELECTN=\"" << c.selectn.text() << "\" on \"" << c.value
                                    << (how == Evaluation::Nodes ? "\", node by node" : "\", by shortcut");
    }
  }
}

// Bytes a catalogue holds, and a few it should not: letters of both cases,
// digits, blanks, punctuation beside the letters' codes, code page 437.
char random_byte(std::mt19937& rng) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789      .,-@[`{_~\x82\x90\xA0\xE1";
  // The alphabet holds six blanks, so blanks come up more often than any other byte and give the
  // trims something to do.
  return alphabet[rng() % alphabet.size()];
}

std::string random_text(std::mt19937& rng, size_t length) {
  std::string s;
  for (size_t i = 0; i < length; ++i) s += random_byte(rng);
  return s;
}

// A needle: often a piece of the record (upper-cased or as it is), else
// random bytes, sometimes empty or with blanks around it.
Value random_needle(std::mt19937& rng, const std::string& record_text) {
  std::string n;
  // One needle in six is random bytes, one is empty, and the other four are cut from the record,
  // so that many searches succeed.
  switch (rng() % 6) {
    case 0: n = random_text(rng, 1 + rng() % 4); break;
    case 1: n = ""; break;
    default: {
      // The record text must not be empty, as its size is the divisor. A piece that starts near
      // the end comes out shorter than the length drawn, because substr() stops at the end of the
      // text.
      size_t from = rng() % record_text.size(), length = 1 + rng() % 6;
      n = record_text.substr(from, length);
      // Two pieces in three are upper-cased, so they can match under upper(); the rest keep their
      // case for filters that search the field as it is. Only a to z change, as in upper() itself.
      if (rng() % 3 != 0)
        for (char& c : n)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (rng() % 5 == 0) n = " " + n;
      if (rng() % 5 == 0) n += " ";
    }
  }
  if (rng() % 20 == 0) return Value::number(1);  // the wrong type: an error either way
  return Value::text(n);
}

void compare_on_random_records(FakeScope& scope, const std::vector<std::string>& filters, const char* field,
                               size_t width, unsigned seed) {
  // A fixed seed gives the same records on every run, so a failure can be repeated.
  std::mt19937 rng(seed);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_text(rng, width);
    scope.set(field, text);
    scope.var("SELECTN") = random_needle(rng, text);
    // One AF in four is a text, which makes the comparisons with numeric fields fail and puts
    // their errors to the test as well.
    scope.var("AF") = rng() % 4 == 0 ? Value::text("x") : Value::number(static_cast<double>(rng() % 200));
    const std::string number = std::to_string(rng() % 200);
    scope.set("COUNT", number);
    // The field's name tells which area is in use; the fields set here are those the disk filters
    // need. The string_view makes this a comparison of characters, where two plain pointers would
    // compare addresses.
    if (std::string_view(field) == "TITLE") {
      scope.set("FREEZ", number);
      scope.set("TNUM", random_text(rng, 4));
      scope.set("RMK", random_text(rng, 65));
      scope.set("RMK2", random_text(rng, 65));
      scope.set("CODE", random_text(rng, 3));
    }
    for (const std::string& f : filters) {
      // Compiled after this round's variables are set, so the compiler meets SELECTN and AF with
      // either type.
      Expression quick = Expression::compile(f, scope, Evaluation::Shortcuts);
      Expression slow = Expression::compile(f, scope, Evaluation::Nodes);
      // The first difference ends this function only; the caller still goes on to its next area.
      ASSERT_EQ(answer(quick), answer(slow)) << f << " on \"" << text << "\" with SELECTN \""
                                             << scope.var("SELECTN").text() << "\"";
    }
  }
}

TEST(ExprShortcuts, AgreeWithTheNodesOnRandomRecords) {
  FakeScope lines = line_scope();
  compare_on_random_records(lines, kLineFilters, "L1", 72, 1);
  FakeScope disks = disk_scope();
  compare_on_random_records(disks, kDiskFilters, "TITLE", 21, 2);
}

// A block of records tested at once gives what testing each does; the
// search text is taken once only when it cannot change from record to
// record.
TEST(ExprShortcuts, ABlockPassesWhatEachRecordPasses) {
  std::mt19937 rng(3);
  constexpr uint32_t kLength = 80, kCount = 500;
  std::string block;
  for (uint32_t i = 0; i < kCount; ++i) {
    std::string rec = (rng() % 7 == 0 ? "*" : " ") + random_text(rng, 72) + "    " + std::to_string(rng() % 100);
    rec.resize(kLength, ' ');
    if (i % 9 == 0) rec.replace(3, 3, "zIp");
    block += rec;
  }
  FakeScope scope = line_scope();
  scope.var("SELECTN") = Value::text("ZIP");
  scope.set("L1", "PKZIP.EXE");
  const char* slot = nullptr;
  // The scope's own record stands in for another area: `slot` is the one
  // the block's records are shown through.
  struct BlockScope : xbase::NameScope {
    FakeScope& inner;
    const char** slot;
    BlockScope(FakeScope& s, const char** p) : inner(s), slot(p) {}
    std::optional<xbase::FieldBinding> field(std::string_view alias, std::string_view name) override {
      auto b = inner.field({}, name);
      if (b && alias.empty()) b->record = slot;
      return b;
    }
    const Value* variable(std::string_view name) override { return inner.variable(name); }
  } blocks(scope, &slot);
  for (const char* filter : {"selectn$upper(substr(l1,1,13))", "selectn$upper(l1)", "'ZIP'$upper(alltrim(l1))",
                             "substr(l1,1,1)$upper(substr(l1,2,13))", "selectn$upper(fisks->l1) .and. count>50",
                             "selectn$upper(fisks->l1)"}) {
    for (bool skip_deleted : {false, true}) {
      Expression whole = Expression::compile(filter, blocks);
      Expression each = Expression::compile(filter, blocks, Evaluation::Nodes);
      std::vector<uint32_t> passed(kCount);
      const std::string padded = block + std::string(Expression::kBlockSlack, 'Z');  // read past, never taken
      const uint32_t n = whole.test_block(padded.data(), kCount, kLength, slot, skip_deleted, passed.data());
      std::vector<uint32_t> expected;
      for (uint32_t i = 0; i < kCount; ++i) {
        slot = block.data() + i * kLength;
        if (skip_deleted && *slot == '*') continue;
        if (each.test()) expected.push_back(i);
      }
      EXPECT_EQ(std::vector<uint32_t>(passed.begin(), passed.begin() + n), expected)
          << filter << (skip_deleted ? ", deleted skipped" : "");
      EXPECT_FALSE(expected.empty()) << filter;
    }
  }
}

// Every search kernel the processor runs finds, in a block of records,
// what the search finds in each record's columns on its own: windows of
// every width from 1 to 40 at the start, middle and end of the record,
// needles from the records themselves (of both cases, cut at the window's
// edges, as long as the window and longer), of one byte and of bytes the
// records do not hold; deleted records seen and passed over. The block
// has no byte more than the kernels may read past it (the sanitizer build
// tells a read beyond).
TEST(ExprShortcuts, EverySearchKernelFindsWhatEachRecordHolds) {
  std::mt19937 rng(11);
  constexpr uint32_t kLength = 80, kCount = 300;
  std::vector<char> block(kLength * kCount + xbase::expr::kSearchSlack);
  for (uint32_t i = 0; i < kCount; ++i) {
    std::string rec = (rng() % 5 == 0 ? "*" : " ") + random_text(rng, kLength - 1);
    std::copy(rec.begin(), rec.end(), block.begin() + i * kLength);
  }
  std::copy_n(std::string(xbase::expr::kSearchSlack, '~').begin(), xbase::expr::kSearchSlack,
              block.end() - xbase::expr::kSearchSlack);
  const std::vector<xbase::expr::SearchKernel> kernels = xbase::expr::usable_search_kernels();
  ASSERT_EQ(kernels.front(), xbase::expr::SearchKernel::Scalar);
  int rounds_with_finds = 0;
  for (int round = 0; round < 400; ++round) {
    const uint32_t width = 1 + rng() % 40, offset = 1 + rng() % (kLength - width);
    const std::string_view some(block.data() + (rng() % kCount) * kLength + offset, width);
    std::string needle;
    switch (rng() % 5) {
      case 0: needle = random_text(rng, 1 + rng() % 3); break;
      case 1: needle = std::string(some.substr(rng() % width)); break;            // to the window's end
      case 2: needle = std::string(some) + (rng() % 2 ? "x" : ""); break;        // all of it, or longer
      default: needle = std::string(some.substr(rng() % width, 1 + rng() % 6));
    }
    const bool upper = rng() % 2 == 0;
    if (upper && rng() % 3 != 0)
      for (char& c : needle)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const xbase::expr::Search search(needle, upper);
    for (bool skip_deleted : {false, true}) {
      std::vector<uint32_t> expected;
      for (uint32_t i = 0; i < kCount; ++i) {
        const char* rec = block.data() + i * kLength;
        if (!(skip_deleted && rec[0] == '*') && search.in(std::string_view(rec + offset, width))) expected.push_back(i);
      }
      rounds_with_finds += !expected.empty();
      for (xbase::expr::SearchKernel kernel : kernels) {
        std::vector<uint32_t> passed(kCount);
        const uint32_t n = search.in_records(block.data(), kCount, kLength, offset, width, skip_deleted, passed.data(),
                                             kernel);
        ASSERT_EQ(std::vector<uint32_t>(passed.begin(), passed.begin() + n), expected)
            << "kernel " << static_cast<int>(kernel) << ", \"" << needle << "\" in " << width << " columns at "
            << offset << (upper ? ", upper-cased" : "") << (skip_deleted ? ", deleted passed over" : "");
      }
    }
  }
  EXPECT_GT(rounds_with_finds, 400);  // of 800: most needles are found, some nowhere
}

TEST(ExprShortcuts, FailAsTheNodesFail) {
  FakeScope scope = disk_scope();
  scope.set("FREEZ", "5");
  for (const char* filter : {"selectn$upper(title)", "freez>af", "title>=selectn"}) {
    // Both variables have the wrong type for their filters: a number where text is searched or
    // compared, and the text "2" where FREEZ needs a number. The types are wrong before compiling,
    // so compiling must accept them and leave the error to the evaluation.
    scope.var("SELECTN") = Value::number(2);
    scope.var("AF") = Value::text("2");
    Expression quick = Expression::compile(filter, scope);
    Expression slow = Expression::compile(filter, scope, Evaluation::Nodes);
    const std::string error = answer(slow);
    // Checked first on the nodes' answer: without it, two equal answers of "T" or "F" would pass
    // as equal failures.
    EXPECT_NE(error.find("type mismatch"), std::string::npos) << filter << ": " << error;
    EXPECT_EQ(answer(quick), error) << filter;
  }
}

}  // namespace
