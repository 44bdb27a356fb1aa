// The one-bie-zi dialog through the frame on the headless host: the hand's
// bie-zi kind and the three-byte answers that name it, the declarations
// offered with it, the build's record sizes, the stack after a deal, the
// start request and automatic play passing over the bie zi.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fenrow/tests/ClientHarness.h"
#include "harvel/app/GameClientDlg.h"

namespace fenrow {
namespace {

using apptest::Data;
using apptest::SentRequest;
using harvel::CGameClientDlg;
using harvel::OneBieZiBuild;
using Harness = apptest::TClientHarness<CGameClientDlg>;

constexpr WORD kMe = 1;
constexpr BYTE NONE = 0xFF;

// An opening scene of this build: the player holds `hand`, the hand's
// bie-zi kind is `kind`, and the player is asked for a declaration.
std::vector<BYTE> OpeningScene(const std::vector<BYTE>& hand, BYTE kind, std::size_t size = 105) {
  TSceneOpening<OneBieZiBuild> r{};
  r.wBankerChair = 0;
  r.wCurrentChair = kMe;
  r.cbHandCardCount = static_cast<BYTE>(hand.size());
  std::copy(hand.begin(), hand.end(), r.cbHandCardData);
  r.cbConcealedCount[0] = 26;
  r.cbConcealedCount[1] = r.cbHandCardCount;
  r.cbConcealedCount[2] = 25;
  r.cbLeftCardCount = 35;
  std::memset(r.cbFourKinds, 0xFF, sizeof(r.cbFourKinds));
  std::memset(r.cbFiveKinds, 0xFF, sizeof(r.cbFiveKinds));
  r.wActionChair = kMe;
  r.cbActionMask = ACT_CANG;
  r.HuOffer.cbBieZiKind = NONE;
  r.cbBieZiKind = kind;
  std::vector<BYTE> bytes(sizeof(r));
  std::memcpy(bytes.data(), &r, sizeof(r));
  bytes.resize(size);
  return bytes;
}

bool Scene(Harness& t, const std::vector<BYTE>& bytes) {
  return t.dlg->OnGameScene(GS_OPENING, false, bytes.data(), static_cast<WORD>(bytes.size()));
}

// The rows the claim window offers: (action, card) per row.
std::vector<std::pair<BYTE, BYTE>> Rows(Harness& t) {
  std::vector<std::pair<BYTE, BYTE>> rows;
  BYTE action, card;
  for (int row = 0; t.View().m_ClaimWindow.RowAnswer(row, &action, &card); ++row) rows.emplace_back(action, card);
  return rows;
}

TEST(OneBieZiDialog, FirstDeclarationOf357WithTheBieZiHeldNamesIt) {
  Harness t;
  // 七 four times, 三 three times and the bie zi: the bie zi is not named yet.
  ASSERT_TRUE(Scene(t, OpeningScene({0x07, 0x07, 0x07, 0x07, 0x03, 0x03, 0x03, 0x31, 0x02}, NONE)));
  EXPECT_EQ(Rows(t), (std::vector<std::pair<BYTE, BYTE>>{{0x10, 0x03}, {0x10, 0x07}, {0x10, 0x07}, {0x20, 0x07}}))
      << "三 and 七 with the bie zi, 七 plain, 七's five with the bie zi";
  t.TakeRequests();
  t.dlg->SendMessage(IDM_OPERATE, 0x10, 0x07);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0x10, 0x07, 6})});
  EXPECT_EQ(t.dlg->m_BieZi.cbKind, 6) << "named at once, before the server answers";
  t.dlg->SendMessage(IDM_OPERATE, 0x10, 0x03);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0x10, 0x03, NONE})}) << "one kind a hand";
  t.dlg->SendMessage(IDM_OPERATE, 0, 0);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0, 0, NONE})});
}

TEST(OneBieZiDialog, OtherKindsAndHandsWithoutTheBieZiSendNoKind) {
  {
    Harness t;
    ASSERT_TRUE(Scene(t, OpeningScene({0x02, 0x02, 0x02, 0x02, 0x31}, NONE)));
    t.TakeRequests();
    t.dlg->SendMessage(IDM_OPERATE, 0x10, 0x02);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0x10, 0x02, NONE})});
    EXPECT_EQ(t.dlg->m_BieZi.cbKind, NONE);
  }
  {
    Harness t;
    ASSERT_TRUE(Scene(t, OpeningScene({0x07, 0x07, 0x07, 0x07}, NONE)));
    t.TakeRequests();
    t.dlg->SendMessage(IDM_OPERATE, 0x10, 0x07);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0x10, 0x07, NONE})});
  }
}

TEST(OneBieZiDialog, ScenesCarryTheHandsKind) {
  Harness t;
  EXPECT_FALSE(Scene(t, OpeningScene({0x03, 0x03, 0x03, 0x03, 0x31}, 4, 103))) << "the base size";
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE);
  ASSERT_TRUE(Scene(t, OpeningScene({0x03, 0x03, 0x03, 0x03, 0x31}, 4)));
  EXPECT_EQ(t.dlg->m_BieZi.cbKind, 4);
  t.TakeRequests();
  t.dlg->SendMessage(IDM_OPERATE, 0x10, 0x03);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0x10, 0x03, NONE})});
  TGameEnd<OneBieZiBuild> end{};
  end.wProvideChair = end.wWinChair = INVALID_CHAIR;
  ASSERT_TRUE(t.Send(end));
  EXPECT_EQ(t.dlg->m_BieZi.cbKind, NONE) << "the game end forgets it";
}

TEST(OneBieZiDialog, DrawsOf37BytesAndThe35CardStack) {
  Harness t;
  TGameStart<OneBieZiBuild> start{};
  start.wFirstChair = 0;
  start.wBankerChair = 0;
  for (int i = 0; i < MAX_DEALT_CARDS; ++i) start.cbCardData[i] = 0x02;
  ASSERT_TRUE(t.Send(start));
  EXPECT_EQ(t.View().m_wStackCount, 35);

  TSendCard<OneBieZiBuild> draw{};
  draw.cbCardCount = 2;
  draw.cbCardData[0] = 0x31;
  draw.cbCardData[1] = 0x04;
  draw.wCurrentChair = kMe;
  std::vector<BYTE> bytes(sizeof(draw));
  std::memcpy(bytes.data(), &draw, sizeof(draw));
  EXPECT_FALSE(t.dlg->OnGameCommand(102, bytes.data(), 36)) << "the base size";
  EXPECT_EQ(t.View().m_wStackCount, 35);
  EXPECT_EQ(t.dlg->m_cbCardIndex[22], 0) << "nothing changed";
  ASSERT_TRUE(t.Send(draw));
  EXPECT_EQ(t.View().m_wStackCount, 33);
  EXPECT_EQ(t.dlg->m_cbCardIndex[22], 1);
}

TEST(OneBieZiDialog, StartNeverSwitchesTables) {
  Harness t(apptest::TableOptions{.tableKind = 4});
  ASSERT_TRUE(t.Scene(tagSceneFree{0, INVALID_CHAIR}));
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  t.TakeRequests();
  t.dlg->SendMessage(IDM_START, 0, 0);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{{SentRequest::kReady, 0, {}}}));
}

TEST(OneBieZiDialog, AutomaticPlayPassesOverTheBieZi) {
  struct Case {
    std::vector<BYTE> column7, column8;
    std::vector<SentRequest> sent;
  };
  const Case cases[] = {
      {{0x02}, {0x05, 0x31}, {Data(1, {0x05})}},  // the card above it
      {{0x02, 0x04}, {0x31}, {Data(1, {0x04})}},  // alone: the bottom card of column 7
      {{}, {0x31}, {}},                           // only the bie zi: nothing
  };
  for (const Case& c : cases) {
    Harness t;
    std::vector<BYTE> hand = c.column7;
    hand.insert(hand.end(), c.column8.begin(), c.column8.end());
    TScenePlay<OneBieZiBuild> scene{};
    scene.wBankerChair = 0;
    scene.wCurrentChair = kMe;
    scene.wOutCardChair = INVALID_CHAIR;
    scene.cbHandCardCount = static_cast<BYTE>(hand.size());
    std::copy(hand.begin(), hand.end(), scene.cbHandCardData);
    scene.cbConcealedCount[1] = scene.cbHandCardCount;
    std::memset(scene.cbFourKinds, 0xFF, sizeof(scene.cbFourKinds));
    std::memset(scene.cbFiveKinds, 0xFF, sizeof(scene.cbFiveKinds));
    scene.cbBieZiKind = NONE;
    ASSERT_TRUE(t.Scene(scene));
    CGameClientView& view = t.View();
    for (CCardColumn& column : view.m_Columns) column.SetCards(nullptr, 0);
    view.m_Columns[7].SetCards(c.column7.data(), static_cast<BYTE>(c.column7.size()));
    view.m_Columns[8].SetCards(c.column8.data(), static_cast<BYTE>(c.column8.size()));
    t.TakeRequests();
    t.host.RunFor(21000);
    EXPECT_EQ(t.TakeRequests(), c.sent) << c.column8.size();
  }
}

}  // namespace
}  // namespace fenrow
