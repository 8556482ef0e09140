// A value of the expression language and of the program's variables: text,
// number, logical or date. Dates are kept as their dBASE text (YYYYMMDD).
#pragma once
#include <string>
#include <string_view>

namespace xbase {

enum class ValueType { Nil, Character, Numeric, Logical, Date };

class Value {
 public:
  Value() = default;  // Nil: a variable never assigned
  static Value text(std::string s) { Value v; v.type_ = ValueType::Character; v.text_ = std::move(s); return v; }
  static Value number(double n) { Value v; v.type_ = ValueType::Numeric; v.number_ = n; return v; }
  static Value logical(bool b) { Value v; v.type_ = ValueType::Logical; v.logical_ = b; return v; }
  static Value date(std::string yyyymmdd) { Value v; v.type_ = ValueType::Date; v.text_ = std::move(yyyymmdd); return v; }

  ValueType type() const { return type_; }
  bool is_text() const { return type_ == ValueType::Character; }
  bool is_number() const { return type_ == ValueType::Numeric; }
  bool is_logical() const { return type_ == ValueType::Logical; }

  // Character and date values; empty for the others.
  const std::string& text() const { return text_; }
  double number() const { return number_; }
  bool logical() const { return logical_; }

  bool operator==(const Value&) const = default;

 private:
  ValueType type_ = ValueType::Nil;
  std::string text_;
  double number_ = 0;
  bool logical_ = false;
};

}  // namespace xbase
