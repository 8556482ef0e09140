// gen_catalog DIR BASENAME DISKS LINES: writes a realistic catalogue of
// DISKS disks with LINES file lines each (on average) into DIR.
// gen_catalog DIR BASENAME DISKS LINES FOLDERS: the disks read with their
// folders (tree_catalogue.h), LINES lines in all in FOLDERS folders, the
// entry table beside them and the real names as text in DIR/names.txt.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <string>

#include "catalog_generator.h"
#include "tree_catalogue.h"

namespace {

bool parse_count(const char* text, uint32_t& out) {
  try {
    size_t used = 0;
    unsigned long n = std::stoul(text, &used);
    if (text[used] != '\0' || n > 10'000'000) return false;
    out = static_cast<uint32_t>(n);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t disks = 0, lines = 0, folders = 0;
  if ((argc != 5 && argc != 6) || !parse_count(argv[3], disks) || !parse_count(argv[4], lines) ||
      (argc == 6 && !parse_count(argv[5], folders))) {
    std::fprintf(stderr,
                 "usage: gen_catalog DIR BASENAME DISKS LINES [FOLDERS]\n"
                 "  writes DISKS disks of LINES file lines each (on average) as the catalogue BASENAME in DIR;\n"
                 "  with FOLDERS, disks read with their folders: LINES lines in all, in FOLDERS folders\n");
    return 2;
  }
  try {
    auto start = std::chrono::steady_clock::now();
    if (argc == 6) {
      const std::filesystem::path dir = argv[1];
      bench::GeneratedTree t = bench::generate_tree_catalog(dir, argv[2], disks, folders, lines, dir / "names.txt");
      std::printf("%u disks, %llu file lines, %llu entry records in %.2f s\n", disks,
                  static_cast<unsigned long long>(t.line_count), static_cast<unsigned long long>(t.entry_records),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      return 0;
    }
    bench::GeneratedCatalog f = bench::generate_catalog(argv[1], argv[2], disks, lines);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%u disks, %llu file lines in %.2f s\n%s\n%s\n%s\n%s\n", disks,
                static_cast<unsigned long long>(f.line_count), seconds, f.disks.c_str(), f.disks_index.c_str(),
                f.lines.c_str(), f.lines_index.c_str());
    // The settings record keeps the disk count and the numbering mark;
    // vellix takes both from the tables when they differ, so "Vosks:"
    // shows this catalogue's count at the next start.
    std::printf("Point the data drive of vellix's SetUp (File Name: %s) at %s.\n", argv[2], argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_catalog: %s\n", e.what());
    return 1;
  }
  return 0;
}
