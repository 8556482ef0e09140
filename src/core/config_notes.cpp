/*
 * Loads the platform configuration at start and shows a note for each problem found in it. Loading
 * and checking both finish before the first note, so a file that cannot be read gives one note and
 * no line notes.
 */
#include "core/config_notes.h"

#include <string>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "core/message_window.h"
#include "core/state.h"
#include "platform/config_problems.h"
#include "platform/drives.h"
#include "platform/keys.h"

namespace core {

void tell_platform_config_problems(State& st) {
  if (!st.drives) return;
  const std::filesystem::path file = platform::platform_config_path(st.drives->program_dir());
  std::vector<platform::ConfigProblem> problems;
  try {
    problems = platform::platform_config_problems(platform::PlatformConfig::load(file));
  } catch (const base::FileError& e) {
    repair_note(st, std::string(platform::kPlatformConfigName) + " Cannot Be Read",
                "{" + base::title_case(base::reason(e.error_number())) + ": The Defaults Are Used}");
    // Without a loaded file there are no lines to report on.
    return;
  }
  for (const platform::ConfigProblem& problem : problems) {
    const std::string where =
        std::string(platform::kPlatformConfigName) + " Line " + std::to_string(problem.line) + ": ";
    repair_note(st, where + problem.text, "{" + base::title_case(problem.why) + "}");
    // The key that ended the note is looked for in BEE, so Esc skips the remaining problems but
    // still lets the start go on.
    if (st.BEE == platform::key::Esc) return;
  }
}

}  // namespace core
