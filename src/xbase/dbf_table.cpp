#include "xbase/dbf_table.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/le_bytes.h"

namespace xbase {

namespace {

// Reading on in one direction reads ahead in growing blocks, up to 1 MiB
// a call; a jump reads 8 KiB around its record, enough for a disk's lines.
constexpr size_t kReadAheadBytes = 1 << 20;
constexpr size_t kRandomBytes = 8 << 10;
// A table this small is read whole at its second jump: walks in index
// order jump about it all the time.
constexpr size_t kWholeTableBytes = 8 << 20;
constexpr char kEndMarker = 0x1A;

// Bytes 1..7 of the header: date of last update and record count.
void put_date_and_count(char* p, uint32_t count) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  p[0] = static_cast<char>(tm.tm_year);
  p[1] = static_cast<char>(tm.tm_mon + 1);
  p[2] = static_cast<char>(tm.tm_mday);
  put32(p + 3, count);
}


bool is_flag(char c) { return c == ' ' || c == '*'; }

[[noreturn]] void not_a_table(const std::filesystem::path& path, const char* why) {
  throw Error(ErrorKind::Database, std::string("Not a dBASE table (") + why + "):", path.string());
}

std::vector<FieldInfo> parse_fields(const std::filesystem::path& path, const std::string& header,
                                    uint32_t record_length) {
  std::vector<FieldInfo> fields;
  uint32_t offset = 1;
  size_t pos = 32;
  while (pos < header.size() && header[pos] != 0x0D) {
    if (pos + 32 > header.size()) not_a_table(path, "field list runs past the header");
    const char* d = header.data() + pos;
    FieldInfo f;
    size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.def.name = upper_ascii(std::string_view(d, n));
    if (f.def.name.empty()) not_a_table(path, "field without a name");
    char type = d[11];
    if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 32);
    switch (type) {
      case 'C': f.def.type = FieldType::Character; break;
      case 'N': f.def.type = FieldType::Numeric; break;
      case 'L': f.def.type = FieldType::Logical; break;
      case 'D': f.def.type = FieldType::Date; break;
      default: not_a_table(path, "field of unknown type");
    }
    f.def.length = static_cast<uint8_t>(d[16]);
    f.def.decimals = f.def.type == FieldType::Numeric ? static_cast<uint8_t>(d[17]) : 0;
    if (f.def.length == 0) not_a_table(path, "field of width 0");
    f.offset = offset;
    offset += f.def.length;
    fields.push_back(std::move(f));
    pos += 32;
  }
  if (fields.empty()) not_a_table(path, "no fields");
  if (offset != record_length) not_a_table(path, "record length does not match its fields");
  return fields;
}

}  // namespace

std::string make_header(const Schema& schema) {
  if (schema.empty() || schema.size() > 255) throw Error(ErrorKind::Database, "A table needs 1 to 255 fields");
  std::string h(32 + 32 * schema.size() + 1, '\0');
  uint32_t record_length = 1;
  for (size_t i = 0; i < schema.size(); ++i) {
    const FieldDef& f = schema[i];
    std::string name = upper_ascii(f.name);
    bool name_ok = !name.empty() && name.size() <= 10 && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name) name_ok = name_ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!name_ok) throw Error(ErrorKind::Database, "Invalid field name", f.name);
    for (size_t j = 0; j < i; ++j)
      if (equal_nocase(schema[j].name, name)) throw Error(ErrorKind::Database, "Duplicate field name", f.name);
    bool width_ok = f.length > 0;
    if (f.type == FieldType::Logical) width_ok = f.length == 1;
    if (f.type == FieldType::Date) width_ok = f.length == 8;
    if (f.type == FieldType::Numeric) width_ok = f.length <= 20 && (f.decimals == 0 || f.decimals + 2 <= f.length);
    if (!width_ok || (f.type != FieldType::Numeric && f.decimals != 0))
      throw Error(ErrorKind::Database, "Invalid field width", f.name);
    char* d = h.data() + 32 + 32 * i;
    std::memcpy(d, name.data(), name.size());
    d[11] = static_cast<char>(f.type);
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    record_length += f.length;
  }
  if (record_length > 65535) throw Error(ErrorKind::Database, "Record too long");
  h[0] = 0x03;
  put_date_and_count(h.data() + 1, 0);
  put16(h.data() + 8, static_cast<uint32_t>(h.size()));
  put16(h.data() + 10, record_length);
  h[29] = 0x01;  // code page 437
  h.back() = 0x0D;
  return h;
}

// ---------------------------------------------------------------- DbfTable

void DbfTable::create(const std::filesystem::path& path, const Schema& schema) {
  DbfWriter w(path, schema);
  w.commit();
}

DbfTable::DbfTable(const std::filesystem::path& path) : file_(File::open(path, true)) {
  char head[32];
  uint64_t size = file_.size();
  if (size < 32 || file_.read_at(0, head, 32) != 32) not_a_table(path, "too short");
  if (head[0] != 0x03 && head[0] != static_cast<char>(0x83)) not_a_table(path, "unknown version byte");
  uint32_t header_count = get32(head + 4);
  uint32_t header_length = get16(head + 8);
  record_length_ = get16(head + 10);
  if (header_length < 32 + 32 + 1 || header_length > size) not_a_table(path, "bad header length");
  if (record_length_ < 2) not_a_table(path, "bad record length");
  header_.resize(header_length);
  file_.read_at(0, header_.data(), header_length);
  fields_ = parse_fields(path, header_, record_length_);

  const uint64_t data = size - header_length;
  const uint64_t whole = data / record_length_;
  if (whole < header_count) throw Error(ErrorKind::Database, "Table is cut short inside a record:", path.string());
  uint64_t count = header_count;
  // Records written after the last header update (a crash, another tool):
  // take in every whole one that starts with a record flag, up to the end
  // marker or the first byte that cannot start a record.
  char flag = 0;
  while (count < whole) {
    file_.read_at(header_length + count * record_length_, &flag, 1);
    if (!is_flag(flag)) break;
    ++count;
  }
  if (count == whole && data % record_length_ != 0) {
    file_.read_at(header_length + count * record_length_, &flag, 1);
    if (is_flag(flag)) throw Error(ErrorKind::Database, "Table is cut short inside a record:", path.string());
  }
  if (count > 0xFFFFFFFFull) not_a_table(path, "too many records");
  count_ = static_cast<uint32_t>(count);
  header_current_ = false;
  blank_.assign(record_length_, ' ');
}

Schema DbfTable::schema() const {
  Schema s;
  for (const FieldInfo& f : fields_) s.push_back(f.def);
  return s;
}

const FieldInfo* DbfTable::field(std::string_view name) const {
  int i = field_index(name);
  return i < 0 ? nullptr : &fields_[static_cast<size_t>(i)];
}

int DbfTable::field_index(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (equal_nocase(fields_[i].def.name, name)) return static_cast<int>(i);
  return -1;
}

void DbfTable::load_block(uint32_t recno) {
  if (recno == 0 || recno > count_) throw Error(ErrorKind::Other, "Record out of range in", path().string());
  const uint32_t big = static_cast<uint32_t>(std::max<size_t>(1, kReadAheadBytes / record_length_));
  const uint32_t small = static_cast<uint32_t>(std::max<size_t>(1, kRandomBytes / record_length_));
  const bool forwards = last_read_ != 0 && recno == last_read_ + 1;
  const bool backwards = last_read_ != 0 && recno + 1 == last_read_;
  uint32_t first = recno, n = small;
  if (forwards || backwards) {
    readahead_ = std::min(big, std::max(readahead_, small) * 8);
    n = readahead_;
    if (backwards) first = recno >= n ? recno - n + 1 : 1;  // the block ends at recno
  } else if (last_read_ != 0 && static_cast<uint64_t>(count_) * record_length_ <= kWholeTableBytes) {
    first = 1;
    n = count_;
  } else {
    readahead_ = small;
  }
  n = std::min(n, count_ - first + 1);
  size_t bytes = static_cast<size_t>(n) * record_length_;
  if (block_.size() < bytes) block_.resize(bytes);
  size_t got = file_.read_at(header_length() + static_cast<uint64_t>(first - 1) * record_length_, block_.data(), bytes);
  if (got < bytes) {
    drop_cache();
    throw Error(ErrorKind::Database, "Table is cut short inside a record:", path().string());
  }
  block_first_ = first;
  block_count_ = n;
}

void DbfTable::require_writable() const {
  if (!file_.writable()) throw Error(ErrorKind::Other, "Table is read-only:", path().string());
}

void DbfTable::write_header_counts() {
  put_date_and_count(header_.data() + 1, count_);
  file_.write_at(1, header_.data() + 1, 7);
  header_current_ = true;
}

void DbfTable::write_record(uint32_t recno, const char* bytes) {
  require_writable();
  if (recno == 0 || recno > count_) throw Error(ErrorKind::Other, "Record out of range in", path().string());
  if (journal_) journal_->before_write(*this, recno);
  file_.write_at(header_length() + static_cast<uint64_t>(recno - 1) * record_length_, bytes, record_length_);
  if (recno >= block_first_ && recno < block_first_ + block_count_) {
    char* dst = block_.data() + static_cast<size_t>(recno - block_first_) * record_length_;
    if (dst != bytes) std::memmove(dst, bytes, record_length_);
  }
  if (!header_current_) write_header_counts();
}

uint32_t DbfTable::append(const char* bytes) {
  require_writable();
  if (count_ == 0xFFFFFFFFu) throw Error(ErrorKind::Database, "Table is full:", path().string());
  append_buf_.resize(record_length_ + 1);
  std::memcpy(append_buf_.data(), bytes, record_length_);
  append_buf_[record_length_] = kEndMarker;
  file_.write_at(header_length() + static_cast<uint64_t>(count_) * record_length_, append_buf_.data(),
                 append_buf_.size());
  ++count_;
  // Keep a block that ends at the old last record growing with the table.
  if (block_count_ > 0 && block_first_ + block_count_ == count_) {
    size_t need = static_cast<size_t>(block_count_ + 1) * record_length_;
    if (need <= std::max({block_.size(), kReadAheadBytes, kWholeTableBytes})) {
      if (block_.size() < need) block_.resize(need);
      std::memcpy(block_.data() + need - record_length_, bytes, record_length_);
      ++block_count_;
    }
  }
  write_header_counts();
  return count_;
}

void DbfTable::zap() {
  require_writable();
  if (journal_) throw Error(ErrorKind::Other, "Cannot empty a table inside a change:", path().string());
  file_.truncate(header_length());
  file_.write_at(header_length(), &kEndMarker, 1);
  count_ = 0;
  drop_cache();
  last_read_ = 0;
  write_header_counts();
}

bool DbfTable::pack() {
  require_writable();
  if (journal_) {
    journal_->hold_pack(*this);
    return false;
  }
  std::filesystem::path target = path();
  {
    DbfWriter w(target, header_);
    for (uint32_t r = 1; r <= count_; ++r) {
      const char* rec = record(r);
      if (rec[0] != '*') w.add(rec);
    }
    w.commit();
  }
  *this = DbfTable(target);
  return true;
}

// ---------------------------------------------------------------- DbfWriter

DbfWriter::DbfWriter(const std::filesystem::path& target, const Schema& schema)
    : DbfWriter(target, make_header(schema)) {}

DbfWriter::DbfWriter(const std::filesystem::path& target, std::string header)
    : target_(target), file_(File::create(beside(target))), header_(std::move(header)) {
  record_length_ = get16(header_.data() + 10);
  header_[29] = header_[29] == 0 ? 0x01 : header_[29];
  file_.write_at(0, header_.data(), header_.size());
  buffer_.reserve(kReadAheadBytes + record_length_);
}

DbfWriter::~DbfWriter() {
  if (!committed_ && file_.is_open()) {
    std::filesystem::path p = file_.path();
    file_.close();
    std::error_code ec;
    std::filesystem::remove(p, ec);
  }
}

void DbfWriter::add(const char* record) {
  buffer_.insert(buffer_.end(), record, record + record_length_);
  ++count_;
  if (buffer_.size() >= kReadAheadBytes) flush_buffer();
}

void DbfWriter::flush_buffer() {
  file_.write_at(header_.size() + written_, buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
}

void DbfWriter::commit() {
  buffer_.push_back(kEndMarker);
  flush_buffer();
  put_date_and_count(header_.data() + 1, count_);
  file_.write_at(1, header_.data() + 1, 7);
  commit_beside(file_, target_);
  committed_ = true;
}

}  // namespace xbase
