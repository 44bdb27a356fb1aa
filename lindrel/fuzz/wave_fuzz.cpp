// Feeds arbitrary bytes to the WAVE chunk walker; what it accepts must lie
// inside the input, and its format is read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lindrel/controls/WaveSound.h"

namespace {
volatile unsigned g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindrel::WaveParts parts;
  if (!lindrel::ParseWave(data, size, &parts)) return 0;
  if (parts.samples < data) std::abort();
  const std::size_t offset = static_cast<std::size_t>(parts.samples - data);
  if (offset > size || parts.length > size - offset) std::abort();
  unsigned sum = parts.format.nChannels + parts.format.wBitsPerSample + parts.format.cbSize;
  for (std::uint32_t i = 0; i < parts.length; ++i) sum += parts.samples[i];
  g_sink = sum;
  return 0;
}
