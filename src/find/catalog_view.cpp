#include "find/catalog_view.h"

#include <algorithm>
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

long CatalogView::count_value(double number) { return std::lround(number); }
long CatalogView::disk_count() const { return count_value(xbase::parse_number(disk(disk_COUNT))); }
long CatalogView::line_count() const { return count_value(xbase::parse_number(line(line_COUNT))); }

xbase::Expression CatalogView::compile_on_lines(std::string_view text) {
  const core::Area was = core::current_area(st);
  core::select_area(st, core::Area::FileLines);
  xbase::Expression e = xbase::Expression::compile(text, st.ws);
  core::select_area(st, was);
  return e;
}

void CatalogView::find_disk(long count) {
  if (!mapped_) {
    const bool hide_deleted = st.ws.deleted_hidden();
    disk_of_count_.reserve(disks.lastrec());
    for (uint32_t r = 1; r <= disks.lastrec(); ++r) {
      disks.go_to(r);
      if (!(hide_deleted && disks.deleted())) disk_of_count_.emplace_back(disk_count(), r);
    }
    if (!std::is_sorted(disk_of_count_.begin(), disk_of_count_.end()))
      std::sort(disk_of_count_.begin(), disk_of_count_.end());
    mapped_ = true;
  }
  auto it = std::lower_bound(disk_of_count_.begin(), disk_of_count_.end(), std::pair<long, uint32_t>{count, 0});
  disks.go_to(it == disk_of_count_.end() || it->first != count ? 0 : it->second);
}

}  // namespace find
