// Quenbry's table view: its layout at two sizes, what each drawing step
// shows, and the setters' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quenbry/controls/CardImages.h"
#include "quenbry/tests/ClientHarness.h"
#include "win/textcodec.h"

namespace quenbry::apptest {
namespace {

// The table drawn into a surface of its own size.
struct Drawn {
  // The DC is bound to the surface first, and layout comes before drawing because the drawing
  // takes its places from it, so a constructed object already holds the finished picture.
  Drawn(CGameClientView& view, int w, int h) : surface(w, h) {
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
    view.LayoutTableView(w, h);
    view.DrawTableView(&dc, w, h);
  }
  // The destructor body runs before the members go, so the DC is deleted while its surface still
  // exists, and Detach leaves the CDC member with no handle to delete a second time.
  ~Drawn() { ::DeleteDC(dc.Detach()); }
  // The checks below read 0 as the picture standing exactly there, and a value well above 0 as its
  // absence.
  int Card(int strip, BYTE card, int x, int y) const { return CardOverdraw(surface, strip, card, x, y); }
  // With cellWidth 0 the whole image is compared; otherwise one cell of a horizontal strip is, so
  // width 23 and cell 4 start at source x 92.
  int Png(const char* name, int x, int y, int cellWidth = 0, int cell = 0) const {
    CPngImage image;
    image.LoadImage(AfxGetInstanceHandle(), name);
    const int cw = cellWidth ? cellWidth : image.GetWidth();
    return Overdraw(surface, x, y, [&](CDC* dc) { image.DrawImage(dc, 0, 0, cw, image.GetHeight(), cw * cell, 0); });
  }
  gdi::Surface surface;
  CDC dc;
};

TEST(View, ColumnsStartAtTheLayoutsPlace) {
  ClientHarness t;
  CGameClientView& view = t.View();
  view.m_nXFace = 44;
  view.m_nXBorder = 8;
  view.LayoutTableView(1024, 768);
  EXPECT_EQ(view.m_nColumnX, 297);
  EXPECT_EQ(view.m_nColumnStep, 42);
  CRect rc;
  view.m_Columns[3].GetWindowRect(&rc);
  view.ScreenToClient(&rc);
  // Column 3 starts at 297 + 126 = 423, and a width of 30 against a step of 42 leaves 12 pixels
  // between columns.
  EXPECT_EQ(rc.TopLeft(), CPoint(297 + 3 * 42, 768 - view.m_nYFace - view.m_nYBorder - 200));
  EXPECT_EQ(rc.Width(), 30);
}

TEST(View, SeatsRowsWeavesAndButtonsAtTwoSizes) {
  ClientHarness t;
  CGameClientView& view = t.View();
  const tagWeaveItem dui{ACT_DUI, 0x14, 1, 0, 3, {0x14, 0x14, 0x14}, 0};
  view.m_WeaveCards[1][2].SetWeave(dui);
  view.m_WeaveCards[0][0].SetWeave(dui);
  view.m_DiscardCards[0].AddCard(0x07);
  view.m_TurnedCards[2].AddCard(0x16);
  view.m_OpponentHand[1].SetCardCount(2);
  // One view serves both passes, so the second also shows that a new layout moves what the first
  // one placed.
  for (const CSize size : {CSize(1194, 900), CSize(1674, 1040)}) {
    const int w = size.cx, h = size.cy, XF = view.m_nXFace, XB = view.m_nXBorder;
    Drawn d(view, w, h);
    SCOPED_TRACE(w);
    // At 1194 x 900 this is x 597 - 200 + 126 + 24 = 547 and y 900 - 153 + 95 = 842.
    EXPECT_EQ(d.Card(STRIP_TABLE_BOTTOM, 0x14, w / 2 - 200 + 63 * 2 + 24, h - 153 + 95), 0);  // own weave 2, card 2
    EXPECT_EQ(d.Card(STRIP_TABLE_RIGHT, 0x14, w - XF - XB - 85 - 20, h / 2 + 280 - 26), 0);  // right weave 0, card 2
    EXPECT_EQ(d.Card(STRIP_TABLE_BOTTOM, 0x07, w - 200 - 13, 20), 0);
    EXPECT_EQ(d.Card(STRIP_TABLE_LEFT, 0x16, w / 2 - 161, h / 2 + 45 - 14), 0);
    EXPECT_EQ(d.Card(STRIP_TABLE_LEFT, 0, XF + XB - 15, h / 2 + 130 - 17), 0);  // the left hand's last back
    CRect rc;
    view.m_btTrustee.GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    const int bw = view.m_btStart.GetButtonSize().cx;
    EXPECT_EQ(rc.TopLeft(), CPoint(w - bw - 5, h - view.m_nYBorder - 40));
    view.m_btType[3].GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint((w - bw) / 2 + 140, h - view.m_nYBorder - 200));
    view.m_ClaimWindow.ShowClaimChoices(0x14, ACT_DUI);
    view.m_ClaimWindow.GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    EXPECT_EQ(rc.BottomRight(), CPoint(w / 2 + 298, h - view.m_nYFace - view.m_nYBorder - 205));
  }
}

TEST(View, TheStockLineAndTheTurnedCard) {
  ClientHarness t;
  CGameClientView& view = t.View();
  view.SetStockCount(20);
  EXPECT_EQ(view.StockText(), CString("底牌(20张)"));
  view.SetMultiplier(3);
  EXPECT_EQ(view.StockText(), CString("底牌(20张)   倍率[3]"));
  view.SetTurnedCard(0x15, 1);
  view.SetTurnedCardUser(0);
  {
    Drawn d(view, 1194, 900);
    EXPECT_EQ(d.Card(STRIP_LARGE, 0x15, 1194 / 2 + 200, 450 - 180), 0);
  }
  // Hiding the stock empties the line and takes the turned card off the table as well, although
  // the card and its user were not reset.
  view.SetStockCount(kStockHidden);
  EXPECT_EQ(view.StockText(), CString());
  Drawn d(view, 1194, 900);
  EXPECT_GT(d.Card(STRIP_LARGE, 0x15, 1194 / 2 + 200, 450 - 180), 100);
}

TEST(View, LongNamesAreCutOnACharacterAndMarked) {
  const auto shown = [](const std::string& utf8) {
    const std::string gbk = textcodec::Utf8ToGbk(utf8);
    char field[32] = {};
    // copy adds no terminator; the zero-filled field supplies it for names shorter than 32 bytes.
    gbk.copy(field, sizeof(field));
    return CGameClientView::SeatName(field, sizeof(field));
  };
  EXPECT_EQ(shown("abcdefg"), "abcdefg");
  // Seven bytes stay unmarked, while eight are kept whole yet already get the mark; from twelve
  // only the first ten remain.
  EXPECT_EQ(shown("abcdefgh"), "abcdefgh…");
  EXPECT_EQ(shown("abcdefghijkl"), "abcdefghij…");
  EXPECT_EQ(shown("东南西北中"), "东南西北中…");    // 10 bytes
  // The letter and four characters take 9 bytes; the fifth would need bytes 10 and 11, past the
  // limit of 10, so it is dropped whole.
  EXPECT_EQ(shown("a东南西北中"), "a东南西北…");    // never half a character
  char full[32];
  std::fill(std::begin(full), std::end(full), 'x');  // no terminator
  EXPECT_EQ(CGameClientView::SeatName(full, sizeof(full)), "xxxxxxxxxx…");
}

TEST(View, ActionsBankerAndTrusteeMarks) {
  EXPECT_EQ(CGameClientView::ActionIconCell(0x20), 3);
  EXPECT_EQ(CGameClientView::ActionIconCell(0x10), 3);
  EXPECT_EQ(CGameClientView::ActionIconCell(0x01), 2);
  EXPECT_EQ(CGameClientView::ActionIconCell(0x02), 1);
  EXPECT_EQ(CGameClientView::ActionIconCell(0x04), 0);
  EXPECT_EQ(CGameClientView::ActionIconCell(0x08), 0);
  EXPECT_STREQ(CGameClientView::GameTypeText(3), "游戏类型:见红枪");
  EXPECT_STREQ(CGameClientView::GameTypeText(5), "");

  ClientHarness t;
  CGameClientView& view = t.View();
  view.SetUserAction(2, ACT_CHI);
  EXPECT_EQ(view.m_wUserAction[2], ACT_CHI);
  // kNoSeat addresses all seats at once: the action set for seat 2 is cleared too, so three
  // entries count as 0.
  view.SetUserAction(kNoSeat, 0);
  EXPECT_EQ(std::count(std::begin(view.m_wUserAction), std::end(view.m_wUserAction), 0), 3);
  view.SetHuCount(1, 9);
  view.SetHuCount(kNoSeat, 4);
  EXPECT_EQ(std::count(std::begin(view.m_cbHuCount), std::end(view.m_cbHuCount), 4), 3);

  // The banker's mark is cell 4 at any seat; the trustee mark follows the flag.
  for (WORD banker : {WORD{0}, WORD{2}}) {
    view.SetBankerUser(banker);
    view.SetTrustee(banker, 1);
    Drawn d(view, 1194, 900);
    const CPoint face = view.FacePoint[banker];
    EXPECT_EQ(d.Png("USER_FLAG", face.x + 42 + (50 - 23) / 2, face.y + 10, 23, 4), 0) << banker;
    EXPECT_EQ(d.Png("TRUSTEE", view.m_TrusteePoint[banker].x, view.m_TrusteePoint[banker].y), 0);
    const WORD other = banker == 0 ? 2 : 0;
    EXPECT_GT(d.Png("TRUSTEE", view.m_TrusteePoint[other].x, view.m_TrusteePoint[other].y), 50);
    // Without this the second pass would fail: it takes seat 0, marked in the first pass, as the
    // seat with no trustee mark.
    view.SetTrustee(banker, 0);
  }
}

}  // namespace
}  // namespace quenbry::apptest
