/*
 * Builds, each on its first use, the field lists of the tables, the keys their indexes may be
 * built on and the factory contents of the shipped settings and printer codes. Every accessor
 * hands out a reference to one function-local constant, so callers share the same object and may
 * keep its address. The field lists, the index keys and the factory records take their field names
 * from field_name(), so they agree on spelling. A last list ties file names to these layouts and
 * records by pointer.
 */
#include "core/catalog_schema.h"

#include <type_traits>

#include "core/catalog_records.h"

namespace core {

using xbase::FieldType;

namespace {
// The width is narrowed to one byte, so it must stay within 255; 256 would silently become 0. The
// widest field built here is 80.
xbase::FieldDef C(std::string_view name, int width) {
  return {std::string(name), FieldType::Character, static_cast<uint8_t>(width), 0};
}
xbase::FieldDef N(std::string_view name, int width) {
  return {std::string(name), FieldType::Numeric, static_cast<uint8_t>(width), 0};
}
// Takes the name from the field's enum value and passes it to the overload above. The constraint
// keeps this template to enums, so a plain text name still reaches that overload.
template <class Field>
  requires std::is_enum_v<Field>
xbase::FieldDef C(Field f, int width) { return C(field_name(f), width); }
template <class Field>
  requires std::is_enum_v<Field>
xbase::FieldDef N(Field f, int width) { return N(field_name(f), width); }
// No width is asked for, since a DBF date is eight characters, YYYYMMDD.
template <class Field>
  requires std::is_enum_v<Field>
xbase::FieldDef D(Field f) { return {std::string(field_name(f)), FieldType::Date, 8, 0}; }
}  // namespace

const xbase::Schema& disk_table_schema() {
  using F = DiskField;
  // The order and widths here are the record layout on disk, so changing either makes existing
  // tables differ from it. The fields add up to 251 characters, and DBF puts one deletion mark
  // before them.
  static const xbase::Schema s = {C(F::Number, kDiskNumberWidth),  C(F::Title, kTitleWidth),
                                  C(F::Code, kCodeWidth),          C(F::Remark, kRemarkWidth),
                                  C(F::SecondRemark, kRemarkWidth), N(F::Count, kCountWidth),
                                  C(F::SpaceSummary, kFreeWidth),  N(F::FreeBytes, kFreezWidth),
                                  C(F::Mark, kMarkWidth)};
  return s;
}

const xbase::Schema& file_line_table_schema() {
  // COUNT's seven digits are what bounds kHighestCount at 9,999,999; widen one only with the
  // other.
  static const xbase::Schema s = {C(LineField::Text, kLineWidth), N(LineField::Count, kCountWidth)};
  return s;
}

// The captured listing fills a staging record by position: L1 first, so a
// line's first 80 characters land in it.
const xbase::Schema& staging_table_schema() {
  using F = StagingField;
  // L1 is eight characters wider here than in the file-line table, so text over 72 characters does
  // not fit there whole.
  static const xbase::Schema s = {C(F::Text, kStagingLineWidth), C(F::Kind, kKindWidth),
                                  C(F::Number, kDiskNumberWidth), N(F::Count, kCountWidth)};
  return s;
}

const xbase::Schema& entry_table_schema() {
  using F = EntryField;
  // NAME takes 80 characters, so a name of 200 cannot fit in one record. COUNT must stay a field
  // of this table, because its index is built on it.
  static const xbase::Schema s = {N(F::Count, kCountWidth),          C(F::Kind, kEntryKindWidth),
                                  C(F::Line, kShortNameWidth),       N(F::Size, kSizeWidth),
                                  D(F::Date),                        C(F::Time, kTimeWidth),
                                  N(F::Length, kPieceLengthWidth),   C(F::Name, kNamePieceWidth)};
  return s;
}

const xbase::Schema& files_list_schema() {
  // Both widths match the file-line text and the disk number, so either value fits here uncut.
  static const xbase::Schema s = {C(ListField::Line, kLineWidth), C(ListField::Number, kDiskNumberWidth)};
  return s;
}

const std::vector<std::string>& file_line_index_keys() {
  // Must not be empty: a rebuild falls back on the first key when the old index header names none
  // from this list.
  static const std::vector<std::string> keys = {std::string(field_name(LineField::Count))};
  return keys;
}

const std::vector<std::string>& entry_index_keys() {
  static const std::vector<std::string> keys = {std::string(field_name(EntryField::Count))};
  return keys;
}

const std::vector<std::string>& disk_index_keys() {
  // Filled once from kDiskIndexFields, whose order decides the default: the disk number comes
  // first, so a missing index is built on it. A damaged one whose header still names the title
  // keeps the title.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> names;
    for (DiskField f : kDiskIndexFields) names.emplace_back(field_name(f));
    return names;
  }();
  return keys;
}

const xbase::Schema& type_table_schema() {
  // Starts with the same two fields, in the same order and widths, as the file-line table, and
  // adds the sort key after them.
  static const xbase::Schema s = {C(LineField::Text, kLineWidth), N(LineField::Count, kCountWidth),
                                  C(TypeField::Sorter, kSorterWidth)};
  return s;
}

const xbase::Schema& settings_schema() {
  using F = SettingField;
  // A field added or renamed here needs its counterpart in factory_settings(), which pairs values
  // with fields by name.
  static const xbase::Schema s = {
      C(F::DataDrive, kDriveWidth),       C(F::BaseName, kBaseNameWidth),     C(F::ReadDrive, kDriveWidth),
      C(F::AutoNumber, kAnswerWidth),     C(F::SaveData, kAnswerWidth),       C(F::ExtendedMemory, kAnswerWidth),
      N(F::KilobytesKept, kKilobytesWidth), C(F::TextColour, kColourWidth),   C(F::TextBackground, kColourWidth),
      C(F::InputColour, kColourWidth),    C(F::InputBackground, kColourWidth), C(F::Border, kColourWidth),
      C(F::DateFormat, kDateFormatWidth), C(F::FileOrder, kFileOrderWidth),   N(F::DiskCount, kCounterWidth),
      N(F::NumberingMark, kCounterWidth), C(F::Tip1, kTipWidth),              C(F::Tip2, kTipWidth),
      C(F::Tip3, kTipWidth),              C(F::Tip4, kTipWidth),              C(F::Tip5, kTipWidth),
      C(F::Tip6, kTipWidth)};
  return s;
}

const xbase::Schema& printer_codes_schema() {
  using F = PrinterCodeField;
  // Each code has room for three characters, and the factory texts use one.
  static const xbase::Schema s = {C(F::Elite, kPrinterCodeWidth),     C(F::Pica, kPrinterCodeWidth),
                                  C(F::Enlarged, kPrinterCodeWidth),  C(F::DoubleHigh, kPrinterCodeWidth),
                                  C(F::Condensed, kPrinterCodeWidth), C(F::Subscript, kPrinterCodeWidth),
                                  C(F::LineFeed, kPrinterCodeWidth)};
  return s;
}

namespace {
// Pairs a text with the field's table name; nothing checks here that the text fits the field's
// width.
template <class Field>
FieldValue value(Field f, std::string text) {
  return {std::string(field_name(f)), std::move(text)};
}
}  // namespace

const std::vector<FieldValue>& factory_settings() {
  using F = SettingField;
  // Numeric fields are given as digits too. Texts must keep within the schema's widths: Tip4 is
  // exactly 40 characters, all that kTipWidth allows.
  static const std::vector<FieldValue> v = {
      value(F::DataDrive, "Z"),       value(F::BaseName, "VOSKS"),    value(F::ReadDrive, "A"),
      value(F::AutoNumber, "Y"),      value(F::SaveData, "Y"),        value(F::ExtendedMemory, "N"),
      value(F::KilobytesKept, "0"),   value(F::TextColour, "W+"),     value(F::TextBackground, "B"),
      value(F::InputColour, "N"),     value(F::InputBackground, "W"), value(F::Border, "B"),
      value(F::DateFormat, "A"),      value(F::FileOrder, "GN"),      value(F::DiskCount, "0"),
      value(F::NumberingMark, "0"),
      value(F::Tip1, "Add: insert a disk, press a key."),
      value(F::Tip2, "Find!: titles, names, dates, remarks."),
      value(F::Tip3, "Arrows move, Enter picks, Esc leaves."),
      value(F::Tip4, "PgDn ends a form or shows the next page."),
      value(F::Tip5, "Utilities: colours, drives, indexing."),
      value(F::Tip6, "F1 shows this box from any screen."),
  };
  return v;
}

// The common dot-matrix command set: ESC M elite, ESC P pica, SO enlarged
// (sent alone), ESC W double width, SI condensed, ESC S subscript, ESC A n/72
// line spacing.
const std::vector<FieldValue>& factory_printer_codes() {
  using F = PrinterCodeField;
  // The letters are stored without their ESC, while SO and SI are stored as the control bytes
  // themselves. A hex escape takes in every hex digit after it, so a letter such as A cannot
  // directly follow \x0E in the same literal.
  static const std::vector<FieldValue> v = {
      value(F::Elite, "M"),         value(F::Pica, "P"),      value(F::Enlarged, "\x0E"), value(F::DoubleHigh, "W"),
      value(F::Condensed, "\x0F"), value(F::Subscript, "S"), value(F::LineFeed, "A"),
  };
  return v;
}

const std::vector<ProgramFile>& program_files() {
  // The pointers stay good because they lead to function-local constants that are finished before
  // this list is, and so destroyed after it. A null record marks a table shipped empty; only the
  // two .SET files carry one.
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
