// The command lines a read hands to the command shell. The user's texts
// that go into them (the read drive, the "Sort Files By" letters) are cut
// down to what they are meant to be, so that no setting can add a command,
// a redirection or a path to a line.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

// The read drive as one upper-case letter A-Z; nothing for any other text.
std::optional<char> read_drive_letter(std::string_view read_drive);

// Only the shell's sort letters (n e s d g r u i a, either case) and "-".
std::string sort_letters(std::string_view sort_by);

// Lists the read drive into blick.txt in the order `sort_by`, with the user's
// aliases saved to bink.ali, cleared around the listing and reloaded, so
// that no alias can stand in for dir. Nothing when the read drive is no
// letter. With `every_folder` the listing takes in every folder of the disk
// ("dir /O.. /S /R:blick.ent A:"), the entry capture written beside it.
std::optional<std::string> listing_command(std::string_view read_drive, std::string_view sort_by,
                                           bool every_folder = false);

// The same listing for re-reading a catalogued disk.
std::optional<std::string> relisting_command(std::string_view read_drive, std::string_view sort_by,
                                             bool every_folder = false);

// The entry capture's name in the program directory, as the command line
// names it (so that a name resolved before the shell makes the file is the
// one it makes).
inline constexpr const char* kEntryCapture = "blick.ent";

// RD: the description file in the current directory of the read drive.
std::optional<std::string> description_path(std::string_view read_drive);

// The description file of the folder a folder line heads (its 8.3 path
// from the root): "A:\\PHOTOS\\2019\\DESCRIPT.ION"; nothing for a read drive
// that is no letter, a folder that could not be read, or a path the line
// holds only in part.
std::optional<std::string> folder_description_path(std::string_view read_drive, std::string_view folder_line);

// Copies z.z over the disk's description file, keeping it hidden, and
// deletes z.z; all output goes to nul.
std::optional<std::string> copy_description_command(std::string_view read_drive);

}  // namespace catalog
