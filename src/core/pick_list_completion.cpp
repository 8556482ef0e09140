#include "core/pick_list_completion.h"

#include "core/boxes.h"
#include "core/menu.h"
#include "core/screen_text.h"

namespace core {

namespace {

constexpr int kLeft = 11, kRight = 43, kLastRow = 17, kWidth = 26;

void fill(State& st, int col, int from, int to) {
  for (int row = from; row <= to; ++row) repeat(st, row, col, kWidth, shade::Dark);
}

}  // namespace

void TT(State& st, Menu& menu, int& next_choice, int last_row) {
  const char* number = "Enter Specific Vosk Number";
  const char* title = "Enter Specific Vosk Title ";
  if (next_choice <= 15) {
    menu.prompt(last_row + 1, kLeft, number);
    menu.prompt(last_row + 2, kLeft, title);
    // Row 17 is left alone: the pick list stands on a screen of the same shade.
    fill(st, kLeft, last_row + 3, kLastRow - 1);
    fill(st, kRight, 2, kLastRow);
  } else if (next_choice == 16) {
    menu.prompt(kLastRow, kLeft, number);
    menu.prompt(2, kRight, title);
    fill(st, kRight, 3, kLastRow);
  } else if (next_choice == 17) {
    menu.prompt(2, kRight, number);
    menu.prompt(3, kRight, title);
    fill(st, kRight, 4, kLastRow);
  } else {
    menu.prompt(last_row + 1, kRight, number);
    menu.prompt(last_row + 2, kRight, title);
    fill(st, kRight, last_row + 3, kLastRow);
  }
  next_choice += 2;
}

}  // namespace core
