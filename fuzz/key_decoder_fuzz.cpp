// The key decoder: the terminal's bytes, cut into reads at places the input
// chooses, must give the same keys and mouse reports as the same bytes in
// one read (the reads come at one moment, so no Esc times out between them).
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/input_decoder.h"

namespace {

using platform::InputDecoder;

// Everything held given out: ticks at each deadline until none is left.
void drain(InputDecoder& decoder, std::vector<platform::InputEvent>& out, size_t bytes) {
  for (size_t ticks = 0; ticks <= bytes + 1; ++ticks) {
    std::optional<InputDecoder::Time> due = decoder.deadline();
    if (!due) return;
    decoder.tick(*due, out);
  }
  fuzz::expect(false, "the decoder holds bytes for ever");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes;
  const std::vector<std::string_view> reads =
      fuzz::split_input({reinterpret_cast<const char*>(data), size}, bytes);
  const InputDecoder::Time now{1000};
  std::vector<platform::InputEvent> whole, split;
  InputDecoder one;
  one.feed(bytes, now, whole);
  drain(one, whole, bytes.size());
  InputDecoder many;
  for (std::string_view read : reads) many.feed(read, now, split);
  drain(many, split, bytes.size());
  fuzz::expect(whole == split, "the keys depend on how the reads cut the bytes");
  return 0;
}
