// WAV parsing of our own and MP3 decoding through libmpg123 (fed from memory,
// 16-bit signed output at the file's own rate and channel count).
#include <mpg123.h>

#include <cstring>
#include <mutex>

#include "audio/pcm.h"

namespace audio {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool LooksLikeWav(const void* data, std::size_t size) {
  auto* p = static_cast<const std::uint8_t*>(data);
  return size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0;
}

bool DecodeWav(const void* data, std::size_t size, PcmData* out, std::string* error) {
  if (!data || !LooksLikeWav(data, size)) return Fail(error, "not a RIFF WAVE file");
  auto* p = static_cast<const std::uint8_t*>(data);
  bool haveFormat = false;
  std::size_t pos = 12;
  while (size - pos >= 8) {
    const std::uint8_t* chunk = p + pos;
    std::size_t length = Le32(chunk + 4);
    if (length > size - pos - 8) return Fail(error, "WAV chunk runs past the end of the file");
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return Fail(error, "WAV format chunk too short");
      std::uint16_t tag = Le16(body);
      std::uint16_t channels = Le16(body + 2);
      std::uint32_t rate = Le32(body + 4);
      std::uint16_t bits = Le16(body + 14);
      if (tag != 1) return Fail(error, "WAV data is not plain PCM");
      if (channels != 1 && channels != 2) return Fail(error, "WAV must be mono or stereo");
      if (bits != 8 && bits != 16) return Fail(error, "WAV must have 8 or 16 bits per sample");
      if (rate < 1000 || rate > 192000) return Fail(error, "WAV sample rate out of range");
      out->rate = rate;
      out->channels = channels;
      out->bits = bits;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data chunk before the format chunk");
      if (length > kMaxDecodedBytes) return Fail(error, "WAV data too long");
      std::size_t whole = length - length % out->FrameBytes();
      out->bytes.assign(body, body + whole);
      return true;
    }
    pos += 8 + length + (length & 1);
    if (pos > size) break;
  }
  return Fail(error, haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

bool DecodeMp3(const void* data, std::size_t size, PcmData* out, std::string* error) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  if (!data || size == 0) return Fail(error, "empty MP3 data");
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return Fail(error, "cannot start the MP3 decoder");
  struct Closer {
    mpg123_handle* h;
    ~Closer() { mpg123_delete(h); }
  } closer{mh};
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh) != MPG123_OK) return Fail(error, "cannot start the MP3 decoder");

  out->bytes.clear();
  out->rate = 0;
  std::vector<std::uint8_t> chunk(16384);
  auto* in = static_cast<const unsigned char*>(data);
  bool fed = false;
  for (;;) {
    std::size_t done = 0;
    int rc = fed ? mpg123_read(mh, chunk.data(), chunk.size(), &done)
                 : mpg123_decode(mh, in, size, chunk.data(), chunk.size(), &done);
    fed = true;
    if (rc == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh, &rate, &channels, &encoding);
      if (out->rate && (out->rate != std::uint32_t(rate) || out->channels != channels))
        return Fail(error, "MP3 changes format midway");
      out->rate = std::uint32_t(rate);
      out->channels = std::uint16_t(channels);
      out->bits = 16;
    }
    if (done) {
      if (out->bytes.size() + done > kMaxDecodedBytes) return Fail(error, "MP3 decodes too long");
      out->bytes.insert(out->bytes.end(), chunk.begin(), chunk.begin() + done);
    }
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) break;
  }
  if (!out->rate || (out->channels != 1 && out->channels != 2) || out->bytes.empty())
    return Fail(error, "no MP3 audio found");
  out->bytes.resize(out->bytes.size() - out->bytes.size() % out->FrameBytes());
  return !out->bytes.empty() || Fail(error, "no MP3 audio found");
}

bool DecodeSound(const void* data, std::size_t size, PcmData* out, std::string* error) {
  if (LooksLikeWav(data, size)) return DecodeWav(data, size, out, error);
  return DecodeMp3(data, size, out, error);
}

}  // namespace audio
