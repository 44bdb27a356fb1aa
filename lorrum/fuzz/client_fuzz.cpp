// Lorrum's headless dialog fed arbitrary steps (keswin/fuzz/ClientFuzz.h).
#include "keswin/fuzz/ClientFuzz.h"

namespace keswin::test {
template <>
std::string ProgramDir<LorrumBuild>() {
  return TC_PROGRAM_DIR;
}
}  // namespace keswin::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return keswin::fuzz::RunSteps<keswin::LorrumBuild>(data, size);
}
