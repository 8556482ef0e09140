// The command line's queries of the catalogue: `vellix list|show|find|export`
// and their help. main hands every start with arguments here; vellix
// started without any is the full-screen program.
#pragma once
#include <string>
#include <vector>

namespace query {

// Runs what `args` (argv[1..]) ask for, writing to standard output and,
// for an error, one line to standard error. The exit status: 0 something
// found or listed (or help shown), 1 nothing found, 2 an error.
int run(const std::vector<std::string>& args);

}  // namespace query
