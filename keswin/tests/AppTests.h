// The tests every wild-tile program passes, as one typed suite: the table
// view (layout, redraw rules, animations on virtual time, drawing) and the
// dialog (countdowns, requests, the ready-hand lock, the records). Each
// program's test file instantiates it for its build (keswin/tests,
// lorrum/tests) and adds what only that build does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <memory>
#include <vector>

#include "keswin/tests/AppHarness.h"
#include "common/testing/Canvas.h"
#include "win/textcodec.h"

namespace keswin::test {

using tctest::Canvas;

// Pixels inside `r` where two canvases of one size differ.
inline int DiffIn(const Canvas& a, const Canvas& b, const RECT& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += a.surface.At(x, y) != b.surface.At(x, y);
  return n;
}

// What the tests need of a build's records and messages.
template <class Build>
struct Wire;

template <>
struct Wire<KeswinBuild> {
  static constexpr WORD kGameType = keswin::SC_GAME_TYPE;
  static constexpr WORD kTypeChoice = keswin::SC_TYPE_CHOICE;
  using SceneFree = keswin::tagSceneFree;
  using ScenePlay = keswin::tagScenePlay;
  using GameEnd = keswin::tagGameEnd;
};

template <>
struct Wire<LorrumBuild> {
  static constexpr WORD kGameType = lorrum::SC_GAME_TYPE;
  static constexpr WORD kTypeChoice = lorrum::SC_TYPE_CHOICE;
  using SceneFree = lorrum::tagSceneFree;
  using ScenePlay = lorrum::tagScenePlay;
  using GameEnd = lorrum::tagGameEnd;
};

inline constexpr WORD kMe = 2;  // the player's chair, at view seat 2
inline constexpr WORD kSeatOfChair3 = 3;

inline tagGameStart Deal(std::vector<BYTE> hand, WORD banker = kMe, WORD current = kMe, BYTE mask = 0,
                         DWORD type = 1000) {
  tagGameStart r{};
  r.cbFirstDie = 3;
  r.cbSecondDie = 4;
  r.wBankerUser = banker;
  r.wCurrentUser = current;
  r.cbActionMask = mask;
  std::copy(hand.begin(), hand.end(), r.cbTileData);
  r.lBaseScore = 10;
  r.dwGameType = type;
  return r;
}
inline tagSendCard Draw(BYTE tile, WORD current, BYTE mask = 0, BYTE fromBack = 0) {
  return tagSendCard{tile, mask, current, fromBack, 0};
}
inline tagOutCard Discard(WORD chair, BYTE tile) { return tagOutCard{chair, tile}; }
inline tagOperateNotify Offer(BYTE mask, BYTE tile) { return tagOperateNotify{0, mask, tile}; }
inline tagOperateResult Claimed(WORD who, WORD from, BYTE code, BYTE tile) {
  return tagOperateResult{who, from, code, tile};
}

// A hand of 14 whose every discard but 0x11 breaks the ready hand (no laizi
// held): 1-2-3 wan, 3-4-5 and 7-7 tiao, 4-5 tong, 5-6-7 tong, and 0x11.
inline const std::vector<BYTE> kReadyHand = {0x01, 0x02, 0x03, 0x13, 0x14, 0x15, 0x17,
                                             0x17, 0x24, 0x25, 0x25, 0x26, 0x27, 0x11};

template <class Harness>
WORD SwitchSeat(Harness& t, WORD chair) {
  return t.dlg->SwitchViewChairID(chair);
}

template <class Build>
class AppTest : public ::testing::Test {
 protected:
  using W = Wire<Build>;
  static constexpr bool kKeswin = std::is_same_v<Build, KeswinBuild>;

  std::unique_ptr<TAppHarness<Build>> table = std::make_unique<TAppHarness<Build>>();
  TAppHarness<Build>& t = *table;
  CGameClientView& view = t.View();

  void Reseat(const TableOptions& options) {
    table.reset();
    table = std::make_unique<TAppHarness<Build>>(options);
  }
  // The deal with me as banker, first to play, 14 tiles.
  void DealToMe(std::vector<BYTE> hand, BYTE mask = 0) {
    ASSERT_TRUE(table->Send(SC_GAME_START, Deal(hand, kMe, kMe, mask, Build::kGameTypes[0])));
    table->TakeRequests();
  }
  typename W::SceneFree FreeScene(WORD banker) {
    typename W::SceneFree r{};
    r.lBaseScore = 10;
    r.wBankerUser = banker;
    return r;
  }
  CGameClientView& V() { return table->View(); }
};

TYPED_TEST_SUITE_P(AppTest);

// ---- view -----------------------------------------------------------------------------

// The frame's seat points, the view's anchors, the claim window and the
// buttons for a client of 1440 x 900 and of an odd size (halves truncated).
TYPED_TEST_P(AppTest, LayoutOfTheTable) {
  CGameClientView& v = this->V();
  const int XB = v.m_nXBorder, YB = v.m_nYBorder, XF = v.m_nXFace, YF = v.m_nYFace, XT = v.m_nXTimer,
            YT = v.m_nYTimer;
  for (const CSize size : {CSize(1440, 900), CSize(1441, 901), CSize(1280, 800), CSize(1024, 768)}) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    const int W = size.cx, H = size.cy, CX = W / 2, CY = H / 2;
    v.LayoutTableView(W, H);
    EXPECT_EQ(v.NamePoint[1], CPoint(W - 76, H - 58));
    EXPECT_EQ(v.FacePoint[0], CPoint(W - 160, YB));
    EXPECT_EQ(v.TimerPoint[2], CPoint(CX - XF / 2 - XT - 2, H - YT - YB + 32));
    EXPECT_EQ(v.ReadyPoint[3], CPoint(XT + 153, YB + 30));
    EXPECT_EQ(v.m_ptReadyBar[1], CPoint(W - XB - 83, CY - 35));
    EXPECT_EQ(v.m_ptSeatFlag[2], this->kKeswin ? CPoint(1, H - YB - 82) : CPoint(XB + 110, H - YB - 22));
    EXPECT_EQ(v.m_ptFrame[0], CPoint(W - 163, 0));
    EXPECT_EQ(CPoint(v.m_WallTiles[3].m_nXPos, v.m_WallTiles[3].m_nYPos), CPoint(CX - 251, CY - 287));
    EXPECT_EQ(CPoint(v.m_DiscardTiles[1].m_nXPos, v.m_DiscardTiles[1].m_nYPos), CPoint(CX + 103, CY - 103));
    EXPECT_EQ(CPoint(v.m_MeldTiles[1][3].m_nXPos, v.m_MeldTiles[1][3].m_nYPos), CPoint(W - XB - XF - 79, CY - 170));
    EXPECT_EQ(CPoint(v.m_MeldTiles[2][2].m_nXPos, v.m_MeldTiles[2][2].m_nYPos), CPoint(CX - 40, H - YF - YB - 103));
    EXPECT_EQ(CPoint(v.m_OpponentHand[2].m_nXPos, v.m_OpponentHand[2].m_nYPos), CPoint(XB + XF + 26, CY + 215));
    EXPECT_EQ(CPoint(v.m_HandControl.m_nLeft, v.m_HandControl.m_nTop), CPoint(CX - 340, H - YF - YB - 40 - 80));
    auto rect = [&](CWnd& w) {
      CRect rc;
      w.GetWindowRect(&rc);
      v.ScreenToClient(&rc);
      return rc;
    };
    v.m_ClaimWindow.SetControlInfo(0, ACT_HU, tagGangInfo{});
    EXPECT_EQ(rect(v.m_ClaimWindow), CRect(CX + 298 - 173, H - YB - 120 - 41, CX + 298, H - YB - 120));
    const CRect start = rect(v.StartButton());
    EXPECT_EQ(start.TopLeft(), CPoint((W - start.Width()) / 2, H - YB - 63));
    EXPECT_EQ(rect(v.TrusteeButton()).TopLeft(), CPoint(CX - start.Width() / 2, H - YB - start.Height()));
    CRect both;
    EXPECT_FALSE(both.IntersectRect(start, rect(v.TrusteeButton()))) << "start over trustee";
    const CRect type0 = rect(v.TypeButton(0));
    EXPECT_EQ(type0.TopLeft(), this->kKeswin ? CPoint(CX - type0.Width() - 10, H - 240)
                                             : CPoint((W - start.Width()) / 2 - 100, H - YB - 140));
    const CRect sw = rect(v.SwitchButton());
    EXPECT_EQ(sw.TopLeft(), CPoint((W - sw.Width()) / 2, (H - sw.Height()) / 2 + (this->kKeswin ? 305 : 270)));
    const CRect score = rect(v.m_ScoreWindow);
    // Two fifths down, unless that hides the game-type line below it.
    const int typeTop = v.Build().typeText(ViewFrame{W, H, CX, CY}).y;
    EXPECT_EQ(score.TopLeft(), CPoint((W - 336) / 2, std::min(2 * (H - score.Height()) / 5, typeTop - score.Height())));
    EXPECT_LE(score.bottom, typeTop);
  }
}

// Setters that redraw on change stay quiet for the stored value; the
// prompt, the last discard and the trustee marks always redraw.
TYPED_TEST_P(AppTest, RedrawRules) {
  CGameClientView& v = this->V();
  const struct {
    const char* name;
    std::function<void()> set;
    bool again;  // redraws when called with the stored value
  } cases[] = {
      {"base score", [&] { v.SetBaseScore(20); }, false},
      {"banker", [&] { v.SetBankerUser(1); }, false},
      {"arrow", [&] { v.SetDiscardArrow(3); }, false},
      {"current", [&] { v.SetCurrentUser(0); }, false},
      {"prompt", [&] { v.SetPrompt(true, false); }, true},
      {"last discard", [&] { v.SetOutTileInfo(1, 0x05); }, true},
      {"trustee", [&] { v.SetTrustee(1, true); }, true},
  };
  for (const auto& c : cases) {
    c.set();
    const UINT before = v.m_nRedraws;
    c.set();
    EXPECT_EQ(v.m_nRedraws - before, c.again ? 1u : 0u) << c.name;
  }
  const UINT before = v.m_nRedraws;
  v.SetSwitchState(1, 0);
  EXPECT_EQ(v.m_nRedraws, before) << "the switch state asks no redraw";
}

TYPED_TEST_P(AppTest, ActionAnimationOnVirtualTime) {
  CGameClientView& v = this->V();
  v.SetUserAction(1, ACT_PENG);
  EXPECT_EQ(v.m_cbActionRunning, 1);
  this->t.host.RunFor(250 * 11);
  EXPECT_EQ(v.m_cbActionFrame, 11);
  this->t.host.RunFor(250);
  EXPECT_EQ(v.m_cbActionRunning, 0) << "12 frames of 250 ms";
  EXPECT_EQ(v.m_cbUserAction[1], ACT_PENG) << "the action stays stored";

  // A ready mark cleared still animates 听 for the seat.
  v.SetUserListen(3, 0);
  EXPECT_EQ(v.m_cbUserAction[3], ACT_LISTEN);
  EXPECT_EQ(v.m_cbListen[3], 0);
  EXPECT_EQ(v.m_cbActionRunning, 1);
  // Clearing every action stops it at once.
  this->t.host.RunFor(500);
  v.SetUserAction(kNoSeat, 0);
  EXPECT_EQ(v.m_cbActionRunning, 0);
  EXPECT_EQ(v.m_cbActionFrame, 0);
  this->t.host.RunFor(1000);
  EXPECT_EQ(v.m_cbActionFrame, 0);

  // The arrow moves on every 250 ms, and rests at frame 0 after a reset.
  this->t.host.RunFor(750);
  v.ResetTableView();
  EXPECT_EQ(v.m_cbArrowFrame, 0);
  this->t.host.RunFor(1000);
  EXPECT_EQ(v.m_cbArrowFrame, 0);
}

// The switch button: disabled for 15 s with the countdown, then the failed
// panel until the dialog clears the state.
TYPED_TEST_P(AppTest, SwitchTableCoolDown) {
  CGameClientView& v = this->V();
  v.SetSwitchButton(true, SW_SHOW);
  v.SendMessage(WM_COMMAND, MAKEWPARAM(v.SwitchButton().GetDlgCtrlID(), BN_CLICKED), 0);
  const SentRequest switched{SentRequest::kSwitch, 0, {}};
  EXPECT_EQ(this->t.TakeRequests(), std::vector<SentRequest>{switched});
  EXPECT_FALSE(v.SwitchButton().IsWindowEnabled());
  EXPECT_EQ(v.m_cbSwitchCount, kSwitchSeconds);
  this->t.host.RunFor(14000);
  EXPECT_EQ(v.m_cbSwitchCount, 1);
  EXPECT_FALSE(v.SwitchButton().IsWindowEnabled());
  this->t.host.RunFor(1000);
  EXPECT_EQ(v.m_cbSwitchCount, 0);
  EXPECT_TRUE(v.SwitchButton().IsWindowEnabled());
  EXPECT_EQ(v.GetSwitchState(), 1) << "the failed panel shows";
  this->t.host.RunFor(5000);
  EXPECT_EQ(v.GetSwitchState(), 1);
  v.SetSwitchState(0, 1);
  EXPECT_EQ(v.GetSwitchState(), 0);
}

// Keswin's multiple of a seat: 2 to the sum of its counters, capped to fit a
// signed 64-bit value; 1 in type 1000 or for a sum below 1.
TYPED_TEST_P(AppTest, MultipleOfServerCounters) {
  CGameClientView& v = this->V();
  v.m_dwGameType = 1001;
  const struct {
    std::int32_t single1, double1, single2, double2, single3;
    std::int64_t multiple;
  } cases[] = {{0, 0, 0, 0, 0, 1},
               {1, 0, 0, 0, 1, 4},
               {0, 1, 1, 1, 0, 32},
               {-5, 1, 0, 0, 0, 1},
               {40, 0, 0, 0, 22, std::int64_t{1} << 62},
               {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, std::int64_t{1} << 62}};
  for (const auto& c : cases) {
    v.m_lCounter[kSingle1][1] = c.single1;
    v.m_lCounter[kDouble1][1] = c.double1;
    v.m_lCounter[kSingle2][1] = c.single2;
    v.m_lCounter[kDouble2][1] = c.double2;
    v.m_lCounter[kSingle3][1] = c.single3;
    EXPECT_EQ(v.GetMultiple(1), c.multiple) << c.single1;
  }
  v.m_dwGameType = 1000;
  EXPECT_EQ(v.GetMultiple(1), 1);
}


// The view drawn at its own size onto a canvas.
template <class Build>
std::unique_ptr<Canvas> DrawView(CGameClientView& v) {
  CRect rc;
  v.GetClientRect(&rc);
  auto c = std::make_unique<Canvas>(rc.Width(), rc.Height());
  v.DrawTableView(&c->dc, rc.Width(), rc.Height());
  return c;
}

TYPED_TEST_P(AppTest, NamesCutAtEightBytes) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {{"abcdefg", "abcdefg"},         {"abcdefgh", "abcdefgh…"},  {"abcdefghij", "abcdefgh…"},
               {"测试测试", "测试测试…"},      {"a测试测试", "a测试测…"},  {"玩家", "玩家"}};
  for (const auto& c : cases) {
    char field[32] = {};
    textcodec::Utf8ToGbkField(c.utf8, field, sizeof(field));
    EXPECT_EQ(ShownName(field, sizeof(field)), c.shown) << c.utf8;
  }
  // A field with no terminator stops at its end.
  char full[32];
  std::memset(full, 'x', sizeof(full));
  EXPECT_EQ(ShownName(full, sizeof(full)), "xxxxxxxx…");
}

// An empty seat draws no panel, countdown or pointer; a running countdown
// reads two digits and its pointer shows the current seat, else its own.
TYPED_TEST_P(AppTest, SeatPanelsAndCountdown) {
  CGameClientView& v = this->V();
  auto bare = DrawView<TypeParam>(v);
  CRect rc;
  v.GetClientRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  const CRect panel0(W - 163, 0, W, 65);
  const CRect centre(W / 2 - 60, H / 2 - 60, W / 2 + 60, H / 2 + 60);

  this->t.dlg->OnLinkUserLeave(0);  // chair 0 sits at view seat 0
  this->t.dlg->SetGameTimer(0, IDT_OPERATE, 5);
  auto empty = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*bare, *empty, panel0), 200) << "the panel goes with its user";
  EXPECT_EQ(DiffIn(*bare, *empty, centre), 0) << "no countdown for an empty seat";

  // 05 at my seat: the tens cell 0 is drawn as the units cell of 10 is.
  this->t.dlg->SetGameTimer(kMe, IDT_OPERATE, 5);
  auto five = DrawView<TypeParam>(v);
  this->t.dlg->SetGameTimer(kMe, IDT_OPERATE, 10);
  auto ten = DrawView<TypeParam>(v);
  const int dw = 18, dh = 28, dy = (H - dh) / 2;
  Canvas tens(dw, dh), units(dw, dh);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      tens.surface.Row(y)[x] = five->surface.At(W / 2 - dw - 3 + x, dy + y);
      units.surface.Row(y)[x] = ten->surface.At(W / 2 + 3 + x, dy + y);
    }
  EXPECT_EQ(tens.Diff(units), 0);
  EXPECT_GT(DiffIn(*five, *bare, CRect(W / 2 + 3, dy, W / 2 + 3 + dw, dy + dh)), 20) << "a 5 there";

  // The pointer: below the countdown for my seat, above it once seat 0 is current.
  // Outside the countdown's 64 x 48 background.
  const CRect below(W / 2 - 30, H / 2 + 26, W / 2 + 30, H / 2 + 60), above(W / 2 - 30, H / 2 - 60, W / 2 + 30, H / 2 - 26);
  this->t.dlg->SetGameTimer(kMe, IDT_OPERATE, 5);
  EXPECT_GT(DiffIn(*five, *bare, below), 20);
  EXPECT_EQ(DiffIn(*five, *bare, above), 0);
  v.SetCurrentUser(0);
  auto pointed = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*pointed, *bare, above), 20);
  EXPECT_EQ(DiffIn(*pointed, *bare, below), 0);
}

// Without a banker no counter, seat flag or base score shows.
TYPED_TEST_P(AppTest, NoBankerHidesCountersFlagsAndBaseScore) {
  CGameClientView& v = this->V();
  v.SetBaseScore(25);
  for (auto& counter : v.m_lCounter) std::fill(std::begin(counter), std::end(counter), 7);
  auto none = DrawView<TypeParam>(v);
  v.SetBaseScore(0);
  for (auto& counter : v.m_lCounter) std::fill(std::begin(counter), std::end(counter), 0);
  auto zero = DrawView<TypeParam>(v);
  EXPECT_EQ(none->Diff(*zero), 0);
  v.SetBankerUser(2);
  auto banker = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*banker, *zero, CRect(v.m_ptSeatFlag[2], CSize(23, 19))), 50) << "庄";
  v.SetBaseScore(25);
  auto score = DrawView<TypeParam>(v);
  CRect rc;
  v.GetClientRect(&rc);
  EXPECT_GT(DiffIn(*score, *banker, CRect(rc.Width() / 2 - 20, 20, rc.Width() / 2 + 140, 40)), 20) << "底分";
  // Its grey stands out from what lies under it.
  EXPECT_GE(tctest::ContrastRatio(score->Pixel(rc.Width() / 2 - 23, 27), RGB(0x78, 0x78, 0x78)), 4.0);
}

// The enlarged last discard, or while its seat's claim animates, the
// animation cell instead; after the animation neither.
TYPED_TEST_P(AppTest, LastDiscardOrClaimAnimation) {
  CGameClientView& v = this->V();
  CRect rc;
  v.GetClientRect(&rc);
  const CRect place(rc.Width() - v.m_nXBorder - 170, rc.Height() / 2 - 71, rc.Width() - v.m_nXBorder - 170 + 75,
                    rc.Height() / 2 - 71 + 101);  // seat 1
  auto bare = DrawView<TypeParam>(v);
  v.SetOutTileInfo(1, 0x05);
  auto tile = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*tile, *bare, place), 2000);
  v.SetUserAction(1, ACT_PENG);
  auto animated = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*animated, *tile, place), 500) << "the animation cell, not the tile";
  this->t.host.RunFor(3000);
  auto after = DrawView<TypeParam>(v);
  EXPECT_EQ(DiffIn(*after, *bare, place), 0);
}

// Each build's game-type text and the type prompt, at the build's place.
TYPED_TEST_P(AppTest, GameTypeTextAndPrompt) {
  CGameClientView& v = this->V();
  auto bare = DrawView<TypeParam>(v);
  CRect rc;
  v.GetClientRect(&rc);
  const ViewFrame f{rc.Width(), rc.Height(), rc.Width() / 2, rc.Height() / 2};
  const CPoint at = v.Build().typeText(f);
  const CRect box(at, CSize(200, 30));
  v.m_dwGameType = TypeParam::kGameTypes[1];
  auto hidden = DrawView<TypeParam>(v);
  EXPECT_EQ(DiffIn(*hidden, *bare, box), 0) << "not chosen yet";
  v.m_cbTypeChosen = 1;
  auto shown = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*shown, *bare, box), 100);
  v.m_cbTypeChosen = 0;
  v.m_cbTypeChoicePending = 1;
  auto prompt = DrawView<TypeParam>(v);
  EXPECT_GT(DiffIn(*prompt, *bare, box), 100);
  EXPECT_GT(DiffIn(*prompt, *shown, box), 50) << "another text";
}

// The choose and wait prompts lie above the hand's tiles, clear of the game type.
TYPED_TEST_P(AppTest, PromptsClearOfTheHand) {
  CGameClientView& v = this->V();
  auto bare = DrawView<TypeParam>(v);
  CRect rc;
  v.GetClientRect(&rc);
  const ViewFrame f{rc.Width(), rc.Height(), rc.Width() / 2, rc.Height() / 2};
  const CRect type(v.Build().typeText(f), CSize(200, 30));
  for (const auto& [choose, wait] : {std::pair{true, false}, std::pair{false, true}}) {
    v.SetPrompt(choose, wait);
    const CRect prompt = bare->DiffBox(*DrawView<TypeParam>(v));
    EXPECT_GT(prompt.Height(), 20) << choose;
    EXPECT_LE(prompt.bottom, v.m_HandControl.m_nTop) << choose;
    CRect both;
    EXPECT_FALSE(both.IntersectRect(prompt, type)) << choose;
  }
}

// ---- dialog ---------------------------------------------------------------------------

// A record refused by size or range changes nothing: the pending offer stays.
TYPED_TEST_P(AppTest, RefusedRecordsChangeNothing) {
  auto& t = this->t;
  this->DealToMe(kReadyHand, ACT_LISTEN);
  ASSERT_EQ(t.dlg->m_cbActionMask, ACT_LISTEN);
  const tagGameStart start = Deal({0x01}, 0, 0);
  std::vector<std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(&start),
                                  reinterpret_cast<const std::uint8_t*>(&start) + sizeof(start) - 1);
  EXPECT_FALSE(t.SendBytes(SC_GAME_START, bytes));
  EXPECT_EQ(t.dlg->m_cbActionMask, ACT_LISTEN);
  EXPECT_EQ(t.dlg->m_wBankerUser, kMe);
  EXPECT_FALSE(t.SendBytes(SC_BANKER, {0x01}));  // an uncompared record, one byte short
  EXPECT_FALSE(t.SendBytes(TestFixture::W::kTypeChoice, {0x01, 0x00, 0x01}));
  EXPECT_EQ(t.dlg->m_wBankerUser, kMe);
  EXPECT_TRUE(t.SendBytes(999, {1, 2, 3})) << "an unknown sub-command is taken";
}

// A claim that would give a chair a fifth meld is refused with nothing written.
TYPED_TEST_P(AppTest, FifthMeldIsRefused) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  for (BYTE tile : {0x05, 0x06, 0x07, 0x08}) ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(0, 1, ACT_PENG, tile)));
  ASSERT_EQ(t.dlg->m_cbMeldCount[0], 4);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(1, 0x09)));
  EXPECT_FALSE(t.Send(SC_OPERATE_RESULT, Claimed(0, 1, ACT_PENG, 0x09)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[0], 4);
  EXPECT_EQ(t.dlg->m_cbOutTile, 0x09) << "the last discard stays";
  EXPECT_EQ(t.dlg->m_MeldItems[0][3].cbCenterTile, 0x08);
  // A gang on one of the four pengs still upgrades it.
  EXPECT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(0, 0, ACT_GANG, 0x06)));
  EXPECT_EQ(t.dlg->m_MeldItems[0][1].cbKind, ACT_GANG);
  EXPECT_EQ(t.View().m_MeldTiles[SwitchSeat(t, 0)][1].m_wTileCount, 4);
}

// The start countdown: GAME_WARN at 5 to 1, then the client closes itself;
// a watcher's never does.
TYPED_TEST_P(AppTest, StartCountdownClosesTheClient) {
  {
    TAppHarness<TypeParam> w(TableOptions{.watching = true});
    w.dlg->SetGameTimer(kMe, IDT_START, 1);
    w.host.RunFor(1500);
    EXPECT_TRUE(w.dlg->GetSafeHwnd() != nullptr);
  }
  auto& t = this->t;
  t.app->m_pMainWnd = nullptr;  // closing must not end the test program's loop
  ASSERT_TRUE(t.Scene(GS_FREE, this->FreeScene(kMe)));
  ASSERT_EQ(t.dlg->GetTimerID(), IDT_START);
  t.host.RunFor(24500);
  EXPECT_EQ(std::count(t.dlg->GetPlayedSounds().begin(), t.dlg->GetPlayedSounds().end(), "GAME_WARN"), 0);
  t.host.RunFor(5000);
  EXPECT_EQ(std::count(t.dlg->GetPlayedSounds().begin(), t.dlg->GetPlayedSounds().end(), "GAME_WARN"), 5);
  EXPECT_TRUE(t.dlg->GetSafeHwnd() != nullptr);
  t.host.RunFor(1500);
  t.host.Pump();
  EXPECT_FALSE(t.dlg->GetSafeHwnd()) << "closed at 0";
}

// Choosing the game type stops the start countdown through the frame.
TYPED_TEST_P(AppTest, GameTypeChoiceStopsTheStartCountdown) {
  auto& t = this->t;
  ASSERT_TRUE(t.Scene(GS_FREE, this->FreeScene(kMe)));
  ASSERT_TRUE(t.Send(TestFixture::W::kTypeChoice, tagTypeChoice{kMe, 1}));
  ASSERT_EQ(t.dlg->GetTimerID(), IDT_START);
  EXPECT_TRUE(t.View().TypeButton(0).IsWindowVisible());
  EXPECT_EQ(t.View().m_cbTypeChoicePending, 1);
  CGameClientView& v = t.View();
  v.SendMessage(WM_COMMAND, MAKEWPARAM(v.TypeButton(1).GetDlgCtrlID(), BN_CLICKED), 0);
  t.host.Pump();
  const DWORD type = TypeParam::kGameTypes[1];
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_GAME_TYPE, {BYTE(type), BYTE(type >> 8), 0, 0})});
  EXPECT_EQ(t.dlg->GetTimerChair(), INVALID_CHAIR) << "no countdown left to close the client";
  EXPECT_FALSE(v.TypeButton(0).IsWindowVisible());
  EXPECT_EQ(v.m_cbTypeChoicePending, 0);
  EXPECT_EQ(v.m_cbTypeChosen, 1);
  t.host.RunFor(35000);
  EXPECT_TRUE(t.dlg->GetSafeHwnd() != nullptr);
}

// Trustee mode discards at the countdown's first tick.
TYPED_TEST_P(AppTest, TrusteeDiscardsAtTheFirstTick) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  t.dlg->SendMessage(keswin::IDM_TRUSTEE, 0, 0);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_TRUSTEE, {1})});
  t.host.RunFor(1000);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x11})}) << "the drawn tile";
}

// The trustee button shows the mode's picture however often the mode turns,
// and the game's end turns it back off.
TYPED_TEST_P(AppTest, TrusteeButtonShowsTheMode) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  auto button = [&] {
    CRect frame, rc;
    t.dlg->GetWindowRect(&frame);
    t.View().TrusteeButton().GetWindowRect(&rc);
    rc.OffsetRect(-frame.left, -frame.top);
    const gdi::Surface* shot = wnd::PaintedSurface(t.dlg->GetSafeHwnd());
    std::vector<std::uint32_t> pixels;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) pixels.push_back(shot->At(x, y));
    return pixels;
  };
  const auto off = button();
  t.dlg->SendMessage(keswin::IDM_TRUSTEE, 0, 0);
  const auto on = button();
  EXPECT_NE(on, off);
  for (const auto* want : {&off, &on}) {
    t.dlg->SendMessage(keswin::IDM_TRUSTEE, 0, 0);
    EXPECT_EQ(button(), *want);
  }
  ASSERT_TRUE(t.Send(SC_GAME_END, typename TestFixture::W::GameEnd{}));
  EXPECT_EQ(button(), off);
}

// A declared ready hand claims an offered win at the first tick.
TYPED_TEST_P(AppTest, ReadyHandClaimsAnOfferedWin) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  t.dlg->m_bListenDeclared = 1;
  t.dlg->OnOutCard(0x11);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x11)));
  t.TakeRequests();
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(3, 0x23)));
  ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, Offer(ACT_HU, 0x23)));
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  t.host.RunFor(1000);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OPERATE, {ACT_HU, 0})});
}

// A claim countdown that runs out gives the offer up and shows please-wait;
// declining an offer on my own turn sends nothing.
TYPED_TEST_P(AppTest, ClaimCountdownRunsOutAndOwnOffersDecline) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  t.dlg->OnOutCard(0x11);
  t.TakeRequests();
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x11)));
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(3, 0x25)));
  ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, Offer(ACT_PENG, 0x25)));
  t.host.RunFor(15500);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OPERATE, {0, 0})});
  EXPECT_EQ(t.View().m_cbWaitPrompt, 1);
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());

  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x17, kMe, ACT_GANG)));
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  t.dlg->SendMessage(keswin::IDM_OPERATE, 0, 0);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
}

// The third time-out writes its line; trustee mode comes on at the next tick.
TYPED_TEST_P(AppTest, ThirdTimeOutTurnsTrusteeOn) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  for (int round = 0; round < 3; ++round) {
    if (round > 0) {
      ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, kMe)));
    }
    t.host.RunFor(15500);
    const auto sent = t.TakeRequests();
    ASSERT_EQ(sent.size(), 1u) << round;
    EXPECT_EQ(sent[0].sub, CS_OUT_CARD);
    ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, sent[0].data[0])));
  }
  EXPECT_NE(t.Chat().find("由于您多次超时，切换为“系统托管”模式."), std::string::npos);
  EXPECT_EQ(t.dlg->m_bTrustee, 0);
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, kMe)));
  t.host.RunFor(1000);
  const auto sent = t.TakeRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Data(CS_TRUSTEE, {1}));
  EXPECT_EQ(sent[1].sub, CS_OUT_CARD);
}

// After a ready request a discard that keeps no winning tile is refused, and
// the request stays open; one that keeps the hand ready declares it.
TYPED_TEST_P(AppTest, ReadyRequestLocksTheDiscards) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  t.dlg->SendMessage(keswin::IDM_LISTEN, 0, 0);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_LISTEN)});
  t.dlg->SendMessage(t.View().Build().outCardMessage, 0x01, 0x01);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_NE(t.Chat().find("出此牌不符合游戏规则!"), std::string::npos);
  EXPECT_EQ(t.dlg->m_bListenRequested, 1);
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  t.dlg->SendMessage(t.View().Build().outCardMessage, 0x11, 0x11);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x11})});
  EXPECT_EQ(t.dlg->m_bListenDeclared, 1);
  EXPECT_EQ(t.dlg->m_bListenRequested, 0);
}

// SC_SEND_CARD with 0 adds no tile but runs the ready analysis for me; with
// 0xFF it skips the draw, the last discard waiting.
TYPED_TEST_P(AppTest, SendCardWithoutATile) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  BYTE before[MAX_INDEX];
  std::memcpy(before, t.dlg->m_cbTileIndex, sizeof(before));
  const int left = t.dlg->m_Wall.Left();
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0, kMe)));
  EXPECT_EQ(std::memcmp(before, t.dlg->m_cbTileIndex, sizeof(before)), 0);
  EXPECT_EQ(t.dlg->m_Wall.Left(), left);
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible()) << "the ready offer";
  EXPECT_EQ(t.dlg->m_cbActionMask & ACT_LISTEN, ACT_LISTEN);

  t.dlg->OnOutCard(0x11);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x11)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(TILE_UNKNOWN, 3, ACT_PENG)));
  EXPECT_EQ(t.dlg->m_cbActionMask, ACT_PENG);
  EXPECT_EQ(t.dlg->m_wCurrentUser, 3);
  EXPECT_EQ(t.dlg->m_wOutTileUser, kMe) << "the last discard waits";
  EXPECT_EQ(t.View().m_DiscardTiles[2].m_wTileCount, 0);
  EXPECT_EQ(t.dlg->m_Wall.Left(), left);
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, 3)));
  EXPECT_EQ(t.View().m_DiscardTiles[2].m_wTileCount, 1) << "my discard joined its list";
  EXPECT_EQ(t.dlg->m_Wall.Left(), left - 1);
}

// A claimed discard never joins the discards; a gang on an exposed peng
// upgrades it.
TYPED_TEST_P(AppTest, ClaimsAndGangs) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  t.dlg->OnOutCard(0x11);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x11)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, 3)));
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(3, 0x25)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(kMe, 3, ACT_PENG, 0x25)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 1);
  EXPECT_EQ(t.View().m_HandControl.m_wHandCount + (t.View().m_HandControl.m_cbCurrentTile != 0), 11);
  t.dlg->OnOutCard(0x27);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x27)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, 3)));
  const WORD seat3 = SwitchSeat(t, 3);
  EXPECT_EQ(t.View().m_DiscardTiles[seat3].m_wTileCount, 0) << "the claimed tile is no discard";
  EXPECT_EQ(t.View().m_DiscardTiles[2].m_wTileCount, 2);
  // The fourth 五筒 from another seat: the peng becomes a gang, no new meld.
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(3, 0x25)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(kMe, 3, ACT_GANG, 0x25)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 1);
  EXPECT_EQ(t.dlg->m_MeldItems[kMe][0].cbKind, ACT_GANG);
  EXPECT_EQ(t.View().m_MeldTiles[2][0].m_wTileCount, 4);
  EXPECT_EQ(t.dlg->m_cbTileIndex[CGameRules::TileToIndex(0x25)], 0);
}

// Two winners of one discard: both show the win, only the first's melds go
// to the score window.
TYPED_TEST_P(AppTest, GameEndWithTwoWinners) {
  auto& t = this->t;
  this->DealToMe(kReadyHand);
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(1, 3, ACT_PENG, 0x05)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(3, 1, ACT_PENG, 0x06)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(3, 1, ACT_PENG, 0x07)));
  typename TestFixture::W::GameEnd end{};
  end.wProvideUser = 0;
  end.cbHuTile = 0x09;
  end.dwHuKind[1] = end.dwHuKind[3] = 1;
  end.lGameScore[1] = end.lGameScore[3] = 8;
  end.lGameScore[0] = -16;
  end.cbTileCount[1] = 2;
  end.cbTileData[1][0] = end.cbTileData[1][1] = 0x09;
  ASSERT_TRUE(t.Send(SC_GAME_END, end));
  CGameClientView& v = t.View();
  EXPECT_EQ(v.m_cbUserAction[SwitchSeat(t, 1)], ACT_HU);
  EXPECT_EQ(v.m_cbUserAction[SwitchSeat(t, 3)], ACT_HU);
  EXPECT_EQ(v.m_ScoreWindow.GetMeldCount(), 1) << "chair 1's one meld";
  EXPECT_EQ(v.m_ScoreWindow.Meld(0).m_cbTiles[0], 0x05);
  EXPECT_TRUE(v.m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(v.m_TableTiles[SwitchSeat(t, 1)].m_wTileCount, 2);
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_START);
  EXPECT_EQ(t.dlg->GetPlayedSounds().back(), "GAME_END") << "my score is 0";
}

// The type choice of another chair only moves the banker.
TYPED_TEST_P(AppTest, TypeChoiceOfAnotherChair) {
  auto& t = this->t;
  ASSERT_TRUE(t.Scene(GS_FREE, this->FreeScene(0)));
  t.View().SetBankerUser(SwitchSeat(t, 0));
  ASSERT_TRUE(t.Send(TestFixture::W::kTypeChoice, tagTypeChoice{1, 1}));
  EXPECT_EQ(t.dlg->m_wBankerUser, 1);
  EXPECT_FALSE(t.View().TypeButton(0).IsWindowVisible());
  EXPECT_EQ(t.View().m_cbTypeChoicePending, 0);
  EXPECT_EQ(t.View().m_wBankerUser, this->kKeswin ? SwitchSeat(t, 0) : kNoSeat);
}

// The playing scene restores the lock, the walls, the melds (a concealed
// gang of its owner as backs) and the hand with its drawn tile last.
TYPED_TEST_P(AppTest, PlayingSceneRestoresTheTable) {
  auto& t = this->t;
  typename TestFixture::W::ScenePlay scene{};
  scene.lBaseScore = 10;
  scene.cbFirstDie = 2;
  scene.cbSecondDie = 3;
  scene.wBankerUser = 0;
  scene.wCurrentUser = kMe;
  scene.cbListen[kMe] = 1;
  scene.cbLeftTileCount = 40;
  scene.wOutTileUser = INVALID_CHAIR;
  scene.cbDiscardCount[1] = 2;
  scene.cbDiscardTiles[1][0] = 0x01;
  scene.cbDiscardTiles[1][1] = 0x02;
  const BYTE hand[8] = {0x01, 0x02, 0x03, 0x13, 0x14, 0x17, 0x15, 0x29};
  scene.cbTileCount = 8;
  std::copy(std::begin(hand), std::end(hand), scene.cbTileData);
  scene.cbDrawnTile = 0x13;
  scene.cbLaiziTile = 0;
  scene.cbPiTile = 0;
  scene.cbMeldCount[kMe] = 2;
  scene.MeldItem[kMe][0] = tagMeldItem{ACT_GANG, 0x25, 0, kMe};
  scene.MeldItem[kMe][1] = tagMeldItem{ACT_PENG, 0x06, 1, 1};
  scene.dwGameType = TypeParam::kGameTypes[0];
  ASSERT_TRUE(t.Scene(GS_PLAYING, scene));
  CGameClientView& v = t.View();
  EXPECT_EQ(t.dlg->m_bListenDeclared, 1);
  EXPECT_EQ(v.m_cbListen[2], 1);
  EXPECT_EQ(v.m_MeldTiles[2][0].m_wTileCount, 4);
  EXPECT_EQ(v.m_MeldTiles[2][0].m_cbFaces, 0) << "my own concealed gang";
  EXPECT_EQ(v.m_MeldTiles[2][1].m_cbFaces, 1);
  EXPECT_EQ(v.m_HandControl.m_wHandCount, 7);
  EXPECT_EQ(v.m_HandControl.m_cbCurrentTile, 0x13);
  EXPECT_EQ(v.m_DiscardTiles[SwitchSeat(t, 1)].m_wTileCount, 2);
  EXPECT_EQ(t.dlg->m_Wall.Left(), 40);
  int taken = 0;
  for (const CWallTiles& wall : v.m_WallTiles) taken += wall.m_wTakenFront + wall.m_wTakenBack;
  EXPECT_EQ(taken, 28 + 68) << "the dead ends and the 68 tiles taken";
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
  // The lock holds: a discard without a winning tile left is refused.
  t.dlg->OnOutCard(0x01);
  EXPECT_TRUE(t.TakeRequests().empty());
}

// Getting ready resets the view, hand faces included; the deal shows the
// player's own tiles face up again.
TYPED_TEST_P(AppTest, OwnHandFaceUpAfterReadyBeforeDeal) {
  auto& t = this->t;
  ASSERT_TRUE(t.Scene(GS_FREE, this->FreeScene(kMe)));
  t.dlg->OnLinkUserStatus(kMe, US_READY);
  ASSERT_EQ(t.View().m_HandControl.m_cbFaces, 0) << "the frame's reset ran";
  this->DealToMe(kReadyHand);
  EXPECT_EQ(t.View().m_HandControl.m_cbFaces, 1);
  EXPECT_EQ(t.View().m_HandControl.m_wHandCount, 13);
}

// Voices: the folder by dialect option, the gender's folder and prefix, the
// action words; nothing while sound is off.
TYPED_TEST_P(AppTest, VoicePaths) {
  auto& t = this->t;
  const std::string base = std::string(TypeParam::kVoiceFolder) + "\\";
  t.dlg->m_PlayedFiles.clear();
  t.dlg->PlayTileVoice(0, 0x25);  // gender 1
  t.dlg->PlayTileVoice(1, 0x09);  // gender 2
  t.dlg->PlayActionVoice(3, ACT_PENG);
  t.dlg->PlayActionVoice(3, 0x80);  // no word
  t.dlg->m_bDialect = 1;
  t.dlg->PlayActionVoice(0, ACT_HU);
  t.dlg->PlayTileVoice(INVALID_CHAIR, 0x25);
  const std::vector<std::string> expected = {
      base + "普通话\\boy\\B_T_5.mp3", base + "普通话\\girl\\G_W_9.mp3", base + "普通话\\girl\\PENG.mp3",
      base + TypeParam::kDialect + "\\boy\\HU.mp3"};
  EXPECT_EQ(t.dlg->m_PlayedFiles, expected);
  t.dlg->EnableSound(false);
  t.dlg->PlayTileVoice(0, 0x25);
  EXPECT_EQ(t.dlg->m_PlayedFiles.size(), expected.size());
}

REGISTER_TYPED_TEST_SUITE_P(AppTest, LayoutOfTheTable, RedrawRules, ActionAnimationOnVirtualTime,
                            SwitchTableCoolDown, MultipleOfServerCounters, NamesCutAtEightBytes,
                            SeatPanelsAndCountdown, NoBankerHidesCountersFlagsAndBaseScore,
                            LastDiscardOrClaimAnimation, GameTypeTextAndPrompt, RefusedRecordsChangeNothing,
                            FifthMeldIsRefused, StartCountdownClosesTheClient, GameTypeChoiceStopsTheStartCountdown,
                            TrusteeDiscardsAtTheFirstTick, TrusteeButtonShowsTheMode, ReadyHandClaimsAnOfferedWin,
                            ClaimCountdownRunsOutAndOwnOffersDecline, ThirdTimeOutTurnsTrusteeOn,
                            ReadyRequestLocksTheDiscards, SendCardWithoutATile, ClaimsAndGangs,
                            GameEndWithTwoWinners, TypeChoiceOfAnotherChair, PlayingSceneRestoresTheTable,
                            VoicePaths, OwnHandFaceUpAfterReadyBeforeDeal, PromptsClearOfTheHand);

}  // namespace keswin::test
