#include "platform/platform_config.h"

#include <algorithm>
#include <cctype>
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
         "# printer's column 0 and top of form lie, LEFTxTOP inches from the edges.\n"
         "paper = letter\n"
         "form = 11\n"
         "offset = 0.25x0\n";
}

PlatformConfig PlatformConfig::parse(std::string_view text) {
  PlatformConfig config;
  for (std::string_view raw : base::split_lines(text)) {
    Line line{std::string(raw), {}, {}, {}};
    // The comment starts at a "#" that opens the line or follows a blank.
    size_t hash = std::string_view::npos;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '#' && (i == 0 || is_white_space(raw[i - 1]))) {
        hash = i;
        break;
      }
    }
    std::string_view body = raw.substr(0, hash);
    if (hash != std::string_view::npos) {
      size_t from = hash;
      while (from > 0 && is_white_space(raw[from - 1])) --from;
      line.comment = std::string(raw.substr(from));
    }
    size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
      std::string_view key = base::trim(body.substr(0, eq), kWhiteSpace);
      if (!key.empty()) {
        line.key = base::upper(key);
        line.value = std::string(base::trim(body.substr(eq + 1), kWhiteSpace));
      }
    }
    config.lines_.push_back(std::move(line));
  }
  return config;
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
    throw std::runtime_error(e.what());
  }
}

const PlatformConfig::Line* PlatformConfig::find(std::string_view key) const {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

std::optional<std::string> PlatformConfig::drive(char letter) const {
  if (!std::isalpha(static_cast<unsigned char>(letter))) return std::nullopt;
  const Line* line = find(drive_key(letter));
  if (!line) return std::nullopt;
  return line->value;
}

std::vector<char> PlatformConfig::drive_letters() const {
  std::vector<char> letters;
  for (const Line& line : lines_)
    if (line.key.size() == 1 && line.key[0] >= 'A' && line.key[0] <= 'Z') letters.push_back(line.key[0]);
  std::sort(letters.begin(), letters.end());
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
  Line* line = const_cast<Line*>(find(key));
  if (!line) {
    lines_.push_back(Line{});
    line = &lines_.back();
    line->key = key;
  }
  line->value = std::string(value);
  line->text = key + " = " + line->value + line->comment;
}

}  // namespace platform
