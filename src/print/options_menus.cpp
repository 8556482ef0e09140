// The Options and Criteria menus: which disks the Lists&Labels menu
// covers.
#include <chrono>
#include <string>
#include <thread>

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "print/chosen_disks.h"
#include "print/fixed_width.h"
#include "print/lists_menu.h"
#include "print/print.h"

namespace print {

namespace {

constexpr const char* kAllDisks = "count > 0";
// The filter names SELECTN instead of holding the code, so SELECTN has to keep its text while the
// filter is in use. With SELECTN "AB" the first two characters are compared, and every code that
// begins with AB is chosen.
constexpr const char* kCodePrefix = "substr(code,1,(len(selectn))) = selectn";
constexpr int kSelectorDone = 99;

// The Options and the Criteria menu: a box with its title, two prompts
// and their messages, the shadow.
struct TwoChoices {
  int right;  // the box from (6,10) to (9,right)
  int title_col;
  const char* title;
  const char* prompts[2];
  const char* messages[2];
};
constexpr TwoChoices kOptions = {
    20, 11, "}Options{", {"All      ", "Criteria "}, {"Print Out All Vosks", "Print Out For Specific Criteria"}};
constexpr TwoChoices kCriteria = {
    26, 14, "}Criteria{", {"Code           ", "Vellix Selector"}, {"Print Out Only For Specific Code", "Pick And Choose Vosks"}};

// 1 or 2; 0 for Esc.
int choose(core::State& st, const TwoChoices& menu_of) {
  core::select_area(st, core::Area::Disks);
  core::box(st, 6, 10, 9, menu_of.right);
  core::say(st, 6, menu_of.title_col, menu_of.title);
  core::Menu menu(st);
  for (int i = 0; i < 2; ++i) menu.prompt(7 + i, 11, menu_of.prompts[i], padded(menu_of.messages[i], 64));
  core::shadow(st, 6, 10, 9, menu_of.right, core::shade::Medium);
  return menu.choose();
}

// "Code Not Found!" asks for no key: long enough to be read.
void brief_pause(core::State& st) {
  // Flushed first, so that the message is on the screen before the sleep begins.
  st.con.flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

void choose_by_code(core::State& st, const platform::Screen::Saved& main_screen) {
  std::string answer(core::kCodeWidth, ' ');
  if (!core::ask(st, "What Is The Desired Code?", answer, 4, "{ESC To Exit}")) return;
  // A blank answer goes back before SELECTN, FILT or the table is touched; an empty prefix would
  // leave the filter nothing to compare.
  if (base::trim(answer).empty()) return;
  // The answer is padded to the code's width, and blanks left at its end would count in
  // len(selectn) and shut out longer codes. Leading blanks stay and are part of the prefix.
  st.SELECTN = xbase::Value::text(std::string(base::trim_right(answer)));
  st.FILT = kCodePrefix;
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  disks.set_filter(st.FILT);
  disks.go_top();
  core::WORK(st);
  // Being at the end straight after go_top means that no disk passed the filter. It is removed
  // here because FORSUB, which removes it on its own way out, is not reached.
  if (disks.eof()) {
    core::message_window(st, "Code Not Found! " + answer, "{Check Spelling}");
    brief_pause(st);
    disks.clear_filter();
    return;
  }
  st.FILME = ChosenDisks(st).disk().count();
  FORSUB(st, main_screen);
}

void choose_by_selector(core::State& st, const platform::Screen::Saved& main_screen) {
  INDIVID(st);
  // SELECTN holds text after a choice by code and a number after the Selector, so its type is
  // tested before its value.
  if (st.SELECTN.is_number() && st.SELECTN.number() == kSelectorDone) FORSUB(st, main_screen);
  // Reached whether the Selector was finished or abandoned. The filter goes first, as it picks
  // disks by the very marks that are about to be blanked.
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  disks.clear_filter();
  clear_marks(disks);
}

}  // namespace

void CRIT(core::State& st, const platform::Screen::Saved& main_screen) {
  for (;;) {
    const int choice = choose(st, kCriteria);
    if (choice == 0) return;
    // Taken with the Criteria box on it, so that the box is back for the next round after the
    // choice has drawn over it.
    const platform::Screen::Saved criteria_screen = st.con.screen().save();
    if (choice == 1)
      choose_by_code(st, main_screen);
    else
      choose_by_selector(st, main_screen);
    core::select_area(st, core::Area::Disks);
    core::WORK(st);
    st.ws.area(core::Area::Disks).go_top();
    st.con.screen().restore(criteria_screen);
  }
}

void LNL(core::State& st) {
  // Taken before the Options box is drawn, so the menus that restore it later show no trace of
  // that box.
  const platform::Screen::Saved main_screen = st.con.screen().save();
  const int choice = choose(st, kOptions);
  if (choice == 1) {
    st.FILT = kAllDisks;
    // No go_top is needed here: FORSUB opens the tables, applies FILT again and moves to the first
    // disk itself.
    st.ws.area(core::Area::Disks).set_filter(st.FILT);
    FORSUB(st, main_screen);
  } else if (choice == 2) {
    CRIT(st, main_screen);
  }
}

void link(core::State& st) {
  st.LNL = LNL;
  st.PRINT = PRINT;
}

}  // namespace print
