// Room: values written stay, what is given back reads as zeros and takes
// no memory until written again, and moving hands the whole room over.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xbase/room.h"

namespace {

using xbase::Room;

// This process's resident memory in KB, from /proc/self/status.
long resident_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST(Room, GivesBackWholePagesOnly) {
  constexpr size_t kValues = 16 << 20;  // 64 MB of uint32_t
  Room<uint32_t> room(kValues);
  ASSERT_EQ(room.capacity(), kValues);
  const long before = resident_kb();
  for (size_t i = 0; i < kValues; ++i) room[i] = static_cast<uint32_t>(i + 1);
  room.resize(kValues);
  const long written = resident_kb();
  EXPECT_GT(written - before, 60 << 10) << "room takes memory as it is written";
  room.clear(1000, kValues - 1000);
  EXPECT_LT(resident_kb(), written - (60 << 10)) << "and gives it back";
  // The values outside the whole pages given back are as written.
  EXPECT_EQ(room[999], 1000u);
  EXPECT_EQ(room[kValues - 1000], kValues - 999);
  EXPECT_EQ(room[kValues / 2], 0u);
  room[kValues / 2] = 7;  // writable again
  EXPECT_EQ(room[kValues / 2], 7u);
  room.resize(10);
  room.fit();
  EXPECT_EQ(room[9], 10u);
  EXPECT_EQ(room.size(), 10u);
}

TEST(Room, MovesWhole) {
  Room<double> a(100);
  a[0] = 1.5;
  a.resize(1);
  Room<double> b = std::move(a);
  EXPECT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0], 1.5);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(a.data(), nullptr);
  a = std::move(b);
  EXPECT_EQ(a[0], 1.5);
  Room<double> none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.begin(), none.end());
}

}  // namespace
