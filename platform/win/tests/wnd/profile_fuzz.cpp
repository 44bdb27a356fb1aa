// The profile reader on any file content: never crashes, and a key it
// reports reads back as written.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "win/afxwin.h"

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
  if (app.WriteProfileInt("GameOption", "Level", 17) && app.GetProfileInt("GameOption", "Level", 3) != 17) __builtin_trap();
  std::remove(path.c_str());
  return 0;
}
