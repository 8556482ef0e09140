/*
 * Finds a catalogue's tables on disk and opens them for a query as one consistent state, writing
 * nothing. catalogue_of starts from the settings record and catalogue_at from a disk table's path;
 * both return a CatalogLocation, which the CatalogReading constructor takes. The constructor first
 * gets the shared change lock, then reads the journal, then fills the work areas, either straight
 * from the tables or with the journal applied in memory. That order matters: a journal read before
 * the lock is held could be outdated by the time the tables are opened.
 */
#include "core/catalog_reading.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/table_fields.h"
#include "platform/drives.h"
#include "platform/program_dir.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"
#include "xbase/journal_reader.h"
#include "xbase/journal_view.h"
#include "xbase/work_area.h"

namespace core {

namespace {

namespace fs = std::filesystem;

using xbase::Error;
using xbase::ErrorKind;

constexpr const char* kSettings = "COLOUR.SET";

// A text field of the settings record, blanks around it trimmed.
std::string setting(xbase::DbfTable& settings, SettingField name) {
  const xbase::FieldInfo& field = required_field(settings, field_name(name));
  // Reads record 1 unconditionally, so the caller must have turned away an empty settings table
  // first, as catalogue_of does.
  return std::string(base::trim(xbase::field_bytes(settings.record(1), field)));
}

// A table of the catalogue that must be there to be read.
fs::path existing(const platform::DosPath& table) {
  if (!table.exists) throw xbase::OpenError("Cannot open file", table.path.string(), ENOENT);
  return table.path;
}

// The entry table of a catalogue, when it has one: no reading makes it.
fs::path entry_table_in(const platform::Drives& drives, const std::string& dos_name) {
  try {
    const platform::DosPath table = drives.resolve(dos_name);
    return table.exists ? table.path : fs::path();
  } catch (const platform::DriveError&) {
    // A drive that cannot be resolved counts as no entry table, and the empty path tells
    // CatalogReading to open nothing in area 6.
    return {};
  }
}

}  // namespace

CatalogLocation catalogue_of(const fs::path& program_dir) {
  std::error_code ec;
  if (!fs::is_directory(program_dir, ec))
    throw Error(ErrorKind::Other, "No program directory yet (start vellix once to set one up):", program_dir.string());
  const platform::Drives drives(program_dir);
  fs::path settings_path;
  try {
    settings_path = existing(drives.resolve(kSettings));
  } catch (const platform::DriveError& e) {
    throw Error(ErrorKind::Other, std::string(e.what()) + ":", (program_dir / kSettings).string());
  }
  xbase::DbfTable settings = xbase::DbfTable::read_only(settings_path);
  if (settings.record_count() == 0)
    throw Error(ErrorKind::Other, "No catalogue yet (start vellix once to set one up):", settings_path.string());
  const std::string drive = setting(settings, SettingField::DataDrive),
                    base_name = setting(settings, SettingField::BaseName);
  // Tested before the base name, so that settings not yet filled in get the advice to start the
  // program rather than a complaint about the name.
  if (drive.empty() || drive[0] == 'Z' || drive[0] == 'z')
    throw Error(ErrorKind::Other, "No catalogue yet (start vellix once to set one up):", settings_path.string());
  if (!valid_base_name(base_name))
    throw Error(ErrorKind::Database, "The settings name no catalogue a file can hold (\"" + base_name + "\"):",
                settings_path.string());
  const CatalogNames names = catalog_names(base_name);
  try {
    // The braces are evaluated left to right, so with both tables missing it is the disk table
    // that is reported.
    return {existing(drives.resolve(on_drive(drive, names.disk_table))), existing(drives.resolve(on_drive(drive, names.line_table))),
            entry_table_in(drives, on_drive(drive, names.entry_table)), program_dir};
  } catch (const platform::DriveError& e) {
    throw Error(ErrorKind::Other, std::string(e.what()) + " (the data drive " + drive.substr(0, 1) + ": of",
                settings_path.string() + ")");
  }
}

CatalogLocation catalogue_at(const fs::path& disk_table, const fs::path& program_dir) {
  std::error_code ec;
  if (fs::is_directory(disk_table, ec))
    throw Error(ErrorKind::Other, "Name the disk table (NAME.dat), not its directory:", disk_table.string());
  if (!fs::exists(disk_table, ec)) throw xbase::OpenError("Cannot open file", disk_table.string(), ENOENT);
  // A bare file name has an empty parent path, so the current directory stands in.
  const fs::path dir = disk_table.has_parent_path() ? disk_table.parent_path() : fs::path(".");
  // For /data/BASE.dat the stem is BASE, which leads to FASE.dat and FASE.ent.dat in /data.
  const CatalogNames names = catalog_names(disk_table.stem().string());
  const platform::Drives beside(program_dir, dir);
  try {
    return {disk_table, existing(beside.resolve(names.line_table)), entry_table_in(beside, names.entry_table), program_dir};
  } catch (const platform::DriveError& e) {
    throw Error(ErrorKind::Other, std::string(e.what()) + ":", (dir / names.line_table).string());
  }
}

CatalogReading::CatalogReading(const CatalogLocation& where, xbase::Workspace& ws, const std::function<void()>& waiting)
    : ws_(ws) {
  using platform::FileLock;
  const fs::path lock_file = where.program_dir / kChangeLock;
  // The first try does not wait, so that `waiting` can be called before the second one blocks.
  lock_ = std::make_unique<FileLock>(lock_file, FileLock::Kind::Shared);
  if (lock_->status() == FileLock::Status::InUse) {
    if (waiting) waiting();
    lock_ = std::make_unique<FileLock>(lock_file, FileLock::Kind::SharedWaiting);
  }
  // No lock file: no program of this version has started on the
  // directory, so no change is being made; one that cannot be locked
  // (unreadable) can only be read as it stands.

  const fs::path journal_path = where.program_dir / kChangeJournal;
  // The journal's images point into its bytes, which must live as long.
  std::error_code ec;
  const std::string bytes = fs::exists(journal_path, ec) ? xbase::journal::bytes_of(journal_path) : std::string();
  const xbase::journal::Contents journal = xbase::journal::read(bytes);
  ws_.set_deleted(true);
  const bool with_entries = !where.entries.empty();
  // A negative result means that the journal does not cover the table. If it covers none of the
  // tables read here, they are opened as they are and notice_ stays empty; if it covers even one,
  // all go through table_as_recovered so that they show the same state.
  if (xbase::enlisted_table(journal, where.disks) < 0 && xbase::enlisted_table(journal, where.lines) < 0 &&
      (!with_entries || xbase::enlisted_table(journal, where.entries) < 0)) {
    disks().use(xbase::DbfTable::read_only(where.disks));
    lines().use(xbase::DbfTable::read_only(where.lines));
    if (with_entries) ws_.area(Area::Entries).use(xbase::DbfTable::read_only(where.entries));
    return;
  }
  switch (journal.ending) {
    case xbase::journal::Ending::Committed:
      notice_ = "a change to the catalogue waits to be finished; it is read as finished";
      break;
    case xbase::journal::Ending::NotCommitted:
      notice_ = "a change to the catalogue was cut short and waits to be undone; it is read as before the change";
      break;
    case xbase::journal::Ending::Unknown:
      notice_ = "a change to the catalogue left a damaged journal; it is read as it stands";
      break;
  }
  // The Unknown text already speaks of damage, so the addition is for the other two endings, as in
  // "it is read as finished as far as the damaged journal tells it".
  if (!journal.damage.empty() && journal.ending != xbase::journal::Ending::Unknown)
    notice_ += " as far as the damaged journal tells it";
  notice_ += ": " + journal_path.string();
  disks().use(xbase::table_as_recovered(journal, where.disks));
  lines().use(xbase::table_as_recovered(journal, where.lines));
  if (with_entries) ws_.area(Area::Entries).use(xbase::table_as_recovered(journal, where.entries));
}

// Defined here because the header only declares FileLock, and unique_ptr needs the whole type to
// delete it.
CatalogReading::~CatalogReading() = default;

}  // namespace core
