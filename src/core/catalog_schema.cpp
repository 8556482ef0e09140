#include "core/catalog_schema.h"

#include <type_traits>

#include "core/catalog_records.h"

namespace core {

using xbase::FieldType;

namespace {
xbase::FieldDef C(std::string_view name, int width) {
  return {std::string(name), FieldType::Character, static_cast<uint8_t>(width), 0};
}
xbase::FieldDef N(std::string_view name, int width) {
  return {std::string(name), FieldType::Numeric, static_cast<uint8_t>(width), 0};
}
template <class Field>
  requires std::is_enum_v<Field>
xbase::FieldDef C(Field f, int width) { return C(field_name(f), width); }
template <class Field>
  requires std::is_enum_v<Field>
xbase::FieldDef N(Field f, int width) { return N(field_name(f), width); }
}  // namespace

const xbase::Schema& disk_table_schema() {
  using F = DiskField;
  static const xbase::Schema s = {C(F::Number, kDiskNumberWidth),  C(F::Title, kTitleWidth),
                                  C(F::Code, kCodeWidth),          C(F::Remark, kRemarkWidth),
                                  C(F::SecondRemark, kRemarkWidth), N(F::Count, kCountWidth),
                                  C(F::SpaceSummary, kFreeWidth),  N(F::FreeBytes, kFreezWidth),
                                  C(F::Mark, kMarkWidth)};
  return s;
}

const xbase::Schema& file_line_table_schema() {
  static const xbase::Schema s = {C(LineField::Text, kLineWidth), N(LineField::Count, kCountWidth)};
  return s;
}

// The captured listing fills a staging record by position: L1 first, so a
// line's first 80 characters land in it.
const xbase::Schema& staging_table_schema() {
  using F = StagingField;
  static const xbase::Schema s = {C(F::Text, kStagingLineWidth), C(F::Kind, kKindWidth),
                                  C(F::Number, kDiskNumberWidth), N(F::Count, kCountWidth)};
  return s;
}

const xbase::Schema& files_list_schema() {
  static const xbase::Schema s = {C(ListField::Line, kLineWidth), C(ListField::Number, kDiskNumberWidth)};
  return s;
}

const std::vector<std::string>& file_line_index_keys() {
  static const std::vector<std::string> keys = {std::string(field_name(LineField::Count))};
  return keys;
}

const std::vector<std::string>& disk_index_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> names;
    for (DiskField f : kDiskIndexFields) names.emplace_back(field_name(f));
    return names;
  }();
  return keys;
}

const xbase::Schema& type_table_schema() {
  static const xbase::Schema s = {C(LineField::Text, kLineWidth), N(LineField::Count, kCountWidth),
                                  C(TypeField::Sorter, kSorterWidth)};
  return s;
}

const xbase::Schema& settings_schema() {
  static const xbase::Schema s = {
      C("DAT", 1),   C("FNAME", 8), C("RED", 1),   C("AUTO", 1),  C("SAV", 1),
      C("ZWAP1", 1), N("ZWAPP", 3), C("SYA", 2),   C("SYAB", 2),  C("ENH", 2),
      C("BAK", 2),   C("BOR", 2),   C("FORM", 1),  C("OPT", 2),   N("FILL", 7),
      N("USET", 7),  C("TIP1", 40), C("TIP2", 40), C("TIP3", 40), C("TIP4", 40),
      C("TIP5", 40), C("TIP6", 40)};
  return s;
}

const xbase::Schema& printer_codes_schema() {
  static const xbase::Schema s = {C("ELITE", 3), C("PICA", 3), C("DW", 3), C("DH", 3),
                               C("CONDEN", 3), C("SU", 3), C("LF", 3)};
  return s;
}

const std::vector<FieldValue>& factory_settings() {
  static const std::vector<FieldValue> v = {
      {"DAT", "Z"},   {"FNAME", "VOSKS"}, {"RED", "A"},  {"AUTO", "Y"}, {"SAV", "Y"},
      {"ZWAP1", "N"}, {"ZWAPP", "0"},     {"SYA", "W+"}, {"SYAB", "B"}, {"ENH", "N"},
      {"BAK", "W"},   {"BOR", "B"},       {"FORM", "A"}, {"OPT", "GN"}, {"FILL", "0"},
      {"USET", "0"},
      {"TIP1", "Add: insert a disk, press a key."},
      {"TIP2", "Find!: titles, names, dates, remarks."},
      {"TIP3", "Arrows move, Enter picks, Esc leaves."},
      {"TIP4", "PgDn ends a form or shows the next page."},
      {"TIP5", "Utilities: colours, drives, indexing."},
      {"TIP6", "F1 shows this box from any screen."},
  };
  return v;
}

// The common dot-matrix command set: ESC M elite, ESC P pica, SO enlarged
// (sent alone), ESC W double width, SI condensed, ESC S subscript, ESC A n/72
// line spacing.
const std::vector<FieldValue>& factory_printer_codes() {
  static const std::vector<FieldValue> v = {
      {"ELITE", "M"}, {"PICA", "P"},    {"DW", "\x0E"}, {"DH", "W"},
      {"CONDEN", "\x0F"}, {"SU", "S"}, {"LF", "A"},
  };
  return v;
}

const std::vector<ProgramFile>& program_files() {
  static const std::vector<ProgramFile> v = {
      {"COLOUR.SET", &settings_schema(), &factory_settings()},
      {"PRINT.SET", &printer_codes_schema(), &factory_printer_codes()},
      {"NEWUSER.DAT", &disk_table_schema(), nullptr},
      {"FEWUSER.DAT", &file_line_table_schema(), nullptr},
      {"RED.STS", &staging_table_schema(), nullptr},
      {"FILELIST.DAT", &files_list_schema(), nullptr},
      {"TYPE.DAT", &type_table_schema(), nullptr},
  };
  return v;
}

}  // namespace core
