// The notices of printing: the Printing notice that turns line output to
// the printer, the pause, and the printer-not-ready question.
#pragma once

namespace core {

struct State;

// "Printing" / "{ESC=Abort   P=Pause}", then console output off and
// printer output on.
void STRT(State& st);
// The pause: the screen comes back exactly; console off, printer on after.
void PAWS(State& st);
// "Printer Not Ready!  Retry? (Y/N)" on row 0 until Y, y, N or n, and on
// row 1 why (the line output's reason for its last refusal). True for Y
// (row 0 cleared, row 1 as it was, the caller writes again); otherwise the
// screen is cleared and the program ends (ProgramEnd, status 1, the reason
// said on the terminal once it is given back).
bool PRINT_ERROR(State& st);

// One call of the line output (`write` answers false when the printer did
// not take it), made again for as long as the printer question is
// answered Y. The line output writes nothing anywhere when the printer
// fails, so the retry never doubles the screen or the alternate file.
template <class Write>
void until_printed(State& st, Write&& write) {
  while (!write()) PRINT_ERROR(st);
}

}  // namespace core
