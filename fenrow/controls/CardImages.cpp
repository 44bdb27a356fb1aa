/*
 * Turns a card byte into a picture in two steps: the high nibble helps choose the strip, then the
 * byte gives the cell within it. One global set holds the strips and the concealed backs, and
 * loading a face set replaces what it held before.
 */
#include "fenrow/controls/CardImages.h"

#include <string>

namespace fenrow {

CCardResource g_CardResource;

namespace {

struct StripInfo {
  const char* name;
  int width;
  int height;
};

// The order must follow the CardStrip enum, because LoadCardFaces uses one index for both this
// table and the strips.
constexpr StripInfo kStrips[STRIP_COUNT] = {
    {"CARD_USER_BOTTOM", 30, 106}, {"CARD_USER_BOTTOM1", 30, 106}, {"CARD_TABLE_TOP1", 15, 53},
    {"CARD_TABLE_LEFT1", 53, 15},  {"CARD_TABLE_RIGHT1", 53, 15},  {"CARD_TABLE_BOTTOM1", 15, 53},
    {"CARD_TABLE_TOP", 15, 53},    {"CARD_TABLE_LEFT", 53, 15},    {"CARD_TABLE_RIGHT", 53, 15},
    {"CARD_TABLE_BOTTOM", 15, 53},
};

// Needs its own test in CellIndex: by the general formula 0x31 would share cell 11 with 0x21.
constexpr BYTE kBieZiCard = 0x31;

}  // namespace

int StripForCard(int plainStrip, BYTE card) {
  if ((card & 0xF0) != 0x10) return plainStrip;
  if (plainStrip == STRIP_HAND) return STRIP_HAND_JING;
  // Both groups list top, left, right, bottom in the same order, so a fixed distance of 4 links
  // them: 7 becomes 3.
  if (plainStrip >= STRIP_TABLE_TOP && plainStrip <= STRIP_TABLE_BOTTOM) return plainStrip - 4;
  return plainStrip;
}

int CCardStripImage::CellIndex(BYTE card) {
  if (card == 0 || card == kBieZiCard) return 0;
  // 0x07 and 0x17 both give cell 7, since only the strip tells them apart; 0x27 gives 17, and 0x2D
  // gives 23, which is out of range.
  const int cell = (card & 0x0F) + ((card >> 4) >= 2 ? 10 : 0);
  return cell < kCellCount ? cell : -1;
}

bool CCardStripImage::LoadStrip(LPCTSTR resourceName, int drawWidth, int drawHeight) {
  m_nDrawWidth = drawWidth;
  m_nDrawHeight = drawHeight;
  // The result of LoadStrip is true whether or not a picture was found, so callers cannot use it
  // to detect a missing one.
  LoadCells(resourceName);
  return true;
}

bool CCardStripImage::DrawCard(CDC* dc, BYTE card, int x, int y) {
  DrawCell(dc, CellIndex(card), x, y);
  return true;
}

// The drawing toolkit keeps its object table in a function-local static; using
// it here makes that table older than the global set, so that it still exists
// when the set frees its pictures at exit.
CCardResource::CCardResource() { ::GetStockObject(NULL_BRUSH); }

bool CCardResource::LoadCardFaces(bool secondSet) {
  const std::string prefix = secondSet ? "JZ_" : "";
  const HINSTANCE module = AfxGetResourceHandle();
  struct Back {
    CPngImage& image;
    const char* name;
  };
  for (const Back& back : {Back{m_BackTop, "CARD_USER_TOP"}, Back{m_BackLeft, "CARD_USER_LEFT"},
                           Back{m_BackRight, "CARD_USER_RIGHT"}}) {
    // The old back is released first, so the call can be repeated to switch between the two face
    // sets.
    back.image.DestroyImage();
    back.image.LoadImage(module, (prefix + back.name).c_str());
  }
  for (int i = 0; i < STRIP_COUNT; ++i)
    m_Strips[i].LoadStrip((prefix + kStrips[i].name).c_str(), kStrips[i].width, kStrips[i].height);
  return true;
}

bool CCardResource::Unload() {
  for (CCardStripImage& strip : m_Strips) strip.Unload();
  return true;
}

}  // namespace fenrow
