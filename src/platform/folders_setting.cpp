/*
 * Turns the configured text into a folder reading mode, with the file loaded again on every call
 * to configured_folders().
 */
#include "platform/folders_setting.h"

#include "base/text.h"
#include "platform/platform_config.h"

namespace platform {

FoldersSetting folders_setting(const PlatformConfig& config) {
  FoldersSetting out;
  const std::string value = config.value("folders");
  if (value.empty() || base::iequals(value, "all")) return out;
  // An unknown value such as "some" sets only `error`; `reading` stays at All.
  if (base::iequals(value, "top"))
    out.reading = FolderReading::Top;
  else
    out.error = "platform.cfg: folders = " + value + ": not all or top";
  return out;
}

FoldersSetting configured_folders(const std::filesystem::path& program_dir) {
  return folders_setting(PlatformConfig::load(platform_config_path(program_dir)));
}

}  // namespace platform
