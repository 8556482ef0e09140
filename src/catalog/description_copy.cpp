#include "catalog/description_copy.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "base/files.h"
#include "catalog/command_lines.h"
#include "core/core_tables.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/state.h"
#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/line_output.h"

namespace catalog {

namespace {

constexpr long kShellKilobytes = 200;

// The description file the disk has now (empty when it has none, or the
// drive cannot be reached): what is written back is merged with it.
std::string disk_description_file(core::State& st) {
  auto rd = description_path(st.RED);
  if (!rd || !st.drives) return {};
  try {
    platform::DosPath file = st.drives->resolve(*rd);
    if (file.exists) return base::read_whole_file(file.path).value_or("");
  } catch (const platform::DriveError&) {
  }
  return {};
}

}  // namespace

void swap_failure_and_wait(core::State& st, bool show_code) {
  int code = st.runner->major_error();
  core::swap_error(st, code);
  if (show_code) st.out->line(std::to_string(code));
  st.out->line(core::kPressAnyKey);
  core::inkey_wait(st);
}

void write_description_file(core::State& st, std::span<const StagedRecord> staged, DescriptionLines which) {
  // A read drive that is no letter has no description file to replace.
  auto command = copy_description_command(st.RED);
  if (!command) return;
  // A Z.Z cut short by a full disk must not be copied over the disk's own
  // description file.
  const std::filesystem::path zz = core::resolve(st, "Z.Z");
  const std::string bytes = description_file(staged, which, disk_description_file(st));
  std::ofstream out(zz, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::error_code ignored;
    std::filesystem::remove(zz, ignored);
    core::ERR1(st);
    st.out->line(core::kPressAnyKey);
    core::inkey_wait(st);
    return;
  }
  run_shell(st, *command, false);
}

bool run_shell(core::State& st, const std::string& line, bool show_code) {
  return run_shell(st, line, show_code, {});
}

bool run_shell(core::State& st, const std::string& line, bool show_code, const std::function<bool()>& watch) {
  if (st.runner->run(line, kShellKilobytes, "", "", watch)) return true;
  swap_failure_and_wait(st, show_code);
  return false;
}

}  // namespace catalog
