// Pack entry lists and password files: any text either parses or fails with
// a message, and a parsed list holds only names the pack can store.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/pack/PackList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<packlist::PackEntry> entries;
  std::string error;
  if (packlist::ParsePackList(text, "base", &entries, &error)) {
    for (const packlist::PackEntry& e : entries) {
      if (e.path.empty() || e.name.find('\\') != std::string::npos) __builtin_trap();
      std::stringstream parts(e.name + "/");
      for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") __builtin_trap();
    }
  } else if (error.empty() || !entries.empty()) {
    __builtin_trap();
  }
  std::string password;
  if (!packlist::ParsePassword(text, &password, &error) && error.empty()) __builtin_trap();
  return 0;
}
