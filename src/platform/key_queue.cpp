#include "platform/key_queue.h"

namespace platform {

bool KeyQueue::put(KeyWord word) {
  int next = (tail_ + 1) % kSlots;
  if (next == head_) return false;  // full: one slot always stays free
  slots_[tail_] = word;
  tail_ = next;
  return true;
}

std::optional<KeyWord> KeyQueue::take() {
  if (head_ == tail_) return std::nullopt;
  KeyWord word = slots_[head_];
  head_ = (head_ + 1) % kSlots;
  return word;
}

}  // namespace platform
