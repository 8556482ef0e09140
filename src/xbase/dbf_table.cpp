#include "xbase/dbf_table.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "base/files.h"
#include "base/text.h"
#include "xbase/checked_files.h"
#include "xbase/dbf_format.h"
#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/progress.h"

namespace xbase {

namespace {

// Reading on in one direction from a block reads ahead in growing pieces,
// up to 256 KiB a call (with kBlocks blocks, 16 MiB at most held); a jump
// reads 8 KiB from its record, enough for a disk's lines.
constexpr size_t kReadAheadBytes = 256 << 10;
constexpr size_t kRandomBytes = 8 << 10;
// A table this small is read whole at its second jump: walks in index
// order jump about it all the time.
constexpr size_t kWholeTableBytes = 8 << 20;

// The header bytes dated today and counting `count` records, in memory.
void restamp(std::string& header, uint32_t count) {
  dbf::TableHeader head = dbf::decode_header(header.data());
  head.updated = dbf::today();
  head.record_count = count;
  dbf::encode_header(head, header.data());
}

// The date and count of `header` written to the file's header.
void write_stamp(File& file, const std::string& header) {
  // Seven bytes from offset 1: three of date and four of count. The rest of the header on disk is
  // not touched.
  file.write_at(dbf::kStampAt, header.data() + dbf::kStampAt, dbf::kStampSize);
}

// One hook for the whole process, empty until set_test_hook fills it; test_point then does
// nothing.
std::function<void(const char*)>& test_hook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void test_point(const char* name) {
  if (test_hook()) test_hook()(name);
}

bool is_flag(char c) { return c == dbf::kLive || c == dbf::kDeleted; }

[[noreturn]] void not_a_table(const std::filesystem::path& path, const char* why) {
  throw Error(ErrorKind::Database, std::string("Not a dBASE table (") + why + "):", path.string());
}

// The field list as the descriptors from the start of `bytes` give it,
// up to their terminator; `terminator_at` is where that stands.
std::vector<FieldInfo> parse_fields(const std::filesystem::path& path, std::string_view bytes, uint32_t record_length,
                                    size_t& terminator_at) {
  std::vector<FieldInfo> fields;
  uint32_t offset = 1;  // after the flag byte
  size_t at = dbf::descriptor_at(0);
  for (; at < bytes.size() && bytes[at] != dbf::kHeaderEnd; at += dbf::kDescriptorSize) {
    if (at + dbf::kDescriptorSize > bytes.size()) not_a_table(path, "field list runs past the header");
    const dbf::FieldDescriptor descriptor = dbf::decode_descriptor(bytes.data() + at);
    FieldInfo field;
    field.def.name = base::upper(descriptor.name);
    if (field.def.name.empty()) not_a_table(path, "field without a name");
    switch (base::upper_char(descriptor.type)) {
      case 'C': field.def.type = FieldType::Character; break;
      case 'N': field.def.type = FieldType::Numeric; break;
      case 'L': field.def.type = FieldType::Logical; break;
      case 'D': field.def.type = FieldType::Date; break;
      default: not_a_table(path, "field of unknown type");
    }
    field.def.length = descriptor.length;
    field.def.decimals = field.def.type == FieldType::Numeric ? descriptor.decimals : 0;
    if (field.def.length == 0) not_a_table(path, "field of width 0");
    field.offset = offset;
    offset += field.def.length;
    fields.push_back(std::move(field));
  }
  if (fields.empty()) not_a_table(path, "no fields");
  if (at >= bytes.size()) not_a_table(path, "field list without its end");
  if (offset != record_length) not_a_table(path, "record length does not match its fields");
  terminator_at = at;
  return fields;
}

// The room after the terminator other tools may leave (NULs), and so the
// most bytes a header of ours or another dBASE III tool's reaches.
constexpr size_t kMostRoom = 512;
constexpr size_t kLongestHeader = dbf::descriptor_at(255) + 1 + kMostRoom;

// A record that does not start with a record flag: read from where the
// header says records start, this one is misread.
[[noreturn]] void not_a_record(const std::filesystem::path& path, uint64_t recno) {
  throw Error(ErrorKind::Database, "Record " + std::to_string(recno) + " starts with neither a blank nor *:",
              path.string());
}

// Each of `count` records of `length` bytes at `bytes`, from record
// `first` on, starts with a record flag.
void check_flags(const std::filesystem::path& path, const char* bytes, uint32_t first, uint32_t count, size_t length) {
  for (uint32_t i = 0; i < count; ++i)
    if (!is_flag(bytes[static_cast<size_t>(i) * length])) not_a_record(path, uint64_t{first} + i);
}

// The header length against the field list and the records: TableLayoutError
// when the terminator is not inside the header, the header reaches into the
// first record, or the first record does not start with a record flag.
template <class ByteAt>
void check_layout(const std::filesystem::path& path, uint64_t size, uint32_t header_length, uint32_t record_length,
                  size_t terminator_at, ByteAt byte_at) {
  // Where the descriptors say the records start: after the terminator and
  // the NULs other tools leave as room there.
  uint64_t records_at = terminator_at + 1;
  while (records_at < size && records_at < terminator_at + 1 + kMostRoom && byte_at(records_at) == '\0') ++records_at;
  const char first = byte_at(records_at);
  const bool borne_out = records_at == size || is_flag(first) || first == dbf::kEndMarker;
  const char* fault = nullptr;
  if (header_length <= terminator_at) fault = "Table header ends inside its field list:";
  else if (header_length > size) fault = "Table header reaches past the end of the file:";
  else if (records_at < header_length && is_flag(first)) fault = "Table header reaches into its first record:";
  else if (const char at_start = byte_at(header_length);
           size - header_length >= record_length && !is_flag(at_start) && at_start != dbf::kEndMarker)
    fault = "Table records do not start where its header says:";
  if (!fault) return;
  std::optional<uint32_t> right;
  if (borne_out && records_at != header_length && records_at <= 0xFFFF) right = static_cast<uint32_t>(records_at);
  throw TableLayoutError(fault, path.string(), header_length, right);
}

}  // namespace

std::string make_header(const Schema& schema) {
  if (schema.empty() || schema.size() > 255) throw Error(ErrorKind::Database, "A table needs 1 to 255 fields");
  std::string header(dbf::header_length_for(schema.size()), '\0');
  uint32_t record_length = 1;  // the flag byte
  for (size_t i = 0; i < schema.size(); ++i) {
    const FieldDef& field = schema[i];
    std::string name = base::upper(field.name);
    bool name_ok = !name.empty() && name.size() <= dbf::kMaxNameLength && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name) name_ok = name_ok && (base::is_ascii_upper(c) || base::is_ascii_digit(c) || c == '_');
    if (!name_ok) throw Error(ErrorKind::Database, "Invalid field name", field.name);
    for (size_t j = 0; j < i; ++j)
      if (base::iequals(schema[j].name, name)) throw Error(ErrorKind::Database, "Duplicate field name", field.name);
    bool width_ok = field.length > 0;
    if (field.type == FieldType::Logical) width_ok = field.length == 1;
    if (field.type == FieldType::Date) width_ok = field.length == 8;
    if (field.type == FieldType::Numeric)
      width_ok = field.length <= 20 && (field.decimals == 0 || field.decimals + 2 <= field.length);
    if (!width_ok || (field.type != FieldType::Numeric && field.decimals != 0))
      throw Error(ErrorKind::Database, "Invalid field width", field.name);
    dbf::encode_descriptor({name, static_cast<char>(field.type), field.length, field.decimals},
                           header.data() + dbf::descriptor_at(i));
    record_length += field.length;
  }
  if (record_length > 65535) throw Error(ErrorKind::Database, "Record too long");
  dbf::TableHeader head;
  head.updated = dbf::today();
  head.header_length = static_cast<uint16_t>(header.size());
  head.record_length = static_cast<uint16_t>(record_length);
  dbf::encode_header(head, header.data());
  header.back() = dbf::kHeaderEnd;
  return header;
}

// ---------------------------------------------------------------- DbfTable

void DbfTable::create(const std::filesystem::path& path, const Schema& schema) {
  // A writer committed with no records leaves a header and an end marker, and the name never shows
  // a half-written table.
  DbfWriter writer(path, schema);
  writer.commit();
}

DbfTable::DbfTable(const std::filesystem::path& path) : DbfTable(File::open(path, true)) {}

DbfTable DbfTable::read_only(const std::filesystem::path& path) { return DbfTable(File::open(path, false)); }

DbfTable::DbfTable(File file) : file_(std::move(file)) {
  const std::filesystem::path& path = file_.path();
  char head_bytes[dbf::kHeaderSize];
  const uint64_t size = file_.size();
  if (size < dbf::kHeaderSize || file_.read_at(0, head_bytes, dbf::kHeaderSize) != dbf::kHeaderSize)
    not_a_table(path, "too short");
  const dbf::TableHeader head = dbf::decode_header(head_bytes);
  if (head.version != dbf::kVersion && head.version != dbf::kVersionWithMemo) not_a_table(path, "unknown version byte");
  const uint32_t header_length = head.header_length;
  record_length_ = head.record_length;
  if (header_length < dbf::header_length_for(1)) not_a_table(path, "bad header length");
  if (record_length_ < 2) not_a_table(path, "bad record length");
  // The field list is read as far as its terminator, wherever the header
  // length says it ends: a header length that is off is told by where the
  // terminator and the records stand.
  std::string layout(static_cast<size_t>(std::min<uint64_t>(size, std::max<size_t>(header_length, kLongestHeader))),
                     '\0');
  layout.resize(file_.read_at(0, layout.data(), layout.size()));
  size_t terminator_at = 0;
  fields_ = parse_fields(path, layout, record_length_, terminator_at);
  auto byte_at = [&](uint64_t at) {
    char c = 0;
    return file_.read_at(at, &c, 1) == 1 ? c : '\0';
  };
  check_layout(path, size, header_length, record_length_, terminator_at, byte_at);
  header_ = layout.substr(0, header_length);

  const uint64_t data_bytes = size - header_length;
  const uint64_t whole_records = data_bytes / record_length_;
  auto flag_after = [&](uint64_t records) { return byte_at(dbf::record_at(header_length, record_length_, records + 1)); };
  // A header that counts more records than there are: the whole ones are
  // taken. Records written after the last header update (a crash, another
  // tool) are taken in, every whole one that starts with a record flag, up
  // to the end marker or the first byte that cannot start a record.
  uint64_t count = std::min<uint64_t>(head.record_count, whole_records);
  while (count < whole_records) {
    progress();
    if (!is_flag(flag_after(count))) break;
    ++count;
  }
  if (count > 0xFFFFFFFFull) not_a_table(path, "too many records");
  count_ = static_cast<uint32_t>(count);
  // A record cut short after them starts with a flag too.
  const uint32_t cut_bytes = count == whole_records && data_bytes % record_length_ != 0 && is_flag(flag_after(count))
                                 ? static_cast<uint32_t>(data_bytes % record_length_)
                                 : 0;
  if (cut_bytes > 0 || head.record_count > count) shortfall_ = Shortfall{head.record_count, count_, cut_bytes};
  header_current_ = false;
  blank_.assign(record_length_, ' ');  // a live flag and blank fields
  file_size_ = size;
  const uint64_t end = dbf::record_at(header_length, record_length_, count + 1);
  marker_ends_file_ = size == end + 1 && flag_after(count) == dbf::kEndMarker;
}

void DbfTable::repair_header_length(const std::filesystem::path& path, uint32_t length) {
  base::copy_file(path, base::backup_of(path));
  File file = File::open(path, true);
  if (!file.writable()) throw Error(ErrorKind::Other, "Table is read-only:", path.string());
  char head_bytes[dbf::kHeaderSize];
  if (file.read_at(0, head_bytes, sizeof head_bytes) != sizeof head_bytes) not_a_table(path, "too short");
  dbf::TableHeader head = dbf::decode_header(head_bytes);
  head.header_length = static_cast<uint16_t>(length);
  dbf::encode_header(head, head_bytes);
  file.write_at(0, head_bytes, sizeof head_bytes);
  file.sync();
}

void DbfTable::show_as_before(uint32_t records, std::vector<RecordImage> images) {
  if (file_.writable()) throw Error(ErrorKind::Other, "Table is open for writing:", path().string());
  if (records > count_) throw Error(ErrorKind::Database, "Table holds fewer records than its change began with:", path().string());
  for (const RecordImage& image : images)
    if (image.first == 0 || image.bytes.size() % record_length_ != 0 ||
        image.bytes.size() / record_length_ > records - image.first + 1ull)
      throw Error(ErrorKind::Database, "Change journal images records the table did not hold:", path().string());
  count_ = records;
  images_ = std::move(images);
  drop_cache();
}

void DbfTable::lay_images(uint32_t first, uint32_t count, char* out) const {
  // Latest first, so that the earliest image of a record is what stays.
  const uint64_t end = static_cast<uint64_t>(first) + count;
  for (auto image = images_.rbegin(); image != images_.rend(); ++image) {
    const uint64_t image_end = image->first + image->bytes.size() / record_length_;
    const uint64_t from = std::max<uint64_t>(first, image->first), to = std::min(end, image_end);
    if (from >= to) continue;
    std::memcpy(out + (from - first) * record_length_, image->bytes.data() + (from - image->first) * record_length_,
                (to - from) * record_length_);
  }
}

Schema DbfTable::schema() const {
  Schema schema;
  for (const FieldInfo& field : fields_) schema.push_back(field.def);
  return schema;
}

const FieldInfo* DbfTable::field(std::string_view name) const {
  int i = field_index(name);
  return i < 0 ? nullptr : &fields_[static_cast<size_t>(i)];
}

// Ignores case and gives the position from 0, or -1 when no field has the name.
int DbfTable::field_index(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (base::iequals(fields_[i].def.name, name)) return static_cast<int>(i);
  return -1;
}

// Grows the buffer and never shrinks it. With keep, the old bytes are copied and the room at least
// doubles (1000 asked for 1050 becomes 2000), so repeated appends seldom copy; without keep, the
// contents are lost and the caller must fill the buffer anew.
void DbfTable::Block::make_room(size_t size, bool keep) {
  if (room >= size) return;
  const size_t new_room = keep ? std::max(size, room * 2) : size;
  auto grown = std::make_unique_for_overwrite<char[]>(new_room);
  if (keep && room > 0) std::memcpy(grown.get(), bytes.get(), room);
  bytes = std::move(grown);
  room = new_room;
}

// Empties the blocks but keeps their memory for the next load. A count of 0 matches no record
// number, so stale bytes cannot be served.
void DbfTable::drop_cache() {
  for (Block& block : blocks_) block.first = block.count = 0;
  hot_first_ = hot_count_ = 0;
  hot_data_ = nullptr;
}

// Marks the block as the latest used and copies its range and address into the hot_ fields. Those
// copies go stale when the block's buffer moves or its count changes, so this must be called again
// after either.
void DbfTable::make_hot(Block& block) {
  block.used = ++uses_;
  hot_first_ = block.first;
  hot_count_ = block.count;
  hot_data_ = block.bytes.get();
}

void DbfTable::find_block(uint32_t recno) {
  if (recno == 0 || recno > count_) throw Error(ErrorKind::Other, "Record out of range in", path().string());
  // The subtraction is unsigned: for record 5 and a block starting at 10 it wraps to a huge
  // number, so one comparison rules out both sides of the block, and an empty block too.
  for (Block& block : blocks_)
    if (recno - block.first < block.count) return make_hot(block);
  load_block(recno);
}

void DbfTable::load_block(uint32_t recno) {
  const uint32_t most = static_cast<uint32_t>(std::max<size_t>(1, kReadAheadBytes / record_length_));
  const uint32_t fewest = static_cast<uint32_t>(std::max<size_t>(1, kRandomBytes / record_length_));
  // Reading on from the end of a block (or back from its start) takes the
  // next records in its place, eight times as many as it took last.
  Block* slot = nullptr;
  bool backwards = false, read_before = false;
  for (Block& block : blocks_) {
    if (block.count == 0) continue;
    read_before = true;
    backwards = recno + 1 == block.first;
    if (backwards || recno == block.first + block.count) {
      slot = &block;
      break;
    }
  }
  uint32_t first = recno, records = fewest;
  if (slot) {
    slot->readahead = records = std::min(most, std::max(slot->readahead, fewest) * 8);
    if (backwards) first = recno >= records ? recno - records + 1 : 1;  // the block ends at recno
  } else {
    slot = &*std::min_element(blocks_.begin(), blocks_.end(),
                              [](const Block& a, const Block& b) { return a.used < b.used; });
    slot->readahead = fewest;
    if (read_before && static_cast<uint64_t>(count_) * record_length_ <= kWholeTableBytes) {
      first = 1;
      records = count_;
    }
  }
  records = std::min(records, count_ - first + 1);
  const size_t bytes = static_cast<size_t>(records) * record_length_;
  slot->make_room(bytes, false);
  slot->first = slot->count = 0;
  const size_t got = file_.read_at(dbf::record_at(header_length(), record_length_, first), slot->bytes.get(), bytes);
  if (got < bytes) {
    drop_cache();
    throw Error(ErrorKind::Database, "Table is cut short inside a record:", path().string());
  }
  try {
    check_flags(path(), slot->bytes.get(), first, records, record_length_);
  } catch (const Error&) {
    drop_cache();
    throw;
  }
  if (!images_.empty()) lay_images(first, records, slot->bytes.get());
  slot->first = first;
  slot->count = records;
  make_hot(*slot);
}

void DbfTable::read_records(uint32_t first, uint32_t count, char* out) const {
  if (count == 0) return;
  if (first == 0 || first > count_ || count > count_ - first + 1)
    throw Error(ErrorKind::Other, "Record out of range in", path().string());
  const size_t bytes = static_cast<size_t>(count) * record_length_;
  if (file_.read_at(dbf::record_at(header_length(), record_length_, first), out, bytes) < bytes)
    throw Error(ErrorKind::Database, "Table is cut short inside a record:", path().string());
  check_flags(path(), out, first, count, record_length_);
  if (!images_.empty()) lay_images(first, count, out);
}

void DbfTable::require_writable() const {
  if (!file_.writable()) throw Error(ErrorKind::Other, "Table is read-only:", path().string());
}

void DbfTable::begin_write() {
  require_writable();
  if (!checks_forgotten_) {
    CheckedFiles::forget(path());
    checks_forgotten_ = true;
  }
  if (!shortfall_) return;
  if (shortfall_->cut_bytes > 0) {
    // The cut record's bytes are kept, then cut off, so that the file ends
    // as every table of ours does and the next open finds nothing amiss.
    const uint64_t end = dbf::record_at(header_length(), record_length_, count_ + 1ull);
    std::string cut(shortfall_->cut_bytes, '\0');
    cut.resize(file_.read_at(end, cut.data(), cut.size()));
    try {
      base::replace_file(base::backup_of(path()), cut);
    } catch (const base::FileError& e) {
      throw Error(ErrorKind::Other, "Cannot keep a record cut short (" + base::reason(e.error_number()) + ") in",
                  base::backup_of(path()).string());
    }
    file_.truncate(end);
    file_.write_at(end, &dbf::kEndMarker, 1);
    file_size_ = end + 1;
    marker_ends_file_ = true;
  }
  write_header_counts();
  shortfall_.reset();
}

void DbfTable::write_header_counts() {
  restamp(header_, count_);
  write_stamp(file_, header_);
  header_current_ = true;
}

void DbfTable::write_record(uint32_t recno, const char* bytes) {
  begin_write();
  if (recno == 0 || recno > count_) throw Error(ErrorKind::Other, "Record out of range in", path().string());
  if (journal_) journal_->before_write(*this, recno);
  file_.write_at(dbf::record_at(header_length(), record_length_, recno), bytes, record_length_);
  for (Block& block : blocks_)
    if (recno - block.first < block.count) {
      char* dst = block.bytes.get() + static_cast<size_t>(recno - block.first) * record_length_;
      if (dst != bytes) std::memmove(dst, bytes, record_length_);
    }
  if (!header_current_) write_header_counts();
}

uint32_t DbfTable::append(const char* bytes) { return append(bytes, 1); }

uint32_t DbfTable::append(const char* bytes, uint32_t records) {
  begin_write();
  if (records == 0) return count_;
  if (records > 0xFFFFFFFFu - count_) throw Error(ErrorKind::Database, "Table is full:", path().string());
  const size_t length = static_cast<size_t>(records) * record_length_;
  append_buf_.resize(length + 1);
  std::memcpy(append_buf_.data(), bytes, length);
  append_buf_[length] = dbf::kEndMarker;
  const uint64_t at = dbf::record_at(header_length(), record_length_, count_ + 1ull);
  // What the new records cover, put back should the append fail: the end
  // marker, unless the file ends otherwise than this program leaves it.
  const bool marker_ended_file = marker_ends_file_;
  const uint64_t size_before = marker_ended_file ? at + 1 : file_.size();
  std::string covered(size_before > at ? std::min<uint64_t>(size_before - at, append_buf_.size()) : 0,
                      dbf::kEndMarker);
  if (!marker_ended_file) file_.read_at(at, covered.data(), covered.size());
  const uint32_t count_before = count_;
  try {
    file_.write_at(at, append_buf_.data(), append_buf_.size());
    count_ = count_before + records;
    file_size_ = std::max(size_before, at + append_buf_.size());
    marker_ends_file_ = file_size_ == at + append_buf_.size();
    write_header_counts();
  } catch (const Error&) {
    // A full disk may have taken part of a record: cut it off again, so
    // that the table is as it was and the next open does not find it cut
    // short inside a record.
    count_ = count_before;
    file_size_ = size_before;
    marker_ends_file_ = marker_ended_file;
    header_current_ = false;  // the header on disk may hold either count
    drop_cache();
    try {
      file_.truncate(size_before);
      file_.write_at(at, covered.data(), covered.size());
    } catch (const Error&) {
      // The first failure is the one to report.
    }
    throw;
  }
  // Keep a block that ends at the old last record growing with the table.
  for (Block& block : blocks_) {
    if (block.count == 0 || block.first + block.count != count_before + 1) continue;
    const size_t need = static_cast<size_t>(block.count) * record_length_ + length;
    if (need > std::max({block.room, kReadAheadBytes, kWholeTableBytes})) continue;
    const bool hot = hot_data_ == block.bytes.get();
    block.make_room(need, true);
    std::memcpy(block.bytes.get() + need - length, bytes, length);
    block.count += records;
    if (hot) make_hot(block);
  }
  return count_;
}

void DbfTable::zap() {
  if (journal_) throw Error(ErrorKind::Other, "Cannot empty a table inside a change:", path().string());
  begin_write();
  // The count goes first. Killed before the records are cut off, the
  // table has a count of 0 with whole records behind it, which the next
  // open takes in again: the table as it was before the zap, never a
  // count of N with no records after it.
  count_ = 0;
  drop_cache();
  write_header_counts();
  test_point("zap: count written");
  file_.write_at(header_length(), &dbf::kEndMarker, 1);
  test_point("zap: end marker written");
  file_.truncate(header_length() + 1ull);
  file_size_ = header_length() + 1ull;
  marker_ends_file_ = true;
}

void DbfTable::set_test_hook(std::function<void(const char*)> hook) { test_hook() = std::move(hook); }

bool DbfTable::pack() {
  begin_write();
  if (journal_) {
    journal_->hold_pack(*this);
    return false;
  }
  std::filesystem::path target = path();
  try {
    DbfWriter writer(target, header_);
    for (uint32_t recno = 1; recno <= count_; ++recno) {
      progress();
      const char* bytes = record(recno);
      if (bytes[0] != dbf::kDeleted) writer.add(bytes);
    }
    writer.commit();
  } catch (const NoRoomError& full) {
    // The new table is gone again; say how much room it wants.
    uint64_t live = 0;
    for (uint32_t recno = 1; recno <= count_; ++recno) live += record(recno)[0] != dbf::kDeleted;
    const uint64_t wanted = header_.size() + live * record_length_ + 1;
    const uint64_t free = free_room(target);
    throw_no_room(full.file(), wanted > free ? wanted - free : 1);
  }
  *this = DbfTable(target);
  return true;
}

// ---------------------------------------------------------------- DbfWriter

DbfWriter::DbfWriter(const std::filesystem::path& target, const Schema& schema)
    : DbfWriter(target, make_header(schema)) {}

DbfWriter::DbfWriter(const std::filesystem::path& target, std::string header)
    : target_(target), file_(File::create_beside(target)), header_(std::move(header)) {
  dbf::TableHeader head = dbf::decode_header(header_.data());
  record_length_ = head.record_length;
  if (head.code_page == 0) {  // none named: ours are all code page 437
    head.code_page = dbf::kCodePage437;
    dbf::encode_header(head, header_.data());
  }
  file_.write_at(0, header_.data(), header_.size());
  buffer_.reserve(kReadAheadBytes + record_length_);
}

// A writer dropped without a commit, as when an exception passes, removes its unfinished file. The
// error_code form keeps a failed removal from throwing out of the destructor.
DbfWriter::~DbfWriter() {
  if (!committed_ && file_.is_open()) {
    std::filesystem::path written = file_.path();
    file_.close();
    std::error_code ec;
    std::filesystem::remove(written, ec);
  }
}

void DbfWriter::add(const char* record) {
  // The buffer holds less than 1 MiB before each add, so the space reserved in the constructor is
  // enough and the buffer need not move.
  buffer_.insert(buffer_.end(), record, record + record_length_);
  ++count_;
  if (buffer_.size() >= kReadAheadBytes) flush_buffer();
}

void DbfWriter::flush_buffer() {
  file_.write_at(header_.size() + written_, buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
}

// Finishes the file before it takes the target's name: the marker and the last records, then the
// date and count, then commit_beside. committed_ is set last, so a failure at any step leaves the
// destructor to clean up.
void DbfWriter::commit() {
  buffer_.push_back(dbf::kEndMarker);
  flush_buffer();
  restamp(header_, count_);
  write_stamp(file_, header_);
  commit_beside(file_, target_);
  committed_ = true;
}

}  // namespace xbase
