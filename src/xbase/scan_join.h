// The last two steps of a filtered scan (work_area_scan.cpp): where each
// chunk's finds go in the result (the join plan), and moving them there
// (the join).
//
// Every chunk writes its finds into the result's room from its first
// record's index on (room for one find a record), so chunks never meet;
// the finds then lie in stretches with gaps between them. The join makes
// them follow each other in record order, either
//   - copied into room of their own, by the scan's workers again, a chunk
//     each, so that the pages written for them are found on every core,
//     and the sparse room given back: when they fill at most half their
//     room; or
//   - moved down where they lie, giving back what they leave a stretch at
//     a time: when they fill more, which writes few new pages.
// Either way the finds are held at most twice and the room never exceeds
// one find a record.
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "xbase/record_ranges.h"
#include "xbase/room.h"
#include "xbase/scan_result.h"

namespace xbase {

// What one chunk of a scan found.
struct ChunkFinds {
  uint32_t first = 0;   // its first record
  uint32_t passed = 0;  // records that passed
  uint32_t runs = 0;    // runs begun, their `first` counted from the chunk's first passing record
};

// One chunk's finds as the join moves them: `count` values at index `at`
// of the room go to index `to`, each run's `first` raised by `shift`.
struct JoinPiece {
  size_t at = 0, count = 0, to = 0;
  uint32_t shift = 0;
};

// Where the finds of every chunk go, a piece a chunk (in chunk order).
struct JoinPlan {
  uint32_t records = 0;                  // record numbers in all
  uint32_t runs = 0;                     // runs in all, a run going on across chunks counted once
  std::vector<JoinPiece> record_pieces;
  std::vector<JoinPiece> run_pieces;     // when there are runs
};

// The plan for these chunks' finds; `runs` is the room of runs the chunks
// wrote, or null when the scan gathers none. A run that goes on from the
// chunk before (the same value) is left out: it is one run.
JoinPlan plan_join(const std::vector<ChunkFinds>& chunks, const ValueRun* runs);

namespace scan_join_detail {

inline void raise_first(uint32_t&, uint32_t) {}
inline void raise_first(ValueRun& run, uint32_t shift) { run.first += shift; }

// Whether `b` may follow `a` in a joined result: record numbers ascend.
inline bool in_order(uint32_t a, uint32_t b) { return a < b; }
inline bool in_order(const ValueRun& a, const ValueRun& b) { return a.first < b.first && a.record < b.record; }

// Moves pieces down within a room, in order, and gives back what they
// leave past `end` (the end of all of them) a stretch of kGiveBack bytes
// at a time: the room never holds much more than the joined finds and
// those not yet moved, and the system is asked only a few times.
template <class T>
class JoinDown {
 public:
  static constexpr size_t kGiveBack = 32 << 20;
  JoinDown(Room<T>& room, size_t end) : room_(room), end_(end), given_back_(end) {}
  void move(size_t at, size_t count, size_t to) {
    if (to != at) std::memmove(room_.data() + to, room_.data() + at, count * sizeof(T));
    const size_t left = at + count;  // nothing below this and past `end` is needed any more
    if (left > given_back_ && (left - given_back_) * sizeof(T) >= kGiveBack) {
      room_.clear(given_back_, left);
      given_back_ = left;
    }
  }
  void finish() {
    room_.resize(end_);
    room_.fit();
  }

 private:
  Room<T>& room_;
  size_t end_, given_back_;
};

}  // namespace scan_join_detail

// The join: the `total` values the pieces name, moved into the first
// `total` places of `room` (itself, or room of its own that takes its
// place), in piece order. `records` and `plan` are the scan's, whose
// chunks the pieces are. Debug and sanitizer builds check that the values
// ascend in record order. std::bad_alloc when no room can be had.
template <class T>
void join(Room<T>& room, const std::vector<JoinPiece>& pieces, uint32_t total, uint32_t records, ScanPlan plan) {
  using scan_join_detail::raise_first;
  if (total <= records / 2) {
    Room<T> dense(total);
    scan_in_chunks(records, plan, [&](const ScanChunk& chunk) {
      const JoinPiece& p = pieces[chunk.chunk];
      if (p.count == 0) return;
      T* out = dense.data() + p.to;
      std::memcpy(out, room.data() + p.at, p.count * sizeof(T));
      for (size_t i = 0; i < p.count; ++i) raise_first(out[i], p.shift);
    });
    dense.resize(total);
    room = std::move(dense);
  } else {
    scan_join_detail::JoinDown<T> down(room, total);
    for (const JoinPiece& p : pieces) {
      if (p.count == 0) continue;
      for (size_t i = 0; i < p.count; ++i) raise_first(room[p.at + i], p.shift);
      down.move(p.at, p.count, p.to);
    }
    down.finish();
  }
#ifndef NDEBUG
  for (size_t i = 1; i < room.size(); ++i) assert(scan_join_detail::in_order(room[i - 1], room[i]));
#endif
}

}  // namespace xbase
