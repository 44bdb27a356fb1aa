// A rules fuzz input cut into what a mahjong client's analyses take: a tile
// byte, up to seven melds of the client's meld record, the histogram of up
// to 14 tile bytes that follow, and a raw histogram of counts 0 to 5 from
// the same bytes (never a hand a reader would pass). Leaves out the
// analyses: each client's target calls its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mahjong/rules/TileRules.h"

namespace mahjong::fuzz {

template <class Meld, int Kinds>
struct HandInput {
  std::uint8_t tile = 0;
  std::uint8_t meldCount = 0;
  std::vector<Meld> melds;
  std::uint8_t counts[Kinds] = {};
  std::uint8_t raw[Kinds] = {};
  const std::uint8_t* rest = nullptr;  // the bytes after the melds
  std::size_t restSize = 0;
};

// False for an input of fewer than two bytes.
template <class Meld, int Kinds>
bool ReadHandInput(const std::uint8_t* data, std::size_t size, HandInput<Meld, Kinds>& in) {
  if (size < 2) return false;
  in.tile = data[0];
  in.meldCount = data[1] % 8;
  data += 2, size -= 2;
  in.melds.assign(in.meldCount, Meld{});
  for (Meld& meld : in.melds)
    if (size >= sizeof(Meld)) {
      std::memcpy(&meld, data, sizeof(Meld));
      data += sizeof(Meld), size -= sizeof(Meld);
    }
  const std::vector<std::uint8_t> tiles(data, data + (size < 14 ? size : 14));
  CTileRules<Kinds>::TilesToHistogram(tiles, in.counts);
  for (std::size_t i = 0; i < size && i < static_cast<std::size_t>(Kinds); ++i) in.raw[i] = data[i] % 6;
  in.rest = data;
  in.restSize = size;
  return true;
}

}  // namespace mahjong::fuzz
