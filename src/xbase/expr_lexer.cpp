/*
 * Prepares expression text for the parser in two steps: expand_macros replaces macro references by
 * variable text, and Lexer::next then cuts the resulting string into one token per call. Both
 * steps ask dotted_word whether a period opens a word such as .AND., so that a period after a
 * macro name or a number is read correctly. Lexer keeps a reference to its text, and name and
 * string tokens are views into it, so that string must outlive both and stay unchanged. Columns
 * count from 1 in the text the Lexer was given.
 */
#include "xbase/expr_lexer.h"

#include "base/text.h"
#include "xbase/errors.h"
#include "xbase/expr_node.h"
#include "xbase/field_codec.h"

namespace xbase::expr {

namespace {

bool is_name_start(char c) { return base::is_ascii_letter(c) || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The dotted words (.and. .t. ...) that start at `at`, or End when none does.
Tok dotted_word(std::string_view text, size_t at, size_t* length) {
  struct Word { std::string_view spelling; Tok kind; };
  // Spelled in upper case because the text is upper-cased before comparing, so `.and.` matches
  // too.
  static constexpr Word kWords[] = {{".AND.", Tok::And}, {".OR.", Tok::Or},  {".NOT.", Tok::Not},
                                    {".T.", Tok::True},  {".F.", Tok::False}, {".Y.", Tok::True},
                                    {".N.", Tok::False}};
  for (const Word& w : kWords) {
    // `at` must not exceed text.size(), or this unsigned subtraction wraps and the loop reads past
    // the end.
    if (text.size() - at < w.spelling.size()) continue;
    bool same = true;
    for (size_t i = 0; i < w.spelling.size() && same; ++i) same = base::upper_char(text[at + i]) == w.spelling[i];
    if (same) {
      *length = w.spelling.size();
      return w.kind;
    }
  }
  return Tok::End;
}

// Stops a variable whose text names itself: the outer text is depth 0, and the seventeenth nested
// expansion throws.
constexpr int kMaxMacroDepth = 16;
constexpr size_t kMaxExpanded = 65535;  // macros that name each other twice grow fast

void expand_into(std::string_view text, NameScope& scope, int depth, std::string& out) {
  if (depth > kMaxMacroDepth) {
    throw Error(ErrorKind::Expression, "macros nested too deeply in: " + std::string(text));
  }
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Literals are copied whole, quotes included, so an & inside them stays. An unterminated one
    // is copied to the end and left for next() to report.
    if (c == '"' || c == '\'') {
      size_t end = text.find(c, i + 1);
      end = end == std::string_view::npos ? text.size() : end + 1;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    // An & that starts no name is kept as it is; outside a literal, next() then rejects it.
    if (c != '&' || i + 1 >= text.size() || !is_name_start(text[i + 1])) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t start = i + 1, end = start;
    while (end < text.size() && is_name_char(text[end])) ++end;
    const std::string name = base::upper(text.substr(start, end - start));
    size_t word = 0;
    // With v holding `AB`, `&v.X` becomes `ABX`, but `&v.and.X` keeps its period and becomes
    // `AB.and.X`. The same goes for .T., .F., .Y. and .N.
    if (end < text.size() && text[end] == '.' && dotted_word(text, end, &word) == Tok::End) ++end;
    const Value* v = scope.variable(name);
    if (v == nullptr) throw Error(ErrorKind::UndefinedName, "undefined macro variable", name);
    if (!v->is_text()) throw Error(ErrorKind::Expression, "macro variable is not text: " + name);
    // The nested call tracks quotes for itself, so a quote opened in the variable's text does not
    // cover what follows the reference.
    expand_into(v->text(), scope, depth + 1, out);
    // Tested after each macro, not once at the end, to stop growth early: variables naming the
    // next one twice over 16 levels would write the last text 65536 times.
    if (out.size() > kMaxExpanded) throw Error(ErrorKind::Expression, "macro expansion too long in: " + std::string(text));
    i = end;
  }
}

}  // namespace

std::string expand_macros(std::string_view text, NameScope& scope) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  expand_into(text, scope, 0, out);
  return out;
}

Token Lexer::next() {
  const std::string& s = text_;
  while (at_ < s.size() && (s[at_] == ' ' || s[at_] == '\t' || s[at_] == '\r' || s[at_] == '\n')) ++at_;
  Token t;
  t.pos = uint32_t(at_ + 1);
  // At the end of the text each further call returns End again, with `pos` one past the last
  // character.
  if (at_ >= s.size()) return t;
  char c = s[at_];
  auto single = [&](Tok kind, size_t length) {
    t.kind = kind;
    at_ += length;
    return t;
  };
  char following = at_ + 1 < s.size() ? s[at_ + 1] : '\0';
  switch (c) {
    case '(': return single(Tok::LParen, 1);
    case ')': return single(Tok::RParen, 1);
    case ',': return single(Tok::Comma, 1);
    case '+': return single(Tok::Plus, 1);
    case '*': return single(Tok::Star, 1);
    case '/': return single(Tok::Slash, 1);
    case '$': return single(Tok::Dollar, 1);
    case '#': return single(Tok::Ne, 1);
    case '-': return following == '>' ? single(Tok::Arrow, 2) : single(Tok::Minus, 1);
    case '=': return following == '=' ? single(Tok::ExactEq, 2) : single(Tok::Eq, 1);
    case '!': return following == '=' ? single(Tok::Ne, 2) : single(Tok::Not, 1);
    case '<': return following == '=' ? single(Tok::Le, 2) : following == '>' ? single(Tok::Ne, 2) : single(Tok::Lt, 1);
    case '>': return following == '=' ? single(Tok::Ge, 2) : single(Tok::Gt, 1);
    case '"':
    case '\'': {
      // Only the same quote character closes a literal and there is no escape, so `"it's"` is one
      // string.
      size_t end = s.find(c, at_ + 1);
      if (end == std::string::npos) fail_at(s, t.pos, "unterminated string");
      t.kind = Tok::String;
      t.text = std::string_view(s).substr(at_ + 1, end - at_ - 1);
      at_ = end + 1;
      return t;
    }
    default: break;
  }
  // Tried before numbers; `.5` matches no word and goes on to the number branch.
  if (c == '.') {
    size_t length = 0;
    Tok word = dotted_word(s, at_, &length);
    if (word != Tok::End) return single(word, length);
  }
  if (is_digit(c) || (c == '.' && is_digit(following))) {
    size_t start = at_;
    while (at_ < s.size() && is_digit(s[at_])) ++at_;
    size_t length = 0;
    // In `1.and.` the period belongs to the word, so the number is 1 and `.and.` comes as the next
    // token. `12.50` gives 2 decimals, and `5.` takes the period with 0 decimals.
    if (at_ < s.size() && s[at_] == '.' && dotted_word(s, at_, &length) == Tok::End) {
      size_t point = ++at_;
      while (at_ < s.size() && is_digit(s[at_])) ++at_;
      t.decimals = int(at_ - point);
    }
    t.kind = Tok::Number;
    t.number = parse_number(std::string_view(s).substr(start, at_ - start));
    return t;
  }
  if (is_name_start(c)) {
    size_t start = at_;
    while (at_ < s.size() && is_name_char(s[at_])) ++at_;
    t.kind = Tok::Name;
    // The name keeps its case as written, unlike macro names, which are upper-cased before lookup.
    t.text = std::string_view(s).substr(start, at_ - start);
    return t;
  }
  // A lone period ends here as well; fail_at does not return, so no token is needed.
  fail_at(s, t.pos, std::string("unexpected character '") + c + "'");
}

}  // namespace xbase::expr
