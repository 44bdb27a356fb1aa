// Byte writers for Standard MIDI Files, for the build-time tune makers.
#pragma once

#include <vector>

namespace midifile {

using Bytes = std::vector<unsigned char>;

// A variable-length quantity: seven bits a byte, most significant first.
inline void VarLength(Bytes& b, unsigned v) {
  unsigned char stack[5];
  int n = 0;
  do {
    stack[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n--) b.push_back(static_cast<unsigned char>(stack[n] | (n ? 0x80 : 0)));
}

inline void BigEndian(Bytes& b, unsigned v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A chunk: its four-letter tag, its length and its body.
inline void Chunk(Bytes& out, const char* tag, const Bytes& body) {
  out.insert(out.end(), tag, tag + 4);
  BigEndian(out, static_cast<unsigned>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace midifile
