// Any text into the table-script reader: it either refuses with a line
// number or returns a script whose chairs and records are within bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/frame/script/TableScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  tableframe::TableScript script;
  std::string error;
  if (!tableframe::ParseTableScript(text, &script, &error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  if (script.chairCount < 1 || script.chairCount > tableframe::kMaxChairs) std::abort();
  if (script.meChair >= script.chairCount) std::abort();
  for (const auto& seat : script.seats)
    if (seat.chair >= script.chairCount) std::abort();
  for (const auto& step : script.steps) {
    if (step.data.size() > tableframe::kMaxRecordBytes) std::abort();
    if (step.chair >= script.chairCount) std::abort();
  }
  return 0;
}
