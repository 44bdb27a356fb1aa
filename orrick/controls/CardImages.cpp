#include "orrick/controls/CardImages.h"

#include "orrick/rules/CardRules.h"

namespace orrick {

CCardResource g_CardResource;

const CardStripInfo kCardStrips[STRIP_COUNT] = {
    {"CARD_TOP", 41, 158},        {"CARD_LEFT", 41, 158},        {"CARD_RIGHT", 41, 158},
    {"CARD_BOTTOM", 41, 158},     {"CARD_TABLE_TOP", 15, 53},    {"CARD_TABLE_LEFT", 53, 15},
    {"CARD_TABLE_RIGHT", 53, 15}, {"CARD_TABLE_BOTTOM", 15, 53},
};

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

}  // namespace orrick
