// dBASE III table files (their bytes are laid out in dbf_format.h): a
// header, field descriptors, fixed-length records with a leading flag and
// an end marker after the last record. The header is kept correct after
// every write; records are read ahead in large blocks so that a scan reads
// the file in few calls and callers point straight into the buffer.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/field.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"

namespace xbase {

class Journal;

// The bytes records `first` on held before a change wrote them: as many
// records as the bytes hold, flag first.
struct RecordImage {
  uint32_t first = 0;
  std::string bytes;
};

class DbfTable {
 public:
  // Writes an empty table. Error(Database) for a field list that cannot
  // be a dBASE III table (bad name, width or type); OpenError when the file
  // cannot be created.
  static void create(const std::filesystem::path& path, const Schema& schema);

  // OpenError when the file cannot be opened; Error(Database) naming the
  // file when it is not a table, TableLayoutError when its header length
  // does not fit its field list and records (the terminator outside the
  // header, the header reaching into the first record, the first record
  // not starting with a record flag). Whole records beyond a stale header
  // count are taken in. A header that counts more records than the file
  // holds, and a last record cut short, open with the whole records there
  // are (shortfall() says what was found); the header is fixed at the next
  // write.
  explicit DbfTable(const std::filesystem::path& path);

  // Puts a header length right that a TableLayoutError found wrong
  // (`length` its records_at()): the file is copied whole to
  // base::backup_of(path) first, then the two bytes are written in place.
  // OpenError or base::FileError when a step fails; the table is then as
  // it was.
  static void repair_header_length(const std::filesystem::path& path, uint32_t length);
  // The same, opened for reading only, so that nothing of the file can be
  // written through it (a query beside the program that writes it).
  static DbfTable read_only(const std::filesystem::path& path);
  DbfTable(DbfTable&&) = default;
  DbfTable& operator=(DbfTable&&) = default;

  const std::filesystem::path& path() const { return file_.path(); }
  // The file's state as it is now.
  FileIdentity identity() const { return file_.identity(); }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  Schema schema() const;
  // Case-insensitive; nullptr / -1 when the table has no such field.
  const FieldInfo* field(std::string_view name) const;
  int field_index(std::string_view name) const;

  uint32_t record_count() const { return count_; }
  uint32_t record_length() const { return record_length_; }
  uint32_t header_length() const { return static_cast<uint32_t>(header_.size()); }
  // The header as written on disk (descriptors and terminator included).
  const std::string& header_bytes() const { return header_; }
  bool writable() const { return file_.writable(); }

  // Record `recno` (1..record_count()), flag byte first. The pointer stays
  // valid until the next call that reads or changes the table. Error(Other)
  // for a number out of range, Error(Database) when the file is cut short
  // or a record read does not start with a record flag (a blank or *).
  const char* record(uint32_t recno) {
    if (recno - hot_first_ >= hot_count_) find_block(recno);  // also below the block: unsigned
    return hot_data_ + static_cast<size_t>(recno - hot_first_) * record_length_;
  }
  // Copies `count` records from `first` on straight from the file into
  // `out` (count * record_length() bytes), past the table's own block, so
  // several threads may read at once while nothing writes the table.
  // Error(Other) for records out of range, Error(Database) as record()
  // gives it.
  void read_records(uint32_t first, uint32_t count, char* out) const;
  // The table as it stood before an unfinished change, as its journal
  // tells it: its first `records` records, those of `images` with the
  // bytes they held then, every read (record, read_records, the scans)
  // seeing them so, although the file is not changed. Of two images of a
  // record the first counts. Only on a table opened read_only; Error(Other)
  // otherwise, and Error(Database) naming the file when the file holds
  // fewer records than `records` or an image lies past them.
  void show_as_before(uint32_t records, std::vector<RecordImage> images);
  // A record of blanks: the phantom record past the end, and new records.
  const char* blank_record() const { return blank_.data(); }

  // Each writes through to the file and keeps the header's date and count
  // current. Error(Other) when the table is read-only, for a record out of
  // range, or when a write fails (a full disk, say), keeping a cut record
  // included.
  void write_record(uint32_t recno, const char* bytes);
  // Returns the new record's number. A failed append cuts the file back
  // to its size before it, so no part of a record stays behind.
  uint32_t append(const char* bytes);
  // `count` records side by side at `bytes`, in one write (a listing of
  // half a million lines staged): the number of the last. All or none of
  // them, as append.
  uint32_t append(const char* bytes, uint32_t count);
  // Empties the table: the header's count first, then the records cut
  // off, so that a kill in between leaves the table as it was. Error(Other)
  // inside a journalled change too, which could not undo it.
  void zap();
  // Removes deleted records for good: the live ones are written beside the
  // file, flushed and renamed into place. False when the table is in a
  // journalled change, which holds the pack back to its commit.
  bool pack();

  // What an open found missing at the end of the file: the header counted
  // more records than there are, or the last record was cut short (a full
  // disk, a copy broken off). The first write puts it right: a cut
  // record's bytes go to base::backup_of(path()) and are cut off, and the
  // header gets the count of the whole records; nothing is reported after
  // that.
  struct Shortfall {
    uint32_t counted = 0;    // the records the header counted
    uint32_t whole = 0;      // the whole records there are: record_count()
    uint32_t cut_bytes = 0;  // the bytes of a record cut short after them; 0: none
  };
  const std::optional<Shortfall>& shortfall() const { return shortfall_; }

  // The change this table is enlisted in (set by Journal::enlist): it is
  // told before each record is written in place.
  Journal* journal() const { return journal_; }
  void set_journal(Journal* journal) { journal_ = journal; }

  // For tests that stop a process dead inside zap: `hook` is called at
  // "zap: count written" and "zap: end marker written". Empty: none.
  static void set_test_hook(std::function<void(const char* point)> hook);

 private:
  // Records read from the file are kept in a few blocks. A walk by an
  // index jumps between places of the table (one disk's lines here, the
  // next disk's there) and often comes back to read on where it was: each
  // block reads on from its own end in larger and larger pieces, and a
  // jump to a place no block holds replaces the block used least recently.
  struct Block {
    std::unique_ptr<char[]> bytes;  // `room` of them, not zeroed first
    size_t room = 0;
    uint32_t first = 0;  // the first record held; 0 when empty
    uint32_t count = 0;
    uint32_t readahead = 0;  // records per read while reading on from it
    uint64_t used = 0;  // when it last became the block read from

    // Room for at least `size` bytes; what it holds is kept only when
    // `keep` (it then grows by doubling, as it does while appends go on).
    void make_room(size_t size, bool keep);
  };
  // Places of the file read in turn that each keep a block: a walk in
  // TNUM order of a large catalogue reads 50 places of each table in turn.
  static constexpr size_t kBlocks = 64;

  explicit DbfTable(File file);  // the file opened, as a table
  void find_block(uint32_t recno);
  void load_block(uint32_t recno);
  void make_hot(Block& block);
  void write_header_counts();
  void require_writable() const;
  // Every write begins here: the table must be writable, what a check
  // remembered of the file is forgotten (checked_files.h), and what the
  // open found short is put right first.
  void begin_write();
  void drop_cache();
  // The records from `first` in `out` as they stood before the change
  // show_as_before names: its images laid over what the file holds.
  void lay_images(uint32_t first, uint32_t count, char* out) const;

  File file_;
  std::string header_;
  std::vector<FieldInfo> fields_;
  uint32_t record_length_ = 0;
  uint32_t count_ = 0;
  bool header_current_ = false;  // counts and date written since opening
  bool checks_forgotten_ = false;  // what was remembered of the file gone, before the first write
  uint64_t file_size_ = 0;        // the file's length, as this object left it
  bool marker_ends_file_ = false;  // the end marker right after the last record, and nothing after it
  std::optional<Shortfall> shortfall_;
  std::string blank_;
  std::vector<char> append_buf_;  // the new record and the end marker, written at once

  std::array<Block, kBlocks> blocks_;
  uint64_t uses_ = 0;  // blocks made the one read from, so far
  // The block read from last, as record() looks at it first: its first
  // record, how many it holds and its bytes.
  uint32_t hot_first_ = 0, hot_count_ = 0;
  const char* hot_data_ = nullptr;
  Journal* journal_ = nullptr;
  std::vector<RecordImage> images_;  // show_as_before's, laid over every read
};

// Writes a new table beside its target and renames it into place on
// commit(); an unfinished one is removed again. Used by create, pack,
// copy, sort and every other whole-file rewrite. The target is untouched
// until commit() succeeds.
class DbfWriter {
 public:
  // Error(Database) for a schema make_header() refuses; OpenError when
  // the file beside the target cannot be created.
  DbfWriter(const std::filesystem::path& target, const Schema& schema);
  // `header` as DbfTable::header_bytes() gives it (kept byte for byte, a
  // missing code page set to 437).
  DbfWriter(const std::filesystem::path& target, std::string header);
  ~DbfWriter();
  DbfWriter(const DbfWriter&) = delete;
  DbfWriter& operator=(const DbfWriter&) = delete;

  // `record` is record_length() bytes, flag first. Error(Other) when a
  // write fails.
  void add(const char* record);
  uint32_t count() const { return count_; }
  uint32_t record_length() const { return record_length_; }
  // Writes the end marker and the count, flushes and renames: the target
  // is the old table or the whole new one at every moment. Error(Other) or
  // OpenError when a step fails.
  void commit();

 private:
  void flush_buffer();

  std::filesystem::path target_;
  File file_;
  std::string header_;
  uint32_t record_length_ = 0;
  uint32_t count_ = 0;
  std::vector<char> buffer_;
  uint64_t written_ = 0;  // bytes of records already on disk
  bool committed_ = false;
};

// The header bytes of an empty table with these fields, dated today.
// Error(Database) for 0 or more than 255 fields, a bad or repeated name, a
// width the type cannot have, or a record longer than 65535 bytes.
std::string make_header(const Schema& schema);

}  // namespace xbase
