// How a compiled expression reaches the data it names: fields of the
// current record of a work area, and the program's variables.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {

// Where a field's bytes are. `record` points at the owner's pointer to the
// current record (the deletion flag byte first); the owner keeps that
// pointer current as it moves, so a compiled expression always reads the
// record the table stands on, without copying it.
struct FieldBinding {
  const char* const* record = nullptr;
  uint32_t offset = 0;  // from the start of the record, flag byte included
  uint16_t length = 0;
  uint8_t decimals = 0;
  FieldType type = FieldType::Character;
};

// Asked once, while an expression is compiled; never while it is evaluated.
class NameScope {
 public:
  virtual ~NameScope() = default;
  // A field of the current area (`alias` empty) or of the area with that
  // alias; names are matched without regard to case.
  virtual std::optional<FieldBinding> field(std::string_view alias, std::string_view name) = 0;
  // A program variable; the address must stay valid and show the
  // variable's current value for as long as the expression is used.
  // nullptr when there is no such variable.
  virtual const Value* variable(std::string_view name) = 0;
};

}  // namespace xbase
