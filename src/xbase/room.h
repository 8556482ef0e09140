// Room: an mmap-backed growable array of a plain type, whose capacity is
// fixed when it is made and whose size grows within it. Its memory is
// taken straight from the system: a mapping whose pages take memory only
// once written, and whose parts no longer needed are given back to the
// system at once (an allocator might keep what it is handed back). What a
// scan finds lives in it: room is made for as many finds as the table has
// records, the finds take what they need, and a scan that joins its
// chunks' finds gives back what they leave behind as it goes, so that it
// never holds them twice.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace xbase {

namespace room_detail {
// The system's side, in bytes. map() throws std::bad_alloc when refused.
void* map(size_t bytes);
void unmap(void* base, size_t bytes);
// The whole pages inside [from, to) read as zeros afterwards and take no
// memory until written again. std::system_error when the system refuses;
// the values are then as they were.
void clear(void* base, size_t from, size_t to);
}  // namespace room_detail

template <class T>
class Room {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

 public:
  Room() = default;
  // Room for `capacity` values, size() 0.
  explicit Room(size_t capacity) : capacity_(capacity) {
    if (capacity > 0) values_ = static_cast<T*>(room_detail::map(bytes(capacity)));
  }
  Room(Room&& o) noexcept { swap(o); }
  Room& operator=(Room&& o) noexcept {
    Room gone(std::move(*this));
    swap(o);
    return *this;
  }
  ~Room() {
    if (values_) room_detail::unmap(values_, bytes(capacity_));
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return values_; }
  const T* data() const { return values_; }
  T& operator[](size_t i) { return values_[i]; }
  const T& operator[](size_t i) const { return values_[i]; }
  T& back() { return values_[size_ - 1]; }
  const T* begin() const { return values_; }
  const T* end() const { return values_ + size_; }

  // The values in use: the first n (at most capacity()), as written.
  void resize(size_t n) {
    assert(n <= capacity_);
    size_ = n;
  }
  // The values from `from` to `to` are no longer needed for now: the whole
  // pages among them are given back (std::system_error when refused).
  void clear(size_t from, size_t to) {
    if (values_ && from < to) room_detail::clear(values_, bytes(from), bytes(to));
  }
  // The room past size() is given back for good.
  void fit() {
    clear(size_, capacity_);
  }

 private:
  static size_t bytes(size_t n) { return n * sizeof(T); }
  void swap(Room& o) {
    std::swap(values_, o.values_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }

  T* values_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

}  // namespace xbase
