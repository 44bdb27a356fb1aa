// The wall of a four-player mahjong table: one side of 34 places per chair,
// two tiles to a stack, with the tiles taken from each side's front and back
// end. Normal draws take from the front chair's side, draws after a gang from
// the back chair's side; the deal enters the wall after the dice. Pure
// bookkeeping, no pictures: the tile displays show what it counts.
#pragma once

#include <array>
#include <cstdint>

namespace mahjong {

class CWallModel {
 public:
  static constexpr int kSides = 4;
  static constexpr int kSideTiles = 34;
  static constexpr int kTiles = 108;  // 28 + 26 + 28 + 26 in play
  static constexpr int kFlipStack = 6;

  struct Side {
    std::uint8_t front = 0;  // taken from the front end
    std::uint8_t back = 0;   // taken from the back end
    bool UsedUp() const { return front + back >= kSideTiles; }
  };

  // Every side untouched but the dead ends: 6 tiles for the banker's side
  // and the one opposite, 8 for the two others; no tile taken.
  void Reset(std::uint16_t banker);
  // Every side untouched, without dead ends (a wall of 136 tiles all in
  // play); the banker's side is the front and back chair.
  void Clear(std::uint16_t banker);
  // Counts `taken` tiles out of a reset wall as the deal takes them: from
  // the side of chair (banker - second die + 7) mod 4, entered 2 x (first
  // die - 1) tiles in and counted from its back, then from the front of each
  // next side. The first side becomes the back chair, the side where the
  // count stops the front chair. Dice outside 1 to 6 take nothing.
  void Deal(std::uint16_t banker, std::uint8_t firstDie, std::uint8_t secondDie, int taken);
  // The same from a side and a skip a client's dice give otherwise: `taken`
  // tiles counted from the back of `chair`'s side past `skip` tiles, then
  // from the front of the sides after it.
  void Break(std::uint16_t chair, int skip, int taken);
  // One tile leaves the wall, from the front chair's side or (after a gang)
  // from the back chair's side; a used-up side passes the take on to the
  // next side (front) or the previous one (back). An empty wall takes
  // nothing: false.
  bool Take(bool fromFront);

  // Where the flipped tile lies: n = (34 - the back chair's back count) / 2;
  // stack 6 of the back chair's side when n is 6 or more, else stack 6 - n
  // of the side before it.
  std::uint16_t FlipChair() const;
  std::uint8_t FlipPosition() const;

  const Side& SideOf(std::uint16_t chair) const { return m_Sides[chair % kSides]; }
  std::uint16_t FrontChair() const { return m_wFrontChair; }
  std::uint16_t BackChair() const { return m_wBackChair; }
  int Left() const { return m_nLeft; }
  void SetLeft(int left) { m_nLeft = left < 0 ? 0 : left > kTiles ? kTiles : left; }

 private:
  std::array<Side, kSides> m_Sides{};
  std::uint16_t m_wFrontChair = 0;
  std::uint16_t m_wBackChair = 0;
  int m_nLeft = 0;
};

}  // namespace mahjong
