/*
 * Exercises the text side of the shell: cutting a line into commands at carets, taking the
 * redirection out of a command, keeping the alias table and expanding the prompt. Each function is
 * called directly with strings, so no command is run and no file is opened. The alias test is one
 * sequence in which later checks depend on the earlier definitions and removals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/aliases.h"
#include "shell/command_line.h"
#include "shell/prompt.h"

using shell::Redirection;

TEST(CommandLine, SplitsAtCarets) {
  using V = std::vector<std::string>;
  // Blanks around a caret are kept, and a caret inside quotes does not split. A lone caret gives
  // two empty commands and an empty line gives one, so the result has at least one element here.
  EXPECT_EQ(shell::split_commands("a^ b^c"), (V{"a", " b", "c"}));
  EXPECT_EQ(shell::split_commands("echo \"x^y\"^z"), (V{"echo \"x^y\"", "z"}));
  EXPECT_EQ(shell::split_commands("^"), (V{"", ""}));
  EXPECT_EQ(shell::split_commands(""), (V{""}));
}

TEST(CommandLine, Redirections) {
  struct Case {
    const char* text;
    const char* command;
    std::vector<std::string> words;
    Redirection::Mode mode;
    bool with_errors;
    const char* target;
  };
  using M = Redirection::Mode;
  // The redirection is taken out of both text and words, and '&' adds the error output. An
  // unquoted target ends at a blank, so "dir>>&x y" still has y as an argument. Inside quotes '>'
  // is plain text; the words lose the quotes, while the command text keeps them.
  const Case cases[] = {
      {" dir /OGN A: >&blick.txt", "dir /OGN A:", {"dir", "/OGN", "A:"}, M::Truncate, true, "blick.txt"},
      {"attrib -h A:DESCRIPT.ION>&nul", "attrib -h A:DESCRIPT.ION", {"attrib", "-h", "A:DESCRIPT.ION"}, M::Truncate, true, "nul"},
      {" alias >  bink.ali", "alias", {"alias"}, M::Truncate, false, "bink.ali"},
      {"echo a >> log.txt", "echo a", {"echo", "a"}, M::Append, false, "log.txt"},
      {"dir>>&x y", "dir  y", {"dir", "y"}, M::Append, true, "x"},
      {"echo \"a > b\"", "echo \"a > b\"", {"echo", "a > b"}, M::None, false, ""},
      {"type >\"my file\"", "type", {"type"}, M::Truncate, false, "my file"},
      {"alias \x11 \x11", "alias \x11 \x11", {"alias", "\x11", "\x11"}, M::None, false, ""},
  };
  for (const Case& c : cases) {
    shell::Command cmd = shell::parse_command(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cmd.text, c.command);
    EXPECT_EQ(cmd.words, c.words);
    EXPECT_EQ(cmd.output.mode, c.mode);
    EXPECT_EQ(cmd.output.with_errors, c.with_errors);
    EXPECT_EQ(cmd.output.target, c.target);
    EXPECT_TRUE(cmd.error.empty());
  }
  // A redirection without a target is reported through `error`, also when only blanks follow.
  EXPECT_FALSE(shell::parse_command("dir >").error.empty());
  EXPECT_FALSE(shell::parse_command("dir >& ").error.empty());
  // args is the text after the command word, with the blanks inside it kept and those at the ends
  // dropped.
  EXPECT_EQ(shell::parse_command("alias  x   y z ").args, "x   y z");
}

TEST(Aliases, DefineListRemove) {
  shell::Aliases a;
  for (const char* d : {"ll dir /ogn", "\x11 \x11", "\x11=\x11", "X=echo a=b", "y = spaced", "LL dir /s"})
    EXPECT_EQ(a.define(d), "") << d;
  // Names match whatever their case: LL replaces the value of ll but keeps its place and first
  // spelling. Only the first '=' separates, so X keeps "echo a=b".
  EXPECT_EQ(a.text(), "ll=dir /s\n\x11=\x11\nX=echo a=b\ny=spaced\n");
  EXPECT_EQ(a.find("x"), "echo a=b");
  EXPECT_FALSE(a.define("=novalue").empty());
  EXPECT_EQ(a.define("y="), "");  // an empty value removes
  EXPECT_FALSE(a.find("y"));
  EXPECT_TRUE(a.remove("LL"));
  EXPECT_FALSE(a.remove("ll"));

  shell::Aliases b;
  // The result counts the refused lines, here just "=bad"; the empty line is passed over.
  EXPECT_EQ(b.load(a.text() + "\r\n=bad\r\nz last\r\n"), 1);
  EXPECT_EQ(b.text(), "\x11=\x11\nX=echo a=b\nz=last\n");
  b.clear();
  EXPECT_EQ(b.text(), "");
}

TEST(Prompt, Codes) {
  struct Case {
    const char* prompt;
    const char* expected;
  };
  // "$_" breaks the line and "$$" gives one dollar sign. An unknown code such as "$x" and a single
  // '$' at the end both vanish.
  const Case cases[] = {
      {"Type EXIT To Return To Vellix$_$P$G", "Type EXIT To Return To Vellix\nA:\\GAMES>"},
      {"$p$g", "A:\\GAMES>"},
      {"$$$L$B$Q$N", "$<|=A"},
      {"a$xb$", "ab$"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::expand_prompt(c.prompt, "A:\\GAMES"), c.expected);
}
