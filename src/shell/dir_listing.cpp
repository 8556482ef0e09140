/*
 * Formats the lines DIR prints and puts entries in order, working only on the values it is given.
 * format_listing joins the line builders and counts files, directories and bytes as it goes; it
 * keeps the order of its entries, so sort_entries has to run beforehand. parse_sort_order turns
 * the letters after /O into the SortOrder that sort_entries applies. The comparison helpers answer
 * below, at or above zero, which lets keys be chained until one of them decides.
 */
#include "shell/dir_listing.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"

namespace shell {

namespace {

using base::pad_left;
using base::pad_right;
using base::thousands;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string plural(std::uint64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

int sign(long long v) { return (v > 0) - (v < 0); }

// Case-insensitive; with `numeric`, runs of digits compare by their value.
int compare_text(std::string_view a, std::string_view b, bool numeric) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (numeric && is_digit(a[i]) && is_digit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && is_digit(a[ei])) ++ei;
      while (ej < b.size() && is_digit(b[ej])) ++ej;
      // The digits are never converted to a number, so a run of any length is compared without
      // overflow. With leading zeros gone, the longer run is the larger: "FILE10" comes after
      // "FILE9" because two digits beat one. Runs of equal length compare as text.
      std::string_view digits_a = a.substr(i, ei - i), digits_b = b.substr(j, ej - j);
      while (digits_a.size() > 1 && digits_a.front() == '0') digits_a.remove_prefix(1);
      while (digits_b.size() > 1 && digits_b.front() == '0') digits_b.remove_prefix(1);
      if (digits_a.size() != digits_b.size()) return digits_a.size() < digits_b.size() ? -1 : 1;
      if (int c = digits_a.compare(digits_b)) return c < 0 ? -1 : 1;
      // Equal values move on past both whole runs, so "A01" and "A1" tie here.
      i = ei;
      j = ej;
      continue;
    }
    char ca = base::upper_char(a[i]), cb = base::upper_char(b[j]);
    // Compared as unsigned, so that bytes above 127 sort after ASCII even where char is signed.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    ++i;
    ++j;
  }
  return sign(static_cast<long long>(a.size() - i) - static_cast<long long>(b.size() - j));
}

// Without a dot rfind gives npos, and substr then returns the whole name.
std::string_view stem_of(std::string_view name) { return name.substr(0, name.rfind('.')); }

std::string_view extension_of(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

int compare_names(const DirEntry& a, const DirEntry& b, bool numeric) {
  if (int c = compare_text(stem_of(a.name), stem_of(b.name), numeric)) return c;
  return compare_text(extension_of(a.name), extension_of(b.name), numeric);
}

int compare_key(char letter, const DirEntry& a, const DirEntry& b, bool numeric) {
  switch (letter) {
    case 'n': return compare_names(a, b, numeric);
    case 'e': return compare_text(extension_of(a.name), extension_of(b.name), numeric);
    case 's': return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
    case 'd': return a.time == b.time ? 0 : (a.time < b.time ? -1 : 1);
    // The operands are swapped so that a directory sorts before a file: 0 - 1 gives -1 when only
    // `a` is a directory.
    case 'g': return sign(static_cast<int>(b.is_dir) - static_cast<int>(a.is_dir));
    case 'i': return compare_text(a.description, b.description, false);
  }
  return 0;
}

bool is_dot(const DirEntry& e) { return e.name == "." || e.name == ".."; }

}  // namespace

std::string size_column(std::uint64_t size) {
  // The largest size there is (2^64 - 1) is 16777215T: every size fits.
  std::string text = std::to_string(size);
  // The length tested includes the unit letter. 1234567890 has ten digits, so it is divided once,
  // rounding down, and becomes 1205632K.
  for (const char* unit = "KMGT"; text.size() > 9 && *unit; ++unit) {
    size /= 1024;
    text = std::to_string(size) + *unit;
  }
  return pad_left(text, 9);
}

std::string total_column(std::uint64_t n) {
  std::string text = thousands(n);
  // 9,999,999,999 just fills the 13 columns; 10,000,000,000 would need 14 and is written as
  // 10000000000.
  if (text.size() > 13) text = std::to_string(n);
  return pad_left(text, 13);
}

std::string entry_line(const DirEntry& e) {
  std::string name = e.name;
  for (char& c : name) c = e.is_dir ? base::upper_char(c) : base::lower_char(c);
  std::string line = pad_right(name, 12);
  line += e.is_dir ? " <DIR>   " : size_column(e.size);
  char stamp[32];
  // The remainders hold ordinary date and time fields to two digits, so the columns after them do
  // not shift; 1997 is written as 97.
  std::snprintf(stamp, sizeof stamp, "  %2d-%02d-%02d  %02d:%02d", e.time.month % 100, e.time.day % 100,
                e.time.year % 100, e.time.hour % 100, e.time.minute % 100);
  line += stamp;
  if (!e.description.empty()) line += " " + e.description;
  return line;
}

void Totals::add(const DirEntry& entry) {
  if (entry.is_dir) {
    ++dirs;
  } else {
    ++files;
    bytes += entry.size;
  }
}

void Totals::add(const Totals& more) {
  files += more.files;
  dirs += more.dirs;
  bytes += more.bytes;
  allocated += more.allocated;
}

std::string volume_lines(std::string_view drive, std::string_view label) {
  return "\n Volume in drive " + std::string(drive) + " is " + pad_right(label.empty() ? "unlabeled" : label, 12) + "\n";
}

std::string directory_line(std::string_view pattern) { return " Directory of  " + std::string(pattern) + "\n"; }

std::string totals_line(const Totals& totals) {
  std::string line = total_column(totals.bytes) + " bytes in " + plural(totals.files, "file");
  // A line that already fills 34 columns still gets one blank, so the file count never runs into
  // "and".
  line = line.size() < 34 ? pad_right(line, 34) : line + " ";
  return line + "and " + plural(totals.dirs, "dir") + "    " + thousands(totals.allocated) + " bytes allocated\n";
}

// The free count keeps its separators however long it is: the reader of
// the capture takes the digits and commas that run on past column 13.
std::string free_line(std::uint64_t free_bytes) { return pad_left(thousands(free_bytes), 13) + " bytes free\n"; }

std::string format_listing(const DirListing& listing) {
  std::string out = volume_lines(listing.drive, listing.label);
  Totals totals;
  // Copied from the listing, because adding an entry to Totals leaves `allocated` alone.
  totals.allocated = listing.allocated;
  if (!listing.entries.empty()) {
    out += directory_line(listing.pattern) + "\n";
    for (const DirEntry& e : listing.entries) {
      out += entry_line(e) + "\n";
      totals.add(e);
    }
  }
  return out + totals_line(totals) + free_line(listing.free_bytes);
}

SortOrder parse_sort_order(std::string_view letters) {
  SortOrder order;
  bool reverse_next = false, reverse_all = false;
  for (char raw : letters) {
    char c = base::lower_char(raw);
    if (c == '-') {
      reverse_next = true;
      continue;
    }
    switch (c) {
      case 'n': case 'e': case 's': case 'd': case 'g': case 'i':
        // A "-" counts for the next letter only, and a later "r" flips the result again: "n-sr"
        // ends as name reversed, size not reversed.
        order.keys.push_back({c, reverse_next});
        break;
      case 'r': reverse_all = !reverse_all; break;
      case 'u': order.unsorted = true; break;
      case 'a': order.ascii = true; break;
      default: throw BadSortOrder(std::string("Invalid sort order: ") + raw);
    }
    reverse_next = false;
  }
  // Filled in before the reversal below, so that "r" alone lists names backwards.
  if (order.keys.empty()) order.keys.push_back({'n', false});
  if (reverse_all)
    for (auto& k : order.keys) k.reverse = !k.reverse;
  return order;
}

void sort_entries(std::vector<DirEntry>& entries, const SortOrder& order) {
  // Done before the test for `unsorted`, so the dot entries lead even then. Sorting them by length
  // puts "." before "..".
  auto first = std::stable_partition(entries.begin(), entries.end(), is_dot);
  std::sort(entries.begin(), first, [](const DirEntry& a, const DirEntry& b) { return a.name.size() < b.name.size(); });
  if (order.unsorted) return;
  bool numeric = !order.ascii;
  std::stable_sort(first, entries.end(), [&](const DirEntry& a, const DirEntry& b) {
    for (const auto& key : order.keys)
      if (int c = compare_key(key.letter, a, b, numeric)) return key.reverse ? c > 0 : c < 0;
    // The tie-breakers ignore the reverse flags: among equal sizes, directories come first and
    // names ascend even when size is reversed.
    if (int c = compare_key('g', a, b, numeric)) return c < 0;
    return compare_names(a, b, numeric) < 0;
  });
}

}  // namespace shell
