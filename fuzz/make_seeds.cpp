// The seed corpora of the fuzz targets, made by the build from generated
// catalogues and what the program itself writes: `make_seeds DIR` fills
// DIR/<target>/ for each target and writes DIR/READY last.
//   table_fuzz        the tables of a small generated catalogue, the shipped tables
//   index_fuzz        its indexes (one of three levels), an empty one
//   expression_fuzz   the filters of the Find criteria, index keys, macros
//   capture_fuzz      DIR listings of generated disks, as ndos writes them
//   entry_capture_fuzz  their entry captures, as DIR /S /R writes them
//   description_fuzz  DESCRIPT.ION files of generated disks
//   key_decoder_fuzz  the sequences terminals send for keys and the mouse
//   journal_fuzz      each change stopped at a few of its events, each damage
//   platform_config_fuzz  platform.cfg texts as users write them, a drive to set
//   settings_fuzz     the shipped COLOUR.SET, and damaged as users met it
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalog_generator.h"
#include "core/program_files.h"
#include "find/criteria.h"
#include "platform/entry_capture.h"
#include "platform/platform_config.h"
#include "shell/dir_listing.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What index_fuzz takes from the end of its input: the changes it makes
// (inserts and removals, chosen byte by byte).
const std::string kChanges = "\x01\x03\x05\x06\x07\x09\x0c\x0d\x0f\x12\x13\x15\x18\x1a\x1b\x1e"
                             "\x21\x22\x24\x27\x2a\x2c\x2d\x30\x33\x35\x36\x39\x3c\x3e\x3f\x42";

// The tables and indexes of catalogues of a few sizes, and the program's
// own shipped tables.
void tables_and_indexes(const fs::path& out, const fs::path& work) {
  struct Size {
    const char* base;
    uint32_t disks, lines;
  };
  for (const Size& s : {Size{"SMALL", 5, 4}, Size{"THREE", 60, 40}}) {
    const bench::GeneratedCatalog files = bench::generate_catalog(work, s.base, s.disks, s.lines);
    if (s.disks < 10) {
      write(out / "table_fuzz" / files.disks.filename(), read(files.disks));
      write(out / "table_fuzz" / files.lines.filename(), read(files.lines));
    }
    write(out / "index_fuzz" / files.disks_index.filename(), read(files.disks_index) + kChanges);
    write(out / "index_fuzz" / files.lines_index.filename(), read(files.lines_index) + kChanges);
  }
  // Long keys give few entries a page: 300 lines on L1 make three levels.
  const bench::GeneratedCatalog levels = bench::generate_catalog(work, "LEVELS", 15, 20);
  {
    xbase::Workspace ws;
    xbase::WorkArea& lines = ws.area(1);
    lines.use(levels.lines);
    lines.index_on("L1", work / "LEVELS.NTX");
  }
  write(out / "index_fuzz" / "LEVELS.NTX", read(work / "LEVELS.NTX") + kChanges);
  const bench::GeneratedCatalog empty = bench::generate_catalog(work, "EMPTY", 0, 0);
  write(out / "index_fuzz" / empty.disks_index.filename(), read(empty.disks_index) + kChanges);
  core::write_program_files(work / "program");
  for (const auto& entry : fs::directory_iterator(work / "program"))
    write(out / "table_fuzz" / entry.path().filename(), read(entry.path()));
}

void expressions(const fs::path& out) {
  std::vector<std::string> texts = {"TNUM", "COUNT", "str(count,7)+l1", "upper(substr(l1,1,13))",
                                    "&MAC\nselectn$l1", "val(substr(l1,13,9))*2 > 1000",
                                    "trim(l1)+' '+dtoc(when)", "ok .and. .not. count = 3"};
  for (const find::Criterion& c : find::criteria())
    if (!c.filter.empty()) texts.emplace_back(c.filter);
  for (size_t i = 0; i < texts.size(); ++i) write(out / "expression_fuzz" / ("text" + std::to_string(i)), texts[i]);
}

// A generated file line (its stored columns) as the entry DIR listed.
shell::DirEntry entry_of(const std::string& line) {
  shell::DirEntry e;
  e.is_dir = line.compare(8, 5, "<DIR>") == 0;
  e.name = std::string(base::trim(line.substr(0, e.is_dir ? 8 : 12)));
  if (!e.is_dir)
    for (char c : line.substr(12, 9))
      if (c >= '0' && c <= '9') e.size = e.size * 10 + static_cast<uint64_t>(c - '0');
  e.time.month = std::stoi(line.substr(23, 2));
  e.time.day = std::stoi(line.substr(26, 2));
  e.time.year = 1900 + std::stoi(line.substr(29, 2));
  e.description = std::string(base::trim(line.substr(32, 40)));
  return e;
}

void captures_and_descriptions(const fs::path& out) {
  bench::DiskGenerator generator;
  for (uint32_t disk = 1; disk <= 6; ++disk) {
    const bench::GeneratedDisk generated = generator.next(disk, disk * 3);
    shell::DirListing listing;
    listing.drive = "A";
    listing.label = disk % 2 ? "DISK" + std::to_string(disk) : "";
    listing.pattern = disk % 3 ? "A:\\*.*" : "A:\\GAMES\\*.*";
    std::string descriptions;
    for (const std::string& line : generated.lines) {
      listing.entries.push_back(entry_of(line));
      const shell::DirEntry& e = listing.entries.back();
      listing.allocated += (e.size + 1023) / 1024 * 1024;
      if (!e.description.empty()) descriptions += base::lower(e.name) + " " + e.description + "\r\n";
    }
    listing.free_bytes = 1457664 - std::min<uint64_t>(listing.allocated, 1457664);
    write(out / "capture_fuzz" / ("disk" + std::to_string(disk)), shell::format_listing(listing));
    // The entry capture of the same disk, as DIR /S /R writes it (a first
    // byte of 0: read in one piece).
    std::string entries = std::string(1, '\0') + platform::capture_header_line() + platform::top_line("/");
    for (const shell::DirEntry& e : listing.entries)
      entries += platform::entry_line(e.is_dir ? platform::CapturedKind::Directory : platform::CapturedKind::File,
                                      e.name, e.size, {e.time.year, e.time.month, e.time.day, 12, 0, 0},
                                      e.description.empty() ? base::lower(e.name) : e.description);
    entries += platform::folder_line("/Sub folder\t%/") + platform::end_line(listing.entries.size() + 1);
    write(out / "entry_capture_fuzz" / ("disk" + std::to_string(disk)), entries);
    write(out / "description_fuzz" / ("disk" + std::to_string(disk)), descriptions + (disk % 2 ? "\x1a" : ""));
  }
}

void key_sequences(const fs::path& out) {
  const std::vector<std::string> sequences = {
      "\x1b[A\x1b[B\x1b[C\x1b[D",      "\x1bOA\x1bOH\x1bOF",          "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
      "\x1bOP\x1b[15~\x1b[21~",         "\x1b[<0;10;5M\x1b[<0;10;5m", "\x1b[<35;12;7M\x1b[<64;1;1M",
      "abc\x1b" "x\r\x7f\t",           "\x1b\x1b[A\xc3\xa9\xe2\x94\x80", "\x1b[1;5A\x1b[200~paste\x1b[201~",
  };
  for (size_t i = 0; i < sequences.size(); ++i)
    write(out / "key_decoder_fuzz" / ("keys" + std::to_string(i)), std::string(1, static_cast<char>(i)) + sequences[i]);
}

// Inputs of journal_fuzz: each change stopped early, midway and late,
// its journal left whole, torn, cut and flipped.
void journal_damage(const fs::path& out) {
  int n = 0;
  for (char change = 0; change < 4; ++change)
    for (char damage = 0; damage < 4; ++damage)
      for (int stop : {0, 2, 9, 41, 300, 1000}) {
        const std::string input = {change, static_cast<char>(stop & 0xFF), static_cast<char>(stop >> 8), damage,
                                   '\x35', '\x02', '\0', '\0', '\x10', '\x20'};
        write(out / "journal_fuzz" / ("change" + std::to_string(n++)), input);
      }
}

// Inputs of platform_config_fuzz: a drive to set (one piece: its letter
// and value) and platform.cfg texts as users write them.
void platform_configs(const fs::path& out) {
  const std::vector<std::string> texts = {
      std::string(platform::default_platform_config()),
      "A = auto\r\nC = ~/vellix   # home\r\nprinter = |lp -d x\r\npaper = a4\r\nform = 11.69\r\n",
      "C = \"/media/disk #2\"\nD = \"a \\\" b\"\npaper = 8.5x14\noffset = 0.5x-0.1\nfolders = top\n",
      "# only comments\n\n   # and blanks\nX\n=\nQ = \"open\nform = 0\npaper = 200x1\n",
      "c = drives/C\nC = drives/D\nprinter = pdf:labels.pdf\nform = 1e400\noffset = 9x9\nfolders = all",
  };
  const std::vector<std::string> drives = {"Cdrives/E", "A auto ", "Z/tmp/a #b", "D\"quoted\\", "M"};
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& drive = drives[i % drives.size()];
    write(out / "platform_config_fuzz" / ("config" + std::to_string(i)),
          std::string("\x01") + static_cast<char>(drive.size()) + drive + texts[i]);
  }
}

// Inputs of settings_fuzz: the shipped settings table as a first start
// finds it and as one that found its catalogue on C, and damaged the ways
// users have met: cut inside its record, a field of the wrong type, a base
// name that leaves the data directory or names both tables as one file.
void settings_tables(const fs::path& out, const fs::path& work) {
  const fs::path program = work / "settings";
  core::write_program_files(program);
  const fs::path table = program / "COLOUR.SET";
  const std::string shipped = read(table);
  auto with = [&](const char* field, const char* value) {
    write(table, shipped);
    xbase::DbfTable t(table);
    std::string record(t.record(1), t.record_length());
    xbase::store_value(record.data(), *t.field(field), xbase::Value::text(value));
    t.write_record(1, record.data());
    return read(table);
  };
  const std::string on_c = with("DAT", "C");
  std::string wrong_type = on_c;
  wrong_type[32 + 11] = 'N';  // the first field, DAT, a number
  const std::vector<std::string> tables = {shipped, on_c, on_c.substr(0, on_c.size() - 100), wrong_type,
                                           with("FNAME", "..\\..\\x"), with("FNAME", "F")};
  for (size_t i = 0; i < tables.size(); ++i) write(out / "settings_fuzz" / ("settings" + std::to_string(i)), tables[i]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path work = out / "work";
  fs::remove_all(out);
  fs::create_directories(work);
  tables_and_indexes(out, work);
  expressions(out);
  captures_and_descriptions(out);
  key_sequences(out);
  journal_damage(out);
  platform_configs(out);
  settings_tables(out, work);
  fs::remove_all(work);
  write(out / "READY", "");
  return 0;
}
