#include "platform/platform_config.h"

#include "base/files.h"
#include "platform/drives.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string upper(std::string_view s) { return dos_upper(s); }

std::string drive_key(char letter) {
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

}  // namespace

std::string_view default_platform_config() {
  return "# Vellix drive letters and printer.\n"
         "# X = directory   (~ = home; a relative path lies in the program directory)\n"
         "# X = auto        (the newest removable medium, else drives/X)\n"
         "A = auto\n"
         "C = drives/C\n"
         "printer = printer.out\n";
}

PlatformConfig PlatformConfig::parse(std::string_view text) {
  PlatformConfig config;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    Line line{std::string(raw), {}, {}, {}};
    // The comment starts at a "#" that opens the line or follows a blank.
    size_t hash = std::string_view::npos;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '#' && (i == 0 || is_blank(raw[i - 1]))) {
        hash = i;
        break;
      }
    }
    std::string_view body = raw.substr(0, hash);
    if (hash != std::string_view::npos) {
      size_t from = hash;
      while (from > 0 && is_blank(raw[from - 1])) --from;
      line.comment = std::string(raw.substr(from));
    }
    size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
      std::string_view key = trim(body.substr(0, eq));
      if (!key.empty()) {
        line.key = upper(key);
        line.value = std::string(trim(body.substr(eq + 1)));
      }
    }
    config.lines_.push_back(std::move(line));
  }
  return config;
}

PlatformConfig PlatformConfig::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse(ss.str());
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

std::string PlatformConfig::printer() const {
  const Line* line = find("PRINTER");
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
