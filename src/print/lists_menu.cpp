// The Lists&Labels menu and its three label size menus.
#include <string>

#include "core/boxes.h"
#include "core/catalog_tables.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "print/chosen_disks.h"
#include "print/fixed_width.h"
#include "print/labels.h"
#include "print/lists_menu.h"
#include "print/printer_codes.h"
#include "print/reports.h"
#include "print/sleeves.h"

namespace print {

namespace {

struct Choice {
  const char* prompt;  // padded to 18
  const char* message;
};
constexpr Choice kChoices[8] = {
    {"Listing", "Print Vellix Listing"},
    {"Catalog", "Print Vellix Catalog"},
    {"Description Labels", "Print Labels With File Names And Descriptions"},
    {"Name Labels", "Print Labels With File Names Only"},
    {"Quik Labels", "Print Labels With Vosk Number Title And Remarks Only"},
    {"Komplete Sleeves", "Prints Vosk Sleeves With File Names And Descriptions"},
    {"Sleeves File Name", "Prints Vosk Sleeves With File Names Only"},
    {"Files List", "Prints List Of All Files & Descriptions"},
};
// Numbered from 1 in the order of kChoices, because run takes the menu's answer as one of these
// values; 0 stays free for Esc. A row moved in one has to move in the other.
enum MenuChoice { kListing = 1, kCatalog, kDescriptionLabels, kNameLabels, kQuikLabels, kKomplete, kSleeves, kFilesList };

struct SizeMenu {
  int right;      // the box's right column
  int title_col;  // of "}Labels{"
  const char* prompts[3];
  const char* messages[3];
  size_t message_width;
  // Only the first kind is stored, so the prompts have to stay in the order large, medium, small
  // for the numbering to hold.
  int first_kind;  // the large labels; medium and small follow
};
constexpr SizeMenu kDescriptionSizes = {
    45, 28,
    {"Large Description Labels ", "Medium Description Labels", "Small Description Labels "},
    {"Print 4 X 1 7/16 Labels - File Name & Description", "Print 1 15/16 X 2 3/4 Labels - File Name & Description",
     "Print 3 1/2 X 15/16 Lables - File Name & Description"},
    58, 7};
constexpr SizeMenu kNameSizes = {
    43, 28,
    {"Large File Name Labels ", "Medium File Name Labels", "Small File Name Labels "},
    {"Print 4 X 1 7/16 Labels - File Names Only", "Print 1 15/16 X 2 3/4 Labels - File Name Only",
     "Print 3 1/2 X 15/16 Lables - File Names Only"},
    76, 4};
constexpr SizeMenu kQuikSizes = {
    39, 26,
    {"Large Quik Labels  ", "Medium Quik Labels ", "Small Quik Labels  "},
    {"Print 4 X 1 7/16 Labels - Title & Comments Only", "Print 1 15/16 X 2 3/4 Labels - Title & Comments Only",
     "Print 3 1/2 X 15/16 Lables - Title & Comments Only"},
    76, 10};

// A size menu: false for Esc, which leaves the Lists&Labels menu too.
bool choose_size(core::State& st, const SizeMenu& sizes) {
  core::box(st, 11, 19, 15, sizes.right);
  core::say(st, 11, sizes.title_col, "}Labels{");
  core::Menu menu(st);
  // Rows 12 to 14 lie between the box's borders on rows 11 and 15; a fourth size would need a
  // taller box and shadow.
  for (int i = 0; i < 3; ++i) menu.prompt(12 + i, 20, sizes.prompts[i], padded(sizes.messages[i], sizes.message_width));
  core::shadow(st, 11, 19, 15, sizes.right, core::shade::Solid);
  const int size = menu.choose();
  if (size == 0) return false;
  // The answer counts from 1, so medium description labels give 7 + 2 - 1 = 8. PR has to be set
  // before the call, since LBLS takes its kind from there.
  st.PR = xbase::Value::number(sizes.first_kind + size - 1);
  LBLS(st);
  return true;
}

// The disk table on the first chosen disk, FILME its COUNT; the file-line
// table on its first line.
void open_chosen(core::State& st) {
  // The order matters: the filter goes on the freshly opened table, go_top then finds the first
  // disk that passes it, and only then is that disk's COUNT read into FILME.
  core::open_catalog_tables(st);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  disks.set_filter(st.FILT);
  disks.go_top();
  st.FILME = ChosenDisks(st).disk().count();
}

// Opens the tables anew at each showing, so the filter in FILT and the first chosen disk are in
// place again whatever the last report did to them. Restoring the main screen before the box is
// drawn wipes out what lay over it, such as a size menu.
int choose(core::State& st, const platform::Screen::Saved& main_screen) {
  core::blank(st, 24, 0, 75);
  core::WORK(st);
  open_chosen(st);
  st.con.screen().restore(main_screen);
  core::box(st, 5, 10, 14, 29);
  core::say(st, 5, 13, "}Lists&Labels{");
  core::Menu menu(st);
  for (int i = 0; i < 8; ++i) menu.prompt(6 + i, 11, padded(kChoices[i].prompt, 18), padded(kChoices[i].message, 66));
  core::shadow(st, 5, 10, 14, 29, core::shade::Medium);
  return menu.choose();
}

// Runs the choice; false when it leaves the menu (Esc in a size menu).
bool run(core::State& st, int choice) {
  switch (choice) {
    case kListing: print_listing(st); return true;
    case kCatalog: print_catalog(st); return true;
    case kDescriptionLabels: return choose_size(st, kDescriptionSizes);
    case kNameLabels: return choose_size(st, kNameSizes);
    case kQuikLabels: return choose_size(st, kQuikSizes);
    case kKomplete: DSLEV(st); return true;
    case kSleeves: FSLEV(st); return true;
    case kFilesList: FILELST(st); return true;
    default: return true;
  }
}

}  // namespace

// Loads the printer codes once, then shows the menu and runs a choice until Esc. The caller has to
// set FILT first, because choose applies it to the tables each time round.
void FORSUB(core::State& st, const platform::Screen::Saved& main_screen) {
  load_printer_codes(st);
  core::select_area(st, core::Area::Disks);
  for (;;) {
    const int choice = choose(st, main_screen);
    // Saved after the choice is made, so it holds the menu itself and can be put back once the
    // report is done.
    const platform::Screen::Saved menu_screen = st.con.screen().save();
    // An answer of 0 ends the test before run is called. Either way out removes the filter and
    // leaves the disk table current, so the caller's menu sees all the disks again.
    if (choice == 0 || !run(st, choice)) {
      st.ws.area(core::Area::Disks).clear_filter();
      core::select_area(st, core::Area::Disks);
      return;
    }
    core::WORK(st);
    core::select_area(st, core::Area::Disks);
    st.ws.area(core::Area::Disks).go_top();
    st.con.screen().restore(menu_screen);
  }
}

}  // namespace print
