// Keswin's headless dialog fed arbitrary steps (ClientFuzz.h).
#include "keswin/fuzz/ClientFuzz.h"

namespace keswin::test {
template <>
std::string ProgramDir<KeswinBuild>() {
  return TC_PROGRAM_DIR;
}
}  // namespace keswin::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return keswin::fuzz::RunSteps<keswin::KeswinBuild>(data, size);
}
