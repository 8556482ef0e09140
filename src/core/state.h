// The program's global state: one object, its members named as the
// program has always named them. Everything a procedure reads or sets
// between screens lives here; the engine's work areas and the machine are
// reached through it too.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/mouse/mouse_module.h"
#include "core/work_areas.h"
#include "platform/colour.h"
#include "platform/console.h"
#include "platform/program_dir.h"
#include "platform/screen.h"
#include "xbase/value.h"
#include "xbase/workspace.h"

namespace platform {
class LineOutput;
class Drives;
class CommandRunner;
}

namespace core {

struct State {
  explicit State(platform::Console& console) : con(console) {}
  platform::Console& con;

  // --- from the settings record ---
  std::string DD = "Z";  // data drive letter; "Z" = no data files yet
  std::string SS, TT, FF, FFN;  // disk table, its index, file-line table, its index
  // The entry table beside the file lines (real names, sizes, times) and
  // its index (core/catalog_names.h).
  std::string entry_table, entry_index;
  // The colour codes: text, its background, input fields, their background, the border.
  std::string S = "W", SB = "N", E = "N", BAC = "W", B = "N";
  std::string RED = "A";  // read drive
  std::string SAV = "Y";  // keep the catalogue at the end of a run
  int AUDO = 1;           // automatic numbering
  long USED = 0;          // numbering high-water mark
  long FILL = 0;          // number of catalogued disks
  std::string OPT;        // "Sort Files By" letters
  std::string FRM = "A";  // date format letter
  std::string T1, T2, T3, T4, T5, T6;  // Quik Info lines

  // --- built at start-up ---
  int QQ = 18;        // the choice number of the number search on the disk pick list shown
  std::string LINE;   // 80 double horizontal lines (character 205)
  std::string LINE1;  // 78 of them, the rule inside a frame
  std::string FRAME;  // the box frame: the eight characters of kDoubleFrame

  // --- menu and work values ---
  int SELECTNUM = 0;  // the last main-menu choice (1-6, 0 for Esc); 10 asks for a full redraw
  int SELECTNU = 0;   // the Utilities-menu choice, 0 on Esc
  platform::Screen::Saved MAIN{};  // the main screen, saved when a main-menu choice is made
  int BEE = 0;        // the last key: LASTKEY(), the key that ended the last wait, menu or form
  std::string ANS;    // the Y/N answer of the exit question and of "Another?"
  long FILME = 0;     // COUNT of the disk being worked on

  // Variables that filter texts name: they are looked up by name while an
  // expression is compiled and read while it is evaluated.
  xbase::Value SELECTN;  // the search text, or the outcome of a selection
  xbase::Value AF;       // the value typed for a search (the free bytes of Space Find!)
  xbase::Value ER;       // the columns of a file line a file criterion searches
  xbase::Value name_text;  // NAME_TEXT: File Find!'s search text in the real names (core/lines_found.h)

  // --- printing ---
  std::string FILT;  // the disks chosen for printing, as the text of a filter on the disk table
  // The printer codes, copied from PRINT.SET each time the Lists&Labels menu
  // is entered; only the first character of each is sent (a blank when empty).
  std::string CPI;   // 12 cpi (ELITE), sent after ESC
  std::string CPII;  // 10 cpi (PICA), sent after ESC
  std::string DDW;   // enlarged (DW), sent alone
  std::string DDH;   // double high/wide (DH): ESC, code, 1 on; ESC, code, 0 off
  std::string CCPI;  // condensed (CONDEN), sent after ESC
  std::string SUB;   // subscript (SU): ESC, code, 49, 1
  std::string LFED;  // n/72 line spacing (LF): ESC, code, 6
  // The printer-or-file answer ("P" prints); for a label run, the label kind 4 to 12.
  xbase::Value PR;

  // The colours in force (parsed from the colour string last set).
  platform::ColourSet colours;

  // SET DATE: the format letter in force (A, B, F, G or I), from FRM.
  char date_format = 'A';

  // The subsystems the main menu hands control to, set by whoever links
  // them; an empty one returns at once. ADD answers whether it added a disk.
  // PRINT (Printer SetUp) is printing's, reached from the Utilities menu.
  std::function<bool(State&)> ADD;
  std::function<void(State&)> UPDATE, DELETE, LNL, FIND, UTIL, PRINT;

  // Drive letters and bare names (the program directory), once start-up
  // made them; every file name the program opens is resolved through it.
  platform::Drives* drives = nullptr;
  // The ten work areas: 1 the work tables, 2 the file-line table, 3 the
  // disk table, 4 COLOUR.SET for the whole run; filters and keys name the
  // variables above through it.
  xbase::Workspace ws{[this](std::string_view name) { return variable(name); }};
  // The swapping command runner the shell commands go through.
  platform::CommandRunner* runner = nullptr;
  // A journal of an unfinished change waits because its tables cannot be
  // written: the catalogue is only read until it has been applied.
  bool journal_waits = false;
  // When it waits for room on the data drive: the bytes more it needs
  // free there (0: it waits for a medium that can be written).
  uint64_t journal_room_wanted = 0;
  // The lock beside the catalogue tables in use (core/catalog_lock.h),
  // held until the program ends.
  std::unique_ptr<platform::FileLock> catalog_lock;
  // Tables found short at an open (xbase::DbfTable::shortfall) that the
  // user has been told of: once a run each, as the main menu opens the
  // catalogue again after every choice.
  std::set<std::filesystem::path> shortfalls_told;

  const xbase::Value* variable(std::string_view name) const;

  // --- screens and input ---
  bool insert_mode = false;    // typing inserts instead of overwriting (Ins)
  platform::LineOutput* out = nullptr;  // the line output stream, once start-up made it
  MouseModule mouse;           // countdowns and directions, for the whole run
};

}  // namespace core
