// The end of the two-column disk pick list: the two search prompts after
// the last disk, and the rows left empty filled with shade.
#pragma once

namespace core {

struct State;
class Menu;

// `next_choice` is the number of disk prompts + 1 on entry (the choice
// number the first added prompt gets) and 2 more on return; `last_row` the
// row of the last disk prompt.
void TT(State& st, Menu& menu, int& next_choice, int last_row);

}  // namespace core
