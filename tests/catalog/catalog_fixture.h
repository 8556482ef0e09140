// A State on a scripted console with a program directory of its own, drive
// A mapped to a directory of the test, and a command processor that records
// every line it is given (and the Z.Z it finds) instead of running it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/catalog_schema.h"
#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/line_output.h"
#include "support/program_fixtures.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"

namespace catalog_test {

namespace fs = std::filesystem;
using testing_support::CatalogFiles;

// Each line the processor was given, and the Z.Z it saw then.
inline constexpr const char* kRecordingShell =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$2\" >> commands.log\n"
    "for f in z.z Z.Z; do [ -f $f ] && cp $f z.z.seen && rm -f $f; done\n"
    "exit 0\n";

struct CatalogFixture : testing_support::ScreenFixture {
  testing_support::TempDir home;
  fs::path drive_a = home / "drive_a";
  fs::path drive_c = home / "drive_c";
  platform::Drives drives{init_home(), {}};
  platform::CommandRunner runner{home.path(), &con};
  platform::LineOutput out{con.screen(), nullptr};

  CatalogFixture() {
    st.drives = &drives;
    st.runner = &runner;
    st.out = &out;
    st.RED = "A";
    use_shell(kRecordingShell);
  }

  // COMSPEC for this test: a script written into the program directory.
  void use_shell(const std::string& script) {
    fs::path path = home / "comspec.sh";
    testing_support::write_file(path, script);
    fs::permissions(path, fs::perms::owner_all);
    setenv("COMSPEC", path.c_str(), 1);
  }
  // The catalogue on drive C under the base name VOSKS.
  CatalogFiles use_catalogue() {
    CatalogFiles files = testing_support::use_catalogue(st, "C", drive_c, "VOSKS");
    testing_support::make_empty_catalogue(files);
    return files;
  }
  void use_ndos() { setenv("COMSPEC", (testing_support::binary_dir() / "ndos").c_str(), 1); }
  // platform.cfg's folders setting: "all" (the default) or "top", the one
  // level the reading of a disk has always taken.
  void use_folders(const std::string& setting) {
    testing_support::write_file(home / "platform.cfg", "A = " + drive_a.string() + "\nC = " + drive_c.string() +
                                                           "\nfolders = " + setting + "\n");
  }
  void use_missing_shell() { setenv("COMSPEC", (home / "no-such-shell").c_str(), 1); }

  std::vector<std::string> commands() const {
    std::vector<std::string> lines;
    std::string text = testing_support::read_file(home / "commands.log");
    size_t pos = 0;
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      lines.push_back(text.substr(pos, eol - pos));
      pos = eol + 1;
    }
    return lines;
  }
  std::string copied_description_file() const { return testing_support::read_file(home / "z.z.seen"); }

  static bool shows(const platform::Screen& screen, const std::string& text) {
    for (int r = 0; r < platform::kRows; ++r)
      if (screen.text(r).find(text) != std::string::npos) return true;
    return false;
  }
  bool screen_shows(const std::string& text) { return shows(con.screen(), text); }
  // Whether any screen the user waited on showed `text`.
  bool was_shown(const std::string& text) {
    platform::Screen screen;
    for (const auto& saved : con.seen) {
      screen.restore(saved);
      if (shows(screen, text)) return true;
    }
    return false;
  }

 private:
  fs::path init_home() {
    fs::create_directories(drive_a);
    fs::create_directories(drive_c);
    testing_support::write_file(home / "platform.cfg",
                                "A = " + drive_a.string() + "\nC = " + drive_c.string() + "\n");
    // The staging table a read appends its capture to ships in the program
    // directory; so does the settings table, whose record counts the disks.
    xbase::DbfTable::create(home / "RED.STS", core::staging_table_schema());
    xbase::DbfTable::create(home / "COLOUR.SET", core::settings_schema());
    {
      xbase::DbfTable settings(home / "COLOUR.SET");
      settings.append(settings.blank_record());
    }
    return home.path();
  }
};

}  // namespace catalog_test
