// What the tests and the benchmarks of the program (core and the
// subsystems) both set up: a State as start-up leaves it for the screens,
// and catalogues named from a base name, empty as the SetUp screen makes
// them.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace core {
struct State;
}

namespace testing_support {

// FRAME, LINE and LINE1 as start-up builds them, and the colours of a
// typical setting: white on blue, input black on white.
void set_startup_screen(core::State& st);

// The files of a catalogue.
struct CatalogFiles {
  std::filesystem::path disks, disks_index, lines, lines_index, entries, entries_index;
};

// The files the base name `base` gives in `dir`, named as the settings name
// them (VOSKS: VOSKS.dat, VOSKS.NTX, FOSKS.dat, FOSKS.NTX, FOSKS.ent.dat,
// FOSKS.ent.NTX).
CatalogFiles catalogue_files(const std::filesystem::path& dir, std::string_view base);

// The catalogue of `base` on drive `drive`, whose directory is `drive_dir`:
// DD and the file names set on `st`, the files' paths returned.
CatalogFiles use_catalogue(core::State& st, std::string_view drive, const std::filesystem::path& drive_dir,
                           std::string_view base);

// Empty catalogue tables as the SetUp screen makes them (files of those
// names are replaced), the disk table indexed on `disk_key`, the file-line
// and entry tables on COUNT.
void make_empty_catalogue(const CatalogFiles& files, const std::string& disk_key = "TNUM");

}  // namespace testing_support
