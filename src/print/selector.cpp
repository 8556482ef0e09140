// The Vellix Selector: the disks in pages of 32, marked and unmarked by
// their numbers on the page.
#include <string>

#include "core/boxes.h"
#include "core/form.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"
#include "print/chosen_disks.h"
#include "print/fixed_width.h"
#include "print/lists_menu.h"

namespace print {

namespace {

constexpr int kPerColumn = 16, kPerPage = 32;
constexpr long kAbandoned = 55, kDone = 99, kNextPage = 0;
constexpr int kLeftCol = 5, kRightCol = 44;

// IFLIP: the page of disks from the current one on, numbered from 1,
// left box first; the rows left without a disk shaded (TTR). Leaves the
// disk table after the page's last disk.
void draw_page(core::State& st, ChosenDisks& disks) {
  core::box(st, 1, 4, 18, 37);
  core::box(st, 1, 43, 18, 75);
  for (int row = 2; row <= 17; ++row) {
    core::repeat(st, row, 38, 2, core::shade::Medium);
    core::repeat(st, row, 76, 2, core::shade::Medium);
  }
  int shown = 0;
  for (; shown < kPerPage && !disks.disks.eof(); ++shown, disks.disks.skip()) {
    const bool left = shown < kPerColumn;
    std::string entry = right_aligned(shown + 1, 2) + ": ";
    const core::DiskRecord disk = disks.disk();
    entry += disk.mark();
    entry += ' ';
    entry += disk.number();
    entry += ' ';
    entry += disk.title().substr(0, left ? 21 : 20);
    core::say(st, 2 + shown % kPerColumn, left ? kLeftCol : kRightCol, entry);
  }
  for (int slot = shown; slot < kPerPage; ++slot) {
    const bool left = slot < kPerColumn;
    core::repeat(st, 2 + slot % kPerColumn, left ? kLeftCol : kRightCol, left ? 32 : 31, core::shade::Dark);
  }
}

constexpr std::string_view kPrompt = "Number(s) Desired";
constexpr int kPromptCol = core::centre_col(static_cast<int>(kPrompt.size()), 3);

// The command panel under the page.
void draw_panel(core::State& st) {
  core::box(st, 18, 3, 21, 76);
  for (int col : {4, 37, 43, 75}) core::repeat(st, 18, col, 1, 202);
  core::blank(st, 19, 4, 72);
  core::blank(st, 20, 4, 72);
  core::shadow(st, 18, 3, 21, 76, core::shade::Medium);
  core::say_centred(st, 21, "}Vellix Selector{");
  core::say(st, 19, kPromptCol, kPrompt);
  core::say_centred(st, 20, "ESC=Abort    PageDown=Next Screen    PageUp=Done!");
}

// The number typed, or the outcome of the key that ended the entry.
long read_number(core::State& st) {
  long typed = 0;
  core::Form form(st);
  form.get_number(19, kPromptCol + static_cast<int>(kPrompt.size()) + 1, typed, "##");
  switch (form.read()) {
    case platform::key::Esc: return kAbandoned;
    case platform::key::PgDn: return kNextPage;
    case platform::key::PgUp: return kDone;
    default: return typed;
  }
}

}  // namespace

void clear_marks(xbase::WorkArea& disks) {
  disks.replace_all(core::field_name(core::DiskField::Mark), xbase::Value::text(" "), kMarkedDisks);
}

void INDIVID(core::State& st) {
  core::clear_screen(st);
  for (int row = 0; row <= 23; ++row) core::repeat(st, row, 0, 80, core::shade::Dark);
  ChosenDisks disks(st);
  disks.disks.go_top();
  if (disks.disks.eof()) {
    core::message_and_wait(st, "No Vosks To Select!", "{Returning To Criteria}");
    st.SELECTN = xbase::Value::number(kAbandoned);
    return;
  }
  uint32_t page_first = disks.disks.recno();
  platform::Screen::Saved page_screen;
  for (;;) {
    disks.disks.go_to(page_first);
    draw_page(st, disks);
    draw_panel(st);
    page_screen = st.con.screen().save();
    const long outcome = read_number(st);
    if (outcome >= 1 && outcome <= 35) {
      // The n-th disk from the first on the page, which may lie on the next.
      disks.disks.go_to(page_first);
      disks.disks.skip(outcome - 1);
      if (!disks.disks.eof()) {
        const bool marked = disks.disk().mark() == std::string_view(&kMark, 1);
        core::replace(disks.disks, core::DiskField::Mark, marked ? " " : std::string(1, kMark));
      }
    } else if (outcome == kAbandoned) {
      clear_marks(disks.disks);
      st.SELECTN = xbase::Value::number(kAbandoned);
      return;
    } else if (outcome == kDone) {
      st.FILT = kMarkedDisks;
      disks.disks.set_filter(st.FILT);
      disks.disks.go_top();
      st.FILME = disks.disk().count();
      st.SELECTN = xbase::Value::number(kDone);
      return;
    } else if (outcome == kNextPage) {
      disks.disks.go_to(page_first);
      disks.disks.skip(kPerPage);
      if (disks.disks.eof()) {
        // After the last page, the first again.
        core::WORK(st);
        disks.disks.go_top();
        st.con.screen().restore(page_screen);
      }
      page_first = disks.disks.recno();
    }
  }
}

}  // namespace print
