// Menus: prompts placed at rows and columns, each with a message shown on
// the message row while it is highlighted. The highlight (in the input
// colours) moves with the arrows and stops at the first and last prompt;
// Enter chooses, the first letter of a prompt chooses it at once, Esc
// gives 0. The key that ended the choice is kept in BEE.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace core {

struct State;

inline constexpr int kMessageRow = 24;

class Menu {
 public:
  explicit Menu(State& st) : st_(st) {}

  // @ row, col PROMPT text MESSAGE message: drawn at once in the standard
  // colours; returns its choice number (1 for the first prompt). The
  // message is written as given (callers pad it to clear what was there).
  int prompt(int row, int col, std::string text, std::string message = {});
  int size() const { return static_cast<int>(prompts_.size()); }

  // MENU TO: the choice, 0 for Esc. The highlight starts on prompt
  // `start` (kept in range). A key of `end_keys` ends the choice on the
  // highlighted prompt, as Enter does; BEE then tells them apart.
  int choose(int start = 1, std::initializer_list<int> end_keys = {});

 private:
  struct Prompt {
    int row, col;
    std::string text, message;
  };
  void show(int index, bool highlighted);
  int by_first_letter(int key) const;

  State& st_;
  std::vector<Prompt> prompts_;
};

}  // namespace core
