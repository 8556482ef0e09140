// The fields of the tables the program keeps, and the one place their
// stored names are spelled: everything else names a field by these enums
// (the engine's expression texts aside, which are the language's own).
#pragma once
#include <string_view>

namespace core {

// The fields the program reads and writes, table by table.
enum class DiskField {  // the disk table (and NEWUSER.DAT)
  Number,        // TNUM: the disk number as shown and searched
  Title,         // TITLE
  Code,          // CODE
  Remark,        // RMK
  SecondRemark,  // RMK2
  Count,         // COUNT: the sequence number tying the disk to its lines
  SpaceSummary,  // FREE
  FreeBytes,     // FREEZ
  Mark,          // FLAG: the Selector's mark
};
enum class LineField {  // the file-line table (and FEWUSER.DAT, TYPE.DAT)
  Text,   // L1: the file line
  Count,  // COUNT: its disk's sequence number
};
enum class TypeField {  // TYPE.DAT beyond the file-line fields
  Sorter,  // SORTER: the sort key of File Sorting
};
enum class StagingField {  // RED.STS
  Text,    // L1: a line of the listing, then its converted form
  Kind,    // DIT: the RecordKind
  Number,  // TNUM
  Count,   // COUNT
};
enum class ListField {  // FILELIST.DAT
  Line,    // FILE: a file line
  Number,  // TNU: its disk's number
};

// The entry table: beside each file line of a disk read with its folders,
// in the same order, what the line's columns cannot hold. See
// core/catalog_entries.h for how the two stay in step.
enum class EntryField {
  Count,   // COUNT: its disk's sequence number
  Kind,    // KIND: an EntryKind
  Line,    // SHORT: columns 1-12 of the file line it stands beside
  Size,    // SIZE: bytes, exact to the last of 64 bits
  Date,    // MDATE: the modification date, four-digit year
  Time,    // MTIME: its time of day, hh:mm:ss (local time, as DIR shows it)
  Length,  // NLEN: how many bytes of NAME this record holds
  Name,    // NAME: the real name as the file system has it (UTF-8, any
           // bytes); a folder line's path from the root, "/" after each
           // folder; a name longer than NAME goes on in More records
};

enum class SettingField {  // COLOUR.SET
  DataDrive,        // DAT
  BaseName,         // FNAME
  ReadDrive,        // RED
  AutoNumber,       // AUTO
  SaveData,         // SAV
  ExtendedMemory,   // ZWAP1: swap to extended memory
  KilobytesKept,    // ZWAPP: extended memory left to others
  TextColour,       // SYA
  TextBackground,   // SYAB
  InputColour,      // ENH
  InputBackground,  // BAK
  Border,           // BOR
  DateFormat,       // FORM
  FileOrder,        // OPT: the order a disk's lines are read in
  DiskCount,        // FILL
  NumberingMark,    // USET
  Tip1,             // TIP1 .. TIP6: the Quik Info lines, in order
  Tip2,
  Tip3,
  Tip4,
  Tip5,
  Tip6,
};
inline constexpr int kTips = 6;
// TIP1 for 0 .. TIP6 for 5.
constexpr SettingField tip_field(int i) { return static_cast<SettingField>(static_cast<int>(SettingField::Tip1) + i); }

enum class PrinterCodeField {  // PRINT.SET
  Elite,       // ELITE: 12 characters an inch
  Pica,        // PICA: 10 an inch
  Enlarged,    // DW
  DoubleHigh,  // DH: double high and wide
  Condensed,   // CONDEN
  Subscript,   // SU
  LineFeed,    // LF: n/72 inch line spacing
};

// The name each field is stored under.
std::string_view field_name(DiskField f);
std::string_view field_name(LineField f);
std::string_view field_name(TypeField f);
std::string_view field_name(StagingField f);
std::string_view field_name(ListField f);
std::string_view field_name(EntryField f);
std::string_view field_name(SettingField f);
std::string_view field_name(PrinterCodeField f);


}  // namespace core
