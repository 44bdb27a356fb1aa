// Arbitrary bytes as a record file: the reader must reject or load it
// without touching anything outside its arrays.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "morvane/rules/GameRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("morvane-record-fuzz-" + std::to_string(getpid()) + ".xml")).string();
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  morvane::CGameRecord record;
  record.SetMessageSink([](const std::string&) {});
  record.SetPath(path);
  if (record.Load()) {
    // What was loaded must be safe to walk.
    for (size_t i = 0; i < record.GetTimelineCount(); ++i) {
      morvane::tagTimelineItem item;
      record.GetTimelineItem(i, item);
    }
    record.Save(path);
  }
  return 0;
}
