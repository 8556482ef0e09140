// Opening, walking, seeking and changing an index. Any bytes either open or
// give an IndexError; a file whose tree passes the tests' own walk of it
// (support/ntx_walk.h) is then walked both ways (the entries in order, as
// many as that walk counted), sought, and changed by inserts and removals
// the last bytes of the input choose, against a model of what it must then
// hold, which the tests' walk must find sound again.
#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "support/ntx_walk.h"
#include "xbase/errors.h"
#include "xbase/ntx_index.h"

namespace {

using Entry = std::pair<std::string, uint32_t>;

std::vector<Entry> forward(xbase::NtxIndex& index) {
  std::vector<Entry> out;
  for (bool on = index.first(); on; on = index.next()) out.emplace_back(std::string(index.key()), index.recno());
  return out;
}

std::vector<Entry> backward(xbase::NtxIndex& index) {
  std::vector<Entry> out;
  for (bool on = index.last(); on; on = index.prev()) out.emplace_back(std::string(index.key()), index.recno());
  std::reverse(out.begin(), out.end());
  return out;
}

// The index as the model says, after its changes.
void expect_holds(xbase::NtxIndex& index, const std::set<Entry>& model) {
  uint32_t entries = 0;
  try {
    entries = testing_support::ntx_entries(index.path());
  } catch (const std::runtime_error& e) {
    fuzz::expect(false, e.what());
  }
  fuzz::expect(entries == model.size(), "the walk counts other entries than were left");
  const std::vector<Entry> expected(model.begin(), model.end());
  fuzz::expect(forward(index) == expected, "a forward walk after changes differs from the model");
  fuzz::expect(backward(index) == expected, "a backward walk after changes differs from the model");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The last 32 bytes choose the changes (the seeds end with them).
  const size_t changes = std::min<size_t>(size, 32);
  const auto path = fuzz::scratch_dir() / "index.ntx";
  fuzz::write_bytes(path, input.substr(0, size - changes));
  try {
    xbase::NtxIndex index(path);
    uint32_t entries = 0;
    try {
      entries = testing_support::ntx_entries(path);
    } catch (const std::runtime_error&) {
      return 0;  // a tree that breaks its rules: for the engine's check to find
    }
    try {
      index.check(entries);
    } catch (const xbase::IndexError&) {
      // Record numbers that are not 1..entries each once: no table has them.
    }
    const std::vector<Entry> walked = forward(index);
    fuzz::expect(walked.size() == entries, "a walk finds other entries than the tests' walk counted");
    fuzz::expect(std::is_sorted(walked.begin(), walked.end()) &&
                     std::adjacent_find(walked.begin(), walked.end()) == walked.end(),
                 "a walk is not in (key, record) order");
    fuzz::expect(backward(index) == walked, "a backward walk differs from the forward one");
    for (size_t i = 0; i < walked.size(); i += 1 + walked.size() / 8) {
      const std::string& key = walked[i].first;
      fuzz::expect(index.seek(key) && index.key() == key, "seek misses a key that is there");
      const auto leftmost = std::lower_bound(walked.begin(), walked.end(), Entry{key, 0});
      fuzz::expect(index.recno() == leftmost->second, "seek does not land on the leftmost equal key");
    }
    std::set<Entry> model(walked.begin(), walked.end());
    const std::string_view choices = input.substr(size - changes);
    if (!choices.empty() && (choices[0] & 1)) index.hold_writes();
    uint32_t next_record = 0x7FFF0000;
    for (char c : choices) {
      const uint8_t choice = static_cast<uint8_t>(c);
      if (choice % 3 == 0 && !model.empty()) {
        auto gone = std::next(model.begin(), static_cast<long>(choice % model.size()));
        fuzz::expect(index.remove(gone->first.data(), gone->second), "remove misses an entry that is there");
        model.erase(gone);
      } else {
        Entry added{std::string(index.key_size(), static_cast<char>('0' + choice % 43)), ++next_record};
        index.insert(added.first.data(), added.second);
        model.insert(added);
      }
    }
    index.write_held();
    expect_holds(index, model);
    xbase::NtxIndex reopened(path);
    expect_holds(reopened, model);
  } catch (const xbase::IndexError&) {
    // Damage found: refused, as it should be.
  }
  return 0;
}
