#include "xbase/checked_indexes.h"

#include <map>
#include <mutex>
#include <utility>

namespace xbase {

namespace {

struct Remembered {
  FileIdentity state;
  uint32_t entries = 0;
};

std::mutex& lock() {
  static std::mutex m;
  return m;
}

// By (device, inode): one entry per file, its latest known state.
std::map<std::pair<uint64_t, uint64_t>, Remembered>& remembered() {
  static std::map<std::pair<uint64_t, uint64_t>, Remembered> files;
  return files;
}

std::pair<uint64_t, uint64_t> key_of(const FileIdentity& file) { return {file.device, file.inode}; }

}  // namespace

std::optional<uint32_t> CheckedIndexes::entries(const FileIdentity& file) {
  if (!file.known()) return std::nullopt;
  std::lock_guard<std::mutex> guard(lock());
  auto it = remembered().find(key_of(file));
  if (it == remembered().end() || !(it->second.state == file)) return std::nullopt;
  return it->second.entries;
}

void CheckedIndexes::remember(const FileIdentity& file, uint32_t entries) {
  if (!file.known()) return;
  std::lock_guard<std::mutex> guard(lock());
  remembered()[key_of(file)] = Remembered{file, entries};
}

void CheckedIndexes::forget(const FileIdentity& file) {
  std::lock_guard<std::mutex> guard(lock());
  remembered().erase(key_of(file));
}

}  // namespace xbase
