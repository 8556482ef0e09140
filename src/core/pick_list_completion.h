// The end of the two-column disk pick list: the two search prompts after
// the last disk, and the rows left empty filled with shade.
#pragma once

namespace core {

struct State;
class Menu;

// `YY` is the number of disk prompts + 1 on entry (the choice number the
// first added prompt gets) and 2 more on return; `X` the row of the last
// disk prompt.
void TT(State& st, Menu& menu, int& YY, int X);

}  // namespace core
