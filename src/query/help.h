// What `vellix --help` and `vellix help SUBCOMMAND` print.
#pragma once
#include <string>

namespace query {

// Every subcommand in a line, with the options they share.
std::string overview_help();
// One subcommand: what it does, its options, an example; "" for none.
std::string subcommand_help(const std::string& subcommand);

}  // namespace query
