// Decoded sound data and the decoders behind every sound facade: WAV (PCM,
// 8/16-bit, mono/stereo) of our own and MP3 through libmpg123. Compressed WAV
// formats, 24/32-bit PCM and more than two channels are not supported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// Interleaved PCM as it came out of a decoder: 8-bit unsigned or 16-bit signed
// little-endian samples, one or two channels.
struct PcmData {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bits = 0;
  std::vector<std::uint8_t> bytes;

  std::size_t FrameBytes() const { return std::size_t(channels) * bits / 8; }
  std::size_t FrameCount() const { return FrameBytes() ? bytes.size() / FrameBytes() : 0; }
};

// Largest decoded sound any decoder returns; longer input is refused.
constexpr std::size_t kMaxDecodedBytes = 64u << 20;

// Each returns false with a one-line reason in *error (when given) and leaves
// *out unspecified.
bool DecodeWav(const void* data, std::size_t size, PcmData* out, std::string* error = nullptr);
bool DecodeMp3(const void* data, std::size_t size, PcmData* out, std::string* error = nullptr);
// WAV when the data starts like one, MP3 otherwise.
bool DecodeSound(const void* data, std::size_t size, PcmData* out, std::string* error = nullptr);

bool LooksLikeWav(const void* data, std::size_t size);

}  // namespace audio
