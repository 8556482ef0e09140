/*
 * Carries out the commands of one work area: opening a table with its indexes, moving a current
 * record, searching, changing records, and copying or sorting whole tables. Field bindings and
 * compiled expressions read through the address of current_, so a move only points it at another
 * record, and a key is computed by pointing it there for a moment. The first open order sets the
 * sequence of movement, and order_synced_ tells whether its cursor stands on the current record.
 * Appends and replaced values compute their index keys before the table is written, and the
 * indexes follow. Much whole-table work goes through for_each_visible, which ends past the last
 * record.
 */
#include "xbase/work_area.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <bit>
#include <cstring>
#include <numeric>

#include "base/text.h"
#include "xbase/checked_indexes.h"
#include "xbase/dbf_format.h"
#include "xbase/errors.h"
#include "xbase/key_order.h"
#include "xbase/progress.h"
#include "xbase/table_scope.h"
#include "xbase/workspace.h"

namespace xbase {

namespace {

// What a closed area's fields read: blanks, never freed memory. Made by
// the compiler, so that no start of the program builds it.
constexpr std::array<char, 65536> kClosedRecord = [] {
  std::array<char, 65536> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// A number as 8 bytes that sort as the numbers do: the bits of the double,
// the sign bit flipped for positives and every bit for negatives.
constexpr size_t kNumberKey = 8;
// A sort on one field of whole numbers counts its values when they span
// no more than the records sorted, or this many: 4 bytes a record and 4
// a value of the range, where the general sort holds 8-byte keys, record
// numbers and their order (Build For Speed sorts on COUNT).
constexpr uint64_t kCountingRange = 1 << 16;
// The bytes go out highest first, so that a plain byte compare orders them. For example -1
// (BFF0...) becomes 400FFF..., 0 becomes 8000... and 1 (3FF0...) becomes BFF0..., which ascend as
// the numbers do.
void put_number_key(double value, char* out) {
  if (value == 0) value = 0;  // -0 sorts with 0
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
  for (size_t i = 0; i < kNumberKey; ++i) out[i] = static_cast<char>(bits >> (56 - 8 * i));
}

// Writes the records in the order given: a window of them at a time is
// read in record order into a buffer and written out in the given order,
// so that the table is read forwards however the keys fell.
void write_in_order(DbfTable& table, const std::vector<uint32_t>& recnos, DbfWriter& writer) {
  constexpr size_t kWindowBytes = 4 << 20;
  const size_t length = table.record_length();
  // With records of 200 bytes a window is 20971 records. The max keeps it at one record at least,
  // or the loop below would not advance.
  const size_t window = std::max<size_t>(1, kWindowBytes / length);
  std::vector<char> buffer(std::min(window, recnos.size()) * length);
  std::vector<std::pair<uint32_t, uint32_t>> by_recno;  // record, slot in the buffer
  for (size_t first = 0; first < recnos.size(); first += window) {
    const size_t n = std::min(window, recnos.size() - first);
    by_recno.clear();
    for (size_t i = 0; i < n; ++i) by_recno.emplace_back(recnos[first + i], static_cast<uint32_t>(i));
    // Sorting by record number gives the reading order, while the slot remembers the place in the
    // output: records 9, 2, 5 are read as 2 (slot 1), 5 (slot 2), 9 (slot 0) and written as 9, 2,
    // 5.
    std::sort(by_recno.begin(), by_recno.end());
    for (auto [recno, slot] : by_recno) std::memcpy(buffer.data() + slot * length, table.record(recno), length);
    for (size_t i = 0; i < n; ++i) {
      progress();
      writer.add(buffer.data() + i * length);
    }
  }
}

// Points the area's current record somewhere else for a while (to compute
// the keys of a record not yet written) and always back again.
class RecordSwap {
 public:
  RecordSwap(const char*& slot, const char* record) : slot_(slot), saved_(slot) { slot_ = record; }
  // Running in the destructor, this also restores the pointer when computing a key throws.
  ~RecordSwap() { slot_ = saved_; }

 private:
  const char*& slot_;
  const char* saved_;
};

// Expects `record` to start as a blank record of the target table, because a field of another type
// is left as it is.
void copy_field(char* record, const FieldInfo& field, const char* source_record, const FieldInfo& source_field) {
  if (field.def.type != source_field.def.type) return;  // no sensible conversion: stays blank
  if (field.def.type == FieldType::Numeric &&
      (field.def.length != source_field.def.length || field.def.decimals != source_field.def.decimals)) {
    // With another length or number of decimals the digits would stand in the wrong columns, so
    // the number is read and stored anew in the target's layout.
    store_value(record, field, Value::number(parse_number(field_bytes(source_record, source_field))));
    return;
  }
  // A longer text is cut to the target's length, a shorter one is filled up with blanks.
  size_t n = std::min<size_t>(field.def.length, source_field.def.length);
  std::memcpy(record + field.offset, source_record + source_field.offset, n);
  std::memset(record + field.offset + n, ' ', field.def.length - n);
}

}  // namespace

// An open index with what is needed to make keys for it. Size, decimals and path are kept beside
// the index object because rebuild needs them after it has let that object go.
struct WorkArea::Order {
  std::unique_ptr<NtxIndex> ntx;
  Expression key;
  std::filesystem::path path;
  ValueType type;
  uint16_t size;
  uint8_t decimals;
  int plain_field;  // the key is this field alone (-1 otherwise): copied, not evaluated
};

// current_ starts on the blank record, so it can be read through before a table is ever opened.
WorkArea::WorkArea(Workspace& workspace, int number)
    : workspace_(workspace), number_(number), current_(kClosedRecord.data()) {}

// Defined here because destroying the orders needs the complete Order type, which this file alone
// defines.
WorkArea::~WorkArea() = default;

void WorkArea::require_open() const {
  if (!table_) throw Error(ErrorKind::Other, "No table is open in work area", std::to_string(number_));
}

DbfTable& WorkArea::table() {
  require_open();
  return *table_;
}

// Position 0 is the order that controls movement; a position past the last order throws
// std::out_of_range.
NtxIndex& WorkArea::index(size_t i) { return *orders_.at(i)->ntx; }

bool WorkArea::hide_deleted() const { return workspace_.deleted_hidden(); }

// The expression is bound to the address of current_, not to the record it points at now, so one
// compiled expression can be evaluated record after record. Without a table, names with no alias
// do not resolve as fields.
Expression WorkArea::compile(std::string_view text) {
  TableScope scope(table_ ? &*table_ : nullptr, &current_, workspace_);
  return Expression::compile(text, scope);
}

// ------------------------------------------------------------ open, close

void WorkArea::use(const std::filesystem::path& table, const std::vector<IndexFile>& indexes, std::string alias) {
  // Closing comes first, so a table that cannot be opened leaves the area closed rather than on
  // its former table. The table must be in place before the orders, whose key expressions are
  // compiled against its fields.
  close();
  table_.emplace(table);
  try {
    for (const auto& file : indexes) orders_.push_back(open_order(file));
  } catch (...) {
    // One index that cannot be opened closes the table and the orders already opened with it: the
    // area never stays half open.
    close();
    throw;
  }
  // Without an alias the file's name without its extension serves, in capitals: parts.dbf becomes
  // PARTS.
  alias_ = base::upper(alias.empty() ? table.stem().string() : alias);
  go_top();
}

void WorkArea::use(DbfTable table, std::string alias) {
  close();
  // The path is copied before the table is moved from, as the alias is taken from it afterwards.
  const std::filesystem::path name = table.path();
  table_.emplace(std::move(table));
  alias_ = base::upper(alias.empty() ? name.stem().string() : alias);
  go_top();
}

// The orders, filter and LOCATE condition go before the table their expressions were compiled for.
// current_ must leave the table's records as well, so that bindings handed out earlier read
// blanks.
void WorkArea::close() {
  orders_.clear();
  filter_.reset();
  filter_text_.clear();
  locate_.reset();
  table_.reset();
  alias_.clear();
  current_ = kClosedRecord.data();
  recno_ = 0;
  eof_ = bof_ = true;
  found_ = false;
  order_synced_ = false;
}

// Opens an index for the table in use and refuses it unless its expression, its record count and a
// sample of its keys fit that table. An empty list of accepted keys admits any expression;
// otherwise one must equal it, ignoring case and outer blanks.
std::unique_ptr<WorkArea::Order> WorkArea::open_order(const IndexFile& file) {
  auto ntx = std::make_unique<NtxIndex>(file.path);
  const std::string_view expression = base::trim(ntx->expression());
  if (!file.keys.empty() &&
      std::none_of(file.keys.begin(), file.keys.end(),
                   [&](const std::string& accepted) { return base::iequals(base::trim(accepted), expression); }))
    throw IndexError("Index is built on " + std::string(expression) + ", not a key of this table:", file.path.string());
  ntx->check(table_->record_count());
  Expression key = compile(ntx->expression());
  ValueType type = key.type();
  int plain_field = table_->field_index(base::trim(ntx->expression()));
  // Size and decimals are read out here because ntx is moved into the Order below.
  uint16_t size = ntx->key_size();
  uint8_t decimals = ntx->decimals();
  auto order = std::unique_ptr<Order>(
      new Order{std::move(ntx), std::move(key), file.path, type, size, decimals, plain_field});
  check_keys(*order);
  return order;
}

// Computes the record's key afresh and compares it with the one the index holds. The number is
// checked first, since an entry of a damaged index could name a record outside the table.
bool WorkArea::holds_its_record(Order& order, uint32_t recno, std::string_view key) {
  if (recno == 0 || recno > table_->record_count())
    throw IndexError("Index names a record the table does not have:", order.path.string());
  std::string own(order.size, ' ');
  RecordSwap swap(current_, table_->record(recno));
  make_key(order, own.data());
  return key == own;
}

void WorkArea::key_mismatch(const Order& order, uint32_t recno) {
  throw IndexError("Index key does not hold the value of record " + std::to_string(recno) + ":", order.path.string());
}

// Looks for an index that does not belong to the table's present contents, testing both ends and a
// sample instead of every record. A pass is remembered under the state of both files, so a change
// to either makes the check run again.
void WorkArea::check_keys(Order& order) {
  const uint32_t records = table_->record_count();
  NtxIndex& ntx = *order.ntx;
  // Once per state of the two files in a run: the main menu opens the
  // catalogue again after every choice.
  const FileIdentity index_state = ntx.identity(), table_state = table_->identity();
  if (records == 0 || CheckedIndexes::keys_matched(order.path, index_state, table_state)) return;
  // The first and last entries must exist and match their records, as there is at least one record
  // here.
  for (bool from_end : {false, true}) {
    if (!(from_end ? ntx.last() : ntx.first()) || !holds_its_record(order, ntx.recno(), ntx.key()))
      key_mismatch(order, ntx.recno());
  }
  // Records spread over the table, each found by its own key: an entry
  // whose key was changed in place, order kept, passes every other check.
  const uint32_t samples = std::min(records, kKeySamples);
  std::string key(order.size, ' ');
  for (uint32_t i = 0; i < samples; ++i) {
    // With no more records than samples each one is tested. Otherwise i = 0 gives record 1, the
    // last i gives the last record, and the rest lie evenly between. The product is taken in 64
    // bits, as it can exceed 32.
    const uint32_t recno =
        samples == records ? i + 1 : static_cast<uint32_t>(1 + uint64_t{records - 1} * i / (samples - 1));
    {
      RecordSwap swap(current_, table_->record(recno));
      make_key(order, key.data());
    }
    // The number is compared along with the key, since several records may share a key and the
    // entry wanted is this record's own.
    if (!ntx.seek_exact(key.data(), recno) || ntx.recno() != recno || ntx.key() != key) key_mismatch(order, recno);
  }
  CheckedIndexes::remember_keys_matched(order.path, index_state, table_state);
}

// --------------------------------------------------------------- movement

bool WorkArea::visible() {
  // The flag is the record's first byte. It is tested before the filter, which then need not be
  // evaluated for a hidden record.
  if (hide_deleted() && current_[0] == dbf::kDeleted) return false;
  return !filter_ || filter_->test();
}

// Needs a number from 1 to the record count. It leaves eof_ and order_synced_ alone: callers set
// them according to how they reached the record.
void WorkArea::load(uint32_t recno) {
  current_ = table_->record(recno);
  recno_ = recno;
}

void WorkArea::load_indexed(const Order& order) {
  const uint32_t recno = order.ntx->recno();
  if (recno == 0 || recno > table_->record_count())
    throw IndexError("Index names a record the table does not have:", order.path.string());
  load(recno);
}

// The phantom record is numbered one past the last, 11 in a table of 10, and reads as blanks. The
// index cursor no longer matches it, so the order counts as unsynced.
void WorkArea::to_eof() {
  recno_ = table_ ? table_->record_count() + 1 : 0;
  current_ = table_ ? table_->blank_record() : kClosedRecord.data();
  eof_ = true;
  order_synced_ = false;
}

// Puts the index cursor on the current record only when a step needs it, so go_to and walks in
// record order cost no index search. The record number goes into the search to tell entries with
// equal keys apart.
void WorkArea::sync_order() {
  if (order_synced_) return;
  Order& order = *orders_[0];
  std::string key(order.size, ' ');
  make_key(order, key.data());
  order.ntx->seek_exact(key.data(), recno_);
  order_synced_ = true;
}

// Moves one record on or back, visible or not, by the first order or else by record number. At the
// end it returns false and the record stays current, which leaves it to the caller to set EOF or
// BOF.
bool WorkArea::step(bool forward) {
  progress();
  if (orders_.empty()) {
    if (forward ? recno_ >= table_->record_count() : recno_ <= 1) return false;
    load(forward ? recno_ + 1 : recno_ - 1);
    return true;
  }
  sync_order();
  NtxIndex& ntx = *orders_[0]->ntx;
  if (!(forward ? ntx.next() : ntx.prev())) {
    // The cursor has run off the index while the record has not changed, so the next step must
    // search for it again.
    order_synced_ = false;
    return false;
  }
  load_indexed(*orders_[0]);
  return true;
}

// Finds the first visible record from the top, or from the bottom when not forward. On false the
// area may stand on a hidden record with eof_ cleared, so callers must follow with to_eof.
bool WorkArea::first_visible(bool forward) {
  if (!table_) return false;
  if (orders_.empty()) {
    uint32_t count = table_->record_count();
    if (count == 0) return false;
    load(forward ? 1 : count);
  } else {
    NtxIndex& ntx = *orders_[0]->ntx;
    if (!(forward ? ntx.first() : ntx.last())) return false;
    load_indexed(*orders_[0]);
    // The cursor was just used to find this record, so the first step needs no search.
    order_synced_ = true;
  }
  eof_ = false;
  while (!visible())
    if (!step(forward)) return false;
  return true;
}

// Steps before it tests, so the current record never counts. On false it may have passed over
// hidden records, and the caller has to choose a new position.
bool WorkArea::next_visible(bool forward) {
  do {
    if (!step(forward)) return false;
  } while (!visible());
  return true;
}

// When nothing is visible, or no table is open, both EOF and BOF are set; that pair is how an
// empty view shows.
void WorkArea::go_top() {
  bof_ = false;
  if (!first_visible(true)) {
    to_eof();
    bof_ = true;
  }
}

void WorkArea::go_bottom() {
  bof_ = false;
  if (!first_visible(false)) {
    to_eof();
    bof_ = true;
  }
}

void WorkArea::skip(long n) {
  if (!table_) return;
  if (n == 0) {
    // Fetches the current record's pointer again without moving; the phantom record has no number
    // that could be loaded.
    if (!eof_) load(recno_);
    return;
  }
  if (n > 0) {
    bof_ = false;
    if (eof_) return;
    for (; n > 0; --n)
      if (!next_visible(true)) {
        to_eof();
        return;
      }
    return;
  }
  if (eof_) {
    // Back from the phantom record: the last visible record is one step.
    if (!first_visible(false)) {
      to_eof();
      bof_ = true;
      return;
    }
    // Going to the last visible record used up one step: skip(-1) from EOF ends there, skip(-3)
    // goes two further back.
    ++n;
  }
  bof_ = false;
  for (; n < 0; ++n)
    if (!next_visible(false)) {
      // Past the first visible record: it stays current, with BOF set.
      if (!first_visible(true)) to_eof();
      bof_ = true;
      return;
    }
}

// Goes by number alone: a record that is deleted or fails the filter can become current this way.
// Zero or a number past the last leads to EOF.
void WorkArea::go_to(uint32_t recno) {
  if (!table_) return;
  bof_ = false;
  if (recno >= 1 && recno <= table_->record_count()) {
    load(recno);
    eof_ = false;
    order_synced_ = false;
  } else {
    to_eof();
  }
}

// Finds the first visible record whose key begins with the value sought, and otherwise goes to EOF
// with found_ false. The value must be a number exactly when the index key is one.
bool WorkArea::seek(const Value& key) {
  if (!table_ || orders_.empty()) throw Error(ErrorKind::Other, "No index is open for SEEK in work area", std::to_string(number_));
  Order& order = *orders_[0];
  std::string search;
  bool possible = true;
  if (order.type == ValueType::Numeric) {
    if (!key.is_number()) throw Error(ErrorKind::Expression, "SEEK value is not of the index key's type");
    search.assign(order.size, ' ');
    // A number that cannot be encoded in the key's size cannot be in the index: that is a search
    // without a find, not an error.
    possible = encode_numeric_key(key.number(), order.size, order.decimals, search.data());
  } else {
    if (key.is_number()) throw Error(ErrorKind::Expression, "SEEK value is not of the index key's type");
    search = key.is_logical() ? std::string(key.logical() ? "T" : "F") : key.text();
    // Text longer than the key cannot match; shorter text stays unpadded and so finds every key it
    // begins.
    possible = search.size() <= order.size;
  }
  bof_ = false;
  found_ = false;
  // Every entry the seek meets holds its record's key, and so does the one
  // just before where it lands: a key changed in place with the order kept
  // sits there or among them, and would hide its record from the seek.
  auto require_held = [&] {
    if (!holds_its_record(order, order.ntx->recno(), order.ntx->key())) key_mismatch(order, order.ntx->recno());
  };
  bool landed = possible && order.ntx->seek(search);
  if (landed) {
    // The entry before, then back on the one it landed on (a second
    // descent only when it landed on the very first).
    if (order.ntx->prev()) {
      require_held();
      landed = order.ntx->next();
    } else {
      landed = order.ntx->seek(search);
    }
  } else if (possible && order.ntx->last()) {
    require_held();
  }
  if (landed) {
    do {
      progress();
      require_held();
      // The entry landed on need not match. The comparison covers only the length sought, so PA
      // accepts PARTS, and the first key that differs ends the search.
      if (order.ntx->key().substr(0, search.size()) != search) break;
      load_indexed(order);
      order_synced_ = true;
      eof_ = false;
      // A hidden record does not end the search: a later entry with the same beginning may be
      // visible.
      if (visible()) {
        found_ = true;
        break;
      }
    } while (order.ntx->next());
  }
  if (!found_) to_eof();
  return found_;
}

// The condition is kept in locate_ for continue_locate. It is tested on visible records only, in
// the order of movement, and running out of them means not found.
bool WorkArea::locate(std::string_view condition) {
  locate_ = std::make_unique<Expression>(compile(condition));
  go_top();
  while (!eof_ && !locate_->test()) skip(1);
  found_ = !eof_;
  return found_;
}

bool WorkArea::continue_locate() {
  if (!locate_) throw Error(ErrorKind::Other, "CONTINUE without LOCATE in work area", std::to_string(number_));
  // Leaves the record found last, or it would be found again; at EOF there is nowhere to go and
  // the answer is false.
  if (!eof_) skip(1);
  while (!eof_ && !locate_->test()) skip(1);
  found_ = !eof_;
  return found_;
}

void WorkArea::set_filter(std::string_view condition) {
  // Compiled before the old filter is replaced, so a condition that does not compile leaves the
  // old one in force. The current record is not moved, even when the new filter hides it.
  auto f = std::make_unique<Expression>(compile(condition));
  filter_ = std::move(f);
  filter_text_ = std::string(condition);
}

void WorkArea::clear_filter() {
  filter_.reset();
  filter_text_.clear();
}

// ----------------------------------------------------------------- fields

std::optional<FieldBinding> WorkArea::binding(std::string_view field) const {
  if (!table_) return std::nullopt;
  const FieldInfo* f = table_->field(field);
  if (!f) return std::nullopt;
  // Hands out the address of current_, so the binding follows every move and reads blanks after a
  // close.
  return bind(*f, &current_);
}

// Throws for an unknown field and for a closed area alike, so callers that begin with it need no
// separate test for an open table.
const FieldInfo& WorkArea::field_info(std::string_view field) const {
  const FieldInfo* f = table_ ? table_->field(field) : nullptr;
  if (!f) throw Error(ErrorKind::UndefinedName, "Field not found:", std::string(field));
  return *f;
}

Value WorkArea::value(std::string_view field) const { return field_value(current_, field_info(field)); }

// Writes exactly order.size bytes for the record current_ points at. Opening, updating, rebuilding
// and seeking all compare keys made here, so a change in the bytes produced makes existing index
// files fail their check.
void WorkArea::make_key(Order& order, char* out) {
  if (order.plain_field >= 0) {
    const FieldInfo& f = table_->fields()[static_cast<size_t>(order.plain_field)];
    if (f.def.type != FieldType::Numeric) {
      size_t n = std::min<size_t>(f.def.length, order.size);
      std::memcpy(out, current_ + f.offset, n);
      std::memset(out + n, ' ', order.size - n);
      return;
    }
    // Only when width and decimals agree do the stored digits line up with the key: a field of 5
    // holding 42 after three blanks becomes 00042.
    if (f.def.length == order.size && f.def.decimals == 0 && order.decimals == 0) {
      // A whole non-negative number as stored: its key is its text with zeros.
      const char* p = current_ + f.offset;
      bool plain_digits = true;
      for (size_t i = 0; i < order.size && plain_digits; ++i) {
        char c = p[i];
        if (c == ' ') out[i] = '0';
        else if (c >= '0' && c <= '9') out[i] = c;
        else plain_digits = false;
      }
      // A sign or any other character ends the shortcut, and the number is evaluated and encoded
      // below instead.
      if (plain_digits) return;
    }
  }
  switch (order.type) {
    case ValueType::Numeric:
      // Throwing here, before callers write anything, keeps a value the index cannot hold out of
      // the table too.
      if (!encode_numeric_key(order.key.number(), order.size, order.decimals, out))
        throw Error(ErrorKind::Database, "Key value does not fit the index", order.path.string());
      return;
    case ValueType::Logical:
      std::memset(out, ' ', order.size);
      out[0] = order.key.test() ? 'T' : 'F';
      return;
    default: {
      std::string_view t = order.key.text();
      size_t n = std::min<size_t>(t.size(), order.size);
      std::memcpy(out, t.data(), n);
      std::memset(out + n, ' ', order.size - n);
    }
  }
}

// Makes the record's key for each open order, in the order of orders_. The record need not be in
// the table: replacements and appends pass their own buffers.
void WorkArea::keys_of(const char* record, std::vector<std::string>& out) {
  RecordSwap swap(current_, record);
  out.resize(orders_.size());
  for (size_t i = 0; i < orders_.size(); ++i) {
    out[i].assign(orders_[i]->size, ' ');
    make_key(*orders_[i], out[i].data());
  }
}

// Entries move only in indexes whose key changed. Both lists must come from keys_of with the same
// orders open, since they are matched by position.
void WorkArea::update_keys(const std::vector<std::string>& before, const std::vector<std::string>& after,
                           uint32_t recno) {
  for (size_t i = 0; i < orders_.size(); ++i) {
    if (before[i] == after[i]) continue;
    orders_[i]->ntx->remove(before[i].data(), recno);
    orders_[i]->ntx->insert(after[i].data(), recno);
    // The changes moved the controlling index's cursor, so the next step has to find the current
    // record again.
    if (i == 0) order_synced_ = false;
  }
}

// Writes the current record anew, with its index entries moved when its
// keys change. The new keys are computed before anything is written, so a
// key that does not fit changes nothing.
void WorkArea::rewrite(const char* record) {
  std::vector<std::string> before, after;
  // The old keys must be taken before the write, as they are needed to find the entries to remove.
  keys_of(current_, before);
  keys_of(record, after);
  table_->write_record(recno_, record);
  // Fetched again so that expressions and bindings read the record as it was written.
  current_ = table_->record(recno_);
  update_keys(before, after, recno_);
}

void WorkArea::replace(std::string_view field, const Value& value) {
  const FieldInfo& f = field_info(field);
  // The field name is checked before this, so a wrong one is reported even at EOF.
  if (eof_) return;  // the phantom record takes no values
  // Changed in a copy: rewrite still needs the old record in place to compute its old keys.
  std::string rec(current_, table_->record_length());
  store_value(rec.data(), f, value);
  rewrite(rec.data());
}

template <class Fn>
uint32_t WorkArea::for_each_visible(std::string_view condition, bool in_order, Fn fn) {
  require_open();
  std::unique_ptr<Expression> compiled_condition;
  if (!base::trim(condition).empty()) compiled_condition = std::make_unique<Expression>(compile(condition));
  uint32_t visited = 0;
  if (in_order && !orders_.empty()) {
    // Moves through go_top and skip, so fn must leave the current record and its key in the
    // controlling order alone, or the walk would lose its place.
    for (go_top(); !eof_; skip(1))
      if (!compiled_condition || compiled_condition->test()) {
        fn();
        ++visited;
      }
  } else {
    // Record order: the fastest walk, for operations whose result does not
    // depend on the order (and which may move index entries as they go).
    order_synced_ = false;
    eof_ = false;
    // Taken once, so records appended by fn are not visited.
    const uint32_t last = table_->record_count();
    for (uint32_t recno = 1; recno <= last; ++recno) {
      progress();
      load(recno);
      if (!visible() || (compiled_condition && !compiled_condition->test())) continue;
      fn();
      ++visited;
    }
  }
  // Both ways of walking end on the phantom record, whatever was current before.
  to_eof();
  return visited;
}

// The value is an expression, evaluated anew for each record while its old contents are still
// current, so a field may be computed from itself. The walk is in record order, where moved index
// entries cannot make it miss or repeat a record.
uint32_t WorkArea::replace_all(std::string_view field, std::string_view value, std::string_view condition) {
  const FieldInfo& f = field_info(field);
  Expression value_expression = compile(value);
  std::string rec;
  return for_each_visible(condition, false, [&] {
    rec.assign(current_, table_->record_length());
    store_value(rec.data(), f, value_expression.value());
    rewrite(rec.data());
  });
}

// The same walk with one value for all the records.
uint32_t WorkArea::replace_all(std::string_view field, const Value& value, std::string_view condition) {
  const FieldInfo& f = field_info(field);
  std::string rec;
  return for_each_visible(condition, false, [&] {
    rec.assign(current_, table_->record_length());
    store_value(rec.data(), f, value);
    rewrite(rec.data());
  });
}

// ---------------------------------------------------------------- records

uint32_t WorkArea::append_bytes(const char* record) { return append_bytes(record, 1); }

// Appends `count` records lying end to end. All keys are made before the table grows, so one that
// does not fit stops the whole batch with nothing written.
uint32_t WorkArea::append_bytes(const char* records, uint32_t count) {
  if (count == 0) return table_->record_count();
  const size_t length = table_->record_length();
  std::vector<std::vector<std::string>> all_keys(orders_.empty() ? 0 : count);
  for (uint32_t n = 0; n < all_keys.size(); ++n) keys_of(records + n * length, all_keys[n]);
  const uint32_t last = table_->append(records, count);
  // `last` is the number of the final record added: 3 records appended to 10 give 13, and n = 0,
  // 1, 2 become 11, 12, 13.
  for (uint32_t n = 0; n < all_keys.size(); ++n)
    for (size_t i = 0; i < orders_.size(); ++i) orders_[i]->ntx->insert(all_keys[n][i].data(), last - count + 1 + n);
  order_synced_ = false;
  // The last record added becomes current, even if the filter would hide it.
  load(last);
  eof_ = bof_ = false;
  return last;
}

void WorkArea::append_blank() {
  require_open();
  std::string blank(table_->blank_record(), table_->record_length());
  append_bytes(blank.data());
}

uint32_t WorkArea::append_record(std::string_view record) {
  require_open();
  if (record.size() != table_->record_length())
    throw Error(ErrorKind::Database, "Record length does not match the table", table_->path().string());
  // Any other first byte would end the table for every reader.
  if (record[0] != dbf::kLive && record[0] != dbf::kDeleted)
    throw Error(ErrorKind::Database, "Record flag is neither live nor deleted in", table_->path().string());
  return append_bytes(record.data());
}

uint32_t WorkArea::append_records(std::string_view records) {
  require_open();
  const size_t length = table_->record_length();
  // Anything but whole records is refused, and the flags of all are checked before the first is
  // appended: a bad one in the middle adds none.
  if (records.size() % length != 0)
    throw Error(ErrorKind::Database, "Record length does not match the table", table_->path().string());
  for (size_t at = 0; at < records.size(); at += length)
    if (records[at] != dbf::kLive && records[at] != dbf::kDeleted)
      throw Error(ErrorKind::Database, "Record flag is neither live nor deleted in", table_->path().string());
  return append_bytes(records.data(), static_cast<uint32_t>(records.size() / length));
}

uint32_t WorkArea::append_record(std::initializer_list<FieldValue> values) {
  require_open();
  // Starts from the blank record, so fields not named stay blank; a field named twice keeps its
  // later value.
  std::string rec(table_->blank_record(), table_->record_length());
  for (const FieldValue& v : values) store_value(rec.data(), field_info(v.field), v.value);
  return append_bytes(rec.data());
}

// Covers the orders open at this moment, as one change can touch them all. write_held_index_pages
// is its counterpart.
void WorkArea::hold_index_pages() {
  for (auto& order : orders_) order->ntx->hold_writes();
}

void WorkArea::write_held_index_pages() {
  for (auto& order : orders_) order->ntx->write_held();
}

// Deleted records keep their index entries: only the flag changes.
void WorkArea::set_flag(char flag) {
  if (!table_ || eof_) return;
  // Goes around rewrite, so no keys are computed. The record stays current even when its new flag
  // hides it.
  std::string rec(current_, table_->record_length());
  rec[0] = flag;
  table_->write_record(recno_, rec.data());
  current_ = table_->record(recno_);
}

void WorkArea::delete_record() { set_flag(dbf::kDeleted); }

void WorkArea::recall() { set_flag(dbf::kLive); }

uint32_t WorkArea::recall_all() {
  uint32_t recalled = 0;
  for_each_visible({}, false, [&] {
    if (current_[0] != dbf::kDeleted) return;
    recall();
    ++recalled;
  });
  return recalled;
}

// Makes the index file anew from every record, deleted and filtered ones included, since those
// keep entries too. It moves the current record as it goes, so callers finish with go_top.
void WorkArea::rebuild(Order& order) {
  const uint32_t count = table_->record_count();
  std::vector<char> keys(static_cast<size_t>(count) * order.size);
  for (uint32_t recno = 1; recno <= count; ++recno) {
    progress();
    load(recno);
    // Keys lie in record order without gaps: with a size of 10, record 3 has bytes 20 to 29.
    make_key(order, keys.data() + static_cast<size_t>(recno - 1) * order.size);
  }
  // The old index object is let go before its file is built again; on a first build there is none
  // yet.
  order.ntx.reset();
  NtxIndex::build(order.path, order.key.source(), order.size, order.decimals, keys.data(), count);
  order.ntx = std::make_unique<NtxIndex>(order.path);
  order.ntx->check(count);  // as built: no walk, and its changes keep it trusted
  order_synced_ = false;
}

void WorkArea::pack() {
  // The indexes are rebuilt only when pack reports a change. go_top follows in either case, since
  // the record numbers may have shifted.
  if (table().pack())
    for (auto& order : orders_) rebuild(*order);
  go_top();
}

void WorkArea::zap() {
  table().zap();
  // With no records left this builds indexes without entries.
  for (auto& order : orders_) rebuild(*order);
  go_top();
}

void WorkArea::reindex() {
  require_open();
  for (auto& order : orders_) rebuild(*order);
  go_top();
}

// Works out the key's width and decimals, then builds. Numbers of unknown width get 10 columns,
// logicals one, and text of unknown width the length it has on the current record, so the position
// matters there.
void WorkArea::index_on(std::string_view key, const std::filesystem::path& file) {
  require_open();
  Expression key_expression = compile(key);
  ValueType type = key_expression.type();
  int width = key_expression.width();
  uint8_t decimals = 0;
  if (type == ValueType::Numeric) {
    if (width <= 0) width = 10;
    decimals = static_cast<uint8_t>(std::max(0, key_expression.decimals()));
  } else if (type == ValueType::Logical) {
    width = 1;
  } else if (width < 0) {
    // Width known only from a value: xBase takes the current record's.
    width = static_cast<int>(key_expression.text().size());
  }
  if (width <= 0 || width > ntx::kMaxKeySize)
    throw Error(ErrorKind::Database, "Invalid key length for index", file.string());
  index_on(key, file, static_cast<uint16_t>(width), decimals);
}

void WorkArea::index_on(std::string_view key, const std::filesystem::path& file, uint16_t width, uint8_t decimals) {
  require_open();
  Expression key_expression = compile(key);
  ValueType type = key_expression.type();
  Order order{nullptr, std::move(key_expression), file, type, width, decimals, table_->field_index(base::trim(key))};
  // Built before the orders in use are dropped; afterwards the new index is the only one open and
  // controls movement.
  rebuild(order);
  orders_.clear();
  orders_.push_back(std::make_unique<Order>(std::move(order)));
  go_top();
}

// ---------------------------------------------------------- whole tables

uint32_t WorkArea::count(std::string_view condition) {
  // No record numbers and no runs are asked for, only the count.
  const uint32_t passed = scan(condition, false, nullptr).count;
  to_eof();
  return passed;
}

ScanResult WorkArea::find_records(std::string_view condition, std::string_view runs_of) {
  require_open();
  return scan(condition, true, runs_of.empty() ? nullptr : &field_info(runs_of));
}

ScanResult WorkArea::find_runs(std::string_view field) {
  require_open();
  return scan({}, false, &field_info(field));
}

uint32_t WorkArea::copy_to(const std::filesystem::path& target, std::string_view condition,
                           const std::vector<std::string>& fields) {
  require_open();
  std::error_code ec;
  // Comparing the files themselves catches another spelling of the same path. A target that does
  // not exist yet only sets `ec` and gives false, so it passes.
  if (std::filesystem::equivalent(target, table_->path(), ec))
    throw Error(ErrorKind::Other, "Cannot copy a table onto itself:", target.string());
  std::vector<const FieldInfo*> picked;
  for (const std::string& name : fields) picked.push_back(&field_info(name));
  Schema schema;
  if (picked.empty()) schema = table_->schema();
  for (const FieldInfo* f : picked) schema.push_back(f->def);
  DbfWriter writer(target, schema);
  std::string rec(writer.record_length(), ' ');
  // In the controlling order, so the copy's records follow the index. An empty list of fields
  // copies whole records; otherwise each record is put together from the picked fields in the
  // order named.
  uint32_t copied = for_each_visible(condition, true, [&] {
    if (picked.empty()) {
      writer.add(current_);
      return;
    }
    // The deletion flag goes along, so a deleted record that is visible here is deleted in the
    // copy too; the fields start behind it at byte 1.
    rec[0] = current_[0];
    size_t at = 1;
    for (const FieldInfo* f : picked) {
      std::memcpy(rec.data() + at, current_ + f->offset, f->def.length);
      at += f->def.length;
    }
    writer.add(rec.data());
  });
  writer.commit();
  return copied;
}

uint32_t WorkArea::append_from(const std::filesystem::path& source, std::string_view condition) {
  require_open();
  DbfTable source_table(source);
  const char* source_record = source_table.blank_record();
  std::unique_ptr<Expression> compiled_condition;
  if (!base::trim(condition).empty()) {
    // The condition's fields are those of the source table, read through source_record, which the
    // loop points at each record in turn. This area's filter plays no part.
    TableScope scope(&source_table, &source_record, workspace_);
    compiled_condition = std::make_unique<Expression>(Expression::compile(condition, scope));
  }
  std::vector<std::pair<const FieldInfo*, const FieldInfo*>> same_named;
  // Fields are paired by name, so their order may differ between the tables. Source fields without
  // a partner are dropped, and target fields without one stay blank.
  for (const FieldInfo& f : table_->fields())
    if (const FieldInfo* from = source_table.field(f.def.name)) same_named.emplace_back(&f, from);
  std::string rec;
  uint32_t added = 0;
  const uint32_t last = source_table.record_count();
  for (uint32_t recno = 1; recno <= last; ++recno) {
    progress();
    source_record = source_table.record(recno);
    if (hide_deleted() && source_record[0] == dbf::kDeleted) continue;
    if (compiled_condition && !compiled_condition->test()) continue;
    // Begun from blank every time, or a field that copy_field leaves alone would keep the previous
    // record's value.
    rec.assign(table_->blank_record(), table_->record_length());
    rec[0] = source_record[0];
    for (const auto& [field, from] : same_named) copy_field(rec.data(), *field, source_record, *from);
    append_bytes(rec.data());
    ++added;
  }
  return added;
}

uint32_t WorkArea::append_from_text(const std::filesystem::path& source) {
  require_open();
  File in = File::open(source, false);
  std::string data(in.size(), '\0');
  data.resize(in.read_at(0, data.data(), data.size()));
  // The text ends at the first 0x1A, the end-of-file mark of DOS text files, or at the end of the
  // data when there is none.
  const size_t end = std::min(data.find('\x1A'), data.size());
  const size_t length = table_->record_length(), room = length - 1;
  // The records are written a batch at a time (one write, one header
  // update): a listing of half a million lines is half a million records.
  constexpr size_t kBatchBytes = 1 << 20;
  // Records of 100 bytes go 10485 to a batch; one longer than the batch size still goes by itself.
  const uint32_t batch_records = static_cast<uint32_t>(std::max<size_t>(1, kBatchBytes / length));
  std::string batch;
  uint32_t in_batch = 0, added = 0;
  auto write_batch = [&] {
    append_bytes(batch.data(), in_batch);
    added += in_batch;
    batch.clear();
    in_batch = 0;
  };
  size_t pos = 0;
  while (pos < end) {
    progress();
    size_t eol = pos;
    while (eol < end && data[eol] != '\r' && data[eol] != '\n') ++eol;
    const size_t at = batch.size();
    batch.append(table_->blank_record(), length);
    // The line goes in behind the flag byte across all fields, without regard to where they begin.
    // What exceeds the record is cut, and a short line leaves blanks.
    std::memcpy(batch.data() + at + 1, data.data() + pos, std::min(eol - pos, room));
    if (++in_batch == batch_records) write_batch();
    pos = eol;
    // CR, LF or CR LF ends a line once, and an empty line makes a blank record: ab, CR LF, CR LF,
    // cd gives three records. A line end closing the text adds none.
    if (pos < end && data[pos] == '\r') ++pos;
    if (pos < end && data[pos] == '\n') ++pos;
  }
  // Writes the unfinished batch; append_bytes does nothing with an empty one.
  write_batch();
  return added;
}

std::optional<std::vector<uint32_t>> WorkArea::order_by_whole_numbers(const FieldInfo& field, bool descending,
                                                                      std::string_view condition) {
  // A 4-byte value a record and whether it is visible; the counts of each
  // value in the range; the order. Anything else goes to the general sort.
  const uint32_t records = table_->record_count();
  std::vector<int32_t> values(records);
  std::vector<bool> visible(records);
  bool whole = true;
  int64_t low = INT32_MAX, high = INT32_MIN;
  const uint32_t visited = for_each_visible(condition, false, [&] {
    const double v = parse_number(field_bytes(current_, field));
    // Fractions, infinities, NaN and numbers beyond 32 bits fail this test, which also makes the
    // cast below well defined.
    if (!(v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX)) {
      whole = false;
      return;
    }
    values[recno_ - 1] = static_cast<int32_t>(v);
    visible[recno_ - 1] = true;
    low = std::min<int64_t>(low, static_cast<int32_t>(v));
    high = std::max<int64_t>(high, static_cast<int32_t>(v));
  });
  if (!whole) return std::nullopt;
  // Must come before the range is computed: with nothing visited `low` is still above `high`.
  if (visited == 0) return std::vector<uint32_t>();
  // With few records the range may span up to 65536 values, with more up to as many as there are
  // records. A wider one would make the counts larger than they are worth.
  if (static_cast<uint64_t>(high - low) >= std::max<uint64_t>(visited, kCountingRange)) return std::nullopt;
  auto slot = [&](int32_t v) { return static_cast<size_t>(descending ? high - v : v - low); };
  std::vector<uint32_t> next(static_cast<size_t>(high - low) + 2);  // counts, then where each value's next record goes
  for (uint32_t r = 0; r < records; ++r)
    if (visible[r]) ++next[slot(values[r]) + 1];
  // After the sums, next[s] is the first place for slot s. Values 3, 1, 3 give counts 0 1 0 2 and
  // sums 0 1 1 3, and the order becomes records 2, 1, 3.
  for (size_t i = 1; i < next.size(); ++i) next[i] += next[i - 1];
  std::vector<uint32_t> order(visited);
  // Going through the records in ascending order keeps equal values in record order, in descending
  // sorts as well.
  for (uint32_t r = 0; r < records; ++r)
    if (visible[r]) order[next[slot(values[r])]++] = r + 1;
  return order;
}

void WorkArea::write_sorted(const std::filesystem::path& target, const std::vector<uint32_t>& order) {
  DbfWriter writer(target, table_->schema());
  write_in_order(*table_, order, writer);
  writer.commit();
}

void WorkArea::require_other_target(const std::filesystem::path& target) const {
  std::error_code ec;
  if (std::filesystem::equivalent(target, table_->path(), ec))
    throw Error(ErrorKind::Other, "Cannot sort a table onto itself:", target.string());
}

uint32_t WorkArea::sort_to(const std::filesystem::path& target, const std::vector<SortKey>& keys,
                           std::string_view condition) {
  if (keys.size() == 1) {
    const FieldInfo& f = field_info(keys[0].field);
    if (f.def.type == FieldType::Numeric && f.def.decimals == 0) {
      // Checked before the walk, so that a refused sort leaves the current record where it was.
      require_other_target(target);
      // Without a value the numbers did not suit counting, and the general sort below walks the
      // table again.
      if (std::optional<std::vector<uint32_t>> order = order_by_whole_numbers(f, keys[0].descending, condition)) {
        write_sorted(target, *order);
        return static_cast<uint32_t>(order->size());
      }
    }
  }
  std::vector<const FieldInfo*> fields;
  size_t length = 0;
  for (const SortKey& k : keys) {
    fields.push_back(&field_info(k.field));
    length += fields.back()->def.type == FieldType::Numeric ? kNumberKey : fields.back()->def.length;
  }
  // The keys are joined into one string of bytes, the first field weighing most. Complementing a
  // field's bytes reverses its order alone, so ascending and descending fields can be mixed.
  return sort_to(target, length, [&](const char* record, char* key) {
    for (size_t k = 0; k < fields.size(); ++k) {
      const FieldInfo& f = *fields[k];
      char* start = key;
      if (f.def.type == FieldType::Numeric) {
        put_number_key(parse_number(field_bytes(record, f)), key);
        key += kNumberKey;
      } else {
        std::memcpy(key, record + f.offset, f.def.length);
        key += f.def.length;
      }
      if (keys[k].descending)
        for (char* c = start; c < key; ++c) *c = static_cast<char>(~*c);
    }
  }, condition);
}

uint32_t WorkArea::sort_to(const std::filesystem::path& target, size_t key_length, const SortKeyMaker& make_key,
                           std::string_view condition) {
  require_open();
  require_other_target(target);
  std::vector<char> keys;
  std::vector<uint32_t> recnos;
  // Room for every record at once, so the keys are not copied to larger memory as they grow.
  keys.reserve(static_cast<size_t>(table_->record_count()) * key_length);
  uint32_t sorted = for_each_visible(condition, false, [&] {
    keys.resize(keys.size() + key_length);
    make_key(current_, keys.data() + keys.size() - key_length);
    recnos.push_back(recno_);
  });
  std::vector<uint32_t> order = order_by_key(keys.data(), key_length, sorted);
  // Swapping with an empty vector gives the memory back before the records are written, which
  // clear() would not do.
  std::vector<char>().swap(keys);
  // order_by_key numbers the keys from 1 in the sequence they were gathered; with a condition or
  // filter that differs from the record number, so each is looked up here.
  for (uint32_t& p : order) p = recnos[p - 1];
  std::vector<uint32_t>().swap(recnos);
  write_sorted(target, order);
  return sorted;
}

}  // namespace xbase
