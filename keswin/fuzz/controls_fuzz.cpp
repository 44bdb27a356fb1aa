// Feeds arbitrary tile bytes, counts, positions and directions to the table
// displays and the hand control, then draws them: none may read or write
// outside its arrays, whatever the game dialog hands them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/testing/FuzzInput.h"
#include "keswin/controls/TileTables.h"
#include "mahjong/controls/HandTileControl.h"
#include "mahjong/controls/TileImages.h"
#include "win/surface.h"

namespace {

// The fuzz input with positions around the table as the clicks take them.
struct Input : tctest::FuzzInput {
  using FuzzInput::FuzzInput;
  // A word from 0 to 65535 becomes -50 to 649, which passes both edges of the 600-pixel surface.
  int Coord() { return static_cast<int>(Word() % 700) - 50; }
};

}  // namespace

// The first byte picks the tile table. After that each round reads a direction, a position and a
// kind, then the fields that kind needs, until the input is used up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keswin;
  // The pictures are loaded once per process, and the resource root has to be set before they are
  // looked up.
  static const bool loaded = [] {
    SetResourceRoot(TC_PROGRAM_RES_DIR);
    return g_TileResource.LoadResource(kKeswinTiles.pictures);
  }();
  (void)loaded;
  static gdi::Surface surface(600, 600);
  CDC dc;
  // The surface outlives the call and is reused by later inputs; the DC belongs to this call and
  // is detached and deleted at its end.
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));

  Input in{data, size};
  BYTE tiles[64];
  const TileTable& table = in.Byte() & 1 ? kLorrumTiles : kKeswinTiles;
  while (in.size > 0) {
    // The signed cast lets bytes from 0x80 up become negative, so 0xFF gives direction -1.
    const int direction = static_cast<int8_t>(in.Byte());  // also outside 0-3
    const int x = in.Coord(), y = in.Coord();
    switch (in.Byte() % 6) {
      case 0: {
        // A new display for each step, so a failure does not depend on the display of an earlier
        // step.
        CWallTiles wall(table);
        wall.m_nXPos = x;
        wall.m_nYPos = y;
        wall.m_nDirection = direction;
        wall.m_wFaceUpTile = in.Word();
        wall.m_wFaceUpPos = in.Word();
        // Each count can reach 255, so more tiles can be taken than the side holds.
        wall.SetTakenCounts(in.Byte(), in.Byte(), in.Byte());
        wall.Draw(&dc);
        break;
      }
      case 1: {
        CMeldTiles meld(table);
        meld.m_nXPos = x;
        meld.m_nYPos = y;
        meld.m_nDirection = direction;
        meld.m_cbProvider = in.Byte();
        meld.m_cbFaces = in.Byte();
        meld.m_cbGangDisplay = in.Byte();
        meld.m_cbWatching = in.Byte();
        const WORD count = in.Byte();
        in.Bytes(tiles, sizeof(tiles));
        // Counts run from 0 to 7, past the four tiles a meld can have.
        meld.SetTiles(tiles, count % 8);
        meld.Draw(&dc);
        break;
      }
      case 2: {
        COpponentHand hand(table);
        hand.m_nXPos = x;
        hand.m_nYPos = y;
        hand.m_nDirection = direction;
        hand.SetTileCount(in.Byte(), in.Byte());
        hand.Draw(&dc);
        break;
      }
      case 3: {
        CDiscardTiles discards(table);
        discards.m_nXPos = x;
        discards.m_nYPos = y;
        discards.m_nDirection = direction;
        const WORD count = in.Byte() % 40;
        in.Bytes(tiles, sizeof(tiles));
        discards.SetTiles(tiles, count);
        // The start value is read once; up to 29 tiles are added to the 39 at most set above.
        for (int i = in.Byte() % 30; i > 0; --i) discards.AddTile(in.Byte());
        CPoint arrow;
        discards.GetLastTilePos(arrow);
        discards.Draw(&dc);
        break;
      }
      case 4: {
        CTableTiles open(table);
        open.m_nXPos = x;
        open.m_nYPos = y;
        open.m_nDirection = direction;
        const WORD count = in.Byte() % 20;
        in.Bytes(tiles, sizeof(tiles));
        open.SetTiles(tiles, count);
        open.Draw(&dc);
        break;
      }
      default: {
        CHandTileControl hand(table);
        hand.SetBenchmarkPos(x, y, in.Byte() % 4, in.Byte() % 4);
        hand.m_cbLaiziTile = in.Byte();
        hand.m_cbFaces = in.Byte() & 1;
        hand.m_cbSelectable = in.Byte() & 1;
        const WORD count = in.Byte() % 16;
        in.Bytes(tiles, sizeof(tiles));
        hand.SetHandTiles(tiles, count, in.Byte());
        bool changed = false;
        // Hovering comes before the drawing so that Draw also meets a hand with a tile under the
        // pointer.
        hand.UpdateHover(in.Coord(), in.Coord(), changed);
        (void)hand.GetHoverTile();
        hand.Draw(&dc);
        break;
      }
    }
  }
  ::DeleteDC(dc.Detach());
  // Zero is the fuzzer's normal result; a failure shows as a crash or a sanitizer report.
  return 0;
}
