/*
 * Turns the arguments into a Request, or throws a UsageError at the first thing that does not fit.
 * The first argument picks the subcommand; a cursor then hands out options and plain arguments one
 * by one, and each option is checked against what that subcommand accepts. Plain arguments are
 * only collected on the way and judged after the loop, since options may stand on either side of
 * them.
 */
#include "query/command_line.h"

#include <array>
#include <charconv>
#include <string_view>

#include "core/search_criteria.h"

namespace query {

namespace {

struct Named {
  std::string_view name;
  Subcommand subcommand;
};
// The word form stands before the dashed spellings of the same subcommand, because name_of returns
// the first match for use in messages.
constexpr std::array<Named, 9> kSubcommands = {{
    {"list", Subcommand::List},
    {"show", Subcommand::Show},
    {"find", Subcommand::Find},
    {"export", Subcommand::Export},
    {"help", Subcommand::Help},
    {"--help", Subcommand::Help},
    {"-h", Subcommand::Help},
    {"--version", Subcommand::Version},
    {"-V", Subcommand::Version},
}};

// The options of find that name a criterion, and the Find menu's choice.
struct CriterionOption {
  std::string_view option;
  int choice;
};
// No choice may be 0: a Request takes a criterion of 0 to mean that none was given.
constexpr std::array<CriterionOption, 8> kCriterionOptions = {{
    {"--title", core::kTitle},
    {"--number", core::kNumber},
    {"--file", core::kFile},
    {"--desc", core::kDescription},
    {"--date", core::kWhen},
    {"--remark", core::kRemark},
    {"--code", core::kCode},
    {"--free", core::kSpace},
}};

const Named* named(std::string_view name) {
  for (const Named& n : kSubcommands)
    if (n.name == name) return &n;
  return nullptr;
}

// Someone who typed "-h" is therefore told about "help".
std::string_view name_of(Subcommand s) {
  for (const Named& n : kSubcommands)
    if (n.subcommand == s) return n.name;
  return {};
}

// Gives messages one shape, for example "vellix find: one criterion at a time (try: vellix help
// find)".
[[noreturn]] void refuse(Subcommand s, const std::string& what) {
  throw UsageError("vellix " + std::string(name_of(s)) + ": " + what + " (try: vellix help " +
                   std::string(name_of(s)) + ")");
}

int64_t whole_number(Subcommand s, std::string_view option, std::string_view text, int64_t most) {
  int64_t n = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must take up the whole text: "12a", "+5" and an empty text are refused, and so is a
  // number too large for 64 bits, which from_chars reports as an error.
  if (error != std::errc() || end != text.data() + text.size() || n < 0 || n > most)
    refuse(s, std::string(option) + " takes a whole number from 0 to " + std::to_string(most) + ", not \"" +
                  std::string(text) + "\"");
  return n;
}

// The arguments after the subcommand: options with their values, and the
// rest in order.
class Arguments {
 public:
  // The arguments are held by reference, so the vector must outlive this object.
  Arguments(Subcommand s, const std::vector<std::string>& args) : subcommand_(s), args_(args) {}

  // The next option or plain argument; false at the end.
  bool next(std::string& option, std::string& plain) {
    option.clear();
    plain.clear();
    if (at_ >= args_.size()) return false;
    const std::string& arg = args_[at_++];
    // Only the first "--" is swallowed; a second one is a plain argument. The flag is set before
    // the call to itself, so that goes one level deep at most.
    if (!options_ended_ && arg == "--") {
      options_ended_ = true;
      return next(option, plain);
    }
    // A lone "-" and an empty argument count as plain, while "-5" is read as an option unless "--"
    // came before it.
    if (options_ended_ || arg.size() < 2 || arg[0] != '-') {
      plain = arg;
      return true;
    }
    // Only the first "=" splits, so a value may contain others. The option keeps at least its dash
    // and is never empty, which is how the caller tells it from a plain argument.
    const size_t equals = arg.find('=');
    option = arg.substr(0, equals);
    if (equals != std::string::npos) inline_value_ = arg.substr(equals + 1);
    // The flag, not the text, tells "--catalog=" with its empty value from "--catalog", whose
    // value is the next argument.
    has_inline_value_ = equals != std::string::npos;
    return true;
  }
  // The value of the option just read.
  std::string value(const std::string& option) {
    if (has_inline_value_) {
      has_inline_value_ = false;
      return inline_value_;
    }
    if (at_ >= args_.size()) refuse(subcommand_, option + " needs a value");
    // The next argument is taken whatever it looks like: "--title --csv" searches for the text
    // "--csv".
    return args_[at_++];
  }
  // An option that takes no value was given one.
  void no_value(const std::string& option) {
    if (has_inline_value_) refuse(subcommand_, option + " takes no value");
  }

 private:
  Subcommand subcommand_;
  const std::vector<std::string>& args_;
  size_t at_ = 1;  // after the subcommand
  bool options_ended_ = false;
  bool has_inline_value_ = false;
  std::string inline_value_;
};

void set_form(Request& r, Form form) {
  // Columns is the default and stands for no choice yet, so giving --csv twice passes and only a
  // mix is refused.
  if (r.form != Form::Columns && r.form != form) refuse(r.subcommand, "--csv and --json cannot go together");
  r.form = form;
}

}  // namespace

bool is_subcommand(const std::string& first) { return named(first) != nullptr; }

Request read_command_line(const std::vector<std::string>& args) {
  // With no arguments there is nothing to look up, and the message below shows an empty pair of
  // quotes.
  const Named* first = args.empty() ? nullptr : named(args[0]);
  if (first == nullptr)
    throw UsageError("vellix: unknown subcommand or option " + (args.empty() ? std::string("\"\"") : args[0]) +
                     " (try: vellix --help)");
  Request r;
  r.subcommand = first->subcommand;
  const Subcommand s = r.subcommand;
  std::vector<std::string> plain_args;
  bool format_given = false;
  Arguments arguments(s, args);
  std::string option, plain;
  while (arguments.next(option, plain)) {
    if (option.empty()) {
      plain_args.push_back(plain);
      continue;
    }
    const bool queries = s == Subcommand::List || s == Subcommand::Show || s == Subcommand::Find;
    const bool reads = queries || s == Subcommand::Export;
    bool known = false;
    if (queries && (option == "--csv" || option == "--json")) {
      arguments.no_value(option);
      set_form(r, option == "--csv" ? Form::Csv : Form::Json);
      known = true;
    } else if (reads && option == "--catalog") {
      r.catalog = arguments.value(option);
      // An empty path in the Request means the catalogue the settings name, so it cannot be
      // accepted as a typed value.
      if (r.catalog.empty()) refuse(s, "--catalog needs the path of a disk table");
      known = true;
    } else if (queries && option == "--threads") {
      r.threads = static_cast<unsigned>(whole_number(s, option, arguments.value(option), 64));
      // Zero passes the range check above but means "no limit given" in the Request, so it is
      // refused separately.
      if (r.threads == 0) refuse(s, "--threads takes a whole number from 1 to 64");
      known = true;
    } else if (s == Subcommand::Export && option == "--format") {
      const std::string format = arguments.value(option);
      if (format != "csv" && format != "json") refuse(s, "--format is csv or json, not \"" + format + "\"");
      r.form = format == "csv" ? Form::Csv : Form::Json;
      format_given = true;
      known = true;
    } else if (s == Subcommand::Find) {
      for (const CriterionOption& c : kCriterionOptions) {
        if (option != c.option) continue;
        // Checked before the value is read, and also when the same option is repeated.
        if (r.criterion != 0) refuse(s, "one criterion at a time");
        r.criterion = c.choice;
        r.text = arguments.value(option);
        // Free space is the one criterion read as a number; the others need at least one character
        // that is not a blank.
        if (c.choice == core::kSpace)
          r.free_bytes = whole_number(s, option, r.text, 999'999'999'999'999);
        else if (r.text.find_first_not_of(' ') == std::string::npos)
          refuse(s, option + " needs a text to look for");
        known = true;
      }
    }
    if (!known) refuse(s, "unknown option " + option);
  }

  // The options are all read by now, so what is still missing can be told from the Request and the
  // plain arguments.
  switch (s) {
    case Subcommand::List:
    case Subcommand::Version:
      if (!plain_args.empty()) refuse(s, "unexpected argument \"" + plain_args[0] + "\"");
      break;
    case Subcommand::Help:
      if (plain_args.size() > 1) refuse(s, "unexpected argument \"" + plain_args[1] + "\"");
      if (!plain_args.empty()) {
        r.topic = plain_args[0];
        // The dashed spellings are subcommands too and can arrive here after "--", hence the test
        // for a dash. An empty topic fails the lookup before its first character is looked at.
        if (r.topic == "help" || !is_subcommand(r.topic) || r.topic[0] == '-')
          refuse(s, "no subcommand \"" + r.topic + "\"; they are list, show, find and export");
      }
      break;
    case Subcommand::Show:
      if (plain_args.empty()) refuse(s, "name the disk: vellix show NUMBER");
      if (plain_args.size() > 1) refuse(s, "unexpected argument \"" + plain_args[1] + "\"");
      r.disk = plain_args[0];
      if (r.disk.find_first_not_of(' ') == std::string::npos) refuse(s, "name the disk: vellix show NUMBER");
      break;
    case Subcommand::Find:
      if (!plain_args.empty()) refuse(s, "unexpected argument \"" + plain_args[0] + "\"");
      if (r.criterion == 0)
        refuse(s, "name what to look for: --title, --number, --file, --desc, --date, --remark, --code or --free "
                  "(every disk is vellix list)");
      break;
    case Subcommand::Export:
      // Export has no default form, and the Columns a Request starts with is not one of its two.
      // When --format is repeated, the last one counts.
      if (!format_given) refuse(s, "name the form: --format csv or --format json");
      if (plain_args.empty()) refuse(s, "name the directory the files go to");
      if (plain_args.size() > 1) refuse(s, "unexpected argument \"" + plain_args[1] + "\"");
      r.dir = plain_args[0];
      break;
  }
  return r;
}

}  // namespace query
