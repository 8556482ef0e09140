#include "print/chosen_disks.h"

#include <cmath>

#include "core/state.h"
#include "xbase/errors.h"

namespace print {

namespace {

const xbase::FieldInfo* needed(xbase::WorkArea& area, const char* name) {
  const xbase::FieldInfo* f = area.table().field(name);
  if (!f) throw xbase::Error(xbase::ErrorKind::UndefinedName, "Field not found:", name);
  return f;
}

}  // namespace

ChosenDisks::ChosenDisks(core::State& st)
    : disks(st.ws.area(core::Area::Disks)), lines(st.ws.area(core::Area::FileLines)) {
  TNUM_ = needed(disks, "TNUM");
  TITLE_ = needed(disks, "TITLE");
  CODE_ = needed(disks, "CODE");
  RMK_ = needed(disks, "RMK");
  RMK2_ = needed(disks, "RMK2");
  FREE_ = needed(disks, "FREE");
  FLAG_ = needed(disks, "FLAG");
  disk_COUNT_ = needed(disks, "COUNT");
  L1_ = needed(lines, "L1");
  line_COUNT_ = needed(lines, "COUNT");
}

long ChosenDisks::disk_count() const {
  return std::lround(xbase::parse_number(xbase::field_bytes(disks.record(), *disk_COUNT_)));
}

void ChosenDisks::seek_lines(long count) { lines.seek(xbase::Value::number(static_cast<double>(count))); }

bool ChosenDisks::on_line_of(long count) const {
  return !lines.eof() && std::lround(xbase::parse_number(xbase::field_bytes(lines.record(), *line_COUNT_))) == count;
}

}  // namespace print
