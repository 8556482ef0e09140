// The ways a side file of the program's own (xbase/checked_files.h) may be
// found lost or damaged, for the tests that each costs only time.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace testing_support {

struct SideFileDamage {
  const char* what;
  std::function<void(std::string&)> damage;  // what the side file holds then; "" removes it
};

// `digit_at` names the word after which one digit is changed (" entries ").
inline std::vector<SideFileDamage> side_file_damages(const std::string& digit_at) {
  return {
      {"lost", [](std::string& b) { b.clear(); }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a digit changed", [digit_at](std::string& b) { b[b.find(digit_at) + digit_at.size()] ^= 1; }},
      {"the sum changed", [](std::string& b) { b[b.size() - 2] = b[b.size() - 2] == '0' ? '1' : '0'; }},
      {"another program's bytes", [](std::string& b) { b = std::string(64, '\xFF'); }},
      {"a line too many", [](std::string& b) { b += b; }},
  };
}

// The side file at `side` damaged as `d` says.
inline void damage_side_file(const std::filesystem::path& side, const SideFileDamage& d) {
  std::string bytes = read_file(side);
  d.damage(bytes);
  if (bytes.empty()) std::filesystem::remove(side);
  else write_file(side, bytes);
}

}  // namespace testing_support
