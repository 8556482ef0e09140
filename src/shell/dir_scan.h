// DIR's side that looks at the disk: the entries of a directory with their
// DOS names, descriptions and times, ready for format_listing; and the
// folders below one, walked depth first for DIR /S.
#pragma once
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/drives.h"
#include "shell/dir_listing.h"

namespace shell {

// How a listing treats a symbolic link.
enum class Links {
  // DIR of one folder: listed as what it leads to when that lies on the
  // drive, left out otherwise (it could not be opened from here either).
  FollowInside,
  // DIR /S: every link listed and none descended into; as what it leads to
  // when that lies on the drive, otherwise as the link itself (a link that
  // leads nowhere, off the drive or round in a loop is a small file).
  ListAll,
};

// One folder's entries as DIR lists them, sorted.
struct FolderListing {
  std::vector<DirEntry> entries;
  std::uint64_t allocated = 0;  // what the files take on the medium
};

// The entries of `dir` (on the drive whose directory is `root`) that match
// `pattern` (DOS wildcards; "*.*" for all), with "." and ".." in front when
// `with_dots`. Hidden: DESCRIPT.ION, names starting with ".", entries with
// the hidden attribute. Descriptions come from the folder's DESCRIPT.ION,
// else a long name stands for one. `ec` says why a folder could not be read.
FolderListing scan_folder(const std::filesystem::path& dir, const std::filesystem::path& root,
                          std::string_view pattern, bool with_dots, std::uint64_t cluster, Links links,
                          const SortOrder& order, std::error_code& ec);

// Lists `target` ("A:", "A:\GAMES", "*.TXT", "" for the current directory),
// names without a letter taken on `drive` (0 = the bare directory).
// Throws platform::DriveError.
DirListing scan_directory(const platform::Drives& drives, std::string_view target, char drive,
                          const SortOrder& order);

// DOS wildcards: "*" any run, "?" one character; a name without a dot also
// matches as if it ended in one, so "*.*" matches every name.
bool matches_pattern(std::string_view pattern, std::string_view name);

// One folder of a tree, as the walk hands it on.
struct TreeFolder {
  bool top = false;       // the folder the walk started in
  std::string dos_path;   // as DIR heads its listing: "A:\" or "A:\PHOTOS\2019"
  std::string real_path;  // its Linux names from the drive's root, each with "/": "/" or "/Photos/2019/"
  FolderListing listing;  // "." and ".." in front of a folder below the drive's root
  std::string unreadable; // why it could not be read; empty when it was
};

class TreeVisitor {
 public:
  virtual ~TreeVisitor() = default;
  virtual void folder(const TreeFolder& folder) = 0;
};

// What a walk needs beside the visitor: the drive and where it starts.
struct TreeStart {
  std::filesystem::path dir;   // the folder listed first
  std::filesystem::path root;  // the drive's directory
  std::string dos_path;        // how DIR names `dir` ("A:\GAMES")
  std::uint64_t cluster = 512;
};

// Thrown out of walk_tree when the stop flag was raised.
struct WalkStopped {};

// Every folder from `start.dir` down, depth first: a folder, then each of
// its subfolders in the order of its listing (with theirs), before the next
// one. Links are listed, never followed (Links::ListAll); a folder that
// cannot be read is handed on with `unreadable` set, and the walk goes on.
// The top folder that cannot be read throws DriveError("Path not found").
// `stop` (may be null) is looked at before each folder.
void walk_tree(const TreeStart& start, const SortOrder& order, TreeVisitor& visitor,
               const volatile std::sig_atomic_t* stop = nullptr);

}  // namespace shell
