// The Printer SetUp screen.
#include <string>

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_schema.h"
#include "core/form.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "print/print.h"
#include "print/printer_codes.h"

namespace print {

namespace {

constexpr int kFormTop = 11, kFormLeft = 19, kFormBottom = 19, kFormRight = 41;
constexpr int kLabelCol = 20;

void draw_panel(core::State& st) {
  for (int row = 2; row <= 4; ++row) core::blank(st, row, 29, 47);
  core::say(st, 2, 29, "Enter Either Number Or Letter For Code Required");
  core::say(st, 3, 29, "        ie 12 CPI: = 77 or 12 CPI = m          ");
  constexpr std::string_view done = "PageDown=Done";
  core::say(st, 4, core::centre_col(static_cast<int>(done.size()), 0, 23 + 31), done);
  core::shadow(st, 1, 28, 5, 76, core::shade::Solid);
}

void draw_form_box(core::State& st) {
  core::box(st, kFormTop, kFormLeft, kFormBottom, kFormRight);
  core::say(st, kFormTop, 23, "}Printer SetUp{");
  for (int row = 12; row <= 18; ++row) core::blank(st, row, kLabelCol, 20);
  core::shadow(st, kFormTop, kFormLeft, kFormBottom, kFormRight, core::shade::Solid);
}

// An entry that is no code: said in the message window until a key (row
// 24 holds only the key wait's text: the menu's message under it would
// show its tail), then the form is as it was and the field is edited again.
bool usable_entry(core::State& st, const std::string& entry) {
  if (code_field(entry)) return true;
  const platform::Screen::Saved form_screen = st.con.screen().save();
  core::blank(st, 24, 0, 80);
  core::message_and_wait(st, "Enter A Number From 0 To 255 Or A Single Character", "");
  st.con.screen().restore(form_screen);
  return false;
}

}  // namespace

void PRINT(core::State& st) {
  load_printer_codes(st);
  xbase::WorkArea& codes = st.ws.area(core::Area::PrinterCodes);
  constexpr size_t kFields = kPrinterCodes;
  std::string entries[kFields];
  for (size_t i = 0; i < kFields; ++i)
    entries[i] = code_entry(codes.value(core::field_name(kPrinterCodeLabels[i].field)).text());

  draw_panel(st);
  draw_form_box(st);
  core::Form form(st);
  for (size_t i = 0; i < kFields; ++i) {
    form.say_get(12 + static_cast<int>(i), kLabelCol, kPrinterCodeLabels[i].label, entries[i]);
    form.valid([&st](const std::string& entry) { return usable_entry(st, entry); });
  }
  form.read();

  // Every field the form left holds a usable entry; the one Esc left keeps
  // the entry it was shown with.
  std::string fields[kFields];
  for (size_t i = 0; i < kFields; ++i)
    fields[i] = code_field(entries[i]).value_or(std::string(core::kPrinterCodeWidth, ' '));
  // A blank double high/wide code takes the enlarged one.
  const auto place = [](core::PrinterCodeField f) { return static_cast<size_t>(f); };
  std::string& double_high_wide = fields[place(core::PrinterCodeField::DoubleHigh)];
  if (base::trim(double_high_wide).empty()) double_high_wide = fields[place(core::PrinterCodeField::Enlarged)];
  for (size_t i = 0; i < kFields; ++i)
    codes.replace(core::field_name(kPrinterCodeLabels[i].field), xbase::Value::text(fields[i]));
}

}  // namespace print
