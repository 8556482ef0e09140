#include "catalog/description_copy.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "catalog/command_lines.h"
#include "core/core_tables.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/state.h"
#include "platform/command_runner.h"
#include "platform/descript_ion.h"
#include "platform/drives.h"
#include "platform/line_output.h"

namespace catalog {

namespace {

constexpr long kShellKilobytes = 200;

// A description file of the disk, as the drives resolve its DOS name.
std::optional<platform::DosPath> disk_file(core::State& st, const std::string& dos_name) {
  if (!st.drives) return std::nullopt;
  try {
    return st.drives->resolve(dos_name);
  } catch (const platform::DriveError&) {
    return std::nullopt;
  }
}

// What a description file holds now (empty when there is none, or the
// drive cannot be reached): what is written back is merged with it.
std::string bytes_of(const std::optional<platform::DosPath>& file) {
  if (!file || !file->exists) return {};
  return base::read_whole_file(file->path).value_or("");
}

// A disk whose folder the read drive stands in cannot be written.
bool read_only(const std::optional<platform::DosPath>& top_file) {
  return top_file && !platform::can_write_in(top_file->path.parent_path());
}

// The description files of the folders below the top one, written in place.
void write_folders_below(core::State& st, const std::vector<DescribedFolder>& folders, DescriptionLines which,
                         const platform::CapturedEntries* entries) {
  const std::string empty = empty_description_file();
  for (size_t i = 1; i < folders.size(); ++i) {
    const std::optional<std::string> dos_name = folder_description_path(st.RED, folders[i].folder_line->text);
    if (!dos_name) continue;  // a folder that could not be read, or whose path the line cannot hold
    const std::optional<platform::DosPath> file = disk_file(st, *dos_name);
    if (!file) continue;
    const std::string existing = bytes_of(file);
    const std::string bytes = folder_description_file(folders[i].lines, which, existing, entries);
    if (existing.empty() && bytes == empty) continue;
    platform::replace_description_file(file->path, bytes);
  }
}

}  // namespace

void swap_failure_and_wait(core::State& st, bool show_code) {
  int code = st.runner->major_error();
  core::swap_error(st, code);
  if (show_code) st.out->line(std::to_string(code));
  st.out->line(core::kPressAnyKey);
  core::inkey_wait(st);
}

void write_description_file(core::State& st, std::span<const StagedRecord> staged, DescriptionLines which,
                            const platform::CapturedEntries* entries) {
  // A read drive that is no letter has no description file to replace.
  auto command = copy_description_command(st.RED);
  if (!command) return;
  const std::optional<platform::DosPath> top_file = disk_file(st, *description_path(st.RED));
  if (read_only(top_file)) {
    core::message_and_wait(st, "DESCRIPT.ION Not Written: The Vosk Cannot Be Written",
                           "{The Descriptions Are Kept In The Catalog}");
    return;
  }
  // A Z.Z cut short by a full disk must not be copied over the disk's own
  // description file.
  const std::filesystem::path zz = core::resolve(st, "Z.Z");
  const std::vector<DescribedFolder> folders = described_folders(staged);
  const std::string bytes = folder_description_file(folders.front().lines, which, bytes_of(top_file), entries);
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
  if (run_shell(st, *command, false)) write_folders_below(st, folders, which, entries);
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
