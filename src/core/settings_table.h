// COLOUR.SET, the settings table, open in area 4 for the whole run: its
// one record read as a whole and written a field at a time.
#pragma once
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/table_fields.h"

namespace core {

struct State;

// USE COLOUR.SET in area 4 (current afterwards), on its first record. A
// missing or unreadable file stops the program as a missing program file.
void open_settings(State& st);

// The first record as it stands (a table without records reads as blanks).
SettingsRecord read_settings(State& st);

// REPLACE field WITH value in the settings record (area 4 current after).
void store_setting(State& st, SettingField field, const std::string& text);
void store_setting(State& st, SettingField field, long number);

}  // namespace core
