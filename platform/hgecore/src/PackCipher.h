// The traditional ZIP cipher of pack entries: keys made from a password,
// then data decrypted in place. Not the strong (AES) ZIP encryption.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hgecore {

struct PackCipher {
  std::uint32_t key0 = 0x12345678u;
  std::uint32_t key1 = 0x23456789u;
  std::uint32_t key2 = 0x34567890u;

  explicit PackCipher(const char* password);
  // Decrypts `n` bytes in place, going on from where the last call ended.
  void Decrypt(std::uint8_t* data, std::size_t n);
};

// The cipher's 12-byte header before an entry's data.
constexpr std::size_t kPackCipherHeader = 12;

}  // namespace hgecore
