// The faults the storage engine reports. The application turns each kind
// into its own fault report; the engine itself never prints or exits.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace xbase {

enum class ErrorKind {
  Expression,     // an expression that does not parse, or a type mismatch while evaluating
  UndefinedName,  // a field, variable, alias or function that does not exist
  Database,       // a file that is not a table or index, is cut short, or a value that does not fit
  Open,           // a file that cannot be opened or created
  Other,
};

class Error : public std::runtime_error {
 public:
  // `info` is a short English phrase; `name` the undefined name or the
  // file concerned (empty when there is none).
  Error(ErrorKind kind, std::string info, std::string name = {})
      : std::runtime_error(name.empty() ? info : info + " " + name),
        kind_(kind), info_(std::move(info)), name_(std::move(name)) {}

  ErrorKind kind() const { return kind_; }
  const std::string& info() const { return info_; }
  const std::string& name() const { return name_; }

 private:
  ErrorKind kind_;
  std::string info_;
  std::string name_;
};

// An index that cannot serve its table: its file is damaged, it is built
// on a key that table's index must not have, or it is out of step with the
// table (another number of entries, a record the table does not have). An
// index is derived data, so the caller may build it anew from the table.
class IndexError : public Error {
 public:
  IndexError(std::string info, std::string index) : Error(ErrorKind::Database, std::move(info), std::move(index)) {}
  const std::string& index() const { return name(); }  // the index file's path
};

// A table whose header does not say where its records start: read as it
// stands, every record would be read shifted. `records_at` is the header
// length its field descriptors and their terminator show, when the file
// bears it out (a record flag or the end marker stands there):
// DbfTable::repair_header_length puts the header right with it.
class TableLayoutError : public Error {
 public:
  TableLayoutError(std::string info, std::string table, uint32_t header_length, std::optional<uint32_t> records_at)
      : Error(ErrorKind::Database, std::move(info), std::move(table)),
        header_length_(header_length), records_at_(records_at) {}
  const std::string& table() const { return name(); }
  uint32_t header_length() const { return header_length_; }  // as the header has it
  std::optional<uint32_t> records_at() const { return records_at_; }

 private:
  uint32_t header_length_;
  std::optional<uint32_t> records_at_;
};

// Work that could not be done for want of room on the medium of `file`
// (a write that met a full disk, or room asked for in advance):
// `shortfall` more bytes free would have let it be done, 0 when that is
// not known.
class NoRoomError : public Error {
 public:
  NoRoomError(std::string info, std::string file, uint64_t shortfall)
      : Error(ErrorKind::Other, std::move(info), std::move(file)), shortfall_(shortfall) {}
  const std::string& file() const { return name(); }
  uint64_t shortfall() const { return shortfall_; }

 private:
  uint64_t shortfall_;
};

// An open that failed; `sys_errno` tells a missing file from a refused one.
class OpenError : public Error {
 public:
  OpenError(std::string info, std::string file, int sys_errno)
      : Error(ErrorKind::Open, std::move(info), std::move(file)), errno_(sys_errno) {}
  int sys_errno() const { return errno_; }

 private:
  int errno_;
};

}  // namespace xbase
