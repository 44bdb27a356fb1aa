// A strip of card pictures: equal cells side by side in one PNG resource of
// the program. A client's strip class says which cell a card byte is and
// keeps the nominal size its layouts use.
#pragma once

#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace common {

class CCardStripBase {
 public:
  explicit CCardStripBase(int cells) : m_nCells(cells) {}
  virtual ~CCardStripBase() = default;

  // Loads the picture and measures its cells; a missing picture leaves the
  // strip empty (it then draws nothing) and gives false.
  bool LoadCells(LPCTSTR resourceName);
  // Draws one cell at (x, y) at cell size; nothing for a cell outside the
  // strip or an empty strip.
  void DrawCell(CDC* dc, int cell, int x, int y);
  void Unload();

  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  CPngImage m_Image;

 private:
  int m_nCells;
};

}  // namespace common
