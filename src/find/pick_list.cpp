#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "core/entry_text.h"
#include "core/boxes.h"
#include "core/catalog_schema.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/pick_list_frames.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "find/browser.h"
#include "platform/keys.h"

namespace find {

namespace {

using core::pick_list::kEntryWidth;
constexpr int kSlotsPerColumn = 16;
// A found line's entry: its disk's number, a blank and the line's first columns.
constexpr size_t kLineColumns = kEntryWidth - core::kDiskNumberWidth - 1;

// Slots count from 1, down the left column and then the right: slot 17 gives kFirstRow - 1 + 1,
// the top row again.
int slot_row(int slot) {
  return core::pick_list::kFirstRow - 1 + (slot <= kSlotsPerColumn ? slot : slot - kSlotsPerColumn);
}
int slot_col(int slot) { return slot <= kSlotsPerColumn ? core::pick_list::kLeftCol : core::pick_list::kRightCol; }

}  // namespace

void FOUND(core::State& st, CatalogView& cat) { Browser(st, cat, nullptr).run(); }
void FFOUND(core::State& st, CatalogView& cat, FoundLines& lines) { Browser(st, cat, &lines).run(); }

Browser::Browser(core::State& st, CatalogView& cat, FoundLines* lines)
    : st_(st), cat_(cat), lines_(lines), files_(lines != nullptr) {}

void Browser::run() {
  list_screen_ = core::pick_list_background(st_);
  for (;;) {
    st_.con.screen().restore(list_screen_);
    // Past the last entry the list starts again from the top, so PgDn on the last page wraps
    // round.
    if (listed_eof()) {
      core::WORK(st_);
      listed_top();
      st_.con.screen().restore(list_screen_);
    }
    core::Menu menu(st_);
    draw_page(menu);
    core::pick_list_panel(st_, "}VellixFind!{");
    list_screen_ = st_.con.screen().save();
    if (menu.size() == 0) return;  // nothing left to list
    const int choice = menu.choose(1, {platform::key::PgDn});
    if (st_.BEE == platform::key::Esc) return;
    if (st_.BEE == platform::key::PgDn) continue;
    // Back to the chosen entry itself: moving back over the visible records
    // would miss an entry that does not pass the filter (the first line of
    // a disk that FFOUND's disk screens ended on).
    listed_go_to(page_records_[choice - 1]);
    if (!files_) {
      st_.FILME = cat_.disk_count();
      cat_.lines.seek(xbase::Value::number(static_cast<double>(st_.FILME)));
    } else {
      st_.FILME = cat_.line_count();
      // The seek comes before the filter is lifted: it lands on the disk's first passing line,
      // where an unfiltered seek would stop at its first line, passing or not.
      lines_->seek(st_.FILME);
      lines_->clear_filter();
      cat_.find_disk(st_.FILME);
    }
    core::clear_screen(st_);
    next_ = Screen::Primary;
    bar_choice_ = core::BarPrompt::None;
    disk_screens();
  }
}

std::string Browser::disk_number_of_line() {
  cat_.find_disk(st_.FILME);
  return std::string(cat_.disk().number());
}

const core::DiskEntries& Browser::entries_of(long count) {
  if (count != entries_count_) {
    entries_ = core::DiskEntries::read(st_, count);
    entries_count_ = count;
  }
  return entries_;
}

std::string Browser::line_message() {
  // A disk the find paired gives the entry of this line alone; any other
  // is read whole once (DiskEntries).
  const long count = cat_.line_count();
  const uint32_t recno = cat_.lines.recno();
  const core::PairedDisks* pairs = lines_ ? lines_->pairs() : nullptr;
  std::vector<core::LineEntry> paired;
  const core::LineEntry* e = nullptr;
  if (pairs && pairs->holds(count)) {
    paired = pairs->entries_of(count, std::span<const uint32_t>(&recno, 1));
    e = paired.empty() ? nullptr : &paired.front();
  } else {
    e = entries_of(count).of_line(recno);
  }
  if (!e) return {};
  return base::pad_right(core::fit_end(core::shown_path(*e), platform::kCols), platform::kCols);
}

void Browser::draw_page(core::Menu& menu) {
  int slot = 1;
  core::pick_list_boxes(st_);
  if (files_) {
    st_.FILME = cat_.line_count();
    disk_number_ = disk_number_of_line();
  }
  // A found line of a disk read with its folders names its folder and real
  // name on the message row while it is highlighted; when any line of the
  // page does, the others clear that row.
  std::vector<std::string> entries, messages;
  while (!listed_eof() && slot <= kPage) {
    if (files_) {
      entries.push_back(disk_number_ + " " + std::string(cat_.line().text().substr(0, kLineColumns)));
      messages.push_back(line_message());
    } else {
      entries.push_back(std::string(cat_.disk().number()) + " " + std::string(cat_.disk().title()));
    }
    page_records_[slot - 1] = listed_recno();
    listed_skip();
    if (files_ && !listed_eof() && cat_.line_count() != st_.FILME) {
      st_.FILME = cat_.line_count();
      disk_number_ = disk_number_of_line();
    }
    ++slot;
  }
  const bool with_messages = std::any_of(messages.begin(), messages.end(), [](auto& m) { return !m.empty(); });
  for (size_t i = 0; i < entries.size(); ++i) {
    const int s = static_cast<int>(i) + 1;
    std::string message;
    if (with_messages) message = messages[i].empty() ? std::string(platform::kCols, ' ') : messages[i];
    menu.prompt(slot_row(s), slot_col(s), entries[i], message);
  }
  shade_empty_slots(slot);
}

void Browser::shade_empty_slots(int first_slot) {
  for (int slot = first_slot; slot <= kPage; ++slot)
    core::repeat(st_, slot_row(slot), slot_col(slot), kEntryWidth, core::shade::Dark);
}

}  // namespace find
