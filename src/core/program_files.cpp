/*
 * Creates each listed table from its schema and, where the list gives one, appends a single record
 * built from factory texts.
 */
#include "core/program_files.h"

#include <stdexcept>
#include <string>

#include "core/catalog_records.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace core {

void write_program_file(const std::filesystem::path& dir, const ProgramFile& file) {
  const auto path = dir / file.name;
  xbase::DbfTable::create(path, *file.schema);
  if (!file.record) return;
  xbase::DbfTable table(path);
  // Starts from the blank record, so a field the factory list does not name stays blank.
  std::string record(table.blank_record(), table.record_length());
  for (const auto& fv : *file.record) {
    const xbase::FieldInfo& f = required_field(table, fv.field);
    if (f.def.type == xbase::FieldType::Numeric) {
      // std::stod throws on a text that does not begin with a number, an empty one included.
      xbase::store_value(record.data(), f, xbase::Value::number(std::stod(fv.text)));
    } else {
      // A text exactly as long as the field passes.
      if (fv.text.size() > f.def.length)
        throw xbase::Error(xbase::ErrorKind::Database, "factory value too wide for " + file.name, fv.field);
      xbase::store_value(record.data(), f, xbase::Value::text(fv.text));
    }
  }
  table.append(record.data());
}

void write_program_files(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const auto& file : program_files()) write_program_file(dir, file);
}

}  // namespace core
