#include "xbase/room.h"

#include <sys/mman.h>
#include <unistd.h>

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

void unmap(void* base, size_t bytes) { munmap(base, bytes); }

void clear(void* base, size_t from, size_t to) {
  const size_t page = page_size();
  const size_t first = (from + page - 1) / page * page, last = to / page * page;
  if (first >= last) return;
  // A fresh mapping over the pages: the old ones go back to the system,
  // and the addresses stay valid for writing later.
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
#ifdef MAP_NORESERVE
  flags |= MAP_NORESERVE;
#endif
  mmap(static_cast<char*>(base) + first, last - first, PROT_READ | PROT_WRITE, flags, -1, 0);
}

}  // namespace xbase::room_detail
