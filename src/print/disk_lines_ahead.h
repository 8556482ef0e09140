// The stored lines of the disks a report is about to print, found ahead of
// it on threads of their own: a report of millions of lines then only
// writes them, while the walks of the COUNT index and the reads of the
// line table that find them go on beside it, on other cores.
//
// Each thread opens the file-line table and its controlling index again,
// in a workspace of its own (the same files, only read; SET DELETED as the
// report has it), and finds a disk's lines as every report does
// (DiskLinesWalk). Disks are asked for in the order they will be printed
// and taken in that order; a thread finds the lines of a batch of them at
// a time (one hand-over a batch, not one a disk), up to a most of lines a
// batch. A disk past those says where its next line is (or, found not at
// all, that its lines are the report's to walk), so that what waits in
// memory stays small however large a disk is. The batches' room is kept
// and used again, so that no memory goes from one thread to another. A
// fault the walk meets (a damaged index) comes with the lines found
// before it, to be thrown where the report would have met it. Nothing of
// the program's own areas moves.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/catalog_records.h"
#include "print/chosen_disks.h"

namespace print {

// How much a thread of DiskLinesAhead finds at a time: a batch of disks
// (some twenty neighbours in each place of the line table that a walk in
// TNUM order goes through, at 500,000 disks), and the lines it holds at
// most.
struct LinesAheadBatches {
  size_t disks = 512;
  size_t most_lines = 1 << 15;
};

class DiskLinesAhead {
 public:
  using Batches = LinesAheadBatches;

  // Over the table and index open in `lines` (which must have no filter),
  // on `threads` threads of its own (at least one), the disk records asked
  // for read through `disk_layout` (which must outlive it). The errors of
  // opening the files again, and std::system_error when a thread cannot
  // be started.
  DiskLinesAhead(xbase::WorkArea& lines, const core::DiskLayout& disk_layout, bool hide_deleted, unsigned threads,
                 Batches batches = {});
  // The threads stopped; what they found and was not taken is dropped.
  ~DiskLinesAhead();
  DiskLinesAhead(const DiskLinesAhead&) = delete;
  DiskLinesAhead& operator=(const DiskLinesAhead&) = delete;

  // What was found of a disk.
  struct Found {
    size_t first = 0, lines = 0;  // its lines among the batch's
    // Met after the last line (at the seek, before any line, when `at_seek`).
    std::exception_ptr fault;
    bool at_seek = false;
    uint32_t next_recno = 0;  // the record of the disk's next line when the batch was full, else 0
    bool walk_here = false;   // none looked for: the batch was full before this disk
  };
  // A disk's lines as taken, with its record as asked for: valid until
  // the next take() or ask().
  class Lines {
   public:
    std::string_view record() const { return record_; }
    const Found& found() const { return *found_; }
    size_t size() const { return found_->lines; }
    std::string_view text(size_t i) const {
      const size_t at = found_->first + i;
      const uint32_t from = at == 0 ? 0 : (*ends_)[at - 1];
      return std::string_view(*texts_).substr(from, (*ends_)[at] - from);
    }

   private:
    friend class DiskLinesAhead;
    const Found* found_ = nullptr;
    const std::string* texts_ = nullptr;
    const std::vector<uint32_t>* ends_ = nullptr;
    std::string_view record_;
  };

  // Whether another disk may be asked for: fewer wait than keep the
  // threads busy.
  bool wants_more() const;
  // The disk printed after those asked for before: its record's bytes
  // (copied).
  void ask(std::string_view disk_record);
  // The lines of the first disk asked for and not taken yet (there must be
  // one), once found.
  Lines take();

 private:
  struct OwnLines;
  struct Batch {
    std::string records;  // the disks' records, one after the other
    size_t disks = 0, record_length = 0;
    std::vector<Found> found;
    std::string texts;          // the lines' texts, one after the other
    std::vector<uint32_t> ends;  // where each ends in `texts`
    bool handed = false, done = false;
  };
  Batch& batch(uint64_t number) { return ring_[number % ring_.size()]; }
  void hand_over(Batch& b);
  void stop();  // the threads told to end, and joined
  void work(DiskLinesWalk& walk);
  void find(DiskLinesWalk& walk, Batch& batch);

  const core::DiskLayout& disk_layout_;
  const Batches sizes_;
  std::vector<std::unique_ptr<OwnLines>> own_;  // a thread's each
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::vector<Batch> ring_;
  // Batches by number: the first not taken whole, the one being filled,
  // those handed over and those begun by a thread.
  uint64_t first_ = 0, filling_ = 0, handed_ = 0, begun_ = 0;
  size_t next_of_first_ = 0;  // the next disk to take in the first batch
  bool first_found_ = false;  // the first batch seen found, under the lock
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace print
