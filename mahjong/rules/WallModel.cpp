/*
 * Counts the tiles gone from both ends of each side of a four-sided wall. Reset or Clear sets up
 * the sides, Deal or Break takes out the dealt tiles, then Take removes them singly. Break works
 * out the tiles left from kTiles, not from the running total, so it belongs right after a setup.
 */
#include "mahjong/rules/WallModel.h"

#include <algorithm>

namespace mahjong {

void CWallModel::Reset(std::uint16_t banker) {
  for (int chair = 0; chair < kSides; ++chair) {
    const bool bankerRow = (chair - banker + kSides * 2) % 2 == 0;
    m_Sides[chair] = Side{0, static_cast<std::uint8_t>(kSideTiles - (bankerRow ? 28 : 26))};
  }
  m_wFrontChair = m_wBackChair = static_cast<std::uint16_t>(banker % kSides);
  m_nLeft = kTiles;
}

void CWallModel::Clear(std::uint16_t banker) {
  m_Sides.fill(Side{});
  m_wFrontChair = m_wBackChair = static_cast<std::uint16_t>(banker % kSides);
  m_nLeft = kTiles;
}

void CWallModel::Deal(std::uint16_t banker, std::uint8_t firstDie, std::uint8_t secondDie, int taken) {
  if (firstDie < 1 || firstDie > 6 || secondDie < 1 || secondDie > 6) return;
  Break(static_cast<std::uint16_t>((banker % kSides - secondDie + 7 + kSides) % kSides), 2 * (firstDie - 1), taken);
}

void CWallModel::Break(std::uint16_t chair, int skip, int taken) {
  taken = std::clamp(taken, 0, kTiles);
  chair %= kSides;
  m_wBackChair = m_wFrontChair = chair;
  int remaining = taken;
  Side& first = m_Sides[chair];
  // After Reset(0), chair 2 with skip 4 and 53 taken gives 34 - 6 - 4 = 24 here, 26 from chair 3
  // and 3 from chair 0, which becomes the front chair.
  const int available = std::max(0, kSideTiles - first.back - std::max(0, skip));
  int t = std::min(available, remaining);
  first.back = static_cast<std::uint8_t>(first.back + t);
  remaining -= t;
  // The fourth step returns to the first side, whose skipped tiles can then go from its front.
  for (int step = 1; step <= kSides && remaining > 0; ++step) {
    chair = static_cast<std::uint16_t>((chair + 1) % kSides);
    Side& side = m_Sides[chair];
    t = std::min(std::max(0, kSideTiles - side.front - side.back), remaining);
    side.front = static_cast<std::uint8_t>(side.front + t);
    remaining -= t;
    m_wFrontChair = chair;
  }
  m_nLeft = kTiles - (taken - remaining);
}

bool CWallModel::Take(bool fromFront) {
  if (m_nLeft <= 0) return false;
  // A reference, so moving past used-up sides lasts for later takes.
  std::uint16_t& chair = fromFront ? m_wFrontChair : m_wBackChair;
  for (int tries = 0; m_Sides[chair].UsedUp(); ++tries) {
    if (tries == kSides) return false;
    chair = static_cast<std::uint16_t>((chair + (fromFront ? 1 : kSides - 1)) % kSides);
  }
  Side& side = m_Sides[chair];
  (fromFront ? side.front : side.back)++;
  --m_nLeft;
  return true;
}

std::uint16_t CWallModel::FlipChair() const {
  const int n = (kSideTiles - m_Sides[m_wBackChair].back) / 2;
  return n >= kFlipStack ? m_wBackChair : static_cast<std::uint16_t>((m_wBackChair + kSides - 1) % kSides);
}

// Must use the same n as FlipChair: back count 30 gives n = 2, so stack 4 of the previous side.
std::uint8_t CWallModel::FlipPosition() const {
  const int n = (kSideTiles - m_Sides[m_wBackChair].back) / 2;
  return static_cast<std::uint8_t>(n >= kFlipStack ? kFlipStack : kFlipStack - n);
}

}  // namespace mahjong
