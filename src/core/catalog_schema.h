// The layouts of the catalogue tables, the work tables and the program's
// own tables, and the factory contents of the shipped ones.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/catalog_records.h"
#include "xbase/field.h"

namespace core {

// Widths the rest of the program relies on.
constexpr int kDiskNumberWidth = 4;   // TNUM, the disk number shown ("Vosk #")
constexpr int kTitleWidth = 21;       // TITLE
constexpr int kCodeWidth = 3;         // CODE
constexpr int kRemarkWidth = 65;      // RMK and RMK2
constexpr int kCountWidth = 7;        // sequence numbers given out to disks
// The highest COUNT the tables hold (kCountWidth digits), which the
// numbering mark, one above the highest in use, must stay below.
constexpr long kHighestCount = 9'999'999;
constexpr int kFreeWidth = 70;        // FREE, the space summary
constexpr int kFreezWidth = 15;       // free bytes: terabytes are stored exactly
constexpr int kMarkWidth = 1;         // FLAG
constexpr int kLineWidth = 72;        // a stored file line (L1)
constexpr int kStagingLineWidth = 80; // L1 of the staging table
constexpr int kKindWidth = 1;         // DIT of the staging table
constexpr int kSorterWidth = 13;      // SORTER of TYPE.DAT, File Sorting's key
// The settings record's.
constexpr int kDriveWidth = 1;        // DAT, RED: a drive letter
constexpr int kBaseNameWidth = 8;     // FNAME
constexpr int kAnswerWidth = 1;       // AUTO, SAV, ZWAP1: Y or N
constexpr int kKilobytesWidth = 3;    // ZWAPP
constexpr int kColourWidth = 2;       // SYA, SYAB, ENH, BAK, BOR: a colour letter or two
constexpr int kDateFormatWidth = 1;   // FORM
constexpr int kFileOrderWidth = 2;    // OPT
constexpr int kCounterWidth = 7;      // FILL, USET
constexpr int kTipWidth = 40;         // TIP1 .. TIP6
constexpr int kPrinterCodeWidth = 3;  // every field of PRINT.SET
// The entry table (catalog_records.h: EntryField).
constexpr int kEntryKindWidth = 1;    // KIND
constexpr int kShortNameWidth = 12;   // SHORT: columns 1-12 of the file line
constexpr int kFolderNameWidth = 8;   // a folder's entry: its name in columns 1-8 of the file line
constexpr int kSizeWidth = 19;        // SIZE: any size a file can have (2^63 - 1 bytes)
constexpr int kTimeWidth = 8;         // MTIME: hh:mm:ss
constexpr int kPieceLengthWidth = 3;  // NLEN
constexpr int kNamePieceWidth = 80;   // NAME: a name, or as much of it as one record holds

const xbase::Schema& disk_table_schema();       // NEWUSER.DAT and the disk table
const xbase::Schema& file_line_table_schema();  // FEWUSER.DAT and the file-line table
const xbase::Schema& staging_table_schema();    // RED.STS
const xbase::Schema& files_list_schema();       // FILELIST.DAT
const xbase::Schema& type_table_schema();       // TYPE.DAT
const xbase::Schema& entry_table_schema();      // the entry table (real names)
const xbase::Schema& settings_schema();         // COLOUR.SET (and COLOUR.OLD)
const xbase::Schema& printer_codes_schema();    // PRINT.SET

// The keys each catalogue index may be built on; the first is the one a new
// index gets. The file lines' index is always on COUNT; the disks' is on
// TNUM when the tables are made, afterwards on whatever the Indexing
// utility last built it on (its choices are these texts).
const std::vector<std::string>& file_line_index_keys();  // COUNT
const std::vector<std::string>& disk_index_keys();       // TNUM, TITLE, CODE, FREEZ
const std::vector<std::string>& entry_index_keys();      // COUNT
// The fields of disk_index_keys(), in that order.
inline constexpr std::array<DiskField, 4> kDiskIndexFields = {DiskField::Number, DiskField::Title, DiskField::Code,
                                                              DiskField::FreeBytes};

// Field name -> value for the one record of a shipped table.
struct FieldValue {
  std::string field;
  std::string text;  // numbers as their digits
};
const std::vector<FieldValue>& factory_settings();
const std::vector<FieldValue>& factory_printer_codes();

// A file that ships in the program directory: its name, layout and, for
// the one-record tables, that record.
struct ProgramFile {
  std::string name;
  const xbase::Schema* schema;
  const std::vector<FieldValue>* record;  // nullptr: shipped empty
};
const std::vector<ProgramFile>& program_files();

}  // namespace core
