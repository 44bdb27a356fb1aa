// The character-card dialog driven through the frame on virtual time:
// scenes, server messages, requests, countdowns and voices. The demo table
// is played end to end in table_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/Canvas.h"
#include "orrick/app/OptionDialog.h"
#include "orrick/controls/CardImages.h"
#include "orrick/tests/ClientHarness.h"
#include "win/host.h"
#include "win/surface.h"

namespace orrick::apptest {
namespace {

// The player's own chair in these tests. Chairs 0 and 2 are the others, and records sent to the
// dialog use these table chairs, not the seats of the view.
constexpr WORD kMe = 1;

tagSceneFree Free(WORD banker) { return tagSceneFree{1, banker, {}}; }

// A hand of 20 cards: four 上, sentences of 1 and 5, and pairs.
const BYTE kHand[20] = {0x02, 0x02, 0x02, 0x02, 0x01, 0x11, 0x21, 0x05, 0x15, 0x25,
                        0x03, 0x13, 0x06, 0x16, 0x07, 0x27, 0x08, 0x18, 0x04, 0x24};

// Builds a game in progress where the player holds kHand and the others 19 cards each. The
// histogram and the player's card count have to agree, so both come from the same 20 cards. The
// parameters choose whose turn it is and what is offered on card 0x13.
tagScenePlay Play(WORD current, BYTE mask = 0) {
  tagScenePlay r{};
  r.lRate = 2;
  r.wBankerChair = 0;
  r.wCurrentChair = current;
  r.wOutCardChair = INVALID_CHAIR;
  r.cbLeftCardCount = 20;
  CGameRules::CardsToHistogram(kHand, 20, r.cbCardIndex);
  r.cbCardCount[0] = r.cbCardCount[2] = 19;
  r.cbCardCount[1] = 20;
  r.cbActionCard = 0x13;
  r.cbActionMask = mask;
  r.dwGameType = 1001;
  return r;
}

tagGameStart Deal(WORD banker, WORD timerChair, BYTE mask) {
  tagGameStart r{};
  r.lRate = 1;
  r.wTimerChair = timerChair;
  r.cbActionMask = mask;
  r.wBankerChair = banker;
  // The record has room for 20 cards whoever is banker. A client that is not the banker takes 19
  // of them, as the deal test shows.
  std::memcpy(r.cbCardData, kHand, sizeof(kHand));
  return r;
}

// The player's chair scores 20 whatever winner is passed, so a test that cares about losing must
// overwrite the score.
tagGameEnd End(BYTE kind, WORD winner) {
  tagGameEnd r{};
  r.cbEndKind = kind;
  r.wProvideChair = 0;
  r.lGameScore[0] = -10;
  r.lGameScore[1] = 20;
  r.lGameScore[2] = -10;
  r.wWinChair = winner;
  return r;
}

// Counts the cards on screen. HistogramTotal counts the cards the dialog believes are in the hand;
// the two part when the columns are full or a play awaits the server's answer.
int CardsInColumns(CGameClientView& view) {
  int n = 0;
  for (CCardColumn& column : view.m_Columns) n += column.GetCardCount();
  return n;
}

std::vector<BYTE> Cards(const CCardColumn& column) {
  std::vector<BYTE> cards;
  for (int row = 0; row < column.GetCardCount(); ++row) cards.push_back(column.GetCard(row));
  return cards;
}

int HistogramTotal(const CGameClientDlg& dlg) {
  int n = 0;
  for (BYTE c : dlg.m_cbCardIndex) n += c;
  return n;
}

// ---- view ----------------------------------------------------------------------------------

TEST(View, ColumnsStartByTheScreensWidth) {
  // The widths sit on both sides of the two limits: 1023 and 1024, then 1439 and 1440.
  const struct {
    int screen, margin, reserve;
  } cases[] = {{800, 75, 210},   {1023, 75, 210},  {1024, 150, 410}, {1280, 150, 410},
               {1439, 150, 410}, {1440, 300, 610}, {1920, 300, 610}};
  for (const auto& c : cases) {
    int margin = 0, reserve = 0;
    CGameClientView::ColumnMargins(c.screen, &margin, &reserve);
    EXPECT_EQ(margin, c.margin) << c.screen;
    EXPECT_EQ(reserve, c.reserve) << c.screen;
  }
  // Actions share label cells: the two kinds of four use cell 2, the two kinds of three use cell
  // 1, and the remaining kinds tried here use cell 0.
  EXPECT_EQ(CGameClientView::ActionLabelCell(0x01), 2);
  EXPECT_EQ(CGameClientView::ActionLabelCell(0x02), 2);
  EXPECT_EQ(CGameClientView::ActionLabelCell(0x04), 1);
  EXPECT_EQ(CGameClientView::ActionLabelCell(0x20), 1);
  EXPECT_EQ(CGameClientView::ActionLabelCell(0x08), 0);
  EXPECT_EQ(CGameClientView::ActionLabelCell(0x80), 0);
  EXPECT_STREQ(CGameClientView::GameTypeText(1000), "游戏类型:不带坎不带毛");
  EXPECT_STREQ(CGameClientView::GameTypeText(1001), "游戏类型:带坎带毛");
  EXPECT_STREQ(CGameClientView::GameTypeText(7), "");
}

TEST(View, TheFirstColumnOnA1280Screen) {
  ClientHarness t({.screenWidth = 1280});
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(0)));
  CRect rc;
  t.View().m_Columns[0].GetWindowRect(&rc);
  t.View().ScreenToClient(&rc);
  EXPECT_EQ(rc.left, 150);
  EXPECT_EQ(rc.Width(), 41);
}

TEST(View, SettersClearAndSetSeats) {
  ClientHarness t;
  CGameClientView& view = t.View();
  view.SetUserAction(2, 0x08);
  EXPECT_EQ(view.m_cbUserAction[2], 0x08);
  // A chair outside the table addresses every seat at once: the value set on one seat before must
  // be gone from all three. The two setters get the same chair, written once as -1 and once as
  // 0xFFFF.
  view.SetUserAction(-1, 0);
  EXPECT_EQ(std::count(std::begin(view.m_cbUserAction), std::end(view.m_cbUserAction), 0), 3);
  view.SetHuCount(1, 9);
  view.SetHuCount(0xFFFF, 0);
  EXPECT_EQ(std::count(std::begin(view.m_cbHuCount), std::end(view.m_cbHuCount), 0), 3);
}

// The dialog stops growing at 1440 by 900 and is centred on a larger screen, here with its left
// edge at 240. On a 1280-pixel screen it takes the full width.
TEST(View, TheWindowFitsTheScreen) {
  {
    ClientHarness t({.screenWidth = 1920, .screenHeight = 1080});
    CRect rc;
    t.dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(1440, 900));
    EXPECT_EQ(rc.left, (1920 - 1440) / 2);
  }
  {
    ClientHarness t({.screenWidth = 1280, .screenHeight = 1024});
    CRect rc;
    t.dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 1280);
  }
}

// The table drawn into a surface of its own size.
struct Drawn {
  // The surface is created before the device context that draws on it. The layout runs first with
  // the same size, because drawing uses the positions it leaves in the view.
  Drawn(CGameClientView& view, int w, int h) : surface(w, h) {
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
    view.LayoutTableView(w, h);
    view.DrawTableView(&dc, w, h);
  }
  // Detaching first keeps the CDC member from deleting the same handle again. This runs before the
  // members are destroyed, so the surface still exists while its context is released.
  ~Drawn() { ::DeleteDC(dc.Detach()); }
  // Pixels that change when `card` of `strip` is drawn over a copy at (x, y).
  int Overdraw(int strip, BYTE card, int x, int y) const {
    // The qualified name is needed because this member hides the free function. The helper places
    // the picture at (x, y), so the card itself is drawn at the origin.
    return apptest::Overdraw(surface, x, y, [&](CDC* dc) { g_CardResource.Strip(strip).DrawCard(dc, card, 0, 0); });
  }
  gdi::Surface surface;
  CDC dc;
};

// The hand columns are windows over the table: the prompts show above them.
TEST(View, PromptsAboveTheHandColumns) {
  ClientHarness t;
  CGameClientView& view = t.View();
  CRect rc;
  view.GetClientRect(&rc);
  // Each picture gets a fresh canvas, so the box of changed pixels below covers what the prompt
  // added and nothing from an earlier pass.
  const auto drawn = [&] {
    auto c = std::make_unique<tctest::Canvas>(rc.Width(), rc.Height());
    view.DrawTableView(&c->dc, rc.Width(), rc.Height());
    return c;
  };
  auto bare = drawn();
  for (const auto& [choose, wait] : {std::pair{true, false}, std::pair{false, true}}) {
    view.SetPrompt(choose, wait);
    // The box must be high enough to prove that a prompt was drawn and must end at or above the
    // top of the columns. Lower down the column windows would cover it.
    const CRect prompt = bare->DiffBox(*drawn());
    EXPECT_GT(prompt.Height(), 20) << choose;
    EXPECT_LE(prompt.bottom, view.m_nColumnTop) << choose;
  }
}

TEST(View, TheTableAtTwoSizes) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(2)));
  CGameClientView& view = t.View();
  view.SetOutCardInfo(0, 0x26);
  for (const CSize size : {CSize(1194, 900), CSize(900, 680)}) {
    Drawn table(view, size.cx, size.cy);
    const CPoint at = view.OutCardPoint(0, size.cx, size.cy);
    // The card's place follows the table size: at 1194 by 900 it is x 1194 - 318 = 876 and y 450 -
    // 139 = 311. The neighbouring card 0x25 is tried as well, to show that the comparison can
    // fail.
    EXPECT_EQ(at, CPoint(size.cx - 8 - 310, size.cy / 2 - 139));
    EXPECT_EQ(table.Overdraw(STRIP_BOTTOM, 0x26, at.x, at.y), 0) << size.cx;
    EXPECT_GT(table.Overdraw(STRIP_BOTTOM, 0x25, at.x, at.y), 100) << size.cx;
    // The stock's backs, 10 pixels apart, centred.
    const int first = size.cx / 2 - (15 + 10 * 20 - 10) / 2;
    EXPECT_EQ(table.Overdraw(STRIP_TABLE_TOP, 0, first + 190, 8 + 40), 0) << size.cx;
  }
  // A stock of 0 draws no backs.
  view.SetStockCount(0);
  Drawn empty(view, 1194, 900);
  EXPECT_GT(empty.Overdraw(STRIP_TABLE_TOP, 0, 1194 / 2 - 7, 48), 100);
}

TEST(Options, CancelChangesNothingAndOkWritesTheMusicOption) {
  ClientHarness t;
  const bool sound = t.dlg->IsEnableSound();
  // The answer must be queued before the dialog opens, because ShowGameOptions returns only after
  // the modal dialog has closed. Both boxes are set to something new, so a cancel that stored them
  // would show.
  t.host.AnswerNextModal([&](HWND dialog) {
    CheckDlgButton(dialog, IDC_SOUND_EFFECT, sound ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog, IDC_BACK_MUSIC, BST_CHECKED);
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->IsEnableSound(), sound);
  // 7 is the fallback for a missing entry. Reading it back means that the cancelled dialog wrote
  // no value, which a fallback of 0 or 1 could not show.
  EXPECT_EQ(t.app->GetProfileInt("GlobalOptionBG", "PlayNativeBGSound", 7), 7u);
  t.host.AnswerNextModal([&](HWND dialog) {
    CheckDlgButton(dialog, IDC_SOUND_EFFECT, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_BACK_MUSIC, BST_CHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_FALSE(t.dlg->IsEnableSound());
  EXPECT_EQ(t.dlg->m_nBackMusic, 1);
  EXPECT_EQ(t.app->GetProfileInt("GlobalOptionBG", "PlayNativeBGSound", 7), 1u);
}

// ---- scenes --------------------------------------------------------------------------------

TEST(Scenes, AFreeTableByRoomKindAndBanker) {
  {  // A room of kind 4: the banker sends game type 1001 at once.
    ClientHarness t({.tableKind = 4});
    ASSERT_TRUE(t.Scene(GS_FREE, Free(kMe)));
    // The type travels as four bytes with the lowest first: 0xE9 + 3 * 256 = 1001.
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_GAME_TYPE, {0xE9, 0x03, 0, 0})}));
    EXPECT_EQ(t.dlg->m_dwGameType, 1001u);
  }
  {  // ... another player gets ready and sends type 0.
    ClientHarness t({.tableKind = 4});
    ASSERT_TRUE(t.Scene(GS_FREE, Free(0)));
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{kReady, Data(CS_GAME_TYPE, {0, 0, 0, 0})}));
  }
  {  // Start at once.
    // The ready request replaces the start button here. The banker sends no type yet; only the
    // ready request is recorded.
    ClientHarness t({.autoReady = 1});
    ASSERT_TRUE(t.Scene(GS_FREE, Free(kMe)));
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{kReady}));
  }
  {  // Otherwise the start button and a 30-second countdown.
    ClientHarness t;
    // No banker is known, so the player is handled like a non-banker: the type request goes out
    // with 0, but ready waits for the button.
    ASSERT_TRUE(t.Scene(GS_FREE, Free(INVALID_CHAIR)));
    EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
    EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_GAME_TYPE, {0, 0, 0, 0})}));
  }
  {  // A watcher sends nothing.
    ClientHarness t({.watching = true});
    ASSERT_TRUE(t.Scene(GS_FREE, Free(0), true));
    EXPECT_TRUE(t.TakeRequests().empty());
  }
}

// The three blocks share one record and change it step by step, so each depends on what the one
// before left in it. Each uses a new client, which keeps windows and timers from carrying over.
TEST(Scenes, TheOpeningPhaseAsksAChair) {
  tagSceneOpening r{};
  r.wBankerChair = 0;
  r.cbLeftCardCount = 38;
  CGameRules::CardsToHistogram(kHand, 20, r.cbCardIndex);
  r.cbCardCount[0] = 20;
  r.cbCardCount[1] = r.cbCardCount[2] = 19;
  {
    ClientHarness t;
    r.wAskedChair = kMe;
    r.cbActionMask = ACT_HU;
    // A win offer carries its layout. One filled entry is enough to make it an offer with
    // something to show.
    r.HuOffer.cbWeaveKind[0] = ACT_JU;
    ASSERT_TRUE(t.Scene(GS_OPENING, r));
    EXPECT_TRUE(t.View().m_HuWindow.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
    EXPECT_EQ(t.dlg->GetGameStatus(), GS_OPENING);
  }
  {
    ClientHarness t;
    r.cbActionMask = ACT_MAO;
    ASSERT_TRUE(t.Scene(GS_OPENING, r));
    EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
    // The record does not list the fours; the client finds them in the hand's histogram, and 0x02
    // is the one kind held four times.
    EXPECT_EQ(t.View().m_ClaimWindow.GetRowCount(), 1);  // four 上
  }
  {
    ClientHarness t;
    // The question goes to chair 2, so the player gets no window although the mask is still set.
    // The countdown runs on the asked chair.
    r.wAskedChair = 2;
    ASSERT_TRUE(t.Scene(GS_OPENING, r));
    EXPECT_EQ(t.View().m_cbPleaseWait, 1);
    EXPECT_EQ(t.dlg->GetTimerChair(), 2);
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  }
}

TEST(Scenes, ThePlayPhaseRestoresTheTable) {
  ClientHarness t;
  tagScenePlay r = Play(2);
  // Each discard gets a different card, so the card at the front of the view's list tells how many
  // old ones were dropped: kind 4 in first place means that kinds 0 to 3 are gone.
  for (BYTE i = 0; i < MAX_DISCARD; ++i) r.cbDiscardCard[0][i] = CGameRules::IndexToCard(i);
  r.cbDiscardCount[0] = MAX_DISCARD;
  r.cbWeaveCount[2] = 1;
  // The card count and card list of this weave are left empty on purpose. The three cards checked
  // below must therefore be built from the kind and the card.
  r.WeaveItem[2][0] = tagWeaveItem{ACT_DUI, 0x06, 1, 0, 0, {}};
  ASSERT_TRUE(t.Scene(GS_PLAYING, r));
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_SCENE_TURN);
  EXPECT_EQ(t.dlg->GetTimerChair(), 2);
  EXPECT_EQ(CardsInColumns(t.View()), 20);
  // Chair 0 sits at view seat 0: its newest 16 discards.
  const CDiscardCards& discards = t.View().m_DiscardCards[t.dlg->SwitchViewChairID(0)];
  ASSERT_EQ(discards.m_wCardCount, 16);
  EXPECT_EQ(discards.m_cbCards[0], CGameRules::IndexToCard(4));
  EXPECT_EQ(t.dlg->m_cbHuCount[2], 15);  // 对 of 福
  EXPECT_EQ(t.View().m_WeaveCards[t.dlg->SwitchViewChairID(2)][0].m_wCardCount, 3);
  // The drawing chair's hand shows one card apart.
  COpponentHand* hand = t.View().OpponentHand(t.dlg->SwitchViewChairID(2));
  ASSERT_NE(hand, nullptr);
  // Chair 2 holds 19 cards and it is its turn, so they are shown as 18 together and one apart.
  EXPECT_EQ(hand->m_cbCardCount, 18);
  EXPECT_EQ(hand->m_cbDrawnCard, 1);
}

TEST(Scenes, APendingWinKeepsTheOtherBits) {
  ClientHarness t;
  // The win window takes the win bit out of the stored mask. The other bits must stay, since they
  // are offered next if the player declines the win. The countdown runs on the player although the
  // current chair is 0.
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(0, ACT_HU | ACT_DUI | ACT_MAO)));
  EXPECT_TRUE(t.View().m_HuWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->m_cbActionMask, ACT_DUI | ACT_MAO);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
}

TEST(Scenes, AWrongSizeOrStatusChangesNothing) {
  ClientHarness t;
  const tagScenePlay r = Play(0);
  // The size is compared exactly and before the record is read, and an unknown status is refused
  // as well. Neither may leave part of a hand behind, so the histogram has to stay at 0.
  EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, &r, sizeof(r) - 1));
  EXPECT_FALSE(t.dlg->OnGameScene(103, false, &r, sizeof(r)));
  EXPECT_EQ(HistogramTotal(*t.dlg), 0);
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE);
}

// ---- messages --------------------------------------------------------------------------------

class Playing : public ::testing::Test {
 protected:
  // Starts on chair 0's turn with nothing offered. Taking the requests empties the recorder, so
  // the tests see only what they cause themselves.
  void SetUp() override {
    ASSERT_TRUE(t.Scene(GS_PLAYING, Play(0)));
    t.TakeRequests();
  }
  ClientHarness t;
};

TEST(Messages, TheDealOffersTheBankerItsFours) {
  ClientHarness t;
  EXPECT_TRUE(t.Send(SC_GAME_START, Deal(kMe, kMe, ACT_MAO)));
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_OPENING);
  EXPECT_EQ(CardsInColumns(t.View()), 20);
  EXPECT_EQ(t.View().m_cbStockCount, 38);
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  // In the opening phase an answer goes out as CS_OPENING_OPERATE. The same call during play sends
  // CS_OPERATE, so the game status has to be set before the windows can answer.
  t.dlg->OnOperate(ACT_MAO, 0x02);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPENING_OPERATE, {ACT_MAO, 0x02})}));
  // Another chair's question: the player waits.
  EXPECT_TRUE(t.Send(SC_GAME_START, Deal(0, 0, 0)));
  EXPECT_EQ(CardsInColumns(t.View()), 19);
  EXPECT_EQ(t.View().m_cbPleaseWait, 1);
  EXPECT_EQ(t.dlg->GetTimerChair(), 0);
}

TEST_F(Playing, EveryMessageOfAWrongSizeIsRefused) {
  const struct {
    WORD sub;
    std::size_t size;
  } cases[] = {{SC_GAME_START, 50},     {SC_PLAY_START, 37}, {SC_OPERATE_NOTIFY, 19}, {SC_OUT_CARD, 3},
               {SC_SEND_CARD, 24},      {SC_EXTRA_CARD, 3},  {SC_OPERATE_RESULT, 6},  {SC_OPENING_RESULT, 6},
               {SC_OPENING_NOTIFY, 20}, {SC_GAME_END, 139}};
  // Long enough for the largest record plus one byte (140), so the oversized attempts read no
  // memory beyond the buffer.
  const std::vector<BYTE> zeros(200, 0);
  for (const auto& c : cases) {
    EXPECT_FALSE(t.dlg->OnGameCommand(c.sub, zeros.data(), static_cast<WORD>(c.size - 1))) << c.sub;
    EXPECT_FALSE(t.dlg->OnGameCommand(c.sub, zeros.data(), static_cast<WORD>(c.size + 1))) << c.sub;
  }
  EXPECT_FALSE(t.dlg->OnGameCommand(110, zeros.data(), 4));
  // Twenty cards and chair 0 are the state from the setup, which shows that none of the refused
  // messages was partly applied.
  EXPECT_EQ(HistogramTotal(*t.dlg), 20);
  EXPECT_EQ(t.dlg->m_wCurrentUser, 0);
  // The three short messages take longer records.
  const BYTE type[8] = {0xE8, 0x03, 0, 0, 0, 0, 9, 9};
  EXPECT_TRUE(t.dlg->OnGameCommand(SC_GAME_TYPE, type, sizeof(type)));
  EXPECT_EQ(t.dlg->m_dwGameType, 1000u);
  const BYTE choice[6] = {2, 0, 0, 0, 7, 7};
  EXPECT_TRUE(t.dlg->OnGameCommand(SC_TYPE_CHOICE, choice, sizeof(choice)));
  const BYTE banker[3] = {2, 0, 7};
  EXPECT_TRUE(t.dlg->OnGameCommand(SC_BANKER, banker, sizeof(banker)));
  EXPECT_EQ(t.dlg->m_wBankerUser, 2);
}

TEST_F(Playing, OffersOfAPlayedCard) {
  EXPECT_TRUE(t.Send(SC_OPERATE_NOTIFY, tagOperateNotify{0x13, 0, {}}));
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_FALSE(t.View().m_HuWindow.IsWindowVisible());
  // The win is asked first and alone; the 对 bit waits in the stored mask. Declining is therefore a
  // local step that opens the next window, and the server hears only the final answer.
  tagOperateNotify win{0x13, ACT_HU | ACT_DUI, {}};
  win.HuOffer.cbWeaveKind[0] = ACT_JU;
  EXPECT_TRUE(t.Send(SC_OPERATE_NOTIFY, win));
  EXPECT_TRUE(t.View().m_HuWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->m_cbActionMask, ACT_DUI);
  // Declining the win shows the 对 row for the remembered card; nothing is sent.
  EXPECT_EQ(t.dlg->OnOperate(0, 0), 1);
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  BYTE action = 0, card = 0;
  ASSERT_TRUE(t.View().m_ClaimWindow.RowAnswer(0, &action, &card));
  EXPECT_EQ(action, ACT_DUI);
  EXPECT_EQ(card, 0x13);
  EXPECT_TRUE(t.TakeRequests().empty());
  // With 毛 among the rest the four list shows instead.
  win.cbActionMask = ACT_HU | ACT_DUI | ACT_MAO;
  EXPECT_TRUE(t.Send(SC_OPERATE_NOTIFY, win));
  EXPECT_EQ(t.dlg->OnOperate(0, 0), 1);
  ASSERT_TRUE(t.View().m_ClaimWindow.RowAnswer(0, &action, &card));
  EXPECT_EQ(action, ACT_MAO);
  // The four list ignores the played card 0x13 and shows 0x02, which the hand holds four times.
  EXPECT_EQ(card, 0x02);
  EXPECT_TRUE(t.TakeRequests().empty());
  // A claim answers with CS_OPERATE.
  t.dlg->OnOperate(ACT_DUI, 0x13);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {ACT_DUI, 0x13})}));
}

TEST_F(Playing, DrawsIntoTheLastColumnWithRoom) {
  // The no-operate flag: the card is taken, a win is not offered and no
  // countdown starts.
  tagSendCard draw{0x14, {}, ACT_HU, kMe, 1, {}};
  draw.HuOffer.cbWeaveKind[0] = ACT_JU;
  const BYTE stock = t.View().m_cbStockCount;
  EXPECT_TRUE(t.Send(SC_SEND_CARD, draw));
  EXPECT_EQ(CardsInColumns(t.View()), 21);
  EXPECT_EQ(t.dlg->m_cbCardIndex[CGameRules::CardToIndex(0x14)], 1);
  EXPECT_EQ(t.View().m_cbStockCount, stock - 1);
  EXPECT_NE(t.dlg->GetTimerID(), IDI_OPERATE);
  EXPECT_FALSE(t.View().m_HuWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->m_cbActionMask, 0);
  // With all nine columns full the card is counted only.
  for (CCardColumn& column : t.View().m_Columns) {
    // Twelve cards fill a column, so the next draw finds no room in any of the nine. The histogram
    // must still count it, or the hand would be wrong for every later rule check.
    std::vector<BYTE> twelve(12, 0x28);
    column.SetCards(twelve.data(), 12);
  }
  draw.cbCardData = 0x17;
  draw.cbActionMask = 0;
  // With the flag cleared the same message starts the player's countdown, in contrast to the first
  // draw.
  draw.cbNoOperate = 0;
  EXPECT_TRUE(t.Send(SC_SEND_CARD, draw));
  EXPECT_EQ(CardsInColumns(t.View()), 9 * 12);
  EXPECT_EQ(t.dlg->m_cbCardIndex[CGameRules::CardToIndex(0x17)], 1);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
}

TEST_F(Playing, WeavesOfAnotherChairAndOfThePlayer) {
  const WORD seat2 = t.dlg->SwitchViewChairID(2);
  // A 吃 on another chair's card takes two cards from the claimer's hand, so 19 becomes 17, while
  // the weave on the table shows three.
  EXPECT_TRUE(t.Send(SC_OPERATE_RESULT, tagOperateResult{2, 0, ACT_CHI, 0x16}));
  EXPECT_EQ(t.View().OpponentHand(seat2)->m_cbCardCount, 17);
  EXPECT_EQ(t.View().m_WeaveCards[seat2][0].m_wCardCount, 3);
  EXPECT_EQ(t.dlg->m_cbCardCount[2], 17);
  // The player's 吃 of 寿 takes two cards from the columns and the histogram.
  EXPECT_TRUE(t.Send(SC_OPERATE_RESULT, tagOperateResult{kMe, 0, ACT_CHI, 0x26}));
  EXPECT_EQ(CardsInColumns(t.View()), 18);
  EXPECT_EQ(HistogramTotal(*t.dlg), 18);
  EXPECT_EQ(t.dlg->m_cbHuCount[kMe], 5);
  EXPECT_EQ(t.View().m_cbHuCount[1], 5);
  // A seventh weave of a chair is refused and changes nothing.
  for (int i = 1; i < MAX_WEAVE; ++i) EXPECT_TRUE(t.Send(SC_OPENING_RESULT, tagOpeningResult{{2, 0, ACT_KAN, 0x01}}));
  const BYTE hu = t.dlg->m_cbHuCount[2];
  EXPECT_FALSE(t.Send(SC_OPERATE_RESULT, tagOperateResult{2, 0, ACT_DUI, 0x05}));
  EXPECT_EQ(t.dlg->m_cbWeaveCount[2], MAX_WEAVE);
  EXPECT_EQ(t.dlg->m_cbHuCount[2], hu);
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
}

TEST_F(Playing, ACardLeavingTheHandNeverGoesBelowZero) {
  // The counts are unsigned bytes, so taking one from 0 would wrap to 255. The message is still
  // accepted, and the total of 20 shows that no other kind was reduced in its place.
  EXPECT_TRUE(t.Send(SC_OUT_CARD, tagOutCard{kMe, 0x28}));  // not in the hand
  EXPECT_EQ(t.dlg->m_cbCardIndex[CGameRules::CardToIndex(0x28)], 0);
  EXPECT_EQ(HistogramTotal(*t.dlg), 20);
}

TEST_F(Playing, TheEndOfAHandByEndKind) {
  {
    EXPECT_TRUE(t.Send(SC_GAME_END, End(0, INVALID_CHAIR)));
    EXPECT_EQ(t.View().m_cbDrawGame, 1);
    EXPECT_FALSE(t.View().m_ScoreWindow.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  }
  const std::size_t lines = t.dlg->GetChatLines().size();
  // End kind 3 shows no score window but adds to the chat. The number of lines is taken just
  // before, so that only this message can raise it.
  EXPECT_TRUE(t.Send(SC_GAME_END, End(3, INVALID_CHAIR)));
  EXPECT_FALSE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_GT(t.dlg->GetChatLines().size(), lines);
  EXPECT_TRUE(t.Send(SC_GAME_END, End(1, INVALID_CHAIR)));
  EXPECT_TRUE(t.View().m_ScoreWindow.IsWindowVisible());
  // No chair won, so the result has no weaves to show, but the scores must still arrive.
  EXPECT_EQ(t.View().m_ScoreWindow.GetResult().cbWeaveCount, 0);
  const std::int64_t score = t.View().m_ScoreWindow.GetResult().lScore[1];
  EXPECT_EQ(score, 20);
}

// The sound of the end by the player's score and who gave the winning card.
TEST_F(Playing, TheEndSoundsByThePlayersScore) {
  // The sign of the player's own score comes first, and the provider matters only for a loss.
  // Chair 0 is the winner in each case, even where the player scores 20, so the first case shows
  // that the winner's chair does not decide.
  const struct {
    std::int64_t score;
    WORD provider;
    std::vector<std::string> files;
    const char* effect;
  } cases[] = {
      {20, 0, {"Sound\\Orrick\\girl\\胡.mp3"}, nullptr},
      {-10, kMe, {"Sound\\Orrick\\boy\\你放铳达.mp3"}, nullptr},  // chair 0, a boy, won
      {-10, 2, {}, "GAME_LOST"},
      {0, 2, {}, "GAME_END"},
  };
  for (const auto& c : cases) {
    t.dlg->m_PlayedFiles.clear();
    // Played effects are counted from here because they pile up over the loop, while the list of
    // voice files is cleared for each case.
    const std::size_t sounds = t.dlg->GetPlayedSounds().size();
    tagGameEnd end = End(1, 0);
    end.lGameScore[kMe] = c.score;
    end.wProvideChair = c.provider;
    EXPECT_TRUE(t.Send(SC_GAME_END, end));
    EXPECT_EQ(t.dlg->m_PlayedFiles, c.files) << c.score;
    if (c.effect != nullptr) {
      ASSERT_EQ(t.dlg->GetPlayedSounds().size(), sounds + 1);
      EXPECT_NE(t.dlg->GetPlayedSounds().back().find(c.effect), std::string::npos) << t.dlg->GetPlayedSounds().back();
    }
  }
}

// The end of a hand stops the turn and the offers, and switches automatic
// play off.
TEST_F(Playing, TheEndStopsTheTurnAndAutomaticPlay) {
  // OnAutoPlay is a switch: the first call turns automatic play on. The offer after it leaves a
  // win window and a stored mask, so the end of the hand has something of each kind to clear.
  t.dlg->OnAutoPlay();
  tagOperateNotify win{0x13, ACT_HU | ACT_DUI, {}};
  ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, win));
  ASSERT_TRUE(t.Send(SC_GAME_END, End(1, kMe)));
  EXPECT_EQ(t.dlg->m_bAutoPlay, 0);
  EXPECT_EQ(t.View().m_cbAutoPlayState, 0);
  EXPECT_FALSE(t.View().m_btAutoPlay.IsWindowEnabled());
  EXPECT_EQ(t.dlg->m_cbActionMask, 0);
  EXPECT_EQ(t.dlg->m_wBankerUser, INVALID_CHAIR);
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_EQ(t.View().m_cbPleaseWait, 0);
  EXPECT_EQ(t.View().m_cbChooseCard, 0);
  // The start countdown instead, and the start button.
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  EXPECT_TRUE(t.TakeRequests().empty());
}

// The banker chooses the game type with the view's buttons; the server's
// type with the start flag readies the banker only.
TEST(Messages, TheBankerChoosesTheGameType) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_FREE, Free(kMe)));
  t.TakeRequests();
  EXPECT_TRUE(t.Send(SC_TYPE_CHOICE, tagTypeChoice{0, 1}));
  EXPECT_FALSE(t.View().m_btTypeA.IsWindowVisible()) << "another chair chooses";
  EXPECT_TRUE(t.Send(SC_TYPE_CHOICE, tagTypeChoice{kMe, 1}));
  ASSERT_TRUE(t.View().m_btTypeA.IsWindowVisible() && t.View().m_btTypeB.IsWindowVisible());
  EXPECT_EQ(t.View().m_cbChooseTypePrompt, 1);
  // Sends what a real button click would send to its parent, so the view's own command handling is
  // part of the test.
  t.View().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TYPE_A, BN_CLICKED),
                       reinterpret_cast<LPARAM>(t.View().m_btTypeA.GetSafeHwnd()));
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_GAME_TYPE, {0xE8, 0x03, 0, 0})}));
  EXPECT_EQ(t.dlg->m_dwGameType, 1000u);
  EXPECT_FALSE(t.View().m_btTypeA.IsWindowVisible() || t.View().m_btTypeB.IsWindowVisible());
  EXPECT_EQ(t.View().m_cbChooseTypePrompt, 0);
  // Choosing a type does not make the banker ready. That waits for the server to send the type
  // back with the start flag.
  EXPECT_TRUE(t.Send(SC_GAME_TYPE, tagGameType{1000, 1}));
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{kReady}));
  EXPECT_EQ(t.View().m_cbShowGameType, 1);
  // Another chair's client is not readied by the start flag.
  EXPECT_TRUE(t.Send(SC_BANKER, tagBanker{0}));
  EXPECT_TRUE(t.Send(SC_GAME_TYPE, tagGameType{1001, 1}));
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_EQ(t.dlg->m_dwGameType, 1001u);
}

// The single request is the table switch: no ready request is mixed in, although the hand has just
// ended.
TEST(Messages, ARoomOfKind4SwitchesTablesAtTheEnd) {
  ClientHarness t({.tableKind = 4});
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(0)));
  t.TakeRequests();
  EXPECT_TRUE(t.Send(SC_GAME_END, End(1, INVALID_CHAIR)));
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{kSwitch}));
}

// ---- countdowns and automatic play ---------------------------------------------------------

TEST_F(Playing, AutomaticPlayPlaysTheBottomCardOfTheRightMostColumn) {
  // The player draws with a win offered; the countdown runs out.
  tagSendCard draw{0x14, {}, ACT_HU, kMe, 0, {}};
  draw.HuOffer.cbWeaveKind[0] = ACT_JU;
  EXPECT_TRUE(t.Send(SC_SEND_CARD, draw));
  CCardColumn& last = t.View().m_Columns[8];
  ASSERT_GT(last.GetCardCount(), 0);
  // Read before the countdown runs out, since the play removes this card from the column.
  const BYTE bottom = last.GetCard(last.GetCardCount() - 1);
  t.dlg->OnSeatTimer(kMe, 0, IDI_OPERATE);
  t.host.Pump();
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OUT_CARD, {bottom})}));
  EXPECT_EQ(t.dlg->m_bAutoPlay, 1);
  EXPECT_EQ(t.View().m_cbAutoPlayState, 1);
  // From now on the first tick of the player's turn plays.
  EXPECT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0x24, {}, 0, kMe, 0, {}}));
  // With 29 seconds left the card goes out at once, where a player without automatic play would
  // still have time to choose.
  t.dlg->OnSeatTimer(kMe, 29, IDI_OPERATE);
  const auto sent = t.TakeRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sub, CS_OUT_CARD);
}

// What a countdown 202 running out does by whose turn it is and what was
// offered: only the player's own turn switches automatic play on.
TEST(Countdowns, ATimeOutActsByTheTurnAndTheOffer) {
  // Describes one state of the table and what a timeout must do there. The setup is a function
  // because each case sends its own messages to a new client.
  struct Case {
    const char* what;
    std::function<void(ClientHarness&)> setUp;
    WORD timerChair;
    std::vector<SentRequest> sent;
    BYTE autoPlay;
  };
  // A failed ASSERT inside this function only leaves the function, not the test. The checks of the
  // timer's chair and number in the loop catch a setup that did not finish.
  const auto playing = [](ClientHarness& t) { ASSERT_TRUE(t.Scene(GS_PLAYING, Play(0))); };
  const Case cases[] = {
      {"the player's own turn: the bottom card of the right-most column",
       [&](ClientHarness& t) {
         playing(t);
         ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0x14, {}, 0, kMe, 0, {}}));
       },
       kMe, {Data(CS_OUT_CARD, {0x14})}, 1},
      {"a claim on chair 0's card: a pass",
       [&](ClientHarness& t) {
         playing(t);
         ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, tagOperateNotify{0x13, ACT_DUI, {}}));
       },
       kMe, {Data(CS_OPERATE, {0, 0})}, 0},
      {"the opening question: a pass in the opening phase",
       [&](ClientHarness& t) { ASSERT_TRUE(t.Send(SC_GAME_START, Deal(0, kMe, ACT_MAO))); }, kMe,
       {Data(CS_OPENING_OPERATE, {0, 0})}, 0},
      {"chair 2's turn: nothing", [&](ClientHarness& t) {
         playing(t);
         ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0, {}, 0, 2, 0, {}}));
       }, 2, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientHarness t;
    c.setUp(t);
    t.TakeRequests();
    ASSERT_EQ(t.dlg->GetTimerChair(), c.timerChair);
    ASSERT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
    // Calls the countdown's last step directly with 0 seconds, so the test does not wait. The pump
    // then delivers what was posted before the requests are read.
    EXPECT_TRUE(t.dlg->OnSeatTimer(c.timerChair, 0, IDI_OPERATE));
    t.host.Pump();
    EXPECT_EQ(t.TakeRequests(), c.sent);
    EXPECT_EQ(t.dlg->m_bAutoPlay, c.autoPlay);
    EXPECT_EQ(t.View().m_cbAutoPlayState, c.autoPlay);
    // A play flag left on the last column would let a later right click play a second card in the
    // same turn.
    EXPECT_EQ(t.View().m_Columns[8].m_cbPlayFlag, 0);
  }
}

TEST_F(Playing, AutomaticPlayTakesTheRightMostColumnHoldingCards) {
  t.dlg->OnAutoPlay();
  ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0x14, {}, 0, kMe, 0, {}}));
  // Columns 6 to 8 emptied: column 5's bottom card goes at the first tick.
  for (int i = 6; i < kHandColumns; ++i) t.View().m_Columns[i].SetCards(nullptr, 0);
  CCardColumn& column = t.View().m_Columns[5];
  ASSERT_GT(column.GetCardCount(), 0);
  const BYTE bottom = column.GetCard(column.GetCardCount() - 1);
  const BYTE count = column.GetCardCount();
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 30, IDI_OPERATE));
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OUT_CARD, {bottom})}));
  EXPECT_EQ(column.GetCardCount(), count - 1);
  // Switched off, the ticks only count down.
  t.dlg->OnAutoPlay();
  ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0x24, {}, 0, kMe, 0, {}}));
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 29, IDI_OPERATE));
  EXPECT_TRUE(t.TakeRequests().empty());
}

TEST_F(Playing, The202WarningIsThePlayersOwnInItsLastThreeSeconds) {
  const struct {
    WORD chair;
    UINT seconds;
    bool warns;
  } cases[] = {{kMe, 3, true}, {kMe, 1, true}, {kMe, 4, false}, {2, 2, false}, {0, 1, false}};
  for (const auto& c : cases) {
    // Sounds add up over the cases, so each case compares with the count just before its own tick.
    const std::size_t before = t.dlg->GetPlayedSounds().size();
    EXPECT_TRUE(t.dlg->OnSeatTimer(c.chair, c.seconds, IDI_OPERATE));
    EXPECT_EQ(t.dlg->GetPlayedSounds().size(), before + (c.warns ? 1 : 0)) << c.chair << " " << c.seconds;
  }
  ClientHarness watcher({.watching = true});
  ASSERT_TRUE(watcher.Scene(GS_PLAYING, Play(kMe), true));
  EXPECT_TRUE(watcher.dlg->OnSeatTimer(kMe, 2, IDI_OPERATE));
  EXPECT_TRUE(watcher.dlg->GetPlayedSounds().empty());
}

TEST_F(Playing, CountdownsOfOtherChairsAnd201NeverAct) {
  EXPECT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0, {}, 0, 2, 0, {}}));
  t.dlg->OnSeatTimer(2, 0, IDI_OPERATE);
  // Countdown 201 reports false even on the player's own chair and even at 0 seconds. It shows
  // whose turn a restored table is in but neither warns nor plays.
  EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 0, IDI_SCENE_TURN));
  EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 2, IDI_SCENE_TURN));
  t.host.Pump();
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_EQ(t.dlg->m_bAutoPlay, 0);
  EXPECT_TRUE(t.dlg->GetPlayedSounds().empty());
}

TEST_F(Playing, ARightClickedCardIsPlayedOrReturnsToItsColumn) {
  // Column 0's bottom card, right-clicked while the columns still take a
  // play but it is chair 0's turn: the card comes back to column 0.
  t.dlg->EnableOutCard();
  CCardColumn& column = t.View().m_Columns[0];
  const std::vector<BYTE> before = Cards(column);
  ASSERT_GE(before.size(), 2u);
  const auto rightClickBottom = [&] {
    // The bottom card starts one step per card above it and is not covered, so 40 pixels further
    // down is inside its face whatever the step. The position is worked out again for each click.
    wnd::InjectClick(column.GetSafeHwnd(), 10, column.GetStep() * (column.GetCardCount() - 1) + 40, 1, false);
    t.host.Pump();
  };
  rightClickBottom();
  // The column removes a card as soon as it is right-clicked, so the dialog must hand it back when
  // the turn is another chair's. The sorted column then looks exactly as before.
  EXPECT_EQ(Cards(column), before);
  EXPECT_EQ(CardsInColumns(t.View()), 20);
  EXPECT_TRUE(t.TakeRequests().empty());
  // On the player's own turn the card is played; the histogram waits for
  // the server's SC_OUT_CARD.
  ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{0x14, {}, 0, kMe, 0, {}}));
  rightClickBottom();
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OUT_CARD, {before.back()})}));
  EXPECT_EQ(column.GetCardCount(), before.size() - 1);
  // The 20 cards and the drawn one are still counted, because the histogram changes when the
  // server confirms the play and not when it is asked for. Reducing it here too would take the
  // card twice.
  EXPECT_EQ(HistogramTotal(*t.dlg), 21);
  EXPECT_EQ(t.View().m_Columns[8].m_cbPlayFlag, 0) << "no second play";
}

TEST(Countdowns, TheStartCountdownClosesOnlyForItsOwnPlayer) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_FREE, Free(0)));
  // The countdown of another chair reaching 0 must not close this player's window.
  EXPECT_FALSE(t.dlg->OnSeatTimer(2, 0, IDI_START_GAME));
  t.host.Pump();
  EXPECT_TRUE(t.dlg->GetSafeHwnd() && t.dlg->IsWindowVisible());
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 3, IDI_START_GAME));
  EXPECT_FALSE(t.dlg->GetPlayedSounds().empty());  // the warning
  EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 0, IDI_START_GAME));
  t.host.Pump();
  // The handle is tested first because the window may already be gone after closing.
  EXPECT_FALSE(t.dlg->GetSafeHwnd() && t.dlg->IsWindowVisible());
}

// Calls each way of acting in turn, including both countdowns at 0. A watcher must send nothing,
// and the start countdown must not close its window either.
TEST(Countdowns, AWatcherSendsNothing) {
  ClientHarness t({.watching = true});
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(kMe), true));
  t.dlg->OnSeatTimer(kMe, 0, IDI_OPERATE);
  t.dlg->OnSeatTimer(kMe, 0, IDI_START_GAME);
  t.dlg->OnOperate(ACT_DUI, 0x13);
  t.dlg->OnOutCard(0x02);
  t.dlg->OnStart();
  t.host.Pump();
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_TRUE(t.dlg->GetSafeHwnd() != nullptr);
}

// ---- voices --------------------------------------------------------------------------------

TEST_F(Playing, VoicesByGenderAndTheSoundSwitch) {
  // Chair 2 is a boy, chair 1 (the player) a girl.
  EXPECT_TRUE(t.Send(SC_OUT_CARD, tagOutCard{kMe, 0x15}));
  ASSERT_FALSE(t.dlg->m_PlayedFiles.empty());
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Orrick\\girl\\作.mp3");
  t.dlg->m_PlayedFiles.clear();
  EXPECT_TRUE(t.Send(SC_OPERATE_RESULT, tagOperateResult{2, 0, ACT_KAN, 0x01}));
  // A 坎 has no word: the folder alone, which plays nothing.
  ASSERT_EQ(t.dlg->m_PlayedFiles.size(), 1u);
  EXPECT_EQ(t.dlg->m_PlayedFiles[0], "Sound\\Orrick\\boy\\");
  t.dlg->m_PlayedFiles.clear();
  // The switch silences cards and weaves, but the voice at the end of a hand plays regardless. The
  // list was cleared before, so the single entry at the end can only come from the end message.
  t.dlg->EnableSound(false);
  EXPECT_TRUE(t.Send(SC_OUT_CARD, tagOutCard{2, 0x01}));
  EXPECT_TRUE(t.Send(SC_OPERATE_RESULT, tagOperateResult{2, 0, ACT_DUI, 0x01}));
  EXPECT_TRUE(t.dlg->m_PlayedFiles.empty());
  EXPECT_TRUE(t.Send(SC_GAME_END, End(1, INVALID_CHAIR)));  // the player scored 20
  EXPECT_EQ(t.dlg->m_PlayedFiles, (std::vector<std::string>{"Sound\\Orrick\\girl\\胡.mp3"}));
}

}  // namespace
}  // namespace orrick::apptest
