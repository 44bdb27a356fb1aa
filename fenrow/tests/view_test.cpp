// The flower table view: layout by screen width, action marks, the notice's
// scroll, hover and link, and the whole demo hand played through the frame
// with its requests, state and picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/testing/Canvas.h"
#include "fenrow/tests/ClientHarness.h"
#include "win/surface.h"

namespace fenrow {
namespace {

using apptest::ClientHarness;
using apptest::TableOptions;

// Size of the view's client area, the measure for the layout members and for the canvases the
// other tests draw on.
CSize ViewSize(ClientHarness& t) {
  CRect rc;
  t.View().GetClientRect(&rc);
  return rc.Size();
}

// The columns take what remains of the client width after one card face, the screen's reserve and
// the border, split into nine by integer division. The layout depends on the screen width, which
// is a harness option, so each case builds its own harness.
TEST(TableView, ColumnsShareTheWidthLeftBesideTheScreensReserve) {
  struct Case {
    int screen;
    int margin;
    int reserve;
  };
  for (const Case c : {Case{1366, 150, 410}, Case{1000, 75, 210}, Case{1920, 300, 610}}) {
    ClientHarness t(TableOptions{.screenWidth = c.screen, .screenHeight = 768});
    const CSize size = ViewSize(t);
    CGameClientView& v = t.View();
    EXPECT_EQ(v.m_nColumnMargin, c.margin) << c.screen;
    EXPECT_EQ(v.m_nColumnSpacing, (size.cx - v.m_nXFace - c.reserve - v.m_nXBorder) / 9) << c.screen;
    EXPECT_EQ(v.m_nColumnTop, size.cy - v.m_nYFace - v.m_nYBorder - 200);
    CRect column;
    // Compares the computed spacing with a real child window. GetWindowRect answers in screen
    // coordinates, so the rectangle is converted before its left edge is checked against margin
    // plus three spacings.
    v.m_Columns[3].GetWindowRect(&column);
    v.ScreenToClient(&column);
    EXPECT_EQ(column.left, c.margin + 3 * v.m_nColumnSpacing) << c.screen;
  }
}

TEST(TableView, ActionMarkPriorities) {
  // Several bits may be set at once and one cell must win. 0x11 gives 3, so a declared four
  // outranks a three; 0x81 gives 4, so bit 0x80 outranks a three as well; 0x84 gives 1, so a
  // claimed five outranks bit 0x80.
  const std::pair<BYTE, int> cases[] = {{0x06, 1}, {0x30, 3}, {0x81, 4}, {0x01, 0}, {0x11, 3}, {0x84, 1}};
  for (auto [flags, cell] : cases) EXPECT_EQ(CGameClientView::ActionNameCell(flags), cell) << int(flags);
  ClientHarness t;
  // Seat 2 is marked first so that the second call has an older mark to clear.
  t.View().SetUserAction(2, 0x81);
  t.View().SetUserAction(0, 0x30);
  EXPECT_EQ(t.View().m_cbUserAction[0], 0x30);
  EXPECT_EQ(t.View().m_cbUserAction[2], 0) << "one seat's mark at a time";
}

// The view drawn at its own size.
std::unique_ptr<tctest::Canvas> DrawView(ClientHarness& t) {
  const CSize size = ViewSize(t);
  // Canvas and client area have the same size, so a pixel position on the canvas is also a view
  // coordinate and can be compared with the view's layout points.
  auto c = std::make_unique<tctest::Canvas>(size.cx, size.cy);
  t.View().DrawTableView(&c->dc, size.cx, size.cy);
  return c;
}

// The prompts and the action name are pictures loaded on their first draw:
// each shows the first time it is asked for, the prompts above the hand
// columns (windows over the table).
TEST(TableView, PromptsAndActionNameShowOnTheirFirstDraw) {
  ClientHarness t;
  const CSize size = ViewSize(t);
  auto bare = DrawView(t);
  t.View().SetPrompt(true, false);
  auto choose = DrawView(t);
  t.View().SetPrompt(false, true);
  auto wait = DrawView(t);
  // Each prompt is drawn once after it is set, with no second draw to hide a late load. The box of
  // pixels changed against the bare table must therefore already have a prompt's height and end at
  // or above the column top.
  for (const CRect& prompt : {bare->DiffBox(*choose), bare->DiffBox(*wait)}) {
    EXPECT_GT(prompt.Height(), 20);
    EXPECT_LE(prompt.bottom, t.View().m_nColumnTop);
  }
  EXPECT_GT(choose->Diff(*wait), 100);
  t.View().SetPrompt(false, false);

  // Two actions on the player's disk (frame 0 each time) differ by their names.
  const CPoint at = t.View().ActionPoint(1, size.cx, size.cy);
  // A square of 25 pixels, 20 in from the action point, where the name is drawn over the disk. The
  // flags 0x81 and 0x06 resolve to cells 4 and 1, so the pictures must differ, but nowhere outside
  // this square.
  const CRect name(at.x + 20, at.y + 20, at.x + 45, at.y + 45);
  t.View().SetUserAction(1, 0x81);
  auto hu = DrawView(t);
  t.View().SetUserAction(1, 0x06);
  auto other = DrawView(t);
  EXPECT_TRUE(tctest::Within(hu->DiffBox(*other), name)) << "the names differ, the disks do not";
}

// Each seat's clock and ready mark sit centred on its countdown point, the
// right-hand seat's whole inside the view.
TEST(TableView, ClocksAndReadyMarksCentredOnTheirPointInsideTheView) {
  ClientHarness t;
  const CSize size = ViewSize(t);
  for (WORD chair = 0; chair < 3; ++chair) {
    // Timers and user status are addressed by chair, while the layout points are indexed by view
    // seat, so the chair is converted before TimerPoint is read.
    const WORD seat = t.dlg->SwitchViewChairID(chair);
    const CPoint at = t.View().TimerPoint[seat];
    ASSERT_TRUE(t.dlg->SetGameTimer(chair, 1, 20));
    // The clock is located by a colour of its picture: BoxOf gives the bounds of the pixels with
    // that colour. The timer is killed before the ready mark is drawn, so only one of the two is
    // on the table at a time.
    const CRect clock = DrawView(t)->BoxOf(RGB(120, 60, 20));
    t.dlg->KillGameTimer(1);
    t.dlg->OnLinkUserStatus(chair, US_READY);
    const CRect ready = DrawView(t)->BoxOf(RGB(20, 110, 40));
    // Back to sitting before the next chair's turn; a mark left here would stretch the next colour
    // box across two seats.
    t.dlg->OnLinkUserStatus(chair, US_SIT);
    for (const CRect& r : {clock, ready}) {
      EXPECT_FALSE(r.IsRectEmpty()) << seat;
      EXPECT_NEAR(r.CenterPoint().x, at.x, 2) << seat;
      EXPECT_NEAR(r.CenterPoint().y, at.y, 2) << seat;
      EXPECT_TRUE(tctest::Within(r, CRect(0, 0, size.cx, size.cy))) << seat;
    }
  }
}

// Names are black with a grey outline: the seat picture under them is light.
TEST(TableView, SeatNamesStandOutFromTheSeatPicture) {
  ClientHarness t;
  auto drawn = DrawView(t);
  for (WORD seat = 0; seat < 3; ++seat) {
    const CPoint name = t.View().NamePoint[seat];
    // The sample lies two pixels left of the name's point and is compared with black, the colour
    // of the letters. A dark picture there would lower the ratio and fail.
    EXPECT_GE(tctest::ContrastRatio(drawn->Pixel(name.x - 2, name.y + 6), RGB(0, 0, 0)), 7.0) << seat;
  }
}

// Builds a link notice. The record starts zeroed and snprintf cuts and terminates long strings, so
// texts made here end inside their fields. The period is in milliseconds.
tagNoticeInfo Notice(const char* text, const char* address, std::uint32_t period = 300) {
  tagNoticeInfo n{};
  n.cbKind = 1;
  std::snprintf(n.szText, sizeof(n.szText), "%s", text);
  std::snprintf(n.szFaceName, sizeof(n.szFaceName), "Arial");
  n.lFontSize = 120;
  n.dwScrollPeriod = period;
  n.cbLink = 1;
  std::snprintf(n.szAddress, sizeof(n.szAddress), "%s", address);
  return n;
}

TEST(TableView, NoticeLinkOpensOnlyWebAddresses) {
  for (const char* address : {"https://example.org/news", "http://example.org/", "/bin/sh", "file:///etc/passwd"}) {
    ClientHarness t;
    // Counts the addresses opened before the click, so that only what this click adds is compared.
    const std::size_t opened = t.host.OpenedUrls().size();
    ASSERT_TRUE(t.Send(Notice("news", address)));
    const CRect notice = t.View().m_rcNotice;
    HWND view = t.View().GetSafeHwnd();
    t.host.MouseMove(view, notice.left + 10, notice.top + 10);
    EXPECT_EQ(t.View().m_cbNoticeHover, 1);
    t.host.Click(view, notice.left + 10, notice.top + 10);
    t.host.Pump();
    // The prefix is enough to split the four addresses of this list; it is the test's expectation,
    // not the view's own rule. A web address must be opened once and unchanged, the others not at
    // all.
    const bool web = std::strncmp(address, "http", 4) == 0;
    const std::vector<std::string> now(t.host.OpenedUrls().begin() + opened, t.host.OpenedUrls().end());
    EXPECT_EQ(now, web ? std::vector<std::string>{address} : std::vector<std::string>{}) << address;
  }
}

TEST(TableView, HoverStopsTheScrollAndLeavingRestartsItWithThePeriod) {
  ClientHarness t;
  ASSERT_TRUE(t.Send(Notice("scrolling text", "https://example.org/", 500)));
  HWND view = t.View().GetSafeHwnd();
  const CRect notice = t.View().m_rcNotice;
  t.host.RunFor(1000);
  // Two periods of 500 ms at two positions a step give 4. The hover must hold that value for
  // another 1000 ms, and one full period after the mouse leaves gives 6.
  EXPECT_EQ(t.View().m_nScrollPos, 4);
  t.host.MouseMove(view, notice.left + 5, notice.top + 5);
  t.host.RunFor(1000);
  EXPECT_EQ(t.View().m_nScrollPos, 4) << "the text stops under the mouse";
  t.host.MouseMove(view, 5, notice.bottom + 100);
  EXPECT_EQ(t.View().m_cbNoticeHover, 0);
  t.host.RunFor(500);
  EXPECT_EQ(t.View().m_nScrollPos, 6);
}

TEST(TableView, HiddenNoticeIgnoresTheMouse) {
  ClientHarness t;
  const std::size_t opened = t.host.OpenedUrls().size();
  ASSERT_TRUE(t.Send(Notice("news", "https://example.org/")));
  // The notice is received first and hidden afterwards, so text, link and rectangle have been set.
  // The same move and click open the link in NoticeLinkOpensOnlyWebAddresses, so only the hiding
  // can explain the result here.
  t.View().SetReceiveNotice(0);
  const CRect notice = t.View().m_rcNotice;
  HWND view = t.View().GetSafeHwnd();
  t.host.MouseMove(view, notice.left + 10, notice.top + 10);
  t.host.Click(view, notice.left + 10, notice.top + 10);
  t.host.Pump();
  EXPECT_EQ(t.View().m_cbNoticeHover, 0);
  EXPECT_EQ(t.host.OpenedUrls().size(), opened);
}

TEST(TableView, LongestNoticeScrollsInsideItsBuffer) {
  ClientHarness t;
  tagNoticeInfo n = Notice("", "https://example.org/", 10);
  // Fills all but the last byte, which stays zero from Notice() and ends the text.
  std::memset(n.szText, 'x', sizeof(n.szText) - 1);
  ASSERT_TRUE(t.Send(n));
  EXPECT_EQ(t.View().m_nNoticeLength, kNoticeBuffer - kNoticeLead);
  // Through a whole turn of the scroll, painted now and then on the way.
  int furthest = 0;
  for (int step = 0; step < 600; ++step) {
    t.View().ScrollNotice();
    furthest = std::max(furthest, t.View().m_nScrollPos);
    // The painted window starts at the scroll position and spans kNoticeWindow bytes, so its end
    // must stay inside m_szScroll at every step.
    ASSERT_LE(t.View().m_nScrollPos + kNoticeWindow, static_cast<int>(sizeof(t.View().m_szScroll)));
    // Painting is sparse except at the furthest position, where the window reads closest to the
    // end of the buffer.
    if (step % 50 == 0 || t.View().m_nScrollPos >= 38 + t.View().m_nNoticeLength) t.host.Pump();
  }
  EXPECT_EQ(furthest, 38 + kNoticeBuffer - kNoticeLead) << "the whole text went by";
  std::memset(n.szText, 'y', sizeof(n.szText));  // not terminated inside its field
  EXPECT_FALSE(t.Send(n));
}

// ---- the demo hand -----------------------------------------------------------------------------

// Share of light pixels (every channel above 200) in a rectangle.
double LightShare(const gdi::Surface& s, const CRect& r) {
  // The rectangle is clipped to the surface. One that misses it gives 0, which satisfies an upper
  // limit and fails a lower one, so a check for darkness needs a rectangle known to be on the
  // picture.
  int light = 0, all = 0;
  for (int y = std::max(0, int(r.top)); y < std::min<int>(r.bottom, s.height); ++y)
    for (int x = std::max(0, int(r.left)); x < std::min<int>(r.right, s.width); ++x) {
      const std::uint32_t p = s.pixels[static_cast<std::size_t>(y) * s.width + x];
      const int r8 = (p >> 16) & 0xFF, g8 = (p >> 8) & 0xFF, b8 = p & 0xFF;
      light += r8 > 200 && g8 > 200 && b8 > 200;
      ++all;
    }
  return all ? static_cast<double>(light) / all : 0;
}

TEST(DemoTable, PlaysTheWholeHand) {
  apptest::TableRun run;
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  // The requests in order, with their data in hex. In 1005 the action 0x10 declares four from the
  // hand and 0x05 is the card 五.
  EXPECT_EQ(run.Requests(),
            (std::vector<std::string>{"expect ready", "expect 2 1005", "expect 3 0106", "expect 1 02", "expect 3 8000"}));
  auto* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(dlg->m_cbWeaveCount[1], 1);
  EXPECT_EQ(dlg->m_cbWeaveCount[2], 1);
  // Kind index 4 is 五, since card 0x05 gives 5 - 1; it is the four declared by the first request.
  EXPECT_EQ(dlg->m_FourKinds.cbKinds[0], 4);
  CGameClientView& view = dlg->m_GameClientView;
  const tagHandResult& result = view.m_ScoreWindow.GetResult();
  EXPECT_EQ(result.cbWinner, 1);
  EXPECT_EQ(std::int64_t{result.lScore[1]}, 32);  // packed fields are read by value
  EXPECT_EQ(result.HuLayout.cbWeaveCount[1], 4) << "the declared four of 五";

  gdi::Surface shot;
  ASSERT_TRUE(gdi::LoadPng(run.options.screenshot.c_str(), &shot));
  // Recovers the view's size from the player's first weave, which is laid out 148 left of the
  // middle and 153 above the bottom. A weave at x 252 would give cx 400 and w 800.
  const int cx = view.m_WeaveCards[1][0].m_nX + 148;
  const int h = view.m_WeaveCards[1][0].m_nY + 153;
  const int w = 2 * cx;
  const CRect table(0, h / 2 - 80, 60, h / 2 + 80);
  EXPECT_LT(LightShare(shot, table), 0.05) << "the green table";
  // The result window is taken as 342 by 368, shifted 5 right and 70 up from the middle, then cut
  // by 40 on each side so that its edges stay out of the share.
  const CRect result_(w / 2 - 171 + 5 + 40, h / 2 - 184 - 70 + 40, w / 2 + 171 + 5 - 40, h / 2 + 184 - 70 - 40);
  EXPECT_GT(LightShare(shot, result_), 0.5) << "the result window";
  const CWeaveCards& weave = view.m_WeaveCards[1][0];
  EXPECT_GT(LightShare(shot, CRect(weave.m_nX, weave.m_nY, weave.m_nX + 45, weave.m_nY + 53)), 0.3)
      << "the player's weave";
  // This seat's cards are measured upwards from m_nY: 16 steps of 22 pixels make a strip 352 high.
  const CTableCards& left = view.m_TableCards[2];
  EXPECT_GT(LightShare(shot, CRect(left.m_nX, left.m_nY - 16 * 22, left.m_nX + 53, left.m_nY)), 0.3)
      << "the left seat's open hand";
  CRect columns(view.m_nColumnMargin, view.m_nColumnTop, view.m_nColumnMargin + 30, view.m_nColumnTop + 100);
  EXPECT_GT(LightShare(shot, columns), 0.3) << "the player's hand";
}

}  // namespace
}  // namespace fenrow
