// What `vellix SUBCOMMAND ...` asks for, read from its arguments:
//
//   vellix list   [--csv|--json] [--catalog PATH] [--threads N]
//   vellix show N [--csv|--json] [--catalog PATH] [--threads N]
//   vellix find   --title|--number|--file|--desc|--date|--remark|--code|--free TEXT
//                 [--csv|--json] [--catalog PATH] [--threads N]
//   vellix export --format csv|json DIR [--catalog PATH]
//   vellix help [SUBCOMMAND]      vellix --help      vellix --version
//
// Options may stand before or after the other arguments and take their
// value as the next argument or after "=" (--format=csv); "--" ends the
// options. Anything else is a UsageError saying what is wrong, in one line.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "query/output_form.h"

namespace query {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Subcommand { List, Show, Find, Export, Help, Version };

struct Request {
  Subcommand subcommand = Subcommand::Help;
  Form form = Form::Columns;     // list, show, find: --csv, --json; export: --format
  std::string catalog;           // --catalog PATH; empty: the one the settings name
  unsigned threads = 0;          // --threads N: the most a scan uses; 0: as many as it takes
  std::string disk;              // show: the disk number
  int criterion = 0;             // find: the Find menu's choice (core/search_criteria.h)
  std::string text;              // find: what to look for, as typed (UTF-8)
  int64_t free_bytes = 0;        // find --free
  std::string dir;               // export: where the files go
  std::string topic;             // help: the subcommand asked about; empty: all
};

// True when `first` (argv[1]) names a subcommand, "help" among them:
// otherwise vellix is the full-screen program (or its --help/--version).
bool is_subcommand(const std::string& first);

// `args` are argv[1..]. UsageError for what cannot be done.
Request read_command_line(const std::vector<std::string>& args);

}  // namespace query
