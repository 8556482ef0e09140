#include "find/catalog_view.h"

#include <cmath>

#include "core/catalog_tables.h"
#include "core/state.h"
#include "xbase/errors.h"

namespace find {

namespace {

const xbase::FieldInfo& field_of(xbase::WorkArea& a, const char* name) {
  const xbase::FieldInfo* f = a.table().field(name);
  if (!f) throw xbase::Error(xbase::ErrorKind::UndefinedName, "Field not found:", name);
  return *f;
}

}  // namespace

CatalogView::CatalogView(core::State& s)
    : st(s),
      disks(s.ws.area(core::Area::Disks)),
      lines(s.ws.area(core::Area::FileLines)),
      TNUM(field_of(disks, "TNUM")),
      TITLE(field_of(disks, "TITLE")),
      CODE(field_of(disks, "CODE")),
      RMK(field_of(disks, "RMK")),
      RMK2(field_of(disks, "RMK2")),
      FREE(field_of(disks, "FREE")),
      disk_COUNT(field_of(disks, "COUNT")),
      L1(field_of(lines, "L1")),
      line_COUNT(field_of(lines, "COUNT")) {}

long CatalogView::disk_count() const { return std::lround(xbase::parse_number(disk(disk_COUNT))); }
long CatalogView::line_count() const { return std::lround(xbase::parse_number(line(line_COUNT))); }

xbase::Expression CatalogView::compile_on_lines(std::string_view text) {
  const core::Area was = core::current_area(st);
  core::select_area(st, core::Area::FileLines);
  xbase::Expression e = xbase::Expression::compile(text, st.ws);
  core::select_area(st, was);
  return e;
}

void CatalogView::find_disk(long count) {
  if (!mapped_) {
    for (disks.go_top(); !disks.eof(); disks.skip()) disk_of_count_.try_emplace(disk_count(), disks.recno());
    mapped_ = true;
  }
  auto it = disk_of_count_.find(count);
  disks.go_to(it == disk_of_count_.end() ? 0 : it->second);
}

}  // namespace find
