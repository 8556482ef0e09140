/*
 * Runs the Find menu: asks what to look for, positions the tables on the first match and hands
 * them to a browser. The search text travels in SELECTN, which must be set before the tables are
 * searched, and FILME carries the COUNT of the first disk. SELECTNUM first holds the menu choice
 * and afterwards tells the menu loop when nothing was found. After each criterion the tables are
 * opened again and the saved screen is put back, so the next choice starts afresh.
 */
#include <optional>
#include <string>
#include <utility>

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_tables.h"
#include "core/form.h"
#include "core/key_wait.h"
#include "core/lines_found.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "find/browser.h"
#include "find/catalog_view.h"
#include "find/criteria.h"
#include "find/find.h"
#include "platform/keys.h"

namespace find {

namespace {

// Lies outside the choices 1-9, so SELECTNUM can carry either without confusion.
constexpr int kNotFound = 20;

// The criterion's prompt in the message window, its field starting empty
// (blanks, or 0 for Space Find!). False when the user left it with Esc or
// typed nothing: nothing is searched.
bool ask(core::State& st, const Criterion& c) {
  core::WIN2(st);
  const int col = ask_column(c);
  // One blank parts question and field: after "Title?" at column c the field starts at c + 7.
  const int field_col = col + static_cast<int>(c.ask.size()) + 1;
  core::say(st, 11, col, c.ask);
  core::Form form(st);
  long bytes = 0;
  std::string typed(static_cast<size_t>(c.width), ' ');
  if (c.width == 0)
    form.get_number(11, field_col, bytes, "############");
  else
    form.get(11, field_col, typed);
  core::say_centred(st, 12, c.hint);
  // The fields were handed over before this, and their values are in bytes or typed only once
  // read() returns.
  st.BEE = form.read();
  if (c.width == 0) {
    st.AF = xbase::Value::number(static_cast<double>(bytes));
    if (st.BEE == platform::key::Esc || bytes == 0) return false;
    st.SELECTN = xbase::Value::text(space_search_text(bytes));
    return true;
  }
  st.AF = xbase::Value::text(typed);
  if (st.BEE == platform::key::Esc || base::trim(typed).empty()) return false;
  st.SELECTN = xbase::Value::text(search_text(c, typed));
  return true;
}

// The filter goes on before go_top(), so end of file there means that no disk matches. Otherwise
// the line table is brought to the first found disk's lines, as FOUND expects.
void search_disks(core::State& st, const Criterion& c, CatalogView& cat) {
  if (c.filter.empty())
    cat.disks.clear_filter();
  else
    cat.disks.set_filter(c.filter);
  core::WORK(st);
  cat.disks.go_top();
  if (cat.disks.eof()) {
    st.SELECTNUM = kNotFound;
    return;
  }
  if (c.working_twice) core::WORK(st);
  st.FILME = cat.disk_count();
  cat.lines.seek(xbase::Value::number(static_cast<double>(st.FILME)));
  FOUND(st, cat);
}

void search_lines(core::State& st, const Criterion& c, CatalogView& cat) {
  // Set ahead of the search because the criterion's filter reads ER as well as SELECTN.
  st.ER = xbase::Value::text(std::string(c.columns));
  FoundLines lines(cat);
  core::WORK(st);
  // The disks of the names found, paired by the find: the browser's real
  // names of those disks' lines come from there.
  std::optional<core::PairedDisks> pairs;
  const core::LinesSought sought{.search = &c,
                                 .by_filter = true,
                                 .entries = core::entries_open(st) ? &st.ws.area(core::Area::Entries) : nullptr,
                                 .name_text = core::name_search_text(st.SELECTN.text()),
                                 .name_text_variable = &st.name_text,
                                 .pairs = &pairs};
  xbase::ScanResult found = core::find_lines(cat.lines, sought);
  // Must come before go_top(): until the found lines are handed over no filter is in force, and
  // go_top() would stand on the table's first line, found or not.
  lines.set_found(std::move(found), std::move(pairs));
  lines.go_top();
  if (lines.eof()) {
    st.SELECTNUM = kNotFound;
    return;
  }
  core::WORK(st);
  st.FILME = cat.line_count();
  cat.find_disk(st.FILME);
  FFOUND(st, cat, lines);
}

void run_criterion(core::State& st, const Criterion& c) {
  if (c.choice == kAll) {
    st.SELECTN = xbase::Value::text("All");
  } else if (!ask(st, c)) {
    // SELECTNUM still holds the menu choice here, so giving up a question brings no "Not Found"
    // message.
    return;
  }
  // Made anew for each criterion, since the layouts hold only until FIND opens the tables again,
  // and the list of disks by COUNT belongs to one search.
  CatalogView cat(st);
  if (c.table == Searched::Disks)
    search_disks(st, c, cat);
  else
    search_lines(st, c, cat);
}

void draw_menu_box(core::State& st) {
  core::box(st, 5, 8, 15, 26);
  for (int row = 6; row <= 15; ++row) core::repeat(st, row, 27, 2, core::shade::Medium);
}

}  // namespace

void FIND(core::State& st) {
  core::select_area(st, core::Area::Disks);
  {
    // The block ends this view before the menu loop starts opening the tables again.
    CatalogView cat(st);
    cat.disks.go_top();
    if (cat.disks.eof()) {
      core::message_and_wait(st, "No Vosks To Find!", "{Returning To Main Menu}");
      return;
    }
  }
  draw_menu_box(st);
  for (;;) {
    core::blank(st, 24, 0, 75);
    st.SELECTNUM = 0;
    core::say(st, 5, 11, "}VellixFind!{");
    core::Menu menu(st);
    // Choice 1 stands on row 6 and choice 9 on row 14, inside the box.
    for (const Criterion& c : criteria()) menu.prompt(5 + c.choice, 9, base::pad_right(c.prompt, 17), base::pad_right(c.message, 64));
    core::repeat(st, 16, 9, 20, core::shade::Medium);
    st.SELECTNUM = menu.choose(1);
    if (st.BEE == platform::key::Esc) return;
    // Saved before the question, the browser or a message draws over the menu.
    const platform::Screen::Saved saved = st.con.screen().save();
    run_criterion(st, criterion(st.SELECTNUM));
    if (st.SELECTNUM == kNotFound) {
      core::blank(st, 24, 0, 75);
      core::message_and_wait(st, st.SELECTN.text() + " Not Found", "{Check Spelling}");
    }
    core::open_catalog_tables(st);
    st.con.screen().restore(saved);
  }
}

void link(core::State& st) { st.FIND = FIND; }

}  // namespace find
