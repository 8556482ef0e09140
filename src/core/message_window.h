// The message window in the middle of the screen (rows 10 to 13) and the
// notices drawn in it.
#pragma once
#include <string_view>

namespace core {

struct State;

// The window: box 10,3 - 13,76, rows 11 and 12 cleared inside, solid shadow.
void WIN2(State& st);
// WIN2, then the two lines centred on rows 11 and 12. A line longer than
// the window's 72 columns is cut to them (a closing brace kept), never
// drawn over the frame.
void message_window(State& st, std::string_view line1, std::string_view line2);
// message_window, then the cursor to row 23 and the key wait with
// "Press any key to continue..."; returns the key.
int message_and_wait(State& st, std::string_view line1, std::string_view line2);

// A note the user did not ask for (a file put right, a table made anew),
// in the message window over whatever is shown, which comes back after
// the key. It is on the terminal before the key wait starts, and a key
// typed before then (at the splash, say) does not answer it.
void repair_note(State& st, std::string_view line1, std::string_view line2);

// The Working notice (first line blinking); cursor at row 23, column 0.
// Shown on the terminal at once: the work after it waits for no key.
void WORK(State& st);
// The Working notice while a disk's folders are read: its second line
// gives the count of files read so far ("    12,345 Files Read").
void work_count(State& st, unsigned long long files_read);

// Swap failures: no space or a write error (ERR1), a memory error (ERR2).
void ERR1(State& st);
void ERR2(State& st);
// The choice every caller of the command runner makes on a failed run:
// ERR1 for the major codes 12 to 14, ERR2 for any other.
void swap_error(State& st, int major_code);

}  // namespace core
