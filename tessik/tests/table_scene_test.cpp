// The program on the headless host: window sizing and options through the
// dialog, the scene's layout, what a frame draws (probed on the engine's back
// buffer) and its sounds (heard through the capture sink).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "hge/client/OptionDialog.h"
#include "tessik/tests/TableHarness.h"
#include "win/host.h"

namespace tessik {
namespace {

using test::SharedTable;
using test::Table;

class TableEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { test::DropSharedTable(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment);

TEST(TableWindow, SizedByTheScreenWidth) {
  Table& t = SharedTable();
  t.dlg->MoveWindow(10, 10, 1000, 700, TRUE);
  t.host.SetScreen(1441, 1000);
  t.dlg->InitGameClient();
  CRect rect;
  t.dlg->GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 1440);
  EXPECT_EQ(rect.Height(), 900);
  EXPECT_EQ(rect.left, 10) << "not moved";

  t.host.SetScreen(801, 600);
  t.host.SetWorkArea(RECT{0, 0, 801, 560});
  t.dlg->InitGameClient();
  t.dlg->GetWindowRect(&rect);
  EXPECT_TRUE(t.dlg->IsMaxSize());
  EXPECT_EQ(rect.Width(), 801);
  EXPECT_EQ(rect.Height(), 560);

  t.host.SetScreen(800, 600);
  t.dlg->InitGameClient();
  CRect view, client;
  t.dlg->m_GameClientView.GetClientRect(&view);
  t.dlg->GetClientRect(&client);
  EXPECT_EQ(view.Width(), client.Width()) << "the view alone fills the window";

  t.dlg->ShowViewControl(false);
  t.host.SetScreen(1920, 1080);
  t.host.SetWorkArea(RECT{0, 0, 1920, 1040});
  t.dlg->InitGameClient();
}

TEST(TableOptions, MissingMusicKeyCountsAsOn) {
  Table& t = SharedTable();
  t.dlg->InitGameClient();
  EXPECT_EQ(t.dlg->m_nBackMusic, 1);
  AfxGetApp()->WriteProfileInt("GameOption", "BgSound", 0);
  t.dlg->InitGameClient();
  EXPECT_EQ(t.dlg->m_nBackMusic, 0);
  AfxGetApp()->WriteProfileInt("GameOption", "BgSound", 1);
  t.dlg->InitGameClient();
}

TEST(TableOptions, CancelChangesNothingAndOkStoresBoth) {
  Table& t = SharedTable();
  t.dlg->EnableSound(true);
  t.dlg->InitGameClient();
  g_TableScene.EnableSoundEffects(1);
  const int before = AfxGetApp()->GetProfileInt("GameOption", "BgSound", 7);
  t.host.AnswerNextModal([](HWND dialog) {
    CheckDlgButton(dialog, hge::IDC_BACK_MUSIC, BST_UNCHECKED);
    CheckDlgButton(dialog, hge::IDC_GAME_SOUND, BST_UNCHECKED);
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->m_nBackMusic, 1);
  EXPECT_TRUE(t.dlg->IsEnableSound());
  EXPECT_EQ(g_TableScene.IsSoundOn(), 1);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "BgSound", 7), static_cast<UINT>(before));

  // OK: music off, and an indeterminate sound box counts as off.
  t.host.AnswerNextModal([](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, hge::IDC_BACK_MUSIC), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, hge::IDC_GAME_SOUND), static_cast<UINT>(BST_CHECKED));
    CheckDlgButton(dialog, hge::IDC_BACK_MUSIC, BST_UNCHECKED);
    CheckDlgButton(dialog, hge::IDC_GAME_SOUND, BST_INDETERMINATE);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->m_nBackMusic, 0);
  EXPECT_FALSE(t.dlg->IsEnableSound());
  EXPECT_EQ(g_TableScene.IsSoundOn(), 0);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "BgSound", 7), 0u);

  t.host.AnswerNextModal([](HWND dialog) {
    CheckDlgButton(dialog, hge::IDC_BACK_MUSIC, BST_CHECKED);
    CheckDlgButton(dialog, hge::IDC_GAME_SOUND, BST_CHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(g_TableScene.IsSoundOn(), 1);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "BgSound", 7), 1u);
}

TEST(TableLayout, PointsForTheTwoWindowSizes) {
  SharedTable();
  struct Case {
    float w, h;
    int point;
    LONG x, y;
  };
  const Case cases[] = {
      {1440, 900, 44, 1204, 31}, {1440, 900, 45, 104, 31}, {1440, 900, 46, 104, 683}, {1440, 900, 11, 720, 613},
      {1440, 900, 54, 665, 37},  {1440, 900, 47, 828, 536}, {1440, 900, 36, 104, 628},
      // Narrower than 1.6 : 1, the scale across is W / 1.6 (640 here).
      {1024, 734, 44, 856, 25},  {1024, 734, 45, 73, 25},   {1024, 734, 46, 73, 557},  {1024, 734, 11, 512, 487},
      {1024, 734, 3, 512, 367},
      // An odd width: half(W) truncates, W / 2 keeps the half.
      {1025, 734, 3, 512, 367},  {1025, 734, 7, static_cast<LONG>(512.5 - 0.1506 * (1025 / 1.6)), 25},
  };
  for (const Case& c : cases) {
    g_TableScene.Layout(c.w, c.h);
    const POINT p = g_TableScene.GetPoint(c.point);
    EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h << " P" << c.point;
    EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h << " P" << c.point;
  }
  g_TableScene.Layout(1440, 900);
  std::vector<POINT> first;
  for (int i = 0; i < CTableScene::POINT_COUNT; ++i) first.push_back(g_TableScene.GetPoint(i));
  g_TableScene.Layout(1440, 900);
  for (int i = 0; i < CTableScene::POINT_COUNT; ++i) {
    EXPECT_EQ(g_TableScene.GetPoint(i).x, first[i].x) << "a second layout, P" << i;
    EXPECT_EQ(g_TableScene.GetPoint(i).y, first[i].y) << "a second layout, P" << i;
  }
}

// At every size the program opens its view (1194 x 900 beside the chat on a
// wide screen, the whole window on a small one) the seats stay inside it.
TEST(TableLayout, EverySeatInsideTheViewAtTheProgramsSizes) {
  SharedTable();
  for (const CSize size : {CSize(1440, 900), CSize(1194, 900), CSize(1024, 734), CSize(800, 560)}) {
    SCOPED_TRACE(size.cx);
    g_TableScene.Layout(static_cast<float>(size.cx), static_cast<float>(size.cy));
    const auto P = [](int i) { return g_TableScene.GetPoint(i); };
    EXPECT_GE(P(45).x - 35, 0) << "the left seat's weaves";
    EXPECT_GE(P(46).x, 0) << "the player's own box";
    EXPECT_LE(P(44).x + 127, size.cx) << "the right seat's box and hand";
    EXPECT_LE(P(18).x, size.cx) << "the player's played cards end here";
    EXPECT_LE(P(37).x + 80, size.cx) << "the right button";
    EXPECT_GE(P(36).x, 0) << "the trustee button";
    for (const CWeaveCardControl& w : g_TableScene.m_Weaves) {
      EXPECT_GE(w.GetX(), 0);
      EXPECT_LE(w.GetX() + 35, size.cx);
    }
  }
  g_TableScene.Layout(1440, 900);
}

TEST(TableLayout, SideWeavesGoDownAndBack) {
  SharedTable();
  g_TableScene.Layout(1440, 900);
  auto where = [] {
    std::vector<std::pair<float, float>> at;
    for (const CWeaveCardControl& w : g_TableScene.m_Weaves) at.emplace_back(w.GetX(), w.GetY());
    return at;
  };
  const auto placed = where();
  const POINT p12 = g_TableScene.GetPoint(12), p13 = g_TableScene.GetPoint(13);
  EXPECT_EQ(placed[0], std::make_pair(1204.0f - 115, static_cast<float>(p12.y + 105)));
  EXPECT_EQ(placed[14 + 6], std::make_pair(104.0f - 35, static_cast<float>(p13.y + 240)));
  g_TableScene.LowerSideWeaves();
  const auto lowered = where();
  EXPECT_EQ(lowered[3].second, placed[3].second + 40) << "seat 0 goes 40 lower";
  EXPECT_EQ(lowered[7], placed[7]) << "the player's weaves stay";
  EXPECT_EQ(lowered[16].second, placed[16].second + 40);
  g_TableScene.RestoreSideWeaves();
  EXPECT_EQ(where(), placed);
}

// ---- what a frame draws -------------------------------------------------------------------------

class TableDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    t = &SharedTable();
    t->Layout(1440, 900);
    g_TableScene.Reset();
    g_TableScene.SetRoundCount(0);
  }
  void TearDown() override {
    g_TableScene.Reset();
    g_TableScene.SetRoundCount(0);
    t->dlg->KillGameTimer(0);
  }
  // Pixels of a box after a frame.
  std::vector<std::uint32_t> Box(int x, int y, int w, int h) {
    t->Frame();
    std::vector<std::uint32_t> pixels;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) pixels.push_back(t->Pixel(i, j));
    return pixels;
  }
  // Whether `change` makes a frame draw anything else in the box.
  bool Changes(int x, int y, int w, int h, const std::function<void()>& change) {
    const auto before = Box(x, y, w, h);
    change();
    return Box(x, y, w, h) != before;
  }
  // How many of `cells` cells of cellW x cellH from (x, y) across show something.
  int CellsDrawn(POINT p, int cellW, int cellH, int cells, int step, const std::function<void()>& show,
                 const std::function<void()>& hide) {
    hide();
    std::vector<std::vector<std::uint32_t>> before;
    for (int k = 0; k < cells; ++k) before.push_back(Box(p.x + step * k, p.y, cellW, cellH));
    show();
    int drawn = 0;
    for (int k = 0; k < cells; ++k) drawn += Box(p.x + step * k, p.y, cellW, cellH) != before[k];
    return drawn;
  }
  Table* t = nullptr;
};

TEST_F(TableDrawing, AChairWithoutAUserDrawsNothingOfItsSeat) {
  const POINT box = g_TableScene.GetPoint(45);  // the left-hand seat: chair 2
  t->Frame();
  EXPECT_EQ(t->Pixel(box.x + 5, box.y + 60), 0x10301Cu) << "the info box";
  const tagUserData left = *t->dlg->GetUserData(2);
  t->dlg->OnLinkUserLeave(2);
  ASSERT_EQ(t->dlg->GetUserData(2), nullptr);
  t->Frame();
  EXPECT_NE(t->Pixel(box.x + 5, box.y + 60), 0x10301Cu);
  t->dlg->OnLinkUserEnter(left);
}

// On virtual time nobody sees the pump's frames: they run the scene with its
// drawing held, and the table is drawn when its window's picture is read.
TEST_F(TableDrawing, PumpFramesOnVirtualTimeDrawWhenTheWindowIsRead) {
  const POINT box = g_TableScene.GetPoint(45);
  t->Frame();
  ASSERT_EQ(t->Pixel(box.x + 5, box.y + 60), 0x10301Cu);
  const tagUserData left = *t->dlg->GetUserData(2);
  t->dlg->OnLinkUserLeave(2);
  const HWND view = t->dlg->GetGameFrameView()->GetSafeHwnd();
  SendMessage(view, hge::WM_RUN_HGE_FRAME, hge::kPumpFrame, 0);
  EXPECT_EQ(t->Pixel(box.x + 5, box.y + 60), 0x10301Cu) << "a pump frame drew";
  const gdi::Surface* shown = wnd::PaintedSurface(wnd::TopLevelWindow(view));
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(t->Pixel(box.x + 5, box.y + 60), 0x10301Cu) << "not drawn when read";
  const POINT at = wnd::ClientOriginInTopLevel(view);
  EXPECT_EQ(shown->At(at.x + box.x + 5, at.y + box.y + 60) & 0xFFFFFF, t->Pixel(box.x + 5, box.y + 60));
  t->dlg->OnLinkUserEnter(left);
}

// The background made anew for a size (the view laid out at another and
// back) in frames nobody sees is made by the frame drawn when it is read.
TEST_F(TableDrawing, ABackgroundMadeInPumpFramesIsThereWhenTheWindowIsRead) {
  std::vector<POINT> probes{{3, 3}};
  for (int q = 0; q < 4; ++q) probes.push_back(POINT{g_TableScene.GetPoint(q).x + 60, g_TableScene.GetPoint(q).y + 60});
  t->Frame();
  std::vector<std::uint32_t> drawn;
  for (const POINT& p : probes) drawn.push_back(t->Pixel(p.x, p.y));
  const HWND view = t->dlg->GetGameFrameView()->GetSafeHwnd();
  for (const SIZE size : {SIZE{1000, 700}, SIZE{1440, 900}}) {
    t->Layout(size.cx, size.cy);
    SendMessage(view, hge::WM_RUN_HGE_FRAME, hge::kPumpFrame, 0);
  }
  ASSERT_NE(wnd::PaintedSurface(wnd::TopLevelWindow(view)), nullptr);
  for (std::size_t i = 0; i < probes.size(); ++i)
    EXPECT_EQ(t->Pixel(probes[i].x, probes[i].y), drawn[i]) << probes[i].x << "," << probes[i].y;
}

TEST_F(TableDrawing, HuPointsShowTheirDigits) {
  const POINT p = g_TableScene.GetPoint(56);  // the player's seat
  auto hidden = [] { g_TableScene.SetHuPoints(0xFFFF, 0xFF); };
  auto count = [&](BYTE points) {
    return CellsDrawn(p, 16, 30, 3, 16, [points] { g_TableScene.SetHuPoints(1, points); }, hidden);
  };
  EXPECT_EQ(count(0), 1) << "0 shows";
  EXPECT_EQ(count(7), 1);
  EXPECT_EQ(count(45), 2);
  EXPECT_EQ(count(123), 3);
  hidden();
  const auto none = Box(p.x, p.y, 48, 30);
  g_TableScene.Reset();
  EXPECT_NE(Box(p.x, p.y, 48, 30), none) << "after Reset every occupied seat shows 0";
}

TEST_F(TableDrawing, ClockBaseScoreRoundAndStock) {
  const WORD me = t->dlg->GetMeChairID();
  // Clock: 7 shows two digits ("07"), 0 nothing.
  const POINT clock = g_TableScene.GetPoint(51);
  EXPECT_EQ(CellsDrawn(clock, 17, 25, 2, 17, [&] { t->dlg->SetGameTimer(me, 201, 7); },
                       [&] { t->dlg->KillGameTimer(0); }),
            2);
  t->dlg->KillGameTimer(0);
  EXPECT_FALSE(Changes(clock.x, clock.y, 34, 25, [&] { t->dlg->KillGameTimer(0); }));

  // Base score: the leading digit and zeros; nothing for 0 or less.
  const POINT base = g_TableScene.GetPoint(59);
  auto baseDigits = [&](LONG score) {
    return CellsDrawn(base, 16, 30, 6, 16, [score] { g_TableScene.SetBaseScore(score); },
                      [] { g_TableScene.SetBaseScore(0); });
  };
  EXPECT_EQ(baseDigits(500), 3);
  EXPECT_EQ(baseDigits(12345), 5);
  EXPECT_EQ(baseDigits(7), 1);
  EXPECT_EQ(baseDigits(-40), 0);
  const POINT baseBg = g_TableScene.GetPoint(58);
  EXPECT_FALSE(Changes(baseBg.x, baseBg.y, 60, 30, [] { g_TableScene.SetBaseScore(-5); }));

  // Round count: 10 as "1" and "0" 30 px apart, 3 as one digit.
  const POINT round = g_TableScene.GetPoint(61);
  EXPECT_EQ(CellsDrawn(round, 30, 49, 2, 30, [] { g_TableScene.SetRoundCount(10); },
                       [] { g_TableScene.SetRoundCount(0); }),
            2);
  EXPECT_EQ(CellsDrawn(round, 30, 49, 2, 30, [] { g_TableScene.SetRoundCount(3); },
                       [] { g_TableScene.SetRoundCount(0); }),
            1);

  // Stock 0: the counter, no pile; 0xFF: neither.
  const POINT counter = g_TableScene.GetPoint(7), pile = g_TableScene.GetPoint(54);
  g_TableScene.m_StockPile.SetCardCount(5);
  EXPECT_TRUE(Changes(counter.x, counter.y, 50, 92, [] { g_TableScene.SetStockCount(0); }));
  EXPECT_FALSE(Changes(pile.x, pile.y, 60, 60, [] { g_TableScene.SetStockCount(0); }))
      << "no pile at 0 (it is drawn from 1 on)";
  EXPECT_TRUE(Changes(pile.x, pile.y, 60, 60, [] { g_TableScene.SetStockCount(5); }));
  EXPECT_TRUE(Changes(counter.x, counter.y, 50, 92, [] { g_TableScene.SetStockCount(0xFF); }));
  g_TableScene.m_StockPile.SetCardCount(0);
}

TEST_F(TableDrawing, AnActionShowsItsAnimationAtItsSeatOnly) {
  const POINT p24 = g_TableScene.GetPoint(24), p23 = g_TableScene.GetPoint(23), p25 = g_TableScene.GetPoint(25);
  g_TableScene.SetUserAction(0, ACTION_CHI);
  g_TableScene.SetUserAction(2, ACTION_DUI);  // clears seat 0 first
  const auto seat0 = Box(p23.x - 40, p23.y, 80, 60), seat2 = Box(p25.x - 40, p25.y, 80, 60);
  EXPECT_TRUE(Changes(p24.x - 75, p24.y, 150, 60, [] { g_TableScene.SetUserAction(1, ACTION_HU); }));
  EXPECT_EQ(g_TableScene.GetUserAction(0), 0);
  EXPECT_EQ(g_TableScene.GetUserAction(2), 0) << "the other seats' marks go";
  EXPECT_EQ(Box(p23.x - 40, p23.y, 80, 60), seat0);
  EXPECT_NE(Box(p25.x - 40, p25.y, 80, 60), seat2);
}

// A seat's action animation steps six times a second: the table asks for
// its next frame when the animation next steps, and it keeps moving.
TEST_F(TableDrawing, AShownActionAsksForAFrameWhenItsAnimationSteps) {
  const POINT p24 = g_TableScene.GetPoint(24);
  EXPECT_EQ(g_TableScene.FrameDueIn(), INFINITE);
  g_TableScene.SetUserAction(1, ACTION_HU);
  std::set<std::vector<std::uint32_t>> looks;
  for (int step = 0; step < 8; ++step, t->host.RunFor(90)) {
    looks.insert(Box(p24.x - 75, p24.y, 150, 60));
    const DWORD due = g_TableScene.FrameDueIn();
    EXPECT_GT(due, 0u);
    EXPECT_LE(due, 167u);
  }
  EXPECT_GE(looks.size(), 2u) << "the animation stands still";
  g_TableScene.SetUserAction(0xFFFF, 0);
}

TEST_F(TableDrawing, PartsKeptAsOnePictureDrawTheSameTable) {
  test::SetUpMidHand(*t);
  g_TableScene.SetUserAction(0xFFFF, 0);  // the action animations move from frame to frame
  t->dlg->KillGameTimer(0);                // the clock would change while the parts settle
  hge::CHgeStillLayer& layer = g_TableScene.m_StillLayer;
  // The colours of a frame (where the renderer's sums leave a blended pixel
  // a little short of opaque, the kept picture has it opaque).
  auto frame = [&](bool keep) {
    layer.SetEnabled(keep);
    t->Frame();
    gdi::PixelVector colours = hgecore::BackBuffer()->pixels;
    for (std::uint32_t& c : colours) c &= 0xFFFFFF;
    return colours;
  };
  // A part is kept once it has drawn the same for a while of engine time.
  auto settle = [&] {
    frame(true);
    t->host.RunFor(hge::CHgeStillLayer::kSettleMs);
    frame(true);
  };
  const auto drawn = frame(false);
  settle();
  EXPECT_TRUE(frame(true) == drawn) << "the unchanged parts as one texture";
  EXPECT_TRUE(frame(true) == drawn);

  // A group, a row and the hover change: the frame that sees it draws
  // them by themselves, the next keeps them again.
  g_TableScene.m_Weaves[9].SetWeave(tagCardWeave{WEAVE_DUI, 3, 0x02, {0x02, 0x02, 0x02, 0}});
  const std::uint8_t row[3] = {0x11, 0x12, 0x1A};
  g_TableScene.m_OutCards[2].SetCards(row, 3);
  HGE* hge = hgeCreate(HGE_VERSION);
  SendMessage(hge->System_GetStateHwnd(HGE_HWND), WM_MOUSEMOVE, 0,
              MAKELPARAM(static_cast<int>(g_TableScene.m_HandCard.GetLeft()) + 10,
                         static_cast<int>(g_TableScene.m_HandCard.GetTop()) + 200));
  hge->Release();
  const auto seen = frame(true);
  settle();
  const auto kept = frame(true);
  const auto changed = frame(false);
  EXPECT_FALSE(changed == drawn);
  EXPECT_TRUE(seen == changed);
  EXPECT_TRUE(kept == changed);
  layer.SetEnabled(true);

  g_TableScene.m_HandCard.SetHandCards(nullptr, 0);
  for (CSideHandControl& side : g_TableScene.m_SideHand) side.SetCardData(nullptr, 0);
  for (CChoicePanel& panel : g_TableScene.m_ChoicePanel) panel.Show(false);
  g_TableScene.m_OperatePanel.Show(0);
  g_TableScene.m_StockPile.SetCardCount(0);
}

TEST(TableNames, CutByGbkBytesInsideTheField) {
  struct Case {
    std::string field;
    std::string shown;
  };
  const Case cases[] = {
      {"abcdefghi", "abcdefghi"},
      {"abcdefghij", "abcdefghij"},
      {"abcdefghijk", "abcdefghijk..."},
      {"abcdefghijkl", "abcdefghijk..."},
      {"abcdefghijklmno", "abcdefghijk..."},
      {"abcdefghij\xB1\xB3", "abcdefghij..."},  // the 11th byte would split a character
      {std::string(32, 'w'), "wwwwwwwwwww..."},
  };
  for (const Case& c : cases) {
    char field[NAME_LEN + 8];
    std::memset(field, 'Z', sizeof field);  // whatever follows the field is not read
    std::memcpy(field, c.field.data(), c.field.size());
    if (c.field.size() < NAME_LEN) field[c.field.size()] = 0;
    EXPECT_EQ(CTableScene::DisplayName(field), c.shown) << c.field;
  }
}

// ---- sounds -------------------------------------------------------------------------------------

TEST(TableSounds, VoicesToggleBySlotAndStayQuietWhenOff) {
  SharedTable();
  g_TableScene.EnableSoundEffects(1);
  hge::CHgeSoundObject& smallThree = g_TableScene.GetSound(3);
  ASSERT_NE(smallThree.GetHandle(), 0u);
  g_TableScene.PlayCardVoice(1, 0x03);
  EXPECT_TRUE(smallThree.IsPlaying());
  g_TableScene.PlayCardVoice(1, 0x03);
  EXPECT_FALSE(smallThree.IsPlaying()) << "the same voice again stops it";

  g_TableScene.PlayActionVoice(2, ACTION_BLOCKS_24);
  EXPECT_TRUE(g_TableScene.GetSound(50).IsPlaying()) << "the female twenty-four blocks";
  g_TableScene.PlayActionVoice(1, ACTION_BLOCKS_24);
  EXPECT_TRUE(g_TableScene.GetSound(60).IsPlaying()) << "the male one";
  g_TableScene.PlayCardVoice(2, 0x1A);
  EXPECT_TRUE(g_TableScene.GetSound(0x1A + 14).IsPlaying()) << "female big ten: slot 40";
  for (int slot : {50, 60, 40}) g_TableScene.GetSound(slot).Stop();

  g_TableScene.EnableSoundEffects(0);
  g_TableScene.PlayCardVoice(1, 0x05);
  g_TableScene.PlayActionVoice(1, ACTION_HU);
  g_TableScene.PlayGameSound(SOUND_START);
  EXPECT_FALSE(g_TableScene.GetSound(5).IsPlaying());
  EXPECT_FALSE(g_TableScene.GetSound(54).IsPlaying());
  EXPECT_FALSE(g_TableScene.GetSound(61).IsPlaying());
  g_TableScene.EnableSoundEffects(1);
}

TEST(TableScene, SlotsWithoutResourcesDrawAndPlayNothing) {
  SharedTable();
  CTableScene bare;  // nothing loaded: every slot empty, as for a name the pack lacks
  bare.Layout(1024, 734);
  bare.SetPrompt(1, 1);
  bare.SetUserAction(1, ACTION_HU);
  bare.SetCurrentCard(1, 0x05);
  bare.PlayCardVoice(1, 0x05);
  EXPECT_FALSE(bare.OnRender());
}

}  // namespace
}  // namespace tessik
