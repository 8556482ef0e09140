// DIR /S's walk of a tree: which folders it lists, in which order, and what
// of each entry it hands on; then the listing and the entry capture it
// writes, read back. Every walk runs as an ordinary user (a child process
// that gives up root), since permissions do not hold for root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/entry_capture.h"
#include "shell/dir_scan.h"
#include "shell/tree_listing.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// The walk as text: "<path>" for each folder ("<path> unreadable: why"),
// then "  SHORT kind real-name" for each entry, kind d(ir), f(ile), l(ink
// to a file) or L(ink listed as a dir); names with their odd bytes as %XX.
class Recorder : public shell::TreeVisitor {
 public:
  // Called once for each folder of the walk. It writes everything into one string, so a single
  // comparison checks the order of the folders as well as their entries.
  void folder(const shell::TreeFolder& f) override {
    text += f.real_path + " " + f.dos_path + (f.unreadable.empty() ? "" : " unreadable: " + f.unreadable) + "\n";
    for (const shell::DirEntry& e : f.listing.entries) {
      // Entries without a real name are left out, so the recorded lines hold only names found on
      // the disk.
      if (e.real_name.empty()) continue;
      const char kind = e.is_link ? (e.is_dir ? 'L' : 'l') : (e.is_dir ? 'd' : 'f');
      // Blanks are escaped too, which keeps the three fields apart: "Long File Name 1.txt" is
      // written as Long%20File%20Name%201.txt.
      text += "  " + e.name + " " + kind + " " + base::escape_bytes(e.real_name, " ") + "\n";
    }
  }
  std::string text;
};

// Runs `body` as user nobody when we are root, with its standard output
// given back.
std::string as_ordinary_user(const std::function<std::string()>& body) {
  // The body runs in a forked child, because a process that gives up root with setuid cannot take
  // it back. Nothing the child changes in memory reaches the test, so the result has to travel as
  // text through this pipe.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    // If root cannot be given up, the child leaves without writing, and the caller gets an empty
    // string instead of a result obtained with root's rights.
    if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(3);
    std::string out;
    // An exception must not leave the child's branch, or it would unwind into a second copy of the
    // test runner. It is turned into text that a test can compare.
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("threw: ") + e.what();
    }
    (void)!::write(pipe_fds[1], out.data(), out.size());
    _exit(0);
  }
  ::close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  // The loop ends when no writer is left, which is why the parent closes its own write end first.
  // Reading comes before waitpid, since a child with more text than the pipe holds would otherwise
  // wait forever.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

class TreeWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Next, home is opened to other users: after giving up root the child still has to pass
    // through it to reach disk.
    fs::create_directory(disk);
    ::chmod(home.path().c_str(), 0755);
  }

  void add_file(const std::string& name, const std::string& bytes = "x") {
    fs::create_directories((disk / name).parent_path());
    write_file(disk / name, bytes);
  }

  shell::TreeStart start() const { return {disk, disk, "A:\\", 512}; }

  // The recorder lives and dies in the child; only its text comes back. The default order GN puts
  // folders before files and sorts each group by name.
  std::string walk(const std::string& letters = "GN") {
    return as_ordinary_user([&] {
      Recorder recorder;
      shell::walk_tree(start(), shell::parse_sort_order(letters), recorder);
      return recorder.text;
    });
  }

  TempDir home;
  fs::path disk = home / "disk";
};

}  // namespace

// A folder's whole listing comes before any of its subfolders, and each subfolder is finished with
// all below it before the next: Photos/2019 and Photos/empty follow Photos. Names sort without
// regard to case, so music stands before Photos.
TEST_F(TreeWalk, FoldersDepthFirstInTheOrderOfTheirListing) {
  add_file("readme.txt");
  add_file("Photos/2019/b.jpg");
  add_file("Photos/readme.txt");
  add_file("music/readme.txt");
  fs::create_directory(disk / "Photos/empty");
  EXPECT_EQ(walk(),
            "/ A:\\\n"
            "  MUSIC d music\n"
            "  PHOTOS d Photos\n"
            "  README.TXT f readme.txt\n"
            "/music/ A:\\MUSIC\n"
            "  README.TXT f readme.txt\n"
            "/Photos/ A:\\PHOTOS\n"
            "  2019 d 2019\n"
            "  EMPTY d empty\n"
            "  README.TXT f readme.txt\n"
            "/Photos/2019/ A:\\PHOTOS\\2019\n"
            "  B.JPG f b.jpg\n"
            "/Photos/empty/ A:\\PHOTOS\\EMPTY\n");
  // Reversed, the subfolders come in the reversed order too.
  EXPECT_EQ(walk("-N").substr(0, 50),
            "/ A:\\\n"
            "  README.TXT f readme.txt\n"
            "  PHOTOS d Photos\n");
}

// A locked subfolder is still handed to the visitor, with the reason and no entries, and the
// folder after it is walked as usual.
TEST_F(TreeWalk, AFolderThatCannotBeReadIsListedAndTheWalkGoesOn) {
  add_file("locked/inside.txt");
  add_file("open/x.txt");
  ::chmod((disk / "locked").c_str(), 0);
  EXPECT_EQ(walk(),
            "/ A:\\\n"
            "  LOCKED d locked\n"
            "  OPEN d open\n"
            "/locked/ A:\\LOCKED unreadable: permission denied\n"
            "/open/ A:\\OPEN\n"
            "  X.TXT f x.txt\n");
  ::chmod((disk / "locked").c_str(), 0755);
  ::chmod(disk.c_str(), 0);
  // The starting folder is different: when it cannot be read there is nothing to list, so
  // walk_tree throws instead of reporting it to the visitor.
  EXPECT_EQ(walk(), "threw: Path not found");
  ::chmod(disk.c_str(), 0755);
}

TEST_F(TreeWalk, LinksAreListedNeverFollowed) {
  TempDir outside;
  add_file("sub/file.txt");
  // The links to itself, to "." and to ".." would lead a walk that follows links round in circles.
  fs::create_symlink("loop", disk / "loop");
  fs::create_symlink(".", disk / "sub/self");
  fs::create_symlink("..", disk / "sub/up");
  fs::create_symlink("sub", disk / "dlink");
  fs::create_symlink("sub/file.txt", disk / "flink");
  fs::create_symlink(outside.path(), disk / "out");
  fs::create_symlink("nowhere", disk / "gone");
  // A link to a folder inside the tree is listed as a dir and sorts with the folders, but gets no
  // section of its own. The looping link, the dangling one and the one leading outside are listed
  // as files.
  EXPECT_EQ(walk(),
            "/ A:\\\n"
            "  DLINK L dlink\n"
            "  SUB d sub\n"
            "  FLINK l flink\n"
            "  GONE l gone\n"
            "  LOOP l loop\n"
            "  OUT l out\n"
            "/sub/ A:\\SUB\n"
            "  SELF L self\n"
            "  UP L up\n"
            "  FILE.TXT f file.txt\n");
}

TEST_F(TreeWalk, ShortNamesClashInAFolderAndRepeatAcrossFolders) {
  for (const char* dir : {"one", "two"})
    for (const char* name : {"Long File Name 1.txt", "Long File Name 2.txt", "longfi~1.txt", "README.TXT", "readme.txt"})
      add_file(std::string(dir) + "/" + name);
  // longfi~1.txt is a short name already and keeps it, so the two long names get ~2 and ~3.
  // README.TXT and readme.txt are one name to DOS, and the second becomes README~1.TXT. Numbering
  // starts again in each folder, so both share this text.
  const std::string expected_folder =
      "  LONGFI~1.TXT f longfi~1.txt\n"
      "  LONGFI~2.TXT f Long%20File%20Name%201.txt\n"
      "  LONGFI~3.TXT f Long%20File%20Name%202.txt\n"
      "  README.TXT f README.TXT\n"
      "  README~1.TXT f readme.txt\n";
  EXPECT_EQ(walk("N"), "/ A:\\\n  ONE d one\n  TWO d two\n/one/ A:\\ONE\n" + expected_folder + "/two/ A:\\TWO\n" +
                           expected_folder);
}

TEST_F(TreeWalk, EveryByteANameMayHoldComesBackFromTheCapture) {
  std::string bytes;
  // Every byte except 0 and the slash, which no Unix file name can hold: 254 in all.
  for (int b = 1; b < 256; ++b)
    if (b != '/') bytes += static_cast<char>(b);
  std::vector<std::string> names = {std::string(255, 'n')};  // as long as a name may be
  // Cut into pieces of 40, the 254 bytes give 7 names, 8 with the long one. The "n" gives each a
  // plain first character.
  for (size_t at = 0; at < bytes.size(); at += 40) names.push_back("n" + bytes.substr(at, 40));
  // The tab would split a field of the capture if it were written as it is, and the percent sign
  // must survive any escaping.
  const std::string odd_folder = "sub\t\x01\xff%";
  for (const std::string& name : names) {
    // The same names exist in both folders; the sizes 5 and 1 tell later which of the two an entry
    // came from.
    add_file(name, "12345");
    add_file(odd_folder + "/" + name, "1");
  }

  const fs::path text_file = home / "listing.txt", capture_file = home / "entries.txt";
  {
    const int text_fd = ::open(text_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int capture_fd = ::open(capture_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    shell::TreeListing listing(text_fd, capture_fd, "A", "A:\\*.*", platform::Medium{"DISK", 1000, 512});
    shell::walk_tree(start(), shell::parse_sort_order("N"), listing);
    // finish() has to come before the descriptors are closed, and the files are read back only
    // after that.
    EXPECT_TRUE(listing.finish());
    ::close(text_fd);
    ::close(capture_fd);
  }
  platform::CapturedEntries entries;
  platform::EntryCaptureReader reader(entries);
  reader.feed(testing_support::read_file(capture_file));
  ASSERT_TRUE(reader.finish()) << reader.error();
  EXPECT_EQ(entries.top(), "/");

  std::vector<std::string> top_names, folder_names, folders;
  // Files belong to the folder record last seen. Those before the first such record are the top
  // folder's, and one switch is enough because the tree has a single subfolder.
  std::vector<std::string>* into = &top_names;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (e.kind == platform::CapturedKind::Folder) {
      folders.emplace_back(entries.name(e));
      into = &folder_names;
    } else if (e.kind == platform::CapturedKind::File) {
      into->emplace_back(entries.name(e));
      EXPECT_EQ(e.size, into == &top_names ? 5u : 1u);
    }
  }
  EXPECT_EQ(folders, std::vector<std::string>{"/" + odd_folder + "/"});
  // Sorted on both sides, because the capture follows the listing's order and not the order of
  // creation.
  std::sort(names.begin(), names.end());
  std::sort(top_names.begin(), top_names.end());
  std::sort(folder_names.begin(), folder_names.end());
  EXPECT_EQ(top_names, names);
  EXPECT_EQ(folder_names, names);

  // The listing keeps one line an entry, in bytes a DOS screen shows.
  const std::string text = testing_support::read_file(text_file);
  size_t entry_lines = 0;
  for (std::string_view line : base::split_lines(text)) {
    // The cast matters where char is signed: a code page byte such as 0x82 would be negative there
    // and fail the comparison.
    for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 32) << line;
    // Headings and totals begin with a blank, "." and ".." with a dot, so what is left are the
    // entries: 2 * 8 + 1 = 17 lines.
    entry_lines += line.size() > 13 && line[0] != ' ' && line[0] != '.';
  }
  EXPECT_EQ(entry_lines, 2 * names.size() + 1);  // and the subfolder's own line
}
