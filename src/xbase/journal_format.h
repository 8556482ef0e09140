// The bytes of a change journal, named once (as dbf_format.h names a
// table's): the journal writes through the encoders here, and the reader
// (journal_reader.h) decodes with the same. Integers are little-endian.
//
//   the file: frames, one after the other, only ever appended
//   a frame
//     offset size
//       0     1   type: kHead, kTable, kImage, kReplace, kCommit
//       1     4   the payload's length n
//       5     n   the payload
//     5+n     4   CRC-32 of the type, the length and the payload
//   payloads (a text is its length, u32, and its bytes): every frame after
//   the head begins its payload with its number (u32: 1, 2, ... in the
//   order written), so that a frame gone whole (a cut at frame boundaries)
//   leaves a gap the reader sees; the rest of each payload:
//     kHead     kMagic, the first frame of every journal (kMagicUnnumbered:
//               a journal of an earlier version, whose frames carry no
//               number)
//     kTable    path (text), header length, record length, record count
//               (u32 each), the header's date (a text of 3 bytes), the
//               number of indexes (u32), and per index: path, key
//               expression (texts), key width, decimals (u32 each)
//     kImage    table (its number, from 0, in the order of the kTable
//               frames), first record, record count (u32 each), then the
//               records' bytes as they were
//     kReplace  table (u32), the path of the table that takes its place
//     kCommit   the number of tables whose pack waits (u32), their numbers
//
// Before-images cover runs of records: the records of one image are the
// run of images_run(record length) records that holds the record written,
// the last run of a table cut at its record count.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/dbf_format.h"

namespace xbase::journal {

constexpr std::string_view kMagic = "vellix change journal 2";
constexpr std::string_view kMagicUnnumbered = "vellix change journal 1";
constexpr char kHead = 'H', kTable = 'T', kImage = 'I', kReplace = 'R', kCommit = 'C';

constexpr size_t kTypeAt = 0;
constexpr size_t kLengthAt = 1;
constexpr size_t kPayloadAt = 5;
constexpr size_t kFrameBytes = kPayloadAt + 4;  // all of a frame but its payload

// A run of before-images holds this many bytes of records, so that
// changing a disk's lines (stored side by side) flushes the journal once
// or twice, not once per line.
constexpr size_t kRunBytes = 64 << 10;
constexpr uint32_t images_run(uint32_t record_length) {
  return record_length >= kRunBytes ? 1 : static_cast<uint32_t>(kRunBytes / record_length);
}

uint32_t crc32(std::string_view bytes);

// A whole frame of `type` around `payload`.
std::string encode_frame(char type, std::string_view payload);
// Frame `number` (from 1, after the head) of `type`, its payload `rest`
// after the number.
std::string encode_numbered_frame(char type, uint32_t number, std::string_view rest);
// The journal's first frame.
std::string head_frame();

struct Index {
  std::filesystem::path path;
  std::string key;
  uint16_t key_size = 0;
  uint8_t decimals = 0;
};

struct Table {
  std::filesystem::path path;
  uint32_t header_length = 0, record_length = 0, records = 0;
  dbf::Date updated;  // the header's date of last update
  std::vector<Index> indexes;
};

struct Image {
  uint32_t table = 0, first = 0, count = 0;
  std::string_view bytes;  // count * the table's record length, in the journal's bytes
};

struct Replacement {
  uint32_t table = 0;
  std::filesystem::path file;
};

std::string encode_table(const Table& table);
// The payload's first fields and the records after them.
std::string encode_image_head(uint32_t table, uint32_t first, uint32_t count);
std::string encode_replacement(const Replacement& replacement);
std::string encode_commit(const std::vector<uint32_t>& packs);

// The decoders take a payload that passed its CRC and throw
// Error(Database, "Change journal entry is malformed") when it does not
// add up: a frame of this program's that says what cannot be.
Table decode_table(std::string_view payload);
// The table's fields and the place of the records; `bytes` left empty.
Image decode_image_head(std::string_view payload);
Replacement decode_replacement(std::string_view payload);
std::vector<uint32_t> decode_commit(std::string_view payload);
// The payload's length of an image of `count` records of `record_length`.
constexpr uint64_t image_payload_length(uint32_t count, uint32_t record_length) {
  return 12 + uint64_t{count} * record_length;
}

}  // namespace xbase::journal
