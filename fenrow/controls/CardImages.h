// The flower-card pictures: strips of 23 card cells (CCardStripImage) and the
// one process-wide set every display draws from (CCardResource): three backs
// of concealed cards and ten strips per face set, loaded from "PNG" resources.
#pragma once

#include "common/ui/CardStrip.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace fenrow {

// Strip indices of the set, as the displays name them.
enum CardStrip : int {
  STRIP_HAND = 0,            // own hand, 30 x 106
  STRIP_HAND_JING = 1,
  STRIP_TABLE_TOP_JING = 2,  // upright, 15 x 53
  STRIP_TABLE_LEFT_JING = 3,  // lying, 53 x 15
  STRIP_TABLE_RIGHT_JING = 4,
  STRIP_TABLE_BOTTOM_JING = 5,
  STRIP_TABLE_TOP = 6,
  STRIP_TABLE_LEFT = 7,
  STRIP_TABLE_RIGHT = 8,
  STRIP_TABLE_BOTTOM = 9,
  STRIP_COUNT = 10,
};

// The jing twin of a plain strip (0 -> 1, 6..9 -> 2..5) when `card` is a jing
// card (high nibble 1), else the strip itself.
int StripForCard(int plainStrip, BYTE card);

class CCardStripImage : public common::CCardStripBase {
 public:
  static constexpr int kCellCount = 23;

  CCardStripImage() : CCardStripBase(kCellCount) {}

  // Loads the strip from the program's resources; a missing picture leaves
  // the strip empty (it then draws nothing).
  bool LoadStrip(LPCTSTR resourceName, int drawWidth, int drawHeight);
  // Draws the card's cell at (x, y) at the cell's size.
  bool DrawCard(CDC* dc, BYTE card, int x, int y);

  // Cell of a card byte: 0 for no card (the back) and for the bie-zi card,
  // the low nibble for numbers and their jing twins, low nibble + 10 for the
  // characters; -1 for a byte that has no cell.
  static int CellIndex(BYTE card);

  int m_nDrawWidth = 0;
  int m_nDrawHeight = 0;
};

class CCardResource {
 public:
  CCardResource();
  virtual ~CCardResource() = default;
  CCardResource(const CCardResource&) = delete;
  CCardResource& operator=(const CCardResource&) = delete;

  // Loads the backs and the ten strips of the plain set, or of the "JZ_" set.
  bool LoadCardFaces(bool secondSet);
  // Empties the ten strips (the backs go with the next LoadCardFaces).
  bool Unload();

  CCardStripImage& Strip(int index) { return m_Strips[index]; }

  CPngImage m_BackTop;    // 15 x 53
  CPngImage m_BackLeft;   // 53 x 15
  CPngImage m_BackRight;  // 53 x 15
  CCardStripImage m_Strips[STRIP_COUNT];
};

// The one card picture set of the program.
extern CCardResource g_CardResource;

}  // namespace fenrow
