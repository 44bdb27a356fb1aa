#include "mahjong/controls/HandTileControl.h"

#include <gtest/gtest.h>

#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

constexpr COLORREF kFelt = RGB(20, 90, 50);

class HandControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    hand.SetBenchmarkPos(0, 0, 0, 0);
    hand.m_cbFaces = 1;
    hand.m_cbSelectable = 1;
  }
  void Deal(std::initializer_list<BYTE> tiles, BYTE current) {
    hand.SetHandTiles(std::data(tiles), static_cast<WORD>(tiles.size()), current);
  }
  // Selects by clicking the slot's middle, as the view does.
  void Pick(WORD slot) {
    const int x = slot == CHandTileControl::kCurrentSlot ? 694 - 25 : 49 * (13 - hand.m_wHandCount + slot) + 25;
    ASSERT_TRUE(hand.ToggleSelection(x, 50));
  }
  CHandTileControl hand{kMorvaneTiles};
};

TEST_F(HandControlTest, SelectedTilesAreThreeOfOneSuitCurrentTileFirst) {
  const BYTE dealt[] = {0x01, 0x02, 0x05, 0x11, 0x13, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28};
  const struct {
    const char* name;
    std::vector<WORD> picks;
    bool ok;
    std::vector<BYTE> tiles;  // out tiles afterwards
    int keptSelections;
  } cases[] = {
      {"two kept", {0, 1}, false, {0x77, 0x77, 0x77}, 2},
      {"two suits cleared", {0, 1, 3}, false, {0, 0, 0}, 0},
      {"one suit, current first", {0, 2, CHandTileControl::kCurrentSlot}, true, {0x09, 0x01, 0x05}, 3},
      {"four kept", {5, 6, 7, 8}, false, {0x77, 0x77, 0x77}, 4},
  };
  for (const auto& c : cases) {
    hand.SetHandTiles(dealt, 13, 0x09);
    for (WORD p : c.picks) Pick(p);
    BYTE out[3] = {0x77, 0x77, 0x77};
    EXPECT_EQ(hand.GetSelectedTiles(out), c.ok) << c.name;
    EXPECT_EQ(std::vector<BYTE>(out, out + 3), c.tiles) << c.name;
    int kept = hand.m_cbCurrentRaised;
    for (const auto& s : hand.m_Slots) kept += s.raised;
    EXPECT_EQ(kept, c.keptSelections) << c.name;
  }
  // A click on nothing selects nothing; ClearSelection clears the current tile's too.
  EXPECT_FALSE(hand.ToggleSelection(800, 50));
  hand.ClearSelection();
  EXPECT_EQ(hand.m_cbCurrentRaised, 0);
}

TEST_F(HandControlTest, HitEdgesAndTheTopMargin) {
  Deal({0x01, 0x02, 0x03, 0x04}, 0x15);
  const struct {
    int x, y;
    WORD slot;
  } cases[] = {
      {0, 50, CHandTileControl::kNoSlot},   // 9 empty slots before the four tiles
      {9 * 49, 15, 0},                      // the top band's last row hits
      {9 * 49, 14, CHandTileControl::kNoSlot},
      {636, 93, 3},                         // 636 is the last hand column
      {637, 50, CHandTileControl::kNoSlot}, // the gap before the current tile
      {644, 50, CHandTileControl::kNoSlot},
      {645, 50, CHandTileControl::kCurrentSlot},
      {694, 50, CHandTileControl::kCurrentSlot},
      {695, 50, CHandTileControl::kNoSlot},
      {-1, 50, CHandTileControl::kNoSlot},
  };
  for (const auto& c : cases) EXPECT_EQ(hand.HitTest(CPoint(c.x, c.y)), c.slot) << c.x << "," << c.y;
  Deal({0x01, 0x02, 0x03, 0x04}, 0);
  EXPECT_EQ(hand.HitTest(CPoint(645, 50)), CHandTileControl::kNoSlot);
}

TEST_F(HandControlTest, HoverTileIsNoneWhileNotSelectable) {
  Deal({0x01, 0x02, 0x03}, 0x15);
  bool changed = false;
  hand.UpdateHover(660, 50, changed);
  EXPECT_EQ(hand.GetHoverTile(), 0x15);
  hand.m_cbSelectable = 0;
  EXPECT_EQ(hand.GetHoverTile(), 0);
}

// Raised tiles stand at the top, others 15 lower; the won style and the
// ready marks draw from the won strip, ready kinds and (won) the current
// tile from the plain one.
TEST_F(HandControlTest, StripsOfTheWonStyleAndTheReadyMarks) {
  CTileResource& res = g_TileResource;
  auto plain = [&](BYTE t) { return TileAlone(res.m_HandStrip, t, kFelt); };
  auto won = [&](BYTE t) { return TileAlone(res.m_WonHandStrip, t, kFelt); };
  ASSERT_GT(plain(0x01)->Diff(*won(0x01)), 200) << "won faces must stand out";
  Deal({0x01, 0x12}, 0x23);
  const int x0 = 49 * 11, x1 = 49 * 12, xc = 694 - 49;
  auto shot = [&] {
    auto c = std::make_unique<Canvas>(700, 100, kFelt);
    hand.Draw(&c->dc);
    return c;
  };
  {
    Pick(0);
    auto c = shot();
    EXPECT_EQ(c->DiffAt(x0, 0, *plain(0x01)), 0);
    EXPECT_EQ(c->DiffAt(x1, 15, *plain(0x12)), 0);
    EXPECT_EQ(c->DiffAt(xc, 15, *plain(0x23)), 0);
    hand.ClearSelection();
  }
  {
    hand.SetWonFlag(true);
    auto c = shot();
    EXPECT_EQ(c->DiffAt(x0, 15, *won(0x01)), 0);
    EXPECT_EQ(c->DiffAt(x1, 15, *won(0x12)), 0);
    EXPECT_EQ(c->DiffAt(xc, 15, *plain(0x23)), 0);
    hand.SetWonFlag(false);
  }
  {
    BYTE kinds[27] = {};
    kinds[9 + 1] = 1;  // 0x12
    hand.SetTingMarks(true, kinds);
    EXPECT_TRUE(hand.IsTingKind(0x12));
    EXPECT_FALSE(hand.IsTingKind(0x01));
    EXPECT_FALSE(hand.IsTingKind(0x31));
    auto c = shot();
    EXPECT_EQ(c->DiffAt(x0, 15, *won(0x01)), 0);
    EXPECT_EQ(c->DiffAt(x1, 15, *plain(0x12)), 0);
    EXPECT_EQ(c->DiffAt(xc, 15, *won(0x23)), 0);
    // Off, the kinds are kept but every tile is plain again.
    hand.SetTingMarks(false, nullptr);
    EXPECT_EQ(shot()->DiffAt(x0, 15, *plain(0x01)), 0);
  }
}

}  // namespace
}  // namespace morvane::test
