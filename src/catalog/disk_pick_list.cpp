#include "catalog/disk_pick_list.h"

#include <chrono>
#include <string>
#include <thread>

#include "catalog/columns.h"
#include "catalog/disk_records.h"
#include "core/boxes.h"
#include "core/catalog_schema.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/pick_list_completion.h"
#include "core/pick_list_frames.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace catalog {

namespace {

namespace k = platform::key;

using core::pick_list::kEntryWidth;
using core::pick_list::kFirstRow;
using core::pick_list::kLastRow;
using core::pick_list::kLeftCol;
using core::pick_list::kRightCol;
constexpr int kRightLastRow = 15;  // the right column leaves room for the two searches
constexpr int kFirstSearchChoice = 32;  // QQ before a page is drawn
constexpr int kNextPage = 99;  // the choice that draws the next page

// A disk's prompt: its number, a blank, its title.
std::string disk_prompt(const core::DiskRecord& disk) {
  return fit(std::string(disk.number()) + " " + std::string(disk.title()), kEntryWidth);
}

// Walks the disk table from its first disk for the first one `matches`
// accepts; at the end of the table when there is none.
template <class Match>
bool find_disk(xbase::WorkArea& disks, Match matches) {
  const core::DiskArea records(disks);
  for (disks.go_top(); !disks.eof(); disks.skip())
    if (matches(records.current())) return true;
  return false;
}

// The searches: kNextPage when nothing was typed or nothing found, else the
// choice that stands for the disk found (QQ), which is then current.
int search_number(core::State& st, xbase::WorkArea& disks) {
  std::string typed(core::kDiskNumberWidth, ' ');
  if (!core::ask(st, "Vosk Number?", typed, 5, "{ESC=Exit}") || trim(typed).empty()) return kNextPage;
  const std::string wanted(trim_right(typed));
  if (find_disk(disks, [&](const core::DiskRecord& d) { return d.number().find(wanted) != std::string_view::npos; }))
    return st.QQ;
  core::message_window(st, "No Such Vosk Number:" + typed, "{Try Again!}");
  brief_pause(st);
  return kNextPage;
}

int search_title(core::State& st, xbase::WorkArea& disks) {
  std::string typed(30, ' ');
  if (!core::ask(st, "Vosk Title ?", typed, 31, "{ESC=Exit}") || trim(columns(typed, 1, 24)).empty())
    return kNextPage;
  const std::string wanted = upper(trim_right(typed));
  if (find_disk(disks, [&](const core::DiskRecord& d) { return upper(d.title()).find(wanted) != std::string::npos; }))
    return st.QQ;
  core::message_window(st, "No Such Vosk Title: " + wanted, "{Try Again!}");
  brief_pause(st);
  return kNextPage;
}

}  // namespace

void IFLIP3(core::State& st, core::Menu& menu, std::vector<uint32_t>& page) {
  xbase::WorkArea& disks = st.ws.current();
  const core::DiskArea records(disks);
  page.clear();
  int next_choice = 1;
  core::pick_list_boxes(st);
  // The slots of a longer page drawn before stay on the screen otherwise.
  for (int row = kFirstRow; row <= kLastRow; ++row)
    for (int col : {kLeftCol, kRightCol}) core::repeat(st, row, col, kEntryWidth, core::shade::Dark);

  for (int col : {kLeftCol, kRightCol}) {
    const int last = col == kLeftCol ? kLastRow : kRightLastRow;
    for (int row = kFirstRow; row <= last; ++row) {
      page.push_back(disks.recno());
      menu.prompt(row, col, disk_prompt(records.current()));
      disks.skip();
      ++next_choice;
      if (disks.eof() || (col == kRightCol && row == last)) {
        st.QQ = next_choice;
        core::TT(st, menu, next_choice, row);
        return;
      }
    }
  }
}

bool pick_disk(core::State& st, std::string_view title, platform::Screen::Saved& list_screen) {
  xbase::WorkArea& disks = st.ws.current();
  st.QQ = kFirstSearchChoice;
  st.con.screen().restore(list_screen);
  for (;;) {
    if (disks.eof()) {
      core::WORK(st);
      disks.go_top();
    }
    // Also takes away what a search's message window left at its edges.
    st.con.screen().restore(list_screen);
    st.QQ = kFirstSearchChoice;
    core::Menu menu(st);
    std::vector<uint32_t> page;
    IFLIP3(st, menu, page);
    core::pick_list_panel(st, title);
    list_screen = st.con.screen().save();

    int choice = menu.choose(1, {k::PgDn});
    if (st.BEE == k::Esc) return false;
    if (st.BEE == k::PgDn) continue;
    if (choice == st.QQ) choice = search_number(st, disks);
    else if (choice == st.QQ + 1) choice = search_title(st, disks);
    else disks.go_to(page[static_cast<size_t>(choice - 1)]);
    if (choice != kNextPage) return true;
  }
}

bool open_disk_table(core::State& st, std::string_view nothing_message) {
  core::open_disks(st);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  core::WORK(st);
  disks.go_top();
  if (!disks.eof()) return true;
  core::message_and_wait(st, nothing_message, "{Returning To Main Menu}");
  return false;
}

void brief_pause(core::State& st) {
  st.con.flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

}  // namespace catalog
