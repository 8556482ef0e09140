// The key decoder: the terminal's bytes, cut into reads at places the input
// chooses, must give the same keys and mouse reports as the same bytes in
// one read (platform::split_decodes_alike, the decoder's own promise).
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes;
  const std::vector<std::string_view> reads =
      fuzz::split_input({reinterpret_cast<const char*>(data), size}, bytes);
  std::vector<size_t> cuts;
  size_t at = 0;
  for (size_t i = 0; i + 1 < reads.size(); ++i) cuts.push_back(at += reads[i].size());
  fuzz::expect(platform::split_decodes_alike(bytes, cuts), "the keys depend on how the reads cut the bytes");
  return 0;
}
