// The type-ahead queue that typed keys and mouse keys share: a ring of 16
// key words holding at most 15; a key put into a full queue is dropped.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace platform {

class KeyQueue {
 public:
  static constexpr int kSlots = 16;
  // Returns false (and drops the key) when the queue is full.
  bool put(KeyWord word) {
    const int next = (tail_ + 1) % kSlots;
    if (next == head_) return false;  // full: one slot always stays free
    slots_[tail_] = word;
    tail_ = next;
    return true;
  }
  // The oldest key, taken out; nullopt when the queue is empty. Here in
  // the header: a report looks at the queue before each of its lines.
  std::optional<KeyWord> take() {
    if (head_ == tail_) return std::nullopt;
    const KeyWord word = slots_[head_];
    head_ = (head_ + 1) % kSlots;
    return word;
  }
  bool empty() const { return head_ == tail_; }
  int size() const { return (tail_ - head_ + kSlots) % kSlots; }
  void clear() { head_ = tail_; }

 private:
  std::array<KeyWord, kSlots> slots_{};
  int head_ = 0, tail_ = 0;
};

}  // namespace platform
