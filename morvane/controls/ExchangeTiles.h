// The three tiles a seat gives away in the exchange: drawn small at its place
// on the table, or at a point of the own-seat size while they fly. Not a
// window; the view places and paints it.
#pragma once

#include "win/afxwin.h"

namespace morvane {

class CExchangeTiles {
 public:
  static constexpr int kTiles = 3;
  static constexpr int kSmallStep = 25;
  static constexpr int kOwnStep = 28;

  virtual ~CExchangeTiles() = default;

  // False above three; else the first `count` tiles (the rest keep theirs).
  bool SetTiles(const BYTE tiles[], WORD count);
  // At (x, y) from the small strip; 0 shows a back.
  void Draw(CDC* dc);
  // At (x, y) from the own-seat strip.
  void DrawAt(CDC* dc, int x, int y);

  BYTE m_cbTiles[kTiles] = {};
  int m_nXPos = 0;
  int m_nYPos = 0;
};

}  // namespace morvane
