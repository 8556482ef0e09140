// Evaluation allocates nothing once an expression has run once: a filter
// runs per record over tables of a million lines.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "expr_fake_scope.h"
#include "xbase/expression.h"

// AddressSanitizer brings its own operator new, which a replacement here
// would unpair from its delete; the count is taken in the plain build only.
#if defined(__SANITIZE_ADDRESS__)
#define EXPR_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EXPR_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef EXPR_COUNTS_ALLOCATIONS
#define EXPR_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
}  // namespace

#if EXPR_COUNTS_ALLOCATIONS
// Counts every allocation of this test program; the other tests do not look.
// GCC takes the malloc/free pair below for a mismatch once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using expr_test::FakeScope;
using xbase::Expression;
using xbase::Value;

TEST(ExprAlloc, EvaluationAllocatesNothingAfterTheFirstRecord) {
  if (!EXPR_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in the plain build";
  FakeScope scope;
  scope.add_area("FISKS", expr_test::kLineFields);
  scope.var("SELECTN") = Value::text("ZIP");
  scope.var("ER") = Value::text("upper(substr(l1,1,13))");
  scope.var("AF") = Value::number(3);
  const char* texts[] = {
      "selectn$upper(substr(l1,1,13))",
      "selectn$upper(&er)",
      "substr(l1,1,(len(selectn))) = selectn",
      "count > 0 .and. count <= af",
      "upper(trim(l1)) + str(count,7) + chr(16) + space(3) + lower(left(l1,4))",
      "str(count*1.5) + (l1 - right(l1,2))",
  };
  const std::string lines[] = {
      expr_test::file_line("PKZIP.EXE", "42,166", "03-01-93", "zip it"),
      expr_test::file_line("README.TXT", "1,024", "12-31-94", "read me first, then the rest of it"),
      expr_test::file_line("A", "1", "01-01-80", ""),
  };
  for (const char* text : texts) {
    Expression e = Expression::compile(text, scope);
    scope.set("L1", lines[1]);
    scope.set("COUNT", "1234567");
    e.value();  // buffers grow to this record's size
    for (int round = 0; round < 3; ++round) {
      for (const std::string& line : lines) {
        scope.set("L1", line);
        scope.set("COUNT", std::to_string(round));
        long before = allocations.load();
        if (e.type() == xbase::ValueType::Logical) e.test();
        else e.text();
        EXPECT_EQ(allocations.load(), before) << text << " on " << line;
      }
    }
  }
}

}  // namespace
