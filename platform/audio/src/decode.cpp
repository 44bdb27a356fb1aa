// WAV parsing of our own and MP3 decoding through libmpg123 (fed from memory,
// 16-bit signed output at the file's own rate and channel count).
#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "audio/mixer.h"
#include "audio/pcm.h"

namespace audio {
namespace {

// Turns WAV or MP3 bytes in memory into PCM. DecodeSound sends data with a RIFF WAVE header to
// DecodeWav, which walks the chunks, and everything else to DecodeMp3. Both MP3 paths open an
// Mp3Stream and call Start, which decodes until the format is known; DecodeMp3 then drains it into
// a PcmData, while StreamMp3 hands it on inside a Sound for later DecodeTo calls. Failures return
// false or null, with the reason stored through Fail when the caller passed a string.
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
  // pos never exceeds size here, so the unsigned subtraction cannot wrap; the break at the end of
  // the loop keeps that true.
  while (size - pos >= 8) {
    const std::uint8_t* chunk = p + pos;
    std::size_t length = Le32(chunk + 4);
    // The room left is worked out by subtraction, because adding a length read from the file to
    // pos could overflow where size_t has 32 bits.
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
      // These fields are stored before any data is found, so a later failure leaves them changed
      // in out.
      out->rate = rate;
      out->channels = channels;
      out->bits = bits;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data chunk before the format chunk");
      if (length > kMaxDecodedBytes) return Fail(error, "WAV data too long");
      // A trailing partial frame is cut: with 4-byte frames, 10 bytes of data keep 8.
      std::size_t whole = length - length % out->FrameBytes();
      out->bytes.assign(body, body + whole);
      return true;
    }
    // Chunks are padded to an even length. A last chunk of 3 bytes at position 12 in a 23-byte
    // file moves pos by 12 to 24, past the end, if its pad byte is absent.
    pos += 8 + length + (length & 1);
    if (pos > size) break;
  }
  return Fail(error, haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

namespace {

// An MP3 decoder fed the whole file at once, 16-bit output at the file's own
// rate and channel count; frames are decoded a block at a time.
class Mp3Stream final : public SoundStream {
 public:
  ~Mp3Stream() override { Stop(nullptr); }

  // Null with a reason when no decoder starts.
  static std::shared_ptr<Mp3Stream> Open(const void* data, std::size_t size, std::string* error) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    if (!data || size == 0) {
      Fail(error, "empty MP3 data");
      return nullptr;
    }
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
      Fail(error, "cannot start the MP3 decoder");
      return nullptr;
    }
    auto stream = std::make_shared<Mp3Stream>();
    // From here the stream owns the handle, so the failure return below frees it through the
    // destructor.
    stream->mh_ = mh;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // All output formats are cleared and only 16-bit ones allowed again, at every rate the library
    // knows. Step depends on this when it reads straight into 16-bit samples.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
      mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(mh) != MPG123_OK ||
        mpg123_feed(mh, static_cast<const unsigned char*>(data), size) != MPG123_OK) {
      Fail(error, "cannot start the MP3 decoder");
      return nullptr;
    }
    return stream;
  }

  void DecodeTo(std::size_t frames) override {
    while (!ended && (channels == 0 || samples.size() / channels < frames)) {
      // While channels is 0 the format is unknown and cannot be divided by; a want of 0 makes Step
      // use its minimum.
      const std::size_t want = channels == 0 ? 0 : frames - samples.size() / channels;
      // Two samples per frame are enough for stereo. The comparison comes before the doubling, so
      // a want near SIZE_MAX picks kBlock instead of overflowing; a want of 1000 asks for 2000
      // samples.
      Step(want > kBlock / 2 ? kBlock : want * 2);
    }
  }

  // Decodes until the format and a first frame are known; false with a
  // reason when the file has none.
  bool Start(std::string* error) {
    while (!ended && samples.size() < static_cast<std::size_t>(channels > 0 ? channels : 1)) Step(kFrame);
    if (problem) return Fail(error, problem);
    // Data that is not MP3 ends the stream with no problem text, so it is caught here by the
    // missing rate or samples.
    if (!rate || (channels != 1 && channels != 2) || samples.size() < static_cast<std::size_t>(channels))
      return Fail(error, "no MP3 audio found");
    return true;
  }

  std::uint32_t rate = 0;
  int channels = 0;
  const char* problem = nullptr;  // why the sound ended early, if it did

 private:
  static constexpr std::size_t kBlock = 8192;  // samples a decoding step gives at most
  static constexpr std::size_t kFrame = 1152;  // samples of one MPEG frame a channel at most

  // Decodes about `count` samples (at least an MPEG frame's worth).
  void Step(std::size_t count) {
    count = std::clamp(count, kFrame, kBlock);
    const std::size_t old = samples.size();
    // Counted in bytes, two per sample, before the vector grows. This bounds the memory even when
    // DecodeTo is asked for SIZE_MAX frames.
    if ((old + count) * 2 > kMaxDecodedBytes) return Stop("MP3 decodes too long");
    samples.resize(old + count);
    std::size_t done = 0;
    const int rc = mpg123_read(mh_, reinterpret_cast<unsigned char*>(samples.data() + old), count * 2, &done);
    // The vector was enlarged for the request; done is in bytes, and the unused part is cut off
    // again. It may be 0 when the library only reports a format.
    samples.resize(old + done / 2);
    if (rc == MPG123_NEW_FORMAT) {
      long r = 0;
      int c = 0, encoding = 0;
      mpg123_getformat(mh_, &r, &c, &encoding);
      // The first report sets the format and a repeat of the same one passes. A different one ends
      // the stream, because rate and channels hold for all its samples.
      if (rate && (rate != static_cast<std::uint32_t>(r) || channels != c)) return Stop("MP3 changes format midway");
      rate = static_cast<std::uint32_t>(r);
      channels = c;
    } else if (rc != MPG123_OK) {
      Stop(nullptr);  // the end, or data it cannot decode: what came before stays
    }
  }

  void Stop(const char* why) {
    // The first reason stays. A later call, such as the destructor's, finds mh_ already null and
    // deletes nothing.
    if (!problem) problem = why;
    if (mh_) mpg123_delete(mh_);
    mh_ = nullptr;
    ended = true;
    // Only whole frames remain: 5 stereo samples become 4.
    if (channels > 0) samples.resize(samples.size() - samples.size() % channels);
    samples.shrink_to_fit();
  }

  mpg123_handle* mh_ = nullptr;
};

}  // namespace

bool DecodeMp3(const void* data, std::size_t size, PcmData* out, std::string* error) {
  std::shared_ptr<Mp3Stream> mp3 = Mp3Stream::Open(data, size, error);
  if (!mp3 || !mp3->Start(error)) return false;
  // That many frames are never reached, so decoding runs until the stream ends.
  mp3->DecodeTo(SIZE_MAX);
  // A problem met midway rejects the whole file here, whereas StreamMp3 checks only what Start
  // reached and returns its sound before the rest is decoded.
  if (mp3->problem) return Fail(error, mp3->problem);
  out->rate = mp3->rate;
  out->channels = static_cast<std::uint16_t>(mp3->channels);
  out->bits = 16;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(mp3->samples.data());
  out->bytes.assign(bytes, bytes + mp3->samples.size() * 2);
  return !out->bytes.empty() || Fail(error, "no MP3 audio found");
}

SoundPtr StreamMp3(std::vector<std::uint8_t> file, std::string* error) {
  std::shared_ptr<Mp3Stream> mp3 = Mp3Stream::Open(file.data(), file.size(), error);
  file = {};  // the decoder keeps its own copy
  if (!mp3 || !mp3->Start(error)) return nullptr;
  auto sound = std::make_shared<Sound>();
  sound->rate = mp3->rate;
  sound->channels = mp3->channels;
  sound->stream = std::move(mp3);
  return sound;
}

bool DecodeSound(const void* data, std::size_t size, PcmData* out, std::string* error) {
  if (LooksLikeWav(data, size)) return DecodeWav(data, size, out, error);
  return DecodeMp3(data, size, out, error);
}

}  // namespace audio
