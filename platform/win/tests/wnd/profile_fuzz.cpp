// The profile reader on any file content: never crashes, and a key it
// reports reads back as written, and saving it twice writes one file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "win/afxwin.h"

namespace {

std::string Slurp(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CWinApp app("fuzz");
  static const std::string path = "/tmp/win_profile_fuzz_" + std::to_string(getpid()) + ".ini";
  wnd::SetProfilePath(path);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  app.GetProfileInt("GameOption", "Level", 3);
  app.GetProfileString("GameOption", "Name", "x");
  if (app.WriteProfileInt("GameOption", "Level", 17)) {
    if (app.GetProfileInt("GameOption", "Level", 3) != 17) __builtin_trap();
    // A second save of the same key writes the same file.
    const std::string once = Slurp(path);
    if (!app.WriteProfileInt("GameOption", "Level", 17) || Slurp(path) != once) __builtin_trap();
  }
  std::remove(path.c_str());
  return 0;
}
