// The reports of the Lists&Labels menu: the Listing and the Catalog (two
// lines per disk; a disk's header, its file lines and its space summary),
// and the Files List (every file line of the chosen disks in one sorted
// list). Each asks whether to print or write its file first.
//
// Called by the menu with the disk table current, filtered to the chosen
// disks and on the first of them (FILME its COUNT), the file-line table
// open with its index and the printer codes loaded; the menu opens the
// tables again afterwards.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace core {
struct State;
}

namespace print {

class PrintJob;
class ChosenDisks;

void print_listing(core::State& st);
void print_catalog(core::State& st);
void FILELST(core::State& st);

// The printer-or-file question: PR pre-set to "P", "{P}rinter Or {F}ile?"
// with its one-character field and "{P or F}" under it (centred on its
// length plus `hint_extra`). False for Esc; the answer is in PR.
bool printer_or_file(core::State& st, int hint_extra = 0);
// The answer was P or p.
bool printer_answer(const core::State& st);

// The report file on the data drive: "DD:NAME", ".TXT" added when the
// name has no extension.
std::string report_file(std::string_view drive, std::string_view name);

// The job the answer asks for: the printer, or the report file `name` on
// the data drive (nullptr when the file cannot be made; already said).
std::unique_ptr<PrintJob> start_report(core::State& st, bool to_printer, std::string_view name);

// The pages themselves, from the current disk on (the Listing and the
// Catalog), to the job, up to the form feed or the line breaks that end
// them; the job is not finished here.
void write_listing(core::State& st, PrintJob& job, ChosenDisks& disks);
void write_catalog(core::State& st, PrintJob& job, ChosenDisks& disks);

}  // namespace print
