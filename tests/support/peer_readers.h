// The readers we did not write, run over our files: python3-dbf and
// python3-dbfread read a table (tests/peers/dbf_read.py), Perl's
// XBase::Index walks an index (tests/peers/ntx_walk.pl).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"

namespace testing_support {

inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

inline std::string peer(const std::string& command) {
  int status = -1;
  std::string out = run_command(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

// The records as dbf_read.py prints them ("R flag|value|..."), from a
// copy named *.dbf (python3-dbf adds ".dbf" to any other name).
inline std::vector<std::string> peer_rows(const std::string& library, const std::filesystem::path& table,
                                          const std::string& encoding = "cp437") {
  TempDir dir;
  const std::filesystem::path copy = dir / "table.dbf";
  std::filesystem::copy_file(table, copy);
  std::vector<std::string> rows;
  for (const std::string& l : text_lines(peer("/usr/bin/python3 " +
                                            (source_dir() / "tests/peers/dbf_read.py").string() +
                                            " " + library + " " + copy.string() + " " + encoding)))
    if (l.starts_with("R ")) rows.push_back(l);
  return rows;
}

// The record numbers XBase::Index walks an index in; every key it gives
// must be the key of its record's field.
inline std::vector<uint32_t> peer_walk(const std::filesystem::path& index, const std::filesystem::path& table, const char* field) {
  xbase::DbfTable t(table);
  const xbase::FieldInfo& f = *t.field(field);
  const bool numeric = f.def.type == xbase::FieldType::Numeric;
  std::vector<uint32_t> recnos;
  for (const std::string& l : text_lines(peer("perl " + (source_dir() / "tests/peers/ntx_walk.pl").string() +
                                            " " + index.string() + (numeric ? " N" : " C")))) {
    const size_t tab = l.find('\t');
    const uint32_t recno = static_cast<uint32_t>(std::stoul(l.substr(tab + 1)));
    recnos.push_back(recno);
    if (recno == 0 || recno > t.record_count()) {
      ADD_FAILURE() << index << " names record " << recno;
      continue;
    }
    const std::string_view stored = xbase::field_bytes(t.record(recno), f);
    if (numeric)
      EXPECT_DOUBLE_EQ(std::stod(l.substr(0, tab)), xbase::parse_number(stored)) << l;
    else
      EXPECT_EQ(l.substr(0, tab), std::string(stored)) << l;
  }
  EXPECT_EQ(recnos.size(), t.record_count()) << index;
  return recnos;
}

}  // namespace testing_support
