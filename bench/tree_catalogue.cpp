/*
 * Generates a synthetic disk catalogue: a disk table, a file-line table and an entry table, each
 * with its index, plus a text file of real names. For each disk the TreeMaker draws a folder tree
 * and lists it depth first into a DiskLines; generate_tree_catalog then turns those lines and
 * entries into records and collects their index keys in the same order. Disk records and trees
 * draw from one shared generator, so a draw added, dropped or moved changes what follows it. The
 * indexes are built last, once the tables are committed.
 */
#include "tree_catalogue.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "fair_inputs.h"
#include "platform/drives.h"
#include "xbase/dbf_table.h"
#include "xbase/file_io.h"
#include "xbase/ntx_index.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// N must match the number of words listed: with fewer, the last pointers would be null and could
// be drawn as a word.
template <size_t N>
using Words = std::array<const char*, N>;

constexpr Words<16> kFolderWords = {"Photos", "Music",   "Documents", "Holiday", "Projects", "Backup",
                                    "Videos", "Scans",   "Invoices",  "Recipes", "Games",    "Downloads",
                                    "Family", "Letters", "Drafts",    "Archive"};
constexpr Words<24> kNameWords = {"Family",  "picnic",  "Summer",   "report",  "Birthday", "party",
                                  "Invoice", "March",   "Beach",    "sunset",  "Garden",   "roses",
                                  "Meeting", "notes",   "Wedding",  "speech",  "Concert",  "encore",
                                  "Travel",  "journal", "Kitchen",  "plans",   "Budget",   "draft"};
// A few names are not ASCII, as photos and songs from anywhere are named.
constexpr Words<6> kForeignWords = {"caf\xc3\xa9", "M\xc3\xbcnchen", "\xe6\x97\xa5\xe6\x9c\xac", "\xc3\x85sa",
                                    "se\xc3\xb1or", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"};
constexpr Words<8> kExtensions = {"jpg", "png", "mp3", "docx", "pdf", "txt", "mkv", "xlsx"};

std::string two_digits(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// The 8.3 alias of a real name, counted per basis within its folder.
std::string alias(std::string_view name, bool folder, std::map<std::string, int>& bases) {
  const size_t dot = folder ? std::string_view::npos : name.rfind('.');
  std::string basis, extension;
  // Spaces and the bytes of non-ASCII letters are dropped here, so they take no room in the alias.
  for (char c : name.substr(0, dot))
    if (base::is_ascii_letter(c) || base::is_ascii_digit(c)) basis += base::upper_char(c);
  if (dot != std::string_view::npos)
    for (char c : name.substr(dot + 1))
      if (extension.size() < 3 && (base::is_ascii_letter(c) || base::is_ascii_digit(c))) extension += base::upper_char(c);
  if (basis.empty()) basis = "X";
  // Names sharing their first six kept characters share a counter: "Family picnic 077.jpg" has the
  // basis FAMILYPICNIC077 and, as the first under FAMILY, becomes FAMILY~1.JPG.
  const int n = ++bases[basis.substr(0, 6)];
  const std::string number = "~" + std::to_string(n);
  // A longer number takes its room from the basis, keeping the stem within eight characters: the
  // tenth under FAMILY is FAMIL~10.
  std::string out = basis.substr(0, 8 - number.size()) + number;
  return extension.empty() ? out : out + "." + extension;
}

// Folders refer to one another by their index in TreeMaker's vector, which stays good when the
// vector grows. Below the top, both paths are empty until the parent folder has been listed.
struct Folder {
  std::string name, path, short_path;  // "2019", "/Photos 3/2019/", "\PHOTOS~3\2019~1\"
  int parent = -1;
  std::vector<int> children;
};

// Takes a stamp of the form YYYYMMDDhhmmss and gives eight characters: 20190704123005 yields year
// 2019, month 7, day 4, and so " 7-04-19".
std::string date_columns(int64_t stamp) {
  const int year = static_cast<int>(stamp / 10000000000), month = static_cast<int>(stamp / 100000000 % 100),
            day = static_cast<int>(stamp / 1000000 % 100);
  char text[16];
  std::snprintf(text, sizeof text, "%2d-%02d-%02d", month, day, year % 100);
  return text;
}

std::string file_line(const std::string& short_name, bool folder, uint64_t size, int64_t stamp,
                      const std::string& real_name) {
  std::string l(core::kLineWidth, ' ');
  if (folder) {
    l.replace(0, short_name.size(), short_name);
    // A folder's alias has no extension and so at most eight characters, which leaves column 8
    // free for this mark.
    l.replace(8, 5, "<DIR>");
  } else {
    l.replace(0, short_name.size(), short_name);
    const std::string digits = std::to_string(size);
    // Right-aligns the size so that its last digit stands in column 20: 4512 starts at column 17.
    // The seven digits of the largest size drawn start at 14, clear of a twelve-character alias.
    l.replace(21 - digits.size(), digits.size(), digits);
  }
  l.replace(23, 8, date_columns(stamp));
  const std::string description = platform::dos_text(real_name).substr(0, 40);
  l.replace(32, description.size(), description);
  return l;
}

// Everything of one disk, in the order a read with its folders stores it.
struct DiskLines {
  std::vector<std::string> lines;
  std::vector<core::EntryValues> entries;  // their texts point into `names` and `lines`
  std::vector<std::string> names;
};

class TreeMaker {
 public:
  explicit TreeMaker(DiskGenerator& g) : g_(g) {}

  // Fills `out` with one disk, replacing what it held. names, kinds_, sizes_ and stamps_ begin
  // with the top folder, which has no line, so item i + 1 of each belongs to line i.
  void make(long count, uint32_t folders, uint64_t lines, DiskLines& out) {
    out = {};
    folders_.assign(1, Folder{"", "/", "\\", -1, {}});
    for (uint32_t k = 1; k <= folders; ++k) {
      Folder f;
      // Gives each folder up to eight children: 1 to 8 lie under the top (0), 9 to 16 under folder
      // 1. The parent's index is below k, so the parent is already in the vector.
      f.parent = static_cast<int>((k - 1) / 8);
      const bool year = g_.below(3) == 0;
      f.name = year ? std::to_string(1990 + g_.below(35)) + " " + std::to_string(k)
                    : std::string(kFolderWords[g_.below(kFolderWords.size())]) + " " + std::to_string(k);
      folders_.push_back(f);
      folders_[static_cast<size_t>(f.parent)].children.push_back(static_cast<int>(k));
    }
    // Each folder below the top takes two lines, one in its parent's listing and one heading its
    // own: 100 lines with 10 folders leave 80 files. The test keeps the unsigned subtraction from
    // wrapping.
    const uint64_t files = lines > 2ull * folders ? lines - 2ull * folders : 0;
    out.lines.reserve(lines);
    out.names.reserve(lines + 1);
    out.names.push_back("/");
    kinds_.clear();
    sizes_.clear();
    stamps_.clear();
    kinds_.push_back(core::EntryKind::Top);
    sizes_.push_back(0);
    stamps_.push_back(0);
    // The top folder's listing, then each folder's under its folder line,
    // depth first.
    std::vector<int> order;
    // Parents must come before their children, because listing a folder is what sets its
    // children's paths.
    depth_first(0, order);
    for (size_t i = 0; i < order.size(); ++i) {
      const int f = order[i];
      // The remainder goes to the first folders in the order: 80 files over 11 folders give three
      // of them 8 and the other eight 7.
      const uint64_t own = files / order.size() + (i < files % order.size() ? 1 : 0);
      list_folder(f, own, out);
    }
    // Entries are built only when the lines and names are complete, since a growing vector would
    // move the strings they point into.
    out.entries.reserve(out.names.size());
    out.entries.push_back({count, core::EntryKind::Top, {}, 0, 0, out.names[0]});
    for (size_t i = 0; i < out.lines.size(); ++i)
      out.entries.push_back({count, kinds_[i + 1], out.lines[i], static_cast<int64_t>(sizes_[i + 1]), stamps_[i + 1],
                             out.names[i + 1]});
  }

 private:
  void depth_first(int f, std::vector<int>& order) {
    order.push_back(f);
    for (int c : folders_[static_cast<size_t>(f)].children) depth_first(c, order);
  }

  int64_t stamp() {
    // Days stop at 28, so the date exists in any month.
    return (2000 + g_.below(25)) * 10000000000LL + (1 + g_.below(12)) * 100000000LL + (1 + g_.below(28)) * 1000000LL +
           g_.below(24) * 10000LL + g_.below(60) * 100LL + g_.below(60);
  }

  std::string real_name(uint64_t n) {
    std::string name = std::string(kNameWords[g_.below(kNameWords.size())]) + " " + kNameWords[g_.below(kNameWords.size())];
    if (g_.below(50) == 0) name += std::string(" ") + kForeignWords[g_.below(kForeignWords.size())];
    // One name in a hundred runs past the 80 bytes of an entry's NAME.
    if (g_.below(100) == 0)
      while (name.size() < 90) name += std::string(" ") + kNameWords[g_.below(kNameWords.size())];
    // The number keeps names distinct, as named_ runs on from disk to disk. It follows its own
    // last two digits: 7 gives "077", 123 gives "23123".
    return name + " " + two_digits(static_cast<int>(n)) + std::to_string(n) + "." + kExtensions[g_.below(kExtensions.size())];
  }

  // Appends to all five lists together; make pairs them by position, so none may be extended
  // alone.
  void add(DiskLines& out, std::string line, core::EntryKind kind, std::string name, uint64_t size, int64_t when) {
    out.lines.push_back(std::move(line));
    out.names.push_back(std::move(name));
    kinds_.push_back(kind);
    sizes_.push_back(size);
    stamps_.push_back(when);
  }

  void list_folder(int f, uint64_t files, DiskLines& out) {
    Folder& folder = folders_[static_cast<size_t>(f)];
    if (f != 0) add(out, base::fit(folder.short_path, core::kLineWidth), core::EntryKind::FolderLine, folder.path, 0, 0);
    // Subfolders and files of one folder share these counters, so after a folder FAMILY~1 a file
    // of the same basis gets ~2.
    std::map<std::string, int> bases;
    for (int c : folder.children) {
      Folder& child = folders_[static_cast<size_t>(c)];
      const std::string short_name = alias(child.name, true, bases).substr(0, 8);
      child.path = folder.path + child.name + "/";
      child.short_path = folder.short_path + short_name + "\\";
      // Drawn once, so that the line and its entry carry the same date.
      const int64_t when = stamp();
      add(out, file_line(short_name, true, 0, when, child.name), core::EntryKind::Folder, child.name, 0, when);
    }
    for (uint64_t i = 0; i < files; ++i) {
      std::string name = real_name(++named_);
      const uint64_t size = 1 + g_.below(5000000);
      const int64_t when = stamp();
      add(out, file_line(alias(name, false, bases), false, size, when, name), core::EntryKind::File, std::move(name),
          size, when);
    }
  }

  DiskGenerator& g_;
  std::vector<Folder> folders_;
  std::vector<core::EntryKind> kinds_;
  std::vector<uint64_t> sizes_;
  std::vector<int64_t> stamps_;
  uint64_t named_ = 0;
};

// Keys are packed at a fixed width without separators, and the leading zeros make their byte order
// the numeric order. The count must fit in kCountWidth digits, as further ones would be cut off.
void append_count_key(std::string& keys, long count) {
  char key[16];
  std::snprintf(key, sizeof key, "%0*ld", core::kCountWidth, count);
  keys.append(key, core::kCountWidth);
}

}  // namespace

GeneratedTree generate_tree_catalog(const fs::path& dir, std::string_view base, uint32_t disks, uint32_t folders,
                                    uint64_t lines, const fs::path& names_text) {
  GeneratedTree out;
  // Assigns only the file paths of the result; the folder and entry counts keep their zeros and
  // are added up below.
  static_cast<testing_support::CatalogFiles&>(out) = testing_support::catalogue_files(dir, base);
  // Empty tables first: the records are built on their layouts.
  xbase::DbfTable::create(out.disks, core::disk_table_schema());
  xbase::DbfTable::create(out.lines, core::file_line_table_schema());
  xbase::DbfTable::create(out.entries, core::entry_table_schema());
  const xbase::DbfTable disk_shape(out.disks), line_shape(out.lines), entry_shape(out.entries);
  const core::DiskLayout disk_layout(disk_shape);
  const core::LineLayout line_layout(line_shape);
  const core::EntryLayout entry_layout(entry_shape);

  xbase::DbfWriter disk_out(out.disks, core::disk_table_schema());
  xbase::DbfWriter line_out(out.lines, core::file_line_table_schema());
  xbase::DbfWriter entry_out(out.entries, core::entry_table_schema());
  // The names as text in the table's own writes: kWriteBytes at a time.
  xbase::File text = xbase::File::create(names_text);
  uint64_t text_at = 0;
  std::string text_buffer, disk_keys, line_keys, entry_keys;
  DiskGenerator gen;
  TreeMaker trees(gen);
  DiskLines disk;
  for (uint32_t d = 0; d < disks; ++d) {
    const long count = static_cast<long>(d) + 1;
    // The first disks take the remainder: 10 folders over 4 disks give 3, 3, 2 and 2.
    const uint32_t disk_folders = folders / disks + (d < folders % disks ? 1 : 0);
    const uint64_t disk_lines = lines / disks + (d < lines % disks ? 1 : 0);
    // Asked for no lines, since only the disk's record is used; the lines come from the tree.
    const GeneratedDisk record = gen.next(static_cast<uint32_t>(count), 0);
    disk_out.add(record.record.data());
    disk_keys.append(disk_layout.text(record.record.data(), core::DiskField::Number));
    trees.make(count, disk_folders, disk_lines, disk);
    core::RecordBuilder<core::LineLayout> line(line_shape, line_layout);
    for (const std::string& l : disk.lines) {
      line_out.add(line.set(core::LineField::Text, l).set(core::LineField::Count, int64_t{count}).bytes().data());
      append_count_key(line_keys, count);
    }
    // An entry can need several records, and each gets a key of its own so that keys and records
    // stay in step.
    for (const core::EntryValues& e : disk.entries)
      for (const std::string& r : core::entry_records(entry_shape, entry_layout, e)) {
        entry_out.add(r.data());
        append_count_key(entry_keys, count);
        ++out.entry_records;
      }
    // Starts past the top folder's name, which has no file line. entries and names share their
    // positions, so i serves both.
    for (size_t i = 1; i < disk.names.size(); ++i) {
      text_buffer += disk.names[i];
      text_buffer += '\n';
      // One block at most is due here: the buffer was below kWriteBytes before this name, and a
      // name is far shorter than a block. The rest stays for the next write.
      if (text_buffer.size() >= kWriteBytes) {
        text.write_at(text_at, text_buffer.data(), kWriteBytes);
        text_at += kWriteBytes;
        text_buffer.erase(0, kWriteBytes);
      }
      if (disk.entries[i].kind == core::EntryKind::FolderLine) ++out.folders;
    }
    out.line_count += disk.lines.size();
  }
  text.write_at(text_at, text_buffer.data(), text_buffer.size());
  disk_out.commit();
  line_out.commit();
  entry_out.commit();
  xbase::NtxIndex::build(out.disks_index, "TNUM", core::kDiskNumberWidth, 0, disk_keys.data(), disks);
  xbase::NtxIndex::build(out.lines_index, "COUNT", core::kCountWidth, 0, line_keys.data(),
                         static_cast<uint32_t>(out.line_count));
  xbase::NtxIndex::build(out.entries_index, "COUNT", core::kCountWidth, 0, entry_keys.data(),
                         static_cast<uint32_t>(out.entry_records));
  return out;
}

}  // namespace bench
