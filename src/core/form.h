// Forms: input fields placed at rows and columns and read as one form.
// Enter and Down go to the next field, Up to the previous one; Left and
// Right move inside a field and stop at its edges; typing its last
// character moves on. A field's value is stored when the cursor leaves it.
// Esc ends the form at once and the field being edited keeps its old
// value; PgUp and PgDn end it (storing the field), and so does leaving the
// last field. Ins toggles insert mode for the whole run.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct State;

// Where the insert-mode indicator shows on the forms that ask for it.
inline constexpr int kInsertRow = 0, kInsertCol = 60;
inline constexpr std::string_view kInsertText = "Ins";

class Form {
 public:
  using StoreText = std::function<void(const std::string&)>;
  using StoreNumber = std::function<void(long)>;

  explicit Form(State& st) : st_(st) {}

  // @ row, col GET value: as wide as the text, stored back into it.
  void get(int row, int col, std::string& value);
  // A field whose text goes to `store` when it is left (a record field).
  void get(int row, int col, std::string initial, StoreText store);
  // A number shown right-aligned in the width of `picture` ("##",
  // "############"); digits, blanks and a minus sign may be typed. The
  // first key typed into a field just entered starts the number afresh.
  void get_number(int row, int col, long& value, std::string_view picture);
  void get_number(int row, int col, long initial, std::string_view picture, StoreNumber store);

  // @ row, col SAY label GET value: the field one column after the label.
  void say_get(int row, int col, std::string_view label, std::string& value);

  // VALID: the field added last is left (and stored) only when `check`
  // answers true for its text; otherwise the cursor stays in it, and
  // `check` has shown why. Esc ends the form without asking, as it stores
  // nothing.
  using Check = std::function<bool(const std::string&)>;
  void valid(Check check);

  // The indicator at row 0, column 60 while the form is read.
  void show_insert_indicator(bool on) { indicator_ = on; }

  // READ: returns the key that ended the form (also kept in BEE); 0 for a
  // form without fields.
  int read();

  int size() const { return static_cast<int>(fields_.size()); }

 private:
  struct Field {
    int row = 0, col = 0, width = 0;
    std::string text;
    bool numeric = false;
    long number = 0;
    StoreText store_text;
    StoreNumber store_number;
    Check check;
  };
  void draw(const Field& f);
  void store(Field& f);
  bool leave(Field& f);
  void show_indicator();

  State& st_;
  std::vector<Field> fields_;
  bool indicator_ = false;
};

// The text of a number in a field of `width` characters, right-aligned;
// asterisks when it does not fit.
std::string number_field_text(long value, int width);

}  // namespace core
