// DIR /S: a tree listed as the walk goes, folder after folder, into the
// listing (code page 437, the columns of a one-folder listing) and, when
// asked for, the entry capture beside it (platform/entry_capture.h).
//
// A tree without subfolders is listed exactly as DIR lists its folder. A
// tree with some (columns from 1):
//
//   (empty line)
//    Volume in drive A is LABEL
//    Directory of  A:\*.*
//   (empty line)
//   readme.txt       1234   1-05-97  14:30 Read me first
//   PHOTOS       <DIR>     12-31-96  23:59
//           1,234 bytes in 1 file     and 1 dir    4,096 bytes allocated
//   (empty line)
//    Directory of  A:\PHOTOS\*.*
//   (empty line)
//   .            <DIR>     12-31-96  23:59
//   ..           <DIR>     12-31-96  23:59
//   holiday.jpg    524288   6-12-19  14:30 My holiday.jpg
//         524,288 bytes in 1 file     and 2 dirs   524,288 bytes allocated
//   (empty line)
//    Directory of  A:\SECRET\*.*
//    Can not be read: permission denied
//   (empty line)
//       Total for:  A:\*.*
//         525,522 bytes in 2 files    and 4 dirs   528,384 bytes allocated
//       1,407,488 bytes free
//
// Each folder's totals line ends its entries; the totals of the whole tree
// and the free count are always the last two lines.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/drives.h"
#include "shell/dir_listing.h"
#include "shell/dir_scan.h"

namespace shell {

inline constexpr std::string_view kUnreadableFolder = " Can not be read: ";

class TreeListing : public TreeVisitor {
 public:
  // The listing goes to `text_fd`, the entry capture to `entries_fd` (-1:
  // none). `drive` and `top_pattern` ("A:\*.*") as the listing's head
  // shows them.
  TreeListing(int text_fd, int entries_fd, std::string drive, std::string top_pattern, const platform::Medium& medium);

  void folder(const TreeFolder& folder) override;
  // The closing lines of both; false when a write failed (errno says why).
  bool finish();

 private:
  // Bytes kept until there are enough for one write.
  class Output {
   public:
    explicit Output(int fd) : fd_(fd) {}
    void add(std::string_view bytes);
    bool flush();
    bool failed() const { return failed_; }
    bool on() const { return fd_ >= 0; }
    std::chrono::steady_clock::time_point last_flush;

   private:
    int fd_;
    bool failed_ = false;
    std::string buffer_;
  };

  void capture(const TreeFolder& folder);

  Output text_, entries_;
  std::string drive_, top_pattern_;
  platform::Medium medium_;
  Totals tree_;
  bool subfolders_ = false;       // folders below the top are listed
  std::uint64_t entry_lines_ = 0;  // the capture's P, U, F, D and L lines
};

}  // namespace shell
