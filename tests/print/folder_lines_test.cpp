// Labels and sleeves of a disk read with its folders: each folder line on
// a row of its own, its folder's names after it, and every file printed
// once, wherever labels and sleeves continue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "print/label_lines.h"
#include "print/sleeve_lines.h"
#include "sample_disk.h"

namespace print_test {
namespace {

using print::LabelContent;
using print::LabelSize;

// `files` lines F0001.TXT ... with a folder line (\DIR1\, \DIR2\, ...)
// before every `per_folder` of them after the first `per_folder`.
std::vector<std::string> tree_lines(int files, int per_folder) {
  std::vector<std::string> lines;
  const std::vector<std::string> numbered = numbered_lines(files);
  for (int i = 0; i < files; ++i) {
    if (i > 0 && i % per_folder == 0) lines.push_back(padded("\\DIR" + std::to_string(i / per_folder) + "\\", 72));
    lines.push_back(numbered[static_cast<size_t>(i)]);
  }
  return lines;
}

TEST(FolderLines, AFolderLineHasARowOfItsOwn) {
  const std::vector<std::string> lines = {dated_file_line("A.TXT"), dated_file_line("B.TXT"), padded("\\SUB\\", 72),
                                          dated_file_line("C.TXT"), dated_file_line("D.TXT"), dated_file_line("E.TXT"),
                                          dated_file_line("F.TXT")};
  EXPECT_EQ(print::name_rows(lines, 3), (std::vector<std::string>{
                                            "A.TXT        B.TXT        ",
                                            padded("\\SUB\\", 39),
                                            "C.TXT        D.TXT        E.TXT        ",
                                            "F.TXT        ",
                                        }));
  EXPECT_EQ(print::description_row(lines[2], LabelSize::Large), padded("\\SUB\\", 61));
  EXPECT_EQ(print::description_row(lines[2], LabelSize::Medium), padded("\\SUB\\", 42));
  // A path wider than the row is cut to it.
  const std::string deep = padded("\\" + n('D', 8) + "\\" + n('E', 8) + "\\" + n('F', 8) + "\\" + n('G', 8) + "\\", 72);
  EXPECT_EQ(print::name_rows({deep}, 4), std::vector<std::string>{deep.substr(0, 52)});
  // Without folder lines the rows are what they always were.
  EXPECT_EQ(print::name_rows(numbered_lines(4), 3).size(), 2u);
}

// How often each file's name and each folder's path stands in the stream.
void expect_each_once(const std::string& stream, const std::vector<std::string>& lines, const std::string& what) {
  for (const std::string& line : lines) {
    const std::string name(base::trim_right(line.substr(0, line[0] == '\\' ? 72 : 12)));
    size_t seen = 0;
    for (size_t at = stream.find(name); at != std::string::npos; at = stream.find(name, at + 1)) ++seen;
    EXPECT_EQ(seen, 1u) << what << ": " << name;
  }
}

std::string stream_of(const print::PrintedLines& printed) {
  std::string out;
  for (const print::PrintedLine& l : printed) out += "\r\n" + l.text;
  return out;
}

TEST(FolderLines, EveryFileOnceOnAnyCountOfLabels) {
  // Counts around where a first label is full and continuation labels
  // follow: 14, 16 rows large; 20, 22 medium; 8, 10 small; names 5, 3, 4
  // a row.
  for (int content = 0; content < 2; ++content)
    for (LabelSize size : {LabelSize::Large, LabelSize::Medium, LabelSize::Small})
      for (int files : {1, 7, 13, 14, 15, 29, 30, 31, 45, 69, 70, 71, 90, 140})
        for (int per_folder : {1, 4, 9}) {
          const std::vector<std::string> lines = tree_lines(files, per_folder);
          const print::LabelKind kind{content == 0 ? LabelContent::Names : LabelContent::Descriptions, size};
          const std::string stream = stream_of(print::disk_labels(kind, kCodes, sample_disk(), lines));
          expect_each_once(stream, lines,
                           "kind " + std::to_string(content) + " size " + std::to_string(static_cast<int>(size)) + ", " +
                               std::to_string(files) + " files, " + std::to_string(per_folder) + " a folder");
          // Every label is whole: the stream is a whole number of labels.
          const int label_lines = print::label_geometry(size).lines;
          EXPECT_EQ(lines_of(stream).size() % static_cast<size_t>(label_lines), 0u) << files;
        }
}

TEST(FolderLines, EveryFileOnceOnAnyCountOfSleeves) {
  // Around where a sleeve's front is full (42 rows) and where a second
  // sleeve follows (97 rows).
  for (print::SleeveKind kind : {print::SleeveKind::Komplete, print::SleeveKind::FileNames})
    for (int files : {1, 40, 42, 43, 90, 96, 97, 98, 200, 485, 486})
      for (int per_folder : {1, 6, 50}) {
        const std::vector<std::string> lines = tree_lines(files, per_folder);
        const std::string stream = stream_of(print::disk_sleeves(kind, kCodes, sample_disk(), lines));
        expect_each_once(stream, lines,
                         std::to_string(static_cast<int>(kind)) + ", " + std::to_string(files) + " files, " +
                             std::to_string(per_folder) + " a folder");
      }
}

TEST(FolderLines, ASleeveRowOfAFolder) {
  const std::vector<std::string> lines = {dated_file_line("A.TXT"), padded("\\SUB\\", 72), dated_file_line("B.TXT")};
  const std::vector<print::PanelText> names = print::sleeve_rows(print::SleeveKind::FileNames, lines);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].text, padded("A.TXT", 65));
  EXPECT_EQ(names[1].text, padded("\\SUB\\", 65));
  EXPECT_EQ(names[2].text, padded("B.TXT", 65));
  const std::vector<print::PanelText> komplete = print::sleeve_rows(print::SleeveKind::Komplete, lines);
  ASSERT_EQ(komplete.size(), 3u);
  EXPECT_EQ(komplete[1].text, padded("\\SUB\\", 61));
}

}  // namespace
}  // namespace print_test
