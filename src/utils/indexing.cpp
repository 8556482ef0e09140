/*
 * Offers four keys for the disk table's index and rebuilds it on the one chosen. indexing() draws
 * the box and runs the menu over kChoices; the chosen row's key goes to index_disks(), which
 * builds the index and opens the disk table again.
 */
#include "utils/indexing.h"

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace utils {

namespace {

struct IndexChoice {
  const char* prompt;
  const char* message;
  core::DiskField key;
};

// Menu order: choice n takes element n - 1. The four prompts fill rows 13 to 16 inside the box, so
// another needs a taller box.
constexpr IndexChoice kChoices[] = {
    {"Vosk Number ", "Put File In Vosk Number Order", core::DiskField::Number},
    {"Title       ", "Put File In Alphabetical Order By Title", core::DiskField::Title},
    {"Code        ", "Put File In Code Order", core::DiskField::Code},
    {"Free Space  ", "Put File In Order Of Free Space", core::DiskField::FreeBytes},
};

}  // namespace

void index_disks(core::State& st, core::DiskField key) {
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  if (!disks.is_open())
    core::open_disks(st);
  const std::string index = core::index_file(core::on_drive(st.DD, st.TT));
  core::open_retrying(st, index, [&] { disks.index_on(core::field_name(key), core::resolve(st, index)); });
  core::open_disks(st);
}

void indexing(core::State& st) {
  core::box(st, 12, 18, 17, 31);
  core::shadow(st, 12, 18, 17, 31, core::shade::Solid);
  st.SELECTN = xbase::Value::number(0);
  core::say(st, 12, 20, "}Indexing{");
  core::Menu menu(st);
  int row = 13;
  for (const IndexChoice& c : kChoices) menu.prompt(row++, 19, c.prompt, base::pad_right(c.message, 64));
  const int choice = menu.choose(1);
  st.SELECTN = xbase::Value::number(choice);
  // 0 means no choice, and would index before the first element below.
  if (choice == 0) return;
  core::WORK(st);
  index_disks(st, kChoices[choice - 1].key);
}

}  // namespace utils
