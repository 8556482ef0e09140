// Little-endian integers inside file headers and pages.
#pragma once
#include <cstdint>

namespace xbase {

// Each byte passes through uint8_t because a plain char may be signed: 0xFF would otherwise widen
// to -1 and set the higher bits.
inline uint16_t get16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}
inline uint32_t get32(const char* p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}
// Only the low 16 bits of `v` are stored: 0x12345 becomes 45 23.
inline void put16(char* p, uint32_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void put32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

}  // namespace xbase
