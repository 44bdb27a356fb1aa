// The character-card pictures: strips of 25 card cells (CCardStripImage) and
// the one process-wide set every display draws from (CCardResource), loaded
// from "PNG" resources by a game's list of strips (up to nine). Leaves out
// each game's list and strip names.
#pragma once

#include <span>

#include "common/ui/CardStrip.h"
#include "win/afxwin.h"

namespace zipai {

// Every game's own-hand strip: the hand columns draw from it.
inline constexpr int kHandStrip = 3;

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

class CCardResource {
 public:
  static constexpr int kMaxStrips = 9;

  CCardResource();
  virtual ~CCardResource() = default;
  CCardResource(const CCardResource&) = delete;
  CCardResource& operator=(const CCardResource&) = delete;

  // Loads the strips in the list's order; false when any of them is missing
  // or the list is too long. Strips past the list stay empty.
  bool LoadCardFaces(std::span<const CardStripInfo> strips);
  void Unload();

  // An index past the set gives an empty strip, which draws nothing.
  CCardStripImage& Strip(int index) { return index >= 0 && index < kMaxStrips ? m_Strips[index] : m_None; }

  CCardStripImage m_Strips[kMaxStrips];

 private:
  CCardStripImage m_None;
};

// The one card picture set of the program.
extern CCardResource g_CardResource;

}  // namespace zipai
