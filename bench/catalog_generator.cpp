/*
 * Builds a catalogue's two tables and their indexes from a pseudo-random sequence.
 * generate_catalog asks one DiskGenerator for disk after disk, adds each disk's record and lines
 * to the tables, gathers the index keys alongside, and builds the indexes once both tables are
 * committed. The choices all draw on the generator's single state, so the number and order of
 * draws is part of the output: a draw added or moved shifts what follows it. Positions in a record
 * come from the schemas, but the columns within a file line are fixed in file_line.
 */
#include "catalog_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "base/text.h"
#include "core/catalog_names.h"
#include "core/catalog_schema.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/file_io.h"
#include "xbase/ntx_index.h"

namespace bench {

namespace {

template <size_t N>
using Words = std::array<const char*, N>;

// Only the names PKZIP, PKUNZIP, WINZIP and the extension ZIP hold the
// letters "ZIP": no syllable, word or description does, so a search for it
// counts the same lines whether it reads the names or whole lines.
constexpr Words<64> kProgramNames = {
    "SETUP",    "INSTALL",  "README",   "AUTOEXEC", "CONFIG",   "COMMAND",  "FORMAT",   "CHKDSK",
    "EDIT",     "QBASIC",   "PKZIP",    "PKUNZIP",  "WINZIP",   "ARJ",      "LHA",      "DOOM",
    "WOLF3D",   "KEEN",     "PRINCE",   "TETRIS",   "SIMCITY",  "LEMMINGS", "NC",       "NCEDIT",
    "PCTOOLS",  "WP",       "WORD",     "EXCEL",    "LOTUS",    "DBASE",    "CLIPPER",  "TURBO",
    "TPC",      "BC",       "MASM",     "LINK",     "DEBUG",    "MOUSE",    "HIMEM",    "EMM386",
    "SMARTDRV", "MSCDEX",   "ANSI",     "KEYB",     "COUNTRY",  "DISPLAY",  "PRINT",    "DRIVER",
    "VGA",      "SOUND",    "MIDI",     "PLAYER",   "VIEWER",   "PAINT",    "LETTER",   "INVOICE",
    "REPORT",   "BUDGET",   "NOTES",    "MEMO",     "RESUME",   "THESIS",   "CHAPTER",  "PHONE"};

constexpr Words<32> kSyllables = {"BA",  "CO",  "DI",  "FE",  "GA",  "LO",  "MI",  "NU",
                                  "PO",  "RA",  "SE",  "TU",  "VE",  "XA",  "KRO", "STA",
                                  "BLI", "TRA", "MON", "TER", "FIX", "GEN", "LAB", "NET",
                                  "SYS", "WIN", "DAT", "LOG", "BAK", "IMG", "PIC", "SND"};

// A weight is a share of the table's total, not a percentage: the extensions add up to 97, so EXE
// with 12 comes up about once in eight draws.
struct Extension {
  const char* text;
  int weight;
};
// About three lines in a hundred are archives with the extension ZIP.
constexpr std::array<Extension, 31> kExtensions = {{
    {"EXE", 12}, {"COM", 4}, {"BAT", 4}, {"TXT", 10}, {"DOC", 8}, {"DAT", 6}, {"BAS", 3}, {"C", 3},
    {"H", 2},    {"PAS", 2}, {"OBJ", 2}, {"LIB", 1},  {"DLL", 3}, {"SYS", 2}, {"INI", 3}, {"CFG", 2},
    {"WK1", 2},  {"DBF", 3}, {"NTX", 1}, {"GIF", 4},  {"PCX", 3}, {"BMP", 2}, {"ZIP", 3}, {"ARJ", 1},
    {"LZH", 1},  {"WAV", 2}, {"MID", 1}, {"HLP", 2},  {"OVL", 1}, {"BAK", 2}, {"", 2},
}};

constexpr Words<20> kDirNames = {"GAMES",   "DOCS",   "UTILS", "SOURCE", "BACKUP", "DATA",    "DRIVERS",
                                 "FONTS",   "LETTERS", "PICS", "SOUNDS", "WINDOWS", "DOS",   "TOOLS",
                                 "BIN",     "LIB",    "INCLUDE", "SAVE", "OLD",     "NEW"};

constexpr Words<20> kProducts = {"Norton Utilities", "WordPerfect", "Lotus 1-2-3",  "dBASE IV",     "Turbo Pascal",
                                 "Borland C++",      "Windows 3.1", "MS-DOS 6.22",  "PC Tools",     "Stacker",
                                 "Procomm Plus",     "Telix",       "Deluxe Paint", "Commander Keen", "Doom",
                                 "SimCity",          "Civilization", "Quattro Pro", "Harvard Graphics", "Ventura"};

constexpr Words<14> kParts = {"installer",     "setup program", "main program", "help file",  "configuration",
                              "driver",        "overlay",       "data file",    "read me first", "release notes",
                              "patch",         "sample data",   "font",         "manual"};

// "Ren\x82e" is Renée in code page 437, as a description typed on DOS holds it.
constexpr Words<10> kPeople = {"Mr. Brown", "Aunt Helga", "the bank",  "the landlord", "Dr. Novak",
                               "J. Smith",  "the tax office", "Ren\x82" "e", "Grandpa Joe", "the club"};

constexpr Words<12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

constexpr Words<10> kPlaces = {"Lake Como", "the garden", "Prague", "the office", "Christmas",
                               "the wedding", "Brighton", "the farm", "Vienna", "school"};

constexpr Words<12> kCodes = {"GAM", "UTL", "DOC", "BAK", "SRC", "PIC", "SND", "WIN", "DOS", "ARC", "LET", "TAX"};

constexpr Words<10> kRemarks = {"Original disk, write-protected",  "Copy of the original",
                                "Bad sector on track 12",          "Lent to the club, back in May",
                                "Shareware, registered",           "Keep with the manual",
                                "Needs 640K and a VGA card",       "Virus checked",
                                "From the computer fair",          "Old version, see newer disk"};

// Capacity and cluster are in bytes. Each capacity in the table below is a whole number of its
// clusters (362496 is 354 of 1024), so the free space left after whole clusters are taken is a
// whole number of them too.
struct DiskKind {
  uint64_t capacity;
  uint32_t cluster;
  int weight;
};
constexpr std::array<DiskKind, 4> kDiskKinds = {{
    {362496, 1024, 10}, {730112, 1024, 20}, {1213952, 512, 20}, {1457664, 512, 50}}};

template <size_t N>
const char* pick(DiskGenerator& g, const Words<N>& words) {
  return words[g.below(N)];
}

// Draws a number below the sum of the weights and walks the items, taking off each weight passed.
// Among the disk kinds (10, 20, 20, 50) a draw of 35 becomes 25, then 5, which is below 20 and
// picks the third. The weights must add up to at least 1, because the draw is a remainder by that
// sum.
template <class T, size_t N>
const T& pick_weighted(DiskGenerator& g, const std::array<T, N>& items) {
  int total = 0;
  for (const T& t : items) total += t.weight;
  int r = static_cast<int>(g.below(static_cast<uint32_t>(total)));
  for (const T& t : items) {
    if (r < t.weight) return t;
    r -= t.weight;
  }
  return items.back();
}

// A comma goes in wherever the digits still to come are a multiple of three: 1457664 gets one
// before its second and its fifth digit, giving 1,457,664. The test for i > 0 keeps 362496 from
// starting with a comma.
std::string with_separators(uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Where a field lies in a record buffer, in bytes, with the flag byte counted in the offset.
struct Slot {
  uint32_t offset;
  uint32_t length;
};

// Offsets start at 1 because the flag byte comes before the first field. The lengths of the fields
// passed are added up, so the schema's order must be the order in the record. An unknown name
// throws, so no field is ever written at a guessed place.
Slot slot(const xbase::Schema& schema, std::string_view name) {
  uint32_t offset = 1;
  for (const xbase::FieldDef& f : schema) {
    if (f.name == name) return {offset, f.length};
    offset += f.length;
  }
  throw xbase::Error(xbase::ErrorKind::Database, "Catalogue layout has no field", std::string(name));
}

uint32_t record_length(const xbase::Schema& schema) {
  uint32_t n = 1;
  for (const xbase::FieldDef& f : schema) n += f.length;
  return n;
}

// Writes exactly the field's length: longer text is cut, shorter text is filled up with blanks.
// The filling matters where one buffer serves many records, since it wipes what a longer earlier
// text left behind. The record must already have its full length, as nothing here makes it grow.
void put_text(std::string& record, Slot s, std::string_view text) {
  size_t n = std::min<size_t>(text.size(), s.length);
  std::memcpy(record.data() + s.offset, text.data(), n);
  std::memset(record.data() + s.offset + n, ' ', s.length - n);
}

// Numbers are set to the right, 42 in a field of four as two blanks and 42. Too many digits throw
// instead of being cut as text is, because a cut number would be a different number.
void put_number(std::string& record, Slot s, uint64_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() > s.length) throw xbase::Error(xbase::ErrorKind::Database, "Number does not fit its field", digits);
  put_text(record, s, std::string(s.length - digits.size(), ' ') + digits);
}

struct Entry {
  std::string name;  // without the extension
  std::string ext;
  bool dir = false;
  uint64_t size = 0;
  int year = 0, month = 0, day = 0;
  std::string description;
};

// The month runs from 1 to 12. Divisibility by four is enough as a leap year test for the years
// drawn here, 1983 to 1999, which contain no century year.
int days_in(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

std::string file_name(DiskGenerator& g) {
  std::string name;
  if (g.below(100) < 45) {
    name = pick(g, kProgramNames);
  } else {
    int syllables = 2 + static_cast<int>(g.below(2));
    for (int i = 0; i < syllables; ++i) name += pick(g, kSyllables);
  }
  // A quarter of the names get a number, half of those from 0 to 9 and half from 0 to 999. The cut
  // to eight characters can remove it again, AUTOEXEC with 12 being AUTOEXEC once more, so names
  // repeat and next() has to check them.
  if (g.below(100) < 25) name += std::to_string(g.below(g.below(2) ? 10 : 1000));
  if (name.size() > 8) name.resize(8);
  return name;
}

std::string description(DiskGenerator& g, bool dir) {
  if (g.below(100) < (dir ? 60 : 40)) return {};
  std::string d;
  // A directory draws from the first two cases only, so those two must stay the ones that suit a
  // directory. A file can get any of the seven.
  switch (g.below(dir ? 2 : 7)) {
    case 0: d = std::string(pick(g, kProducts)) + ", " + pick(g, kParts); break;
    case 1: d = std::string("Backup of ") + pick(g, kProducts) + " files"; break;
    case 2: d = std::string("Letter to ") + pick(g, kPeople); break;
    case 3: d = "Invoice " + std::to_string(100 + g.below(900)) + " for " + pick(g, kPeople); break;
    case 4: d = std::string("Notes from the ") + pick(g, kMonths) + " meeting"; break;
    case 5: d = std::string("Photo of ") + pick(g, kPlaces) + ", " + std::to_string(1985 + g.below(15)); break;
    default: d = std::string(pick(g, kProducts)) + " " + pick(g, kParts) + ", disk " + std::to_string(1 + g.below(4));
  }
  return d;
}

// name.ext in columns 1-12, the size ending in column 21, the date in
// 24-31, the description from 33; a directory has <DIR> in 9-13 and no size.
std::string file_line(const Entry& e) {
  // The line starts at full width and each piece replaces a stretch of its own length, so the
  // width never changes and the columns stay in place.
  std::string l(core::kLineWidth, ' ');
  if (e.dir) {
    l.replace(0, e.name.size(), e.name);
    l.replace(8, 5, "<DIR>");
  } else {
    std::string full = e.ext.empty() ? e.name : e.name + "." + e.ext;
    l.replace(0, full.size(), full);
    std::string size = with_separators(e.size);
    // Ends the size at column 21 whatever its length. No file outgrows the largest disk, so a size
    // has at most nine characters and starts no earlier than column 13, just past the longest name
    // of 8 + 1 + 3.
    l.replace(21 - size.size(), size.size(), size);
  }
  char date[16];
  std::snprintf(date, sizeof date, "%2d-%02d-%02d", e.month, e.day, e.year % 100);
  l.replace(23, 8, date);
  // The description is limited to 40 characters both in the stretch replaced and in the text put
  // there; if the two differed, the line would change its length.
  l.replace(32, std::min<size_t>(e.description.size(), 40), e.description, 0, 40);
  return l;
}

}  // namespace

// Only the fixed step is added to the stored state; the mixing below works on a copy and does not
// feed the next draw. The arithmetic relies on unsigned overflow wrapping around.
uint64_t DiskGenerator::random() {
  // SplitMix64: small, fast and the same on every machine.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The order of the steps matters. Directories are made as the first entries, and the size loops
// rely on that by starting at `dirs`, so sorting has to wait until the sizes are set. The record
// comes last because its summary needs the totals. `count` must be at least 1, as the disk number
// is worked out from count - 1 in unsigned arithmetic.
GeneratedDisk DiskGenerator::next(uint32_t count, uint32_t lines) {
  const DiskKind& kind = pick_weighted(*this, kDiskKinds);
  const int disk_year = 1985 + static_cast<int>(below(15));

  // Three disks in ten have one to three directories. The limit to `lines` keeps the later lines -
  // dirs from wrapping below zero.
  uint32_t dirs = below(100) < 30 ? std::min<uint32_t>(lines, 1 + below(3)) : 0;
  std::vector<Entry> entries(lines);
  std::unordered_set<std::string> taken;
  for (uint32_t i = 0; i < lines; ++i) {
    Entry& e = entries[i];
    e.dir = i < dirs;
    // Nine names are tried as drawn; from the tenth attempt the name is F and the entry's index,
    // which no other entry has, so the loop ends however crowded the disk is. Name and extension
    // count together: README.TXT and README.DOC may share a disk.
    for (int attempt = 0;; ++attempt) {
      e.name = e.dir ? pick(*this, kDirNames) : file_name(*this);
      e.ext = e.dir ? "" : pick_weighted(*this, kExtensions).text;
      // Names on one disk are unique; a crowded disk falls back to numbers.
      if (attempt > 8) e.name = "F" + std::to_string(i);
      if (taken.insert(e.name + "." + e.ext).second) break;
    }
    e.year = std::max(1980, disk_year - static_cast<int>(below(3)));
    e.month = 1 + static_cast<int>(below(12));
    e.day = 1 + static_cast<int>(below(static_cast<uint32_t>(days_in(e.month, e.year))));
    e.description = description(*this, e.dir);
  }

  // Sizes spread over orders of magnitude, scaled so that the disk is as
  // full as it happens to be; what the clusters leave over is free.
  const double fill = 0.05 + 0.80 * static_cast<double>(below(1000)) / 1000.0;
  std::vector<double> raw(lines, 0.0);
  double raw_sum = 0;
  for (uint32_t i = dirs; i < lines; ++i) {
    // An even draw between the logarithms of 40 and 400000 makes each power of ten equally likely.
    // The middle draw, 5000, gives 4000, not 200000.
    raw[i] = std::exp(std::log(40.0) + (std::log(400000.0) - std::log(40.0)) * static_cast<double>(below(10000)) / 10000.0);
    raw_sum += raw[i];
  }
  uint64_t total = 0, allocated = static_cast<uint64_t>(dirs) * kind.cluster;
  for (uint32_t i = dirs; i < lines; ++i) {
    // Each file gets its share of the filled space, rounded down. The division is safe from zero
    // because the loop runs only when there are files, and each raw size is at least 40.
    entries[i].size = static_cast<uint64_t>(raw[i] * fill * static_cast<double>(kind.capacity) / raw_sum);
    total += entries[i].size;
    // Rounds up to whole clusters: 1025 bytes in clusters of 1024 take two, 2048 bytes.
    // Directories were counted above with one cluster each.
    allocated += (entries[i].size + kind.cluster - 1) / kind.cluster * kind.cluster;
  }
  // Rounding up many small files can take more than the disk holds; free space is then 0 instead
  // of a huge wrapped number.
  const uint64_t free = allocated < kind.capacity ? kind.capacity - allocated : 0;

  // Listed as the shell lists with /OGN: directories first, then by name.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // No two entries share both name and extension, so these comparisons settle the order fully.
    // std::sort does not keep equal items in order, but here there are none.
    if (a.dir != b.dir) return a.dir;
    if (a.name != b.name) return a.name < b.name;
    return a.ext < b.ext;
  });

  GeneratedDisk disk;
  disk.lines.reserve(lines);
  for (const Entry& e : entries) disk.lines.push_back(file_line(e));

  const xbase::Schema& schema = core::disk_table_schema();
  // Starts blank, flag byte included, which in a DBF table marks a record that is not deleted.
  // Fields not set below stay blank.
  disk.record.assign(record_length(schema), ' ');
  // Four columns hold disk numbers up to 9999; a bigger catalogue numbers
  // its disks from 1 again, as a user with several boxes does. COUNT stays
  // unique.
  put_number(disk.record, slot(schema, "TNUM"), (count - 1) % 9999 + 1);
  std::string label = below(100) < 50 ? std::string(pick(*this, kDirNames)) + " " + std::to_string(1 + below(40))
                                      : "DISK" + std::to_string(1000 + below(9000));
  std::string title = below(100) < 70 ? label : std::string(pick(*this, kProducts)) + " " + std::to_string(1 + below(5));
  put_text(disk.record, slot(schema, "TITLE"), title);
  put_text(disk.record, slot(schema, "CODE"), below(100) < 80 ? pick(*this, kCodes) : "");
  put_text(disk.record, slot(schema, "RMK"), below(100) < 50 ? pick(*this, kRemarks) : "");
  put_text(disk.record, slot(schema, "RMK2"),
           below(100) < 25 ? std::string("Bought ") + pick(*this, kMonths) + " " + std::to_string(disk_year) : "");
  put_number(disk.record, slot(schema, "COUNT"), count);
  const uint32_t files = lines - dirs;
  // The total is the files' exact bytes, while the free space reflects whole clusters, so the two
  // need not add up to the capacity. One file of 18124 bytes on the 362496 byte disk takes 18
  // clusters: 18,124 BYTES IN 1 FILE WITH 344,064 BYTES FREE.
  std::string summary = with_separators(total) + " bytes in " + std::to_string(files) + (files == 1 ? " file" : " files");
  put_text(disk.record, slot(schema, "FREE"), base::upper(summary + " WITH " + with_separators(free) + " bytes free"));
  put_number(disk.record, slot(schema, "FREEZ"), free);
  return disk;
}

GeneratedCatalog generate_catalog(const std::filesystem::path& dir, std::string_view base, uint32_t disks,
                                  uint32_t lines_per_disk) {
  // The names the SetUp screen refuses: a base name beginning with F would
  // give both tables one file, "../x" a file outside the directory.
  if (!core::valid_base_name(base) || core::reserved_base_name(base))
    throw xbase::Error(xbase::ErrorKind::Other, "Not a catalogue base name:", std::string(base));
  GeneratedCatalog files;
  // Fills in only the inherited file names; line_count keeps its 0 and is added up below.
  static_cast<testing_support::CatalogFiles&>(files) = testing_support::catalogue_files(dir, base);

  const xbase::Schema& line_schema = core::file_line_table_schema();
  const Slot l1 = slot(line_schema, "L1");
  const Slot line_count = slot(line_schema, "COUNT");
  const Slot tnum = slot(core::disk_table_schema(), "TNUM");
  const uint16_t tnum_width = static_cast<uint16_t>(tnum.length);

  xbase::DbfWriter disk_out(files.disks, core::disk_table_schema());
  xbase::DbfWriter line_out(files.lines, line_schema);
  // Keys of fixed width stand back to back without separators, in the order in which their records
  // are added to the tables.
  std::string disk_keys;
  std::string line_keys;
  disk_keys.reserve(static_cast<size_t>(disks) * tnum_width);
  line_keys.reserve(static_cast<size_t>(disks) * lines_per_disk * core::kCountWidth);
  std::string record(record_length(line_schema), ' ');
  char key[32];

  DiskGenerator gen;
  uint32_t spread = 0;
  for (uint32_t count = 1; count <= disks; ++count) {
    // Disks come in pairs whose line counts differ from the mean by the
    // same amount either way, so the total is exact.
    uint32_t lines = lines_per_disk;
    // With a mean of 50 the spread is 0 to 25; a spread of 10 gives the pair 60 and 40 lines. When
    // the number of disks is odd, the last has no partner and keeps the mean.
    if (count % 2 == 1 && count < disks) {
      spread = gen.below(lines_per_disk / 2 + 1);
      lines += spread;
    } else if (count % 2 == 0) {
      lines -= spread;
    }
    GeneratedDisk disk = gen.next(count, lines);
    disk_out.add(disk.record.data());
    disk_keys.append(disk.record, tnum.offset, tnum.length);
    // COUNT is the same for all lines of a disk, so it is set once; the loop rewrites only L1 in
    // the shared buffer.
    put_number(record, line_count, count);
    // The key is padded with zeros where the field is padded with blanks, so it is made here and
    // not copied from the record as the TNUM key is. With leading zeros, text order is number
    // order.
    std::snprintf(key, sizeof key, "%0*u", core::kCountWidth, count);
    for (const std::string& l : disk.lines) {
      put_text(record, l1, l);
      line_out.add(record.data());
      line_keys.append(key, core::kCountWidth);
    }
    files.line_count += disk.lines.size();
  }
  disk_out.commit();
  line_out.commit();
  // Past 9999 disks the TNUM keys repeat and are no longer ascending: disk 10000 has number 1
  // again. The COUNT keys ascend throughout, each repeated once for every line of its disk.
  xbase::NtxIndex::build(files.disks_index, "TNUM", tnum_width, 0, disk_keys.data(), disks);
  xbase::NtxIndex::build(files.lines_index, "COUNT", core::kCountWidth, 0, line_keys.data(),
                      static_cast<uint32_t>(files.line_count));

  // The date of last update is pinned, so that the same arguments give the
  // same bytes on any day.
  const char pinned[3] = {99, 12, 31};
  // Bytes 1 to 3 of a DBF header hold year, month and day as one binary byte each, which is why
  // the date is written at offset 1.
  for (const auto& table : {files.disks, files.lines}) {
    xbase::File f = xbase::File::open(table, true);
    f.write_at(1, pinned, sizeof pinned);
  }
  return files;
}

}  // namespace bench
