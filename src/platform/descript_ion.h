// DESCRIPT.ION, the file in which the shell keeps one description per file
// name of a directory: a name, a blank, tab or comma, then the description.
// A name may be put in double quotes when it holds blanks. Lines end with
// CR, LF or CR LF. Other programs keep extended information after a Ctrl-D
// on a line; only the text before it is the description. A Ctrl-Z is the
// end-of-file byte, but files written by hand or cut and pasted may hold
// one anywhere: the file is read to its true end and a Ctrl-Z is no part
// of any name or description. Both ndos (which shows the descriptions)
// and vellix (which writes them back) read the file here.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

struct DescriptionEntry {
  std::string name;           // as written (without its quotes)
  std::string text;           // the description: before any Ctrl-D, blanks and tabs trimmed
  std::string_view line;      // the whole line as it stands, without its line end
  std::string_view extended;  // from the Ctrl-D on (another program's information); empty when none
};

// Every line that names a file, in file order; lines without a name (empty
// lines, the end-of-file byte) are left out. The views point into `bytes`.
std::vector<DescriptionEntry> description_entries(std::string_view bytes);

// Upper-case name -> description. A name that appears twice keeps its
// first description.
std::map<std::string, std::string> read_descriptions(std::string_view bytes);

// Whether a file can be made in the directory: its file system is not
// mounted read-only (an optical disc, a write-protected card) and the
// program may write there.
bool can_write_in(const std::filesystem::path& dir);

// The description file `file` replaced by `bytes` (written beside it and
// put in place whole) and hidden, as the shell keeps it (`attrib +h`, and
// as that, a file that cannot be hidden is left shown). False when it
// could not be written; the old file is then as it was.
bool replace_description_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
