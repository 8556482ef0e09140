// The entry capture: what ndos's DIR /S /R:FILE writes beside its listing,
// so that vellix learns of every catalogued entry what the listing's
// columns cannot hold: the real name as the file system has it (UTF-8 or
// any other bytes, any length), the folder it lies in, the size as a whole
// 64-bit number and the modification time with its four-digit year.
//
// A text file of lines, each ending in LF; the fields of a line are
// separated by a tab. Texts (names, paths, the link's target, a reason)
// have every byte below 32, 127 and "%" written as %XX
// (base::escape_bytes), so a tab or a line end inside a name cannot split
// a field; every other byte stands as it is.
//
//   VELLIX ENTRIES 1                          the first line
//   T <path>                                  the folder listed first (the top)
//   P <path>                                  a folder below it; its entries follow
//   U <path> <reason>                         a folder below it that could not be read
//   F <short> <size> <stamp> <name>           a file
//   D <short> 0 <stamp> <name>                a folder, as its parent lists it
//   L <short> <size> <stamp> <name> <target>  a symbolic link (never followed)
//   E <lines>                                 the end: the capture is whole
//
// <path> is the folder's Linux names from the drive's root, each followed
// by "/" ("/" for the root, "/Photos/2019/"); <short> the name DIR lists
// (the 8.3 name or its alias); <stamp> YYYYMMDDhhmmss in local time, as
// DIR shows it. The lines after T stand in the order of the listing's
// catalogued lines: one P or U for each folder heading, one F, D or L for
// each entry ("." and ".." have none). E counts the P, U, F, D and L lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kEntryCaptureHeader = "VELLIX ENTRIES 1";

// What a line of the capture stands for: the byte it begins with.
enum class CapturedKind : char {
  Top = 'T',
  Folder = 'P',
  Unreadable = 'U',
  File = 'F',
  Directory = 'D',
  Link = 'L',
  End = 'E',
};

// A modification time as the capture writes it: YYYYMMDDhhmmss as one
// number (20190612143000), local time.
struct Stamp {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t number() const;
  static Stamp from_number(std::int64_t n);
};

// One line of the capture, as ndos writes it: the texts are the raw bytes.
std::string capture_header_line();
std::string top_line(std::string_view path);
std::string folder_line(std::string_view path);
std::string unreadable_line(std::string_view path, std::string_view reason);
std::string entry_line(CapturedKind kind, std::string_view short_name, std::uint64_t size, const Stamp& stamp,
                       std::string_view name, std::string_view target = {});
std::string end_line(std::uint64_t lines);

// The captured entries (P, U, F, D and L lines) in their order, their texts
// kept in pieces of a megabyte: a tree of half a million files costs some
// 50 bytes an entry beside its names, and nothing is ever copied to grow
// (a deque of entries, a list of pieces), so the peak is what is held.
class CapturedEntries {
 public:
  struct Entry {
    CapturedKind kind = CapturedKind::File;
    std::uint64_t size = 0;   // at most 2^63 - 1, as a file's size is
    std::int64_t stamp = 0;   // Stamp::number(); 0 for P and U
    std::uint32_t piece = 0, text_at = 0;  // the texts in `pieces_`: short name, name, note
    std::uint32_t short_size = 0, name_size = 0, note_size = 0;
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  // The 8.3 name DIR listed (empty for P and U).
  std::string_view short_name(const Entry& e) const { return {text_of(e), e.short_size}; }
  // The real name; for P and U the folder's path.
  std::string_view name(const Entry& e) const { return {text_of(e) + e.short_size, e.name_size}; }
  // L: where the link leads; U: why the folder could not be read.
  std::string_view note(const Entry& e) const {
    return {text_of(e) + e.short_size + e.name_size, e.note_size};
  }
  // The T line's path: the folder the listing starts in.
  const std::string& top() const { return top_; }

  void add(const Entry& fields, std::string_view short_name, std::string_view name, std::string_view note);
  void set_top(std::string path) { top_ = std::move(path); }
  void clear();

 private:
  const char* text_of(const Entry& e) const { return pieces_[e.piece].data() + e.text_at; }

  std::deque<Entry> entries_;
  std::vector<std::string> pieces_;  // each filled up to its capacity, never grown
  std::string top_;
};

// Reads a capture as it grows: feed() takes the bytes as they come (cut
// anywhere), each whole line parsed at once; finish() says whether the
// capture was whole: the header first, a T line, every line well formed,
// and E last with the counts of what came before it. After a line that is
// not well formed everything else is passed over.
class EntryCaptureReader {
 public:
  explicit EntryCaptureReader(CapturedEntries& out) : out_(&out) {}

  void feed(std::string_view bytes);
  bool finish();
  // The F lines read so far: the count the read shows while it runs.
  std::uint64_t files_read() const { return files_; }
  // Why finish() said no, for tests and notes.
  const std::string& error() const { return error_; }

 private:
  void line(std::string_view text);
  void fail(std::string why, std::uint64_t line_number);

  CapturedEntries* out_;
  std::string pending_;  // a line not ended yet
  std::uint64_t lines_ = 0, files_ = 0;  // lines read, F lines among them
  bool started_ = false;  // the header and the T line have come
  bool ended_ = false;
  std::string error_;
};

}  // namespace platform
