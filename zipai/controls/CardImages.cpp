#include "zipai/controls/CardImages.h"

#include "zipai/rules/CardRules.h"

namespace zipai {

CCardResource g_CardResource;

int CCardStripImage::CellIndex(BYTE card) {
  if (card == 0) return 0;
  const std::uint8_t index = CCardHelpers::CardToIndex(card);
  return index == INVALID_INDEX ? -1 : index + 1;
}

bool CCardStripImage::LoadStrip(LPCTSTR resourceName, int nominalWidth, int nominalHeight) {
  m_nWidth = nominalWidth;
  m_nHeight = nominalHeight;
  return LoadCells(resourceName);
}

bool CCardStripImage::DrawCard(CDC* dc, BYTE card, int x, int y) {
  DrawCell(dc, CellIndex(card), x, y);
  return true;
}

void CCardStripImage::Unload() {
  CCardStripBase::Unload();
  m_nWidth = 0;
  m_nHeight = 0;
}

// The drawing toolkit keeps its object table in a function-local static; using
// it here makes that table older than the global set, so that it still exists
// when the set frees its pictures at exit.
CCardResource::CCardResource() { ::GetStockObject(NULL_BRUSH); }

bool CCardResource::LoadCardFaces(std::span<const CardStripInfo> strips) {
  Unload();
  if (strips.size() > kMaxStrips) return false;
  bool all = true;
  for (std::size_t i = 0; i < strips.size(); ++i)
    all = m_Strips[i].LoadStrip(strips[i].name, strips[i].width, strips[i].height) && all;
  return all;
}

void CCardResource::Unload() {
  for (CCardStripImage& strip : m_Strips) strip.Unload();
}

}  // namespace zipai
