#include "core/fault_handlers.h"

#include <exception>
#include <string>

#include "base/files.h"
#include "base/text.h"
#include "core/boxes.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/program_end.h"
#include "core/screen_text.h"
#include "core/setup_screen.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/line_output.h"
#include "platform/terminal_console.h"
#include "xbase/errors.h"

namespace core {

namespace {

// A reason from deep down may carry line breaks; the report is one line.
std::string one_line(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return s;
}

// A fault can strike while printing: what follows must be seen.
void output_to_screen(State& st) {
  if (!st.out) return;
  st.out->set_printer(false);
  st.out->set_console(true);
}

void clear_row0(State& st) { blank(st, 0, 0, 80); }

[[noreturn]] void end_program(int status) { throw ProgramEnd{status}; }

// The info text in upper case; the file a fault names follows as it is
// (a Linux path upper-cased names a file that is not there), in full,
// running on over the rows below row 0 when it does not fit.
[[noreturn]] void fault_report(State& st, std::string_view info, std::string_view file, bool clear_after) {
  output_to_screen(st);
  std::string line = base::upper(one_line(std::string(info)));
  if (!file.empty()) line += " " + one_line(std::string(file));
  constexpr size_t kWidth = 80, kLastRow = 22;  // rows 23 and 24 are the key wait's
  for (size_t row = 0; row == 0 || (row <= kLastRow && row * kWidth < line.size()); ++row) {
    blank(st, static_cast<int>(row), 0, static_cast<int>(kWidth));
    if (row * kWidth < line.size()) say(st, static_cast<int>(row), 0, line.substr(row * kWidth, kWidth));
  }
  say(st, 23, 0, " ");
  key_wait(st);
  if (clear_after) clear_screen(st);
  end_program(1);
}

[[noreturn]] void program_files_missing(State& st, std::string_view file) {
  clear_screen(st);
  box(st, 12, 0, 15, 79);
  box(st, 10, 3, 13, 76);
  say_centred(st, 11, "Program Files Missing: " + base::upper(file) + " Must Be On Drive With Program!");
  say_centred(st, 14, "{Correct or Contact Quorvane For New Copy!}");
  say(st, 23, 0, " ");
  key_wait(st);
  clear_screen(st);
  end_program(1);
}

// The file a fault names as the user knows it: the one a hidden
// replacement (".FILELIST.DAT.new~") was written for, by its DOS name
// ("C:FILELIST.DAT"); a path on no drive as it is.
std::string known_name(const State& st, const std::string& name) {
  std::filesystem::path path = name;
  if (std::optional<std::filesystem::path> target = base::beside_target(path)) path = *target;
  std::string dos = st.drives ? st.drives->dos_name_of(path) : std::string();
  return dos.empty() ? path.string() : dos;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

bool is_program_file(std::string_view name) {
  std::string u = base::upper(name);
  return contains(u, "NEWUSE") || contains(u, ".SET") || contains(u, "RED.") || u.starts_with("FILELIST.DAT");
}

void EXPR_ERROR(State& st, std::string_view info) { fault_report(st, info, {}, true); }

void UNDEF_ERROR(State& st, std::string_view info, std::string_view name) {
  fault_report(st, std::string(info) + " " + std::string(name), {}, false);
}

void MISC_ERROR(State& st, std::string_view info, std::string_view file) { fault_report(st, info, file, true); }

void DB_ERROR(State& st, std::string_view info, std::string_view file) { fault_report(st, info, file, true); }

void OPEN_ERROR(State& st, std::string_view file) {
  if (is_program_file(file)) program_files_missing(st, file);

  output_to_screen(st);
  clear_row0(st);
  say(st, 0, 0, "Can't Find Drive/File(" + base::upper(file) + ")! {R}etry,{A}bort,{C}reate/Change? (R/A/C)");
  char key = 0;
  for (;;) {
    const int typed = inkey_wait(st);
    key = typed >= 0 && typed <= 255 ? base::upper_char(static_cast<char>(typed)) : 0;
    if (key == 'R' || key == 'A' || key == 'C') break;
  }
  if (key == 'R') {
    clear_row0(st);
    return;
  }
  if (key == 'A') {
    clear_screen(st);
    end_program(1);
  }
  message_and_wait(st, "Remember To Check Default Data Drive For Accuracy: " + base::upper(file.substr(0, 2)),
                   "{Enter 'Z' For Data Drive To Create New Files}");
  COLOUR(st);
  message_and_wait(st, "Error Corrected, Program Will Now Exit", "{Restart To Continue}");
  clear_screen(st);
  end_program(0);
}

bool failed_open_in_flight() {
  try {
    throw;
  } catch (const xbase::OpenError&) {
    return true;
  } catch (const platform::DriveError&) {
    return true;
  } catch (...) {
    return false;
  }
}

void report_fault(State& st) {
  try {
    throw;
  } catch (const ProgramEnd&) {
    throw;
  } catch (const platform::InputEnded&) {
    throw;
  } catch (const xbase::OpenError& e) {
    // A file the program could not create or replace (an open that failed
    // is OPEN_ERROR's): say why, a full disk and a read-only one need
    // other remedies.
    MISC_ERROR(st, e.info() + " (" + base::reason(e.sys_errno()) + ")", known_name(st, e.name()));
  } catch (const base::FileError& e) {
    MISC_ERROR(st, e.action() + " (" + base::reason(e.error_number()) + ")", known_name(st, e.path().string()));
  } catch (const xbase::Error& e) {
    std::string info = e.info();
    switch (e.kind()) {
      case xbase::ErrorKind::UndefinedName: UNDEF_ERROR(st, info, e.name());
      case xbase::ErrorKind::Expression: EXPR_ERROR(st, e.what());
      case xbase::ErrorKind::Database: DB_ERROR(st, info, known_name(st, e.name()));
      default: MISC_ERROR(st, info, known_name(st, e.name()));
    }
  } catch (const std::bad_alloc&) {
    MISC_ERROR(st, "Not enough memory");
  } catch (const std::exception& e) {
    MISC_ERROR(st, e.what());
  } catch (...) {
    MISC_ERROR(st, "Internal error");
  }
}

}  // namespace core
