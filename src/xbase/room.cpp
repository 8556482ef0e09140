#include "xbase/room.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace xbase::room_detail {

namespace {

size_t page_size() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

void* map(size_t bytes) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_NORESERVE
  flags |= MAP_NORESERVE;  // room is taken as it is written
#endif
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void unmap(void* base, size_t bytes) {
  [[maybe_unused]] const int unmapped = munmap(base, bytes);
  assert(unmapped == 0);  // refused only for a range that is not a mapping of ours
}

void clear(void* base, size_t from, size_t to) {
  const size_t page = page_size();
  const size_t first = (from + page - 1) / page * page, last = to / page * page;
  if (first >= last) return;
  // The pages of a private anonymous mapping go back to the system and
  // read as zeros when next touched; the addresses stay valid, and a
  // refusal leaves the mapping as it was.
  if (madvise(static_cast<char*>(base) + first, last - first, MADV_DONTNEED) != 0)
    throw std::system_error(errno, std::generic_category(), "giving back room");
}

}  // namespace xbase::room_detail
