// Field descriptions of a dBASE III table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace xbase {

enum class FieldType : char { Character = 'C', Numeric = 'N', Logical = 'L', Date = 'D' };

struct FieldDef {
  std::string name;  // up to 10 characters, stored upper case
  FieldType type = FieldType::Character;
  uint8_t length = 1;
  uint8_t decimals = 0;
};

using Schema = std::vector<FieldDef>;

}  // namespace xbase
