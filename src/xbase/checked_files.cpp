#include "xbase/checked_files.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>

#include "xbase/errors.h"

namespace xbase {

namespace {

// The side file: one line of text,
//   vellix checked KIND 1 device D inode I size S modified M changed C NAME VALUE ... sum X
// with the identity's fields in decimal (the times in nanoseconds), the
// facts in the order they were set, and X the FNV-1a hash (64 bits, 16 hex
// digits) of everything before " sum ", so that a line damaged anywhere is
// not taken for another state. A line is read only when it is exactly
// what would be written for what it says.
constexpr size_t kMostBytes = 512;

uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
  return hash;
}

bool is_name(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
  return true;
}

struct Remembered {
  std::string kind;
  FileIdentity state;
  CheckedFacts facts;
};

std::string encode(const Remembered& r) {
  char field[96];
  std::snprintf(field, sizeof field, " 1 device %" PRIu64 " inode %" PRIu64 " size %" PRIu64, r.state.device,
                r.state.inode, r.state.size);
  std::string text = "vellix checked " + r.kind + field;
  std::snprintf(field, sizeof field, " modified %" PRId64 " changed %" PRId64, r.state.modified_ns, r.state.changed_ns);
  text += field;
  for (const auto& [name, value] : r.facts.values) text += " " + name + " " + std::to_string(value);
  std::snprintf(field, sizeof field, " sum %016" PRIx64 "\n", fnv1a(text));
  return text + field;
}

template <typename Number>
bool parse(std::string_view word, Number& out) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

std::optional<Remembered> decode(std::string_view bytes) {
  if (bytes.empty() || bytes.size() >= kMostBytes || bytes.back() != '\n') return std::nullopt;
  std::vector<std::string_view> words;
  for (size_t at = 0; at < bytes.size() - 1;) {
    const size_t blank = std::min(bytes.find(' ', at), bytes.size() - 1);
    words.push_back(bytes.substr(at, blank - at));
    at = blank + 1;
  }
  // vellix checked KIND 1 and five named fields, facts in pairs, sum X.
  if (words.size() < 16 || words.size() % 2 != 0 || words[0] != "vellix" || words[1] != "checked" ||
      !is_name(words[2]) || words[3] != "1")
    return std::nullopt;
  Remembered r;
  r.kind = std::string(words[2]);
  if (words[4] != "device" || !parse(words[5], r.state.device) || words[6] != "inode" ||
      !parse(words[7], r.state.inode) || words[8] != "size" || !parse(words[9], r.state.size) ||
      words[10] != "modified" || !parse(words[11], r.state.modified_ns) || words[12] != "changed" ||
      !parse(words[13], r.state.changed_ns))
    return std::nullopt;
  for (size_t i = 14; i + 2 < words.size(); i += 2) {
    int64_t value = 0;
    if (!is_name(words[i]) || words[i] == "sum" || r.facts.get(words[i]) || !parse(words[i + 1], value))
      return std::nullopt;
    r.facts.values.emplace_back(std::string(words[i]), value);
  }
  if (encode(r) != bytes) return std::nullopt;  // the sum, and every number as written
  return r;
}

// What could not be written beside a file, for this run: by its path.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<std::filesystem::path, Remembered>& in_this_run() {
  static std::map<std::filesystem::path, Remembered> files;
  return files;
}

std::optional<Remembered> read_side_file(const std::filesystem::path& side) {
  try {
    File f = File::open(side, false);
    char bytes[kMostBytes];
    const size_t n = f.read_at(0, bytes, sizeof bytes);
    return decode(std::string_view(bytes, n));
  } catch (const Error&) {
    return std::nullopt;  // none, or unreadable: as good as none
  }
}

bool write_side_file(const std::filesystem::path& side, const Remembered& r) {
  try {
    File f = File::create(side);
    const std::string line = encode(r);
    f.write_at(0, line.data(), line.size());
    return true;
  } catch (const Error&) {
    std::error_code ec;
    std::filesystem::remove(side, ec);  // a line cut short is refused anyway; none is plainer
    return false;
  }
}

}  // namespace

std::optional<int64_t> CheckedFacts::get(std::string_view name) const {
  for (const auto& [own, value] : values)
    if (own == name) return value;
  return std::nullopt;
}

void CheckedFacts::set(std::string_view name, int64_t value) {
  for (auto& [own, held] : values)
    if (own == name) {
      held = value;
      return;
    }
  values.emplace_back(std::string(name), value);
}

std::filesystem::path CheckedFiles::side_file(const std::filesystem::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".checked");
}

std::optional<CheckedFacts> CheckedFiles::facts(const std::filesystem::path& file, std::string_view kind,
                                                const FileIdentity& state) {
  if (!state.known()) return std::nullopt;
  std::optional<Remembered> r = read_side_file(side_file(file));
  if (!r) {
    std::lock_guard<std::mutex> guard(lock());
    auto it = in_this_run().find(file);
    if (it != in_this_run().end()) r = it->second;
  }
  if (!r || r->kind != kind || !(r->state == state)) return std::nullopt;
  return std::move(r->facts);
}

void CheckedFiles::remember(const std::filesystem::path& file, std::string_view kind, const FileIdentity& state,
                            const CheckedFacts& facts) {
  if (!state.known()) return;
  const Remembered r{std::string(kind), state, facts};
  const bool kept = write_side_file(side_file(file), r);
  std::lock_guard<std::mutex> guard(lock());
  if (kept) in_this_run().erase(file);
  else in_this_run()[file] = r;
}

void CheckedFiles::forget(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(side_file(file), ec);  // none there, or a read-only medium: nothing to forget there
  std::lock_guard<std::mutex> guard(lock());
  in_this_run().erase(file);
}

}  // namespace xbase
