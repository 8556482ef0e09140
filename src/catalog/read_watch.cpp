/*
 * Follows a capture file while it is being written. Each call feeds the new bytes to the reader,
 * refreshes the count and polls for Esc; finish does a last read before asking the reader whether
 * the capture is whole.
 */
#include "catalog/read_watch.h"

#include <string>

#include "core/message_window.h"
#include "core/question.h"
#include "core/state.h"
#include "platform/keys.h"

namespace catalog {

ReadWatch::ReadWatch(core::State& st, std::filesystem::path capture, platform::CapturedEntries& entries)
    : st_(st), capture_(std::move(capture)), reader_(entries) {}

void ReadWatch::read_more() {
  capture_.read_new([this](std::string_view bytes) { reader_.feed(bytes); });
}

void ReadWatch::show_count() {
  if (reader_.files_read() == shown_) return;
  shown_ = reader_.files_read();
  core::work_count(st_, shown_);
}

bool ReadWatch::operator()() {
  read_more();
  show_count();
  if (st_.con.poll_key() != platform::key::Esc) return false;
  std::string answer = "N";
  const bool stop = core::ask(st_, "Stop Reading?", answer, 2) && core::is_yes(answer);
  core::WORK(st_);
  // No real count equals this value, so show_count draws the number again on the fresh notice.
  shown_ = UINT64_MAX;
  show_count();
  stopped_ = stop;
  return stop;
}

bool ReadWatch::finish() {
  read_more();
  show_count();
  return reader_.finish();
}

}  // namespace catalog
