/*
 * Writes a table's L1 fields out as text and moves files out of and back into the page cache. The
 * text goes through the engine's own reader and file class, while the two cache functions use
 * plain descriptors and return silently when the file can't be opened.
 */
#include "fair_inputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"

namespace bench {

// Flushing comes first because the kernel does not drop dirty pages.
void drop_from_cache(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

void read_once(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<char> buffer(kWriteBytes);
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
}

void write_lines_text(const std::filesystem::path& table, const std::filesystem::path& text,
                      std::string_view line_end) {
  xbase::DbfTable t(table);
  const xbase::FieldInfo& l1 = *t.field("L1");
  xbase::File out = xbase::File::create(text);
  std::string pending;
  uint64_t at = 0;
  constexpr uint32_t kRecords = 4096;
  std::vector<char> block(static_cast<size_t>(t.record_length()) * kRecords);
  // Records count from 1 and the last block may be short: with 5000 records, r = 4097 gives n =
  // 904.
  for (uint32_t r = 1; r <= t.record_count(); r += kRecords) {
    const uint32_t n = std::min<uint32_t>(kRecords, t.record_count() - r + 1);
    t.read_records(r, n, block.data());
    for (uint32_t i = 0; i < n; ++i) {
      pending.append(xbase::field_bytes(block.data() + static_cast<size_t>(i) * t.record_length(), l1));
      pending.append(line_end);
      if (pending.size() >= kWriteBytes) {
        out.write_at(at, pending.data(), kWriteBytes);
        at += kWriteBytes;
        pending.erase(0, kWriteBytes);
      }
    }
  }
  // The tail, shorter than kWriteBytes.
  out.write_at(at, pending.data(), pending.size());
}

}  // namespace bench
