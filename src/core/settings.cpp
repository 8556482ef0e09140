/*
 * Spreads a settings record over the State globals and writes dates in the format chosen there.
 * apply_settings sets the date format last, through set_date_format, and date_text reads it back
 * from State on each call. apply_swapping passes the memory settings to the command runner
 * instead.
 */
#include "core/settings.h"

#include <ctime>
#include <cstdio>

#include "base/text.h"
#include "core/catalog_names.h"
#include "core/question.h"
#include "core/state.h"
#include "platform/command_runner.h"

namespace core {

void set_file_names(State& st, std::string_view fname) {
  CatalogNames n = catalog_names(fname);
  st.SS = n.disk_table;
  st.TT = n.disk_index;
  st.FF = n.line_table;
  st.FFN = n.line_index;
  st.entry_table = n.entry_table;
  st.entry_index = n.entry_index;
}

void apply_settings(State& st, const SettingsRecord& rec) {
  st.FILL = rec.disk_count;
  set_file_names(st, rec.base_name);
  st.DD = rec.data_drive;
  st.SB = rec.text_background;
  st.AUDO = is_yes(rec.auto_number) ? 1 : 0;
  st.S = rec.text_colour;
  st.OPT = rec.file_order;
  st.T1 = rec.tips[0];
  st.T2 = rec.tips[1];
  st.T3 = rec.tips[2];
  st.T4 = rec.tips[3];
  st.T5 = rec.tips[4];
  st.T6 = rec.tips[5];
  st.E = rec.input_colour;
  st.BAC = rec.input_background;
  st.B = rec.border;
  st.RED = rec.read_drive;
  st.SAV = rec.save_data;
  st.USED = rec.numbering_mark;
  st.FRM = rec.date_format;
  // An unknown letter is still kept in FRM, while the format in force does not change.
  set_date_format(st, rec.date_format);
}

void apply_swapping(State& st, const SettingsRecord& rec) {
  // Without a runner there is nothing to tell, and the memory settings are passed over.
  if (!st.runner) return;
  bool use = is_yes(rec.extended_memory);
  st.runner->use_extended_memory(use);
  if (use) st.runner->extended_memory_in_use(rec.kilobytes_kept);
}

bool set_date_format(State& st, std::string_view letter) {
  if (letter.empty()) return false;
  const char c = base::upper_char(letter[0]);
  switch (c) {
    case 'A': case 'B': case 'F': case 'G': case 'I':
      st.date_format = c;
      return true;
    default:
      return false;
  }
}

std::string date_text(const State& st, int year, int month, int day) {
  // The second remainder keeps the result in 0 to 99 for a negative year too: -1 gives 99, 2005
  // gives 5, printed as 05.
  int yy = ((year % 100) + 100) % 100;
  const char* pattern = "%02d/%02d/%02d";
  int a = month, b = day;
  // 7 March 2024 is 03/07/24 by default, 07/03/24 for B and F, 07.03.24 for G and 07-03-24 for I.
  switch (st.date_format) {
    case 'B': case 'F': a = day; b = month; break;
    case 'G': pattern = "%02d.%02d.%02d"; a = day; b = month; break;
    case 'I': pattern = "%02d-%02d-%02d"; a = day; b = month; break;
    default: break;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, pattern, a, b, yy);
  return buf;
}

std::string today_text(const State& st) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return date_text(st, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace core
