// While the shell lists every folder of a disk: the entry capture read as
// it grows, so that the Working notice shows the count of files read so
// far, and Esc asks whether to stop. The command runner calls the watch
// about every 50 ms (platform::CommandRunner::Watch).
#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/entry_capture.h"
#include "platform/growing_file.h"

namespace core {
struct State;
}

namespace catalog {

class ReadWatch {
 public:
  // The entries read go into `entries`; `capture` need not be there yet.
  ReadWatch(core::State& st, std::filesystem::path capture, platform::CapturedEntries& entries);
  ReadWatch(const ReadWatch&) = delete;
  ReadWatch& operator=(const ReadWatch&) = delete;

  // What the capture has grown by read, the count shown when it changed,
  // the screen brought to the terminal and a key looked for: on Esc, "Stop
  // Reading?" (N preset; Esc is N), the Working notice again after it.
  // True when the answer was Y: the runner then asks the shell to stop.
  bool operator()();
  // Once the shell has ended: the rest of the capture read; true when it is
  // whole (platform::EntryCaptureReader::finish).
  bool finish();
  bool stopped() const { return stopped_; }
  const std::string& error() const { return reader_.error(); }

 private:
  void read_more();
  void show_count();

  core::State& st_;
  platform::GrowingFile capture_;
  platform::EntryCaptureReader reader_;
  std::uint64_t shown_ = UINT64_MAX;
  bool stopped_ = false;
};

}  // namespace catalog
