/*
 * Runs CommandRunner for real against small shell scripts that stand where COMSPEC points, and
 * judges each run by what the script left in the file named by RUNNER_OUT and by the runner's own
 * state afterwards. The fixture builds the script, the program directory and the environment
 * before each test, so a test only swaps the script or spoils one condition. Two outcomes are kept
 * apart throughout: whether the command could be started, and how it ended once started.
 */
#include "platform/command_runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "support/script_console.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::ScriptConsole;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// Stands in for ndos: writes what it was given to $RUNNER_OUT.
constexpr const char* kFakeShell = R"sh(#!/bin/sh
{
  printf 'argc=%s\n' "$#"
  for a in "$@"; do printf 'arg=[%s]\n' "$a"; done
  printf 'pwd=%s\n' "$(pwd)"
  printf 'PROMPT=[%s]\n' "$PROMPT"
  printf 'HOME_DIR=[%s]\n' "$VELLIX_HOME"
  if [ "$#" -gt 0 ]; then printf 'stdin=[%s]\n' "$(cat)"; fi
} > "$RUNNER_OUT"
)sh";

// Counts the hand-overs of the terminal, so a test can tell a captured run (none) from an
// interactive one (one each way).
struct Counting : ScriptConsole {
  int released = 0, reclaimed = 0;
  void release_terminal() override { ++released; }
  void reclaim_terminal() override { ++reclaimed; }
};

// The member order matters: the paths are built from tmp, and runner takes home and console. The
// runner exists before SetUp sets COMSPEC, so these tests rely on the variable being looked up at
// each run.
struct CommandRunnerTest : ::testing::Test {
  TempDir tmp;
  std::filesystem::path home = tmp / "home";
  std::filesystem::path shell = tmp / "fake ndos";
  std::filesystem::path out = tmp / "out.txt";
  Counting console;
  CommandRunner runner{home, &console};

  void SetUp() override {
    std::filesystem::create_directory(home);
    write_file(shell, kFakeShell);
    chmod(shell.c_str(), 0755);
    setenv("COMSPEC", shell.c_str(), 1);
    setenv("RUNNER_OUT", out.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("COMSPEC");
    unsetenv("RUNNER_OUT");
  }
};

TEST_F(CommandRunnerTest, TheLineArrivesWholeAsOneArgumentInTheProgramDirectory) {
  // Redirections, a pipe, quotes, backquotes and a variable: had any shell parsed this on the way,
  // the text would arrive changed or split.
  const std::string line = "dir /Ogn a: >&blick.txt ^ echo $HOME `id` \"q\" 'x' ; rm -rf / | cat";
  ASSERT_TRUE(runner.run(line, 200, "", "")) << runner.error();
  // The empty stdin shows that the script's cat met end of file at once instead of waiting for
  // input.
  EXPECT_EQ(read_file(out), "argc=2\narg=[/C]\narg=[" + line + "]\npwd=" + home.string() +
                                "\nPROMPT=[]\nHOME_DIR=[" + home.string() + "]\nstdin=[]\n");
  EXPECT_EQ(console.released, 0);
}

TEST_F(CommandRunnerTest, InteractiveShellGetsTheTerminalAndThePrompt) {
  // An older value in the environment, which the assignment handed to run must replace for the
  // child.
  setenv("PROMPT", "old", 1);
  ASSERT_TRUE(runner.run("", 256, "", "PROMPT=Type EXIT To Return To Vellix$_$P$G"));
  unsetenv("PROMPT");
  std::string got = read_file(out);
  EXPECT_NE(got.find("argc=0\n"), std::string::npos) << got;
  EXPECT_NE(got.find("PROMPT=[Type EXIT To Return To Vellix$_$P$G]\n"), std::string::npos) << got;
  EXPECT_EQ(console.released, 1);
  EXPECT_EQ(console.reclaimed, 1);
}

TEST_F(CommandRunnerTest, StartsThatFailGiveFalseAndACode) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::string env;
    int code;
  } cases[] = {
      {"missing COMSPEC", [&] { setenv("COMSPEC", (tmp / "nothing").c_str(), 1); }, "", 2},
      {"not executable", [&] { chmod(shell.c_str(), 0644); }, "", 5},
      {"no program directory", [&] { std::filesystem::remove(home); }, "", 2},
      {"not an assignment", [] {}, "PROMPT", 1},
      {"bad variable name", [] {}, "A B=1", 1},
  };
  for (const auto& c : cases) {
    // Called again for each case because the one before may have left COMSPEC pointing at nothing;
    // creating the existing directory again does no harm.
    SetUp();
    c.setup();
    EXPECT_FALSE(runner.run("dir a:", 200, "", c.env)) << c.name;
    EXPECT_EQ(runner.major_error(), c.code) << c.name;
    EXPECT_FALSE(runner.error().empty()) << c.name;
    // The script writes this file as soon as it runs, so its absence proves that nothing was
    // started.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    chmod(shell.c_str(), 0755);
    std::filesystem::create_directories(home);
  }
  // A later good run clears the code.
  ASSERT_TRUE(runner.run("dir a:", 200, "", ""));
  EXPECT_EQ(runner.major_error(), 0);
}

// The processor's own outcome: its exit status, or 128 + the signal that
// ended it (a shell killed while it listed a disk).
TEST_F(CommandRunnerTest, TheProcessorsExitStatusIsKept) {
  const std::pair<const char*, int> cases[] = {
      {"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 128 + 9}, {"kill -TERM $$", 128 + 15}};
  for (const auto& [body, status] : cases) {
    write_file(shell, std::string("#!/bin/sh\n") + body + "\n");
    // True even for a script that fails or is killed: the result speaks of the start only, and
    // kill -9 shows up as status 137.
    ASSERT_TRUE(runner.run("dir a:", 200, "", "")) << body;
    EXPECT_EQ(runner.exit_status(), status) << body;
    EXPECT_EQ(runner.major_error(), 0) << body;
  }
}

// A watched run: the watch is called while the command runs, and its yes
// comes to the command as one SIGINT, which this one takes as a stop.
TEST_F(CommandRunnerTest, AWatchedRunIsAskedToStopOnce) {
  // The shell runs a trap only between foreground commands, hence the many short sleeps. Appending
  // would make a second stop visible as a second line.
  write_file(shell, "#!/bin/sh\ntrap 'echo stopped >> \"$RUNNER_OUT\"; exit 7' INT\n"
                    "i=0; while [ $i -lt 100 ]; do sleep 0.02; i=$((i+1)); done\nexit 0\n");
  int calls = 0;
  ASSERT_TRUE(runner.run("dir a:", 200, "", "", [&] { return ++calls >= 3; }));
  EXPECT_EQ(runner.exit_status(), 7);
  EXPECT_GE(calls, 3);
  EXPECT_EQ(read_file(out), "stopped\n");

  // Left alone, it runs to its end; a watch that throws asks it to stop and
  // is thrown on once it has ended.
  write_file(shell, "#!/bin/sh\nsleep 0.2\nexit 4\n");
  calls = 0;
  ASSERT_TRUE(runner.run("dir a:", 200, "", "", [&] { return ++calls < 0; }));
  EXPECT_EQ(runner.exit_status(), 4);
  EXPECT_GE(calls, 2);
  // A trapped signal interrupts wait at once, so the handler need not sit out the five seconds; it
  // ends the background sleep itself.
  write_file(shell, "#!/bin/sh\ntrap 'kill $!; echo stopped > \"$RUNNER_OUT\"; exit 7' INT\nsleep 5 & wait\n");
  // The return type is spelled out because a body that only throws would be deduced as void.
  EXPECT_THROW(runner.run("dir a:", 200, "", "", []() -> bool { throw std::runtime_error("ended"); }),
               std::runtime_error);
  EXPECT_EQ(read_file(out), "stopped\n");
}

TEST_F(CommandRunnerTest, RelativeAndBareComspec) {
  // Relative to where vellix runs, not to the program directory it starts the child in.
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(tmp.path());
  setenv("COMSPEC", "./fake ndos", 1);
  bool relative = runner.run("x", 0, "", "");
  // Restored before the check, so a failure can't leave later tests in the temporary directory.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(relative) << runner.error();
  // A bare name is found in PATH.
  std::string path = std::getenv("PATH");
  // Put in front of the old PATH, not in its place, since the script itself needs cat from there.
  setenv("PATH", (tmp.path().string() + ":" + path).c_str(), 1);
  setenv("COMSPEC", "fake ndos", 1);
  bool bare = runner.run("y", 0, "", "");
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(bare) << runner.error();
  EXPECT_NE(read_file(out).find("arg=[y]"), std::string::npos);
}

TEST(CommandRunner, MajorErrorCodesAndKeptOptions) {
  struct Case {
    int err, code;
  } cases[] = {{ENOSPC, 12}, {EDQUOT, 13}, {EIO, 14}, {ENOMEM, 8}, {E2BIG, 8}, {ENOENT, 2}, {EACCES, 5}};
  for (const auto& c : cases) EXPECT_EQ(major_error_for(c.err), c.code) << c.err;
  // Errors outside the table may give any code except 12 to 14, which are kept for the three
  // above.
  for (int other : {ENOEXEC, ELOOP}) {
    int code = major_error_for(other);
    EXPECT_TRUE(code < 12 || code > 14) << other;
  }
  CommandRunner r("/tmp");
  r.use_extended_memory(true);
  r.extended_memory_in_use(640);
  EXPECT_TRUE(r.extended_memory());
  EXPECT_EQ(r.extended_memory_in_use(), 640);
  EXPECT_EQ(default_comspec().filename(), "ndos");
}

}  // namespace
