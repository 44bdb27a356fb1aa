// Quenbry's dialog driven through the frame on virtual time: the option
// dialog, scenes, server messages, requests, countdowns, trustee and voices.
// The demo table is played end to end in table_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "quenbry/app/OptionDialog.h"
#include "quenbry/controls/CardImages.h"
#include "quenbry/tests/ClientHarness.h"

namespace quenbry::apptest {
namespace {

// The chair the harness gives the player by default. The records below put the player's cards and
// score there.
constexpr WORD kMe = 1;

// 21 cards: 上 x3 with 大 x2, 化 x4, sentences of 七 and 八, pairs.
const BYTE kHand[21] = {0x01, 0x01, 0x01, 0x11, 0x11, 0x03, 0x03, 0x03, 0x03, 0x04, 0x14,
                        0x24, 0x06, 0x16, 0x26, 0x02, 0x12, 0x07, 0x17, 0x08, 0x28};

tagSceneFree Free(WORD banker) { return tagSceneFree{1, banker, {}, {}}; }

// A scene with the player holding the 21 cards of kHand and the other chairs 20. With the default
// mask of 0 no offer is pending, so the scene starts the turn of `current`.
tagScenePlay Play(WORD current, BYTE mask = 0) {
  tagScenePlay r{};
  r.lRate = 2;
  r.wBankerChair = 0;
  r.wCurrentChair = current;
  r.wOutCardChair = INVALID_CHAIR;
  r.cbLeftCardCount = 20;
  CGameRules::CardsToHistogram(kHand, 21, r.cbCardIndex);
  r.cbCardCount[0] = r.cbCardCount[2] = 20;
  r.cbCardCount[1] = 21;
  r.cbActionCard = 0x13;
  r.cbActionMask = mask;
  r.wGameType = 1;
  r.cbHuCount = 101;
  r.cbHuScore = 6;
  return r;
}

// `cards` must hold at least n bytes. An ordinary hand has 21 cards; the banker's deal passes 22.
tagGameStart Deal(WORD banker, WORD timer, BYTE mask, const BYTE* cards = kHand, int n = 21) {
  tagGameStart r{};
  r.lRate = 1;
  r.wBankerChair = banker;
  r.wCurrentChair = timer;
  r.cbActionMask = mask;
  std::memcpy(r.cbCardData, cards, n);
  return r;
}

// All flag bytes stay 0, which describes a new weave. Tests that change an existing weave set one
// flag on top of this.
tagOperateResult Result(WORD chair, std::uint16_t code, BYTE card, WORD provider = 0) {
  tagOperateResult r{};
  r.wOperateChair = chair;
  r.wProvideChair = provider;
  r.wOperateCode = code;
  r.cbOperateCard = card;
  return r;
}

tagGameEnd End(BYTE kind, WORD winner, std::int64_t mine) {
  tagGameEnd r{};
  r.cbEndKind = kind;
  r.wWinChair = winner;
  r.lGameScore[0] = -mine;
  r.lGameScore[1] = mine;
  // Zero would name chair 0 as the laughing chair, so the field needs the invalid value. The
  // scores above mirror each other and chair 2 stays at 0.
  r.wLaughChair = INVALID_CHAIR;
  return r;
}

// Counts what the view displays, while Held() below counts the rules' histogram. A scene or
// message that updates only one side shows up in one of the two.
int CardsInColumns(CGameClientView& view) {
  int n = 0;
  for (CHandColumn& column : view.m_Columns) n += column.GetCardCount();
  return n;
}

int Held(CGameClientDlg& dlg) {
  int n = 0;
  for (int i = 0; i < MAX_INDEX; ++i) n += dlg.CardIndex()[i];
  return n;
}

std::string Chat(const CGameClientDlg& dlg) {
  std::string chat;
  for (const auto& line : dlg.GetChatLines()) chat += line.text;
  return chat;
}

// A table in play: chair 0 banker, the player holding kHand, chair 0's turn.
class Playing : public ::testing::Test {
 protected:
  // The users must be playing before the scene arrives. The final TakeRequests drops whatever the
  // set-up sent, so a test sees only the requests it causes itself.
  void SetUp() override {
    t.AllPlaying();
    ASSERT_TRUE(t.Scene(GS_PLAYING, Play(0)));
    t.TakeRequests();
  }
  ClientHarness t;
};

// ---- option dialog ---------------------------------------------------------------------------

TEST(Options, TheCheckBoxesAndWhatOkStores) {
  ClientHarness t;
  // Sound is off before the dialog opens, so both voice boxes must start out disabled.
  t.dlg->EnableSound(false);
  // The answer has to be registered before ShowGameOptions, which does not return until the dialog
  // is closed. The callback runs while the dialog is open, and its return value closes it.
  t.host.AnswerNextModal([&](HWND dialog) {
    // Dialog units of the template's 8-point font: 6 x 13 pixels to 4 x 8 units.
    RECT box{};
    GetWindowRect(GetDlgItem(dialog, IDC_LOCALISM), &box);
    POINT corner{box.left, box.top};
    ScreenToClient(dialog, &corner);
    // Dialog units are rounded to the nearest pixel: x is (103 * 6 + 2) / 4 = 155 and y is (68 *
    // 13 + 4) / 8 = 111. The width is the difference of two rounded edges, 227 - 155 = 72.
    EXPECT_EQ(corner.x, (103 * 6 + 2) / 4);
    EXPECT_EQ(corner.y, (68 * 13 + 4) / 8);
    EXPECT_EQ(box.right - box.left, (151 * 6 + 2) / 4 - (103 * 6 + 2) / 4);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SOUND_EFFECT), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MANDARIN)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_LOCALISM)));
    CheckDlgButton(dialog, IDC_SOUND_EFFECT, BST_CHECKED);
    // CheckDlgButton changes the mark without notifying the dialog, so the click message is sent
    // by hand to run the handler that sets the voice boxes.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SOUND_EFFECT, BN_CLICKED), 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LOCALISM), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_LOCALISM)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MANDARIN)));
    // Unchecking the sound clears both voices.
    CheckDlgButton(dialog, IDC_SOUND_EFFECT, BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SOUND_EFFECT, BN_CLICKED), 0);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->m_bLocalism, 0);
  EXPECT_EQ(t.dlg->m_bMandarin, 0);
  // The default of 7 tells a stored 0 from a key that was never written.
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "Localism", 7), 0u);
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "Mandarin", 7), 0u);
  // Sound on with no voice chosen: the dialect.
  t.host.AnswerNextModal([&](HWND dialog) {
    // No click message follows this time, so the boxes stay as set here and the voice has to be
    // chosen when OK is handled.
    CheckDlgButton(dialog, IDC_SOUND_EFFECT, BST_CHECKED);
    CheckDlgButton(dialog, IDC_LOCALISM, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_ALLOW_LOOKON, BST_CHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_TRUE(t.dlg->IsEnableSound());
  EXPECT_EQ(t.dlg->m_bEnableSound, 1);
  EXPECT_EQ(t.dlg->m_bLocalism, 1);
  EXPECT_TRUE(t.dlg->IsAllowUserLookon());
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "Localism", 7), 1u);
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "AllowLookOn", 7), 1u);
}

TEST(Options, CancelChangesAndWritesNothing) {
  ClientHarness t;
  const bool sound = t.dlg->IsEnableSound();
  t.host.AnswerNextModal([&](HWND dialog) {
    CheckDlgButton(dialog, IDC_SOUND_EFFECT, sound ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog, IDC_LOCALISM, BST_UNCHECKED);
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->IsEnableSound(), sound);
  EXPECT_EQ(t.dlg->m_bLocalism, 1);
  // Getting the default back shows that the key does not exist, which is stricter than finding an
  // unchanged value.
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "Localism", 7), 7u);
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "AllowLookOn", 7), 7u);
}

// ---- scenes --------------------------------------------------------------------------------

TEST(Scenes, AFreeTableForAPlayerAndAWatcher) {
  {
    ClientHarness t;
    ASSERT_TRUE(t.Scene(GS_FREE, Free(0)));
    EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
    EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
    EXPECT_EQ(t.dlg->GetTimerLeft(), 20u);
    EXPECT_TRUE(t.View().m_btTrustee.IsWindowEnabled());
    // A seated player who is not the banker answers the scene with exactly one request, and gets
    // the start button with 20 seconds to use it.
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_GAME_TYPE, {0, 0})}));
  }
  {  // The banker sends nothing and keeps its type buttons.
    ClientHarness t;
    ASSERT_TRUE(t.Scene(GS_FREE, Free(kMe)));
    EXPECT_FALSE(t.View().m_btStart.IsWindowVisible());
    EXPECT_TRUE(t.TakeRequests().empty());
  }
  {
    ClientHarness t({.watching = true});
    // The buttons are shown on purpose beforehand; otherwise the checks below would pass even if
    // the scene never hid them.
    t.View().ShowTypeButtons(true);
    ASSERT_TRUE(t.Scene(GS_FREE, Free(0), true));
    for (CSkinButton& button : t.View().m_btType) {
      EXPECT_FALSE(button.IsWindowVisible());
      EXPECT_FALSE(button.IsWindowEnabled());
    }
    EXPECT_TRUE(t.TakeRequests().empty());
  }
}

TEST(Scenes, ThePlaySceneRestoresTheTable) {
  for (WORD me : {WORD{0}, WORD{1}, WORD{2}}) {
    SCOPED_TRACE(me);
    // The scene is replayed from every chair, because rows, hands and trustee marks are stored by
    // view seat and must go through SwitchViewChairID.
    ClientHarness t({.meChair = me});
    tagScenePlay r = Play(2);
    r.cbTrustee[me] = 1;
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      r.cbPlayedCount[chair] = 2;
      r.cbPlayedCard[chair][0] = static_cast<BYTE>(0x01 + chair);
      r.cbPlayedCard[chair][1] = 0x18;
    }
    r.cbPlayedCount[0] = 22;  // more than the row holds: the newest 16
    // Distinct cards show which end is cut: of indexes 0 to 21 the row keeps 22 - 16 = 6 up to 21,
    // in order.
    for (int i = 0; i < 22; ++i) r.cbPlayedCard[0][i] = CGameRules::IndexToCard(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(t.Scene(GS_PLAYING, r));
    CGameClientView& view = t.View();
    EXPECT_EQ(t.dlg->m_bTrustee, 1);
    EXPECT_EQ(view.GetTrusteeImage(), IDB_TRUSTEE_OFF);
    EXPECT_EQ(view.m_cbTrustee[t.dlg->SwitchViewChairID(me)], 1);
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      const CDiscardCards& row = view.m_DiscardCards[t.dlg->SwitchViewChairID(chair)];
      if (chair == 0) {
        ASSERT_EQ(row.m_wCardCount, 16);
        EXPECT_EQ(row.m_cbCards[0], CGameRules::IndexToCard(6));
        EXPECT_EQ(row.m_cbCards[15], CGameRules::IndexToCard(21));
      } else {
        ASSERT_EQ(row.m_wCardCount, 2);
        EXPECT_EQ(row.m_cbCards[0], 0x01 + chair);
      }
      // The player's own seat has no opponent hand and yields null, so it is skipped.
      if (COpponentHand* hand = view.OpponentHand(t.dlg->SwitchViewChairID(chair))) {
        // Chair 2 is the current chair, and its hand is drawn with one card less than its count:
        // 20 becomes 19. The others show the full count.
        EXPECT_EQ(hand->m_cbCardCount, chair == 2 ? 19 : r.cbCardCount[chair]);
      }
    }
    EXPECT_EQ(view.m_cbPleaseWait, 1);
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_OUT_CARD);
    EXPECT_EQ(t.dlg->GetTimerChair(), 2);
    // The columns are filled from the histogram, so they show 21 cards even where the record gives
    // the player's chair a count of 20.
    EXPECT_EQ(CardsInColumns(view), 21);
  }
}

TEST(Scenes, APendingWinComesBackAsTheOffer) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(kMe, ACT_HU | 0x40 | ACT_DUI)));
  CGameClientView& view = t.View();
  EXPECT_TRUE(view.m_HuWindow.IsWindowVisible());
  EXPECT_EQ(view.m_HuWindow.HuText(), CString("龙拱背"));
  EXPECT_EQ(view.m_HuWindow.LayoutWidth(), 120);
  // The 0x40 bit of the record is not kept in the stored mask; only the win and the 对 remain on
  // offer.
  EXPECT_EQ(t.dlg->m_wActionMask, ACT_HU | ACT_DUI);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
}

TEST(Scenes, AWrongSizeOrStatusChangesNothing) {
  ClientHarness t;
  const tagScenePlay r = Play(0);
  // One byte longer than the record, so the call with 876 bytes reads no further than the buffer.
  // The sizes tried lie one below and one above the valid 875.
  std::vector<BYTE> bytes(sizeof(r) + 1);
  std::memcpy(bytes.data(), &r, sizeof(r));
  EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, bytes.data(), 874));
  EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, bytes.data(), 876));
  const tagSceneFree f = Free(0);
  EXPECT_FALSE(t.dlg->OnGameScene(GS_FREE, false, &f, 14));
  // The free scene is 15 bytes long, so the 16-byte attempt uses the larger buffer instead of
  // reading past `f`.
  EXPECT_FALSE(t.dlg->OnGameScene(GS_FREE, false, bytes.data(), 16));
  // Here the size fits and only the status is unknown, which must be refused as well.
  EXPECT_FALSE(t.dlg->OnGameScene(50, false, &f, sizeof(f)));
  EXPECT_EQ(Held(*t.dlg), 0);
  EXPECT_EQ(CardsInColumns(t.View()), 0);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_EQ(t.dlg->GetTimerID(), 0u);
}

// ---- server messages ---------------------------------------------------------------------------

TEST(Messages, TheDealShowsTwentyOneForAnOpponentBanker) {
  ClientHarness t;
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal(0, 0, 0)));
  // The banker counts 22 cards but its hand is drawn with 21, the same one-card difference as for
  // the current chair of a play scene.
  EXPECT_EQ(t.dlg->m_cbCardCount[0], 22);
  EXPECT_EQ(t.View().OpponentHand(t.dlg->SwitchViewChairID(0))->m_cbCardCount, 21);
  EXPECT_EQ(CardsInColumns(t.View()), 21);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OTHER);
  EXPECT_EQ(t.View().m_cbPleaseWait, 1);
}

TEST(Messages, TheBankersFoursAreDeclaredAtOnceLastFirst) {
  ClientHarness t;
  // 上 x4 alone (a plain 挎) and 化 x4 with 三 x1 (a 半挎).
  const BYTE cards[22] = {0x01, 0x01, 0x01, 0x01, 0x03, 0x03, 0x03, 0x03, 0x13, 0x04, 0x05,
                          0x06, 0x07, 0x08, 0x14, 0x15, 0x16, 0x17, 0x18, 0x24, 0x25, 0x26};
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal(kMe, kMe, ACT_KUA, cards, 22)));
  // Each request is the action code as a little-endian word followed by the card. The analysis
  // lists 0x01 before 0x03, and the dialog sends them from the end, so 0x03 goes first.
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPENING_OPERATE, {0x20, 0, 0x03}),
                                                         Data(CS_OPENING_OPERATE, {0x10, 0, 0x01})}));
  // A plain 挎 among them: the short pause, the columns closed.
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_DECLARED);
  EXPECT_EQ(t.dlg->GetTimerLeft(), 3u);
  EXPECT_EQ(t.View().m_Columns[0].m_cbPlayFlag, 0);
}

TEST_F(Playing, WrongSizesAreRefusedWithTheCountdownStillRunning) {
  // Starts a pass countdown. If a handler stopped the timer before checking the size, the
  // comparison in the loop would show it.
  ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{{}, kMe, 0, {}}));
  ASSERT_EQ(t.dlg->GetTimerID(), IDI_PASS);
  const std::vector<BYTE> zeros(300, 0);
  for (WORD sub : {SC_OUT_CARD, SC_OPERATE_RESULT, SC_GAME_END, SC_OPERATE_NOTIFY}) {
    EXPECT_FALSE(t.dlg->OnGameCommand(sub, zeros.data(), 2)) << sub;
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_PASS) << sub;
  }
  // This message is accepted with a size that fits no particular record, whereas the unknown
  // number 99 is refused.
  EXPECT_TRUE(t.dlg->OnGameCommand(SC_IGNORED, zeros.data(), 7));
  EXPECT_FALSE(t.dlg->OnGameCommand(99, zeros.data(), 0));
}

TEST_F(Playing, OperationResultsChangeWeavesHandAndHu) {
  // Each row gives the weaves before, the message, and what must be left: the weaves with their
  // card counts and the number of cards gone from the hand. The offered card is not part of that
  // loss.
  struct Case {
    const char* what;
    std::vector<tagWeaveItem> before;
    tagOperateResult result;
    std::vector<std::pair<std::uint16_t, int>> after;  // kind and card count of each weave
    int handLoss;
  };
  const tagWeaveItem dui3{ACT_DUI, 0x03, 1, 0, 3, {0x03, 0x03, 0x03}, 0};
  const tagWeaveItem yakou3{ACT_CHI, 0x13, 1, 0, 2, {0x13, 0x23}, 0};
  const tagWeaveItem yakouPartners{ACT_CHI, 0x13, 1, 0, 2, {0x13, 0x23}, 0};
  const tagWeaveItem kua3{ACT_KUA, 0x03, 1, 0, 4, {0x03, 0x03, 0x03, 0x03}, 1};
  const tagWeaveItem kuaHigh13{ACT_KUA_HIGH, 0x13, 1, 0, 5, {0x13, 0x13, 0x13, 0x13, 0x23}, 1};
  // Sets one flag by its byte offset in the packed record: 15 completes a 丫口, 16 adds partners to
  // a four, 17 and 18 turn a 对 into 挎 or 招, 19 and 20 do the same for a 丫口. Moving a field of
  // tagOperateResult changes what these numbers hit.
  auto flag = [](tagOperateResult r, int byte) {
    reinterpret_cast<BYTE*>(&r)[byte] = 1;
    return r;
  };
  // The extra cards come out of the hand, so none, one or two of them make a 招 of 4, 5 or 6 cards
  // with a loss of 0, 1 or 2.
  auto extras = [](tagOperateResult r, BYTE a, BYTE b) {
    r.cbExtraCard[0] = a;
    r.cbExtraCard[1] = b;
    return r;
  };
  // Merging works across weaves. A half 挎 of 0x13 x4 with 0x23 and a 对 of 0x03 completed to four
  // become one weave of 4 + 4 + 1 = 9 cards. A 丫口 turned into a full 挎 costs three cards, because
  // the 0x03 copies come from the hand and the partners are already exposed.
  const Case cases[] = {
      {"丫口 to 满挎", {yakou3}, flag(Result(kMe, ACT_KUA_FULL, 0x03), 19), {{ACT_KUA_FULL, 6}}, 3},
      {"丫口 to 招", {yakou3}, flag(Result(kMe, ACT_ZHAO, 0x03), 20), {{ACT_ZHAO, 6}}, 3},
      {"对 to 挎 joining a 丫口", {dui3, yakouPartners}, flag(Result(kMe, ACT_KUA, 0x03), 17), {{ACT_KUA_FULL, 6}}, 0},
      {"对 to 满挎 with both partners", {dui3}, flag(Result(kMe, ACT_KUA_FULL, 0x03), 17), {{ACT_KUA_FULL, 6}}, 2},
      {"对 to 挎 merging with a 半挎 into 双龙", {kuaHigh13, dui3}, flag(Result(kMe, ACT_KUA, 0x03), 17),
       {{ACT_DOUBLE_DRAGON_2, 9}}, 0},
      {"partners added to a 挎 four", {kua3}, flag(Result(kMe, ACT_KUA_FULL, 0x03), 16), {{ACT_KUA_FULL, 6}}, 2},
      {"对 to 招, no extra card", {dui3}, flag(Result(kMe, ACT_ZHAO, 0x03), 18), {{ACT_ZHAO, 4}}, 0},
      {"对 to 招, one extra card", {dui3}, extras(flag(Result(kMe, ACT_ZHAO, 0x03), 18), 0x13, 0), {{ACT_ZHAO, 5}}, 1},
      {"对 to 招, two extra cards", {dui3}, extras(flag(Result(kMe, ACT_ZHAO, 0x03), 18), 0x13, 0x23),
       {{ACT_ZHAO, 6}}, 2},
      {"completing a 丫口", {yakou3}, [&] {
         // The record is built by a lambda called on the spot, since the completed weave's cards
         // have to be filled in after the flag is set.
         tagOperateResult r = flag(Result(kMe, ACT_CHI, 0x03), 15);
         r.cbWeaveCards[0] = 0x03;
         r.cbWeaveCards[1] = 0x13;
         r.cbWeaveCards[2] = 0x23;
         return r;
       }(), {{ACT_CHI, 3}}, 0},
      {"a new 对 from the hand", {}, Result(kMe, ACT_DUI, 0x03, 0), {{ACT_DUI, 3}}, 2},
      {"a new 吃 completing a 挎 with its 丫口", {kua3}, [] {
         // No flag is set, so this is a new 丫口 of 0x13 and 0x23. It does not stay a second weave:
         // it joins the four of 0x03 and makes six cards. Only 0x23 leaves the hand, as 0x13 was
         // offered.
         tagOperateResult r = Result(kMe, ACT_CHI, 0x13);
         r.cbWeaveCards[0] = 0x13;
         r.cbWeaveCards[1] = 0x23;
         return r;
       }(), {{ACT_KUA_FULL, 6}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each row, so weaves and lost cards do not carry over into the next one.
    ClientHarness h;
    h.AllPlaying();
    ASSERT_TRUE(h.Scene(GS_PLAYING, Play(0)));
    CHandAnalysis& hand = h.dlg->m_Hand;
    for (const tagWeaveItem& w : c.before) hand.m_WeaveItem[kMe][hand.m_cbWeaveCount[kMe]++] = w;
    // kHand has neither partner of 0x03. Two copies of both let the rows take partners from the
    // hand, with the loss still countable.
    hand.m_cbCardIndex[CGameRules::CardToIndex(0x13)] = 2;
    hand.m_cbCardIndex[CGameRules::CardToIndex(0x23)] = 2;
    h.dlg->m_cbActionCard = c.result.cbOperateCard;
    // Taken after the hand was adjusted and before the message, so the difference below is the
    // effect of the message alone.
    const int held = Held(*h.dlg);
    ASSERT_TRUE(h.Send(SC_OPERATE_RESULT, c.result));
    std::vector<std::pair<std::uint16_t, int>> after;
    for (int i = 0; i < hand.m_cbWeaveCount[kMe]; ++i)
      after.emplace_back(std::uint16_t{hand.m_WeaveItem[kMe][i].wWeaveKind}, int{hand.m_WeaveItem[kMe][i].cbCardCount});
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(held - Held(*h.dlg), c.handLoss);
    // The display and the hu total follow the weaves.
    EXPECT_EQ(h.View().m_WeaveCards[1][0].m_wCardCount, hand.m_WeaveItem[kMe][0].cbCardCount);
    // The total is computed anew from the resulting weaves, so a merge that added the new value
    // without dropping the old one would differ.
    int hu = 0;
    for (int i = 0; i < hand.m_cbWeaveCount[kMe]; ++i) hu += CGameRules::GetWeaveHuCount(hand.m_WeaveItem[kMe][i]);
    EXPECT_EQ(h.View().m_cbHuCount[1], hu);
    EXPECT_EQ(h.View().m_wUserAction[1], std::uint16_t{c.result.wOperateCode});
  }
}

TEST_F(Playing, AnEleventhWeaveIsRefusedWithNothingChanged) {
  CHandAnalysis& hand = t.dlg->m_Hand;
  for (int i = 0; i < MAX_WEAVE; ++i) hand.m_WeaveItem[0][i] = tagWeaveItem{ACT_DUI, 0x05, 1, 0, 3, {5, 5, 5}, 0};
  hand.m_cbWeaveCount[0] = MAX_WEAVE;
  // Starts chair 0's countdown first, so the last check can tell that the refused messages left it
  // running.
  ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{{}, 0, 0, {}}));
  // Both ways of adding a weave, an operation and a declaration, must check for room before they
  // take cards or store anything.
  EXPECT_FALSE(t.Send(SC_OPERATE_RESULT, Result(0, ACT_DUI, 0x07)));
  EXPECT_FALSE(t.Send(SC_DECLARED_WEAVE, tagDeclaredWeave{Result(0, ACT_KUA, 0x07)}));
  EXPECT_EQ(hand.m_cbWeaveCount[0], MAX_WEAVE);
  EXPECT_EQ(t.dlg->m_cbCardCount[0], 20);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OTHER);
}

TEST_F(Playing, ThePlayersPassLeavesTheColumnsClosed) {
  // The columns are opened first, so that finding them closed afterwards is the work of the
  // message. Code 0 is a pass and adds no weave.
  t.dlg->EnableCardPlay();
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(kMe, 0, 0)));
  EXPECT_EQ(t.View().m_Columns[0].m_cbPlayFlag, 0);
  EXPECT_EQ(t.View().m_cbPleaseWait, 1);
  EXPECT_EQ(t.dlg->m_Hand.m_cbWeaveCount[kMe], 0);
}

TEST_F(Playing, TheEndByKindWinnerAndScore) {
  // No winner: the drawn-hand notice, no result, the end sound by score.
  ASSERT_TRUE(t.Send(SC_GAME_END, End(0, INVALID_CHAIR, 0)));
  EXPECT_EQ(t.View().m_cbDrawGame, 1);
  EXPECT_FALSE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetPlayedSounds().back(), "GAME_END");
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  // With no winner the sound depends on the player's own score: 0 plays the neutral end, -3 the
  // lost one.
  ASSERT_TRUE(t.Send(SC_GAME_END, End(0, INVALID_CHAIR, -3)));
  EXPECT_EQ(t.dlg->GetPlayedSounds().back(), "GAME_LOST");
  // A 笑胡 end: the result with its reason, never indexing chair 5.
  tagGameEnd laugh = End(8, LAUGH_HU_CHAIR, -3);
  laugh.wLaughChair = kMe;
  laugh.cbLaughReason = 2;
  ASSERT_TRUE(t.Send(SC_GAME_END, laugh));
  EXPECT_TRUE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(t.View().m_ScoreWindow.GetResult().cbLaughReason, 2);
  // A win of chair 0 rebuilds its weaves from the record.
  tagGameEnd win = End(0, 0, -4);
  win.wWeaveKind[0] = ACT_KUA;
  win.cbCenterCard[0] = 0x08;
  win.cbWeaveCardCount[0] = 4;
  std::fill(win.cbWeaveCards[0], win.cbWeaveCards[0] + 4, BYTE{0x08});
  win.cbGunCount[7] = 4;
  // Set before the message because the result window receives the game type from the dialog.
  t.dlg->m_wGameType = 1;
  ASSERT_TRUE(t.Send(SC_GAME_END, win));
  const tagScoreInfo& result = t.View().m_ScoreWindow.GetResult();
  // The result has the fixed number of rows, although only the first was filled with a weave.
  EXPECT_EQ(result.cbWeaveCount, HU_ROWS);
  EXPECT_EQ(WORD{result.wGameType}, 1);
  EXPECT_EQ(std::uint16_t{t.dlg->m_Hand.m_WeaveItem[0][0].wWeaveKind}, ACT_KUA);
  EXPECT_EQ(CGameRules::GetGunMark(1, result.WeaveItems[0]), 2);
}

TEST_F(Playing, TheEndSwitchesTrusteeOff) {
  t.dlg->OnTrustee();
  ASSERT_EQ(t.dlg->m_bTrustee, 1);
  // Switching trustee on sent a request of its own; it is dropped so that only the one sent by the
  // end remains.
  t.TakeRequests();
  ASSERT_TRUE(t.Send(SC_GAME_END, End(1, INVALID_CHAIR, 5)));
  EXPECT_EQ(t.dlg->m_bTrustee, 0);
  EXPECT_EQ(t.View().GetTrusteeImage(), IDB_TRUSTEE_ON);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_TRUSTEE, {0})}));
  // A positive score speaks 胡 in the player's voice.
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\BrenvikOrrick\\girl\\胡.mp3");
}

TEST_F(Playing, OwnTurnDeclaresEveryFourHigherFirst) {
  // The hand then has two fours, 0x03 and 0x07, and a single 0x17. On the player's own turn 0x07
  // is still declared with the plain code 0x10, without its partner.
  t.dlg->CardIndex()[CGameRules::CardToIndex(0x07)] = 4;
  ASSERT_TRUE(t.Send(SC_OWN_TURN, tagOwnTurn{OWN_TURN_DECLARE}));
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {0x10, 0, 0x07}),
                                                        Data(CS_OPERATE, {0x10, 0, 0x03})}));
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OUT_CARD);
  ClientHarness other;
  other.AllPlaying();
  ASSERT_TRUE(other.Scene(GS_PLAYING, Play(0)));
  // Another value of the same message on chair 0's turn: it must not open the columns, move the
  // countdown or send anything.
  ASSERT_TRUE(other.Send(SC_OWN_TURN, tagOwnTurn{0x20}));
  EXPECT_EQ(other.dlg->GetTimerChair(), 0);  // still chair 0's turn
  EXPECT_EQ(other.View().m_Columns[0].m_cbPlayFlag, 0);
  EXPECT_TRUE(other.TakeRequests().empty());
}

TEST_F(Playing, RowsOfTurnedAndPlayedCards) {
  // Without a played card waiting, the move to the row must add nothing, not an empty card.
  ASSERT_TRUE(t.Send(SC_OUT_TO_STRIP, tagOutToStrip{}));  // nothing pending
  EXPECT_EQ(t.View().m_DiscardCards[0].m_wCardCount, 0);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, tagOutCard{2, 0x16}));
  EXPECT_EQ(t.View().m_cbOutCard, 0x16);
  // A played card is first shown on its own and enters the row of its player only with this
  // message. Turned cards take the same two steps but end in a separate row.
  ASSERT_TRUE(t.Send(SC_OUT_TO_STRIP, tagOutToStrip{}));
  const WORD seat = t.dlg->SwitchViewChairID(2);
  EXPECT_EQ(t.View().m_DiscardCards[seat].m_wCardCount, 1);
  ASSERT_TRUE(t.Send(SC_TURN_CARD, tagTurnCard{0x25, 0}));
  EXPECT_EQ(t.View().m_cbTurnedCard, 0x25);
  EXPECT_EQ(t.View().m_wTurnedSeat, t.dlg->SwitchViewChairID(0));
  ASSERT_TRUE(t.Send(SC_TURNED_TO_STRIP, tagTurnedToStrip{0, 0x25}));
  EXPECT_EQ(t.View().m_TurnedCards[t.dlg->SwitchViewChairID(0)].m_cbCards[0], 0x25);
}

TEST_F(Playing, ALaughReportWritesItsReason) {
  tagLaughHu r{};
  r.cbReason = 3;
  r.wLaughChair = 0;
  r.wWinChair = LAUGH_HU_CHAIR;
  ASSERT_TRUE(t.Send(SC_LAUGH_HU, r));
  EXPECT_NE(Chat(*t.dlg).find("[东家]出现笑胡，笑胡理由：\n 必挂三条口为笑 \n"), std::string::npos);
  EXPECT_EQ(WORD{t.View().m_ScoreWindow.GetResult().wWinner}, LAUGH_HU_CHAIR);
}

// ---- requests, countdowns and trustee --------------------------------------------------------------

TEST_F(Playing, TheFifthTimeOutSwitchesTrusteeOnAndPlaysItsCard) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(t.Send(SC_OWN_TURN, tagOwnTurn{OWN_TURN_PLAY}));
    // The time-out acts only for the current player, so the turn is put on the player before the
    // countdown expires.
    t.dlg->m_wCurrentUser = kMe;
    t.TakeRequests();
    EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 0, IDI_OUT_CARD));
    const auto sent = t.TakeRequests();
    // The first four time-outs send one request and leave trustee off; the fifth one crosses the
    // limit.
    if (i < 4) {
      EXPECT_EQ(t.dlg->m_bTrustee, 0);
      ASSERT_EQ(sent.size(), 1u);
      continue;
    }
    EXPECT_EQ(t.dlg->m_bTrustee, 1);
    // Asked after the play was sent, so the hand must still give the same choice at this point.
    const BYTE card = t.dlg->ChooseAutoDiscard();
    // The order counts: the server hears of the trustee switch before the card that trustee mode
    // plays.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Data(CS_TRUSTEE, {1}));
    EXPECT_EQ(sent[1], Data(CS_OUT_CARD, {card}));
    EXPECT_NE(Chat(*t.dlg).find("由于您多次超时，切换为“系统托管”模式."), std::string::npos);
  }
}

TEST_F(Playing, CountdownsActByTrusteeAndSeconds) {
  t.dlg->m_wCurrentUser = kMe;
  t.dlg->EnableCardPlay();
  // With 17 seconds left nothing happens for a player who acts alone, while the same call with
  // trustee on plays a card.
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 17, IDI_OUT_CARD));
  EXPECT_TRUE(t.TakeRequests().empty());
  t.dlg->m_bTrustee = 1;
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 17, IDI_OUT_CARD));
  EXPECT_EQ(t.TakeRequests().size(), 1u);
  // 202: at 17 s with trustee, at 10 s without.
  const auto offer = [&] {
    ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, tagOperateNotify{0x05, 0x12, {}, {}, {}, 0, 0, {}}));
    t.TakeRequests();
  };
  offer();
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 17, IDI_OPERATE));
  // The answer repeats the whole offered mask 0x12 with the offered card, not a single action
  // picked from it.
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {0x12, 0, 0x05})}));
  t.dlg->m_bTrustee = 0;
  offer();
  // The edge without trustee: 11 seconds still wait, 10 seconds answer.
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 11, IDI_OPERATE));
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 10, IDI_OPERATE));
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {0x12, 0, 0x05})}));
  // Another chair's countdowns never act.
  EXPECT_TRUE(t.dlg->OnSeatTimer(0, 0, IDI_OUT_CARD));
  EXPECT_TRUE(t.dlg->OnSeatTimer(0, 0, IDI_OPERATE));
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 5, 204));
}

TEST_F(Playing, ThePassButtonAndTheTrusteeButton) {
  ASSERT_TRUE(t.Send(SC_SEND_CARD, tagSendCard{{}, kMe, 0, {}}));
  EXPECT_TRUE(t.View().m_btPass.IsWindowVisible());
  t.host.Click(t.View().m_btPass, 5, 5);
  t.host.Pump();
  // A pass is action 0 with 0xFF in place of a card.
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {0, 0, 0xFF})}));
  t.host.Click(t.View().m_btTrustee, 5, 5);
  t.host.Pump();
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_TRUSTEE, {1})}));
  EXPECT_EQ(t.View().GetTrusteeImage(), IDB_TRUSTEE_OFF);
  // Off the playing status the button does nothing.
  t.dlg->OnLinkUserStatus(kMe, US_SIT);
  t.dlg->OnTrustee();
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_EQ(t.dlg->m_bTrustee, 1);
}

TEST_F(Playing, ADroppedPlayGoesBackIntoItsColumn) {
  // Chair 0 is current: a right-clicked card comes back.
  t.dlg->EnableCardPlay();
  CHandColumn& column = t.View().m_Columns[0];
  // The count is compared after the message queue has run, so the card has had time to leave the
  // column and return.
  const int before = column.GetCardCount();
  t.host.MouseMove(column, 10, 5);
  t.host.Click(column, 10, 5, 1);
  t.host.Pump();
  EXPECT_EQ(column.GetCardCount(), before);
  EXPECT_TRUE(t.TakeRequests().empty());
}

TEST(Countdowns, AWatcherSendsNothingAndNeverCloses) {
  ClientHarness t({.watching = true});
  ASSERT_TRUE(t.Scene(GS_PLAYING, Play(kMe, ACT_DUI), true));
  // The turn is given to the watched chair, so it is the watching alone that keeps the dialog
  // silent.
  t.dlg->m_wCurrentUser = kMe;
  t.dlg->OnOutCard(0x01);
  // Each countdown is run down to 0 seconds, the point at which a seated player's dialog would
  // act. The window must also survive the start countdown.
  for (UINT id : {IDI_START_GAME, IDI_OUT_CARD, IDI_OPERATE, IDI_PASS, IDI_DECLARED}) t.dlg->OnSeatTimer(kMe, 0, id);
  t.host.Pump();
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_TRUE(t.dlg->GetSafeHwnd() != nullptr && t.dlg->IsWindowVisible());
}

TEST(Countdowns, TheStartCountdownClosesOnlyTheSeatedPlayer) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_FREE, Free(0)));
  // At 3 seconds the player hears a warning and the window stays open.
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 3, IDI_START_GAME));
  EXPECT_EQ(t.dlg->GetPlayedSounds().back(), "GAME_WARN");
  // Chair 0's start countdown may run out without effect here: the call returns false, and after
  // pumping the queue the dialog is still visible.
  EXPECT_FALSE(t.dlg->OnSeatTimer(0, 0, IDI_START_GAME));
  t.host.Pump();
  EXPECT_TRUE(t.dlg->IsWindowVisible());
}

TEST_F(Playing, VoicesFollowTheGenderAndTheSoundSwitch) {
  ASSERT_TRUE(t.Send(SC_TURN_CARD, tagTurnCard{0x02, 0}));  // chair 0: a boy
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\BrenvikOrrick\\boy\\邱.mp3");
  // The voice follows the operating chair: chair 1 speaks with the girl's files, chair 0 above
  // with the boy's.
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(kMe, ACT_DUI, 0x06, kMe)));
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\BrenvikOrrick\\girl\\绍.mp3");
  EXPECT_EQ(t.dlg->CardIndex()[CGameRules::CardToIndex(0x06)], 0);  // one held, two taken: never below 0
  const std::size_t n = t.dlg->m_PlayedFiles.size();
  // The switch is checked when a voice is due, so turning it off leaves the list of played files
  // at its old length.
  t.dlg->m_bEnableSound = 0;
  ASSERT_TRUE(t.Send(SC_TURN_CARD, tagTurnCard{0x02, 0}));
  EXPECT_EQ(t.dlg->m_PlayedFiles.size(), n);
}

}  // namespace
}  // namespace quenbry::apptest
