// Shell To NDOS: the interactive shell started with the reminder prompt,
// the disk table opened again afterwards; a shell that cannot be started
// gives the swap-failure dialog and the way back to the main menu.
#include <gtest/gtest.h>

#include "utils/shell.h"
#include "utils/utils.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;

// A command processor that notes how it was started.
constexpr const char* kNotingShell =
    "#!/bin/sh\n"
    "printf '%s|%s|%s\\n' \"$#\" \"$PROMPT\" \"$(pwd)\" > shell.log\n"
    "exit 0\n";

TEST(ShellToNdos, AnInteractiveShellWithTheReminderPrompt) {
  UtilsFixture f;
  f.add_numbered(1);
  f.use_shell(kNotingShell);
  ASSERT_TRUE(f.utility([](core::State& st) { EXPECT_TRUE(utils::shell_to_ndos(st)); }));
  EXPECT_EQ(testing_support::read_file(f.home / "shell.log"),
            "0|Type EXIT To Return To Vellix$_$P$G|" + fs::canonical(f.home.path()).string() + "\n");
  for (int r = 0; r < 25; ++r) EXPECT_EQ(f.row(r), std::string(80, ' ')) << "the screen was cleared, row " << r;
  EXPECT_EQ(f.st.ws.current_number(), 3);
  EXPECT_EQ(f.st.ws.area(core::Area::Disks).index_count(), 1u);
  EXPECT_EQ(f.st.ws.area(core::Area::Disks).recno(), 1u);
}

TEST(ShellToNdos, AShellThatCannotStartLeavesForTheMainMenu) {
  UtilsFixture f;
  f.add_numbered(1);
  f.use_missing_shell();
  utils::link(f.st);
  EXPECT_FALSE(f.run(f.st.UTIL, {'S'}));
  EXPECT_EQ(f.row(11, 32, 16), "Vosk Swap Error!");
  EXPECT_EQ(f.row(12, 27, 26), "{Memory Error During Swap}");
  EXPECT_EQ(f.row(24, 0, 28), "Press any key to continue...");
  EXPECT_TRUE(f.run(f.st.UTIL, {'S', 'x'})) << "a key, and the Utilities menu is left";
  EXPECT_EQ(f.row(11, 32, 16), "Vosk Swap Error!") << "the menu is not drawn again";
}

}  // namespace
}  // namespace utils_test
