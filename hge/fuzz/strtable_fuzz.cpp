// The string-table reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hge/parse/TextFiles.h"

// Hands the raw bytes and their length to the string-table parser and traps when a parsed name
// exceeds 63 bytes or a value 8191.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::pair<std::string, std::string>> entries;
  hge::ParseStringTable(reinterpret_cast<const char*>(data), size, &entries);
  for (const auto& [name, value] : entries)
    if (name.size() > 63 || value.size() > 8191) __builtin_trap();
  return 0;
}
