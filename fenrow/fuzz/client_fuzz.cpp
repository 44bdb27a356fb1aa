// The three-jing build's dialog through the flower client fuzz body
// (fenrow/fuzz/ClientFuzz.h: input layout and what is driven).
#include "fenrow/fuzz/ClientFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fenrow::fuzz::FuzzClient<fenrow::ThreeJingBuild>(data, size);
}
