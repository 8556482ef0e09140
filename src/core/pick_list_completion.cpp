/*
 * Places the two search prompts straight after the last disk, going on from the left column to the
 * right, and shades the rows that remain. Each column holds 16 entries, so the four cases depend
 * on how many places are left in the first one.
 */
#include "core/pick_list_completion.h"

#include "core/boxes.h"
#include "core/menu.h"
#include "core/pick_list_frames.h"
#include "core/screen_text.h"

namespace core {

namespace {

using pick_list::kEntryWidth;
using pick_list::kFirstRow;
using pick_list::kLastRow;
using pick_list::kLeftCol;
using pick_list::kRightCol;

void fill(State& st, int col, int from, int to) {
  for (int row = from; row <= to; ++row) repeat(st, row, col, kEntryWidth, shade::Dark);
}

}  // namespace

void TT(State& st, Menu& menu, int& next_choice, int last_row) {
  const char* number = "Enter Specific Vosk Number";
  const char* title = "Enter Specific Vosk Title ";
  if (next_choice <= 15) {
    menu.prompt(last_row + 1, kLeftCol, number);
    menu.prompt(last_row + 2, kLeftCol, title);
    // Row 17 is left alone: the pick list stands on a screen of the same shade.
    fill(st, kLeftCol, last_row + 3, kLastRow - 1);
    // With 14 disks the prompts take rows 16 and 17, and the left fill, from 18 to 16, draws
    // nothing.
    fill(st, kRightCol, kFirstRow, kLastRow);
  } else if (next_choice == 16) {
    menu.prompt(kLastRow, kLeftCol, number);
    menu.prompt(kFirstRow, kRightCol, title);
    fill(st, kRightCol, kFirstRow + 1, kLastRow);
  } else if (next_choice == 17) {
    menu.prompt(kFirstRow, kRightCol, number);
    menu.prompt(kFirstRow + 1, kRightCol, title);
    fill(st, kRightCol, kFirstRow + 2, kLastRow);
  } else {
    // Here last_row must be at most 15, or the second prompt would fall below the last entry row.
    menu.prompt(last_row + 1, kRightCol, number);
    menu.prompt(last_row + 2, kRightCol, title);
    fill(st, kRightCol, last_row + 3, kLastRow);
  }
  next_choice += 2;
}

}  // namespace core
