/*
 * Checks that GrowingFile hands on each byte once while a stream appends to the file, starting
 * before the file exists.
 */
#include "platform/growing_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/test_support.h"

using platform::GrowingFile;
using testing_support::TempDir;

TEST(GrowingFileTest, HandsOnOnlyWhatWasWrittenSinceTheLastRead) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "capture.ent";
  GrowingFile file(path);
  std::string got;
  auto take = [&](std::string_view bytes) { got += bytes; };

  file.read_new(take);  // not written yet
  EXPECT_EQ(got, "");

  std::ofstream out(path, std::ios::binary);
  // Without the flush the bytes could still sit in the stream's buffer when read_new looks. The
  // text stops in mid-line to show that unfinished lines are handed on too.
  out << "VELLIX ENTRIES 1\nT /" << std::flush;
  file.read_new(take);
  EXPECT_EQ(got, "VELLIX ENTRIES 1\nT /");

  got.clear();
  file.read_new(take);  // nothing new
  EXPECT_EQ(got, "");

  out << "\nE 0\n" << std::flush;
  file.read_new(take);
  EXPECT_EQ(got, "\nE 0\n");
}
