// Everything wrong with a platform.cfg, found in one place so that the
// program can tell the user once, at its start, and go on with the
// defaults: each reader of a setting names the problems of its own lines
// (the paper, page_setup.h; the printer, printer.h), this gathers them.
#pragma once
#include <vector>

#include "platform/platform_config.h"

namespace platform {

// The lines that cannot be used as they stand, in the file's order: lines
// that are no setting, a drive letter that names no directory, a printer
// that names nothing to print to, a folders value that is neither all nor
// top, paper, form or offset values that cannot be read or cannot fit the
// sheet. Each says what is done instead.
std::vector<ConfigProblem> platform_config_problems(const PlatformConfig& config);

}  // namespace platform
