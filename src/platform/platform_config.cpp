/*
 * Splits configuration text into one record per line and answers lookups from those records.
 * Parsing does not reject text: a line that gives no setting keeps its wording but gets an empty
 * key, so lookups by name pass it over while writing the text out still includes it. Stored keys
 * are upper case and the last match counts, so a key is upper-cased before it is searched for.
 * Changing a drive rebuilds the record's wording along with its value, because saving writes the
 * wording and not the value.
 */
#include "platform/platform_config.h"

#include <algorithm>
#include <stdexcept>

#include "base/files.h"
#include "base/text.h"

namespace platform {

namespace {

// What separates a key, its value and a comment: blanks, tabs, and a
// carriage return a DOS editor left.
constexpr std::string_view kWhiteSpace = " \t\r";

bool is_white_space(char c) { return kWhiteSpace.find(c) != std::string_view::npos; }

std::string drive_key(char letter) { return std::string(1, base::upper_char(letter)); }

}  // namespace

std::filesystem::path platform_config_path(const std::filesystem::path& program_dir) {
  return program_dir / kPlatformConfigName;
}

// Lines such as "# X = auto" hold an "=" too, but parse() stops at the "#" before it, so they set
// nothing.
std::string_view default_platform_config() {
  return "# Vellix drive letters and printer.\n"
         "# X = directory   (~ = home; a relative path lies in the program directory)\n"
         "# X = auto        (the newest removable medium, else drives/X)\n"
         "A = auto\n"
         "C = drives/C\n"
         "# folders = all   a read takes in every folder of the disk\n"
         "# folders = top   only the folder the read drive is in, one level\n"
         "folders = all\n"
         "#\n"
         "# printer = FILE          the printer's bytes appended to a file or device\n"
         "# printer = |COMMAND      the printer's bytes piped into a command\n"
         "# printer = pdf:FILE      each print job drawn at true size as one PDF,\n"
         "#                         replacing the last one (labels: print it at\n"
         "#                         100 %, without fit to page)\n"
         "# printer = pdf|COMMAND   each print job's PDF piped into a command (pdf|lp)\n"
         "# printer = png:DIR       each page of a job as DIR/page-001.png at 150 dpi\n"
         "printer = printer.out\n"
         "# The paper PDF and PNG pages are drawn on: letter, a4, or WIDTHxLENGTH in\n"
         "# inches. form: inches from one top of form to the next (for label stock a\n"
         "# whole number of labels: 7 large labels = 10.5). offset: where the\n"
         "# printer's column 0 and top of form lie, LEFTxTOP inches from the edges\n"
         "# (a negative top, to -0.16, moves the print up).\n"
         "paper = letter\n"
         "form = 11\n"
         "offset = 0.25x0\n";
}

namespace {

constexpr std::string_view kLeftOut = ": the line is left out";

// The key must be in upper case already. A single character counts only as a drive letter, so "1"
// is unknown.
bool is_known_key(std::string_view upper_key) {
  if (upper_key.size() == 1) return base::is_ascii_upper(upper_key[0]);
  return upper_key == "PRINTER" || upper_key == "PAPER" || upper_key == "FORM" || upper_key == "OFFSET" ||
         upper_key == "FOLDERS";
}

// A value that reads back as itself only in quotes: one with a "#" (a
// comment after a blank), a quote, blanks at an end, or a quote or
// backslash that the quotes would take as an escape.
bool needs_quotes(std::string_view value) {
  // This test comes first because front() and back() need at least one character.
  if (value.empty()) return false;
  if (is_white_space(value.front()) || is_white_space(value.back()) || value.front() == '"') return true;
  // A backslash alone needs no quotes, since parse() takes escapes only inside them: a\b is
  // written and read as it stands.
  return value.find_first_of("#\"") != std::string_view::npos;
}

std::string quoted(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    // parse() undoes exactly these two escapes: a"b\c is written as "a\"b\\c" and reads back
    // unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

PlatformConfig PlatformConfig::parse(std::string_view text) {
  PlatformConfig config;
  for (std::string_view raw : base::split_lines(text)) {
    Line line{std::string(raw), {}, {}, {}, {}};
    // Up to the "=": a comment starts at a "#" that opens the line or
    // follows a blank.
    size_t eq = std::string_view::npos, hash = std::string_view::npos;
    // The first of the two ends the search, so at most one is set: "A # b = c" has a comment and
    // no "=", while in "a#b = c" the "#" belongs to the key.
    for (size_t i = 0; i < raw.size() && eq == std::string_view::npos && hash == std::string_view::npos; ++i) {
      if (raw[i] == '#' && (i == 0 || is_white_space(raw[i - 1]))) hash = i;
      else if (raw[i] == '=') eq = i;
    }
    if (eq == std::string_view::npos) {
      // Without a "#", hash is npos and substr takes the whole line. Blank and comment-only lines
      // leave the body empty and are no problem.
      std::string_view body = base::trim(raw.substr(0, hash), kWhiteSpace);
      if (!body.empty()) line.problem = "not KEY = value";
      config.lines_.push_back(std::move(line));
      continue;
    }
    std::string_view key = base::trim(raw.substr(0, eq), kWhiteSpace);
    std::string_view rest = raw.substr(eq + 1);
    size_t start = 0;
    while (start < rest.size() && is_white_space(rest[start])) ++start;
    std::string_view after;  // what follows the value: blanks and a comment
    if (start < rest.size() && rest[start] == '"') {
      bool closed = false;
      size_t i = start + 1;
      // The ++i still runs after the closing quote is seen, so i ends just past it. With no
      // closing quote i ends at rest.size(), where substr gives an empty view.
      for (; i < rest.size() && !closed; ++i) {
        // A backslash before any other character stands for itself.
        if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
          line.value += rest[++i];
        } else if (rest[i] == '"') {
          closed = true;
        } else {
          line.value += rest[i];
        }
      }
      if (!closed) line.problem = "opens a quote it does not close";
      after = rest.substr(i);
      std::string_view tail = base::trim(after, kWhiteSpace);
      if (closed && !tail.empty() && tail[0] != '#') line.problem = "has text after its closing quote";
    } else {
      size_t comment = std::string_view::npos;
      for (size_t i = 0; i < rest.size(); ++i) {
        // The character before the first one of rest is the "=" itself, which is no blank: "C =#x"
        // has the value "#x".
        if (rest[i] == '#' && is_white_space(i == 0 ? raw[eq] : rest[i - 1])) {
          comment = i;
          break;
        }
      }
      line.value = std::string(base::trim(rest.substr(0, comment), kWhiteSpace));
      // For "A = auto # x", rest is " auto # x", start is 1 and the value is 4 long, so after is "
      // # x". With an empty value all of rest is taken, since start has already passed the blanks
      // that belong to the comment.
      if (comment != std::string_view::npos) after = rest.substr(line.value.empty() ? 0 : start + line.value.size());
    }
    // The comment, with the blanks before it, as it was written.
    if (size_t hash_at = after.find('#'); hash_at != std::string_view::npos) {
      size_t from = hash_at;
      while (from > 0 && is_white_space(after[from - 1])) --from;
      line.comment = std::string(after.substr(from));
    }
    const std::string upper_key = base::upper(key);
    // A wrong key replaces a quote problem found above, so a line reports one reason.
    if (key.empty()) line.problem = "not KEY = value";
    else if (!is_known_key(upper_key)) line.problem = "not a setting Vellix knows";
    // Only a line without a problem gets its key; this is what hides the others from find().
    if (line.problem.empty()) line.key = upper_key;
    config.lines_.push_back(std::move(line));
  }
  return config;
}

std::vector<ConfigProblem> PlatformConfig::line_problems() const {
  std::vector<ConfigProblem> problems;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (!lines_[i].problem.empty())
      problems.push_back({static_cast<int>(i + 1), lines_[i].text, lines_[i].problem + std::string(kLeftOut)});
  return problems;
}

std::optional<ConfigSetting> PlatformConfig::setting(std::string_view key) const {
  const Line* line = find(base::upper(key));
  if (!line) return std::nullopt;
  // find() points into lines_, so the distance from its start is the line's index.
  return ConfigSetting{line->value, static_cast<int>(line - lines_.data()) + 1, line->text};
}

PlatformConfig PlatformConfig::load(const std::filesystem::path& file) {
  std::optional<std::string> text = base::read_whole_file(file);
  return text ? parse(*text) : PlatformConfig{};
}

std::string PlatformConfig::text() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += '\n';
  }
  return out;
}

void PlatformConfig::save(const std::filesystem::path& file) const {
  try {
    base::replace_file(file, text());
  } catch (const base::FileError& e) {
    // Only the message is carried over; load(), by contrast, lets base::FileError through.
    throw std::runtime_error(e.what());
  }
}

// Expects an upper-case key. The pointer leads into lines_ and holds only until a line is added.
const PlatformConfig::Line* PlatformConfig::find(std::string_view key) const {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

std::optional<std::string> PlatformConfig::drive(char letter) const {
  if (!base::is_ascii_letter(letter)) return std::nullopt;
  const Line* line = find(drive_key(letter));
  if (!line) return std::nullopt;
  // A line with an empty value gives an empty string, not nullopt.
  return line->value;
}

std::vector<char> PlatformConfig::drive_letters() const {
  std::vector<char> letters;
  for (const Line& line : lines_)
    if (line.key.size() == 1 && base::is_ascii_upper(line.key[0])) letters.push_back(line.key[0]);
  std::sort(letters.begin(), letters.end());
  // unique drops only equal neighbours, so the sort must come first: A, C, A becomes A, A, C and
  // then A, C.
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  return letters;
}

std::string PlatformConfig::printer() const { return value("printer"); }

std::string PlatformConfig::value(std::string_view key) const {
  const Line* line = find(base::upper(key));
  return line ? line->value : std::string{};
}

void PlatformConfig::set_drive(char letter, std::string_view value) {
  std::string key = drive_key(letter);
  // The object is not const here, so the cast is allowed. An earlier line for the same letter
  // stays as it was and still does not count.
  Line* line = const_cast<Line*>(find(key));
  if (!line) {
    lines_.push_back(Line{});
    // Taken after push_back, which may move the lines.
    line = &lines_.back();
    line->key = key;
  }
  line->value = std::string(value);
  // A comment that stood right after a closing quote needs a blank before
  // it once the value is written without quotes.
  if (!line->comment.empty() && !is_white_space(line->comment.front())) line->comment.insert(0, " ");
  // The whole line is rebuilt, so the key's case and the spacing around "=" change: "a=auto # x"
  // set to /mnt becomes "A = /mnt # x".
  line->text = key + " = " + (needs_quotes(value) ? quoted(value) : line->value) + line->comment;
}

}  // namespace platform
