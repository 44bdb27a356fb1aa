// The character-card pictures: strips of 25 card cells (CCardStripImage) and
// the one process-wide set every display draws from (CCardResource), eight
// strips loaded from "PNG" resources.
#pragma once

#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace orrick {

// Strip indices of the set, in loading order.
enum CardStrip : int {
  STRIP_TOP = 0,
  STRIP_LEFT = 1,
  STRIP_RIGHT = 2,
  STRIP_BOTTOM = 3,        // own hand, drag image, the large last played card
  STRIP_TABLE_TOP = 4,     // upright, 15 x 53
  STRIP_TABLE_LEFT = 5,    // lying, 53 x 15
  STRIP_TABLE_RIGHT = 6,   // lying, 53 x 15
  STRIP_TABLE_BOTTOM = 7,  // upright, 15 x 53
  STRIP_COUNT = 8,
};

class CCardStripImage {
 public:
  static constexpr int kCellCount = 25;

  virtual ~CCardStripImage() = default;

  // Loads the strip; a missing picture leaves it empty (it then draws
  // nothing) and gives false.
  bool LoadStrip(LPCTSTR resourceName, int nominalWidth, int nominalHeight);
  // Draws the card's cell at (x, y) at cell size; 0 draws the back.
  bool DrawCard(CDC* dc, BYTE card, int x, int y);
  void Unload();

  // Cell of a card byte: 0 for no card (the back), kind index + 1 for a
  // card, -1 for a byte that is no card.
  static int CellIndex(BYTE card);

  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nWidth = 0;   // nominal size the layouts use
  int m_nHeight = 0;
  CPngImage m_Image;
};

class CCardResource {
 public:
  CCardResource();
  virtual ~CCardResource() = default;
  CCardResource(const CCardResource&) = delete;
  CCardResource& operator=(const CCardResource&) = delete;

  // Loads the eight strips; false when any of them is missing.
  bool LoadCardFaces();
  void Unload();

  CCardStripImage& Strip(int index) { return m_Strips[index]; }

  CCardStripImage m_Strips[STRIP_COUNT];
};

// The one card picture set of the program.
extern CCardResource g_CardResource;

}  // namespace orrick
