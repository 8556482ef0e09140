// What the benchmarks that time a figure beside a peer over the same bytes
// share: the figure's rounds (median and range), and inputs put in the
// same state for both sides (the lines as text written as the engine
// writes a table, 1 MiB at a time; every input flushed, dropped from the
// page cache and read once before it is timed).
#pragma once
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace bench {

// A figure's rounds.
struct Spread {
  std::vector<double> values;
  double median() const {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
  }
  double low() const { return values.empty() ? -1 : *std::min_element(values.begin(), values.end()); }
  double high() const { return values.empty() ? -1 : *std::max_element(values.begin(), values.end()); }
};

// A and B in turn (A B A B ...), `rounds` times: each one's figures and
// the ratios A / B of the pairs.
struct Pairs {
  Spread a, b, ratio;
};
inline Pairs in_pairs(int rounds, const std::function<double()>& a, const std::function<double()>& b) {
  Pairs p;
  for (int i = 0; i < rounds; ++i) {
    p.a.values.push_back(a());
    p.b.values.push_back(b());
    p.ratio.values.push_back(p.a.values.back() / p.b.values.back());
  }
  return p;
}

// The bytes a table is written in at a time (DbfWriter), and the lines as
// text are written and read in.
inline constexpr size_t kWriteBytes = 1 << 20;

// Flushed and dropped from the page cache.
void drop_from_cache(const std::filesystem::path& path);
// Read once, kWriteBytes at a time: after a drop, the file in the page
// cache as a first read leaves it.
void read_once(const std::filesystem::path& path);
// Both, in turn.
inline void recache(const std::filesystem::path& path) {
  drop_from_cache(path);
  read_once(path);
}

// L1 of every record of the file-line table `table`, one line of text
// each (ended by `line_end`), written to `text` kWriteBytes at a time: the
// lines rg and grep search, beside the table the engine scans.
void write_lines_text(const std::filesystem::path& table, const std::filesystem::path& text,
                      std::string_view line_end = "\n");

}  // namespace bench
