/*
 * Loads the tile pictures into one shared set, g_TileResource, and draws from it the wall, the
 * melds, the opponents' hands, the discards and the laid-open hands. A display is first given its
 * position, direction and tiles or counts; its Draw then turns these into pixel places and picks
 * the strip or back picture. Directions 0, 2 and 3 stand for the right, left and top seats and 1
 * for the player's own. LoadResource has to run before drawing, as a strip without a picture draws
 * nothing. Drawing order matters throughout, because neighbouring pictures may overlap.
 */
#include "keswin/controls/TileImages.h"

#include <algorithm>
#include <cstring>

namespace keswin {

CTileResource g_TileResource;

namespace {

void LoadDib(CSkinImage& image, UINT id) {
  // Zero sizes without LR_DEFAULTSIZE load the bitmap at its own size, from which LoadStrip works
  // out the cells.
  image.Attach(static_cast<HBITMAP>(
      ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void DrawBack(CSkinImage& image, CDC* dc, int x, int y) { image.AlphaDrawImage(dc, x, y, kKeyColour); }

}  // namespace

// ---- strips ------------------------------------------------------------------

int CTileStripImage::CellIndex(BYTE tile) {
  if (tile > 0x37) return -1;
  // The displays pass 0 for a face that is not shown, and it takes the first cell of the strip.
  if (tile == 0) return 0;
  const int colour = tile >> 4;
  const int value = tile & 0x0F;
  // The high half of the byte is the colour and the low half the value. Colours 0 to 2 take nine
  // cells each after cell 0: 0x11 gives 10 and 0x29 gives 27. Colour 3 follows on: 0x31 gives 28
  // and 0x37 gives 34.
  const int cell = colour < 3 ? colour * 9 + value : value + 27;
  return cell < kCellCount ? cell : -1;
}

bool CTileStripImage::LoadStrip(UINT bitmapId, int stepWidth, int stepHeight) {
  LoadDib(m_Image, bitmapId);
  // The strip is one row of kCellCount equal cells, so the cell size comes from the bitmap; the
  // step sizes are kept apart and DrawTile does not use them.
  m_nCellWidth = m_Image.GetWidth() / kCellCount;
  m_nCellHeight = m_Image.GetHeight();
  m_nStepWidth = stepWidth;
  m_nStepHeight = stepHeight;
  return true;
}

bool CTileStripImage::DrawTile(CDC* dc, BYTE tile, int x, int y) {
  const int cell = CellIndex(tile);
  // A tile without a cell, a missing picture or one narrower than kCellCount pixels is passed
  // over, and the result is still true.
  if (cell < 0 || m_Image.IsNull() || m_nCellWidth <= 0) return true;
  m_Image.AlphaDrawImage(dc, x, y, m_nCellWidth, m_nCellHeight, m_nCellWidth * cell, 0, kKeyColour);
  return true;
}

// The drawing toolkit keeps its object table in a function-local static; using
// it here makes that table older than the global set, so that it still exists
// when the set frees its pictures at exit.
CTileResource::CTileResource() { ::GetStockObject(NULL_BRUSH); }

bool CTileResource::LoadResource() {
  m_HandStrip.LoadStrip(160, 48, 75);
  m_TopStrip.LoadStrip(159, 30, 45);
  m_LeftStrip.LoadStrip(157, 38, 34);
  m_RightStrip.LoadStrip(158, 38, 34);
  m_OwnStrip.LoadStrip(156, 30, 45);
  LoadDib(m_TopHandBack, 163);
  LoadDib(m_LeftHandBack, 161);
  LoadDib(m_RightHandBack, 162);
  LoadDib(m_LyingSingle, 155);
  LoadDib(m_UprightSingle, 154);
  LoadDib(m_LyingStack, 153);
  LoadDib(m_UprightStack, 152);
  // The old picture is let go first so that m_Info is empty when the new one loads.
  m_Info.DestroyImage();
  m_Info.LoadImage(AfxGetResourceHandle(), "INFO");
  return true;
}

CTileStripImage& CTileResource::StripOfDirection(int direction) {
  switch (direction) {
    case 0: return m_RightStrip;
    case 2: return m_LeftStrip;
    case 3: return m_TopStrip;
    // Direction 1 comes here, as would a value outside 0 to 3; the Draw methods that call this
    // refuse such values beforehand.
    default: return m_OwnStrip;
  }
}

// ---- wall --------------------------------------------------------------------

bool CWallTiles::SetTakenCounts(WORD takenFront, WORD takenBack, WORD tilesInSide) {
  m_wTakenFront = takenFront;
  m_wTakenBack = takenBack;
  m_wTilesInSide = tilesInSide;
  return true;
}

// Counts are in tiles, two to a stack, and an odd count taken from an end leaves a single tile
// there. With direction 0, 34 tiles, 3 taken in front and 5 at the back, a single stands at stack
// 1, full stacks at 2 to 13 and a single at 14: 26 tiles, as 34 - 8 requires.
void CWallTiles::Draw(CDC* dc) {
  const int n = m_wTilesInSide, f = m_wTakenFront, b = m_wTakenBack, p = m_wFaceUpPos;
  if (n - f - b <= 0 || m_nDirection < 0 || m_nDirection > 3) return;
  CTileResource& res = g_TileResource;
  const bool lying = m_nDirection == 0 || m_nDirection == 2;
  CSkinImage& single = lying ? res.m_LyingSingle : res.m_UprightSingle;
  CSkinImage& stack = lying ? res.m_LyingStack : res.m_UprightStack;
  // A single tile is drawn this much lower than a full stack at the same place.
  const int drop = lying ? 9 : 11;
  auto at = [&](int s) { return lying ? CPoint(m_nXPos, m_nYPos + 26 * s) : CPoint(m_nXPos + 29 * s, m_nYPos); };
  // Directions 0 and 3 count their front from the low end, 1 and 2 their back.
  const bool frontFirst = m_nDirection == 0 || m_nDirection == 3;
  // low and high are the tiles missing at the two ends of the drawing axis, so the code below need
  // not know which end is the front.
  const int low = frontFirst ? f : b;
  const int high = frontFirst ? b : f;
  const BYTE faceUp = static_cast<BYTE>(m_wFaceUpTile & 0xFF);
  CTileStripImage& strip = m_nDirection == 0 ? res.m_RightStrip : m_nDirection == 2 ? res.m_LeftStrip : res.m_OwnStrip;
  if (low % 2 == 1) {
    const CPoint pt = at(low / 2);
    DrawBack(single, dc, pt.x, pt.y + drop);
  }
  for (int s = (low + 1) / 2; s <= (n - high) / 2 - 1; ++s) {
    const CPoint pt = at(s);
    DrawBack(stack, dc, pt.x, pt.y);
    // The face-up position counts stacks from 1 at the back end of what is left. With 34 tiles, 4
    // taken at the back and position 1, that is stack 14 for directions 0 and 3 and stack 2 for
    // directions 1 and 2.
    const bool faceHere = frontFirst ? p == (n - b) / 2 - s : s == p - 1 + b / 2;
    if (faceUp != 0 && faceHere) strip.DrawTile(dc, faceUp, pt.x, pt.y);
  }
  if (high % 2 == 1) {
    const CPoint pt = at((n - high) / 2);
    DrawBack(single, dc, pt.x, pt.y + drop);
  }
}

// ---- meld --------------------------------------------------------------------

bool CMeldTiles::SetTiles(const BYTE tiles[], WORD count) {
  // More than four tiles are refused and the earlier meld stays as it was.
  if (count > 4) return false;
  m_wTileCount = count;
  if (count > 0) std::memcpy(m_cbTiles, tiles, count);
  return true;
}

BYTE CMeldTiles::FourthTileFace() const {
  // The fourth tile's own face, or 0 when faces are off. Lorrum uses it for directions other than
  // 1. The other build uses it only in gang display, for which direction 1 must also be watching;
  // otherwise the middle tile's face is repeated.
  const BYTE shown = m_cbFaces == 1 ? m_cbTiles[3] : 0;
  if (m_Build == ClientBuild::Lorrum) return m_nDirection == 1 ? m_cbTiles[1] : shown;
  const bool gangView = m_nDirection == 1 ? (m_cbGangDisplay == 1 && m_cbWatching == 1) : m_cbGangDisplay == 1;
  return gangView ? shown : m_cbTiles[1];
}

void CMeldTiles::Draw(CDC* dc) {
  if (m_wTileCount == 0 || m_nDirection < 0 || m_nDirection > 3) return;
  CTileResource& res = g_TileResource;
  struct Place {
    CTileStripImage* strip;
    int x, y;
  };
  // t0 to t2 are the places of tiles 0 to 2. The provider value picks which end tile is turned, by
  // taking it from another seat's strip, and the neighbours move to make room for its different
  // size.
  Place t0{}, t1{}, t2{};
  const int x = m_nXPos, y = m_nYPos, m = m_cbProvider;
  switch (m_nDirection) {
    case 0: {
      t2 = m == 2 ? Place{&res.m_TopStrip, x + 30, y} : Place{&res.m_RightStrip, x + 22, y};
      // A turned tile takes 35 pixels and an upright one 24: provider 2 puts the tiles at y, y +
      // 35 and y + 59, provider 1 at y, y + 24 and y + 48.
      const int y1 = y + (m == 2 ? 35 : 24);
      t1 = {&res.m_RightStrip, x + 22, y1};
      t0 = m == 0 ? Place{&res.m_OwnStrip, x + 30, y1 + 24} : Place{&res.m_RightStrip, x + 22, y1 + 24};
      break;
    }
    case 1: {
      t2 = m == 2 ? Place{&res.m_LeftStrip, x - 38, y + 31} : Place{&res.m_OwnStrip, x - 30, y + 23};
      t1 = {&res.m_OwnStrip, t2.x - 30, y + 23};
      t0 = m == 0 ? Place{&res.m_RightStrip, t1.x - 38, y + 31} : Place{&res.m_OwnStrip, t1.x - 30, y + 23};
      break;
    }
    case 2: {
      const int cx = x - 60;
      if (m == 1) {
        t0 = {&res.m_LeftStrip, cx, y - 72};
        t1 = {&res.m_LeftStrip, cx, y - 48};
        t2 = {&res.m_LeftStrip, cx, y - 24};
      } else {
        // y is the lower end here. The 83 pixels are one turned tile of 35 and two of 24, so
        // provider 0 gives y - 83, y - 48 and y - 24.
        t0 = m == 0 ? Place{&res.m_OwnStrip, cx, y - 83} : Place{&res.m_LeftStrip, cx, y - 83};
        t1 = {&res.m_LeftStrip, cx, y - 83 + (m == 0 ? 35 : 24)};
        t2 = m == 2 ? Place{&res.m_OwnStrip, cx, t1.y + 24} : Place{&res.m_LeftStrip, cx, t1.y + 24};
      }
      break;
    }
    default: {
      const int cy = y - 45;
      t2 = m == 2 ? Place{&res.m_RightStrip, x, cy} : Place{&res.m_TopStrip, x, cy};
      t1 = {&res.m_TopStrip, x + (m == 2 ? 38 : 30), cy};
      t0 = m == 0 ? Place{&res.m_LeftStrip, t1.x + 30, cy} : Place{&res.m_TopStrip, t1.x + 30, cy};
      break;
    }
  }
  const BYTE end0 = m_cbFaces == 1 ? m_cbTiles[0] : 0;
  const BYTE end2 = m_cbFaces == 1 ? m_cbTiles[2] : 0;
  // Directions 0 and 3 draw from T2, directions 1 and 2 from T0.
  const Place* order[3] = {&t0, &t1, &t2};
  // Only the end tiles can be hidden; the middle one keeps its face.
  const BYTE faces[3] = {end0, m_cbTiles[1], end2};
  const bool fromT2 = m_nDirection == 0 || m_nDirection == 3;
  for (int k = 0; k < 3; ++k) {
    // Both orders run downwards or from left to right on the screen, so where pictures overlap the
    // lower or right one lies on top.
    const int i = fromT2 ? 2 - k : k;
    if (i < m_wTileCount) order[i]->strip->DrawTile(dc, faces[i], order[i]->x, order[i]->y);
  }
  // Drawn last and 12 pixels higher, so that it lies on top of the middle tile.
  if (m_wTileCount == 4) t1.strip->DrawTile(dc, FourthTileFace(), t1.x, t1.y - 12);
}

// ---- opponent hand -------------------------------------------------------------

bool COpponentHand::SetTileCount(WORD count, BYTE drawn) {
  m_wTileCount = count;
  m_cbDrawn = drawn;
  return true;
}

bool COpponentHand::SetDrawnTile(BYTE drawn) {
  m_cbDrawn = drawn;
  return true;
}

void COpponentHand::Draw(CDC* dc) {
  CTileResource& res = g_TileResource;
  const int n = m_wTileCount, x = m_nXPos, y = m_nYPos;
  switch (m_nDirection) {
    case 0:
      if (m_cbDrawn) DrawBack(res.m_RightHandBack, dc, x, y);
      for (int i = 0; i < n; ++i) DrawBack(res.m_RightHandBack, dc, x, y + 40 + 29 * i);
      break;
    case 2:
      // The hand is anchored at its lower end: with 13 tiles it runs from y - 440 to y - 92, and
      // the drawn tile follows apart at y - 49.
      for (int i = 0; i < n; ++i) DrawBack(res.m_LeftHandBack, dc, x, y - 63 + 29 * (i - n));
      if (m_cbDrawn) DrawBack(res.m_LeftHandBack, dc, x, y - 49);
      break;
    case 3:
      if (m_cbDrawn) DrawBack(res.m_TopHandBack, dc, x, y);
      for (int i = 0; i < n; ++i) DrawBack(res.m_TopHandBack, dc, x + 40 + 29 * i, y);
      break;
    default:
      break;
  }
}

// ---- discards ------------------------------------------------------------------

bool CDiscardTiles::AddTile(BYTE tile) {
  if (m_wTileCount >= kMaxTiles) {
    // A full pile loses its oldest tile and the rest move down one place, so the new tile still
    // goes last. The ranges overlap, hence memmove.
    std::memmove(m_cbTiles, m_cbTiles + 1, kMaxTiles - 1);
    m_wTileCount = kMaxTiles - 1;
  }
  m_cbTiles[m_wTileCount++] = tile;
  return true;
}

void CDiscardTiles::GetLastTilePos(CPoint& point) const {
  // j is the newest tile: in direction 1 the fourteenth, j 13, gives x - 30 and y + 27. With no
  // tiles j is -1, and the point falls one step before the first place.
  const int j = m_wTileCount - 1, x = m_nXPos, y = m_nYPos;
  switch (m_nDirection) {
    case 0: point = CPoint(x + 48 * (j / 8) + 5, y + 20 * (j % 8) - 15); break;
    case 1: point = CPoint(x - 30 * (j % 12), y + 35 * (j / 12) - 8); break;
    case 2: point = CPoint(x - 38 * (j / 8), y - 20 * (j % 8) - 18); break;
    case 3: point = CPoint(x + 30 * (j % 12), y - 35 * (j / 12) - 21); break;
    default: point = CPoint(0, 0); break;
  }
}

void CDiscardTiles::Draw(CDC* dc) {
  if (m_nDirection < 0 || m_nDirection > 3) return;
  CTileStripImage& strip = g_TileResource.StripOfDirection(m_nDirection);
  const int n = m_wTileCount, x = m_nXPos, y = m_nYPos;
  auto place = [&](int j) {
    switch (m_nDirection) {
      case 0: return CPoint(x + 38 * (j / 8), y + 22 * (j % 8));
      case 1: return CPoint(x - 30 * (j % 12), y + 35 * (j / 12));
      case 2: return CPoint(x - 38 * (j / 8), y - 22 * (j % 8));
      default: return CPoint(x + 30 * (j % 12), y - 11 - 35 * (j / 12));
    }
  };
  // These two piles grow upwards, so going from newest to oldest draws the lower tiles last, over
  // those above them.
  const bool newestFirst = m_nDirection == 2 || m_nDirection == 3;
  for (int k = 0; k < n; ++k) {
    const int j = newestFirst ? n - 1 - k : k;
    const CPoint pt = place(j);
    strip.DrawTile(dc, m_cbTiles[j], pt.x, pt.y);
  }
}

// ---- laid-open hand ------------------------------------------------------------

void CTableTiles::Draw(CDC* dc) {
  if (m_nDirection < 0 || m_nDirection > 3) return;
  CTileStripImage& strip = g_TileResource.StripOfDirection(m_nDirection);
  const int n = m_wTileCount, x = m_nXPos, y = m_nYPos;
  for (int i = 0; i < n; ++i) {
    switch (m_nDirection) {
      case 0: {
        // Directions 0 and 3 lay the hand out backwards: of three tiles, tile 2 stands at y, tile
        // 1 at y + 25 and tile 0 at y + 50.
        const int k = n - 1 - i;
        strip.DrawTile(dc, m_cbTiles[k], x - 33, y + 25 * (n - 1 - k));
        break;
      }
      // Anchored at the right end: three tiles stand at x - 78, x - 52 and x - 26.
      case 1: strip.DrawTile(dc, m_cbTiles[i], x + 26 * (i - n), y - 36); break;
      case 2: strip.DrawTile(dc, m_cbTiles[i], x, y + 25 * (i - n)); break;
      default: {
        const int k = n - 1 - i;
        strip.DrawTile(dc, m_cbTiles[k], x + 26 * (n - 1 - k), y);
        break;
      }
    }
  }
}

}  // namespace keswin
