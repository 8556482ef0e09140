/*
 * Runs the find routine on a script of keys, noting when each wait for a key begins and is
 * answered, and runs the engine's plain filtered count on the same tables. The constructor sets up
 * the drives and the catalogue and opens the tables; for each timed find, the caller then calls
 * reopen, start to queue the keys, and run to use them up.
 */
#include "find_program.h"

#include "base/text.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "find/find.h"
#include "platform/keys.h"
#include "support/program_fixtures.h"
#include "support/test_support.h"

namespace bench {

namespace fs = std::filesystem;

GeneratedCatalog write_find_catalogue(const fs::path& dir, uint32_t disks, uint32_t lines_per_disk) {
  fs::create_directories(dir / "C");
  GeneratedCatalog files = generate_catalog(dir / "C", "DISKS", disks, lines_per_disk);
  core::write_program_files(dir);  // the settings table, which every change to the catalogue counts disks in
  testing_support::write_file(dir / "platform.cfg", "C = " + (dir / "C").string() + "\n");
  return files;
}

int TimedScriptConsole::wait_key() {
  waits.push_back({Clock::now(), {}, 0});  // the last one ends the script, unanswered
  const int key = ScriptConsole::wait_key();
  waits.back().answered = Clock::now();
  waits.back().key = key;
  return key;
}

FindProgram::FindProgram(const fs::path& dir) {
  drives = std::make_unique<platform::Drives>(dir);
  st.drives = drives.get();
  testing_support::use_catalogue(st, "C", dir / "C", "DISKS");
  testing_support::set_startup_screen(st);
  reopen();
}

void FindProgram::start(const Search& s) { con.key(s.letter).text(s.typed).key(platform::key::Enter); }

void FindProgram::run() {
  // A find ends when the script has no more keys, which arrives as ScriptEnded; other exceptions
  // pass on to the caller.
  try {
    find::FIND(st);
  } catch (const testing_support::ScriptEnded&) {
  }
}

void FindProgram::reopen() { core::open_catalog_tables(st); }

uint32_t FindProgram::scan(const Search& s) {
  // The benchmark's filters look for SELECTN in upper-cased text, so "zip" must become "ZIP" to
  // match. The filter stays set on the area after the count.
  st.SELECTN = xbase::Value::text(base::upper(s.typed));
  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  lines.set_filter(s.filter);
  return lines.count();
}

}  // namespace bench
