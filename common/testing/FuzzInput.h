// A fuzz input read off its front: bytes, little-endian words and blocks,
// and zeroes once it runs out, so a target reads what it needs without
// counting what is left.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tctest {

struct FuzzInput {
  FuzzInput(const std::uint8_t* bytes, std::size_t count) : data(bytes), size(count) {}

  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint16_t Word() {
    const std::uint8_t low = Byte();
    const std::uint8_t high = Byte();
    return static_cast<std::uint16_t>(low | high << 8);
  }
  // The next `n` bytes into `out`.
  void Bytes(void* out, std::size_t n) {
    auto* to = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < n; ++i) to[i] = Byte();
  }

  const std::uint8_t* data;
  std::size_t size;
};

}  // namespace tctest
