// The file lines a file-line criterion finds, for every front that asks
// (the Find menu's FFOUND and the command line's `vellix find`), so that a
// criterion means the same wherever it is asked for.
//
// Every criterion's filter is scanned over the file lines as it always
// was. File Find! looks at the entry table as well: a line is found too
// when the real name of its entry holds the search text, or, for a folder
// line, the folder's path ("/Photos/2019/"), case-blind as the filter is
// (ASCII letters in either case; any other byte only as itself). The entry
// table is read once: the engine's search tests each record's piece of the
// name, and a name longer than NAME holds, which goes on in More records,
// is put together there and searched whole (the text may stand across the
// cut); an entry found is taken back to its line through the pairing that
// keeps the two tables in step (core/catalog_entries.h, core/paired_disks.h:
// one more scan of each table, for the disks of the names found): the k-th
// entry of a disk after its Top record stands beside the disk's k-th line.
// A disk whose entries do not pair up with its lines gives no line by a
// real name.
//
// Nothing here reads an index (the command line's reading has none): a
// disk's lines and entries in record order are its lines and entries in
// the order of their indexes, which keep equal COUNTs in record order.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/paired_disks.h"
#include "core/search_criteria.h"
#include "xbase/scan_result.h"
#include "xbase/value.h"

namespace xbase {
class WorkArea;
}

namespace core {

// The name of the variable that holds the search text of the real names.
inline constexpr std::string_view kNameTextVariable = "NAME_TEXT";

// The search text of the real names from SELECTN (code page 437, upper
// case as the criterion made it): its UTF-8, each backslash a slash, as
// the entry table writes paths ("\PHOTOS\" finds the folder "/Photos/").
std::string name_search_text(std::string_view selectn);
// The same from a text typed as UTF-8 (the command line): trailing blanks
// removed, ASCII letters upper-cased, each backslash a slash.
std::string name_search_text_of_utf8(std::string_view typed);

// What to look for.
struct LinesSought {
  const Search* search = nullptr;
  bool by_filter = true;  // false: the search text has no code page 437 form, so no line holds it
  // The entry table; nullptr when there is none (a disk's real names are
  // then not known).
  xbase::WorkArea* entries = nullptr;
  // The real names' search text (name_search_text), and the variable the
  // entries' workspace reads as NAME_TEXT, which is set to it.
  std::string name_text;
  xbase::Value* name_text_variable = nullptr;
  // When given, the disks paired with their entries are left here: those
  // of the names found, and with `pair_every_found_disk` those of every
  // line found (nothing is left when the catalogue has no entries or
  // none is to be paired). What pairs a name found with its line serves
  // the caller's entries too, each table scanned once for both.
  std::optional<PairedDisks>* pairs = nullptr;
  bool pair_every_found_disk = false;
};

// The lines found, as the engine's scan gives them: their record numbers
// in record order and the runs of COUNT along them. The areas do not move.
// The filter's faults are the engine's (xbase::Error).
xbase::ScanResult find_lines(xbase::WorkArea& lines, const LinesSought& sought);

}  // namespace core
