// Texts brought to the width a screen or a page gives them.
#pragma once
#include <string>
#include <string_view>

namespace print {

// `s` with blanks after it up to `width` (a longer text is kept whole).
inline std::string padded(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// `n` right-aligned in `width` characters, or as wide as it needs.
inline std::string right_aligned(long n, size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace print
