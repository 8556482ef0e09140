/*
 * Turns a field enum into its stored name: each overload picks its table's array, and the enum's
 * value is the index into it. Only position links the two, so an enumerator added, removed or
 * moved needs the same change in its array.
 */
#include "core/table_fields.h"

#include <array>
#include <cstddef>

namespace core {

namespace {

// In the order of their enums.
constexpr std::array<std::string_view, 9> kDiskNames = {"TNUM", "TITLE", "CODE", "RMK", "RMK2",
                                                        "COUNT", "FREE", "FREEZ", "FLAG"};
constexpr std::array<std::string_view, 2> kLineNames = {"L1", "COUNT"};
constexpr std::array<std::string_view, 1> kTypeNames = {"SORTER"};
constexpr std::array<std::string_view, 4> kStagingNames = {"L1", "DIT", "TNUM", "COUNT"};
constexpr std::array<std::string_view, 2> kListNames = {"FILE", "TNU"};
constexpr std::array<std::string_view, 8> kEntryNames = {"COUNT", "KIND", "SHORT", "SIZE",
                                                         "MDATE", "MTIME", "NLEN",  "NAME"};
// tip_field(i) adds i to Tip1, which is 16, so TIP1 to TIP6 must stay together in order at 16 to
// 21.
constexpr std::array<std::string_view, 22> kSettingNames = {
    "DAT", "FNAME", "RED", "AUTO", "SAV",  "ZWAP1", "ZWAPP", "SYA",  "SYAB", "ENH",  "BAK",
    "BOR", "FORM",  "OPT", "FILL", "USET", "TIP1",  "TIP2",  "TIP3", "TIP4", "TIP5", "TIP6"};
constexpr std::array<std::string_view, 7> kPrinterCodeNames = {"ELITE", "PICA", "DW", "DH", "CONDEN", "SU", "LF"};

template <size_t N, class Field>
std::string_view name_in(const std::array<std::string_view, N>& names, Field f) {
  // at() checks the range: tip_field(6) gives 22, one past the last setting name, and throws
  // std::out_of_range instead of reading beyond the array.
  return names.at(static_cast<size_t>(f));
}

}  // namespace

std::string_view field_name(DiskField f) { return name_in(kDiskNames, f); }
std::string_view field_name(LineField f) { return name_in(kLineNames, f); }
std::string_view field_name(TypeField f) { return name_in(kTypeNames, f); }
std::string_view field_name(StagingField f) { return name_in(kStagingNames, f); }
std::string_view field_name(ListField f) { return name_in(kListNames, f); }
std::string_view field_name(EntryField f) { return name_in(kEntryNames, f); }
std::string_view field_name(SettingField f) { return name_in(kSettingNames, f); }
std::string_view field_name(PrinterCodeField f) { return name_in(kPrinterCodeNames, f); }

}  // namespace core
