#include "orrick/controls/CardImages.h"

#include "orrick/rules/CardRules.h"

namespace orrick {

CCardResource g_CardResource;

namespace {

struct StripInfo {
  const char* name;
  int width;
  int height;
};

constexpr StripInfo kStrips[STRIP_COUNT] = {
    {"CARD_TOP", 41, 158},       {"CARD_LEFT", 41, 158},      {"CARD_RIGHT", 41, 158},
    {"CARD_BOTTOM", 41, 158},    {"CARD_TABLE_TOP", 15, 53},  {"CARD_TABLE_LEFT", 53, 15},
    {"CARD_TABLE_RIGHT", 53, 15}, {"CARD_TABLE_BOTTOM", 15, 53},
};

}  // namespace

int CCardStripImage::CellIndex(BYTE card) {
  if (card == 0) return 0;
  const std::uint8_t index = CCardHelpers::CardToIndex(card);
  return index == INVALID_INDEX ? -1 : index + 1;
}

bool CCardStripImage::LoadStrip(LPCTSTR resourceName, int nominalWidth, int nominalHeight) {
  m_Image.DestroyImage();
  m_nWidth = nominalWidth;
  m_nHeight = nominalHeight;
  const bool loaded = m_Image.LoadImage(AfxGetResourceHandle(), resourceName) && !m_Image.IsNull();
  m_nCellHeight = loaded ? m_Image.GetHeight() : 0;
  m_nCellWidth = loaded ? m_Image.GetWidth() / kCellCount : 0;
  return loaded;
}

bool CCardStripImage::DrawCard(CDC* dc, BYTE card, int x, int y) {
  const int cell = CellIndex(card);
  if (cell < 0 || m_Image.IsNull() || m_nCellWidth <= 0) return true;
  m_Image.DrawImage(dc, x, y, m_nCellWidth, m_nCellHeight, cell * m_nCellWidth, 0);
  return true;
}

void CCardStripImage::Unload() {
  m_nCellWidth = 0;
  m_nCellHeight = 0;
  m_Image.DestroyImage();
}

// The drawing toolkit keeps its object table in a function-local static; using
// it here makes that table older than the global set, so that it still exists
// when the set frees its pictures at exit.
CCardResource::CCardResource() { ::GetStockObject(NULL_BRUSH); }

bool CCardResource::LoadCardFaces() {
  bool all = true;
  for (int i = 0; i < STRIP_COUNT; ++i)
    all = m_Strips[i].LoadStrip(kStrips[i].name, kStrips[i].width, kStrips[i].height) && all;
  return all;
}

void CCardResource::Unload() {
  for (CCardStripImage& strip : m_Strips) strip.Unload();
}

}  // namespace orrick
