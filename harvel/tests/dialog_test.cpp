// The one-bie-zi dialog through the frame on the headless host: the hand's
// bie-zi kind and the three-byte answers that name it, the declarations
// offered with it, the build's record sizes, the stack after a deal, the
// start request, automatic play passing over the bie zi, the bie zi in the
// win layouts and the demo hand.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fenrow/tests/ClientHarness.h"
#include "fenrow/tests/FindDrawn.h"
#include "fenrow/tests/Fixture.h"
#include "harvel/app/GameClientDlg.h"
#include "win/surface.h"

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

// ---- the bie zi in win layouts ------------------------------------------------------------------

struct LayoutInput {
  BYTE kinds[8];
  BYTE types[8];
  BYTE eyes[2];
  BYTE weaveJing[8];
  BYTE budget[5];
  BYTE exposed;
};

// The layouts a dialog builds from `in`: the offered win's (the player's
// exposed weave count set to in.exposed) and the final one's.
template <class Dialog>
std::pair<tagHuLayout, tagHuLayout> Layouts(Dialog& dlg, const LayoutInput& in, BYTE bieZiKind) {
  dlg.m_cbWeaveCount[kMe] = in.exposed;
  tagHuLayout offered{}, final{};
  dlg.BuildHuOfferLayout(in.kinds, in.types, in.eyes, in.weaveJing, in.budget, bieZiKind, offered);
  dlg.BuildHuDisplay(in.kinds, in.types, in.eyes, in.weaveJing, in.budget, in.exposed, bieZiKind, final);
  return {offered, final};
}

std::vector<BYTE> Weave(const tagHuLayout& l, int w) {
  return std::vector<BYTE>(l.cbWeaveCards[w], l.cbWeaveCards[w] + l.cbWeaveCount[w]);
}

TEST(OneBieZiLayout, TheBieZiTakesOneCardOfItsKind) {
  constexpr BYTE J = JING_MASK;
  const struct Case {
    const char* what;
    LayoutInput in;
    BYTE b;
    int weave;  // the weave looked at (empty entries keep their places: sentences come last, at 7)
    std::vector<BYTE> offered, final;  // its cards in both layouts
    BYTE eyesOffered[2], eyesFinal[2];
  } cases[] = {
      {"b 4: a kept five of 五 takes it, a later eye of 五 stays 五",
       {{5, 4, 10}, {0x01, 0x20, 0x40}, {4, 8}, {}, {}, 0}, 4, 1,
       {0x05, 0x05, 0x05, 0x05, 0x31}, {0x05, 0x05, 0x05, 0x05, 0x31}, {0x05, 0x09}, {0x05, 0x09}},
      {"b 2: 二三四 in the offered win, the eye of 三 in the final one",
       {{1}, {0x40}, {2, 2}, {}, {}, 0}, 2, 7,
       {0x02, 0x31, 0x04}, {0x02, 0x03, 0x04}, {0x03, 0x03}, {0x31, 0x03}},
      {"an exposed four of 七 never takes it; the eye does",
       {{6}, {0x10}, {6, 6}, {}, {}, 1}, 6, 0,
       {0x07, 0x07, 0x07, 0x07}, {0x07, 0x07, 0x07, 0x07}, {0x31, 0x07}, {0x31, 0x07}},
      {"七十土 for 七: its first card",
       {{15}, {0x40}, {8, 8}, {}, {}, 0}, 6, 7, {0x31, 0x0A, 0x26}, {0x07, 0x0A, 0x26}, {0x09, 0x09}, {0x09, 0x09}},
      {"化三千 for 三: its middle card",
       {{16}, {0x40}, {8, 8}, {}, {}, 0}, 2, 7, {0x27, 0x31, 0x28}, {0x27, 0x03, 0x28}, {0x09, 0x09}, {0x09, 0x09}},
      {"三四五 for 五: its third card",
       {{2}, {0x40}, {8, 8}, {}, {}, 0}, 4, 7, {0x03, 0x04, 0x31}, {0x03, 0x04, 0x05}, {0x09, 0x09}, {0x09, 0x09}},
      {"一二三 does not take 三 (its eye does)",
       {{0}, {0x40}, {2, 8}, {}, {}, 0}, 2, 7, {0x01, 0x02, 0x03}, {0x01, 0x02, 0x03}, {0x31, 0x09}, {0x31, 0x09}},
      {"a run waiting for the bie zi takes no jing mark in the offer: the jing goes to the eye",
       {{2}, {0x40}, {6, 2}, {}, {0, 1, 0, 0, 0}, 0}, 6, 7,
       {0x03, 0x04, 0x05}, {0x03 | J, 0x04, 0x05}, {0x31, 0x03 | J}, {0x31, 0x03}},
      {"孔一几 keeps its jing mark while the bie zi waits",
       {{10}, {0x40}, {4, 8}, {}, {1, 0, 0, 0, 0}, 0}, 4, 7,
       {0x21, 0x01 | J, 0x22}, {0x21, 0x01 | J, 0x22}, {0x31, 0x09}, {0x31, 0x09}},
      {"a kept three of 三 with its jing: the last card, the jing copy stays",
       {{2}, {0x01}, {2, 8}, {}, {0, 1, 0, 0, 0}, 0}, 2, 0,
       {0x03 | J, 0x03, 0x31}, {0x03 | J, 0x03, 0x31}, {0x03, 0x09}, {0x03, 0x09}},
  };
  Harness t;
  for (const Case& c : cases) {
    const auto [offered, final] = Layouts(*t.dlg, c.in, c.b);
    EXPECT_EQ(Weave(offered, c.weave), c.offered) << c.what;
    EXPECT_EQ(Weave(final, c.weave), c.final) << c.what;
    EXPECT_EQ(offered.cbEyeCards[0], c.eyesOffered[0]) << c.what;
    EXPECT_EQ(offered.cbEyeCards[1], c.eyesOffered[1]) << c.what;
    EXPECT_EQ(final.cbEyeCards[0], c.eyesFinal[0]) << c.what;
    EXPECT_EQ(final.cbEyeCards[1], c.eyesFinal[1]) << c.what;
  }
}

// Without a bie-zi kind the layouts are the base build's, byte for byte.
TEST(OneBieZiLayout, WithoutAKindTheLayoutsAreTheBaseBuilds) {
  const LayoutInput inputs[] = {
      {{5, 4, 12, 18, 10, 16, 21, 15}, {0x01, 0x10, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}, {8, 8},
       {0, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 1}, 1},
      {{2, 6, 1, 3, 0, 0, 0, 0}, {0x20, 0x01, 0x40, 0x40, 0, 0, 0, 0}, {2, 6}, {2, 0, 0, 0, 0, 0, 0, 0},
       {0, 2, 0, 1, 0}, 0},
  };
  std::vector<std::pair<tagHuLayout, tagHuLayout>> base;
  {
    apptest::TClientHarness<fenrow::CGameClientDlg> t;
    for (const LayoutInput& in : inputs) base.push_back(Layouts(*t.dlg, in, 0xFF));
  }
  Harness t;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const auto [offered, final] = Layouts(*t.dlg, inputs[i], NONE);
    EXPECT_EQ(std::memcmp(&offered, &base[i].first, sizeof(tagHuLayout)), 0) << i;
    EXPECT_EQ(std::memcmp(&final, &base[i].second, sizeof(tagHuLayout)), 0) << i;
  }
}

// ---- the demo hand ------------------------------------------------------------------------------

// Where `card` of strip `strip` (cells w x h) shows whole inside `area` of
// `shot`: its top-left corner, or (-1, -1). The card's own pixels are those
// it draws alike on two backgrounds.
CPoint FindCard(const gdi::Surface& shot, const CRect& area, int strip, BYTE card, int w = 15, int h = 53) {
  CCardStripImage& s = g_CardResource.Strip(strip);
  return apptest::FindDrawn(shot, area, w, h, [&](CDC* dc) { s.DrawCard(dc, card, 0, 0); });
}

TEST(OneBieZiDemo, PlaysTheWholeHandWithTheBieZiNamedAndShown) {
  apptest::TTableRun<CGameClientDlg> run("harvel");
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 2 100706", "expect 3 0106ff",
                                                      "expect 1 02", "expect 3 8000ff"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(dlg->m_BieZi.cbKind, NONE) << "the hand's kind goes with the hand";
  CGameClientView& view = dlg->m_GameClientView;
  const tagHandResult& result = view.m_ScoreWindow.GetResult();
  EXPECT_EQ(result.cbWinner, kMe);
  EXPECT_EQ(Weave(result.HuLayout, 1), (std::vector<BYTE>{0x07, 0x07, 0x07, 0x31})) << "藏 七 with the bie zi";
  EXPECT_EQ(view.m_cbDeclareCount[0], 1);
  EXPECT_EQ(view.m_cbDeclareCount[1], 1);

  // The result window shows the bie-zi face, which is not the back of a card.
  gdi::Surface shot;
  ASSERT_TRUE(gdi::LoadPng(run.options.screenshot.c_str(), &shot));
  ASSERT_TRUE(g_CardResource.LoadCardFaces(false)) << "the program's own strips";
  // The windows are gone with the program: the table as shown is searched.
  const CRect table(0, 0, shot.width, shot.height);
  EXPECT_NE(FindCard(shot, table, STRIP_TABLE_BOTTOM, 0x31), CPoint(-1, -1)) << "the result's 藏 七";
  test::Canvas face(15, 53), none(15, 53);
  g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(&face.dc, 0x31, 0, 0);
  g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(&none.dc, 0, 0, 0);
  EXPECT_EQ(face.Diff(none), 0) << "card byte 0 draws the same face";
  int back = 0, red = 0;
  for (int y = 0; y < 53; ++y)
    for (int x = 0; x < 15; ++x) {
      back += face.Pixel(x, y) == RGB(0x2F, 0x6B, 0x3F);
      red += face.Pixel(x, y) == RGB(0xC0, 0x28, 0x1E);
    }
  EXPECT_EQ(back, 0) << "no card back's green";
  EXPECT_GT(red, 20) << "the red 别";
}

}  // namespace
}  // namespace fenrow
