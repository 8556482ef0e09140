// Whether the catalogue may be changed now. A data drive that cannot be
// written (a write-protected disk, a medium mounted read-only) is found
// out before anything is read or asked for, not by the first write of a
// change half-way through it. A change a killed run left (its journal)
// that cannot be put right because the drive has become read-only since
// keeps the catalogue readable but closed to changes until the drive can
// be written again; then the journal is applied.
#pragma once
#include <string>
#include <string_view>

namespace core {

struct State;

// True when every catalogue file (DD:SS, DD:FF, the entry table, their
// indexes) and the directory they are in can be written, and no journal
// waits. A waiting journal is applied first when its tables can be written
// now; an entry table that could not be made when the drive was read-only
// is made now.
bool catalog_writable(State& st);

// catalog_writable; when it is false the message window says so ("The
// Catalog On Drive C: Can Not Be Written!", "{Returning To Main Menu}",
// or where the caller returns to) and a key is waited for. True when the
// change is refused.
bool refuse_unwritable_catalog(State& st, std::string_view returning_to = "{Returning To Main Menu}");

// The message's first line: the one above, or while a change waits for
// room on the data drive, "The Catalog On Drive C: Needs 1,234,567 Bytes
// More Room!".
std::string unwritable_catalog_line(const State& st);

// While a change waits for room: a note saying how much, with a key wait
// (start-up shows it before the splash waits). Nothing otherwise.
void tell_room_wanted(State& st);

}  // namespace core
