// The settings record: any bytes as COLOUR.SET, and the program's start on
// them (a catalogue of three disks on drive C beside it, Enter at every
// key wait). The promise: the start never ends the program (the settings
// table is the one program file that holds the user's own values, so no
// fault of it may lock the program out) but where a base name makes a
// missing catalogue table read as a program file; else it ends only when
// the keys run out, and the settings table it leaves serves the next
// start as it is. A table it had to make anew keeps the damaged one as
// COLOUR.BAK.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/catalog_names.h"
#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/program_files.h"
#include "core/settings_repair.h"
#include "core/startup.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "xbase/errors.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

// Enter at each of the first waits, then no more input.
class EnterConsole : public platform::Console {
 public:
  int wait_key() override {
    last_message_ = screen().text(11, 0, platform::kCols);
    if (++waits_ > kWaits) throw platform::InputEnded{};
    return platform::key::Enter;
  }
  int poll_key() override { return 0; }
  void flush() override {}
  // Row 11 (the message window's first line) at the last wait.
  const std::string& last_message() const { return last_message_; }

 private:
  std::string last_message_;
  static constexpr int kWaits = 24;
  int waits_ = 0;
};

fs::path template_home() { return fuzz::scratch_dir() / "settings-template"; }
fs::path shipped_dir() { return fuzz::scratch_dir() / "settings-shipped"; }
fs::path home() { return fuzz::scratch_dir() / "settings-home"; }

// A program directory as a first SetUp leaves it, the catalogue VOSKS of
// three disks on drive C; and the program's own copies of its files.
void make_template() {
  core::write_program_files(shipped_dir());
  setenv("VELLIX_SHARE", shipped_dir().c_str(), 1);
  const fs::path drive = template_home() / "drives" / "C";
  fs::create_directories(drive);
  core::write_program_files(template_home());
  fuzz::write_bytes(template_home() / "platform.cfg", "C = drives/C\n");
  const core::CatalogNames names = core::catalog_names("VOSKS");
  xbase::DbfTable::create(drive / names.disk_table, core::disk_table_schema());
  xbase::DbfTable::create(drive / names.line_table, core::file_line_table_schema());
  xbase::Workspace ws;
  xbase::WorkArea& disks = ws.area(3);
  xbase::WorkArea& lines = ws.area(2);
  disks.use(drive / names.disk_table);
  lines.use(drive / names.line_table);
  for (int d = 1; d <= 3; ++d) {
    disks.append_record({{"TNUM", xbase::Value::text(std::to_string(d))},
                         {"TITLE", xbase::Value::text("DISK " + std::to_string(d))},
                         {"COUNT", xbase::Value::number(d)}});
    lines.append_record({{"L1", xbase::Value::text("readme.txt")}, {"COUNT", xbase::Value::number(d)}});
  }
  disks.index_on("TNUM", drive / core::index_file(names.disk_index));
  lines.index_on("COUNT", drive / core::index_file(names.line_index));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string own = [] {
    make_template();
    return fuzz::read_bytes(shipped_dir() / "COLOUR.SET");
  }();
  fuzz::copy_tree(template_home(), home());
  const std::string found(reinterpret_cast<const char*>(data), size);
  fuzz::write_bytes(home() / "COLOUR.SET", found);

  {
    EnterConsole console;
    platform::LineOutput out(console.screen(), nullptr);
    platform::Drives drives(home());
    core::State st(console);
    st.drives = &drives;
    st.out = &out;
    try {
      core::run_program(st);
      fuzz::expect(false, "the start returned without a key");
    } catch (const core::ProgramEnd& end) {
      // The one end a settings table may bring about: a catalogue base
      // name whose file names read as a program file's (TIRED.dat holds
      // "RED."), its table missing, is the program files' fault, as the
      // open-failure handler has it.
      const bool program_file_missing = console.last_message().find("Program Files Missing: ") != std::string::npos;
      if (!program_file_missing)
        std::fprintf(stderr, "ended with status %d: %s | %s\n", end.status, end.reason.c_str(),
                     console.screen().text(0, 0, 80).c_str());
      fuzz::expect(program_file_missing, "the settings table ended the program");
    } catch (const platform::InputEnded&) {
      // The keys ran out: the program was still going.
    }
  }

  const std::string after = fuzz::read_bytes(home() / "COLOUR.SET");
  fuzz::expect(core::settings_fault(after, own).empty(), "the settings table left does not serve the next start");
  if (!core::settings_fault(found, own).empty() && after != found)
    fuzz::expect(fuzz::read_bytes(home() / "COLOUR.BAK") == found, "a settings table made anew is not kept as COLOUR.BAK");
  return 0;
}
