/*
 * Builds the help texts from string literals: a general page, or one page picked by the
 * subcommand's name. The shared options and the exit statuses are each kept once and joined into
 * the pages, so a change to either reaches each page that uses it. Nothing here looks at the
 * catalogue or at the parsed options, so a change in what a subcommand does has to be carried into
 * its wording by hand.
 */
#include "query/help.h"

namespace query {

namespace {

// Descriptions start after 18 characters, the width of the --catalog PATH column (2 + 14 + 2), and
// the criteria in the page for find keep to the same column. The block ends in one newline, so a
// page adds another where it wants a blank line after it.
constexpr const char* kCommon =
    "  --csv           comma-separated values (RFC 4180) with a header row\n"
    "  --json          one JSON object a line\n"
    "  --catalog PATH  the catalogue whose disk table is PATH (NAME.dat), not the one\n"
    "                  the settings in the program directory name\n"
    "  --threads N     scan the tables on at most N threads\n";

// list_disks and show_disk return the 0 and 1 told here. A disk shown without file lines still
// gives 0, since show_disk asks only whether a disk had the number.
constexpr const char* kStatus =
    "Exit status: 0 when something was found or listed, 1 when nothing was, 2 on an\n"
    "error (said in one line on standard error, naming the file).\n";

}  // namespace

// The first literal is made a std::string because + cannot join two char pointers. The heading
// before the shared options leaves out export, whose own page lists what it takes.
std::string overview_help() {
  return std::string(
             "Usage: vellix                the full-screen catalogue (an 80 x 25 terminal)\n"
             "       vellix list           every disk: number, title, code, sequence number,\n"
             "                             file count and free bytes\n"
             "       vellix show N         the disk numbered N, every field, and its file lines\n"
             "       vellix find --title|--number|--file|--desc|--date|--remark|--code|--free TEXT\n"
             "                             the disks or file lines the Find menu finds for TEXT\n"
             "       vellix export --format csv|json DIR\n"
             "                             the disk table and the file-line table into\n"
             "                             DIR/disks.csv and DIR/lines.csv (or .json)\n"
             "       vellix help SUBCOMMAND  a subcommand's options, with an example\n"
             "       vellix --version\n"
             "\n"
             "Options of list, show and find:\n") +
         kCommon +
         "\n"
         "The catalogue is the one the settings in $VELLIX_HOME (default\n"
         "~/.local/share/vellix) name. Queries read it while vellix runs on it and never\n"
         "write any of its files; text is UTF-8, aligned in columns on a terminal.\n" +
         kStatus;
}

// The name is compared exactly, so "List" matches no page and falls through to the end.
std::string subcommand_help(const std::string& subcommand) {
  if (subcommand == "list")
    return std::string(
               "Usage: vellix list [--csv|--json] [--catalog PATH] [--threads N]\n"
               "Every disk of the catalogue in the order the disk table holds them: its\n"
               "number, title, code, sequence number (count), the number of its file lines\n"
               "and its free space in bytes.\n\n") +
           kCommon + "\nExample:\n  vellix list --csv > disks.csv\n\n" + kStatus;
  // show_disk compares the whole number once the typed one is trimmed, so "show 1" passes over
  // disk 12, where a search for numbers holding 1 is described as finding it.
  if (subcommand == "show")
    return std::string(
               "Usage: vellix show N [--csv|--json] [--catalog PATH] [--threads N]\n"
               "The disk numbered N (every disk of that number, when it was typed twice):\n"
               "every field of its record, then its file lines (name, size, date,\n"
               "description) in the order they are stored; a disk read with its folders\n"
               "gives each line its exact size (bytes), time (modified), real name and folder\n"
               "as well. With --csv a row a file line, the disk's fields in front; with\n"
               "--json an object a disk, its lines under \"lines\".\n\n") +
           kCommon + "\nExample:\n  vellix show 12\n\n" + kStatus;
  // The wording makes --free a strict bound: with 100000, as in the example, a disk with exactly
  // 100000 bytes free is not promised.
  if (subcommand == "find")
    return std::string(
               "Usage: vellix find CRITERION TEXT [--csv|--json] [--catalog PATH] [--threads N]\n"
               "What the Find menu finds, with the same meaning: TEXT is looked for in the\n"
               "field, any case (the number as typed), its trailing blanks dropped.\n"
               "  --title TEXT    disks whose title holds TEXT\n"
               "  --number TEXT   disks whose number holds TEXT\n"
               "  --file TEXT     file lines whose name (columns 1-13) holds TEXT, or the real\n"
               "                  name of a file, the path of a folder (a disk read with its\n"
               "                  folders)\n"
               "  --desc TEXT     file lines whose description holds TEXT\n"
               "  --date TEXT     file lines whose date holds TEXT (-93, 12-31)\n"
               "  --remark TEXT   disks whose remarks hold TEXT\n"
               "  --code TEXT     disks whose code holds TEXT\n"
               "  --free BYTES    disks with more than BYTES free\n"
               "Disks are listed as vellix list lists them; file lines with their disk's\n"
               "number, title and count. Every disk: vellix list.\n\n") +
           kCommon + "\nExamples:\n  vellix find --file .zip\n  vellix find --free 100000 --json\n\n" + kStatus;
  // kCommon is not joined in, because this usage has --format in place of --csv and --json and no
  // --threads. Its own options are longer, so their descriptions start after 21 characters (2 + 17
  // + 2).
  if (subcommand == "export")
    return std::string(
               "Usage: vellix export --format csv|json DIR [--catalog PATH]\n"
               "The disk table into DIR/disks.csv and the file-line table into DIR/lines.csv\n"
               "(DIR/disks.json and DIR/lines.json with --format json): every field of every\n"
               "record under the table's field name, in the order the table holds them,\n"
               "deleted records left out; a text without its trailing blanks, a number as a\n"
               "number, an empty one as nothing (null). Disks read with their folders add\n"
               "DIR/entries.csv: a row a line of theirs (count, its place among the disk's\n"
               "lines, kind, bytes, modified, real name, folder). Each file is put in place\n"
               "whole.\n\n"
               "  --format csv|json  RFC 4180 with a header row, or one JSON object a line\n"
               "  --catalog PATH     as for list\n"
               "\nExample:\n  vellix export --format csv ~/catalogue\n\n") +
           kStatus;
  // Each page above has text, so an empty string tells the caller that the name has no page.
  return {};
}

}  // namespace query
