/*
 * Drives the win offer window and the score window as real child windows and checks their size,
 * text, answers and pixels. The fixture builds a parent view with both windows in it; the offer is
 * shown and clicked, while the score is painted straight into an off-screen canvas. Win gives a
 * complete result record, and each test changes a few fields and compares what is drawn in fixed
 * rectangles. The coordinates repeat the layout of the windows, so moving a line there means
 * moving its rectangle here.
 */
#include "quenbry/controls/ResultWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "quenbry/controls/ControlMessages.h"
#include "quenbry/protocol/Protocol.h"
#include "quenbry/tests/Fixture.h"

namespace quenbry::test {
namespace {

// Canvases start in this colour and Painted gets the same one as background, so the two have to
// agree.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class ResultWindowsTest : public ControlsTest {
 protected:
  // The view comes before its two children. Its 1000 by 760 area is what the offer is centred in,
  // and the children start empty and hidden.
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), &main, 1));
    ASSERT_TRUE(offer.Create(WS_CHILD | WS_CLIPCHILDREN, CRect(), &view, 11));
    ASSERT_TRUE(score.Create(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), &view, 102));
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, so the view may have no window.
    // Destroying it destroys the child windows too.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // A win of chair 1 under 硬枪 with a 挎 on `kuaCard` and a 对.
  static tagScoreInfo Win(BYTE kuaCard = 0x08) {
    // Zeroing the record gives a fee of 0 and no laugh reason, which the tests below build on.
    tagScoreInfo info{};
    info.wWinner = 1;
    info.wGameType = GAME_TYPE_HARD;
    info.lScore[0] = -10;
    info.lScore[1] = 20;
    info.lScore[2] = -10;
    std::strcpy(info.szName[0], "east");
    std::strcpy(info.szName[1], "south");
    std::strcpy(info.szName[2], "west");
    info.cbWinScore = 3;
    info.wHuCount = 30;
    info.cbGunCount[0] = 2;
    info.cbWeaveCount = 2;
    info.WeaveItems[0] = {ACT_KUA, kuaCard, 1, 0, 4, {kuaCard, kuaCard, kuaCard, kuaCard}, 0};
    info.WeaveItems[1] = {ACT_DUI, 0x13, 1, 0, 3, {0x13, 0x13, 0x13}, 0};
    return info;
  }
  std::unique_ptr<Canvas> Draw(const tagScoreInfo& info) {
    auto canvas = std::make_unique<Canvas>(372, 428, kWhite);
    // ShowResult has to come first, as it supplies the record that DrawResult paints. The same
    // window is reused for each drawing.
    score.ShowResult(info, 1);
    score.DrawResult(&canvas->dc);
    return canvas;
  }
  CWnd view;
  CHuWindow offer;
  CScoreWindow score;
};

TEST_F(ResultWindowsTest, WinOfferIsSizedByItsCardsCentredAndAnswers) {
  BYTE cards[kHuGroups][MAX_WEAVE_CARDS] = {};
  // These are 20 cards in seven groups with the last one empty. The width of 380 expected below
  // belongs to these counts, so change them together.
  const BYTE counts[kHuGroups] = {3, 3, 3, 3, 4, 2, 2, 0};
  for (int g = 0; g < kHuGroups; ++g)
    for (int k = 0; k < counts[g]; ++k) cards[g][k] = static_cast<BYTE>(g + 1);
  // The position set here must not survive: the offer is expected centred at 310, 306.
  offer.SetPosition(10, 10);
  offer.ShowHuOffer(cards, counts, 12, 7);
  EXPECT_TRUE(offer.IsWindowVisible());
  CRect rc;
  offer.GetWindowRect(&rc);
  view.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect((1000 - 380) / 2, (760 - 148) / 2, (1000 - 380) / 2 + 380, (760 - 148) / 2 + 148));
  EXPECT_EQ(offer.HuText(), CString("胡数:12胡"));
  // The second group starts 3 cards of 15 and 8 pixels after the first.
  auto shot = Shot(offer);
  // The x is 10 + 45 + 8 + 30 = 93, the third card of group 1, whose cards are all 0x02.
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x02, 10 + 3 * 15 + 8 + 2 * 15, 12), 0);
  CRect button;
  offer.GetDlgItem(CHuWindow::kHuButton)->GetWindowRect(&button);
  offer.ScreenToClient(&button);
  EXPECT_EQ(button.TopLeft(), CPoint(380 - 51 - 100, 128 - 21));
  host->Click(*offer.GetDlgItem(CHuWindow::kHuButton), 5, 5);
  host->Click(*offer.GetDlgItem(CHuWindow::kPassButton), 5, 5);
  // The answers are posted, so the queue has to be pumped before they are read. They keep the
  // click order: ACT_HU for the win, 0 for the pass.
  host->Pump();
  const auto answers = Posted(IDM_OPERATE);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].wp, ACT_HU);
  EXPECT_EQ(answers[1].wp, 0u);
  // This count stands for a named hand, so the name replaces the number.
  offer.ShowHuOffer(cards, counts, HU_LONG_GONG_BEI, 7);
  EXPECT_EQ(offer.HuText(), CString("龙拱背"));
}

TEST_F(ResultWindowsTest, WeaveLabelsByKind) {
  // The kind alone does not settle the label. ACT_DUI changes with the conceal flag, and ACT_CHI
  // with its card count: 3 and 2 have different labels and 4 has none.
  const struct {
    std::uint16_t kind;
    BYTE cards, conceal;
    const char* label;
  } cases[] = {{ACT_ZHAO, 4, 0, "招"},      {ACT_SERVER_ZHAO, 4, 0, "招"}, {ACT_DUI, 3, 0, "对"},
               {ACT_DUI, 3, 1, "绍"},       {ACT_CHI, 3, 0, "吃"},         {ACT_CHI, 2, 0, "丫口"},
               {ACT_CHI, 4, 0, nullptr},    {ACT_KUA_LOW, 5, 0, "半挎"},   {ACT_SERVER_KUA, 5, 0, "半挎"},
               {ACT_KUA_FULL, 6, 0, "满挎"}, {ACT_SERVER_FULL, 6, 0, "[满挎]"}, {ACT_DOUBLE_DRAGON_2, 9, 0, "双龙"},
               {ACT_NEST, 12, 0, "一窝蛋"}, {0x0800, 3, 0, nullptr}};
  for (const auto& c : cases) {
    tagWeaveItem w{};
    w.wWeaveKind = c.kind;
    w.cbCardCount = c.cards;
    w.cbConcealFlags = c.conceal;
    const char* label = WeaveLabel(w);
    if (c.label == nullptr)
      EXPECT_EQ(label, nullptr) << c.kind;
    else
      EXPECT_STREQ(label, c.label) << c.kind;
  }
}

TEST_F(ResultWindowsTest, ResultShowsWeavesMarksAndFee) {
  auto win = Draw(Win(0x08));
  // Cards in a weave are 18 pixels apart downwards and weaves 42 apart across, so this is the
  // fourth card of the first weave.
  EXPECT_EQ(Overdraw(*win, STRIP_TABLE_BOTTOM, 0x08, 33, 145 + 18 * 3), 0);
  EXPECT_EQ(Overdraw(*win, STRIP_TABLE_BOTTOM, 0x13, 33 + 42, 145 + 18 * 2), 0);
  EXPECT_GT(win->Painted(14, 97, 46, 33, kWhite), 10);          // [2枪] over the 挎
  EXPECT_EQ(win->Painted(14 + 42, 97, 46, 30, kWhite), 0);      // none over the open 对
  EXPECT_GT(win->Painted(25, 65, 300, 14, kWhite), 50);         // the game type line
  // The gun count is still 2, so the mark depends on the card as well.
  EXPECT_EQ(Draw(Win(0x02))->Painted(14, 97, 46, 30, kWhite), 0);  // no gun value
  EXPECT_EQ(win->Painted(40, 396, 200, 14, kWhite), 0);          // no 服务费 for a fee of 0
  tagScoreInfo fee = Win();
  fee.lServiceFee = 5;
  EXPECT_GT(Draw(fee)->Painted(40, 396, 200, 14, kWhite), 10);
  // Counts past the record's room stay inside it.
  tagScoreInfo wild = Win();
  wild.cbWeaveCount = 250;
  wild.WeaveItems[0].cbCardCount = 99;
  Draw(wild);
}

TEST_F(ResultWindowsTest, ALaughReportShowsItsReasonAndNoWinnerLines) {
  tagScoreInfo laugh = Win();
  // The weaves and gun count of Win stay in the record, so the missing marks below come from the
  // winner value alone.
  laugh.wWinner = LAUGH_HU_CHAIR;
  laugh.wLaughChair = 2;
  laugh.cbLaughReason = 3;
  auto shot = Draw(laugh);
  EXPECT_EQ(shot->Painted(0, 90, 372, 36, kWhite), 0);           // no gun marks
  // Chair rows are 22 pixels apart from 330, which puts chair 2 at 374.
  EXPECT_GT(shot->Painted(290, 330 + 44, 60, 16, kWhite), 10);   // 笑胡 for chair 2
  EXPECT_EQ(shot->Painted(290, 330, 60, 40, kWhite), 0);         // nothing for chairs 0 and 1
  laugh.cbLaughReason = 9;
  auto unknown = Draw(laugh);
  EXPECT_GT(shot->Diff(*unknown), 50);                            // the reason line
  EXPECT_EQ(unknown->Painted(0, 64, 372, 26, kWhite), 0);         // no type line, no reason
  // 笑胡 chair and winner are named only for chairs 0-2.
  laugh.wLaughChair = 0xFFFF;
  tagScoreInfo nameless = laugh;
  nameless.wLaughChair = 0;
  std::memset(nameless.szName[0], 0, 32);
  // Only the title band is compared, because a laugh by chair 0 also marks that chair's row
  // further down.
  EXPECT_EQ(Draw(laugh)->Painted(0, 30, 372, 25, kWhite), Draw(nameless)->Painted(0, 30, 372, 25, kWhite));
}

TEST_F(ResultWindowsTest, TheWinnerLineNamesOnlyAChairOfTheTable) {
  const auto title = [&](std::uint16_t winner, const char* firstName) {
    tagScoreInfo info = Win();
    info.wWinner = winner;
    std::strcpy(info.szName[0], firstName);
    // A height of 60 cuts off everything from the game type line down, so only the title can
    // differ.
    auto canvas = std::make_unique<Canvas>(372, 60, kWhite);
    score.ShowResult(info, 1);
    score.DrawResult(&canvas->dc);
    return canvas;
  };
  const auto nobody = title(0xFFFF, "east");
  // Winner 0 with an empty name serves as the picture of a title without a name; 3 is the first
  // number past the table.
  EXPECT_EQ(nobody->Diff(*title(0, "")), 0);
  EXPECT_GT(nobody->Diff(*title(0, "east")), 20);
  EXPECT_EQ(nobody->Diff(*title(3, "east")), 0);
  // A name filling its 32 bytes is read within them.
  tagScoreInfo full = Win();
  // Chair 1 is the winner in Win, so this name without a terminator does get drawn.
  std::memset(full.szName[1], 'a', 32);
  Draw(full);
}

}  // namespace
}  // namespace quenbry::test
