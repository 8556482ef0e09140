// The Files List: every file line of the chosen disks gathered into
// FILELIST.DAT, put in order, and printed in pages with the disk number
// in front of each line.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "core/catalog_entries.h"
#include "core/entry_text.h"
#include "core/folder_lines.h"

#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/keys.h"
#include "print/chosen_disks.h"
#include "print/files_list_order.h"
#include "print/fixed_width.h"
#include "print/print_job.h"
#include "print/printer_sequences.h"
#include "print/report_layout.h"
#include "print/reports.h"
#include "xbase/dbf_table.h"

namespace print {

namespace {

constexpr const char* kScratchTable = "FILELIST.DAT";
constexpr int kFirstLine = 6;  // the line counter after a page heading
constexpr int kLastLine = 59;  // a page is full once the counter reaches it

// Whatever way the Files List is left, FILELIST.DAT is empty again. On
// the usual ways out the tables are also put back (RED.STS in area 1, the
// disk table with its index and the choice); that may ask the user about a
// missing file, so a fault on its way up only empties the scratch table.
class ScratchTable {
 public:
  explicit ScratchTable(core::State& st) : st_(st) {}
  ~ScratchTable() {
    if (done_) return;
    try {
      empty();
    } catch (const std::exception&) {
      // Already on the way out with another fault: that one is reported.
    }
  }
  // The clean-up of every ordinary end.
  void put_back() {
    done_ = true;
    empty();
    core::open_table(st_, core::Area::Work, "RED.STS");
    xbase::WorkArea& lines = st_.ws.area(core::Area::FileLines);
    if (lines.is_open()) lines.go_top();
    core::open_disks(st_);
    st_.ws.area(core::Area::Disks).set_filter(st_.FILT);
    st_.ws.area(core::Area::Disks).go_top();
  }

 private:
  void empty() {
    xbase::WorkArea& work = st_.ws.area(core::Area::Work);
    if (!work.is_open()) return;
    if (work.table().record_count() > 0) work.zap();
  }
  core::State& st_;
  bool done_ = false;
};

// "This May Take Up To n Minutes.": the count of chosen disks times 0.15,
// rounded. False for Esc.
bool estimate_accepted(core::State& st) {
  const long disks = st.ws.area(core::Area::Disks).count();
  const long minutes = (disks * 15 + 50) / 100;
  core::message_window(st, "This May Take Up To " + right_aligned(minutes, 3) + " Minutes.",
                       "{ESC=Exit    PageDown=Continue}");
  return core::key_wait(st, "") != platform::key::Esc;
}

// The countdown of lines while gathering, on the terminal a few times a
// second. The screen is brought up to date every few hundred lines: a
// million lines would otherwise spend more time counting down than
// gathering, and nobody sees the difference.
class Countdown {
 public:
  Countdown(core::State& st, long from) : st_(st), left_(from) {
    core::WIN2(st_);
    col_ = core::centre_col(12, 8);
    core::say(st_, 11, col_, "Files To Go:");
    core::say_centred(st_, 12, "Please Stand By...");
    show();
    st_.con.flush();
  }
  void step() {
    --left_;
    if (++steps_ % 512 != 0) return;
    show();
    const auto now = std::chrono::steady_clock::now();
    if (now - last_flush_ >= std::chrono::milliseconds(100)) {
      st_.con.flush();
      last_flush_ = now;
    }
  }
  ~Countdown() { show(); }

 private:
  void show() { core::say(st_, 11, col_ + 14, right_aligned(left_, 6)); }
  core::State& st_;
  long left_;
  long steps_ = 0;
  int col_ = 0;
  std::chrono::steady_clock::time_point last_flush_ = std::chrono::steady_clock::now();
};

// The folder of each gathered line of a disk read with its folders, which
// the list prints below the line: an index a line into the folders' paths
// (0 for none: the top folder's lines, those of a disk without folders).
struct GatheredFolders {
  std::vector<uint32_t> of_line;
  std::vector<std::string> paths = {std::string()};

  const std::string& of(size_t gathered) const { return paths[of_line[gathered]]; }
};

// Every file line of the chosen disks that does not begin with a blank,
// with its disk's number, into FILELIST.DAT, the disks in the order they
// are stored. The table is written whole and opened again in area 1. The
// folder lines of a disk read with its folders are no files: each file
// below one has its folder's path (its real one when the disk has its
// entries) in `folders` instead.
void gather(core::State& st, GatheredFolders& folders) {
  xbase::WorkArea& work = st.ws.area(core::Area::Work);
  const std::filesystem::path scratch = work.table().path();
  const std::string header = work.table().header_bytes();
  // The table is closed while it is written anew: its layout and one
  // record to fill are made first.
  const core::ListLayout layout(work);
  core::RecordBuilder<core::ListLayout> record(work.table(), layout);
  work.close();

  core::open_table(st, core::Area::Disks, core::on_drive(st.DD, st.SS));
  xbase::WorkArea& disk_table = st.ws.area(core::Area::Disks);
  disk_table.set_filter(st.FILT);
  disk_table.go_top();
  ChosenDisks disks(st);
  disks.lines.go_bottom();
  Countdown countdown(st, static_cast<long>(disks.lines.recno()));
  {
    xbase::DbfWriter writer(scratch, header);
    for (; !disk_table.eof(); disk_table.skip()) {
      record.set(core::ListField::Number, disks.disk().number());
      const long count = disks.seek_lines();
      std::optional<core::DiskEntries> entries;
      uint32_t folder = 0;
      for (; disks.on_line_of_disk(); disks.lines.skip()) {
        countdown.step();
        const std::string_view file_line = disks.line().text();
        if (core::is_folder_line(file_line)) {
          if (!entries) entries = core::DiskEntries::read(st, count);
          const core::LineEntry* e = entries->of_line(disks.lines.recno());
          folders.paths.push_back(e ? core::shown_folder(*e) : std::string(base::trim_right(file_line)));
          folder = static_cast<uint32_t>(folders.paths.size() - 1);
          continue;
        }
        if (file_line.empty() || file_line.front() == ' ') continue;
        record.set(core::ListField::Line, file_line);
        writer.add(record.bytes().data());
        folders.of_line.push_back(folder);
      }
    }
    writer.commit();
  }
  core::open_table(st, core::Area::Work, kScratchTable);
}

// The gathered lines in the list's order, read from FILELIST.DAT.
FilesListOrder sorted(core::State& st) {
  core::WORK(st);
  xbase::WorkArea& work = st.ws.area(core::Area::Work);
  const core::ListLayout layout(work);
  FilesListOrder order(layout[core::ListField::Line].def.length, layout[core::ListField::Number].def.length);
  order.reserve(work.lastrec());
  for (work.go_top(); !work.eof(); work.skip()) {
    const core::ListLine line(layout, work.record());
    order.add(line.line(), line.number());
  }
  order.sort();
  return order;
}

void write_files_list(core::State& st, PrintJob& job, const FilesListOrder& order, const GatheredFolders& folders) {
  const bool printer = job.to_printer();
  const std::string as_of = layout::as_of_line(core::today_text(st));
  const std::string code = printer ? enlarged(st) : std::string();
  const int footer_blanks = printer ? 10 : 9;
  auto heading_rest = [&] {
    job.line(as_of);
    job.line(" ");
    job.line(layout::kFilesHeading);
  };
  int page = 1, line = kFirstLine;
  job.new_line();
  job.new_line();
  if (printer) {
    job.line(elite(st));
    job.line(layout::page_line(page, code, layout::kFilesFirstPrinterTitle));
  } else {
    job.line(layout::page_line(page, code, layout::kFilesFileTitle));
  }
  heading_rest();

  const size_t lines = order.size();
  std::string text;
  auto end_page = [&](bool more) {
    for (; line <= kLastLine; ++line) job.line(" ");
    job.line(layout::footer_line(footer_blanks));
    ++page;
    if (!more) return;
    job.form_feed();
    line = kFirstLine;
    job.new_line();
    job.new_line();
    if (printer) {
      job.line(elite(st) + layout::page_line(page, code, layout::kFilesLaterPrinterTitle));
    } else {
      job.new_line();
      job.line(layout::page_line(page, code, layout::kFilesFileTitle));
    }
    heading_rest();
  };
  for (size_t i = 0; i < lines && !job.stop_pending(); ++i) {
    // A file in a folder below the top one has its folder's path on the
    // line after it, on the same page.
    const std::string& folder = folders.of(order.gathered(i));
    if (!folder.empty() && line + 1 >= kLastLine) end_page(true);
    layout::files_list_line(text, order.number(i), order.key(i));
    job.line(text);
    ++line;
    if (!folder.empty()) {
      job.line(layout::files_list_folder_line(folder));
      ++line;
    }
    const bool more = i + 1 < lines;
    if (line >= kLastLine || !more) end_page(more);
    job.pause_check();
  }
  if (printer)
    job.form_feed();
  else
    job.new_line();
}

}  // namespace

void FILELST(core::State& st) {
  core::WORK(st);
  core::open_table(st, core::Area::Work, kScratchTable);
  ScratchTable scratch(st);
  core::select_area(st, core::Area::Disks);
  if (!estimate_accepted(st)) {
    scratch.put_back();
    return;
  }
  const bool answered = printer_or_file(st, 2);
  const std::string answer = st.PR.text();
  const bool to_printer = printer_answer(st);
  const bool to_file = !answer.empty() && (answer[0] == 'F' || answer[0] == 'f');
  // Any other answer prints nothing, so nothing is gathered for it either.
  if (answered && (to_printer || to_file)) {
    GatheredFolders folders;
    gather(st, folders);
    const FilesListOrder order = sorted(st);
    if (std::unique_ptr<PrintJob> job = start_report(st, to_printer, "FILELIST")) {
      write_files_list(st, *job, order, folders);
      job->finish();
    }
  }
  scratch.put_back();
}

}  // namespace print
