#include "catalog/listing_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/core_tables.h"

namespace catalog {

std::string read_capture(core::State& st) {
  std::ifstream in(core::resolve(st, "BLICK.TXT"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void remove_listing_files(core::State& st) {
  for (const char* name : {"BINK.ALI", "BLICK.TXT"}) {
    std::error_code ignored;
    std::filesystem::remove(core::resolve(st, name), ignored);
  }
}

}  // namespace catalog
