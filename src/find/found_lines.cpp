#include "find/found_lines.h"

#include <algorithm>

#include "core/state.h"

namespace find {

void FoundLines::set_filter(std::string_view text) {
  xbase::WorkArea& lines = cat_.lines;
  const uint32_t was = lines.recno();
  xbase::Expression filter = cat_.compile_on_lines(text);
  const bool hide_deleted = cat_.st.ws.deleted_hidden();
  found_.clear();
  for (uint32_t r = 1; r <= lines.lastrec(); ++r) {
    lines.go_to(r);
    if (hide_deleted && lines.deleted()) continue;
    if (filter.test()) found_.push_back(here());
  }
  std::sort(found_.begin(), found_.end());
  lines.go_to(was);
  filtered_ = true;
}

void FoundLines::phantom() { cat_.lines.go_to(0); }

void FoundLines::stand_on(size_t i) { cat_.lines.go_to(found_[i].recno); }

void FoundLines::go_top() {
  if (!filtered_) return cat_.lines.go_top();
  // With nothing passing, the table is at both ends at once.
  bof_ = found_.empty();
  bof_ ? phantom() : stand_on(0);
}

void FoundLines::go_bottom() {
  if (!filtered_) return cat_.lines.go_bottom();
  bof_ = found_.empty();
  bof_ ? phantom() : stand_on(found_.size() - 1);
}

void FoundLines::go_to(uint32_t recno) {
  bof_ = false;
  cat_.lines.go_to(recno);
}

void FoundLines::skip(long n) {
  if (!filtered_) return cat_.lines.skip(n);
  bof_ = false;
  for (; n > 0; --n) {
    if (eof()) return;
    // The first passing line after this one, which need not pass itself.
    auto next = std::upper_bound(found_.begin(), found_.end(), here());
    if (next == found_.end()) return phantom();
    stand_on(static_cast<size_t>(next - found_.begin()));
  }
  for (; n < 0; ++n) {
    if (eof()) {
      go_bottom();
      if (eof()) {
        bof_ = true;
        return;
      }
      continue;
    }
    auto at = std::lower_bound(found_.begin(), found_.end(), here());
    if (at == found_.begin()) {
      go_top();
      bof_ = true;
      return;
    }
    stand_on(static_cast<size_t>(at - found_.begin()) - 1);
  }
}

bool FoundLines::seek(long count) {
  bof_ = false;
  if (!filtered_) return cat_.lines.seek(xbase::Value::number(static_cast<double>(count)));
  auto at = std::lower_bound(found_.begin(), found_.end(), Entry{count, 0});
  if (at == found_.end() || at->count != count) {
    phantom();
    return false;
  }
  stand_on(static_cast<size_t>(at - found_.begin()));
  return true;
}

}  // namespace find
