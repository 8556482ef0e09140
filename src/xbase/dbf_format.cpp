/*
 * Translates between the raw bytes of a table header or field descriptor and plain structs, using
 * the offsets named in the header file. The functions do no input or output and no validation;
 * callers supply buffers of full size and judge the decoded values themselves.
 */
#include "xbase/dbf_format.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "xbase/le_bytes.h"

namespace xbase::dbf {

Date today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year already counts from 1900, but tm_mon counts from 0: 5 March 2024 gives 124, 3, 5.
  return {static_cast<uint8_t>(local.tm_year), static_cast<uint8_t>(local.tm_mon + 1),
          static_cast<uint8_t>(local.tm_mday)};
}

void encode_header(const TableHeader& header, char* bytes) {
  bytes[kVersionAt] = header.version;
  bytes[kUpdatedAt] = static_cast<char>(header.updated.years_since_1900);
  bytes[kUpdatedAt + 1] = static_cast<char>(header.updated.month);
  bytes[kUpdatedAt + 2] = static_cast<char>(header.updated.day);
  put32(bytes + kRecordCountAt, header.record_count);
  put16(bytes + kHeaderLengthAt, header.header_length);
  put16(bytes + kRecordLengthAt, header.record_length);
  bytes[kCodePageAt] = header.code_page;
}

TableHeader decode_header(const char* bytes) {
  TableHeader header;
  header.version = bytes[kVersionAt];
  header.updated = {static_cast<uint8_t>(bytes[kUpdatedAt]), static_cast<uint8_t>(bytes[kUpdatedAt + 1]),
                    static_cast<uint8_t>(bytes[kUpdatedAt + 2])};
  header.record_count = get32(bytes + kRecordCountAt);
  header.header_length = get16(bytes + kHeaderLengthAt);
  header.record_length = get16(bytes + kRecordLengthAt);
  header.code_page = bytes[kCodePageAt];
  return header;
}

void encode_descriptor(const FieldDescriptor& descriptor, char* bytes) {
  const size_t name_length = std::min(descriptor.name.size(), kNameSize);
  std::memcpy(bytes + kNameAt, descriptor.name.data(), name_length);
  // Clears the rest of the name, so nothing of a longer name shows through when a buffer is
  // reused: "CODE" is followed by 7 NULs.
  std::memset(bytes + kNameAt + name_length, 0, kNameSize - name_length);
  bytes[kTypeAt] = descriptor.type;
  bytes[kLengthAt] = static_cast<char>(descriptor.length);
  bytes[kDecimalsAt] = static_cast<char>(descriptor.decimals);
}

FieldDescriptor decode_descriptor(const char* bytes) {
  FieldDescriptor descriptor;
  const char* name = bytes + kNameAt;
  // With no NUL among the 11 bytes, find returns the end and the name takes all 11.
  descriptor.name.assign(name, static_cast<size_t>(std::find(name, name + kNameSize, '\0') - name));
  descriptor.type = bytes[kTypeAt];
  // Where char is signed, a width of 200 would come out as -56 without the cast to an unsigned
  // byte.
  descriptor.length = static_cast<uint8_t>(bytes[kLengthAt]);
  descriptor.decimals = static_cast<uint8_t>(bytes[kDecimalsAt]);
  return descriptor;
}

}  // namespace xbase::dbf
