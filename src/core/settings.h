// The settings record (the one record of COLOUR.SET) as the program reads
// it, and how it becomes the globals every screen uses.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace core {

struct State;

// The fields as stored: texts keep their trailing blanks.
struct SettingsRecord {
  std::string DAT, FNAME, RED, AUTO, SAV, ZWAP1;
  long ZWAPP = 0;
  std::string SYA, SYAB, ENH, BAK, BOR, FORM, OPT;
  long FILL = 0, USET = 0;
  std::array<std::string, 6> TIP;
};

// Every global derived from the record: FILL, the file names, DD, the
// colour codes, AUDO, OPT, T1..T6, RED, SAV, USED, FRM, and the date format.
// The colour string itself is set by the caller, when it draws.
void apply_settings(State& st, const SettingsRecord& rec);

// Tells the command runner whether it may use extended memory (ZWAP1) and
// how many kilobytes of it others use (ZWAPP).
void apply_swapping(State& st, const SettingsRecord& rec);

// The names of the catalogue files from FNAME (SS, TT, FF, FFN).
void set_file_names(State& st, std::string_view fname);

// SET DATE from a format letter (A, B, F, G, I in either case); any other
// letter leaves the format in force. False then.
bool set_date_format(State& st, std::string_view letter);

// A date in the format in force, always with a two-digit year.
std::string date_text(const State& st, int year, int month, int day);
std::string today_text(const State& st);

}  // namespace core
