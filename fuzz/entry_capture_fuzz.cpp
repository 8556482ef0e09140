// Reading an entry capture: any bytes ndos (or anything standing in its
// place) might have written beside a listing, fed whole and in pieces cut
// where the input says. Both readings agree; a capture read as whole has
// well-formed entries, and written out again by the encoder it reads back
// the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/entry_capture.h"

namespace {

struct Read {
  platform::CapturedEntries entries;
  bool whole = false;
  std::string error;
};

Read read_in(const std::vector<std::string_view>& pieces) {
  Read r;
  platform::EntryCaptureReader reader(r.entries);
  for (std::string_view piece : pieces) reader.feed(piece);
  r.whole = reader.finish();
  r.error = reader.error();
  return r;
}

// The capture the encoder writes for what was read.
std::string written_again(const platform::CapturedEntries& entries) {
  using platform::CapturedKind;
  std::string out = platform::capture_header_line() + platform::top_line(entries.top());
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    switch (e.kind) {
      case CapturedKind::Folder: out += platform::folder_line(entries.name(e)); break;
      case CapturedKind::Unreadable: out += platform::unreadable_line(entries.name(e), entries.note(e)); break;
      default:
        out += platform::entry_line(e.kind, entries.short_name(e), e.size, platform::Stamp::from_number(e.stamp),
                                    entries.name(e), entries.note(e));
    }
  }
  return out + platform::end_line(entries.size());
}

bool same(const platform::CapturedEntries& a, const platform::CapturedEntries& b) {
  if (a.size() != b.size() || a.top() != b.top()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i], &y = b[i];
    if (x.kind != y.kind || x.size != y.size || x.stamp != y.stamp || a.name(x) != b.name(y) ||
        a.short_name(x) != b.short_name(y) || a.note(x) != b.note(y))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text;
  const std::vector<std::string_view> pieces =
      fuzz::split_input({reinterpret_cast<const char*>(data), size}, text);
  const Read whole = read_in({text});
  const Read cut = read_in(pieces);
  fuzz::expect(whole.whole == cut.whole && whole.error == cut.error, "the pieces a capture came in changed its reading");
  fuzz::expect(same(whole.entries, cut.entries), "the pieces a capture came in changed its entries");
  if (!whole.whole) return 0;
  for (size_t i = 0; i < whole.entries.size(); ++i) {
    const auto& e = whole.entries[i];
    fuzz::expect(e.size <= static_cast<uint64_t>(INT64_MAX), "a size past what a file can have");
    fuzz::expect(!whole.entries.name(e).empty(), "an entry without a name");
  }
  const Read again = read_in({written_again(whole.entries)});
  fuzz::expect(again.whole && same(again.entries, whole.entries), "a capture written again reads back otherwise");
  return 0;
}
