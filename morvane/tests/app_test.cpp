// Morvane's program: the dialog seated at a table of four (the player in
// chair 2) for its countdowns, the exchange, the handlers and their
// refusals, voices and music; and the demo table played through the program,
// its record saved and replayed to the same final hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong/controls/OptionDialog.h"
#include "morvane/tests/AppHarness.h"
#include "common/testing/Canvas.h"
#include "platform/frame/testing/TableRun.h"
#include "platform/frame/testing/TempDir.h"
#include "win/surface.h"

namespace morvane::test {
namespace {

// 123456万 234条 66条 89条 and 八万 drawn: the banker's deal.
const std::vector<BYTE> kDeal = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x12, 0x13, 0x14, 0x16, 0x16, 0x18, 0x19, 0x08};

tagGameStart Deal(WORD banker = kMe, WORD current = kMe, BYTE mask = 0) {
  tagGameStart r{};
  r.wBankerUser = banker;
  r.wCurrentUser = current;
  r.cbActionMask = mask;
  std::copy(kDeal.begin(), kDeal.end(), r.cbTileData);
  return r;
}

tagSendCard Draw(BYTE tile, WORD chair, BYTE mask = 0) { return tagSendCard{tile, mask, chair, 0}; }

tagPlayerHu MyWin(BYTE tile) {
  tagPlayerHu r{};
  r.cbHuTile = tile;
  r.cbWinFlag[kMe] = 1;
  r.lScoreChange[kMe] = 30;
  r.wProvideUser = kMe;
  r.wVoiceUser = kMe;
  return r;
}

std::vector<SentRequest> Out(BYTE tile) { return {Data(CS_OUT_CARD, {tile})}; }

TEST(MorvaneDialog, DiscardPaths) {
  Harness t;
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal()));
  t.TakeRequests();
  for (const BYTE tile : {BYTE{0}, BYTE{0x29}}) {
    t.dlg->OnOutCard(tile);
    EXPECT_TRUE(t.TakeRequests().empty()) << "a tile not held: " << int(tile);
  }
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  // The rob-gang wait refuses a discard with its line.
  t.dlg->m_cbRobGangWait = 1;
  t.dlg->OnOutCard(0x08);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_NE(t.Chat().find("正在等待被抢杠过程中,请稍后!"), std::string::npos);
  t.dlg->m_cbRobGangWait = 0;
  t.dlg->OnOutCard(0x08);
  EXPECT_EQ(t.TakeRequests(), Out(0x08));
  EXPECT_EQ(t.dlg->m_cbTileIndex[CGameRules::TileToIndex(0x08)], 0);
  // Another chair's turn, or watching: nothing.
  t.dlg->OnOutCard(0x01);
  EXPECT_TRUE(t.TakeRequests().empty());
  Harness w({.watching = true});
  ASSERT_TRUE(w.Msg(SC_GAME_START, Deal()));
  w.dlg->OnOutCard(0x08);
  w.dlg->OnTrustee();
  w.dlg->OnOperate(ACT_PENG, 0x16);
  w.dlg->OnGameType1000();
  w.dlg->OnExchangeConfirm();
  EXPECT_TRUE(w.TakeRequests().empty());
}

// The countdowns on virtual time: only my own act; a win makes them short.
TEST(MorvaneDialog, Countdowns) {
  {
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(0, 0)));
    t.TakeRequests();
    // Three own time-outs of claim offers: trustee on at the third.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{0, 0x16, ACT_PENG}));
      t.dlg->OnSeatTimer(kMe, 0, IDT_OPERATE);
    }
    EXPECT_EQ(t.dlg->m_bTrustee, 1);
    EXPECT_NE(t.Chat().find("由于您多次超时，切换为“系统托管”模式."), std::string::npos);
    auto sent = t.TakeRequests();
    EXPECT_EQ(sent, (std::vector<SentRequest>{Data(CS_OPERATE, {0, 0}), Data(CS_OPERATE, {0, 0}),
                                              Data(CS_TRUSTEE, {1}), Data(CS_OPERATE, {0, 0})}));
    EXPECT_EQ(t.dlg->m_wTimeOutCount, 0) << "toggling resets the count";
    // Trustee acts at the first tick and takes a win offered.
    ASSERT_TRUE(t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{0, 0x16, ACT_HU | ACT_PENG}));
    t.dlg->OnSeatTimer(kMe, 19, IDT_OPERATE);
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {ACT_HU, 0x16})}));
    // Another chair's countdown acts for nobody.
    ASSERT_TRUE(t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{0, 0x16, ACT_PENG}));
    t.dlg->OnSeatTimer(1, 0, IDT_OPERATE);
    EXPECT_TRUE(t.TakeRequests().empty());
  }
  {
    // After a win: the drawn tile goes at 1 s, a hu offer wins again, a gang
    // offer gives 10 s.
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal()));
    t.dlg->OnOutCard(0x08);
    ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{kMe, 0x08}));
    ASSERT_TRUE(t.Msg(SC_PLAYER_HU, MyWin(0x17)));
    EXPECT_EQ(t.dlg->m_cbWon, 1);
    EXPECT_EQ(t.View().m_HandControl.m_cbWon, 1);
    t.TakeRequests();
    ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x27, kMe)));
    EXPECT_EQ(t.dlg->GetTimerLeft(), 1u);
    t.dlg->OnOutCard(0x01);
    EXPECT_TRUE(t.TakeRequests().empty()) << "only the drawn tile may go";
    t.host.RunFor(1500);
    EXPECT_EQ(t.TakeRequests(), Out(0x27));
    ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{kMe, 0x27}));
    ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x17, kMe, ACT_HU)));
    t.host.RunFor(1500);
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {ACT_HU, 0x17})}));
    ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x16, kMe, ACT_GANG)));
    EXPECT_EQ(t.dlg->GetTimerLeft(), 10u);
  }
  {
    // The start countdown warns at 5 ... 1 and closes at 0; another chair's
    // or a watcher's closes nothing.
    Harness t;
    t.dlg->m_PlayedFiles.clear();
    for (UINT s : {6u, 5u, 1u}) EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, s, IDT_START));
    EXPECT_EQ(std::count(t.dlg->m_PlayedFiles.begin(), t.dlg->m_PlayedFiles.end(), "MJSOUND\\GAME_WARN.mp3"), 2);
    EXPECT_TRUE(t.dlg->OnSeatTimer(1, 0, IDT_START));
    t.host.Pump();
    EXPECT_TRUE(t.dlg->IsWindowVisible());
    Harness w({.watching = true});
    EXPECT_TRUE(w.dlg->OnSeatTimer(kMe, 0, IDT_START));
    w.host.Pump();
    EXPECT_TRUE(w.dlg->GetSafeHwnd() != nullptr);
    EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 0, IDT_START));
  }
}

// The exchange: the automatic choice takes the three lowest of the first
// suit holding three, confirm sends them and shows them in my display.
TEST(MorvaneDialog, Exchange) {
  Harness t;
  tagExchangeStart r{};
  r.cbDieA = 5;
  r.cbDieB = 2;
  r.wBankerUser = 0;
  r.wCurrentUser = 0;
  const BYTE tiles[13] = {0x01, 0x02, 0x11, 0x12, 0x13, 0x15, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27};
  std::copy(std::begin(tiles), std::end(tiles), r.cbTileData);
  r.cbTileCount = 13;
  ASSERT_TRUE(t.Msg(SC_EXCHANGE_START, r));
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_EXCHANGE);
  // Die 5 breaks the side opposite the banker: 53 tiles from chair 2's back.
  EXPECT_EQ(t.dlg->m_Wall.BackChair(), 2);
  EXPECT_EQ(t.dlg->m_Wall.Left(), 55);
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_EXCHANGE);
  t.host.RunFor(16000);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_EXCHANGE, {0x11, 0x12, 0x13})}));
  EXPECT_EQ(std::vector<BYTE>(t.View().m_OwnExchange.m_cbTiles, t.View().m_OwnExchange.m_cbTiles + 3),
            (std::vector<BYTE>{0x11, 0x12, 0x13}));
  EXPECT_EQ(t.dlg->m_cbTileIndex[CGameRules::TileToIndex(0x11)], 0);
  EXPECT_NE(t.Chat().find("选牌完成，请等待其他玩家换牌."), std::string::npos);
  // A code outside 1 to 6 keeps the direction and is recorded.
  t.View().SetExchangeDirection(3);
  const DWORD before = t.View().m_dwExchangeDirection;
  ASSERT_TRUE(t.Msg(SC_EXCHANGE_RESULT, tagExchangeResult{9}));
  EXPECT_EQ(t.View().m_dwExchangeDirection, before);
  EXPECT_EQ(t.dlg->Replay().Recorder().Record().Header().wExchangeCode, 9);
}

// Handlers by table: each record's effect, and records one byte off refused
// with nothing changed.
TEST(MorvaneDialog, Handlers) {
  {
    // A draw of tile 0 moves the turn and flushes the pending discard, but
    // takes nothing from the wall.
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal()));
    t.dlg->OnOutCard(0x08);
    ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{kMe, 0x08}));
    const int left = t.dlg->m_Wall.Left();
    ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0, 3)));
    EXPECT_EQ(t.dlg->m_Wall.Left(), left);
    EXPECT_EQ(t.dlg->m_wCurrentUser, 3);
    EXPECT_EQ(t.dlg->m_cbDiscardCount[kMe], 1);
    // Code 0 keeps the pending discard; a peng then a fill in place.
    ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{3, 0x16}));
    ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{kMe, 3, 0, 0}));
    EXPECT_EQ(t.dlg->m_wOutTileUser, 3);
    ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{kMe, 3, ACT_PENG, 0x16}));
    EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 1);
    EXPECT_EQ(t.dlg->m_cbTileIndex[CGameRules::TileToIndex(0x16)], 0);
    ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{kMe, kMe, ACT_GANG, 0x16}));
    EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 1) << "the peng became the gang";
    EXPECT_EQ(t.dlg->m_MeldItems[kMe][0].cbKind, ACT_GANG);
    EXPECT_EQ(t.dlg->m_dwExposedGangs[kMe], 1u);
    // A fifth meld is refused.
    for (BYTE tile : {0x21, 0x22, 0x23})
      ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{1, 0, ACT_PENG, tile}));
    EXPECT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{1, 0, ACT_PENG, 0x24}));
    EXPECT_FALSE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{1, 0, ACT_PENG, 0x25}));
    EXPECT_EQ(t.dlg->m_cbMeldCount[1], 4);
  }
  {
    // Dice with no frames show their faces without the rolling timer.
    Harness t;
    tagExchangeDice dice{};
    dice.wBankerUser = dice.wCurrentUser = 0;
    dice.cbDieA = 3;
    dice.cbDieB = 6;
    dice.cbSeconds = 2;
    dice.wFrames = 0;
    ASSERT_TRUE(t.Msg(SC_EXCHANGE_DICE, dice));
    EXPECT_EQ(t.View().m_cbDiceShown, 1);
    EXPECT_EQ(t.View().m_cbDiceRolling, 0);
    EXPECT_EQ(t.dlg->GetGameStatus(), GS_OPENING_DICE);
    ASSERT_TRUE(t.Msg(SC_EXCHANGE_WAIT, tagExchangeWait{2, 4, 1, 0}));
    t.host.RunFor(3000);
    EXPECT_EQ(t.View().m_cbDiceRolling, 0);
  }
  {
    // A 56th discard refuses the draw that would file it.
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(0, 0)));
    t.dlg->m_cbDiscardCount[1] = MAX_DISCARD;
    ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{1, 0x05}));
    EXPECT_FALSE(t.Msg(SC_SEND_CARD, Draw(0x11, 2)));
    EXPECT_EQ(t.dlg->m_cbDiscardCount[1], MAX_DISCARD);
  }
  {
    // The free scene: a non-chooser sends game type 0, the chooser nothing,
    // a watcher nothing.
    for (const WORD chooser : {WORD{1}, kMe}) {
      Harness t;
      tagSceneFree free{};
      free.wChooserUser = chooser;
      ASSERT_TRUE(t.Scene(GS_FREE, free));
      const auto sent = t.TakeRequests();
      if (chooser == kMe)
        EXPECT_TRUE(sent.empty());
      else
        EXPECT_EQ(sent, (std::vector<SentRequest>{Data(CS_GAME_TYPE, {0, 0, 0, 0})}));
    }
    Harness w({.watching = true});
    ASSERT_TRUE(w.Scene(GS_FREE, tagSceneFree{{}, 1, {}, {}}));
    EXPECT_TRUE(w.TakeRequests().empty());
  }
  {
    // The end sound by the sign of my score.
    for (const std::int64_t score : {5, 0, -5}) {
      Harness t;
      tagGameEnd end{};
      end.lGameScore[kMe] = score;
      t.dlg->m_PlayedFiles.clear();
      ASSERT_TRUE(t.Msg(SC_GAME_END, end));
      ASSERT_FALSE(t.dlg->m_PlayedFiles.empty());
      EXPECT_EQ(t.dlg->m_PlayedFiles.back(), score > 0   ? "MJSOUND\\GAME_WIN.mp3"
                                              : score < 0 ? "MJSOUND\\GAME_LOST.mp3"
                                                          : "MJSOUND\\GAME_END.mp3");
      EXPECT_TRUE(t.View().m_ScoreSummary.IsVisible());
    }
  }
  {
    // Sizes one byte off either way are refused and change nothing.
    Harness t;
    const std::vector<BYTE> big(700, 0);
    const struct {
      WORD sub;
      WORD size;
    } messages[] = {{SC_GAME_START, 32},      {SC_OUT_CARD, 3},        {SC_SEND_CARD, 5},
                    {SC_OPERATE_RESULT, 6},   {SC_GAME_END, 596},      {SC_PLAYER_HU, 466},
                    {SC_EXCHANGE_START, 34},  {SC_EXCHANGE_DICE, 21},  {SC_EXCHANGE_WAIT, 5}};
    for (const auto& m : messages)
      for (const int d : {-1, 1}) {
        EXPECT_FALSE(t.dlg->OnGameCommand(m.sub, big.data(), static_cast<WORD>(m.size + d))) << m.sub << " " << d;
      }
    EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE);
    EXPECT_EQ(t.dlg->m_wBankerUser, INVALID_CHAIR);
    EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, big.data(), 399));
  }
}

// Voices by gender and letter, the two hu voices, fa-cai, and the switch.
TEST(MorvaneDialog, VoicesAndEffects) {
  Harness t;
  auto last = [&t] { return t.dlg->m_PlayedFiles.empty() ? std::string() : t.dlg->m_PlayedFiles.back(); };
  t.dlg->m_wOutTileUser = 0;  // a man
  t.dlg->PlayTileVoice(0x25);
  EXPECT_TRUE(last() == "MJSOUND\\B_T_5_1.mp3" || last() == "MJSOUND\\B_T_5_2.mp3") << last();
  t.dlg->m_wOutTileUser = 1;  // a woman
  t.dlg->PlayTileVoice(0x13);
  EXPECT_TRUE(last() == "MJSOUND\\S_3_1.mp3" || last() == "MJSOUND\\S_3_2.mp3") << last();
  t.dlg->m_wVoiceUser = 1;
  t.dlg->m_LastHu.wProvideUser = 0;
  t.dlg->m_LastHu.wVoiceUser = 1;
  t.dlg->PlayActionVoice(ACT_HU);
  EXPECT_EQ(last(), "MJSOUND\\A_FANG_HU.mp3");
  t.dlg->m_wVoiceUser = 0;
  t.dlg->m_LastHu.wProvideUser = t.dlg->m_LastHu.wVoiceUser = 0;
  t.dlg->PlayActionVoice(ACT_HU);
  EXPECT_EQ(last(), "MJSOUND\\B_CHI_HU.mp3");
  t.dlg->PlayActionVoice(ACT_FILL);
  EXPECT_EQ(last(), "MJSOUND\\B_FILL.mp3");
  ASSERT_TRUE(t.Msg(SC_FACAI_VOICE, tagFacaiVoice{kMe}));
  EXPECT_EQ(last(), "MJSOUND\\B_FA_CAI.mp3");
  const std::size_t played = t.dlg->m_PlayedFiles.size();
  ASSERT_TRUE(t.Msg(SC_FACAI_VOICE, tagFacaiVoice{1}));
  EXPECT_EQ(t.dlg->m_PlayedFiles.size(), played) << "another chair's plays nothing";
  // Sound off: voices silent, the warning still sounds.
  t.dlg->EnableSound(false);
  t.dlg->PlayTileVoice(0x25);
  t.dlg->PlayActionVoice(ACT_PENG);
  EXPECT_EQ(t.dlg->m_PlayedFiles.size(), played);
  t.dlg->OnSeatTimer(kMe, 3, IDT_START);
  EXPECT_EQ(last(), "MJSOUND\\GAME_WARN.mp3");
  // The start sound has its ".mp3".
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal()));
  EXPECT_EQ(last(), "MJSOUND\\GAME_START.mp3");
}

TEST(MorvaneDialog, Music) {
  Harness t;
  EXPECT_EQ(t.dlg->m_nBackMusic, 0) << "off unless the profile says on";
  EXPECT_FALSE(t.dlg->IsMusicPlaying());
  t.dlg->ResetGameClient();
  t.host.AnswerNextModal([&](HWND d) {
    t.host.Click(GetDlgItem(d, mahjong::IDC_BACK_MUSIC), 3, 3);
    t.host.Pump();
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_TRUE(t.dlg->IsMusicPlaying());
  EXPECT_EQ(t.dlg->m_nMusicOption, 1);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GlobalOptionBG", "PlayNativeBGSound", -1), 1);
  t.dlg->ResetGameClient();
  EXPECT_EQ(t.dlg->m_nMusicOption, 1) << "a new hand keeps the option as it plays";
  t.host.AnswerNextModal([&](HWND d) {
    t.host.Click(GetDlgItem(d, mahjong::IDC_BACK_MUSIC), 3, 3);
    t.host.Pump();
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_FALSE(t.dlg->IsMusicPlaying());
}

// The live seats: a level outside 1 to 40 is not drawn; with no current
// seat the turn arrow points at the seat that counts down.
TEST(MorvaneView, LiveSeats) {
  Harness t;
  CGameClientView& v = t.View();
  CRect client;
  v.GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  auto draw = [&] {
    auto c = std::make_unique<tctest::Canvas>(w, h);
    v.DrawTableView(&c->dc, w, h);
    return c;
  };
  auto differ = [](const tctest::Canvas& a, const tctest::Canvas& b, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  };
  WORD chairOf[4] = {};
  for (WORD chair = 0; chair < 4; ++chair) chairOf[t.dlg->SwitchViewChairID(chair)] = chair;
  auto level = [&](DWORD value) {
    tagUserData user = *t.dlg->GetUserData(chairOf[0]);
    user.dwLevel = value;
    t.dlg->OnLinkUserEnter(user);
    return draw();
  };
  const CPoint face = v.FacePoint[0];
  const CRect levelBox(face.x + 80, face.y + 38, face.x + 125, face.y + 58);
  const auto zero = level(0), forty = level(40), over = level(41);
  EXPECT_EQ(differ(*zero, *over, levelBox), 0) << "0 and 41 both draw nothing";
  EXPECT_GT(differ(*zero, *forty, levelBox), 10) << "40 is drawn";

  // The arrow: no current seat, seat 3's countdown: left of the clock.
  v.SetCurrentUser(kNoSeat);
  t.dlg->SetGameTimer(chairOf[1], IDT_OPERATE, 20);
  const auto right = draw();
  t.dlg->SetGameTimer(chairOf[3], IDT_OPERATE, 20);
  const auto left = draw();
  // The clock is 72 pixels wide at the middle, the side arrows' cells 40.
  const CRect leftOfClock(w / 2 - 80, h / 2 - 45, w / 2 - 37, h / 2 + 3);
  const CRect rightOfClock(w / 2 + 37, h / 2 - 45, w / 2 + 80, h / 2 + 3);
  EXPECT_GT(differ(*left, *right, leftOfClock), 20);
  EXPECT_GT(differ(*left, *right, rightOfClock), 20);
  // Left of the clock the arrow of seat 3 shows, right of it nothing of it.
  const auto none = [&] {
    t.dlg->KillGameTimer(IDT_OPERATE);
    return draw();
  }();
  EXPECT_GT(differ(*left, *none, leftOfClock), 20);
  EXPECT_EQ(differ(*left, *none, rightOfClock), 0);

  // A seat with an action and the last discard shows only the action.
  v.SetOutTileInfo(1, 0x15);
  const auto discard = draw();
  v.SetUserAction(1, ACT_PENG);
  const auto both = draw();
  v.SetOutTileInfo(kNoSeat, 0);
  const auto action = draw();
  EXPECT_GT(discard->Diff(*both), 100);
  EXPECT_EQ(both->Diff(*action), 0);
}

// The view's timers the dialog starts: the ready icon blinks every 300 ms
// while a hint exists and stops without one; a second after the exchange
// is shown the dice and the exchange marks go.
TEST(MorvaneView, TimersTheDialogStarts) {
  Harness t;
  CGameClientView& v = t.View();
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal()));
  ASSERT_EQ(t.dlg->m_cbTingPossible, 1) << "discarding 八万 leaves the hand waiting on 七条";
  v.m_dwTingIconFrame = 0;
  t.host.RunFor(300);
  EXPECT_EQ(v.m_dwTingIconFrame, 2u);
  t.host.RunFor(300);
  EXPECT_EQ(v.m_dwTingIconFrame, 0u);
  const BYTE scattered[] = {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x09, 0x19, 0x29, 0x15};
  std::memset(t.dlg->m_cbTileIndex, 0, sizeof(t.dlg->m_cbTileIndex));
  for (BYTE tile : scattered) ++t.dlg->m_cbTileIndex[CGameRules::TileToIndex(tile)];
  t.dlg->UpdateTingState(false);
  EXPECT_EQ(v.m_cbTingAvailable, 0);
  t.host.RunFor(900);
  EXPECT_EQ(v.m_dwTingIconFrame, 0u) << "stopped";

  v.SetDiceState(1, 0);
  v.SetExchangeChosen(1, 1);
  v.m_cbFlightShown = 1;
  t.dlg->OnExchangeShown();
  EXPECT_EQ(v.m_cbExchangeChosen[1], 0) << "the marks are cleared at once";
  t.host.RunFor(900);
  EXPECT_EQ(v.m_cbDiceShown, 1);
  t.host.RunFor(200);
  EXPECT_EQ(v.m_cbDiceShown, 0);
  EXPECT_EQ(v.m_cbFlightShown, 0);
}

// ---- the demo table through the program -----------------------------------------------

using TableRun = tctest::TableRun<CGameClientApp, CGameClientDlg>;

TEST(MorvaneTables, DemoTablePlaysThroughAndReplays) {
  std::vector<BYTE> hands[4];
  std::filesystem::path saved;
  tctest::TempDir records("morvane_records");
  {
    TableRun run(Folders());
    ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
    const std::vector<std::string> expected = {"expect 6 e8030000", "expect ready", "expect 5 212529",
                                               "expect 1 08",       "expect 2 0816", "expect 1 19",
                                               "expect 2 4000",     "expect 1 27"};
    EXPECT_EQ(run.Requests(), expected);
    CGameClientDlg* dlg = run.Dlg();
    ASSERT_NE(dlg, nullptr);
    CGameClientView& v = dlg->m_GameClientView;
    EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
    EXPECT_EQ(dlg->m_cbMeldCount[kMe], 1) << "the peng";
    EXPECT_EQ(dlg->m_dwWins[kMe], 1u);
    EXPECT_EQ(v.m_TableTiles[2].m_wTileCount, 10) << "my laid-open hand";
    EXPECT_EQ(v.m_DiscardTiles[2].m_cbHuCount, 1) << "the win marked in my pile";
    EXPECT_TRUE(v.m_ScoreSummary.IsVisible());
    for (int seat = 0; seat < 4; ++seat) {
      const mahjong::CTableTiles& open = v.m_TableTiles[seat];
      hands[seat].assign(open.m_cbTiles, open.m_cbTiles + open.m_wTileCount);
    }

    // The picture: my laid-open hand faces, the score panel in the middle.
    const gdi::Surface shot = run.Shot();
    ASSERT_GT(shot.width, 0);
    auto count = [&](const CRect& r, auto pred) {
      int n = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          if (shot.Contains(x, y)) n += pred(gdi::ColorrefFromPixel(shot.At(x, y)));
      return n;
    };
    auto light = [](COLORREF p) { return GetRValue(p) > 220 && GetGValue(p) > 210 && GetBValue(p) > 190; };
    auto dark = [](COLORREF p) { return GetRValue(p) < 40 && GetGValue(p) < 60 && GetBValue(p) < 50; };
    EXPECT_GT(count(CRect(480, 815, 800, 890), light), 5000) << "my laid-open hand";
    EXPECT_GT(count(CRect(380, 30, 770, 80), light), 5000) << "the top seat's laid-open hand";
    EXPECT_GT(count(CRect(450, 380, 740, 480), dark), 10000) << "the score window";

    // The record of the hand, saved where the test says.
    dlg->Replay().Recorder().Init(true, records.path());
    ASSERT_TRUE(dlg->Replay().Recorder().SaveRecord("Morvane-demo", {2026, 1, 2, 3, 4, 5, 6}));
    for (const auto& e : std::filesystem::recursive_directory_iterator(records.path()))
      if (e.is_regular_file()) saved = e.path();
    ASSERT_FALSE(saved.empty());
  }
  {
    // The score window's save button: the record goes under the room and
    // table the window title names, and the player is told.
    std::ifstream demo(TC_PROGRAM_DEMO_TABLE);
    std::stringstream script;
    script << demo.rdbuf() << "click 596 542\nwait 500\n";
    const std::filesystem::path folder = std::filesystem::path(TC_PROGRAM_DIR) / "Record" / "Morvane" / "新手场";
    std::filesystem::remove_all(folder);
    TableRun run(Folders());
    ASSERT_EQ(run.PlayText(script.str()), 0) << run.Failure();
    int files = 0;
    if (std::filesystem::exists(folder))
      for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(folder);
    const auto& boxes = tctest::SharedHost().MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "保存成功！");
  }
  // Replayed from the command line to its end: the same final hands.
  Harness t;
  const std::size_t boxesBefore = t.host.MessageBoxes().size();
  const std::string line = "/GameName:Morvane /GameFile:" + saved.string();
  ASSERT_TRUE(t.dlg->Replay().StartFromCommandLine(line.c_str(), &t.View()));
  t.dlg->Replay().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPLAY_PLAY, BN_CLICKED), 0);
  for (int i = 0; i < 120 && t.dlg->Replay().Phase() != 4; ++i) t.host.RunFor(1000);
  for (std::size_t i = boxesBefore; i < t.host.MessageBoxes().size(); ++i)
    ADD_FAILURE() << t.host.MessageBoxes()[i].text;
  ASSERT_EQ(t.dlg->Replay().Phase(), 4);
  for (int seat = 0; seat < 4; ++seat) {
    std::vector<BYTE> shown;
    if (seat == kMe) {  // the own hand stays in the hand control, faces up
      const CHandTileControl& hand = t.View().m_HandControl;
      for (WORD i = 0; i < hand.m_wHandCount; ++i) shown.push_back(hand.m_Slots[i].tile);
      if (hand.m_cbCurrentTile != 0) shown.push_back(hand.m_cbCurrentTile);
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(hand.m_cbFaces, 1);
    } else {
      const mahjong::CTableTiles& open = t.View().m_TableTiles[seat];
      shown.assign(open.m_cbTiles, open.m_cbTiles + open.m_wTileCount);
    }
    EXPECT_EQ(shown, hands[seat]) << seat;
  }
}

}  // namespace
}  // namespace morvane::test
