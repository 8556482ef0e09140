/*
 * Edits the descriptions and omit marks of one disk's staged file lines, directly in the caller's
 * records. An optional common description is applied first; then, unless the answer was Y, the
 * lines are shown in pages where one can be picked to describe or omit. The class reaches the
 * records through a list of indices, so page positions count live file lines and not staged
 * records. The description file is written once the changes are finished, by whichever of the two
 * steps comes last.
 */
#include "catalog/describe_files.h"

#include <algorithm>

#include "catalog/columns.h"
#include "catalog/description_edit.h"
#include "catalog/description_file.h"
#include "catalog/description_copy.h"
#include "core/boxes.h"
#include "core/catalog_schema.h"
#include "core/colours.h"
#include "core/folder_lines.h"
#include "core/form.h"
#include "core/key_wait.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace catalog {

namespace {

namespace k = platform::key;

// Twelve lines from row 9 fill rows 9 to 20, exactly the space between the rules drawn on rows 8
// and 21; change these two together with draw_page.
constexpr int kPageLines = 12;
constexpr int kFirstLineRow = 9;

class Editor {
 public:
  Editor(core::State& st, std::vector<StagedRecord>& staged, const core::DiskValues& disk,
         const platform::CapturedEntries* entries)
      : st_(st), staged_(staged), disk_(disk), entries_(entries) {
    // Indices are gathered once, so records must not be inserted, removed or reordered while the
    // editor lives. A line omitted later stays in the list and can be toggled back.
    for (size_t i = 0; i < staged_.size(); ++i)
      if (!staged_[i].deleted && staged_[i].kind == core::RecordKind::FileLine) lines_.push_back(i);
  }

  // The common description; true when the editor is to open afterwards.
  bool common_description() {
    std::string answer = "N";
    // Leaving this question opens the editor, the same as answering N.
    if (!core::ask(st_, "Use Same Description For All?", answer, 2, "{Y,N or R}")) return true;
    bool all = answer == "Y" || answer == "y", then_edit = answer == "R" || answer == "r";
    if (!all && !then_edit) return true;

    std::string common = fit(disk_.title, core::kTitleWidth) + std::string(19, ' ');
    // Esc keeps the text as it was shown.
    core::ask(st_, "Description:", common, 41, "{For All Files}");
    // A text that begins with a blank counts as no common description: the lines keep what they
    // have, and a Y answer then writes no file.
    bool set = common[0] != ' ';
    if (set) {
      core::WORK(st_);
      for (size_t n = 0; n < lines_.size(); ++n)
        if (!core::is_folder_line(line(n))) describe(record(n), common);
    }
    // After R the file is not written yet, because edit() writes it once the single changes are in
    // too.
    if (all && set) write_description_file(st_, staged_, DescriptionLines::AllUpper, entries_);
    return then_edit;
  }

  void edit(const platform::Screen::Saved& screen_after) {
    size_t page_start = 0;  // the first line of the page shown
    for (;;) {
      core::clear_screen(st_);
      size_t highlighted = 0;
      size_t next_page_start = 0;  // the line after the page, 0 when the page reached the end
      // Each pass redraws the page and rebuilds the menu, so a changed line shows at once and the
      // highlight stays on it.
      for (;;) {
        size_t shown = draw_page(page_start);
        core::Menu menu(st_);
        for (size_t n = 0; n < shown; ++n)
          menu.prompt(kFirstLineRow + int(n), 4, columns(line(page_start + n), 1, 73));
        int choice = menu.choose(int(highlighted) + 1, {k::PgUp, k::PgDn});
        if (choice == 0 || st_.BEE == k::PgDn) {
          // Zero makes Down wrap to the first page. With 30 lines the pages start at 0, 12 and 24;
          // the last shows 6, and 24 + 6 is not below 30, so the next start is 0.
          next_page_start = page_start + shown < lines_.size() ? page_start + shown : 0;
          break;
        }
        // The menu counts its choices from 1, the page's lines from 0.
        highlighted = size_t(choice - 1);
        StagedRecord& chosen = record(page_start + highlighted);
        // A folder line heads its folder's lines: it is left out with them,
        // and its columns hold its path, not a description.
        if (st_.BEE == k::PgUp)
          chosen.text = with_omit_toggled(chosen.text);
        else if (!core::is_folder_line(chosen.text))
          new_description(chosen);
      }
      switch (paging_prompt()) {
        case k::Up:
          core::WIPE(st_);
          // The test keeps the unsigned subtraction from wrapping below zero; Up on the first page
          // stays there.
          page_start = page_start >= kPageLines ? page_start - kPageLines : 0;
          break;
        case k::Down:
          core::WIPE(st_);
          page_start = next_page_start;
          break;
        case k::Esc:
          st_.con.screen().restore(screen_after);
          core::WORK(st_);
          write_description_file(st_, staged_, DescriptionLines::DescribedLower, entries_);
          return;
        // Another key shows the same page again, with the highlight back on its first line.
        default:
          break;
      }
    }
  }

 private:
  StagedRecord& record(size_t n) { return staged_[lines_[n]]; }
  std::string& line(size_t n) { return record(n).text; }

  // The user's own description: it replaces the one the disk's file holds.
  static void describe(StagedRecord& r, std::string_view description) {
    r.text = with_description(r.text, description);
    // The flag has to be set along with the text, since the text alone does not tell a typed
    // description from one that was read.
    r.description_edited = true;
  }

  // The page from line `first`; returns how many lines it shows.
  size_t draw_page(size_t first) {
    core::box(st_, 1, 0, 24, 79);
    core::say_centred(st_, 1, "}Vellix Description{");
    for (int row : {3, 8, 21}) core::say(st_, row, 1, st_.LINE1);
    core::say(st_, 2, 6, "Vosk #: " + disk_.number);
    core::say(st_, 2, 26, "Title: " + disk_.title);
    core::say(st_, 2, 64, "Code: " + disk_.code);
    core::say(st_, 4, 37, "Remarks");
    core::say(st_, 5, 8, disk_.remark);
    core::say(st_, 6, 8, disk_.second_remark);
    core::say(st_, 8, 37, "}Files{");
    // The subtraction needs a start no greater than the number of lines, which the paging in
    // edit() keeps to; an empty list gives 0.
    size_t shown = std::min<size_t>(kPageLines, lines_.size() - first);
    for (size_t n = shown; n < kPageLines; ++n) core::blank(st_, kFirstLineRow + int(n), 4, 72);
    hint_rows("Highlight Option With \x18 Or \x19 And Press \x11\xD9",
              "PageDown=Done    PageUp=Omit File From Catalog");
    return shown;
  }

  void hint_rows(std::string_view row22, std::string_view row23) {
    core::blank(st_, 22, 3, 65);
    core::blank(st_, 23, 3, 65);
    core::say_centred(st_, 22, row22);
    core::say_centred(st_, 23, row23);
  }

  int paging_prompt() {
    hint_rows("\x18 = Back A DoZen    \x19 = Forward A DoZen ", "ESC=Exit");
    return core::inkey_wait(st_);
  }

  // The box in which one line's description is typed, in swapped colours.
  void new_description(StagedRecord& chosen) {
    auto saved = st_.con.screen().save();
    core::set_colour(st_, core::quik_info_colour_string(st_));
    core::box(st_, 10, 18, 16, 61);
    for (int row = 11; row <= 14; ++row) core::blank(st_, row, 19, 42);
    core::say(st_, 15, 19, std::string(28, ' ') + "^" + std::string(10, ' ') + "^  ");
    core::say_centred(st_, 12, "New Description For: " + columns(chosen.text, 1, 13));
    std::string typed = description_of(chosen.text);
    core::Form form(st_);
    form.get(14, 20, typed);
    const bool left_with_esc = form.read() == k::Esc;
    core::blank(st_, 12, 19, 42);
    core::blank(st_, 14, 19, 42);
    platform::Attr plain = st_.colours.standard;
    // The high bit of a text attribute makes it blink or brightens its background. It is set for
    // this one message and taken back after the flush.
    st_.colours.standard = plain | 0x80;
    core::say_centred(st_, 13, "Working...");
    st_.con.flush();
    st_.colours.standard = plain;
    // Text left as it was does not go through describe(), so merely opening the box does not mark
    // the record as edited.
    if (!left_with_esc && typed != description_of(chosen.text)) describe(chosen, typed);
    core::set_normal_colours(st_);
    st_.con.screen().restore(saved);
  }

  core::State& st_;
  std::vector<StagedRecord>& staged_;
  const core::DiskValues& disk_;
  const platform::CapturedEntries* entries_;
  std::vector<size_t> lines_;  // the live file lines, in table order
};

}  // namespace

void UPD(core::State& st, std::vector<StagedRecord>& staged, const core::DiskValues& disk,
         const platform::Screen::Saved& screen_after, const platform::CapturedEntries* entries) {
  Editor editor(st, staged, disk, entries);
  if (editor.common_description()) editor.edit(screen_after);
  core::set_normal_colours(st);
}

}  // namespace catalog
