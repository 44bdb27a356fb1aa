// Writes the test tune: a two-track Standard MIDI File with a tempo change,
// a volume controller and running status, about two seconds long.
#include <cstdio>
#include <vector>

#include "platform/audio/tools/MidiFileBytes.h"

using midifile::Bytes;
using midifile::Chunk;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tune OUT.mid\n");
    return 2;
  }
  const unsigned division = 96;
  Bytes melody, bass;
  // Track 0: tempo 120 bpm, programme, volume, a rising phrase; 150 bpm from bar 2.
  melody.insert(melody.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  melody.insert(melody.end(), {0x00, 0xC0, 0x00, 0x00, 0xB0, 0x07, 0x64});
  const unsigned char notes[] = {60, 62, 64, 65, 67, 69, 71, 72};
  for (int i = 0; i < 8; ++i) {
    if (i == 4) melody.insert(melody.end(), {0x00, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80});
    midifile::VarLength(melody, 0);
    melody.insert(melody.end(), {0x90, notes[i], 0x60});
    midifile::VarLength(melody, division / 2);
    melody.insert(melody.end(), {notes[i], 0x00});  // running status: velocity 0 ends the note
  }
  melody.insert(melody.end(), {0x00, 0xFF, 0x2F, 0x00});
  // Track 1: a bass note per half bar on channel 2.
  bass.insert(bass.end(), {0x00, 0xC1, 0x20});
  for (int i = 0; i < 4; ++i) {
    midifile::VarLength(bass, 0);
    bass.insert(bass.end(), {0x91, static_cast<unsigned char>(i % 2 ? 43 : 36), 0x50});
    midifile::VarLength(bass, division);
    bass.insert(bass.end(), {0x81, static_cast<unsigned char>(i % 2 ? 43 : 36), 0x00});
  }
  bass.insert(bass.end(), {0x00, 0xFF, 0x2F, 0x00});

  Bytes file;
  Bytes header;
  midifile::BigEndian(header, 1, 2);
  midifile::BigEndian(header, 2, 2);
  midifile::BigEndian(header, division, 2);
  Chunk(file, "MThd", header);
  Chunk(file, "MTrk", melody);
  Chunk(file, "MTrk", bass);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_tune: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
