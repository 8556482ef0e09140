// The Default SetUp screen: the settings record edited in place, colours
// tried with PgUp, reserved base names refused, new empty data files made
// on the chosen drive, and the previous version's settings imported when
// the base name UPGRADE is entered. Area 4 is current on entry.
#pragma once
#include <string_view>

namespace core {

struct State;

void COLOUR(State& st);

// A base name that names no DOS file, or a reserved one (both tables one
// file, a work file's name), refused in the message window with a key
// wait, as the form refuses it. True when it was refused.
bool refused_base_name(State& st, std::string_view fname);

// NEWUSER.DAT and FEWUSER.DAT copied to DD:SS and DD:FF, indexed on TNUM
// into DD:TT and on COUNT into DD:FFN; files of those names are replaced.
void create_data_files(State& st);

// COLOUR.OLD appended into the emptied settings table by field name, then
// deleted; the globals are left alone.
void import_old_settings(State& st);

}  // namespace core
