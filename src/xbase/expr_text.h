// Text helpers with xBase meaning for the evaluator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// How a search runs over the columns of a block of records
// (Search::in_records): byte by byte and eight starting positions a word
// (Scalar), or 16 or 32 starting positions a step in the processor's
// vector registers (Sse2, Avx2). The best one the processor has is chosen
// at run time; each gives the same finds (the tests run every usable one).
enum class SearchKernel { Scalar, Sse2, Avx2 };
// The kernels this processor runs, the best last: Scalar always.
std::vector<SearchKernel> usable_search_kernels();
SearchKernel best_search_kernel();

// Bytes a block of records searched by Search::in_records must have
// readable past the last record's searched columns: a vector step reads
// on past them (what it reads there is never taken).
inline constexpr size_t kSearchSlack = 64;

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
  // The search in the `width` columns at `offset` of each of `count`
  // records lying `length` bytes apart from `first` on, as in() would
  // search each: the indexes of the records it is found in go to `passed`
  // in order, and their number is returned. With `skip_deleted` the
  // records flagged deleted are passed over. kSearchSlack bytes past the
  // last record's columns must be readable.
  uint32_t in_records(const char* first, uint32_t count, uint32_t length, uint32_t offset, uint32_t width,
                      bool skip_deleted, uint32_t* passed, SearchKernel kernel = best_search_kernel()) const;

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
