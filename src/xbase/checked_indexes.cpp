#include "xbase/checked_indexes.h"

#include <array>
#include <map>
#include <mutex>
#include <utility>

namespace xbase {

namespace {

// The side file's check and its facts:
//   vellix checked index 1 device D inode I size S modified M changed C entries E
// and, once sampled keys were found in their records, the table's state:
//   ... table-device D table-inode I table-size S table-modified M table-changed C
constexpr const char* kKind = "index";
constexpr const char* kEntries = "entries";
constexpr const char* kTableFields[] = {"table-device", "table-inode", "table-size", "table-modified",
                                        "table-changed"};

std::array<int64_t, 5> table_values(const FileIdentity& table) {
  return {static_cast<int64_t>(table.device), static_cast<int64_t>(table.inode), static_cast<int64_t>(table.size),
          table.modified_ns, table.changed_ns};
}

// The states of an index and its table last found to agree in this run,
// by index: the main menu reopens them after every choice.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<std::filesystem::path, std::pair<FileIdentity, FileIdentity>>& keys_matched_in_this_run() {
  static std::map<std::filesystem::path, std::pair<FileIdentity, FileIdentity>> pairs;
  return pairs;
}

}  // namespace

std::optional<uint32_t> CheckedIndexes::entries(const std::filesystem::path& index, const FileIdentity& file) {
  const std::optional<CheckedFacts> facts = CheckedFiles::facts(index, kKind, file);
  const std::optional<int64_t> entries = facts ? facts->get(kEntries) : std::nullopt;
  if (!entries || *entries < 0 || *entries > int64_t{UINT32_MAX}) return std::nullopt;
  return static_cast<uint32_t>(*entries);
}

void CheckedIndexes::remember(const std::filesystem::path& index, const FileIdentity& file, uint32_t entries) {
  CheckedFacts facts;
  facts.set(kEntries, entries);
  CheckedFiles::remember(index, kKind, file, facts);
}

bool CheckedIndexes::keys_matched(const std::filesystem::path& index, const FileIdentity& file,
                                  const FileIdentity& table) {
  if (!file.known() || !table.known()) return false;
  {
    std::lock_guard<std::mutex> guard(lock());
    auto it = keys_matched_in_this_run().find(index);
    if (it != keys_matched_in_this_run().end() && it->second == std::pair(file, table)) return true;
  }
  const std::optional<CheckedFacts> facts = CheckedFiles::facts(index, kKind, file);
  if (!facts || !facts->get(kEntries)) return false;
  const std::array<int64_t, 5> values = table_values(table);
  for (size_t i = 0; i < values.size(); ++i)
    if (facts->get(kTableFields[i]) != values[i]) return false;
  return true;
}

void CheckedIndexes::remember_keys_matched(const std::filesystem::path& index, const FileIdentity& file,
                                           const FileIdentity& table) {
  if (!file.known() || !table.known()) return;
  {
    std::lock_guard<std::mutex> guard(lock());
    keys_matched_in_this_run()[index] = {file, table};
  }
  // Kept for the next run only beside what was found of the index in the
  // same state: the sample says nothing of an index not found sound.
  std::optional<CheckedFacts> facts = CheckedFiles::facts(index, kKind, file);
  if (!facts || !facts->get(kEntries)) return;
  const std::array<int64_t, 5> values = table_values(table);
  for (size_t i = 0; i < values.size(); ++i) facts->set(kTableFields[i], values[i]);
  CheckedFiles::remember(index, kKind, file, *facts);
}

}  // namespace xbase
