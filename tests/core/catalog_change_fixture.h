// A program directory with the catalogue VOSKS on drive C open in areas 2
// and 3, and one change of it: what the change tests and the tests of
// reading beside a change share.
#pragma once
#include <filesystem>

#include "core/catalog_change.h"
#include "core/state.h"
#include "startup_fixture.h"

namespace core_test {

struct CatalogChangeFixture : ProgramDirFixture {
  fs::path disks = dir / "drives/C/VOSKS.dat", lines = dir / "drives/C/FOSKS.dat";
  fs::path journal = dir / "CHANGE.JNL";

  void open_catalog() {
    st().ws.area(core::Area::FileLines).use(lines, {dir / "drives/C/FOSKS.NTX"});
    st().ws.area(core::Area::Disks).use(disks, {dir / "drives/C/VOSKS.NTX"});
  }
  // A disk of COUNT 3 with one line, and disk 1 with its line deleted.
  void change() {
    xbase::WorkArea& l = st().ws.area(core::Area::FileLines);
    xbase::WorkArea& d = st().ws.area(core::Area::Disks);
    d.append_blank();
    d.replace("COUNT", xbase::Value::number(3));
    l.append_blank();
    l.replace("COUNT", xbase::Value::number(3));
    d.go_to(1);
    d.delete_record();
    l.go_to(1);
    l.delete_record();
  }
};

}  // namespace core_test
