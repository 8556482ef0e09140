// The bytes of a dBASE III table file, named once. Everything that reads
// or writes a header, a field descriptor or the place of a record goes
// through here; integers are little-endian.
//
//   table header, kHeaderSize bytes
//     offset size
//       0     1   version: 0x03 (0x83, a table with a memo file, is read too)
//       1     3   date of last update: year - 1900, month, day
//       4     4   record count
//       8     2   header length: this header, the descriptors, the terminator
//      10     2   record length, the flag byte included
//      29     1   code page (0x01: code page 437)
//     the other bytes 0
//   one field descriptor per field, kDescriptorSize bytes each
//       0    11   name: upper case, NUL-padded
//      11     1   type: C N L D
//      16     1   length
//      17     1   decimals
//   kHeaderEnd, then the records from the header length on: a flag byte
//   (kLive or kDeleted) and the fields, each as wide as its length;
//   kEndMarker after the last record.
//
// Readers take the start of the records from the header length, never from
// the number of descriptors: other tools leave room after the terminator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace xbase::dbf {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kNameSize = 11;      // a name of up to 10 characters and its NUL
constexpr size_t kMaxNameLength = kNameSize - 1;

constexpr char kVersion = 0x03;
constexpr char kVersionWithMemo = static_cast<char>(0x83);
constexpr char kCodePage437 = 0x01;
constexpr char kHeaderEnd = 0x0D;
constexpr char kEndMarker = 0x1A;
constexpr char kLive = ' ';
constexpr char kDeleted = '*';

// Offsets in the table header.
constexpr size_t kVersionAt = 0;
constexpr size_t kUpdatedAt = 1;
constexpr size_t kRecordCountAt = 4;
constexpr size_t kHeaderLengthAt = 8;
constexpr size_t kRecordLengthAt = 10;
constexpr size_t kCodePageAt = 29;
// The part of the header that changes with the records: the date of last
// update and the record count, side by side, so one short write keeps
// them current.
constexpr size_t kStampAt = kUpdatedAt;
constexpr size_t kStampSize = kRecordCountAt + 4 - kUpdatedAt;

// Offsets in a field descriptor.
constexpr size_t kNameAt = 0;
constexpr size_t kTypeAt = 11;
constexpr size_t kLengthAt = 16;
constexpr size_t kDecimalsAt = 17;

struct Date {
  uint8_t years_since_1900 = 0;
  uint8_t month = 0;
  uint8_t day = 0;
};

// Today's date on this machine's clock, as a header stores it.
Date today();

struct TableHeader {
  char version = kVersion;
  Date updated;
  uint32_t record_count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  char code_page = kCodePage437;
};

// `bytes` points at kHeaderSize bytes. The encoder writes the named
// fields and leaves the bytes between them as they are, so a header read
// from another tool keeps what it holds there.
void encode_header(const TableHeader& header, char* bytes);
TableHeader decode_header(const char* bytes);

// A descriptor as it stands in the file: nothing is checked here.
struct FieldDescriptor {
  std::string name;  // the bytes before the first NUL, at most kNameSize
  char type = 'C';
  uint8_t length = 0;
  uint8_t decimals = 0;
};

// `bytes` points at kDescriptorSize bytes. The encoder writes the name
// NUL-padded (cut to kNameSize), type, length and decimals, and leaves the
// reserved bytes as they are.
void encode_descriptor(const FieldDescriptor& descriptor, char* bytes);
FieldDescriptor decode_descriptor(const char* bytes);

// Where descriptor `field` (from 0) starts in the header.
constexpr size_t descriptor_at(size_t field) { return kHeaderSize + field * kDescriptorSize; }
// The length of a header with `field_count` descriptors and nothing after
// its terminator, as this program writes it.
constexpr uint32_t header_length_for(size_t field_count) {
  return static_cast<uint32_t>(descriptor_at(field_count) + 1);
}
// Where record `recno` (from 1) starts in the file; record count + 1 is
// where the end marker stands.
constexpr uint64_t record_at(uint64_t header_length, uint64_t record_length, uint64_t recno) {
  return header_length + (recno - 1) * record_length;
}

}  // namespace xbase::dbf
