// The program as the main menu hands it to FIND, on a generated catalogue
// on drive C, its keys from a script: what the finding benchmarks time.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "catalog_generator.h"
#include "core/state.h"
#include "platform/drives.h"
#include "support/script_console.h"

namespace bench {

// A criterion as the user starts it: its letter on the Find menu, what is
// typed at its prompt, and the filter it sets.
struct Search {
  const char* name;
  char letter;
  const char* typed;
  const char* filter;
};

// The catalogue DISKS (`disks` disks of `lines_per_disk` lines on average)
// in dir/C, the program files in dir, and dir/platform.cfg naming dir/C
// drive C.
GeneratedCatalog write_find_catalogue(const std::filesystem::path& dir, uint32_t disks, uint32_t lines_per_disk);

// The script's console, with the time of every wait for a key: when the
// program asked for it and when the script gave it, and which key it was.
// A key's work is timed from its delivery to the program's next wait.
class TimedScriptConsole : public testing_support::ScriptConsole {
 public:
  using Clock = std::chrono::steady_clock;
  struct Wait {
    Clock::time_point asked, answered;
    int key = 0;
  };
  int wait_key() override;
  std::vector<Wait> waits;
};

struct FindProgram {
  // On the catalogue write_find_catalogue made in `dir`, its tables open
  // as the main menu leaves them.
  explicit FindProgram(const std::filesystem::path& dir);

  // Queues the criterion's letter, what is typed at its prompt and Enter.
  void start(const Search& s);
  // FIND on the keys queued in `con`, until the script runs out: the
  // screen then stands drawn, waiting for a key.
  void run();
  // Both catalogue tables opened again, as the main menu leaves them
  // after every choice (which clears what a criterion's filter left).
  void reopen();
  // The engine's full filtered scan with the criterion's filter and search
  // text: SET FILTER, then COUNT over the file lines in record order.
  uint32_t scan(const Search& s);

  TimedScriptConsole con;
  core::State st{con};
  std::unique_ptr<platform::Drives> drives;
};

}  // namespace bench
