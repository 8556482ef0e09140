/*
 * Turns the change journal's entries into bytes and back. Each entry's fields are packed into a
 * payload, which a frame wraps with its type, its length and a CRC-32 for the reader to check.
 * After the head, the payload also starts with a running number. The decoders begin at the first
 * field after that number, so it must be taken off before they are called. They throw a Database
 * error on a payload too short for its fields.
 */
#include "xbase/journal_format.h"

#include <array>

#include "xbase/errors.h"
#include "xbase/le_bytes.h"

namespace xbase::journal {

namespace {

void put_u32(std::string& out, uint32_t v) {
  char b[4];
  put32(b, v);
  out.append(b, 4);
}

void put_text(std::string& out, std::string_view s) {
  put_u32(out, static_cast<uint32_t>(s.size()));
  out.append(s);
}

[[noreturn]] void malformed() { throw Error(ErrorKind::Database, "Change journal entry is malformed"); }

// Takes fields off the front of a payload, in the order they were put in. The views it hands out
// point into the caller's bytes and must not outlive them; text() copies.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  uint32_t u32() {
    need(4);
    uint32_t v = get32(rest_.data());
    rest_.remove_prefix(4);
    return v;
  }
  std::string_view bytes(size_t n) {
    need(n);
    std::string_view v = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return v;
  }
  std::string text() { return std::string(bytes(u32())); }
  std::string_view rest() const { return rest_; }

 private:
  void need(size_t n) const {
    if (rest_.size() < n) malformed();
  }
  std::string_view rest_;
};

}  // namespace

// The usual reflected CRC-32, its table built on the first call. Empty input gives 0, as the two
// inversions cancel out.
uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string encode_frame(char type, std::string_view payload) {
  std::string frame(1, type);
  put_u32(frame, static_cast<uint32_t>(payload.size()));
  frame += payload;
  // The sum covers type and length as well as payload, so a damaged length is caught too. A frame
  // is 9 bytes longer than its payload.
  put_u32(frame, crc32(frame));
  return frame;
}

std::string encode_numbered_frame(char type, uint32_t number, std::string_view rest) {
  std::string payload;
  put_u32(payload, number);
  payload += rest;
  return encode_frame(type, payload);
}

std::string head_frame() { return encode_frame(kHead, kMagic); }

// decode_table reads the fields in this same order; a change to one must be made in both.
std::string encode_table(const Table& table) {
  std::string out;
  put_text(out, table.path.string());
  put_u32(out, table.header_length);
  put_u32(out, table.record_length);
  put_u32(out, table.records);
  const dbf::Date& updated = table.updated;
  put_text(out, std::string{static_cast<char>(updated.years_since_1900), static_cast<char>(updated.month),
                            static_cast<char>(updated.day)});
  put_u32(out, static_cast<uint32_t>(table.indexes.size()));
  for (const Index& index : table.indexes) {
    put_text(out, index.path.string());
    put_text(out, index.key);
    put_u32(out, index.key_size);
    put_u32(out, index.decimals);
  }
  return out;
}

Table decode_table(std::string_view payload) {
  Reader reader(payload);
  Table table;
  table.path = reader.text();
  table.header_length = reader.u32();
  table.record_length = reader.u32();
  table.records = reader.u32();
  const std::string date = reader.text();
  // No space is set aside from the count: a damaged one runs out of bytes and throws, since an
  // index takes at least 16.
  for (uint32_t n = reader.u32(); n > 0; --n) {
    Index index;
    index.path = reader.text();
    index.key = reader.text();
    index.key_size = static_cast<uint16_t>(reader.u32());
    index.decimals = static_cast<uint8_t>(reader.u32());
    table.indexes.push_back(std::move(index));
  }
  // Checked before the three date bytes are picked out by position.
  if (date.size() != 3 || table.record_length == 0) malformed();
  table.updated = {static_cast<uint8_t>(date[0]), static_cast<uint8_t>(date[1]), static_cast<uint8_t>(date[2])};
  return table;
}

std::string encode_image_head(uint32_t table, uint32_t first, uint32_t count) {
  std::string out;
  for (uint32_t field : {table, first, count}) put_u32(out, field);
  return out;
}

// Reads only the 12-byte head; the records' original bytes follow it and are left to the caller.
Image decode_image_head(std::string_view payload) {
  Reader reader(payload);
  Image image;
  for (uint32_t* field : {&image.table, &image.first, &image.count}) *field = reader.u32();
  return image;
}

std::string encode_replacement(const Replacement& replacement) {
  std::string out;
  put_u32(out, replacement.table);
  put_text(out, replacement.file.string());
  return out;
}

Replacement decode_replacement(std::string_view payload) {
  Reader reader(payload);
  Replacement replacement;
  replacement.table = reader.u32();
  replacement.file = reader.text();
  if (!reader.rest().empty()) malformed();
  return replacement;
}

std::string encode_commit(const std::vector<uint32_t>& packs) {
  std::string out;
  put_u32(out, static_cast<uint32_t>(packs.size()));
  for (uint32_t id : packs) put_u32(out, id);
  return out;
}

std::vector<uint32_t> decode_commit(std::string_view payload) {
  Reader reader(payload);
  const uint32_t count = reader.u32();
  // Checked before the vector is sized from the count. The sum is done in 64 bits: in 32, a count
  // of 0x40000000 would wrap to 4 and match a payload holding nothing but the count.
  if (payload.size() != 4 + 4ull * count) malformed();
  std::vector<uint32_t> packs(count);
  for (uint32_t& id : packs) id = reader.u32();
  return packs;
}

}  // namespace xbase::journal
