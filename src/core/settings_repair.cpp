#include "core/settings_repair.h"

#include <optional>
#include <vector>

#include "base/text.h"
#include "xbase/dbf_format.h"
#include "xbase/field_codec.h"

namespace core {

namespace dbf = xbase::dbf;

namespace {

// What a settings table's bytes say of themselves, read with more patience
// than the engine reads a table: a descriptor of a type it does not know
// is passed over (its bytes still counted), and nothing is refused but a
// header that cannot be a table's.
struct Layout {
  dbf::TableHeader header;
  std::vector<xbase::FieldInfo> fields;  // of the types the engine knows
  std::string unknown_type;              // the first field of another type
  uint32_t fields_length = 1;            // the flag byte and every field
};

std::optional<Layout> layout_of(std::string_view bytes) {
  if (bytes.size() < dbf::kHeaderSize) return std::nullopt;
  Layout layout;
  layout.header = dbf::decode_header(bytes.data());
  const dbf::TableHeader& head = layout.header;
  if (head.version != dbf::kVersion && head.version != dbf::kVersionWithMemo) return std::nullopt;
  if (head.header_length < dbf::header_length_for(1) || head.header_length > bytes.size() || head.record_length < 2)
    return std::nullopt;
  for (size_t at = dbf::descriptor_at(0); at + dbf::kDescriptorSize <= head.header_length && bytes[at] != dbf::kHeaderEnd;
       at += dbf::kDescriptorSize) {
    const dbf::FieldDescriptor d = dbf::decode_descriptor(bytes.data() + at);
    xbase::FieldInfo field;
    field.def.name = base::upper(d.name);
    field.def.length = d.length;
    field.def.decimals = d.decimals;
    field.offset = layout.fields_length;
    layout.fields_length += d.length;
    const char type = base::upper_char(d.type);
    if (type != 'C' && type != 'N' && type != 'L' && type != 'D') {
      if (layout.unknown_type.empty()) layout.unknown_type = field.def.name;
      continue;
    }
    field.def.type = static_cast<xbase::FieldType>(type);
    layout.fields.push_back(std::move(field));
  }
  if (layout.fields.empty()) return std::nullopt;
  return layout;
}

const xbase::FieldInfo* field_named(const Layout& layout, std::string_view name) {
  for (const xbase::FieldInfo& f : layout.fields)
    if (f.def.name == name) return &f;
  return nullptr;
}

// The first record's bytes as far as the file holds them.
std::string_view first_record(std::string_view bytes, const Layout& layout) {
  const size_t start = layout.header.header_length;
  return bytes.substr(start, std::min<size_t>(layout.header.record_length, bytes.size() - start));
}

bool whole_number_text(std::string_view t) {
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// The bytes `wanted` takes from `old`'s place in `record`, or nothing when
// they cannot be read as its value.
std::optional<std::string> readable(std::string_view record, const xbase::FieldInfo& old,
                                    const xbase::FieldInfo& wanted) {
  if (old.offset + old.def.length > record.size()) return std::nullopt;
  const std::string_view raw = record.substr(old.offset, old.def.length);
  if (raw.find('\0') != std::string_view::npos) return std::nullopt;
  const size_t width = wanted.def.length;
  if (wanted.def.type == xbase::FieldType::Numeric) {
    std::string_view digits = base::trim(raw);
    // A whole number stored with places after the point ("40.00").
    if (const size_t point = digits.find('.');
        point != std::string_view::npos && digits.find_first_not_of('0', point + 1) == std::string_view::npos)
      digits = digits.substr(0, point);
    if (digits.empty()) digits = "0";
    if (!whole_number_text(digits) || digits.size() > width) return std::nullopt;
    return base::pad_left(digits, width);
  }
  const std::string_view text = old.def.type == xbase::FieldType::Numeric ? base::trim(raw) : base::trim_right(raw);
  if (text.size() > width) return std::nullopt;
  return base::pad_right(text, width);
}

}  // namespace

std::string settings_fault(std::string_view found, std::string_view own_copy) {
  const std::optional<Layout> layout = layout_of(found);
  const std::optional<Layout> own = layout_of(own_copy);
  if (!layout) return "Its Header Cannot Be Read";
  if (!layout->unknown_type.empty()) return "Field " + layout->unknown_type + " Is Of An Unknown Type";
  if (layout->fields_length != layout->header.record_length) return "Its Fields Do Not Fill Its Record";
  if (own) {
    for (const xbase::FieldInfo& wanted : own->fields) {
      const xbase::FieldInfo* old = field_named(*layout, wanted.def.name);
      if (!old) return "Field " + wanted.def.name + " Is Missing";
      if (old->def.type != wanted.def.type) return "Field " + wanted.def.name + " Is Of Another Type";
      // The counters are written at every start: a number field narrower
      // than the program's, or with places after the point, would refuse
      // them then, at every start.
      if (wanted.def.type == xbase::FieldType::Numeric &&
          (old->def.length < wanted.def.length || old->def.decimals != wanted.def.decimals))
        return "Field " + wanted.def.name + " Cannot Hold Its Numbers";
    }
  }
  const std::string_view record = first_record(found, *layout);
  const bool has_record = layout->header.record_count > 0 || record.size() == layout->header.record_length;
  if (!has_record) return {};
  if (record.size() < layout->header.record_length) return "Its Record Is Cut Short";
  if (record[0] != dbf::kLive && record[0] != dbf::kDeleted) return "Its Record Is Damaged";
  return {};
}

SettingsMadeAnew settings_made_anew(std::string_view found, std::string_view own_copy) {
  SettingsMadeAnew made;
  made.table = own_copy;
  const std::optional<Layout> own = layout_of(own_copy);
  if (!own || own_copy.size() < own->header.header_length + own->header.record_length) return made;
  made.fields = own->fields.size();
  const std::optional<Layout> layout = layout_of(found);
  if (!layout) return made;
  const std::string_view record = first_record(found, *layout);
  const size_t own_record = own->header.header_length;
  for (const xbase::FieldInfo& wanted : own->fields) {
    const xbase::FieldInfo* old = field_named(*layout, wanted.def.name);
    if (!old) continue;
    if (std::optional<std::string> value = readable(record, *old, wanted)) {
      made.table.replace(own_record + wanted.offset, wanted.def.length, *value);
      ++made.kept;
    }
  }
  return made;
}

}  // namespace core
