// One work area: a table opened with zero or more indexes (the first
// controls the order), a current record and the xBase movement rules.
//
//   - EOF is the phantom record LASTREC()+1, all fields blank; BOF is set
//     by moving back past the first visible record, which stays current.
//   - A record is visible unless SET DELETED hides it or the area's
//     filter is false for it; every movement, count, locate, copy and
//     sort sees only visible records. GOTO alone goes anywhere.
//   - Every index stays current as records are appended and replaced,
//     and is rebuilt by pack and zap.
// Conditions, keys and values are expression texts, compiled in this
// area's scope: plain field names are this area's fields. A text that does
// not compile is Error(Expression) or Error(UndefinedName) before anything
// moves or is written; a field the table lacks is Error(UndefinedName).
// Operations on the table need one open (Error(Other) naming the area
// otherwise); movement, delete_record() and recall() do nothing in a
// closed area.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/expression.h"
#include "xbase/name_scope.h"
#include "xbase/ntx_index.h"
#include "xbase/scan_result.h"

namespace xbase {

class Workspace;

// A field and the value it takes, for WorkArea::append_record.
struct FieldValue {
  std::string_view field;
  Value value;
};

// An index file to open with its table, and the key expressions it may be
// built on (compared blind to case and to blanks around them); none named:
// any key.
struct IndexFile {
  IndexFile(std::filesystem::path file, std::vector<std::string> accepted_keys = {})
      : path(std::move(file)), keys(std::move(accepted_keys)) {}
  std::filesystem::path path;
  std::vector<std::string> keys;
};

struct SortKey {
  std::string field;
  bool descending = false;
};

class WorkArea {
 public:
  WorkArea(Workspace& workspace, int number);
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  // USE: opens the table (and its indexes), clears the filter and goes to
  // the first record. The alias defaults to the file name without its
  // extension, upper case. OpenError or Error(Database) when the table or
  // an index cannot be opened, and the errors of compiling when an index's
  // key does not compile: the area is then closed. Each index is checked
  // against the table first (NtxIndex::check: once per state of its file):
  // IndexError naming it when it is damaged, built on a key it may not
  // have, or lists other records than the table holds; then its keys
  // against their records, for a spread of them (check_keys, every open).
  void use(const std::filesystem::path& table, const std::vector<IndexFile>& indexes = {}, std::string alias = {});
  // The same for a table opened already (read only, say), without indexes.
  void use(DbfTable table, std::string alias = {});
  void close();  // also when nothing is open; writes held index pages
  bool is_open() const { return table_.has_value(); }
  int number() const { return number_; }
  const std::string& alias() const { return alias_; }
  DbfTable& table();  // Error(Other) when nothing is open
  size_t index_count() const { return orders_.size(); }
  NtxIndex& index(size_t i);  // 0 the controlling index; std::out_of_range past index_count()

  // Position.
  uint32_t recno() const { return recno_; }
  uint32_t lastrec() const { return table_ ? table_->record_count() : 0; }
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  bool deleted() const { return current_[0] == dbf::kDeleted; }
  // The current record's bytes, flag first (blanks at EOF and when
  // closed). Valid until the area moves or its table is written.
  const char* record() const { return current_; }

  // Each may meet a broken index (IndexError, also for a record number
  // the table does not have) or a filter that cannot be evaluated on a
  // record (Error(Expression)).
  void go_top();
  void go_bottom();
  void skip(long n = 1);
  void go_to(uint32_t recno);
  // SEEK in the controlling index: the leftmost visible record whose key
  // equals `key` (a text also matches keys that begin with it); EOF when
  // there is none. Error(Other) when no index is open, Error(Expression)
  // when `key` is not of the key's type (a number for a numeric key, a
  // text or logical otherwise). IndexError when an entry it meets, or the
  // one just before where it lands, does not hold its record's key.
  bool seek(const Value& key);
  // LOCATE FOR condition from the first visible record; CONTINUE from the
  // record after the current one (Error(Other) without a LOCATE before).
  // Both end on the record found, or at EOF.
  bool locate(std::string_view condition);
  bool continue_locate();

  // SET FILTER TO: records the condition is false for are hidden from now
  // on; the current record stays. A condition that does not compile leaves
  // the filter in force as it was.
  void set_filter(std::string_view condition);
  void clear_filter();
  const std::string& filter_text() const { return filter_text_; }

  // Fields of the current record. binding() is nullopt for a field the
  // table lacks (or no table): how an expression reaches the field.
  std::optional<FieldBinding> binding(std::string_view field) const;
  Value value(std::string_view field) const;
  // REPLACE: Error(Database) when the value is of the wrong type or does
  // not fit the field or an index key, and nothing is written then. At EOF
  // nothing happens.
  void replace(std::string_view field, const Value& value);
  // REPLACE ALL field WITH value FOR condition, over the visible records;
  // `value` is an expression text evaluated on each record. Ends at EOF.
  // A failure on a record (as for replace()) stops the walk there with the
  // records before it changed: a change that must land whole is journalled.
  uint32_t replace_all(std::string_view field, std::string_view value, std::string_view condition = {});
  uint32_t replace_all(std::string_view field, const Value& value, std::string_view condition = {});

  // Appends (and every other write) are Error(Other) on a read-only table.
  void append_blank();
  // APPEND of a whole record in one go: the table gets one write and each
  // index the record's key once. `record` is record_length() bytes, the
  // flag (' ' or '*') first. Ends on the new record.
  uint32_t append_record(std::string_view record);
  // The same for records side by side (a multiple of record_length()
  // bytes): one write of the table, all or none of them; each index takes
  // their keys in turn. Ends on the last; returns its number.
  uint32_t append_records(std::string_view records);
  // The same for a blank record with these fields filled in. A value that
  // does not fit its field or a key, or a field the table lacks, is an
  // error before anything is written.
  uint32_t append_record(std::initializer_list<FieldValue> values);
  // For many appends in a row inside a journalled change, whose rollback
  // rebuilds the indexes: the index pages they change are written once
  // each, at write_held_index_pages() (due before the commit) or when the
  // area closes, rather than once per key.
  void hold_index_pages();
  void write_held_index_pages();
  // The current record's flag; nothing at EOF. Its index entries stay.
  void delete_record();
  void recall();
  uint32_t recall_all();  // the records recalled, among the visible ones
  // PACK and ZAP rebuild the open indexes and end on the first record.
  // Inside a journalled change PACK waits for the commit and ZAP is
  // refused (Error(Other)).
  void pack();
  void zap();

  // COUNT FOR condition over the visible records; ends at EOF. A large
  // table is scanned in ranges on several threads (record_ranges.h); what
  // the condition or the filter fails on first, in record order, is thrown.
  uint32_t count(std::string_view condition = {});
  // The same scan, gathering the numbers of the visible records that meet
  // `condition` (every visible one when it is empty), in record order,
  // and, when `runs_of` names a field, where its value changes along them.
  // The area stays where it is. Error(UndefinedName) for a field the
  // table lacks.
  ScanResult find_records(std::string_view condition = {}, std::string_view runs_of = {});
  // The same scan gathering only where the value of `field` changes along
  // the visible records (each run with its first record), not the number
  // of every record. Error(UndefinedName) for a field the table lacks.
  ScanResult find_runs(std::string_view field);
  // The same scan for a caller that looks at the records' bytes itself
  // (a test that spans records): `begin(chunks)` first, on this thread,
  // with the number of chunks the table is cut into; then `visit` for
  // every block as it is read, on the scan's workers, each chunk's blocks
  // in order on one worker (see record_ranges.h for what a worker may
  // touch). A block holds every record of its stretch, the hidden ones
  // too; `passed` names those that are visible and meet `condition`.
  void visit_blocks(std::string_view condition, const std::function<void(unsigned chunks)>& begin,
                    const std::function<void(const ScanBlock&)>& visit);
  // COPY TO: the visible records meeting the condition, in index order,
  // into a new table (the named fields only, when any are named). Ends at EOF.
  uint32_t copy_to(const std::filesystem::path& target, std::string_view condition = {},
                   const std::vector<std::string>& fields = {});
  // APPEND FROM a table: fields taken by name; the condition is evaluated
  // on the source's records. Deleted source records come along (still
  // deleted) unless SET DELETED hides them. Ends on the last record added.
  uint32_t append_from(const std::filesystem::path& source, std::string_view condition = {});
  // APPEND FROM a text file, one record per line: the line's bytes fill
  // the record from its first field on, by position; the rest stays blank.
  // Lines end in CR LF, LF or CR; Ctrl-Z ends the file. The records go in
  // a megabyte at a time: a write that fails (or progress() throwing)
  // leaves those before its batch.
  uint32_t append_from_text(const std::filesystem::path& source);
  // SORT TO: the visible records meeting the condition, stably sorted on
  // the keys, into a new table. Ends at EOF. One key on a numeric field
  // without decimals (COUNT) whose values are whole and span no more than
  // the records is sorted by counting: 4 bytes a record and 4 a value of
  // the range held, not the 16 of keys, record numbers and their order.
  uint32_t sort_to(const std::filesystem::path& target, const std::vector<SortKey>& keys,
                   std::string_view condition = {});
  // Writes the sort key of a record (flag byte first) into `key`.
  using SortKeyMaker = std::function<void(const char* record, char* key)>;
  // The same on keys of `key_length` bytes that `make_key` writes: the
  // records in ascending byte order of their keys, equal keys in record
  // order. Only the keys and record numbers are held in memory while
  // sorting, and a window of a few MiB of records while writing.
  uint32_t sort_to(const std::filesystem::path& target, size_t key_length, const SortKeyMaker& make_key,
                   std::string_view condition = {});
  // INDEX ON key TO file: builds the index and makes it the only one open.
  // Error(Database) when the key's width cannot be an index key or a
  // record's key does not fit it; the indexes open before stay open then.
  void index_on(std::string_view key, const std::filesystem::path& file);
  // The same with the key's width and decimals given (as an index file
  // records them) rather than taken from the expression.
  void index_on(std::string_view key, const std::filesystem::path& file, uint16_t width, uint8_t decimals);
  void reindex();  // every open index built anew from the table

 private:
  struct Order;

  // Error(Other) naming the area when no table is open in it: the check
  // every operation on the whole table makes first.
  void require_open() const;
  Expression compile(std::string_view text);
  // A scan's condition compiled; none for a blank text.
  std::optional<Expression> compiled_condition(std::string_view text);
  bool visible();
  bool hide_deleted() const;
  void load(uint32_t recno);
  // The record the index stands on; IndexError when the table has none
  // of that number.
  void load_indexed(const Order& order);
  void to_eof();
  bool step(bool forward);
  bool first_visible(bool forward);
  bool next_visible(bool forward);
  void sync_order();
  void make_key(Order& order, char* out);
  void keys_of(const char* record, std::vector<std::string>& out);
  void update_keys(const std::vector<std::string>& before, const std::vector<std::string>& after, uint32_t recno);
  uint32_t append_bytes(const char* record);
  // `count` records side by side, in one write of the table; each index
  // takes their keys in turn. The number of the last.
  uint32_t append_bytes(const char* records, uint32_t count);
  void rewrite(const char* record);
  void set_flag(char flag);
  void rebuild(Order& order);
  std::unique_ptr<Order> open_order(const IndexFile& file);
  // The index against its table at the open: its first and last entries
  // and kKeySamples records spread over the table (every record of a
  // smaller one) must each stand under their own key. IndexError naming
  // the index otherwise.
  void check_keys(Order& order);
  // Whether `key` is the key record `recno` gives; IndexError for a
  // record the table does not have.
  bool holds_its_record(Order& order, uint32_t recno, std::string_view key);
  [[noreturn]] static void key_mismatch(const Order& order, uint32_t recno);
  static constexpr uint32_t kKeySamples = 256;
  const FieldInfo& field_info(std::string_view field) const;
  template <class Fn>
  uint32_t for_each_visible(std::string_view condition, bool in_order, Fn fn);
  // SORT TO on one numeric field without decimals: the visible records
  // meeting `condition` in the order of its values (equal ones in record
  // order) by counting them, or nullopt when a value is not a whole number
  // within 32 bits or their range is too wide to count (the general sort
  // then).
  std::optional<std::vector<uint32_t>> order_by_whole_numbers(const FieldInfo& field, bool descending,
                                                              std::string_view condition);
  void write_sorted(const std::filesystem::path& target, const std::vector<uint32_t>& order);
  void require_other_target(const std::filesystem::path& target) const;
  ScanResult scan(std::string_view condition, bool keep_records, const FieldInfo* runs_of);

  Workspace& workspace_;
  int number_;
  std::optional<DbfTable> table_;
  std::vector<std::unique_ptr<Order>> orders_;
  std::string alias_;
  const char* current_;
  uint32_t recno_ = 0;
  bool eof_ = true, bof_ = true, found_ = false;
  bool order_synced_ = false;
  std::unique_ptr<Expression> filter_;
  std::string filter_text_;
  std::unique_ptr<Expression> locate_;
};

}  // namespace xbase
