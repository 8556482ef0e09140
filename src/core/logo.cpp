/*
 * Paints the splash in layers: a shaded screen, the name panel with its shadow, the two lower
 * panels, then the text added to them. Later layers overwrite earlier ones, so the order of the
 * calls matters. No key is read and the old screen is not saved.
 */
#include "core/logo.h"

#include <string>

#include "core/boxes.h"
#include "core/colours.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace core {

namespace {

// The name in large letters, three rows of double-line pieces.
constexpr const char* kName[3] = {
    "\xBA  \xBA \xC9\xCD\xCD \xBA   \xBA   \xCB \xC8\xBB \xC9\xBC",
    "\xC8\xBB\xC9\xBC \xCC\xCD  \xBA   \xBA   \xBA  \xCE ",
    " \xC8\xBC  \xC8\xCD\xCD \xC8\xCD\xCD \xC8\xCD\xCD \xCA \xC9\xBC \xC8\xBB",
};

// The two lower panels: a few lines each about what the program does.
constexpr const char* kLeftPanel[] = {
    " Reads Any Vosk Through NDOS/4DOS",
    " Keeps Titles, Codes And Remarks",
    " Edits File Descriptions",
    " Finds! Files, Dates, Free Space",
};
constexpr const char* kRightPanel[] = {
    " Prints Listings And Catalogs",
    " Labels In Three Sizes",
    " Cut-And-Fold Vosk Sleeves",
    " An Alphabetical Files List",
};

// The text starts one row below the first inside row: with top 12 and 4 lines, row 13 stays blank
// and the text takes rows 14 to 17.
void panel(State& st, int top, int left, int bottom, int right, const char* const* lines, int count) {
  box(st, top, left, bottom, right);
  for (int row = top + 1; row < bottom; ++row) blank(st, row, left + 1, right - left - 1);
  for (int i = 0; i < count; ++i) say(st, top + 2 + i, left + 1, lines[i]);
  shadow(st, top, left, bottom, right, shade::Light);
}

}  // namespace

void LOGO(State& st) {
  set_colour(st, kSplashColours);
  clear_screen(st);
  for (int row = 0; row < 25; ++row) repeat(st, row, 0, 80, shade::Dark);

  // The name panel: the frame fills columns 0-44, its shadow reaches 45.
  box(st, 2, 0, 9, 44);
  for (int row = 3; row < 9; ++row) blank(st, row, 1, 43);
  for (int i = 0; i < 3; ++i) say(st, 3 + i, 15, kName[i]);
  say(st, 3, 40, "tm");
  say(st, 6, 33, "v2.10");
  say(st, 8, 1, "THE Vosk Catalog & Labeling System For NDOS");
  for (int row = 3; row <= 9; ++row) repeat(st, row, 45, 1, shade::Light);
  repeat(st, 10, 1, 45, shade::Light);

  panel(st, 12, 2, 20, 37, kLeftPanel, 4);
  panel(st, 12, 42, 20, 77, kRightPanel, 4);
  // Row 18 is the first row free under the panel text. The panel call blanks it, so these lines
  // must follow both calls.
  say(st, 18, 4, "  Disk Catalogue For Floppy Users");
  say(st, 18, 44, "  To The Printer Or To A File");

  // A single cell is drawn in the blinking colours, and the splash colours are set again before
  // returning.
  set_colour(st, kSplashBlinkColours);
  repeat(st, 4, 12, 1, 15);
  set_colour(st, kSplashColours);
  st.con.screen().set_cursor(23, 0);
}

}  // namespace core
