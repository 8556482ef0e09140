// Every criterion's filter over a generated catalogue: the engine's scan
// (the filter compiled with its shortcuts, the records tested a block at a
// time) counts exactly the records the same filter passes evaluated node
// by node, record by record, for search texts taken from the catalogue
// itself and texts it does not hold, deleted records seen and hidden.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalog_generator.h"
#include "core/work_areas.h"
#include "find/criteria.h"
#include "support/test_support.h"
#include "xbase/expression.h"
#include "xbase/workspace.h"

namespace {

using Evaluation = xbase::Expression::Evaluation;
using xbase::Value;

constexpr uint32_t kDisks = 400;
constexpr uint32_t kLinesPerDisk = 30;

class CriteriaOnCatalogue : public ::testing::Test {
 protected:
  CriteriaOnCatalogue() : files(bench::generate_catalog(dir.path(), "DISKS", kDisks, kLinesPerDisk)) {
    ws.set_variables([this](std::string_view name) -> const Value* {
      auto it = variables.find(std::string(name));
      return it == variables.end() ? nullptr : &it->second;
    });
    // Every ninth record of both tables deleted, to be seen or hidden.
    for (core::Area area : {core::Area::Disks, core::Area::FileLines}) {
      xbase::WorkArea& a = ws.area(area);
      a.use(area == core::Area::Disks ? files.disks : files.lines);
      for (uint32_t r = 1; r <= a.lastrec(); r += 9) {
        a.go_to(r);
        a.delete_record();
      }
    }
  }

  // The records `filter` passes, record by record, node by node.
  uint32_t counted_by_nodes(core::Area area, const std::string& filter) {
    xbase::WorkArea& a = ws.area(area);
    ws.select(area);
    xbase::Expression slow = xbase::Expression::compile(filter, ws, Evaluation::Nodes);
    uint32_t passed = 0;
    for (uint32_t r = 1; r <= a.lastrec(); ++r) {
      a.go_to(r);
      if (!(ws.deleted_hidden() && a.deleted()) && slow.test()) ++passed;
    }
    return passed;
  }

  // Search texts for a criterion: pieces of what its table holds in the
  // searched columns (as the user would type them: its start, middle and
  // end, and all of it), one it does not hold, a blank, a letter, a digit.
  std::vector<std::string> typed_texts(core::Area area, const std::string& columns) {
    xbase::WorkArea& a = ws.area(area);
    ws.select(area);
    xbase::Expression field = xbase::Expression::compile(columns, ws, Evaluation::Nodes);
    std::vector<std::string> out = {"QQXQQ", " ", "A", "1"};
    for (uint32_t r = 1; r <= a.lastrec(); r += a.lastrec() / 40 + 1) {
      a.go_to(r);
      const std::string text(field.text());
      const size_t start = text.find_first_not_of(' ');
      if (start == std::string::npos) continue;
      const size_t end = text.find_last_not_of(' ') + 1;
      out.push_back(text.substr(start, 3));                                // its start
      out.push_back(text.substr(start + (end - start) / 3, 5));            // its middle
      out.push_back(text.substr(end > start + 3 ? end - 3 : start, 3));  // its end
      out.push_back(text.substr(start, end - start));                      // all of it
    }
    return out;
  }

  testing_support::TempDir dir;
  bench::GeneratedCatalog files;
  xbase::Workspace ws;
  std::map<std::string, Value> variables;
};

// The columns each text criterion searches, as typed text is found in them.
std::string searched_columns(const find::Criterion& c) {
  if (!c.columns.empty()) return std::string(c.columns);
  switch (c.choice) {
    case find::kTitle: return "title";
    case find::kNumber: return "tnum";
    case find::kRemark: return "rmk";
    case find::kCode: return "code";
    default: return "";
  }
}

TEST_F(CriteriaOnCatalogue, TheScanCountsWhatTheNodesPass) {
  for (bool hide_deleted : {false, true}) {
    ws.set_deleted(hide_deleted);
    for (const find::Criterion& c : find::criteria()) {
      if (c.filter.empty()) continue;
      const core::Area area = c.table == find::Searched::Disks ? core::Area::Disks : core::Area::FileLines;
      xbase::WorkArea& a = ws.area(area);
      std::vector<std::string> filters = {std::string(c.filter)};
      if (!c.columns.empty()) filters.push_back("selectn$upper(&er)");  // as the browser applies it again
      variables["ER"] = Value::text(std::string(c.columns));
      std::vector<std::pair<Value, Value>> selectn_and_af;  // SELECTN, AF
      if (c.choice == find::kSpace) {
        for (long bytes : {-1L, 0L, 1L, 100000L, 360000L, 1457664L, 99999999999L})
          selectn_and_af.emplace_back(Value::text(find::space_search_text(bytes)),
                                      Value::number(static_cast<double>(bytes)));
      } else {
        for (const std::string& typed : typed_texts(area, searched_columns(c)))
          selectn_and_af.emplace_back(Value::text(find::search_text(c, typed)), Value::text(typed));
      }
      for (const auto& [selectn, af] : selectn_and_af) {
        variables["SELECTN"] = selectn;
        variables["AF"] = af;
        for (const std::string& filter : filters) {
          SCOPED_TRACE(filter + " with SELECTN \"" + selectn.text() + "\"" +
                       (hide_deleted ? ", deleted hidden" : ""));
          const uint32_t expected = counted_by_nodes(area, filter);
          a.set_filter(filter);
          EXPECT_EQ(a.count(), expected);
          a.clear_filter();
        }
      }
    }
  }
}

}  // namespace
