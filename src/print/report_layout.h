// The lines of the Listing, the Catalog and the Files List, built from the
// fields as stored (fixed widths, trailing blanks kept: a report prints a
// field whole). Pure; the reports decide which line goes where.
#pragma once
#include <string>
#include <string_view>

namespace print::layout {

// Titles of the "Page" line, each with the blanks it is printed with.
inline constexpr std::string_view kListingTitle = "         Vellix Listing";
inline constexpr std::string_view kListingLaterFileTitle = "       Vellix Listing";
inline constexpr std::string_view kCatalogTitle = "         Vellix Catalog";
inline constexpr std::string_view kFilesFirstPrinterTitle = "      Vellix File Listing";
inline constexpr std::string_view kFilesLaterPrinterTitle = "       Vellix File Listing";
inline constexpr std::string_view kFilesFileTitle = "     Vellix File Listing";

inline constexpr std::string_view kListingHeading = "Vosk        Title         Code Remarks";
inline constexpr std::string_view kFilesHeading = "Vosk      File      Size      Date                 Description";

// The program as the footer line names it.
inline constexpr std::string_view kPrintedBy = "Printed by Vellix 2.10";

// "Page", the number right-aligned in 10 characters, the enlarged code
// (empty for a file) and the title.
std::string page_line(int page, std::string_view enlarged_code, std::string_view title);
// "As Of:" and the date at once.
std::string as_of_line(std::string_view date);
// `blanks` blanks, the program's name, then character 18 (the end of
// condensed print).
std::string footer_line(int blanks);

// The Listing's two lines of a disk: TNUM, TITLE, CODE and RMK with a
// blank between each (remarks from column 31, counted from 0); then RMK2
// under the remarks.
std::string listing_line(std::string_view tnum, std::string_view title, std::string_view code,
                         std::string_view rmk);
std::string listing_second_line(std::string_view rmk2);

// The Catalog's first line of a disk header, and its two captions.
std::string catalog_disk_line(std::string_view tnum, std::string_view title, std::string_view code);
inline constexpr std::string_view kCatalogRemarks = "                              Remarks";
inline constexpr std::string_view kCatalogFiles = "                               Files";

// A Files List line: the disk number, a blank, the file line; built in
// `out`, whose room is kept from line to line.
void files_list_line(std::string& out, std::string_view tnu, std::string_view file);
// The line after the Files List line of a file in a folder below the top
// one (a disk read with its folders): the folder's path under the file
// line's name, its end kept in the line's 72 columns.
std::string files_list_folder_line(std::string_view folder);

}  // namespace print::layout
