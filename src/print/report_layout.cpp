/*
 * Joins disk fields and fixed blanks into report lines, neither trimming nor padding those fields,
 * so columns line up only when callers pass full widths. files_list_line refills the caller's
 * string; the others return a new one.
 */
#include "print/report_layout.h"

#include "core/entry_text.h"
#include "print/fixed_width.h"

namespace print::layout {

std::string page_line(int page, std::string_view enlarged_code, std::string_view title) {
  std::string line = "Page" + right_aligned(page, 10);
  line += enlarged_code;
  line += title;
  return line;
}

std::string as_of_line(std::string_view date) { return "As Of:" + std::string(date); }

std::string footer_line(int blanks) {
  std::string line(static_cast<size_t>(blanks), ' ');
  line += kPrintedBy;
  line += '\x12';
  return line;
}

std::string listing_line(std::string_view tnum, std::string_view title, std::string_view code,
                         std::string_view rmk) {
  std::string line;
  line.reserve(96);
  line.append(tnum).append(" ").append(title).append(" ").append(code).append(" ").append(rmk);
  return line;
}

// The 31 blanks span TNUM, TITLE, CODE and the blank after each; a change to those widths must
// change this count.
std::string listing_second_line(std::string_view rmk2) { return std::string(31, ' ') + std::string(rmk2); }

std::string catalog_disk_line(std::string_view tnum, std::string_view title, std::string_view code) {
  std::string line = "Vosk: ";
  line.append(tnum).append(" Title: ").append(title).append(" Code: ").append(code);
  return line;
}

void files_list_line(std::string& out, std::string_view tnu, std::string_view file) {
  // `file` must not view `out`, which is overwritten before `file` is appended.
  out.assign(tnu).append(" ").append(file);
}

std::string files_list_folder_line(std::string_view folder) { return std::string(5, ' ') + core::fit_end(folder, 72); }

}  // namespace print::layout
