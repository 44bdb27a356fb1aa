// The character-card pictures: strips of 25 card cells (CCardStripImage) and
// the one process-wide set every display draws from (CCardResource), loaded
// from "PNG" resources: this game's eight strips, or another list of the
// family's (up to nine).
#pragma once

#include <span>

#include "common/ui/CardStrip.h"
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

class CCardStripImage : public common::CCardStripBase {
 public:
  static constexpr int kCellCount = 25;

  CCardStripImage() : CCardStripBase(kCellCount) {}

  // Loads the strip; a missing picture leaves it empty (it then draws
  // nothing) and gives false.
  bool LoadStrip(LPCTSTR resourceName, int nominalWidth, int nominalHeight);
  // Draws the card's cell at (x, y) at cell size; 0 draws the back.
  bool DrawCard(CDC* dc, BYTE card, int x, int y);
  void Unload();

  // Cell of a card byte: 0 for no card (the back), kind index + 1 for a
  // card, -1 for a byte that is no card.
  static int CellIndex(BYTE card);

  int m_nWidth = 0;   // nominal size the layouts use
  int m_nHeight = 0;
};

// One strip of a set: its resource name and the nominal size the layouts use.
struct CardStripInfo {
  const char* name;
  int width;
  int height;
};

// This game's strips, in the order of CardStrip.
extern const CardStripInfo kCardStrips[STRIP_COUNT];

class CCardResource {
 public:
  static constexpr int kMaxStrips = 9;

  CCardResource();
  virtual ~CCardResource() = default;
  CCardResource(const CCardResource&) = delete;
  CCardResource& operator=(const CCardResource&) = delete;

  // Loads the strips in the list's order (this game's eight by default);
  // false when any of them is missing or the list is too long. Strips past
  // the list stay empty.
  bool LoadCardFaces(std::span<const CardStripInfo> strips = kCardStrips);
  void Unload();

  // An index past the set gives an empty strip, which draws nothing.
  CCardStripImage& Strip(int index) { return index >= 0 && index < kMaxStrips ? m_Strips[index] : m_None; }

  CCardStripImage m_Strips[kMaxStrips];

 private:
  CCardStripImage m_None;
};

// The one card picture set of the program.
extern CCardResource g_CardResource;

}  // namespace orrick
