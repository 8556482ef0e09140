// A NameScope over plain record buffers, for the expression tests: one or
// more areas (the first is the current one) and a few variables.
#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "xbase/field.h"
#include "xbase/name_scope.h"
#include "xbase/value.h"

namespace expr_test {

class FakeScope : public xbase::NameScope {
 public:
  // Areas are named by alias; the first added is the current area.
  void add_area(const std::string& alias, const xbase::Schema& fields) {
    Area& a = areas_[alias];
    a.fields = fields;
    uint32_t offset = 1;
    for (const xbase::FieldDef& f : fields) {
      a.offsets.push_back(offset);
      offset += f.length;
    }
    a.record.assign(offset, ' ');
    a.current = a.record.data();
    if (current_.empty()) current_ = alias;
  }

  // Stores `text` in the field of the area: numbers right-aligned, the rest
  // left-aligned and blank-padded, as a table would hold them.
  void set(const std::string& field, const std::string& text, const std::string& alias = {}) {
    Area& a = areas_.at(alias.empty() ? current_ : alias);
    for (size_t i = 0; i < a.fields.size(); ++i) {
      if (a.fields[i].name != field) continue;
      size_t width = a.fields[i].length;
      std::string cell = text.substr(0, width);
      cell = a.fields[i].type == xbase::FieldType::Numeric ? std::string(width - cell.size(), ' ') + cell
                                                         : cell + std::string(width - cell.size(), ' ');
      a.record.replace(a.offsets[i], width, cell);
      return;
    }
    throw std::out_of_range("no field " + field);
  }

  xbase::Value& var(const std::string& name) { return vars_[name]; }

  int field_lookups = 0;
  int variable_lookups = 0;

  std::optional<xbase::FieldBinding> field(std::string_view alias, std::string_view name) override {
    ++field_lookups;
    auto area = areas_.find(alias.empty() ? current_ : std::string(alias));
    if (area == areas_.end()) return std::nullopt;
    const Area& a = area->second;
    for (size_t i = 0; i < a.fields.size(); ++i) {
      if (a.fields[i].name != name) continue;
      xbase::FieldBinding b;
      b.record = &a.current;
      b.offset = a.offsets[i];
      b.length = a.fields[i].length;
      b.decimals = a.fields[i].decimals;
      b.type = a.fields[i].type;
      return b;
    }
    return std::nullopt;
  }

  const xbase::Value* variable(std::string_view name) override {
    ++variable_lookups;
    auto it = vars_.find(std::string(name));
    return it == vars_.end() ? nullptr : &it->second;
  }

 private:
  struct Area {
    xbase::Schema fields;
    std::vector<uint32_t> offsets;
    std::string record;
    const char* current = nullptr;
  };
  std::map<std::string, Area> areas_;
  std::string current_;
  std::map<std::string, xbase::Value> vars_;
};

// The tables of the catalogue, as far as the expressions read them.
inline const xbase::Schema kDiskFields = {
    {"TNUM", xbase::FieldType::Character, 4, 0},   {"TITLE", xbase::FieldType::Character, 21, 0},
    {"CODE", xbase::FieldType::Character, 3, 0},   {"RMK", xbase::FieldType::Character, 65, 0},
    {"RMK2", xbase::FieldType::Character, 65, 0},  {"COUNT", xbase::FieldType::Numeric, 7, 0},
    {"FREE", xbase::FieldType::Character, 70, 0},  {"FREEZ", xbase::FieldType::Numeric, 15, 0},
    {"FLAG", xbase::FieldType::Character, 1, 0},
};
inline const xbase::Schema kLineFields = {
    {"L1", xbase::FieldType::Character, 72, 0},
    {"COUNT", xbase::FieldType::Numeric, 7, 0},
};

// A stored file line: name in 1-12, size ending in 21, date in 24-31,
// description from 33.
inline std::string file_line(const std::string& name, const std::string& size, const std::string& date,
                             const std::string& description) {
  std::string line = name + std::string(12 - name.size(), ' ');
  line += std::string(9 - size.size(), ' ') + size;
  line += "  " + date + " " + description;
  return line;
}

}  // namespace expr_test
