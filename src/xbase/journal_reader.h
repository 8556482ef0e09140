// Reading a change journal (journal_format.h) as it was left: by the
// recovery at the next start, and by anything that must see the
// catalogue as it stood before an unfinished change (the before-images and
// the record counts are the tables' old state).
//
// A kill leaves at most its last frame cut short (every frame is flushed
// before the write it covers): that torn tail is left out, as the write it
// protected never began. Anything else that does not check is damage (a
// media fault, a bad copy): the reader finds the next frame that checks
// and goes on from there, and tells what the stretch in between may have
// held. Frames that check are trusted; a frame that checks but does not
// add up counts as damage too.
//
// A table is named by the number of its table entry in the file. Where a
// stretch of damage may have held a table entry, the entries after it may
// be numbered one further on than they stand: only the numbers below such
// a stretch stay sure, and what names a number past them is left unplaced.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/journal_format.h"

namespace xbase::journal {

// A stretch of the journal between frames that check, or a gap in their
// numbers (size 0: whole frames gone).
struct Damage {
  uint64_t at = 0, size = 0;  // where its bytes lie in the file
  // It is one frame whose length survived (it ends where the next frame
  // that checks begins, or at the end of the file).
  bool one_frame = false;
  // It reads as a before-image of a table whose number is sure: the
  // table, first record and count as they read (bytes left empty).
  std::optional<Image> image;
  // It reads as a replacement entry (of which table is not sure: the
  // byte damaged may be its number).
  bool reads_as_replacement = false;
  bool may_hold_table = true;  // a table entry may be lost in it
  // The frame after it carries the number the next one would: these bytes
  // were never a frame of the journal, nothing of it is lost.
  bool lost_nothing = false;
  // It may be the commit marker (or have swallowed it, its length being
  // what was damaged): all but what reads as an image, a replacement or the
  // head frame.
  bool may_be_commit = true;
};

enum class Ending {
  NotCommitted,  // no commit marker: the change is to be undone
  Committed,     // the commit marker checks: the change stands
  Unknown,       // damage at the end may be the commit marker
};

struct Contents {
  // Every table entry that checks, in the order of the file; the first
  // `numbered` are sure to be tables 0, 1, ...
  std::vector<Table> tables;
  size_t numbered = 0;
  // Before-images and replacements of those numbered tables, and packs
  // waiting for the commit; the images' bytes point into the file read.
  std::vector<Image> images;
  std::vector<Replacement> replacements;
  std::vector<uint32_t> packs;
  // What names a table whose number is not sure: those replacements' files
  // (theirs to remove if the change is undone), and how many images and
  // packs there were.
  std::vector<std::filesystem::path> unplaced_replacements;
  size_t unplaced_images = 0, unplaced_packs = 0;
  Ending ending = Ending::NotCommitted;
  std::vector<Damage> damage;
  bool torn_tail = false;  // its last frame cut short, as a kill leaves it
  // It starts with the journal's head frame, whole or cut short by a kill:
  // a file that does not is no journal of this program, or one destroyed.
  bool headed = false;
};

// Never throws: whatever the bytes, they read as something.
Contents read(std::string_view file);

// The bytes of the journal at `path`, to be read; Error naming the file
// when it cannot be opened or read.
std::string bytes_of(const std::filesystem::path& path);

}  // namespace xbase::journal
