// What a scan of a table finds: the numbers of the records that passed,
// 4 bytes each, and where the value of a field changes along them.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace xbase {

// Record numbers in one block that is taken from the system as it is
// written: room is made for every record a scan may find, and only the
// numbers written take memory (a block that large is mapped, not cleared).
class RecordNumbers {
 public:
  RecordNumbers() = default;
  // Room for `capacity` numbers, size() 0. std::bad_alloc when there is none.
  explicit RecordNumbers(size_t capacity) {
    if (capacity == 0) return;
    numbers_.reset(static_cast<uint32_t*>(std::malloc(capacity * sizeof(uint32_t))));
    if (!numbers_) throw std::bad_alloc();
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint32_t operator[](size_t i) const { return numbers_.get()[i]; }
  const uint32_t* begin() const { return numbers_.get(); }
  const uint32_t* end() const { return numbers_.get() + size_; }

  // Writing: the room, then the count of numbers it holds, which gives the
  // room past them back.
  uint32_t* room() { return numbers_.get(); }
  void keep(size_t count) {
    size_ = count;
    if (count == 0) {
      numbers_.reset();
      return;
    }
    if (void* smaller = std::realloc(numbers_.get(), count * sizeof(uint32_t))) {
      (void)numbers_.release();
      numbers_.reset(static_cast<uint32_t*>(smaller));
    }
  }

 private:
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint32_t[], Free> numbers_;
  size_t size_ = 0;
};

// The passing records from `first` (an index into the record numbers) up
// to the next run's `first` hold `value` in the field the scan was asked
// about; two runs in a row never hold the same value. `record` is the
// number of the run's first record.
struct ValueRun {
  double value;
  uint32_t first;
  uint32_t record;
};

struct ScanResult {
  uint32_t count = 0;          // records that passed
  RecordNumbers records;       // their numbers in record order, when asked for
  std::vector<ValueRun> runs;  // when asked for a field
};

}  // namespace xbase
