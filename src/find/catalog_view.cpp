#include "find/catalog_view.h"

#include <cmath>

#include "core/state.h"
#include "xbase/errors.h"

namespace vfind {

namespace {

const xb::FieldInfo& field_of(xb::WorkArea& a, const char* name) {
  const xb::FieldInfo* f = a.table().field(name);
  if (!f) throw xb::Error(xb::ErrorKind::UndefinedName, "Field not found:", name);
  return *f;
}

}  // namespace

CatalogView::CatalogView(core::State& s)
    : st(s),
      disks(s.ws.area(3)),
      lines(s.ws.area(2)),
      TNUM(field_of(disks, "TNUM")),
      TITLE(field_of(disks, "TITLE")),
      CODE(field_of(disks, "CODE")),
      RMK(field_of(disks, "RMK")),
      RMK2(field_of(disks, "RMK2")),
      FREE(field_of(disks, "FREE")),
      disk_COUNT(field_of(disks, "COUNT")),
      L1(field_of(lines, "L1")),
      line_COUNT(field_of(lines, "COUNT")) {}

long CatalogView::disk_count() const { return std::lround(xb::parse_number(disk(disk_COUNT))); }
long CatalogView::line_count() const { return std::lround(xb::parse_number(line(line_COUNT))); }

xb::Expression CatalogView::compile_on_lines(std::string_view text) {
  const int was = st.ws.current_number();
  st.ws.select(2);
  xb::Expression e = xb::Expression::compile(text, st.ws);
  st.ws.select(was);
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

}  // namespace vfind
