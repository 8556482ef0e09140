/*
 * Gathers the problems of one configuration into a single list: first those the configuration
 * reports for its own lines, then those of the drive letters, the folders value, the printer and
 * the paper, and finally sorts them by line.
 */
#include "platform/config_problems.h"

#include <algorithm>

#include "platform/folders_setting.h"
#include "platform/page_setup.h"
#include "platform/printer.h"

namespace platform {

std::vector<ConfigProblem> platform_config_problems(const PlatformConfig& config) {
  std::vector<ConfigProblem> problems = config.line_problems();
  for (char letter : config.drive_letters()) {
    std::optional<ConfigSetting> drive = config.setting(std::string(1, letter));
    if (drive && drive->value.empty())
      problems.push_back(drive->problem("names no directory: drive " + std::string(1, letter) + ": is not ready"));
  }
  if (std::optional<ConfigSetting> folders = config.setting("folders"); folders && !folders_setting(config).error.empty())
    problems.push_back(folders->problem("not all or top: every folder is read"));
  if (std::optional<ConfigProblem> printer = printer_line_problem(config)) problems.push_back(*printer);
  for (ConfigProblem& paper : paper_settings(config).problems) problems.push_back(std::move(paper));
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ConfigProblem& a, const ConfigProblem& b) { return a.line < b.line; });
  return problems;
}

}  // namespace platform
