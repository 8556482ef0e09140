#include "print/disk_lines_ahead.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <utility>

#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace print {

namespace {

// Batches a thread each, waiting or being found: enough that the report
// seldom waits.
constexpr size_t kBatchesEach = 2;
constexpr size_t kFirstBatchDisks = 16;

}  // namespace

// A thread's own view of the file-line table: the same files, opened
// again in a workspace of its own.
struct DiskLinesAhead::OwnLines {
  xbase::Workspace ws;
  std::unique_ptr<DiskLinesWalk> walk;
};

DiskLinesAhead::DiskLinesAhead(xbase::WorkArea& lines, const core::DiskLayout& disk_layout, bool hide_deleted,
                               unsigned threads, Batches batches)
    : disk_layout_(disk_layout), sizes_(batches), ring_(kBatchesEach * std::max(threads, 1u) + 1) {
  // Opened here, before any thread starts: a table or index that cannot
  // be opened again is the caller's to handle.
  const std::filesystem::path table = lines.table().path(), index = lines.index(0).path();
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
    auto own = std::make_unique<OwnLines>();
    own->ws.set_deleted(hide_deleted);
    xbase::WorkArea& area = own->ws.area(1);
    area.use(table, {xbase::IndexFile(index)});
    own->walk = std::make_unique<DiskLinesWalk>(area, disk_layout_);
    own_.push_back(std::move(own));
  }
  threads_.reserve(own_.size());
  try {
    for (auto& own : own_) threads_.emplace_back([this, walk = own->walk.get()] { work(*walk); });
  } catch (...) {
    stop();  // a thread the system would not start: those started end
    throw;
  }
}

DiskLinesAhead::~DiskLinesAhead() { stop(); }

void DiskLinesAhead::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool DiskLinesAhead::wants_more() const {
  // The batch being filled has room, or the next one has a free place.
  const bool open = filling_ < first_ + ring_.size() && !ring_[filling_ % ring_.size()].handed;
  return open || filling_ + 1 < first_ + ring_.size();
}

// The batch being filled and the batches taken are this thread's alone
// (no thread has one before it is handed over, or after it is found and
// seen so under the lock), so only a hand-over and the first take from a
// batch lock.
void DiskLinesAhead::ask(std::string_view disk_record) {
  if (batch(filling_).handed) ++filling_;
  assert(filling_ < first_ + ring_.size());
  Batch& b = batch(filling_);
  if (b.disks == 0) b.records.clear();
  b.records.append(disk_record);
  b.record_length = disk_record.size();
  // The first batches are small, so that the report has lines to write
  // soon after it starts; each is four times the one before, up to its
  // size.
  const size_t batch_disks =
      std::min<size_t>(sizes_.disks, size_t{kFirstBatchDisks} << std::min<uint64_t>(2 * filling_, 30));
  if (++b.disks >= batch_disks) {
    std::lock_guard<std::mutex> lock(mutex_);
    hand_over(b);
  }
}

void DiskLinesAhead::hand_over(Batch& b) {
  b.handed = true;
  ++handed_;
  work_.notify_one();
}

DiskLinesAhead::Lines DiskLinesAhead::take() {
  Batch& b = batch(first_);
  assert(b.disks > next_of_first_);
  if (!first_found_) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!b.handed) hand_over(b);  // the last disks, fewer than a batch
    done_.wait(lock, [&] { return b.done; });
    first_found_ = true;
  }
  Lines lines;
  lines.found_ = &b.found[next_of_first_];
  lines.texts_ = &b.texts;
  lines.ends_ = &b.ends;
  lines.record_ = std::string_view(b.records).substr(next_of_first_ * b.record_length, b.record_length);
  if (++next_of_first_ == b.disks) {
    // Its room is kept for the batch that takes its place; what was handed
    // out stays as it is until then.
    b.disks = 0;
    b.handed = b.done = false;
    ++first_;
    next_of_first_ = 0;
    first_found_ = false;
    if (filling_ < first_) filling_ = first_;
  }
  return lines;
}

void DiskLinesAhead::work(DiskLinesWalk& walk) {
  for (;;) {
    Batch* b = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [this] { return ending_ || begun_ < handed_; });
      if (ending_) return;
      b = &batch(begun_++);  // its place in the ring is not used again before it is taken
    }
    find(walk, *b);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      b->done = true;
    }
    done_.notify_one();
  }
}

void DiskLinesAhead::find(DiskLinesWalk& walk, Batch& b) {
  b.found.assign(b.disks, Found{});
  b.texts.clear();
  b.ends.clear();
  for (size_t d = 0; d < b.disks; ++d) {
    Found& found = b.found[d];
    found.first = b.ends.size();
    if (b.ends.size() == sizes_.most_lines) {
      found.walk_here = true;
      continue;
    }
    const core::DiskRecord disk(disk_layout_, b.records.data() + d * b.record_length);
    try {
      walk.seek(disk);
    } catch (...) {
      found.fault = std::current_exception();
      found.at_seek = true;
      continue;
    }
    try {
      while (walk.on_line()) {
        if (b.ends.size() == sizes_.most_lines) {
          found.next_recno = walk.area().recno();
          break;
        }
        b.texts.append(walk.line().text());
        b.ends.push_back(static_cast<uint32_t>(b.texts.size()));
        ++found.lines;
        walk.area().skip();
      }
    } catch (...) {
      found.fault = std::current_exception();
    }
  }
}

}  // namespace print
