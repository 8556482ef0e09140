/*
 * Checks the bounded key queue and the scripted console that stands in for keyboard and mouse.
 * wait_key works through the script step by step, while poll_key returns only what can be had
 * without waiting, or 0. Scripted mouse steps run the installed handler, and the keys it puts go
 * through the same queue, so order and overflow are shared.
 */
#include "support/script_console.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::ScriptConsole;
using testing_support::ScriptEnded;

namespace {

TEST(KeyQueue, HoldsFifteenDropsTheSixteenthAndWraps) {
  KeyQueue q;
  for (int round = 0; round < 3; ++round) {  // the ring wraps on later rounds
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(q.put(static_cast<KeyWord>(0x100 + i)));
    // The refused word must not displace an older one: the 15 takes below still see 0x100 to 0x10E
    // in order.
    EXPECT_FALSE(q.put(keyword::Enter));
    EXPECT_EQ(q.size(), 15);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(q.take(), static_cast<KeyWord>(0x100 + i));
    EXPECT_FALSE(q.take().has_value());
    ASSERT_TRUE(q.put(keyword::Esc));
    ASSERT_EQ(q.take(), keyword::Esc);
  }
}

TEST(ScriptConsole, KeysArriveOneWaitAtATimeThenTheScriptEnds) {
  ScriptConsole con{key::Down, 'y'};
  con.text("Ab").key(key::F2);
  EXPECT_EQ(con.poll_key(), 0);  // a scripted key waits for a wait
  EXPECT_EQ(con.wait_key(), key::Down);
  EXPECT_EQ(con.wait_key(), 'y');
  EXPECT_EQ(con.wait_key(), 'A');
  EXPECT_EQ(con.wait_key(), 'b');
  EXPECT_EQ(con.wait_key(), key::F2);
  EXPECT_TRUE(con.script_done());
  EXPECT_THROW(con.wait_key(), ScriptEnded);
  EXPECT_EQ(con.poll_key(), 0);
  // Five waits returned a key and the sixth threw; it counts too, while polls do not.
  EXPECT_EQ(con.waits(), 6);
}

TEST(ScriptConsole, TypeAheadIsSeenByPolling) {
  ScriptConsole con;
  // Both type-ahead keys become visible once Enter has been taken, with no further wait.
  con.key(key::Enter).type_ahead(key::Esc).type_ahead('P');
  EXPECT_EQ(con.wait_key(), key::Enter);
  EXPECT_EQ(con.poll_key(), key::Esc);
  EXPECT_EQ(con.poll_key(), 'P');
  EXPECT_EQ(con.poll_key(), 0);
}

TEST(ScriptConsole, MouseStepsFeedTheDriverAndShareTheQueue) {
  ScriptConsole con;
  std::vector<unsigned> events;
  con.mouse().set_present(true);
  con.mouse().install(0x2B, [&](unsigned ev) {
    events.push_back(ev);
    if (ev & mouse_event::LeftPressed) con.queue().put(keyword::Enter);
  });
  con.key('a').mouse_step([](MouseDriver& m) { m.pressed(mouse_event::LeftPressed); }).key('b');
  con.mouse_step([](MouseDriver& m) { m.moved_cells(1, 0); });
  EXPECT_EQ(con.wait_key(), 'a');
  // The click comes before the next scripted key, through the queue.
  EXPECT_EQ(con.wait_key(), key::Enter);
  EXPECT_EQ(con.wait_key(), 'b');
  // The last step gives no key, so this wait runs the movement, finds the script finished and
  // throws; its events are recorded all the same.
  EXPECT_THROW(con.wait_key(), ScriptEnded);
  ASSERT_EQ(events.size(), 1u + 8u);  // one press, then 8 position events for one cell
  EXPECT_EQ(events.back(), mouse_event::Moved);

  // A full queue drops what the mouse puts in.
  ScriptConsole full;
  for (int i = 0; i < 15; ++i) full.type_ahead('x');
  full.mouse_step([&](MouseDriver&) { EXPECT_FALSE(full.queue().put(keyword::Enter)); });
  EXPECT_EQ(full.poll_key(), 'x');
  // One of the 15 was taken by the poll. A stored Enter would have left 15.
  EXPECT_EQ(full.queue().size(), 14);
}

}  // namespace
