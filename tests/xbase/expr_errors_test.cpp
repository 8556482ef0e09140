// Texts that must be refused with a readable fault, and texts that merely
// must not crash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expr_fake_scope.h"
#include "xbase/errors.h"
#include "xbase/expression.h"

namespace {

using expr_test::FakeScope;
using xbase::ErrorKind;
using xbase::Expression;
using xbase::Value;

// Compiles expression texts against a fake scope and checks that faults come out as xbase::Error,
// either from compile or from the later evaluation. The fixed tables pin down the error kind and
// part of the message, while the random texts at the end only have to finish or throw that one
// type. The tests share the scope built here, and several cases depend on its exact values.
// Variables are read when an expression runs, so a test can compile first and change them
// afterwards.
FakeScope scope_with_variables() {
  FakeScope s;
  s.add_area("FISKS", expr_test::kLineFields);
  s.var("SELECTN") = Value::text("ZIP");
  s.var("ER") = Value::text("upper(substr(l1,1,13))");
  // TypeFaultsWhenEvaluated subtracts 100000 from AF to get a zero divisor, so the two numbers
  // must stay equal.
  s.var("AF") = Value::number(100000);
  // Expands to itself, so the case &self can end only at the nesting limit.
  s.var("SELF") = Value::text("&self");
  // The case text &broken) supplies the closing parenthesis, giving upper(), and the message must
  // quote that expanded text.
  s.var("BROKEN") = Value::text("upper(");
  s.var("WIDE") = Value::text(std::string(300, 'x'));
  std::string wider;
  // WIDER is stored as 1,802 characters, but each &wide stands for 300, so the full text would be
  // 300 * 301 + 2 = 90,302 characters. The macros nest only two deep, so it is the length that
  // gets refused.
  for (int i = 0; i < 300; ++i) wider += "&wide+";
  s.var("WIDER") = Value::text(wider + "''");
  // The name exists but holds no value, so it resolves when compiled and the fault waits for
  // evaluation.
  s.var("UNSET") = Value();
  return s;
}

struct CompileError {
  std::string text;
  ErrorKind kind;
  std::string in_message;  // a part of what() that tells the user where or what
};

TEST(ExprErrors, RefusedWhenCompiled) {
  // Columns count from 1 and may point just past the end: upper( has six characters, so its
  // missing argument is reported at column 7. Faults between constants, such as 1/0 and
  // space(70000), are already refused by compile.
  const std::vector<CompileError> cases = {
      {"", ErrorKind::Expression, "empty expression"},
      {"   ", ErrorKind::Expression, "empty expression"},
      {"upper(", ErrorKind::Expression, "column 7"},
      {"substr(l1,1", ErrorKind::Expression, "expected ')' or ','"},
      {"(1 + 2", ErrorKind::Expression, "expected ')'"},
      {"1 + 2)", ErrorKind::Expression, "unexpected ')' at column 6"},
      {"'abc", ErrorKind::Expression, "unterminated string at column 1"},
      {"1 +", ErrorKind::Expression, "expected a value"},
      {"l1 l1", ErrorKind::Expression, "unexpected name l1"},
      {"l1 @ 2", ErrorKind::Expression, "unexpected character '@' at column 4"},
      {"selectn$", ErrorKind::Expression, "expected a value"},
      {"a->", ErrorKind::Expression, "expected a name after ->"},
      {". and.", ErrorKind::Expression, "unexpected character '.'"},
      {"foo(1)", ErrorKind::UndefinedName, "FOO"},
      {"nosuch", ErrorKind::UndefinedName, "NOSUCH"},
      {"selectn$upper(titel)", ErrorKind::UndefinedName, "TITEL"},
      {"disks->title", ErrorKind::UndefinedName, "DISKS->TITLE"},
      {"m->l1", ErrorKind::UndefinedName, "L1"},
      {"&nosuch", ErrorKind::UndefinedName, "NOSUCH"},
      {"&af", ErrorKind::Expression, "not text"},
      {"&self", ErrorKind::Expression, "nested too deeply"},
      {"&broken)", ErrorKind::Expression, "in: upper()"},
      {"&wider", ErrorKind::Expression, "macro expansion too long"},
      {"substr('a')", ErrorKind::Expression, "wrong number of arguments to SUBSTR"},
      {"str(1,2,3,4)", ErrorKind::Expression, "wrong number of arguments to STR"},
      {"len()", ErrorKind::Expression, "wrong number of arguments to LEN"},
      {"1 + 'a'", ErrorKind::Expression, "type mismatch in +"},
      {"'a' $ count", ErrorKind::Expression, "type mismatch in $"},
      {".not. l1", ErrorKind::Expression, "type mismatch in .NOT."},
      {"upper(count)", ErrorKind::Expression, "type mismatch in UPPER"},
      {"count = '1'", ErrorKind::Expression, "type mismatch in ="},
      {"count .and. .T.", ErrorKind::Expression, "type mismatch in .AND."},
      {"1/0", ErrorKind::Expression, "division by zero"},
      {"space(70000)", ErrorKind::Expression, "too long"},
      {std::string(300, '(') + "1" + std::string(300, ')'), ErrorKind::Expression, "nested too deeply"},
      {std::string(300, '-') + "1", ErrorKind::Expression, "nested too deeply"},
  };
  FakeScope scope = scope_with_variables();
  for (const CompileError& c : cases) {
    try {
      // An exception of any other type is not caught below; it ends the test as a failure and the
      // remaining texts are not tried.
      Expression::compile(c.text, scope);
      // Reached only if compile returned. The failure is recorded without leaving the loop, so the
      // next texts still run.
      ADD_FAILURE() << "compiled: " << c.text;
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.text << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

// The chain has no parentheses, so its size comes from the number of operands alone. The long one
// has 5,001 and must be refused; the short one has 501 and must still compile and evaluate.
TEST(ExprErrors, LongChainIsRefusedNotOverflowed) {
  FakeScope scope = scope_with_variables();
  std::string sum = "count";
  for (int i = 0; i < 5000; ++i) sum += "+count";
  EXPECT_THROW(Expression::compile(sum, scope), xbase::Error);
  std::string shorter = "count";
  for (int i = 0; i < 500; ++i) shorter += "+count";
  scope.set("COUNT", "2");
  // 501 operands of 2 each make 1002.
  EXPECT_EQ(Expression::compile(shorter, scope).number(), 1002);
}

// Each expression here compiles, and the fault must come from the evaluating call.
TEST(ExprErrors, TypeFaultsWhenEvaluated) {
  FakeScope scope = scope_with_variables();
  auto throws_expression = [](auto&& evaluate, const char* what) {
    try {
      evaluate();
      ADD_FAILURE() << what << " did not throw";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Expression) << what;
    }
  };
  Expression filter = Expression::compile("selectn$upper(substr(l1,1,13))", scope);
  // Overwrites the value the compiled filter already refers to; the filter is not compiled again,
  // so the type check has to happen at each run.
  scope.var("SELECTN") = Value::number(12);
  throws_expression([&] { filter.test(); }, "number $ text");
  scope.var("SELECTN") = Value::text("ZIP");
  // A fault must not spoil the expression: with text back in SELECTN the same object evaluates
  // again.
  EXPECT_NO_THROW(filter.test());

  Expression unset = Expression::compile("unset = 'a'", scope);
  throws_expression([&] { unset.test(); }, "unassigned variable");
  Expression key = Expression::compile("count", scope);
  // The result accessors do not convert: asking a numeric expression for a truth value or for text
  // is a fault.
  throws_expression([&] { key.test(); }, "test() on a number");
  throws_expression([&] { key.text(); }, "text() on a number");
  Expression text = Expression::compile("l1", scope);
  throws_expression([&] { text.number(); }, "number() on text");
  // With AF at 100000 the divisor is zero, but only at run time, so compile cannot refuse it as it
  // does 1/0.
  Expression divide = Expression::compile("count / (af - 100000)", scope);
  throws_expression([&] { divide.number(); }, "division by a zero variable");
}

// Random and cut-short texts either compile or are refused with xbase::Error;
// what compiles evaluates or is refused with xbase::Error.
TEST(ExprErrors, FuzzedTextsNeverCrash) {
  FakeScope scope = scope_with_variables();
  scope.set("L1", "PKZIP.EXE      42,166  03-01-93 zip it");
  scope.set("COUNT", "7");
  const std::vector<std::string> seeds = {
      "selectn$upper(substr(l1,1,13))",
      "selectn$upper(substr(l1,32,40))",
      "selectn$upper(substr(l1,24,9))",
      "selectn$upper(&er)",
      "substr(l1,1,(len(selectn))) = selectn",
      "count > 0 .and. .not. 'x' $ l1 .or. str(count,7,2) == \"  7.00\"",
      "af>count.or.at('.',l1)+val(substr(l1,13,9))<=-1.5*2/3",
      "left(l1,3)+right(l1,2)-space(2)+chr(65)+trim(l1)+ltrim(l1)+alltrim(lower(l1))",
      "m->af # 0 .and. field->count != 1 .and. fisks->count <> 2",
  };
  // Characters that occur more than once are drawn more often. The last two are bytes outside
  // printable ASCII, and 0xff is negative where char is signed.
  const std::string alphabet = "()$+-*/=<>!#,.&'\"  afcountl1selectnupper.and..or..not.0123456789TF\x01\xff";
  // A fixed seed gives the same texts on every run, so a failure can be repeated. Adding or moving
  // a draw changes all texts after it.
  std::mt19937 random(20261220);
  // There is nothing to assert: a refusal is swallowed, while a crash or another exception type
  // fails the test.
  auto attempt = [&](const std::string& text) {
    try {
      Expression e = Expression::compile(text, scope);
      e.value();
      if (e.type() == xbase::ValueType::Character) e.text();
    } catch (const xbase::Error&) {
    }
  };
  for (const std::string& seed : seeds) {
    // The bound is inclusive, so the cuts run from the empty text to the whole seed.
    for (size_t cut = 0; cut <= seed.size(); ++cut) attempt(seed.substr(0, cut));
    for (int round = 0; round < 300; ++round) {
      std::string text = seed;
      int edits = 1 + int(random() % 4);
      for (int i = 0; i < edits; ++i) {
        // The range includes the end, so an insert can append and the divisor is never zero, even
        // once the text is empty. Erasing and overwriting skip that position, so an edit may
        // change nothing.
        size_t at = random() % (text.size() + 1);
        char c = alphabet[random() % alphabet.size()];
        switch (random() % 3) {
          case 0: text.insert(text.begin() + at, c); break;
          case 1: if (at < text.size()) text.erase(at, 1); break;
          default: if (at < text.size()) text[at] = c; break;
        }
      }
      attempt(text);
    }
  }
  // Texts of 0 to 39 characters with no seed behind them.
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    size_t length = random() % 40;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    attempt(text);
  }
}

}  // namespace
