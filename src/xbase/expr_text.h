// Text helpers with xBase meaning for the evaluator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase::expr {

// VAL(): the number at the start of `s` (leading blanks, a sign, digits, a
// fraction); whatever follows is ignored, so "  12abc" is 12 and "" is 0.
double leading_number(std::string_view s);

// `=` with SET EXACT OFF: `left` begins with `right`, so a shorter left side
// never equals a longer right side and "" on the right equals everything.
inline bool text_equal(std::string_view left, std::string_view right) {
  return left.size() >= right.size() && left.compare(0, right.size(), right) == 0;
}

// Order of `<`, `<=`, `>`, `>=`: equal as `=` says, otherwise by byte value.
int text_compare(std::string_view left, std::string_view right);

// Bounds of SUBSTR() on a text of `size` characters: `start` counts from 1,
// 0 means 1, a negative start counts from the end; `count` is cut to what
// is there (all of the rest when not given).
void substr_bounds(size_t size, double start, bool has_count, double count, size_t* from, size_t* length);

// UPPER() and LOWER() of `n` bytes into `out`: ASCII letters only, as the
// other bytes of code page 437 have no case the files agree on.
void upper_copy(const char* in, size_t n, char* out);
void lower_copy(const char* in, size_t n, char* out);

// `needle $ hay`, or with `upper` `needle $ upper(hay)`, without copying
// hay: each byte of hay is compared in its upper-case form, so a needle
// holding a small letter is never found in an upper-cased hay. An empty
// needle is found everywhere. Made once for a needle, it searches any
// number of hays; the needle's bytes must stay put meanwhile.
class Search {
 public:
  Search(std::string_view needle, bool upper);
  bool in(std::string_view hay) const {
    if (needle_.size() > hay.size()) return false;
    if (needle_.empty()) return true;
    if (never_) return false;
    return hay.size() >= 9 ? in_words(hay) : in_bytes(hay);
  }

 private:
  bool in_words(std::string_view hay) const;  // eight starting positions a step
  bool in_bytes(std::string_view hay) const;
  bool rest_matches(const char* at) const;

  std::string_view needle_;
  bool upper_;
  bool never_ = false;            // upper-cased, and the needle holds a small letter
  uint64_t first_bits_ = 0, first_ = 0;    // per byte of a word: OR, then compare, for needle[0]
  uint64_t second_bits_ = 0, second_ = 0;  // the same for needle[1]
};

inline bool occurs(std::string_view needle, std::string_view hay, bool upper) { return Search(needle, upper).in(hay); }

}  // namespace xbase::expr
