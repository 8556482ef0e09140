// What a command line asks for: options anywhere after the subcommand,
// their values after a blank or "=", "--" ending the options.
#include <gtest/gtest.h>

#include "core/search_criteria.h"
#include "query/command_line.h"

namespace {

using query::Form;
using query::Request;
using query::Subcommand;

Request read(std::vector<std::string> args) { return query::read_command_line(args); }

// One request is read for each rule about where an option's value comes from. In the first, --file
// carries its value after "=" while --catalog and --threads take the next argument, and --csv
// takes none.
TEST(CommandLine, OptionsAnywhereWithTheirValues) {
  Request r = read({"find", "--csv", "--file=.zip", "--catalog", "/x/VOSKS.dat", "--threads", "1"});
  EXPECT_EQ(r.subcommand, Subcommand::Find);
  EXPECT_EQ(r.form, Form::Csv);
  EXPECT_EQ(r.criterion, core::kFile);
  EXPECT_EQ(r.text, ".zip");
  EXPECT_EQ(r.catalog, "/x/VOSKS.dat");
  EXPECT_EQ(r.threads, 1u);

  r = read({"find", "--title", "--json"});  // the value is the next argument, whatever it looks like
  EXPECT_EQ(r.text, "--json");
  // The form stays Columns because "--json" was already used up as the title to look for.
  EXPECT_EQ(r.form, Form::Columns);

  r = read({"find", "--free", "100000", "--json"});
  EXPECT_EQ(r.criterion, core::kSpace);
  EXPECT_EQ(r.free_bytes, 100000);
  EXPECT_EQ(r.form, Form::Json);

  // After "--" a leading dash no longer makes an option, so "-12" arrives as the disk; --json
  // still counts because it stands before it.
  r = read({"show", "--json", "--", "-12"});
  EXPECT_EQ(r.disk, "-12");
  EXPECT_EQ(r.form, Form::Json);

  r = read({"export", "DIR", "--format=json"});
  EXPECT_EQ(r.dir, "DIR");
  EXPECT_EQ(r.form, Form::Json);

  r = read({"help", "find"});
  EXPECT_EQ(r.subcommand, Subcommand::Help);
  EXPECT_EQ(r.topic, "find");
  EXPECT_EQ(read({"--help"}).subcommand, Subcommand::Help);
  EXPECT_EQ(read({"--version"}).subcommand, Subcommand::Version);
}

TEST(CommandLine, WhatCannotBeDone) {
  // The form is asked for differently by each subcommand: list refuses --format csv and export
  // refuses --csv. The row with --threads 0 also gives --code x, so a missing criterion cannot be
  // the reason it is refused.
  const std::vector<std::vector<std::string>> refused = {
      {"list", "extra"},       {"list", "--csv=yes"},       {"list", "--format", "csv"}, {"show"},
      {"show", "1", "2"},      {"find", "--title"},         {"find", "--title", " "},    {"find", "--free", "-1"},
      {"find", "--threads", "0", "--code", "x"},             {"export", "--format", "csv"},
      {"export", "--csv", "D"}, {"help", "help"},            {"help", "--csv"},           {"--nothing"},
  };
  for (const auto& args : refused) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    SCOPED_TRACE(line);
    EXPECT_THROW(read(args), query::UsageError);
  }
  EXPECT_TRUE(query::is_subcommand("list"));
  EXPECT_FALSE(query::is_subcommand("--csv"));
}

}  // namespace
