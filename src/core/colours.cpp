/*
 * Turns the colour codes held in State into colour strings and puts a string in force. The
 * builders only read State and return text; set_colour parses such a string, keeps the result in
 * st.colours and passes its standard attribute on to the line output.
 */
#include "core/colours.h"

#include "base/text.h"
#include "core/state.h"
#include "platform/line_output.h"

namespace core {

namespace {

// Stored codes are two-character fields: "W " must not turn into "W */N"
// once a blink mark is appended.
std::string_view code(const std::string& c) { return base::trim(c); }

std::string pair(std::string_view fg, std::string_view bg) {
  std::string out(fg);
  out += '/';
  out += bg;
  return out;
}

}  // namespace

std::string normal_colour_string(const State& st) {
  return pair(code(st.S), code(st.SB)) + "," + pair(code(st.E), code(st.BAC)) + "," + std::string(code(st.B));
}

std::string working_colour_string(const State& st) {
  return pair(std::string(code(st.S)) + "*", code(st.SB)) + "," + pair(code(st.E), code(st.BAC)) + "," +
         std::string(code(st.B));
}

std::string quik_info_colour_string(const State& st) {
  return pair(code(st.E), code(st.BAC)) + "," + pair(code(st.S), code(st.SB)) + "," + std::string(code(st.B));
}

bool set_colour(State& st, std::string_view colour_string, std::string* bad) {
  // Parsing comes before any assignment, so a refused string changes neither st.colours nor the
  // output's attribute.
  auto set = platform::parse_colour_string(colour_string, bad);
  if (!set) return false;
  st.colours = *set;
  if (st.out) st.out->set_attr(st.colours.standard);
  return true;
}

bool set_normal_colours(State& st, std::string* bad) { return set_colour(st, normal_colour_string(st), bad); }

}  // namespace core
