// Build-time maker of the clients' short music: background tunes as
// Standard MIDI Files and effect sounds as 16-bit mono WAVE files.
//   tunes_make midi NAME OUT.mid    NAME: one of the tunes below
//   tunes_make wave NAME OUT.wav    NAME: start, end, win, lost, warn, card
//   tunes_make song NAME OUT.wav    one of the tunes, played by simple tones
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/tools/MidiFileBytes.h"

namespace {

using midifile::Bytes;

using midifile::BigEndian;
using midifile::Chunk;
using midifile::VarLength;

// A note: pitch (0 rest) and length in eighths.
struct Note {
  unsigned char pitch;
  unsigned char eighths;
};

struct Tune {
  const char* name;
  const char* alias;       // a second id the same tune is kept under, or null
  unsigned tempoUs;        // microseconds per quarter
  unsigned char program;   // melody instrument
  std::vector<Note> melody;
  std::vector<Note> bass;
};

// Pentatonic phrases over a simple bass, each a few bars long.
const Tune kTunes[] = {
    // The five-jing and bie-zi builds keep this tune as 1008.
    {"1007", "1008", 600000, 73,  // flute
     {{67, 2}, {69, 2}, {72, 3}, {69, 1}, {67, 2}, {64, 2}, {62, 4},
      {64, 2}, {67, 2}, {69, 2}, {72, 2}, {74, 3}, {72, 1}, {69, 4},
      {67, 2}, {64, 2}, {62, 2}, {64, 2}, {67, 8}},
     {{43, 8}, {48, 8}, {45, 8}, {43, 8}, {43, 4}}},
    {"1009", nullptr, 520000, 107,  // koto
     {{62, 1}, {64, 1}, {67, 2}, {69, 2}, {67, 1}, {64, 1}, {62, 4},
      {69, 1}, {72, 1}, {74, 2}, {72, 2}, {69, 2}, {67, 4},
      {64, 2}, {67, 2}, {62, 2}, {64, 2}, {62, 8}},
     {{38, 8}, {45, 8}, {43, 8}, {38, 8}, {38, 4}}},
    {"1010", nullptr, 650000, 0,  // piano
     {{72, 3}, {69, 1}, {67, 2}, {69, 2}, {72, 2}, {74, 2}, {76, 4},
      {74, 2}, {72, 2}, {69, 2}, {67, 2}, {69, 4}, {67, 2}, {64, 2},
      {62, 2}, {64, 2}, {67, 8}},
     {{48, 8}, {45, 8}, {43, 8}, {48, 8}, {48, 4}}},
    // Lindrel's race tune.
    {"418", nullptr, 450000, 11,  // vibraphone
     {{72, 1}, {74, 1}, {76, 2}, {79, 2}, {76, 1}, {74, 1}, {72, 4},
      {69, 1}, {72, 1}, {74, 2}, {76, 2}, {74, 2}, {72, 4},
      {76, 2}, {79, 2}, {81, 2}, {79, 2}, {76, 8}},
     {{48, 4}, {55, 4}, {45, 4}, {52, 4}, {41, 4}, {48, 4}, {43, 8}}},
    // Rivvel's board-game tune.
    {"182", nullptr, 580000, 24,  // nylon guitar
     {{67, 2}, {69, 2}, {72, 4}, {69, 2}, {67, 2}, {64, 4},
      {62, 2}, {64, 2}, {67, 2}, {69, 2}, {67, 8},
      {72, 2}, {74, 2}, {76, 4}, {74, 2}, {72, 2}, {69, 2}, {67, 2}, {64, 8}},
     {{36, 8}, {43, 8}, {41, 8}, {36, 8}, {43, 8}, {36, 8}}},
};

Bytes Track(const std::vector<Note>& notes, unsigned char channel, unsigned char program, unsigned char velocity,
            unsigned tempoUs, unsigned division) {
  Bytes t;
  // A tempo of 0 writes no tempo event. Otherwise the event FF 51 03 carries three big-endian
  // bytes: 600000 becomes 09 27 C0.
  if (tempoUs) {
    t.insert(t.end(), {0x00, 0xFF, 0x51, 0x03});
    BigEndian(t, tempoUs, 3);
  }
  t.insert(t.end(), {0x00, static_cast<unsigned char>(0xC0 | channel), program});
  t.insert(t.end(), {0x00, static_cast<unsigned char>(0xB0 | channel), 0x07, 0x64});
  // MIDI events carry the time since the event before, so a rest writes nothing itself: its length
  // is added up here and becomes the delay before the next note-on.
  unsigned rest = 0;
  for (const Note& n : notes) {
    // division counts the ticks of a quarter, so an eighth is half of it: 3 eighths at 96 give 144
    // ticks.
    const unsigned length = n.eighths * division / 2;
    if (n.pitch == 0) {
      rest += length;
      continue;
    }
    VarLength(t, rest);
    t.insert(t.end(), {static_cast<unsigned char>(0x90 | channel), n.pitch, velocity});
    // The note-off comes after the full length of the note, so the next note-on follows it with a
    // delay of 0 unless a rest lies between.
    VarLength(t, length);
    t.insert(t.end(), {static_cast<unsigned char>(0x80 | channel), n.pitch, 0x40});
    rest = 0;
  }
  t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
  return t;
}

Bytes Midi(const Tune& tune) {
  const unsigned division = 96;
  Bytes header, file;
  // Format 1, two tracks, 96 ticks to a quarter. The track count has to match the number of MTrk
  // chunks below.
  BigEndian(header, 1, 2);
  BigEndian(header, 2, 2);
  BigEndian(header, division, 2);
  Chunk(file, "MThd", header);
  Chunk(file, "MTrk", Track(tune.melody, 0, tune.program, 0x64, tune.tempoUs, division));
  // The bass has its own channel, so its instrument does not replace the melody's. With 0 for the
  // tempo it writes none; the first track sets it for both.
  Chunk(file, "MTrk", Track(tune.bass, 1, 32, 0x50, 0, division));
  return file;
}

// 16-bit mono PCM as a WAVE file.
Bytes WaveFile(const std::vector<std::int16_t>& samples, unsigned rate) {
  Bytes out;
  // WAVE fields are little-endian, unlike the MIDI numbers, which go through BigEndian.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { out.push_back(v & 0xFF); out.push_back(v >> 8); };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
  // chunk's header make 36.
  u32(36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  // The fmt fields in order: PCM, one channel, sample rate, bytes per second, bytes per sample
  // frame, bits per sample.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

// Effects: a few soft sine notes with a short fade.
Bytes Wave(const std::string& name, bool* ok) {
  struct Tone {
    // 0 gives silence, as in the gap between the two beeps of warn.
    double hz;
    double seconds;
  };
  std::vector<Tone> tones;
  if (name == "start") tones = {{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.25}};
  else if (name == "end") tones = {{783.99, 0.15}, {659.25, 0.15}, {523.25, 0.3}};
  else if (name == "win") tones = {{523.25, 0.1}, {659.25, 0.1}, {783.99, 0.1}, {1046.5, 0.35}};
  else if (name == "card") tones = {{1318.5, 0.04}, {659.25, 0.05}};
  else if (name == "lost") tones = {{392.0, 0.2}, {349.23, 0.2}, {293.66, 0.4}};
  else if (name == "warn") tones = {{880.0, 0.08}, {0, 0.06}, {880.0, 0.08}};
  *ok = !tones.empty();
  const unsigned rate = 22050;
  std::vector<std::int16_t> samples;
  for (const Tone& t : tones) {
    const unsigned n = static_cast<unsigned>(t.seconds * rate);
    for (unsigned i = 0; i < n; ++i) {
      // Rises over the first 10 ms (about 220 samples) and falls over the last 10 ms, because a
      // sine cut off at full strength is heard as a click.
      const double fade = std::min(1.0, std::min(i, n - i) / (0.01 * rate));
      const double v = t.hz > 0 ? std::sin(2 * M_PI * t.hz * i / rate) * 0.4 * fade : 0;
      samples.push_back(static_cast<std::int16_t>(v * 32767));
    }
  }
  return WaveFile(samples, rate);
}

// A tune's melody and bass as plucked tones, three times through.
Bytes Song(const Tune& tune) {
  const unsigned rate = 22050;
  // Seconds in an eighth: 600000 microseconds a quarter give 0.3.
  const double eighth = tune.tempoUs / 1e6 / 2;
  std::vector<double> mix;
  const auto voice = [&](const std::vector<Note>& notes, double gain) {
    // Both voices start at sample 0 and are added into mix, which grows to the longer of them. A
    // rest moves on without adding sound.
    std::size_t at = 0;
    for (int pass = 0; pass < 3; ++pass)
      for (const Note& n : notes) {
        const std::size_t length = static_cast<std::size_t>(n.eighths * eighth * rate);
        if (mix.size() < at + length) mix.resize(at + length);
        if (n.pitch != 0) {
          // Pitch 69 is the A at 440 Hz and 12 steps double the frequency, so 72 gives about
          // 523.25 Hz.
          const double hz = 440.0 * std::pow(2.0, (n.pitch - 69) / 12.0);
          for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The decay brings a note down to about 5 percent after one second; the other factor
            // ramps over 5 ms at both ends against clicks.
            const double envelope = std::exp(-3.0 * t) * std::min(1.0, std::min<double>(i, length - i) / (0.005 * rate));
            mix[at + i] += gain * envelope * (std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t));
          }
        }
        at += length;
      }
  };
  voice(tune.melody, 0.3);
  voice(tune.bass, 0.2);
  std::vector<std::int16_t> samples;
  samples.reserve(mix.size());
  // The voices add up, so the sum is held within -1 to 1 before the cast, which is undefined for a
  // value that does not fit.
  for (double v : mix) samples.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32767));
  return WaveFile(samples, rate);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tunes_make midi|wave|song NAME OUT\n");
    return 2;
  }
  const std::string kind = argv[1], name = argv[2];
  Bytes data;
  bool ok = false;
  if (kind == "midi" || kind == "song") {
    for (const Tune& tune : kTunes)
      if (name == tune.name || (tune.alias && name == tune.alias)) {
        data = kind == "midi" ? Midi(tune) : Song(tune);
        ok = true;
      }
  } else if (kind == "wave") {
    data = Wave(name, &ok);
  }
  // An unknown kind ends here too. The output is opened only after this, so a wrong name leaves an
  // existing file alone.
  if (!ok) {
    std::fprintf(stderr, "tunes_make: no %s named '%s'\n", kind.c_str(), name.c_str());
    return 2;
  }
  std::FILE* f = std::fopen(argv[3], "wb");
  // fclose is checked as well, since buffered bytes may be written only then and fail there.
  if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "tunes_make: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
