// The three-jing build's records through the flower record fuzz body
// (fenrow/fuzz/RecordFuzz.h: input layout and what is checked).
#include "fenrow/fuzz/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fenrow::fuzz::FuzzRecords<fenrow::ThreeJingBuild>(data, size);
}
