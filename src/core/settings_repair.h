// COLOUR.SET is the one program file that holds the user's own values:
// where the catalogue lies and what it is called, the colours, the
// counters, the Quik Info lines. A settings table the program cannot read
// as it stands (not a table, its record cut short, a field missing or of
// another type) is therefore not the end of the program: it is made anew
// from the program's own copy, and every field of the old record that can
// still be read is carried over into it.
//
// Both functions are pure: `found` is the settings table's file as it is,
// `own_copy` the one the program ships (a sound table with its one record).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// What keeps `found` from serving as the settings table, in the program's
// words ("Its Record Is Cut Short", "Field FILL Is Of Another Type");
// empty when it serves. Each field of the own copy must be there with its
// type (a text's width may differ; a number's may be wider, with as many
// places after the point); a table without a record serves (it is given
// the factory record). Faults the engine finds on its own (a second
// record cut short, say) are the caller's to add.
std::string settings_fault(std::string_view found, std::string_view own_copy);

struct SettingsMadeAnew {
  std::string table;  // the own copy, its record holding what was kept
  size_t kept = 0;    // the fields taken from `found`
  size_t fields = 0;  // of the fields the table has
};

// The own copy with every field of `found`'s first record that can still
// be read: one of the same name whose bytes are all in the file, holding
// no NUL, whose value fits the field (a number read from text and text
// from a number alike). The rest keep the factory values.
SettingsMadeAnew settings_made_anew(std::string_view found, std::string_view own_copy);

}  // namespace core
