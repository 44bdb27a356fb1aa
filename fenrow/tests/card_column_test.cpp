/*
 * Tests a hand column first as a plain object, for its order, limits, height and hit rows, then as
 * a window under simulated mouse input. For the window tests a small view holds nine columns and a
 * drag manager. The manager sees messages first and reports drags to the view, which passes them
 * to the handler that moves the card. Played cards are read back from the messages recorded by the
 * main window. A drag needs a hovered card, so the mouse moves onto the card before the button
 * goes down.
 */
#include "fenrow/controls/CardColumn.h"

#include <gtest/gtest.h>

#include <vector>

#include "fenrow/controls/ControlMessages.h"
#include "fenrow/tests/Fixture.h"

namespace fenrow::test {
namespace {

// A build with the bie-zi card (kind 22), for the rules a column takes from it.
struct BieZiTestBuild : ThreeJingBuild {
  // These three hide the base build's values and reach a column through ColumnRules::For; the deck
  // size counts the one extra card.
  static constexpr int kKindCount = 23;
  static constexpr int kBieZiCards = 1;
  static constexpr int kDeckSize = 111;
};

// Lists the cards by row from 0, so a comparison checks order as well as content.
std::vector<BYTE> Cards(const CCardColumn& c) {
  std::vector<BYTE> v;
  for (int i = 0; i < c.GetCardCount(); ++i) v.push_back(c.GetCard(i));
  return v;
}

// A card is 106 high and each further one adds a row step, so the height is 106 + (count - 1) *
// step: nine cards give 106 + 8 * 11 = 194. From six cards on the step shrinks, which keeps the
// column from growing much past 186. An empty column keeps the height of one card.
TEST(CardColumn, HeightAndRowStepByCount) {
  const struct {
    BYTE count;
    int height;
    int step;
  } cases[] = {{0, 106, 20}, {1, 106, 20}, {2, 126, 20}, {5, 186, 20},
               {6, 186, 16}, {7, 190, 14}, {8, 190, 12}, {9, 194, 11}};
  const BYTE cards[9] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  for (const auto& c : cases) {
    CCardColumn column;
    ASSERT_TRUE(column.SetCards(cards, c.count));
    EXPECT_EQ(column.GetHeight(), c.height) << int(c.count);
    EXPECT_EQ(column.GetRowStep(), c.step) << int(c.count);
  }
}

// Two cards make a column 126 high. Row 0 answers for y 0 to 19 and the last row for the whole
// rest of its card, 20 to 125. On the right x 30 still hits and 31 does not. 255 means no row,
// which is also the answer of an empty column despite its height of 106.
TEST(CardColumn, HitTestBounds) {
  const BYTE two[2] = {0x01, 0x02};
  CCardColumn column;
  ASSERT_TRUE(column.SetCards(two, 2));
  const struct {
    int x, y;
    BYTE row;
  } cases[] = {{31, 10, 255}, {5, -1, 255}, {-1, 10, 255}, {0, 0, 0},   {30, 19, 0},
               {5, 20, 1},    {5, 125, 1},  {5, 126, 255}, {15, 60, 1}};
  for (const auto& c : cases) EXPECT_EQ(column.HitTest(c.x, c.y), c.row) << c.x << "," << c.y;
  CCardColumn empty;
  EXPECT_EQ(empty.HitTest(5, 5), 255);
}

TEST(CardColumn, CardsStayInKindOrder) {
  CCardColumn column;
  const BYTE start[2] = {0x2C, 0x01};
  ASSERT_TRUE(column.SetCards(start, 2));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x2C}));
  ASSERT_TRUE(column.AddCard(0x25));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x25, 0x2C}));
  // A jing twin sorts with its kind and equal kinds keep their order.
  ASSERT_TRUE(column.AddCard(0x13));
  // 0x03 and 0x13 are both kind 2, so the newcomer goes behind the equal one already there.
  ASSERT_TRUE(column.AddCard(0x03));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x13, 0x03, 0x25, 0x2C}));
  EXPECT_EQ(column.CountKind(2), 2);
  EXPECT_EQ(column.CountKind(20), 0);
  EXPECT_TRUE(column.RemoveCard(0x03));
  // Removal matches the exact card, not its kind: the jing twin 0x13 is still held but does not
  // stand in for 0x03.
  EXPECT_FALSE(column.RemoveCard(0x03));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x13, 0x25, 0x2C}));
  EXPECT_TRUE(column.RemoveCardAt(0));
  // Three cards are left, so row 3 is the first one past the end.
  EXPECT_FALSE(column.RemoveCardAt(3));
  EXPECT_FALSE(column.RemoveCardAt(200));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x13, 0x25, 0x2C}));
}

TEST(CardColumn, FullColumnAndOversizedSetKeepTheirCards) {
  // Ten cards, one more than a column holds, for the oversized call below.
  const BYTE nine[10] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A};
  CCardColumn column;
  ASSERT_TRUE(column.SetCards(nine, 9));
  EXPECT_FALSE(column.AddCard(0x01));
  EXPECT_FALSE(column.SetCards(nine, 10));
  // A null pointer is refused with a count above zero, yet accepted with zero, where it clears the
  // column. A refused call leaves the nine cards as they were.
  EXPECT_FALSE(column.SetCards(nullptr, 3));
  EXPECT_EQ(column.GetCardCount(), 9);
  EXPECT_EQ(column.GetCard(8), 0x29);
  ASSERT_TRUE(column.SetCards(nullptr, 0));
  EXPECT_EQ(column.GetCardCount(), 0);
}

// The rules come in through the constructor, and with them card 0x31 becomes kind 22, behind 0x2C,
// which is kind 21.
TEST(CardColumn, BieZiSortsLastInItsBuild) {
  CCardColumn column(ColumnRules::For<BieZiTestBuild>());
  const BYTE cards[3] = {0x31, 0x2C, 0x01};
  ASSERT_TRUE(column.SetCards(cards, 3));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x2C, 0x31}));
  EXPECT_EQ(column.CountKind(22), 1);
}

// A table view with nine hand columns and the drag manager, as the client's
// view has them.
class CTestView : public CWnd {
 public:
  explicit CTestView(const ColumnRules& rules = ColumnRules::For<ThreeJingBuild>())
      : columns{CCardColumn(rules), CCardColumn(rules), CCardColumn(rules), CCardColumn(rules), CCardColumn(rules),
                CCardColumn(rules), CCardColumn(rules), CCardColumn(rules), CCardColumn(rules)} {}
  // Creates the view, then its columns with ids 1000 to 1008, the ids the drag handler is given in
  // wp. The manager is installed last because it needs the window handles of the finished columns.
  bool Build(CWnd* parent) {
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), parent, 1)) return false;
    HWND handles[9];
    for (int i = 0; i < 9; ++i) {
      if (!columns[i].Create(WS_CHILD | WS_VISIBLE, CRect(), this, 1000 + i)) return false;
      // Columns are 30 wide and stand 40 apart, so neighbours do not overlap and a drop point
      // belongs to one column.
      columns[i].SetPosition(50 + 40 * i, 300);
      columns[i].SetShown(1);
      columns[i].SetDragAllowed(1);
      handles[i] = columns[i].GetSafeHwnd();
    }
    drag.Install(this, handles);
    return true;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // The manager gets the message first; what it does not consume takes the normal path.
    return drag.PreTranslateMessage(msg) ? TRUE : CWnd::PreTranslateMessage(msg);
  }
  const MessageMap* GetMessageMap() const override {
    // Built once, on the first call, starting from the base map so that the base handlers stay in
    // force.
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .OnRegistered(common::WM_DD_DRAGENTER, &CTestView::OnDragEnter)
                                      .OnRegistered(common::WM_DD_DRAGDROP, &CTestView::OnDragDrop)
                                      .OnRegistered(common::WM_DD_DRAGABORT, &CTestView::OnDragAbort)
                                      .On(IDM_COLUMN_HOVER, &CTestView::OnColumnHover);
    return &map;
  }
  LRESULT OnDragEnter(WPARAM wp, LPARAM lp) { return handler.OnDragEnter(this, wp, lp); }
  LRESULT OnDragDrop(WPARAM wp, LPARAM lp) {
    // Runs while the drag is still open, so a test can change the hand between picking up and
    // dropping.
    if (beforeDrop) beforeDrop();
    return handler.OnDragDrop(this, wp, lp);
  }
  LRESULT OnDragAbort(WPARAM, LPARAM) { return handler.OnDragAbort(); }
  LRESULT OnColumnHover(WPARAM x, LPARAM y) {
    // The position is kept as received, for comparison with the expected screen point.
    hovers.push_back(CPoint(static_cast<int>(x), static_cast<int>(y)));
    return 0;
  }

  CCardColumn columns[9];
  common::CDragDropManager drag;
  CHandColumnDrag handler;
  std::vector<CPoint> hovers;
  // Empty unless a test sets it.
  std::function<void()> beforeDrop;
};

class ColumnWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Build(&main));
  }
  void TearDown() override {
    // The view goes before the base fixture is torn down; the check covers a SetUp that failed
    // before the window existed.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // Drags the card at `row` of column `from` onto column `to` with the mouse.
  void Drag(int from, int row, int to) {
    CCardColumn& source = view.columns[from];
    // Five pixels into the row's strip, which is still inside it at the smallest step of 11.
    const int y = row * source.GetRowStep() + 5;
    // This move sets the hovered row, without which the drag would not start.
    host->MouseMove(source, 10, y);
    host->MouseDown(source, 10, y);
    // Moving 30 pixels with the button held turns the press into a drag.
    host->MouseMove(source, 10, y + 30);
    host->MouseMove(view.columns[to], 12, 20);
    host->MouseUp(view.columns[to], 12, 20);
    host->Pump();
  }
  std::vector<CRecordingMain::Posted> Posted(UINT message) const {
    std::vector<CRecordingMain::Posted> v;
    for (const auto& p : main.posted)
      if (p.message == message) v.push_back(p);
    return v;
  }
  CTestView view;
};

TEST_F(ColumnWindowTest, RightClickPlaysTheHoveredCardOnce) {
  const BYTE cards[3] = {0x02, 0x15, 0x2B};
  CCardColumn& column = view.columns[0];
  ASSERT_TRUE(column.SetCards(cards, 3));
  column.SetPlayAllowed(1);
  // With three cards the step is 20, so y 25 lies in row 1, card 0x15.
  host->MouseMove(column, 10, 25);
  EXPECT_EQ(column.GetHoverRow(), 1);
  EXPECT_EQ(host->CursorShape(), CCardColumn::kCardCursor);  // a card that may be dragged
  ASSERT_FALSE(view.hovers.empty());  // the view hears of the move in screen coordinates
  CPoint screen(10, 25);
  column.ClientToScreen(&screen);
  EXPECT_EQ(view.hovers.back(), screen);
  host->Click(column, 10, 25, 1);
  host->Pump();
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x2B}));
  // Playing a card uses up the permission, so one grant yields one card.
  EXPECT_EQ(column.IsPlayAllowed(), 0);
  CRect rc;
  column.GetWindowRect(&rc);
  // Two cards remain, and the window has shrunk to 106 + 20.
  EXPECT_EQ(rc.Height(), 126);
  auto played = Posted(IDM_OUT_CARD);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].wp, 0x15u);
  EXPECT_EQ(played[0].lp, 0x15);
  // Until the dialog allows playing again, a second right click does nothing.
  host->MouseMove(column, 10, 5);
  host->Click(column, 10, 5, 1);
  host->Pump();
  EXPECT_EQ(column.GetCardCount(), 2);
  EXPECT_EQ(Posted(IDM_OUT_CARD).size(), 1u);
}

// A new column has no play permission until it is granted, so the same click as above leaves the
// cards and sends nothing.
TEST_F(ColumnWindowTest, RightClickWithoutPermissionDoesNothing) {
  const BYTE cards[2] = {0x02, 0x15};
  CCardColumn& column = view.columns[0];
  ASSERT_TRUE(column.SetCards(cards, 2));
  host->MouseMove(column, 10, 5);
  host->Click(column, 10, 5, 1);
  host->Pump();
  EXPECT_EQ(column.GetCardCount(), 2);
  EXPECT_TRUE(Posted(IDM_OUT_CARD).empty());
}

TEST_F(ColumnWindowTest, BieZiCardIsNotPlayedByARightClick) {
  CCardColumn column(ColumnRules::For<BieZiTestBuild>());
  ASSERT_TRUE(column.Create(WS_CHILD | WS_VISIBLE, CRect(), &view, 2000));
  column.SetPosition(600, 100);
  const BYTE cards[2] = {0x31, 0x01};
  ASSERT_TRUE(column.SetCards(cards, 2));
  column.SetPlayAllowed(1);
  host->MouseMove(column, 10, 40);  // row 1: the bie zi, sorted last
  host->Click(column, 10, 40, 1);
  host->Pump();
  EXPECT_EQ(column.GetCardCount(), 2);
  // The refused click does not use up the permission, so the click on 0x01 below still plays.
  EXPECT_EQ(column.IsPlayAllowed(), 1);
  host->MouseMove(column, 10, 5);
  host->Click(column, 10, 5, 1);
  host->Pump();
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x31}));
  ASSERT_EQ(Posted(IDM_OUT_CARD).size(), 1u);
  EXPECT_EQ(Posted(IDM_OUT_CARD)[0].wp, 0x01u);
  // The column is a local, so its window is closed before the object ends.
  column.DestroyWindow();
}

TEST_F(ColumnWindowTest, DraggingMovesOneCardToAnotherColumn) {
  const BYTE a[3] = {0x01, 0x02, 0x03}, b[1] = {0x2C};
  ASSERT_TRUE(view.columns[0].SetCards(a, 3));
  ASSERT_TRUE(view.columns[4].SetCards(b, 1));
  Drag(0, 1, 4);
  EXPECT_TRUE(view.handler.DragEntered());
  EXPECT_EQ(Cards(view.columns[0]), (std::vector<BYTE>{0x01, 0x03}));
  // The dropped card is sorted in, ahead of 0x2C, and not placed at the drop point.
  EXPECT_EQ(Cards(view.columns[4]), (std::vector<BYTE>{0x02, 0x2C}));
  EXPECT_EQ(view.drag.GetState(), common::CDragDropManager::kIdle);
}

// In both cases the source must still hold the card afterwards: a full target refuses it, and a
// drop on its own column neither loses nor doubles it.
TEST_F(ColumnWindowTest, DropsOnAFullColumnOrTheSourceChangeNothing) {
  const BYTE nine[9] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29}, two[2] = {0x01, 0x02};
  ASSERT_TRUE(view.columns[1].SetCards(nine, 9));
  ASSERT_TRUE(view.columns[2].SetCards(two, 2));
  Drag(2, 0, 1);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x01, 0x02}));
  EXPECT_EQ(view.columns[1].GetCardCount(), 9);
  Drag(2, 0, 2);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x01, 0x02}));
}

// The hook replaces the hand after 0x01 was picked up. The drop no longer finds that card in the
// source column, so it must not add it to the target, or the hand would gain a card.
TEST_F(ColumnWindowTest, ACardTheServerTookDuringTheDragIsNotCreated) {
  const BYTE two[2] = {0x01, 0x02};
  ASSERT_TRUE(view.columns[0].SetCards(two, 2));
  view.beforeDrop = [&] {
    const BYTE other[1] = {0x02};
    view.columns[0].SetCards(other, 1);  // the hand was rearranged meanwhile
  };
  Drag(0, 0, 3);
  EXPECT_EQ(Cards(view.columns[0]), (std::vector<BYTE>{0x02}));
  EXPECT_EQ(view.columns[3].GetCardCount(), 0);
}

TEST_F(ColumnWindowTest, DropWithoutAnEnteredDragIsRefused) {
  const BYTE two[2] = {0x01, 0x02};
  ASSERT_TRUE(view.columns[0].SetCards(two, 2));
  CCardDragData* data = new CCardDragData(0x01);
  common::tagDragRecord record{view.columns[0], view.columns[1], data, 5, 5};
  // A handler of its own, which has not seen a drag enter; the view's handler is left out.
  CHandColumnDrag fresh;
  EXPECT_EQ(fresh.OnDragDrop(&view, 1001, reinterpret_cast<LPARAM>(&record)), 0);
  // The refused drop did not take over the data, so it is still the test's to free.
  delete data;
  EXPECT_EQ(view.columns[0].GetCardCount(), 2);
  EXPECT_EQ(view.columns[1].GetCardCount(), 0);
  // No hovered card: no drag.
  common::tagDragRecord enter{view.columns[0], nullptr, nullptr, 5, 5};
  EXPECT_EQ(fresh.OnDragEnter(&view, 1000, reinterpret_cast<LPARAM>(&enter)), 0);
  // No column of the view has the id 4242, so there is no source to take a card from.
  EXPECT_EQ(fresh.OnDragEnter(&view, 4242, reinterpret_cast<LPARAM>(&enter)), 0);
  EXPECT_EQ(enter.pData, nullptr);
}

TEST_F(ColumnWindowTest, DragImageIsTheCardOnTheHighlightColour) {
  CCardDragData data(0x13);
  CRect rect;
  // The caller owns the returned list; the rectangle comes back as the size of a whole card.
  std::unique_ptr<CImageList> list(data.CreateDragImage(&view.columns[0], rect));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(rect, CRect(0, 0, 30, 106));
  EXPECT_EQ(list->GetImageCount(), 1);
  Canvas drawn(30, 106), expected(30, 106);
  list->Draw(&drawn.dc, 0, CPoint(0, 0), ILD_NORMAL);
  expected.dc.FillSolidRect(0, 0, 30, 106, GetSysColor(COLOR_HIGHLIGHT));
  Card(expected, STRIP_HAND_JING, 0x13, 0, 0);
  // Up to 159 of the 3180 pixels, one in twenty, may differ.
  EXPECT_LT(drawn.Diff(expected), 30 * 106 / 20);  // the masked-out light pixels aside
  EXPECT_EQ(drawn.Pixel(15, 10), expected.Pixel(15, 10));
}

TEST_F(ColumnWindowTest, PaintShowsTheCardsAndTheHoveredRow) {
  const BYTE cards[3] = {0x11, 0x06, 0x22};
  CCardColumn& column = view.columns[0];
  ASSERT_TRUE(column.SetCards(cards, 3));
  // Three cards need 106 + 2 * 20 = 146 rows. Cards are drawn from the top down, each covering all
  // but the upper 20 rows of the one before.
  Canvas expected(30, 146, 0x683C18);
  Card(expected, STRIP_HAND_JING, 0x11, 0, 0);
  Card(expected, STRIP_HAND, 0x06, 0, 20);
  Card(expected, STRIP_HAND, 0x22, 0, 40);
  EXPECT_EQ(Shot(column)->Diff(expected), 0);
  // Hovered and selectable: a green frame around the row's band.
  column.SetSelectable(1);
  host->MouseMove(column, 10, 25);
  auto shot = Shot(column);
  // Row 1's band starts at y 20: these two points lie on its left and top edges, while y 80 is
  // below the band and must look as before.
  EXPECT_EQ(shot->Pixel(0, 30), RGB(0, 0xFF, 0x40));
  EXPECT_EQ(shot->Pixel(15, 20), RGB(0, 0xFF, 0x40));
  EXPECT_EQ(shot->Pixel(15, 80), expected.Pixel(15, 80));
  // Switching the face set repaints the cards from the new pictures.
  g_CardResource.Unload();
  ASSERT_TRUE(g_CardResource.LoadCardFaces(true));
  // Takes the green frame away, since the mouse still hovers and the comparison below is exact.
  column.SetSelectable(0);
  Canvas second(30, 146, 0x683C18);
  Card(second, STRIP_HAND_JING, 0x11, 0, 0);
  Card(second, STRIP_HAND, 0x06, 0, 20);
  Card(second, STRIP_HAND, 0x22, 0, 40);
  // Makes sure the two face sets differ; otherwise the next check would also pass without a
  // repaint.
  EXPECT_GT(second.Diff(expected), 0);
  EXPECT_EQ(Shot(column)->Diff(second), 0);
  // An empty column shows its empty pattern instead.
  column.SetCards(nullptr, 0);
  EXPECT_EQ(Shot(column)->Pixel(0, 50), RGB(0x3C, 0x3C, 0x3C));
}

}  // namespace
}  // namespace fenrow::test
