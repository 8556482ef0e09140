// The settings record (the one record of COLOUR.SET) as the program reads
// it, and how it becomes the globals every screen uses.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace core {

struct State;

// The fields as stored (core::SettingField names each): texts keep their
// trailing blanks.
struct SettingsRecord {
  std::string data_drive;       // DAT
  std::string base_name;        // FNAME
  std::string read_drive;       // RED
  std::string auto_number;      // AUTO
  std::string save_data;        // SAV
  std::string extended_memory;  // ZWAP1
  long kilobytes_kept = 0;      // ZWAPP
  std::string text_colour, text_background, input_colour, input_background, border;  // SYA, SYAB, ENH, BAK, BOR
  std::string date_format;      // FORM
  std::string file_order;       // OPT
  long disk_count = 0;          // FILL
  long numbering_mark = 0;      // USET
  std::array<std::string, 6> tips;  // TIP1 .. TIP6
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
