// The work areas the program gives its tables, fixed for the whole run.
#pragma once

namespace core {

enum class Area : int {
  Work = 1,          // the work tables: RED.STS, FILELIST.DAT while the Files List runs
  FileLines = 2,     // the file-line table (TYPE.DAT while File Sorting runs)
  Disks = 3,         // the disk table; current whenever a subsystem is entered and left
  Settings = 4,      // COLOUR.SET, open for the whole run
  PrinterCodes = 5,  // PRINT.SET while printing or setting printer codes
  Entries = 6,       // the entry table, beside the file lines (open with them)
  OldFiles = 9,      // the old tables an upgrade reads
  Spare = 10,        // COLOUR.OLD while the settings are imported
};

}  // namespace core
