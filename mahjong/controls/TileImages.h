// The tile pictures (CTileStripImage strips of 43 cells, CTileResource the one
// program-wide set) and the table's tile displays that draw from them: a wall
// side, a meld, another seat's concealed hand, a seat's discards and a hand
// laid open at the end. Directions: 0 right seat, 1 own seat, 2 left, 3 top.
// Every display takes the program's tile table (TileTable.h): where its tiles
// go comes from there, its pictures from the global set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "mahjong/controls/TileTable.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace mahjong {

inline constexpr COLORREF kKeyColour = RGB(255, 0, 255);

class CTileStripImage {
 public:
  static constexpr int kCellCount = 43;

  virtual ~CTileStripImage() = default;

  // Loads bitmap `bitmapId` of the program; a missing one leaves the strip
  // empty, and it then draws nothing.
  bool LoadStrip(UINT bitmapId, int stepWidth, int stepHeight);
  // Draws the tile's cell with its top-left corner at (x, y), magenta left out;
  // a byte above 0x37 draws nothing.
  bool DrawTile(CDC* dc, BYTE tile, int x, int y);

  // Cell of a tile byte: 0 (the back) for 0, colour x 9 + value for the
  // suits, value + 27 for the honours; -1 for a byte above 0x37.
  static int CellIndex(BYTE tile);

  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nStepWidth = 0;
  int m_nStepHeight = 0;
  CSkinImage m_Image;
};

class CTileResource {
 public:
  CTileResource();
  virtual ~CTileResource() = default;
  CTileResource(const CTileResource&) = delete;
  CTileResource& operator=(const CTileResource&) = delete;

  // Loads every picture of the list; a missing one simply draws nothing.
  bool LoadResource(const TilePictures& pictures);

  CTileStripImage m_HandStrip;   // 160: large upright faces
  CTileStripImage m_OwnStrip;    // 156: small upright faces
  CTileStripImage m_TopStrip;    // 159: small faces upside down
  CTileStripImage m_LeftStrip;   // 157: lying, tops to the right
  CTileStripImage m_RightStrip;  // 158: lying, tops to the left
  CSkinImage m_TopHandBack;      // 163
  CSkinImage m_LeftHandBack;     // 161
  CSkinImage m_RightHandBack;    // 162
  CSkinImage m_UprightSingle;    // 154
  CSkinImage m_UprightStack;     // 152
  CSkinImage m_LyingSingle;      // 155
  CSkinImage m_LyingStack;       // 153
  CPngImage m_Info;              // the sheet of marks ("INFO")
  // Loaded only when the set names them.
  CTileStripImage m_WonHandStrip;
  CTileStripImage m_MarkedStrips[4];  // by direction
  CTileStripImage m_SmallStrip;
  CSkinImage m_Extra[2];

  // The small strip of a seat direction (0 right, 1 own, 2 left, 3 top).
  CTileStripImage& StripOfDirection(int direction);
};

// The one tile picture set of the program.
extern CTileResource g_TileResource;

class CWallTiles {
 public:
  explicit CWallTiles(const TileTable& table) : m_pTable(&table) {}
  virtual ~CWallTiles() = default;
  bool SetTakenCounts(WORD takenFront, WORD takenBack, WORD tilesInSide);
  void Draw(CDC* dc);

  int m_nXPos = 0;
  int m_nYPos = 0;
  int m_nDirection = 0;
  WORD m_wTilesInSide = 34;
  WORD m_wTakenFront = 0;
  WORD m_wTakenBack = 0;
  WORD m_wFaceUpTile = 0;  // tile byte in the low byte; 0 none
  WORD m_wFaceUpPos = 0xFF;

 private:
  const TileTable* m_pTable;
};

class CMeldTiles {
 public:
  explicit CMeldTiles(const TileTable& table) : m_pTable(&table) {}
  virtual ~CMeldTiles() = default;
  // False, with nothing changed, when count is above 4.
  bool SetTiles(const BYTE tiles[], WORD count);
  void Draw(CDC* dc);

  BYTE m_cbGangDisplay = 1;  // read only when the table's melds have gang flags
  BYTE m_cbWatching = 0;     // likewise
  BYTE m_cbFaces = 0;        // 1 faces, 0 backs for the end tiles
  BYTE m_cbBacks = 0;        // 1 backs whatever m_cbFaces says (melds at fixed points)
  BYTE m_cbConcealed = 0;    // sorted melds: the three lower tiles as backs
  BYTE m_cbFourthFaceUp = 1; // sorted melds: a concealed meld's fourth tile face up
  int m_nXPos = 0;
  int m_nYPos = 0;
  int m_nDirection = 1;
  BYTE m_cbProvider = 1;
  WORD m_wTileCount = 0;
  BYTE m_cbTiles[4] = {};

 private:
  BYTE FourthTileFace() const;
  void DrawSorted(CDC* dc, const MeldPlaces& places);
  void DrawAtPoints(CDC* dc, const MeldPoints& points);
  const TileTable* m_pTable;
};

class COpponentHand {
 public:
  explicit COpponentHand(const TileTable& table) : m_pTable(&table) {}
  virtual ~COpponentHand() = default;
  bool SetTileCount(WORD count, BYTE drawn);
  bool SetDrawnTile(BYTE drawn);
  bool SetHandFlag(BYTE) { return true; }
  void Draw(CDC* dc);

  WORD m_wTileCount = 0;
  BYTE m_cbDrawn = 0;
  int m_nXPos = 0;
  int m_nYPos = 0;
  int m_nDirection = 0;

 private:
  const TileTable* m_pTable;
};

// A display of up to N tiles at an anchor point, facing a seat direction.
template <WORD N>
class CTileList {
 public:
  static constexpr WORD kMaxTiles = N;
  explicit CTileList(const TileTable& table) : m_pTable(&table) {}
  virtual ~CTileList() = default;
  // False, with nothing changed, when count is above N.
  bool SetTiles(const BYTE tiles[], WORD count) {
    if (count > N) return false;
    m_wTileCount = count;
    for (WORD i = 0; i < count; ++i) m_cbTiles[i] = tiles[i];
    return true;
  }

  WORD m_wTileCount = 0;
  BYTE m_cbTiles[N] = {};
  int m_nXPos = 0;
  int m_nYPos = 0;
  int m_nDirection = 0;

 protected:
  const TileTable* m_pTable;
};

// A seat's discards, as many as the table keeps. Winning tiles may be put in
// front of them and marked: the first m_cbHuCount places hold marked tiles,
// drawn from the direction's marked strip.
class CDiscardTiles : public CTileList<50> {
 public:
  static constexpr WORD kStorage = 50;
  static constexpr int kMarks = 48;

  using CTileList::CTileList;
  WORD Capacity() const;
  // False, with nothing changed, above the capacity.
  bool SetTiles(const BYTE tiles[], WORD count);
  // Appends; when full the oldest goes first.
  bool AddTile(BYTE tile);
  // Empties the pile and its marks; place and direction stay.
  bool Reset();
  // With flag 1 the tile goes in front of the others; when full the oldest
  // plain discard (else the newest tile) makes room first.
  bool InsertHuTile(BYTE tile, BYTE flag);
  // Marks the next winning place; nothing past the marks.
  void MarkHuTile();
  // Where the view draws the newest-discard arrow.
  void GetLastTilePos(CPoint& point) const;
  void Draw(CDC* dc);

  BYTE m_cbHuCount = 0;
  BYTE m_cbMarks[kMarks] = {};

 private:
  void DrawLines(CDC* dc, const DiscardLines& lines);
  void DrawTile(CDC* dc, int j, CPoint at);
  void RemoveAt(int j);
};

class CTableTiles : public CTileList<14> {
 public:
  using CTileList::CTileList;
  void Draw(CDC* dc);
};

// N displays of one kind on one table, for the arrays a view holds.
template <class Display, std::size_t N>
std::array<Display, N> MakeDisplays(const TileTable& table) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Display, N>{((void)I, Display(table))...};
  }(std::make_index_sequence<N>());
}

// A four-seat table view: the direction of its displays by view seat (the own
// seat is 2), and the view seats that show an opponent's concealed hand.
inline constexpr int kSeatDirection[4] = {3, 0, 1, 2};
inline constexpr WORD kOpponentSeat[3] = {0, 1, 3};

// Turns a four-seat view's displays to their seats; the melds show faces.
void TurnToSeats(std::array<CWallTiles, 4>& walls, std::array<CTableTiles, 4>& hands,
                 std::array<CDiscardTiles, 4>& discards, std::array<std::array<CMeldTiles, 4>, 4>& melds,
                 std::array<COpponentHand, 3>& opponents);
// The opponent hand shown at a view seat; null for the own seat and past 3.
COpponentHand* OpponentAt(std::array<COpponentHand, 3>& opponents, WORD seat);
// Empties a four-seat view's displays: no wall, laid-open tiles, discards
// (nor their marks), melds or concealed tiles.
void EmptyDisplays(std::array<CWallTiles, 4>& walls, std::array<CTableTiles, 4>& hands,
                   std::array<CDiscardTiles, 4>& discards, std::array<std::array<CMeldTiles, 4>, 4>& melds,
                   std::array<COpponentHand, 3>& opponents);

}  // namespace mahjong
