#include "xbase/checked_indexes.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "xbase/errors.h"

namespace xbase {

namespace {

// The side file: one line of text,
//   vellix checked index 1 device D inode I size S modified M changed C entries E sum X
// with the identity's fields in decimal (the times in nanoseconds) and X
// the FNV-1a hash (64 bits, 16 hex digits) of everything before " sum ",
// so that a line damaged anywhere is not taken for another state.
constexpr const char* kFormat =
    "vellix checked index 1 device %" PRIu64 " inode %" PRIu64 " size %" PRIu64 " modified %" PRId64
    " changed %" PRId64 " entries %" PRIu32;
constexpr size_t kMostBytes = 256;

uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
  return hash;
}

struct Remembered {
  FileIdentity state;
  uint32_t entries = 0;
};

std::string encode(const Remembered& r) {
  char line[kMostBytes];
  const int n = std::snprintf(line, sizeof line, kFormat, r.state.device, r.state.inode, r.state.size,
                              r.state.modified_ns, r.state.changed_ns, r.entries);
  std::string text(line, static_cast<size_t>(n));
  std::snprintf(line, sizeof line, " sum %016" PRIx64 "\n", fnv1a(text));
  return text + line;
}

std::optional<Remembered> decode(std::string_view bytes) {
  const size_t sum_at = bytes.rfind(" sum ");
  if (sum_at == std::string_view::npos || bytes.size() != sum_at + 5 + 16 + 1 || bytes.back() != '\n')
    return std::nullopt;
  const std::string text(bytes.substr(0, sum_at));
  char hash[32];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, fnv1a(text));
  if (bytes.substr(sum_at + 5, 16) != hash) return std::nullopt;
  Remembered r;
  int used = -1;
  const std::string format = std::string(kFormat) + "%n";
  if (std::sscanf(text.c_str(), format.c_str(), &r.state.device, &r.state.inode, &r.state.size, &r.state.modified_ns,
                  &r.state.changed_ns, &r.entries, &used) != 6 ||
      used != static_cast<int>(text.size()))
    return std::nullopt;
  return r;
}

// What could not be written beside an index, for this run: by its path.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<std::filesystem::path, Remembered>& in_this_run() {
  static std::map<std::filesystem::path, Remembered> files;
  return files;
}

std::optional<Remembered> read_side_file(const std::filesystem::path& side) {
  try {
    File f = File::open(side, false);
    char bytes[kMostBytes];
    const size_t n = f.read_at(0, bytes, sizeof bytes);
    return decode(std::string_view(bytes, n));
  } catch (const Error&) {
    return std::nullopt;  // none, or unreadable: as good as none
  }
}

bool write_side_file(const std::filesystem::path& side, const Remembered& r) {
  try {
    File f = File::create(side);
    const std::string line = encode(r);
    f.write_at(0, line.data(), line.size());
    return true;
  } catch (const Error&) {
    std::error_code ec;
    std::filesystem::remove(side, ec);  // a line cut short is refused anyway; none is plainer
    return false;
  }
}

// The states of an index and its table last found to agree, by index.
std::map<std::filesystem::path, std::pair<FileIdentity, FileIdentity>>& keys_matched_in_this_run() {
  static std::map<std::filesystem::path, std::pair<FileIdentity, FileIdentity>> pairs;
  return pairs;
}

}  // namespace

bool CheckedIndexes::keys_matched(const std::filesystem::path& index, const FileIdentity& file,
                                  const FileIdentity& table) {
  if (!file.known() || !table.known()) return false;
  std::lock_guard<std::mutex> guard(lock());
  auto it = keys_matched_in_this_run().find(index);
  return it != keys_matched_in_this_run().end() && it->second == std::pair(file, table);
}

void CheckedIndexes::remember_keys_matched(const std::filesystem::path& index, const FileIdentity& file,
                                           const FileIdentity& table) {
  if (!file.known() || !table.known()) return;
  std::lock_guard<std::mutex> guard(lock());
  keys_matched_in_this_run()[index] = {file, table};
}

std::filesystem::path CheckedIndexes::side_file(const std::filesystem::path& index) {
  return index.parent_path() / ("." + index.filename().string() + ".checked");
}

std::optional<uint32_t> CheckedIndexes::entries(const std::filesystem::path& index, const FileIdentity& file) {
  if (!file.known()) return std::nullopt;
  std::optional<Remembered> r = read_side_file(side_file(index));
  if (!r) {
    std::lock_guard<std::mutex> guard(lock());
    auto it = in_this_run().find(index);
    if (it != in_this_run().end()) r = it->second;
  }
  if (!r || !(r->state == file)) return std::nullopt;
  return r->entries;
}

void CheckedIndexes::remember(const std::filesystem::path& index, const FileIdentity& file, uint32_t entries) {
  if (!file.known()) return;
  const Remembered r{file, entries};
  const bool kept = write_side_file(side_file(index), r);
  std::lock_guard<std::mutex> guard(lock());
  if (kept) in_this_run().erase(index);
  else in_this_run()[index] = r;
}

void CheckedIndexes::forget(const std::filesystem::path& index) {
  std::error_code ec;
  std::filesystem::remove(side_file(index), ec);  // none there, or a read-only medium: nothing to forget there
  std::lock_guard<std::mutex> guard(lock());
  in_this_run().erase(index);
}

}  // namespace xbase
