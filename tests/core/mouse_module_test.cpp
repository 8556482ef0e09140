/*
 * Checks how mouse events turn into key words, at two levels. The first fixture hands events
 * straight to the module, with a driver that supplies motion and wheel notches, and reads the keys
 * from its own queue. The second switches the mouse on and off through a core::State, acts on the
 * console's driver and reads the console's queue, so the handler in between is covered too. Both
 * empty the queue when they look, so a later check sees only the keys made since the last one.
 */
#include "core/mouse/mouse_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/state.h"
#include "platform/keys.h"
#include "platform/mouse_tracker.h"
#include "support/screen_fixture.h"

namespace {

namespace kw = platform::keyword;
namespace ev = platform::mouse_event;

// One driver event, as the module sees it: a movement with motion (h, v),
// a set of buttons, or wheel notches (negative: up).
struct Event {
  int h = 0, v = 0;
  unsigned buttons = 0;
  int notches = 0;
};
Event move(int h, int v) { return {h, v, 0}; }
Event click(unsigned buttons, int h = 0, int v = 0) { return {h, v, buttons}; }
// The Wheel bit keeps buttons from being zero; feed() would otherwise announce the event as a
// movement.
Event wheel(int notches) { return {0, 0, ev::Wheel, notches}; }
std::vector<Event> times(int n, Event e) { return std::vector<Event>(n, e); }
// Joins runs of events into one sequence. A single event goes through times(1, e) first, since
// both sides must be vectors.
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Takes words until the queue has none left, so the result is in the order they were put and the
// queue ends up empty.
std::vector<platform::KeyWord> drain(platform::KeyQueue& queue) {
  std::vector<platform::KeyWord> out;
  while (auto w = queue.take()) out.push_back(*w);
  return out;
}

class MouseModuleEvents : public ::testing::Test {
 protected:
  // Feeds one event straight to the module; the motion goes through the
  // driver's counters, which the module reads.
  void feed(const Event& e) {
    if (e.h || e.v) {
      // The ratio carries the size of the motion and the one-cell step only its sign: move(-5, 1)
      // sets 40 by 8 and steps by -1 and 1. A motion of (0, 0) skips this and reaches the module
      // as a bare Moved event.
      driver.set_ratio(std::abs(e.h) * 8, std::abs(e.v) * 8);
      driver.moved_cells(e.h > 0 ? 1 : (e.h < 0 ? -1 : 0), e.v > 0 ? 1 : (e.v < 0 ? -1 : 0));
    }
    // The notches go to the driver before the module is called, because on_events gets only the
    // event bits and must find the count there.
    if (e.notches) driver.turned_wheel(e.notches);
    // An event without bits of its own is sent as Moved. A click is passed on as it stands, so a
    // press that comes with a movement has to name Moved itself.
    module.on_events(e.buttons | (e.buttons ? 0u : ev::Moved), driver, queue);
  }
  std::vector<platform::KeyWord> keys() { return drain(queue); }
  platform::MouseDriver driver;  // no handler installed: events come from feed()
  platform::KeyQueue queue;
  core::MouseModule module;
};

TEST_F(MouseModuleEvents, EventsBecomeKeys) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<platform::KeyWord> keys;
  };
  // Ten movement events along one axis make an arrow, and each axis has its own countdown from 10.
  // In the restart case nine to the right leave 1, ten down give Down and set both back to 10, and
  // nine more to the right leave 1 again, hence no Right.
  const std::vector<Case> cases = {
      {"ten to the right make one arrow", times(10, move(5, 1)), {kw::Right}},
      {"nine make none", times(9, move(5, 1)), {}},
      {"twenty make two", times(20, move(5, 1)), {kw::Right, kw::Right}},
      {"left", times(10, move(-5, 1)), {kw::Left}},
      {"down", times(10, move(1, 5)), {kw::Down}},
      {"up", times(10, move(1, -5)), {kw::Up}},
      {"the tenth decides the direction", times(9, move(-5, 0)) + times(1, move(5, 0)), {kw::Right}},
      {"the tenth vertical decides too", times(9, move(0, 5)) + times(1, move(0, -5)), {kw::Up}},
      {"no motion counts as to the right", times(10, move(0, 0)), {kw::Right}},
      {"equal motion counts as horizontal", times(10, move(-3, 3)), {kw::Left}},
      {"separate countdowns", times(9, move(5, 0)) + times(1, move(0, 5)), {}},
      {"nine and nine make none", times(9, move(5, 0)) + times(9, move(0, 5)), {}},
      {"an arrow restarts both countdowns",
       times(9, move(5, 0)) + times(10, move(0, 5)) + times(9, move(5, 0)), {kw::Down}},
      {"and the restarted one counts ten again",
       times(9, move(5, 0)) + times(10, move(0, 5)) + times(10, move(5, 0)), {kw::Down, kw::Right}},
      {"left button is Enter", {click(ev::LeftPressed)}, {kw::Enter}},
      {"right button is Esc", {click(ev::RightPressed)}, {kw::Esc}},
      {"middle button is F1", {click(ev::MiddlePressed)}, {kw::F1}},
      {"left wins over right", {click(ev::LeftPressed | ev::RightPressed)}, {kw::Enter}},
      {"right wins over middle", {click(ev::RightPressed | ev::MiddlePressed)}, {kw::Esc}},
      {"a press with a movement counts alone",
       times(9, move(5, 0)) + times(1, click(ev::LeftPressed | ev::Moved, 5, 0)), {kw::Enter}},
      {"buttons leave the countdowns alone",
       times(9, move(5, 0)) + times(1, click(ev::RightPressed)) + times(1, move(5, 0)), {kw::Esc, kw::Right}},
      {"a wheel notch up is Up", {wheel(-1)}, {kw::Up}},
      {"a wheel notch down is Down", {wheel(1)}, {kw::Down}},
      {"one arrow per notch", {wheel(1), wheel(1), wheel(-1)}, {kw::Down, kw::Down, kw::Up}},
      {"the wheel leaves the countdowns alone",
       times(9, move(5, 0)) + times(1, wheel(-1)) + times(1, move(5, 0)), {kw::Up, kw::Right}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new module starts with full countdowns and the queue is emptied, so events left over from
    // one case cannot complete an arrow in the next.
    module = core::MouseModule{};
    queue.clear();
    for (const auto& e : c.events) feed(e);
    EXPECT_EQ(keys(), c.keys);
  }
}

TEST_F(MouseModuleEvents, FullQueueDropsTheKeyAndKeepsTheOthers) {
  // Fifteen keys fill the queue. The Enter, the Up and the Right made below find no room, and the
  // fifteen must come out unchanged and in order.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(queue.put(static_cast<platform::KeyWord>('a' + i)));
  feed(click(ev::LeftPressed));
  feed(wheel(-1));
  for (int i = 0; i < 10; ++i) feed(move(5, 0));
  std::vector<platform::KeyWord> expected;
  for (int i = 0; i < 15; ++i) expected.push_back(static_cast<platform::KeyWord>('a' + i));
  EXPECT_EQ(keys(), expected);
  // The dropped arrow still restarted the countdowns.
  EXPECT_EQ(module.horizontal_countdown(), 10);
}

class MouseOnOff : public ::testing::Test {
 protected:
  testing_support::ScriptedConsole con;
  core::State st{con};
  std::vector<platform::KeyWord> keys() { return drain(con.queue()); }
};

TEST_F(MouseOnOff, WithoutAMouseOnAnswersFalseAndNoKeysCome) {
  con.mouse().set_present(false);
  EXPECT_FALSE(core::M_SET_ON(st));
  // The driver is still worked after the refusal, to show that M_SET_ON left nothing behind that
  // would make keys.
  con.mouse().pressed(ev::LeftPressed);
  con.mouse().moved_cells(5, 0);
  EXPECT_TRUE(keys().empty());
}

TEST_F(MouseOnOff, CellsOfMovementAtTheSetRatio) {
  con.mouse().set_present(true);
  ASSERT_TRUE(core::M_SET_ON(st));
  // One cell is 8 events: not yet an arrow; the second cell makes one.
  con.mouse().moved_cells(1, 0);
  EXPECT_TRUE(keys().empty());
  con.mouse().moved_cells(1, 0);
  EXPECT_EQ(keys(), std::vector<platform::KeyWord>{kw::Right});
  // Two cells are 16 events: the tenth made the arrow and restarted the countdown, and the other
  // six took it from 10 to 4.
  EXPECT_EQ(st.mouse.horizontal_countdown(), 4);
  // Diagonal cells: 800 vertical units against 400 horizontal ones.
  con.mouse().moved_cells(-2, -2);
  // No Left comes although the horizontal countdown stood at 4: the larger vertical motion makes
  // these events count as vertical.
  EXPECT_EQ(keys(), std::vector<platform::KeyWord>{kw::Up});
  con.mouse().pressed(ev::MiddlePressed);
  EXPECT_EQ(keys(), std::vector<platform::KeyWord>{kw::F1});
}

TEST_F(MouseOnOff, OnAgainKeepsTheCountdownsAndOffStopsTheKeys) {
  con.mouse().set_present(true);
  ASSERT_TRUE(core::M_SET_ON(st));
  con.mouse().moved_cells(0, 1);  // 8 vertical events
  // Switching on a second time must not restart the countdowns. The 8 events before leave 2, so
  // the second event of the next cell makes the arrow; after a restart its 8 events would make
  // none.
  ASSERT_TRUE(core::M_SET_ON(st));
  con.mouse().moved_cells(0, -1);  // the 10th of them goes up
  EXPECT_EQ(keys(), (std::vector<platform::KeyWord>{kw::Up}));
  con.mouse().turned_wheel(1);
  EXPECT_EQ(keys(), (std::vector<platform::KeyWord>{kw::Down}));
  // After this a press, a movement long enough for arrows and two notches must all leave the queue
  // empty.
  EXPECT_TRUE(core::M_SET_OFF(st));
  con.mouse().pressed(ev::LeftPressed);
  con.mouse().moved_cells(3, 3);
  con.mouse().turned_wheel(-2);
  EXPECT_TRUE(keys().empty());
}

TEST_F(MouseOnOff, TheTerminalsReportsGiveKeysOnlyForDragsButtonsAndTheWheel) {
  using R = platform::MouseReport;
  con.mouse().set_present(true);
  ASSERT_TRUE(core::M_SET_ON(st));
  platform::MouseTracker tracker;
  const platform::CanvasPlace place{true, 0, 0};
  // The pointer crosses the whole window, down and across, no button held.
  for (int row = 0; row < 25; ++row) tracker.report({R::Motion, R::None, row * 3, row}, place, con.mouse());
  EXPECT_TRUE(keys().empty());
  // Dragged down two rows with the left button: Enter for the press, one Down.
  tracker.report({R::Press, R::Left, 10, 5}, place, con.mouse());
  // Each row counts as one cell of 8 events. The first leaves the countdown at 2, and the second
  // makes the Down and leaves 4, too few for another arrow.
  tracker.report({R::Motion, R::Left, 10, 6}, place, con.mouse());
  tracker.report({R::Motion, R::Left, 10, 7}, place, con.mouse());
  tracker.report({R::Release, R::Left, 10, 7}, place, con.mouse());
  EXPECT_EQ(keys(), (std::vector<platform::KeyWord>{kw::Enter, kw::Down}));
  tracker.report({R::WheelUp, R::None, 10, 7}, place, con.mouse());
  tracker.report({R::WheelDown, R::None, 10, 7}, place, con.mouse());
  EXPECT_EQ(keys(), (std::vector<platform::KeyWord>{kw::Up, kw::Down}));
}

TEST_F(MouseOnOff, MouseKeysReachAMenuThroughTheQueue) {
  con.mouse().set_present(true);
  ASSERT_TRUE(core::M_SET_ON(st));
  con.mouse().moved_cells(0, 2);  // down one prompt
  con.mouse().pressed(ev::LeftPressed);
  // The queue holds key words, while menus compare the codes in platform::key; inkey_code turns
  // one into the other. The order matters: the arrow moves the prompt before Enter chooses it.
  EXPECT_EQ(platform::inkey_code(*con.queue().take()), platform::key::Down);
  EXPECT_EQ(platform::inkey_code(*con.queue().take()), platform::key::Enter);
}

}  // namespace
