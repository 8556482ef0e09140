/*
 * Builds the lines of a tab-separated entry capture and reads them back. The line functions return
 * one finished line each, texts escaped; EntryCaptureReader takes the bytes in any cuts, joins
 * them into lines, checks each and stores the entries in CapturedEntries. Its lines must come in
 * the order header, top folder, entries, end, and the first failure stops the reading for good.
 * Call finish() only after the last feed().
 */
#include "platform/entry_capture.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"

namespace platform {

namespace {

constexpr char kSeparator = '\t';

std::string field(std::string_view text) { return std::string(1, kSeparator) + base::escape_bytes(text); }

std::string number_field(std::uint64_t n) { return std::string(1, kSeparator) + std::to_string(n); }

// Empty fields are kept, so the result has at least one element: an empty line gives one empty
// field, and "D", tab, tab, "0" gives three. The views point into `line` and live no longer than
// its bytes.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find(kSeparator);
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

bool whole_number(std::string_view text, std::uint64_t* out) {
  // The largest 64-bit number has 20 digits. A 20-digit text can still overflow, which from_chars
  // reports in `ec`; the test of `end` refuses trailing characters such as "12x".
  if (text.empty() || text.size() > 20) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc{} && end == text.data() + text.size();
}

bool valid_stamp(std::string_view text, std::int64_t* out) {
  std::uint64_t n = 0;
  if (text.size() != 14 || !whole_number(text, &n)) return false;
  const Stamp s = Stamp::from_number(static_cast<std::int64_t>(n));
  // Two digits cannot be negative, so hour, minute and second need only an upper bound; second 60
  // admits a leap second. The day is not checked against its month: 31 February passes.
  if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59 || s.second > 60)
    return false;
  *out = static_cast<std::int64_t>(n);
  return true;
}

// A path as the capture gives one: from the root, every name ending in "/".
bool valid_path(std::string_view path) { return path.starts_with('/') && path.ends_with('/'); }

}  // namespace

std::int64_t Stamp::number() const {
  // The cast comes first because 14 digits do not fit in 32 bits.
  return ((((static_cast<std::int64_t>(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 +
         second;
}

// Takes two digits at a time off the right end: 20190612143000 gives second 0, minute 30, hour 14,
// day 12, month 6, and 2019 is left as the year. Ranges are left to the caller.
Stamp Stamp::from_number(std::int64_t n) {
  Stamp s;
  s.second = static_cast<int>(n % 100);
  n /= 100;
  s.minute = static_cast<int>(n % 100);
  n /= 100;
  s.hour = static_cast<int>(n % 100);
  n /= 100;
  s.day = static_cast<int>(n % 100);
  n /= 100;
  s.month = static_cast<int>(n % 100);
  s.year = static_cast<int>(n / 100);
  return s;
}

std::string capture_header_line() { return std::string(kEntryCaptureHeader) + "\n"; }

std::string top_line(std::string_view path) { return "T" + field(path) + "\n"; }

std::string folder_line(std::string_view path) { return "P" + field(path) + "\n"; }

std::string unreadable_line(std::string_view path, std::string_view reason) {
  return "U" + field(path) + field(reason) + "\n";
}

std::string entry_line(CapturedKind kind, std::string_view short_name, std::uint64_t size, const Stamp& stamp,
                       std::string_view name, std::string_view target) {
  std::string line(1, static_cast<char>(kind));
  line += field(short_name);
  line += number_field(size);
  // Always 14 digits, a year before 1000 with its zeros.
  std::string digits = std::to_string(stamp.number());
  // valid_stamp() accepts exactly 14 characters; a stamp in the year 987 has 13 digits and gets
  // one zero.
  if (digits.size() < 14) digits.insert(0, 14 - digits.size(), '0');
  line += std::string(1, kSeparator) + digits;
  line += field(name);
  // The reader expects six fields for a link and five for a file or directory, so a target given
  // with another kind is left out.
  if (kind == CapturedKind::Link) line += field(target);
  return line + "\n";
}

std::string end_line(std::uint64_t lines) { return "E" + number_field(lines) + "\n"; }

void CapturedEntries::add(const Entry& fields, std::string_view short_name, std::string_view name,
                          std::string_view note) {
  constexpr std::size_t kPiece = 1 << 20;
  Entry e = fields;
  e.short_size = static_cast<std::uint32_t>(short_name.size());
  e.name_size = static_cast<std::uint32_t>(name.size());
  e.note_size = static_cast<std::uint32_t>(note.size());
  const std::size_t size = short_name.size() + name.size() + note.size();
  // A piece must never outgrow its capacity, or its text would be moved. With room for 1048576
  // bytes and 1048570 used, a 10-byte text opens a new piece; a text over a megabyte gets a piece
  // of its own size.
  if (pieces_.empty() || pieces_.back().size() + size > pieces_.back().capacity()) {
    pieces_.emplace_back();
    pieces_.back().reserve(std::max(kPiece, size));
  }
  std::string& piece = pieces_.back();
  e.piece = static_cast<std::uint32_t>(pieces_.size() - 1);
  e.text_at = static_cast<std::uint32_t>(piece.size());
  piece.append(short_name).append(name).append(note);
  entries_.push_back(e);
}

void CapturedEntries::clear() {
  entries_.clear();
  pieces_.clear();
  top_.clear();
}

void EntryCaptureReader::feed(std::string_view bytes) {
  while (!bytes.empty() && error_.empty()) {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      return;
    }
    // A line that lies whole in `bytes` is parsed in place; only one cut by a feed goes through
    // `pending_`, which is cleared after line() is done with the view into it.
    if (pending_.empty()) {
      line(bytes.substr(0, end));
    } else {
      pending_.append(bytes.substr(0, end));
      line(pending_);
      pending_.clear();
    }
    bytes.remove_prefix(end + 1);
  }
}

void EntryCaptureReader::fail(std::string why, std::uint64_t line_number) {
  // The first error is kept, as later ones may only follow from it.
  if (error_.empty()) error_ = "line " + std::to_string(line_number) + ": " + why;
}

void EntryCaptureReader::line(std::string_view text) {
  ++lines_;
  auto fail = [this](std::string why) { this->fail(std::move(why), lines_); };
  if (ended_) return fail("a line after the end");
  if (!started_) {
    if (text != kEntryCaptureHeader) return fail("not an entry capture");
    started_ = true;
    return;
  }
  const std::vector<std::string_view> f = fields_of(text);
  const std::string_view kind = f[0];
  if (kind.size() != 1) return fail("no kind");
  const auto k = static_cast<CapturedKind>(kind[0]);
  if (lines_ == 2 && k != CapturedKind::Top) return fail("no top folder");
  CapturedEntries::Entry e;
  e.kind = k;
  switch (k) {
    case CapturedKind::Top:
      if (lines_ != 2 || f.size() != 2 || !valid_path(base::unescape_bytes(f[1]))) return fail("a bad top folder");
      out_->set_top(base::unescape_bytes(f[1]));
      return;
    case CapturedKind::Folder:
    case CapturedKind::Unreadable: {
      if (f.size() != (k == CapturedKind::Folder ? 2u : 3u)) return fail("a bad folder");
      const std::string path = base::unescape_bytes(f[1]);
      if (!valid_path(path) || path == "/") return fail("a bad folder path");
      out_->add(e, {}, path, k == CapturedKind::Folder ? std::string() : base::unescape_bytes(f[2]));
      return;
    }
    case CapturedKind::File:
    case CapturedKind::Directory:
    case CapturedKind::Link: {
      if (f.size() != (k == CapturedKind::Link ? 6u : 5u)) return fail("a bad entry");
      // A file's size is an off_t: 63 bits.
      if (!whole_number(f[2], &e.size) || e.size > static_cast<std::uint64_t>(INT64_MAX) || !valid_stamp(f[3], &e.stamp))
        return fail("a bad size or time");
      const std::string name = base::unescape_bytes(f[4]);
      if (name.empty() || name.find('/') != std::string::npos) return fail("a bad name");
      out_->add(e, base::unescape_bytes(f[1]), name, k == CapturedKind::Link ? base::unescape_bytes(f[5]) : "");
      if (k == CapturedKind::File) ++files_;
      return;
    }
    case CapturedKind::End: {
      std::uint64_t lines = 0;
      if (f.size() != 2 || !whole_number(f[1], &lines)) return fail("a bad end");
      // Compares with everything `out_` holds, so the container must be empty when the reading
      // starts.
      if (lines != out_->size()) return fail("the end counts " + std::to_string(lines) + " lines");
      ended_ = true;
      return;
    }
  }
  fail("an unknown kind");
}

bool EntryCaptureReader::finish() {
  // Even an E line without its LF is still pending here, and counts as cut short.
  if (!pending_.empty()) fail("cut short", lines_ + 1);
  if (!ended_) fail("no end", lines_ + 1);
  return error_.empty();
}

}  // namespace platform
