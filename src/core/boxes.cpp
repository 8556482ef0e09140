#include "core/boxes.h"

#include "core/screen_text.h"
#include "core/state.h"

namespace core {

void box(State& st, int top, int left, int bottom, int right) {
  // FRAME is built at start-up; before that (and in a bare State) the
  // double line it always holds stands in.
  std::string_view f = st.FRAME.size() == 8 ? std::string_view(st.FRAME) : kDoubleFrame;
  auto ch = [&](int i) { return static_cast<unsigned char>(f[i]); };
  int inner = right - left - 1;
  repeat(st, top, left, 1, ch(0));
  repeat(st, top, left + 1, inner, ch(1));
  repeat(st, top, right, 1, ch(2));
  for (int row = top + 1; row < bottom; ++row) {
    repeat(st, row, right, 1, ch(3));
    repeat(st, row, left, 1, ch(7));
  }
  repeat(st, bottom, right, 1, ch(4));
  repeat(st, bottom, left + 1, inner, ch(5));
  repeat(st, bottom, left, 1, ch(6));
}

void shadow(State& st, int top, int left, int bottom, int right, unsigned char shade) {
  for (int row = top + 1; row <= bottom; ++row) repeat(st, row, right + 1, 2, shade);
  repeat(st, bottom + 1, left + 1, right - left + 2, shade);
}

}  // namespace core
