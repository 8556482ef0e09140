#include "platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using Time = TerminalInput::Time;

namespace {

constexpr CanvasPlace kFits{true, 0, 0};
constexpr CanvasPlace kTooSmall{};

// What the program takes, key by key, while the console moves what waits
// into the queue between its takes.
std::string take_all(TerminalInput& input, KeyQueue& queue, MouseDriver& driver) {
  std::string taken;
  for (;;) {
    input.deliver(kFits, queue, driver);
    auto word = queue.take();
    if (!word) return taken;
    taken += static_cast<char>(*word & 0xFF);
  }
}

std::string letters(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(TerminalInput, APasteOfAnyLengthArrivesWholeAndInOrder) {
  TerminalInput input;
  KeyQueue queue;
  MouseDriver driver;
  const std::string paste = letters(200) + "0123456789";
  input.read(paste.substr(0, 130), Time{0}, kFits);  // two reads, as the terminal sent them
  input.read(paste.substr(130), Time{1}, kFits);
  input.deliver(kFits, queue, driver);
  EXPECT_EQ(queue.size(), 15);  // all the queue holds at once
  EXPECT_EQ(input.waiting(), 195u);
  EXPECT_EQ(take_all(input, queue, driver), paste);
  EXPECT_EQ(input.waiting(), 0u);
}

TEST(TerminalInput, MouseKeysComeInTurnAndAFullQueueDropsThem) {
  // The mouse module's part, in short: a left press puts Enter.
  struct Case {
    const char* name;
    size_t typed_before;
    std::string taken;
  } cases[] = {
      {"behind 14 keys the click is the 15th", 14, letters(14) + "\r" + "xy"},
      {"behind 15 keys the queue is full: the click is lost", 15, letters(15) + "xy"},
      {"behind 2 keys", 2, "ab\rxy"},
  };
  for (const auto& c : cases) {
    TerminalInput input;
    KeyQueue queue;
    MouseDriver driver;
    driver.install(mouse_event::LeftPressed, [&](unsigned) { queue.put(keyword::Enter); });
    input.read(letters(c.typed_before) + "\x1b[<0;5;5M" + "xy", Time{0}, kFits);
    EXPECT_EQ(take_all(input, queue, driver), c.taken) << c.name;
  }
}

TEST(TerminalInput, NothingReachesTheQueueWhileTheTerminalIsTooSmall) {
  TerminalInput input;
  KeyQueue queue;
  MouseDriver driver;
  int presses = 0;
  driver.install(mouse_event::LeftPressed, [&](unsigned) { ++presses; });
  input.read("ab", Time{0}, kFits);  // typed while the screen could be seen
  input.deliver(kTooSmall, queue, driver);
  EXPECT_TRUE(queue.empty());
  // A blind Esc, Y and a click on the notice: dropped.
  input.read("\x1b", Time{10}, kTooSmall);
  input.tick(Time{100}, kTooSmall);
  input.read("Y\x1b[<0;5;5M", Time{200}, kTooSmall);
  input.deliver(kTooSmall, queue, driver);
  EXPECT_TRUE(queue.empty());
  // Large enough again: what waited from before follows, then what is typed now.
  input.read("c", Time{300}, kFits);
  EXPECT_EQ(take_all(input, queue, driver), "abc");
  EXPECT_EQ(presses, 0);
}

TEST(TerminalInput, APointerSeenOnlyOnTheNoticeDoesNotMoveTheDriver) {
  TerminalInput input;
  KeyQueue queue;
  MouseDriver driver;
  int moves = 0;
  driver.install(mouse_event::Moved, [&](unsigned) { ++moves; });
  input.read("\x1b[<32;1;1M", Time{0}, kFits);  // dragging at (0,0)
  input.deliver(kFits, queue, driver);
  input.read("\x1b[<32;30;10M", Time{10}, kTooSmall);
  input.read("\x1b[<32;31;10M", Time{20}, kFits);  // the first report after: only a place
  input.deliver(kFits, queue, driver);
  EXPECT_EQ(moves, 0);
  input.read("\x1b[<32;32;10M", Time{30}, kFits);
  input.deliver(kFits, queue, driver);
  EXPECT_EQ(moves, 8);
}

}  // namespace
