#include "mahjong/controls/TileImages.h"

#include <algorithm>
#include <cstring>

namespace mahjong {

CTileResource g_TileResource;

namespace {

void LoadDib(CSkinImage& image, UINT id) {
  image.Attach(static_cast<HBITMAP>(
      ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void DrawBack(CSkinImage& image, CDC* dc, int x, int y) { image.AlphaDrawImage(dc, x, y, kKeyColour); }

constexpr bool IsDirection(int direction) { return direction >= 0 && direction <= 3; }

int FloorMod(int v, int m) { return m > 0 ? ((v % m) + m) % m : 0; }

}  // namespace

// ---- strips ------------------------------------------------------------------

int CTileStripImage::CellIndex(BYTE tile) {
  if (tile > 0x37) return -1;
  if (tile == 0) return 0;
  const int colour = tile >> 4;
  const int value = tile & 0x0F;
  const int cell = colour < 3 ? colour * 9 + value : value + 27;
  return cell < kCellCount ? cell : -1;
}

bool CTileStripImage::LoadStrip(UINT bitmapId, int stepWidth, int stepHeight) {
  LoadDib(m_Image, bitmapId);
  m_nCellWidth = m_Image.GetWidth() / kCellCount;
  m_nCellHeight = m_Image.GetHeight();
  m_nStepWidth = stepWidth;
  m_nStepHeight = stepHeight;
  return true;
}

bool CTileStripImage::DrawTile(CDC* dc, BYTE tile, int x, int y) {
  const int cell = CellIndex(tile);
  if (cell < 0 || m_Image.IsNull() || m_nCellWidth <= 0) return true;
  m_Image.AlphaDrawImage(dc, x, y, m_nCellWidth, m_nCellHeight, m_nCellWidth * cell, 0, kKeyColour);
  return true;
}

// The drawing toolkit keeps its object table in a function-local static; using
// it here makes that table older than the global set, so that it still exists
// when the set frees its pictures at exit.
CTileResource::CTileResource() { ::GetStockObject(NULL_BRUSH); }

bool CTileResource::LoadResource(const TilePictures& p) {
  m_HandStrip.LoadStrip(p.hand.id, p.hand.stepWidth, p.hand.stepHeight);
  m_TopStrip.LoadStrip(p.top.id, p.top.stepWidth, p.top.stepHeight);
  m_LeftStrip.LoadStrip(p.left.id, p.left.stepWidth, p.left.stepHeight);
  m_RightStrip.LoadStrip(p.right.id, p.right.stepWidth, p.right.stepHeight);
  m_OwnStrip.LoadStrip(p.own.id, p.own.stepWidth, p.own.stepHeight);
  LoadDib(m_TopHandBack, p.topHandBack);
  LoadDib(m_LeftHandBack, p.leftHandBack);
  LoadDib(m_RightHandBack, p.rightHandBack);
  LoadDib(m_LyingSingle, p.lyingSingle);
  LoadDib(m_UprightSingle, p.uprightSingle);
  LoadDib(m_LyingStack, p.lyingStack);
  LoadDib(m_UprightStack, p.uprightStack);
  m_Info.DestroyImage();
  if (p.info) m_Info.LoadImage(AfxGetResourceHandle(), p.info);
  auto optional = [](CTileStripImage& strip, const StripPicture& s) {
    if (s.id != 0) strip.LoadStrip(s.id, s.stepWidth, s.stepHeight);
  };
  optional(m_WonHandStrip, p.wonHand);
  for (int d = 0; d < 4; ++d) optional(m_MarkedStrips[d], p.marked[d]);
  optional(m_SmallStrip, p.small);
  for (int i = 0; i < 2; ++i)
    if (p.extra[i] != 0) LoadDib(m_Extra[i], p.extra[i]);
  return true;
}

CTileStripImage& CTileResource::StripOfDirection(int direction) {
  switch (direction) {
    case 0: return m_RightStrip;
    case 2: return m_LeftStrip;
    case 3: return m_TopStrip;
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

void CWallTiles::Draw(CDC* dc) {
  const int n = m_wTilesInSide, f = m_wTakenFront, b = m_wTakenBack, p = m_wFaceUpPos;
  if (n - f - b <= 0 || !IsDirection(m_nDirection)) return;
  CTileResource& res = g_TileResource;
  const WallSide& side = m_pTable->wall[m_nDirection];
  CSkinImage& single = side.lying ? res.m_LyingSingle : res.m_UprightSingle;
  CSkinImage& stack = side.lying ? res.m_LyingStack : res.m_UprightStack;
  const CPoint anchor(m_nXPos, m_nYPos);
  auto at = [&](int s) { return anchor + CPoint(side.step.x * s, side.step.y * s); };
  const int low = side.frontAtLow ? f : b;
  const int high = side.frontAtLow ? b : f;
  const BYTE faceUp = static_cast<BYTE>(m_wFaceUpTile & 0xFF);
  if (low % 2 == 1) {
    const CPoint pt = at(low / 2) + side.lowSingle;
    DrawBack(single, dc, pt.x, pt.y);
  }
  const int firstFull = (low + 1) / 2, lastFull = (n - high) / 2 - 1;
  const CPoint shift = side.shiftAt > 0 && lastFull - firstFull + 1 == side.shiftAt ? side.shift : CPoint();
  for (int s = firstFull; s <= lastFull; ++s) {
    const CPoint pt = at(s) + shift;
    DrawBack(stack, dc, pt.x, pt.y);
    // The face-up tile's place counts from the back end of the side.
    const bool faceHere = side.frontAtLow ? p == (n - b) / 2 - s : s == p - 1 + b / 2;
    if (faceUp != 0 && faceHere && side.faceUpStrip >= 0)
      res.StripOfDirection(side.faceUpStrip).DrawTile(dc, faceUp, pt.x, pt.y);
  }
  if (high % 2 == 1) {
    const CPoint pt = at((n - high) / 2) + side.highSingle;
    DrawBack(single, dc, pt.x, pt.y);
  }
}

// ---- meld --------------------------------------------------------------------

MeldPlaces WildTileMeldPlaces(const TileTable& table, int direction, int m, CPoint anchor) {
  const TilePictures& p = table.pictures;
  const MeldLayout& meld = table.meld;
  // Upright and lying steps; a tile of a column covers `overlap` of the next.
  const int w = p.own.stepWidth, h = p.own.stepHeight;
  const int lw = p.right.stepWidth, lh = p.right.stepHeight;
  const int upright = h - meld.overlap, lying = lh - meld.overlap;
  const int x = anchor.x, y = anchor.y;
  constexpr int kRight = 0, kOwn = 1, kLeft = 2, kTop = 3;
  MeldPlaces out;
  MeldPlace& t0 = out.tile[0];
  MeldPlace& t1 = out.tile[1];
  MeldPlace& t2 = out.tile[2];
  switch (direction) {
    case 0: {  // a column, T2 at the top
      const int cx = x + 2 * w - lw;
      t2 = m == 2 ? MeldPlace{kTop, x + w, y} : MeldPlace{kRight, cx, y};
      t1 = {kRight, cx, y + (m == 2 ? upright : lying)};
      t0 = m == 0 ? MeldPlace{kOwn, x + w, t1.y + lying} : MeldPlace{kRight, cx, t1.y + lying};
      out.fromT2 = true;
      break;
    }
    case 1: {  // a row growing to the left, T2 at the right
      const int row = y + 2 * lh - h, turned = y + lh - meld.turnedDrop;
      t2 = m == 2 ? MeldPlace{kLeft, x - lw, turned} : MeldPlace{kOwn, x - w, row};
      t1 = {kOwn, t2.x - w, row};
      t0 = m == 0 ? MeldPlace{kRight, t1.x - lw, turned} : MeldPlace{kOwn, t1.x - w, row};
      break;
    }
    case 2: {  // a column, T0 at the top
      const int cx = x - 2 * w;
      if (m == 1) {
        t0 = {kLeft, cx, y - 3 * lying};
        t1 = {kLeft, cx, y - 2 * lying};
        t2 = {kLeft, cx, y - lying};
      } else {
        const int top = y - 2 * lying - upright;
        t0 = {m == 0 ? kOwn : kLeft, cx, top};
        t1 = {kLeft, cx, top + (m == 0 ? upright : lying)};
        t2 = {m == 2 ? kOwn : kLeft, cx, t1.y + lying};
      }
      break;
    }
    default: {  // a row growing to the right, T2 at the left
      const int cy = y - h;
      t2 = m == 2 ? MeldPlace{kRight, x, cy} : MeldPlace{kTop, x, cy};
      t1 = {kTop, x + (m == 2 ? lw : w), cy};
      t0 = {m == 0 ? kLeft : kTop, t1.x + w, cy};
      out.fromT2 = true;
      break;
    }
  }
  return out;
}

MeldPlaces SortedMeldPlaces(const TileTable& table, int direction, int, CPoint anchor) {
  const StripPicture& strip = table.pictures.OfDirection(direction);
  const int w = strip.stepWidth, h = strip.stepHeight;
  const int x = anchor.x, y = anchor.y;
  MeldPlaces out;
  MeldPlace& low = out.tile[0];
  MeldPlace& middle = out.tile[1];
  MeldPlace& high = out.tile[2];
  switch (direction) {
    case 0:  // a column, high at the top
      high = {0, x, y};
      middle = {0, x, y + h};
      low = {0, x, y + 2 * h};
      out.fromT2 = true;
      break;
    case 1:  // a row ending left of the anchor, high at the right
      low = {1, x - 3 * w, y};
      middle = {1, x - 2 * w, y};
      high = {1, x - w, y};
      break;
    case 2:  // a column ending above the anchor, high at the bottom
      low = {2, x, y - 3 * h};
      middle = {2, x, y - 2 * h};
      high = {2, x, y - h};
      break;
    default:  // a row, high at the left
      high = {3, x, y};
      middle = {3, x + w, y};
      low = {3, x + 2 * w, y};
      out.fromT2 = true;
      break;
  }
  return out;
}

bool CMeldTiles::SetTiles(const BYTE tiles[], WORD count) {
  if (count > 4) return false;
  m_wTileCount = count;
  if (count > 0) std::memcpy(m_cbTiles, tiles, count);
  return true;
}

BYTE CMeldTiles::FourthTileFace() const {
  const BYTE shown = m_cbFaces == 1 ? m_cbTiles[3] : 0;
  const bool flags = m_pTable->meld.gangFlags;
  const bool display = !flags || m_cbGangDisplay == 1;
  const bool watching = flags && m_cbWatching == 1;
  const bool gangView = m_nDirection == 1 ? display && watching : display;
  return gangView ? shown : m_cbTiles[1];
}

void CMeldTiles::DrawAtPoints(CDC* dc, const MeldPoints& points) {
  CTileStripImage& strip = g_TileResource.StripOfDirection(m_nDirection);
  const bool faces = m_cbBacks != 1 && m_cbFaces == 1;
  auto draw = [&](const MeldDraw& d) {
    if (d.tile < 0 || d.tile >= m_wTileCount) return;
    const BYTE tile = m_cbTiles[d.tile];
    strip.DrawTile(dc, d.tile == 1 || faces ? tile : BYTE(0), d.at.x + m_nXPos, d.at.y + m_nYPos);
  };
  for (const MeldDraw& d : points.three) draw(d);
  if (m_wTileCount == 4)
    for (const MeldDraw& d : points.four) draw(d);
}

void CMeldTiles::DrawSorted(CDC* dc, const MeldPlaces& places) {
  CTileResource& res = g_TileResource;
  const int lower = std::min<int>(m_wTileCount, 3);
  BYTE tiles[3] = {};
  std::copy(m_cbTiles, m_cbTiles + lower, tiles);
  std::sort(tiles, tiles + lower);
  for (int k = 0; k < 3; ++k) {
    const int i = places.fromT2 ? 2 - k : k;
    if (i >= lower) continue;
    const MeldPlace& at = places.tile[i];
    res.StripOfDirection(at.strip).DrawTile(dc, m_cbConcealed == 1 ? BYTE(0) : tiles[i], at.x, at.y);
  }
  if (m_wTileCount == 4) {
    const MeldPlace& on = places.tile[std::clamp(m_pTable->meld.fourthOn, 0, 2)];
    const bool back = m_cbConcealed == 1 && m_cbFourthFaceUp != 1;
    res.StripOfDirection(on.strip).DrawTile(dc, back ? BYTE(0) : m_cbTiles[3], on.x, on.y - m_pTable->meld.fourthRaise);
  }
}

void CMeldTiles::Draw(CDC* dc) {
  if (m_wTileCount == 0 || !IsDirection(m_nDirection)) return;
  if (!m_pTable->meld.place) return DrawAtPoints(dc, m_pTable->meld.points[m_nDirection]);
  CTileResource& res = g_TileResource;
  const MeldPlaces places = m_pTable->meld.place(*m_pTable, m_nDirection, m_cbProvider, CPoint(m_nXPos, m_nYPos));
  if (m_pTable->meld.sorted) return DrawSorted(dc, places);
  const BYTE faces[3] = {m_cbFaces == 1 ? m_cbTiles[0] : BYTE(0), m_cbTiles[1],
                         m_cbFaces == 1 ? m_cbTiles[2] : BYTE(0)};
  for (int k = 0; k < 3; ++k) {
    const int i = places.fromT2 ? 2 - k : k;
    const MeldPlace& at = places.tile[i];
    if (i < m_wTileCount) res.StripOfDirection(at.strip).DrawTile(dc, faces[i], at.x, at.y);
  }
  if (m_wTileCount == 4) {
    const MeldPlace& t1 = places.tile[std::clamp(m_pTable->meld.fourthOn, 0, 2)];
    res.StripOfDirection(t1.strip).DrawTile(dc, FourthTileFace(), t1.x, t1.y - m_pTable->meld.fourthRaise);
  }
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
  if (!IsDirection(m_nDirection)) return;
  const HandBacks& backs = m_pTable->opponent[m_nDirection];
  if (!backs.shown) return;
  CTileResource& res = g_TileResource;
  CSkinImage& back = m_nDirection == 0 ? res.m_RightHandBack : m_nDirection == 2 ? res.m_LeftHandBack : res.m_TopHandBack;
  const int n = m_wTileCount;
  const CPoint anchor(m_nXPos, m_nYPos);
  auto drawn = [&] {
    if (m_cbDrawn == 0) return;
    const CPoint pt = anchor + backs.drawn;
    DrawBack(back, dc, pt.x, pt.y);
  };
  if (!backs.drawnLast) drawn();
  for (int i = 0; i < n; ++i) {
    const int k = backs.fromEnd ? i - n : i;
    const CPoint pt = anchor + backs.first + CPoint(backs.step.x * k, backs.step.y * k);
    DrawBack(back, dc, pt.x, pt.y);
  }
  if (backs.drawnLast) drawn();
}

// ---- discards ------------------------------------------------------------------

DiscardSpot DiscardLines::SpotOf(int j) const {
  int first = 0;
  for (int l = 0; l < lineCount; ++l) {
    const DiscardLine& ln = line[l];
    const bool last = l == lineCount - 1;
    if (!last && j >= first + ln.count) {
      first += ln.count;
      continue;
    }
    const int k = j - first;
    const int per = ln.count > 0 ? ln.count : 1;
    const int place = ln.firstPlace + (last ? k % per : k);
    return {l + (last ? k / per : 0), ln.wrap > 0 ? place % ln.wrap : place};
  }
  return {};
}

CPoint DiscardLines::At(CPoint anchor, int j) const {
  const DiscardSpot s = SpotOf(j);
  return anchor + origin + CPoint(placeStep.x * s.place + lineStep.x * s.line, placeStep.y * s.place + lineStep.y * s.line);
}

CPoint DiscardLines::NewestPoint(CPoint anchor, int n) const {
  const DiscardPoint* band = nullptr;
  for (int b = 0; b < pointCount; ++b)
    if (point[b].from <= n) band = &point[b];
  if (!band) return anchor;
  const int k = FloorMod(n + band->shift, band->modulus);
  return anchor + band->origin + CPoint(band->step.x * k, band->step.y * k);
}

WORD CDiscardTiles::Capacity() const {
  const WORD cap = m_pTable->discardCapacity;
  return cap > 0 && cap < kStorage ? cap : kStorage;
}

bool CDiscardTiles::SetTiles(const BYTE tiles[], WORD count) {
  if (count > Capacity()) return false;
  return CTileList::SetTiles(tiles, count);
}

// Marks go with their tiles: the place's mark leaves with it.
void CDiscardTiles::RemoveAt(int j) {
  const int n = m_wTileCount;
  if (j < 0 || j >= n) return;
  std::memmove(m_cbTiles + j, m_cbTiles + j + 1, n - j - 1);
  m_cbTiles[n - 1] = 0;
  if (j < kMarks) {
    if (m_cbMarks[j] != 0 && m_cbHuCount > 0) --m_cbHuCount;
    std::memmove(m_cbMarks + j, m_cbMarks + j + 1, kMarks - j - 1);
    m_cbMarks[kMarks - 1] = 0;
  }
  --m_wTileCount;
}

bool CDiscardTiles::AddTile(BYTE tile) {
  const WORD cap = Capacity();
  while (m_wTileCount >= cap) RemoveAt(0);
  m_cbTiles[m_wTileCount++] = tile;
  return true;
}

bool CDiscardTiles::Reset() {
  m_wTileCount = 0;
  std::memset(m_cbTiles, 0, sizeof(m_cbTiles));
  std::memset(m_cbMarks, 0, sizeof(m_cbMarks));
  m_cbHuCount = 0;
  return true;
}

bool CDiscardTiles::InsertHuTile(BYTE tile, BYTE flag) {
  if (flag != 1) return true;
  if (m_wTileCount >= Capacity()) {
    int plain = m_wTileCount - 1;
    for (int j = 0; j < m_wTileCount; ++j)
      if (j >= kMarks || m_cbMarks[j] == 0) {
        plain = j;
        break;
      }
    RemoveAt(plain);
  }
  std::memmove(m_cbTiles + 1, m_cbTiles, m_wTileCount);
  m_cbTiles[0] = tile;
  ++m_wTileCount;
  return true;
}

void CDiscardTiles::MarkHuTile() {
  if (m_cbHuCount >= kMarks) return;
  m_cbMarks[m_cbHuCount++] = 1;
}

void CDiscardTiles::DrawTile(CDC* dc, int j, CPoint at) {
  CTileResource& res = g_TileResource;
  const bool marked = j < kMarks && m_cbMarks[j] != 0 && !res.m_MarkedStrips[m_nDirection].m_Image.IsNull();
  CTileStripImage& strip = marked ? res.m_MarkedStrips[m_nDirection] : res.StripOfDirection(m_nDirection);
  strip.DrawTile(dc, m_cbTiles[j], at.x, at.y);
}

void CDiscardTiles::GetLastTilePos(CPoint& point) const {
  if (!IsDirection(m_nDirection)) {
    point = CPoint(0, 0);
    return;
  }
  const CPoint anchor(m_nXPos, m_nYPos);
  const DiscardLines& lines = m_pTable->discardLines[m_nDirection];
  point = lines.lineCount > 0 ? lines.NewestPoint(anchor, m_wTileCount)
                              : m_pTable->arrow[m_nDirection].At(anchor, m_wTileCount - 1);
}

void CDiscardTiles::DrawLines(CDC* dc, const DiscardLines& lines) {
  const CPoint anchor(m_nXPos, m_nYPos);
  const int n = m_wTileCount;
  auto draw = [&](int j) { DrawTile(dc, j, lines.At(anchor, j)); };
  switch (lines.order) {
    case DiscardOrder::Oldest:
      for (int j = 0; j < n; ++j) draw(j);
      break;
    case DiscardOrder::Newest:
      for (int j = n - 1; j >= 0; --j) draw(j);
      break;
    case DiscardOrder::LaterLinesFirst:
      if (n == 0) break;
      for (int l = lines.SpotOf(n - 1).line; l >= 0; --l)
        for (int j = 0; j < n; ++j)
          if (lines.SpotOf(j).line == l) draw(j);
      break;
  }
}

void CDiscardTiles::Draw(CDC* dc) {
  if (!IsDirection(m_nDirection)) return;
  const DiscardLines& lines = m_pTable->discardLines[m_nDirection];
  if (lines.lineCount > 0) return DrawLines(dc, lines);
  const TileGrid& grid = m_pTable->discards[m_nDirection];
  const int n = m_wTileCount;
  for (int k = 0; k < n; ++k) {
    const int j = grid.newestFirst ? n - 1 - k : k;
    DrawTile(dc, j, grid.At(CPoint(m_nXPos, m_nYPos), j));
  }
}

// ---- laid-open hand ------------------------------------------------------------

void CTableTiles::Draw(CDC* dc) {
  if (!IsDirection(m_nDirection)) return;
  CTileStripImage& strip = g_TileResource.StripOfDirection(m_nDirection);
  const TileLine& line = m_pTable->laidOpen[m_nDirection];
  const int n = m_wTileCount;
  for (int i = 0; i < n; ++i) {
    const int k = line.lastFirst ? n - 1 - i : i;
    const CPoint pt = line.At(CPoint(m_nXPos, m_nYPos), k, n);
    strip.DrawTile(dc, m_cbTiles[k], pt.x, pt.y);
  }
}

void TurnToSeats(std::array<CWallTiles, 4>& walls, std::array<CTableTiles, 4>& hands,
                 std::array<CDiscardTiles, 4>& discards, std::array<std::array<CMeldTiles, 4>, 4>& melds,
                 std::array<COpponentHand, 3>& opponents) {
  for (int seat = 0; seat < 4; ++seat) {
    const int direction = kSeatDirection[seat];
    walls[seat].m_nDirection = direction;
    hands[seat].m_nDirection = direction;
    discards[seat].m_nDirection = direction;
    for (CMeldTiles& meld : melds[seat]) {
      meld.m_nDirection = direction;
      meld.m_cbFaces = 1;
    }
  }
  for (int i = 0; i < 3; ++i) opponents[i].m_nDirection = kSeatDirection[kOpponentSeat[i]];
}

COpponentHand* OpponentAt(std::array<COpponentHand, 3>& opponents, WORD seat) {
  for (int i = 0; i < 3; ++i)
    if (kOpponentSeat[i] == seat) return &opponents[i];
  return nullptr;
}

void EmptyDisplays(std::array<CWallTiles, 4>& walls, std::array<CTableTiles, 4>& hands,
                   std::array<CDiscardTiles, 4>& discards, std::array<std::array<CMeldTiles, 4>, 4>& melds,
                   std::array<COpponentHand, 3>& opponents) {
  for (COpponentHand& hand : opponents) hand.SetTileCount(0, 0);
  for (int seat = 0; seat < 4; ++seat) {
    walls[seat].SetTakenCounts(0, 0, 0);
    hands[seat].SetTiles(nullptr, 0);
    discards[seat].Reset();
    for (CMeldTiles& meld : melds[seat]) meld.SetTiles(nullptr, 0);
  }
}

}  // namespace mahjong
