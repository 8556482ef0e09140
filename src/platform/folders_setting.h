// How much of a disk a read takes in, from platform.cfg:
//
//   folders = all   every folder of the medium, each after a line naming it
//                   (the default)
//   folders = top   the folder the read drive is in, one level, as a read
//                   has always taken it
//
// Read afresh for every read, as the drive letters are.
#pragma once
#include <filesystem>
#include <string>

namespace platform {

class PlatformConfig;

enum class FolderReading { All, Top };

struct FoldersSetting {
  FolderReading reading = FolderReading::All;
  std::string error;  // a value that is neither: said here, and all folders read
};

FoldersSetting folders_setting(const PlatformConfig& config);
// The setting of platform.cfg in the program directory.
FoldersSetting configured_folders(const std::filesystem::path& program_dir);

}  // namespace platform
