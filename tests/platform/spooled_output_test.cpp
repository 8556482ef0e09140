// Spooled output: what is handed over arrives whole and in order while the
// writer goes on; a reader that stops taking it does not hold up the one
// who hands it over; a write that fails is reported, not hidden.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/spooled_output.h"

namespace {

using platform::SpooledOutput;

// Everything that arrives at the pipe's other end, until it is closed.
std::string drain(int fd) {
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  return got;
}

TEST(SpooledOutput, HandsOnWholeAndInOrderWithoutWaitingForTheReader) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string expected;
  {
    SpooledOutput out(fds[1]);
    // Far more than a pipe holds, handed over while nobody reads: the calls
    // return at once, the bytes wait in memory.
    for (int i = 0; i < 64; ++i) {
      std::string buffer = out.empty_buffer();
      EXPECT_TRUE(buffer.empty());
      buffer.assign(64 << 10, static_cast<char>('a' + i % 26));
      expected += buffer;
      out.write(std::move(buffer));
    }
    std::string got;
    std::thread reader([&] { got = drain(fds[0]); });
    expected += "the last piece";
    EXPECT_TRUE(out.finish_with("the last piece"));
    close(fds[1]);
    reader.join();
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
  }
  close(fds[0]);
}

TEST(SpooledOutput, AFailedWriteIsReported) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int read_only = fds[0];  // writing to the pipe's reading end fails
  SpooledOutput out(read_only);
  out.write("lost");
  EXPECT_FALSE(out.finish());
  EXPECT_EQ(out.error_number(), EBADF);
  out.write("dropped as well");
  EXPECT_FALSE(out.finish());
  // Handed over whole at the end, by the caller itself: the same answer.
  SpooledOutput whole(read_only);
  EXPECT_FALSE(whole.finish_with("lost"));
  EXPECT_EQ(whole.error_number(), EBADF);
  close(fds[0]);
  close(fds[1]);
}

TEST(SpooledOutput, AnOutputHandedOverWholeAtTheEndIsWrittenByTheCaller) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    SpooledOutput out(fds[1]);
    EXPECT_TRUE(out.finish_with("three lines\nfound\nhere\n"));
    EXPECT_TRUE(out.finish_with(""));
  }
  close(fds[1]);
  EXPECT_EQ(drain(fds[0]), "three lines\nfound\nhere\n");
  close(fds[0]);
}

// A spool into a sink of its own that holds at most two buffers waiting:
// while the sink is held up, the third buffer after the one it writes
// waits for room; everything arrives in order once it goes on, and a sink
// that fails is reported with its errno.
TEST(SpooledOutput, ABoundedSpoolWaitsForRoomAndKeepsTheOrder) {
  std::mutex m;
  std::condition_variable changed;
  bool held = true, entered = false;
  std::string got;
  std::atomic<int> handed{0};
  {
    SpooledOutput out(
        [&](std::string_view bytes) {
          std::unique_lock<std::mutex> lock(m);
          entered = true;
          changed.notify_all();
          changed.wait(lock, [&] { return !held; });
          got.append(bytes);
          return 0;
        },
        2);
    std::thread writer([&] {
      for (char c : std::string("abcdef")) {
        out.write(std::string(3, c));
        ++handed;
      }
    });
    {
      std::unique_lock<std::mutex> lock(m);
      changed.wait(lock, [&] { return entered; });  // "aaa" taken, the sink held up
    }
    for (int i = 0; i < 2000 && handed < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(handed, 3) << "\"aaa\" in the sink, \"bbb\" and \"ccc\" waiting, \"ddd\" waits for room";
    {
      std::lock_guard<std::mutex> lock(m);
      held = false;
    }
    changed.notify_all();
    writer.join();
    EXPECT_TRUE(out.finish());
  }
  EXPECT_EQ(got, "aaabbbcccdddeeefff");
  SpooledOutput failing([](std::string_view) { return ENOSPC; }, 2);
  failing.write("lost");
  EXPECT_FALSE(failing.finish());
  EXPECT_EQ(failing.error_number(), ENOSPC);
}

}  // namespace
