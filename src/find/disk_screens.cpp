/*
 * Shows one found disk at a time and acts on the key or bar prompt chosen there. Each round of the
 * loop finds the disk's first file line, draws the frame and one screen of lines, then waits for a
 * choice that moves to another disk, turns the page or leaves. FILME holds the COUNT of the disk
 * shown and bounds its lines. Listing records in more_lines_ where the next page starts, and puts
 * the line table back on first_line_ for the moves and end checks that follow.
 */
#include <string>
#include <string_view>

#include "base/text.h"
#include "core/colours.h"
#include "core/disk_screen_frame.h"
#include "core/entry_text.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "find/browser.h"
#include "platform/keys.h"

namespace find {

namespace {

constexpr int kLastLineRow = 19;
// A line's real name, on the row below it: from under the name's third
// column to the frame's last column but one.
constexpr int kNameRowCol = 6;
constexpr size_t kNameRowWidth = 72;

// Looks at the first eight columns alone: a line with text only from the ninth column on still
// counts as blank.
bool blank_name(std::string_view l1) { return base::trim(l1.substr(0, 8)).empty(); }

}  // namespace

void Browser::HANGON() {
  core::message_window(st_, "Hang On", "I'm Looking For: " + st_.SELECTN.text());
}

// A found line may lie in the middle of its disk's lines, so FFOUND walks back from it with the
// filter off, which lets the lines that did not match be listed too. FOUND already stands on the
// disk's first line.
void Browser::find_first_line() {
  if (!files_) {
    first_line_ = cat_.lines.recno();
    return;
  }
  FoundLines& lines = *lines_;
  lines.clear_filter();
  bool at_start = false;
  while (!lines.eof() && cat_.line_count() == st_.FILME) {
    lines.skip(-1);
    if (lines.bof()) {
      at_start = true;
      break;
    }
  }
  // The walk back ends one line too far unless it met the start of the table. With the disk's
  // lines in records 11 to 14 and the found one in 13, it stops on 10 and steps forward to 11.
  if (at_start)
    lines.go_top();
  else
    lines.skip();
  first_line_ = lines.recno();
  cat_.find_disk(st_.FILME);
}

void Browser::list_lines(uint32_t from, int first_row, int clear_col, int clear_len, int last_clear_row) {
  xbase::WorkArea& lines = cat_.lines;
  const std::string free_text(cat_.disk().space_summary());
  const core::DiskEntries& entries = entries_of(st_.FILME);
  lines.go_to(from);
  int row = first_row;
  for (int r = first_row; r <= kLastLineRow; ++r) core::blank(st_, r, 3, 76);
  while (!lines.eof() && cat_.line_count() == st_.FILME && row <= kLastLineRow) {
    // This view lasts only until the line table moves, so the text is written before skip().
    std::string_view l1 = cat_.line().text();
    // A real name the line's columns do not show has a row of its own
    // below it; a line without room for both waits for the next screen.
    std::string name_row;
    if (const core::LineEntry* e = entries.of_line(lines.recno()); e && !core::line_shows_name(*e, l1))
      name_row = core::fit_end(core::shown_name(*e), kNameRowWidth);
    // The name would fall on row 20, where the primary screen draws LINE1. Leaving before skip()
    // keeps the table on this line, so more_lines_ names it and the next page begins with it.
    if (!name_row.empty() && row == kLastLineRow && row > first_row) break;
    // The filter is off while a disk is listed, so the found lines are picked out from their
    // neighbours by asking the list.
    const bool blinking = files_ && lines_->holds(lines.recno(), cat_.line_count());
    if (blinking) core::set_colour(st_, core::working_colour_string(st_));
    core::say(st_, row, 4, l1);
    if (!name_row.empty()) core::say(st_, ++row, kNameRowCol, name_row);
    if (blinking) core::set_normal_colours(st_);
    ++row;
    lines.skip();
    // True once the disk's last line is written; the free space then takes the next row, if that
    // is still row 19 or above.
    if ((lines.eof() || cat_.line_count() != st_.FILME) && row <= kLastLineRow) {
      core::say_centred(st_, row, base::trim(free_text));
      for (int r = row + 1; r <= last_clear_row; ++r) core::blank(st_, r, clear_col, clear_len);
    }
  }
  more_lines_ = !lines.eof() && cat_.line_count() == st_.FILME ? lines.recno() : 0;
  lines.go_to(first_line_);
}

void Browser::show(Screen which) {
  if (which == Screen::Primary) {
    for (int row : {3, 7, 20}) core::say(st_, row, 1, st_.LINE1);
    core::say(st_, 2, 6, "Vosk #:" + std::string(cat_.disk().number()));
    core::say(st_, 2, 26, "Title:" + std::string(cat_.disk().title()));
    core::say(st_, 2, 64, "Code:" + std::string(cat_.disk().code()));
    core::say(st_, 4, 37, "Remarks");
    core::say(st_, 5, 8, cat_.disk().remark());
    core::say(st_, 6, 8, cat_.disk().second_remark());
    core::say(st_, 8, 37, " Files");
    list_lines(first_line_, 9, 3, 73, kLastLineRow);
  } else {
    core::say(st_, 3, 1, st_.LINE1);
    core::say(st_, 2, 22, "Title: " + std::string(cat_.disk().title()));
    core::say_centred(st_, 3, "}More Files{");
    list_lines(more_lines_, 4, 4, 72, 20);
  }
}

// FFOUND's pick list needs its filter back, as find_first_line() turned it off. FOUND's pick list
// goes on using the disk filter, which therefore stays.
void Browser::leave_disk_screens() {
  leaving_ = true;
  if (files_) {
    cat_.disks.clear_filter();
    lines_->reapply();
  }
}

void Browser::disk_screens() {
  namespace k = platform::key;
  using core::BarPrompt;
  leaving_ = false;
  while (!leaving_) {
    find_first_line();
    core::disk_screen_frame(st_, "}VellixFound!{", /*clear_key_rows=*/files_);
    show(next_);
    // The highlight starts on the prompt chosen last time, the first at first.
    const BarPrompt start = bar_choice_ == BarPrompt::None ? BarPrompt::Primary : bar_choice_;
    const int key = core::disk_screen_keys(st_, bar_choice_, start, {k::PgUp, k::PgDn});
    if (key == k::PgUp || bar_choice_ == BarPrompt::Prev) {
      previous_disk();
      core::WIPE(st_);
      next_ = Screen::Primary;
    } else if (key == k::PgDn || bar_choice_ == BarPrompt::Next) {
      next_disk();
      core::WIPE(st_);
      next_ = Screen::Primary;
    } else if (key == k::Up || bar_choice_ == BarPrompt::Primary) {
      core::WIPE(st_);
      next_ = Screen::Primary;
    } else if (key == k::Down || bar_choice_ == BarPrompt::Secondary) {
      core::WIPE(st_);
      // Pages follow one another until no line is left, then the first returns. Forty lines
      // without name rows show as 11 (rows 9-19), 16 (rows 4-19) and 13.
      next_ = more_lines_ != 0 ? Screen::Secondary : Screen::Primary;
    } else if (key == k::Home || bar_choice_ == BarPrompt::Top) {
      first_disk();
      core::WIPE(st_);
      next_ = Screen::Primary;
    } else if (key == k::End || bar_choice_ == BarPrompt::End) {
      last_disk();
      core::WIPE(st_);
      next_ = Screen::Primary;
    } else if (key == k::Esc) {
      leave_disk_screens();
      break;
    }
    // The end checks: past the last found disk, or (FFOUND) on a line
    // without a name, the disk screens are over.
    if (!files_) {
      if (cat_.disks.eof()) {
        leaving_ = true;
        // Puts the pick list's table back on a found disk instead of past the end.
        cat_.disks.go_top();
      }
    } else if (cat_.lines.eof() || blank_name(cat_.line().text())) {
      leave_disk_screens();
    }
  }
}

}  // namespace find
