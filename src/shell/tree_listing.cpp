/*
 * Turns each folder handed over by a tree walk into listing text and, when a second descriptor is
 * given, an entry capture. folder() writes one folder's head, entries and totals, adds them to the
 * tree's totals and passes the folder on to capture(). Both streams gather in an Output buffer,
 * and finish(), run once after the last folder, adds the closing lines and flushes both. A failed
 * write is remembered in its Output and reaches the caller through finish().
 */
#include "shell/tree_listing.h"
#include "shell/terminal_text.h"

#include "platform/entry_capture.h"
#include "platform/posix_calls.h"

namespace shell {

namespace {

constexpr size_t kWriteSize = 64 * 1024;
// The capture is read while it is written (the count of files the read
// shows), so it is handed on at least this often.
constexpr std::chrono::milliseconds kCaptureInterval{50};

bool descended(const DirEntry& e) { return e.is_dir && !e.is_link && !e.real_name.empty(); }

platform::Stamp stamp_of(const DosTime& t) { return {t.year, t.month, t.day, t.hour, t.minute, t.second}; }

platform::CapturedKind kind_of(const DirEntry& e) {
  // Links are tested first, so a link to a directory is captured as a link.
  if (e.is_link) return platform::CapturedKind::Link;
  return e.is_dir ? platform::CapturedKind::Directory : platform::CapturedKind::File;
}

}  // namespace

void TreeListing::Output::add(std::string_view bytes) {
  if (fd_ < 0) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteSize) flush();
}

bool TreeListing::Output::flush() {
  last_flush = std::chrono::steady_clock::now();
  // An Output without a descriptor counts as written, so a capture nobody asked for can not make
  // finish() fail.
  if (fd_ < 0 || failed_) return !failed_;
  // A short write counts as a failure too.
  if (write_text(fd_, buffer_) != buffer_.size()) failed_ = true;
  buffer_.clear();
  return !failed_;
}

TreeListing::TreeListing(int text_fd, int entries_fd, std::string drive, std::string top_pattern,
                         const platform::Medium& medium)
    : text_(text_fd), entries_(entries_fd), drive_(std::move(drive)), top_pattern_(std::move(top_pattern)),
      medium_(medium) {
  entries_.add(platform::capture_header_line());
  // Otherwise the first interval would be measured from the clock's epoch.
  entries_.last_flush = std::chrono::steady_clock::now();
}

void TreeListing::folder(const TreeFolder& folder) {
  const std::vector<DirEntry>& entries = folder.listing.entries;
  Totals totals;
  totals.allocated = folder.listing.allocated;
  for (const DirEntry& e : entries) totals.add(e);
  tree_.add(totals);

  if (folder.top) {
    text_.add(volume_lines(drive_, medium_.label));
    if (!entries.empty()) text_.add(directory_line(top_pattern_) + "\n");
  } else {
    // "A:\" gives "A:\*.*", "A:\PHOTOS" gives "A:\PHOTOS\*.*".
    text_.add("\n" + directory_line(folder.dos_path + (folder.dos_path.ends_with('\\') ? "" : "\\") + "*.*"));
    if (!folder.unreadable.empty())
      text_.add(std::string(kUnreadableFolder) + folder.unreadable + "\n");
    else
      text_.add("\n");
  }
  for (const DirEntry& e : entries) text_.add(entry_line(e) + "\n");
  bool has_subfolders = false;
  for (const DirEntry& e : entries) has_subfolders = has_subfolders || descended(e);
  // A folder's own totals end its entries whenever other folders follow;
  // a tree of one folder is listed as DIR lists a folder.
  if (folder.unreadable.empty() && (!folder.top || has_subfolders)) text_.add(totals_line(totals));
  subfolders_ = subfolders_ || has_subfolders;
  capture(folder);
}

void TreeListing::capture(const TreeFolder& folder) {
  if (!entries_.on()) return;
  if (folder.top) {
    entries_.add(platform::top_line(folder.real_path));
  } else {
    entries_.add(folder.unreadable.empty() ? platform::folder_line(folder.real_path)
                                           : platform::unreadable_line(folder.real_path, folder.unreadable));
    // The top line is not counted, a folder's or unreadable folder's line is.
    ++entry_lines_;
  }
  for (const DirEntry& e : folder.listing.entries) {
    if (e.real_name.empty()) continue;  // "." and ".."
    entries_.add(platform::entry_line(kind_of(e), e.name, e.size, stamp_of(e.time), e.real_name, e.link_target));
    ++entry_lines_;
  }
  // The time is looked at once a folder, after its last entry.
  if (std::chrono::steady_clock::now() - entries_.last_flush >= kCaptureInterval) entries_.flush();
}

bool TreeListing::finish() {
  if (subfolders_) text_.add("\n    Total for:  " + top_pattern_ + "\n");
  text_.add(totals_line(tree_));
  text_.add(free_line(medium_.free_bytes));
  entries_.add(platform::end_line(entry_lines_));
  // Two separate flushes: joined directly by &&, a failed listing would leave the capture's last
  // lines unwritten.
  const bool text_written = text_.flush();
  const bool entries_written = entries_.flush();
  return text_written && entries_written;
}

}  // namespace shell
