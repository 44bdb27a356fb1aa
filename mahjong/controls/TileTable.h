// The tile table of a mahjong program: which pictures its tile set loads and
// where its displays, hand control and claim window put them. Every mahjong
// client draws with the classes of TileImages.h and HandTileControl.h and
// hands them its own table; no size, step or offset of a client is written
// into those classes. Each client keeps its table in its own directory
// (Keswin's and Lorrum's: keswin/controls/TileTables.h).
//
// A table is a constexpr value handed over at construction: the classes are
// compiled once for every program.
#pragma once

#include "win/afxwin.h"

namespace mahjong {

// A tile strip: its bitmap and the step sizes handed to the loader.
struct StripPicture {
  UINT id = 0;
  int stepWidth = 0;
  int stepHeight = 0;
};

// The pictures of the one tile set. Directions of the small strips: 0 the
// right seat, 1 the own seat, 2 the left seat, 3 the seat opposite.
struct TilePictures {
  StripPicture hand;   // large upright faces of the own hand
  StripPicture own;    // small upright faces
  StripPicture top;    // small faces upside down
  StripPicture left;   // lying, tops to the right
  StripPicture right;  // lying, tops to the left
  UINT topHandBack = 0, leftHandBack = 0, rightHandBack = 0;
  UINT uprightSingle = 0, uprightStack = 0, lyingSingle = 0, lyingStack = 0;
  const char* info = nullptr;  // PNG sheet of marks; none when null
  // Strips and pictures only some sets have (id 0: not loaded).
  StripPicture wonHand = {};    // the own hand won, and the tiles ready marks leave plain
  StripPicture marked[4] = {};  // winning tiles among the discards, by direction
  StripPicture small = {};      // the small faces of the exchanged tiles
  UINT extra[2] = {};           // loaded, drawn by no display

  const StripPicture& OfDirection(int direction) const {
    switch (direction) {
      case 0: return right;
      case 2: return left;
      case 3: return top;
      default: return own;
    }
  }
};

// One wall side. Stack s stands at the anchor plus s steps; a half-taken
// stack shows a single back at its offset from the stack's point.
struct WallSide {
  bool lying = false;  // lying pictures (else upright ones)
  CPoint step;
  CPoint lowSingle;    // at the end of stack 0
  CPoint highSingle;   // at the other end
  bool frontAtLow = false;  // the front-taken count starts at stack 0
  int faceUpStrip = -1;     // strip direction of the face-up tile; -1: none drawn
  // With exactly this many full stacks standing (0: never), they all move
  // by `shift`; the single tiles stay.
  int shiftAt = 0;
  CPoint shift = {};
};

// Tiles in rows: tile j at offset + step (j mod perRow) + rowStep (j div perRow).
struct TileGrid {
  int perRow = 1;
  CPoint step;
  CPoint rowStep;
  CPoint offset;
  bool newestFirst = false;  // drawing order

  CPoint At(CPoint anchor, int j) const {
    return anchor + offset + CPoint(step.x * (j % perRow) + rowStep.x * (j / perRow),
                                    step.y * (j % perRow) + rowStep.y * (j / perRow));
  }
};

// Discards in lines of places, the way a seat lays them out in front of it.
// Line l holds `count` tiles from place `firstPlace` on (taken modulo `wrap`
// when wrap is above 0); the last line given stands for every later one.
// Tile j lies at origin + placeStep x place + lineStep x line.
struct DiscardLine {
  int count = 0;
  int firstPlace = 0;
  int wrap = 0;
};
enum class DiscardOrder : BYTE {
  Oldest,           // index order
  LaterLinesFirst,  // the later lines under the earlier ones, each in index order
  Newest,           // newest first
};
// The newest-discard point of n tiles, from the last band with from <= n:
// origin + step x ((n + shift) mod modulus), the mod never negative.
struct DiscardPoint {
  int from = 0;
  CPoint origin;
  CPoint step;
  int shift = 0;
  int modulus = 1;
};
struct DiscardSpot {
  int line = 0;
  int place = 0;
};
struct DiscardLines {
  int lineCount = 0;  // 0: the table's TileGrid lays the discards out
  DiscardLine line[4];
  CPoint origin;
  CPoint placeStep;
  CPoint lineStep;
  DiscardOrder order = DiscardOrder::Oldest;
  int pointCount = 0;
  DiscardPoint point[4];

  DiscardSpot SpotOf(int j) const;
  CPoint At(CPoint anchor, int j) const;
  CPoint NewestPoint(CPoint anchor, int n) const;
};

// Tiles in one line counted from its end: tile k of n at offset + step (k - n).
struct TileLine {
  CPoint step;
  CPoint offset;
  bool lastFirst = false;  // drawing order

  CPoint At(CPoint anchor, int k, int n) const {
    return anchor + offset + CPoint(step.x * (k - n), step.y * (k - n));
  }
};

// Another seat's concealed hand: back i at first + step i (or step (i - n)
// when counted from the end), the drawn tile at its own point.
struct HandBacks {
  bool shown = false;
  CPoint drawn;
  CPoint first;
  CPoint step;
  bool fromEnd = false;
  bool drawnLast = false;
};

// Where a meld's three lower tiles go and which strip (by direction) each is
// drawn from; the fourth lies on T1.
struct MeldPlace {
  int strip = 1;
  int x = 0, y = 0;
};
struct MeldPlaces {
  MeldPlace tile[3];
  bool fromT2 = false;  // drawn T2 first
};
// A meld drawn at fixed points from the direction's own strip: the draws of
// its first three tiles in order, then those added with a fourth tile (tile
// -1: no draw). T1 always shows its face, any other tile only when the
// display shows faces.
struct MeldDraw {
  int tile = -1;
  CPoint at;
};
struct MeldPoints {
  MeldDraw three[3];
  MeldDraw four[2];
};

struct TileTable;
using MeldPlacer = MeldPlaces (*)(const TileTable& table, int direction, int provider, CPoint anchor);

struct MeldLayout {
  MeldPlacer place = nullptr;  // none: the melds are drawn at `points`
  int fourthRaise = 0;  // the fourth tile stands this much above T1 (or fourthOn)
  int overlap = 0;      // how far a tile covers the next one of its column
  int turnedDrop = 0;   // how much lower a turned tile of a row lies
  // With gang flags the meld shows its fourth tile as its gang display and
  // watching flags say; without, as a display flag of 1 and no watching.
  bool gangFlags = false;
  MeldPoints points[4];  // by direction, when there is no placer
  // The three lower tiles go low, middle, high to places 0, 1, 2, faces
  // shown unless the meld is in the concealed style; the fourth tile shows
  // its face unless the meld is concealed and its fourth tile face down.
  bool sorted = false;
  int fourthOn = 1;  // the place the fourth tile lies on
};

// The own hand: 13 places of slotWidth, the current tile at the right end.
struct HandLayout {
  int slotWidth = 0;
  int width = 0;
  int height = 0;
  int raise = 0;  // a hovered tile stands this much higher; the top band never hits
  UINT cursor = 0;
  // The laizi mark: a square of the info sheet drawn over the tile.
  bool laiziMark = false;
  CPoint markSource;
  int markSize = 0;
  CPoint markOffset;
};

// The claim window: rows of tiles with a label, three picture buttons.
struct ClaimButton {
  UINT id = 0;      // 0: the window has no such button
  UINT bitmap = 0;  // a strip of five states
};
struct ClaimLayout {
  int width = 0;
  int baseHeight = 0;  // height without rows
  int rowHeight = 0;
  int rowsPad = 0;     // added below the rows when there are any
  int rowTop = 0;      // top of row 0
  CPoint tile;         // first tile from a row's top-left
  int tileStep = 0;
  CPoint label;        // label from a row's top-left
  int labelSize = 0;
  int frameX = 0;      // the hovered row's frame
  UINT top = 0, middle = 0, bottom = 0, labels = 0;  // bitmaps
  ClaimButton win, listen, giveUp;
  int buttonsRight = 0;   // the last button ends here
  int buttonGap = 0;
  int buttonsBottom = 0;  // space below the buttons
  UINT cursor = 0;
  UINT operateMessage = 0;
  UINT listenMessage = 0;
  BYTE gangAction = 0;
  BYTE listenAction = 0;  // the ready bit of an offer, with a listen button
  bool wildGangRows = false;  // a laizi gang shows one tile, a pi gang three
  // Where a gang row's label, tiles and hovered frame stand below those of a
  // chi or peng row; the frame's top from a row's top; the frame is as wide as
  // the window less frameCut (0: twice frameX); gang rows kept (0: all).
  struct { int label = 0, tile = 0, frame = 0; } gangDrop = {};
  int frameY = 0;
  int frameCut = 0;
  int maxGangRows = 0;
};

// The claim window drawn from the family's pictures (mahjong/res): the
// frame pieces, the label strip, the win, ready and give-up buttons and the
// tile cursor. A client adds its messages, actions and gang rows, and its
// own pictures where it has them.
inline constexpr ClaimLayout kFamilyClaim{.width = 173,
                                          .baseHeight = 41,
                                          .rowHeight = 55,
                                          .rowsPad = 5,
                                          .rowTop = 5,
                                          .tile = {12, 5},
                                          .tileStep = 26,
                                          .label = {126, 5},
                                          .labelSize = 35,
                                          .frameX = 7,
                                          .top = 174,
                                          .middle = 176,
                                          .bottom = 175,
                                          .labels = 184,
                                          .win = {100, 166},
                                          .listen = {101, 179},
                                          .giveUp = {102, 172},
                                          .buttonsRight = 165,
                                          .buttonGap = 3,
                                          .buttonsBottom = 9,
                                          .cursor = 147};

struct TileTable {
  TilePictures pictures;
  WallSide wall[4];
  TileGrid discards[4];
  TileGrid arrow[4];  // the newest-discard point, with the same grid rule
  DiscardLines discardLines[4];  // used instead of the two grids when it has lines
  WORD discardCapacity = 22;     // a seat's discards kept (at most CDiscardTiles::kStorage)
  TileLine laidOpen[4];
  HandBacks opponent[4];
  MeldLayout meld;
  HandLayout hand;
  ClaimLayout claim;
};

// The meld of the wild-tile tables: a column or row from the strips' steps,
// the provider's end tile turned and drawn from another seat's strip.
MeldPlaces WildTileMeldPlaces(const TileTable& table, int direction, int provider, CPoint anchor);
// A sorted meld: low, middle and high in a line of the direction's own
// strip steps, the high tile at the anchor's end (rows and columns that read
// towards the player); the provider shows nowhere.
MeldPlaces SortedMeldPlaces(const TileTable& table, int direction, int provider, CPoint anchor);

}  // namespace mahjong
