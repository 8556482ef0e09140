// Turns the screen model into terminal output. The renderer keeps a copy
// of what the terminal shows (the front buffer) and writes only the cells
// of the screen (the back buffer) that differ from it, so a frame costs a
// few bytes. Pure: it returns the bytes, the caller writes them.
#pragma once
#include <array>
#include <string>

#include "platform/screen.h"
#include "platform/terminal_charset.h"

namespace platform {

// Where the 80 x 25 canvas lies in a terminal of the given size: centred
// when the terminal is larger, not shown at all when it is smaller.
struct CanvasPlace {
  bool fits = false;
  int top = 0, left = 0;  // zero-based terminal row and column of cell (0, 0)
  bool operator==(const CanvasPlace&) const = default;
};
CanvasPlace place_canvas(int term_rows, int term_cols);

// The whole-terminal notice for a terminal too small for the canvas.
std::string small_terminal_notice(int term_rows, int term_cols);

// SGR parameters for a DOS attribute: colours in DOS order map to the
// ANSI ones (30-37/90-97 foreground, 40-47/100-107 background), bit 7
// to blink (5).
std::string sgr_for(Attr attr);

// The same without colour (NO_COLOR, no-color.org): the terminal's own
// colours, reverse video (7) for a cell whose background is not the
// screen's plain one (a highlighted choice, an input field, a popup in the
// swapped colours), blink kept.
std::string sgr_without_colour(Attr attr, int plain_background);

// Whether the environment asks for no colour: NO_COLOR set and not empty.
bool no_colour_wanted();

class ScreenRenderer {
 public:
  ScreenRenderer() = default;
  // `note` (ASCII, one line) is shown on row 0 of the first frame and
  // stays until the program writes something else there.
  // `no_colour`: every cell as sgr_without_colour gives it, against the
  // background most of the screen has (a screen that changes it is drawn
  // whole again).
  explicit ScreenRenderer(TerminalCharset charset, std::string note = {}, bool no_colour = false)
      : charset_(std::move(charset)), note_(std::move(note)), no_colour_(no_colour) {}
  // Forgets what the terminal shows: the next frame clears it and draws
  // every cell (after a resize, a hand-over to a child, the first frame).
  void invalidate() { front_valid_ = false; }
  // The bytes that bring a terminal of the given size up to date.
  std::string render(const Screen& screen, int term_rows, int term_cols);

 private:
  void move_to(std::string& out, int row, int col);
  void set_attr(std::string& out, Attr attr);

  void show_note(std::string& out);
  void drop_note_if_row0_changed(const Screen& screen);

  TerminalCharset charset_;
  std::string note_;           // still to be shown; empty once it was
  bool no_colour_ = false;
  int plain_background_ = -1;  // without colour: the screen's own background
  bool note_on_row0_ = false;  // the terminal's row 0 shows the note
  std::array<Cell, kRows * kCols> front_{};
  bool front_valid_ = false;  // false: the terminal shows something else
  CanvasPlace canvas_{};
  int terminal_rows_ = 0, terminal_cols_ = 0;
  // The terminal's cursor (in canvas cells), pen and cursor visibility as
  // our last output left them; -1 where it is not known.
  int terminal_row_ = -1, terminal_col_ = -1;
  int terminal_attr_ = -1;
  int terminal_cursor_shown_ = -1;
};

}  // namespace platform
