/*
 * Measures a strip of card pictures once at load, then cuts single cells out of it by index.
 */
#include "common/ui/CardStrip.h"

namespace common {

bool CCardStripBase::LoadCells(LPCTSTR resourceName) {
  m_Image.DestroyImage();
  const bool loaded = m_Image.LoadImage(AfxGetResourceHandle(), resourceName) && !m_Image.IsNull();
  m_nCellHeight = loaded ? m_Image.GetHeight() : 0;
  // Integer division drops leftover pixels: 27 cells in 275 pixels are 10 wide each.
  m_nCellWidth = loaded ? m_Image.GetWidth() / m_nCells : 0;
  return loaded;
}

void CCardStripBase::DrawCell(CDC* dc, int cell, int x, int y) {
  if (cell < 0 || cell >= m_nCells || m_Image.IsNull() || m_nCellWidth <= 0) return;
  m_Image.DrawImage(dc, x, y, m_nCellWidth, m_nCellHeight, cell * m_nCellWidth, 0);
}

void CCardStripBase::Unload() {
  m_nCellWidth = 0;
  m_nCellHeight = 0;
  m_Image.DestroyImage();
}

}  // namespace common
