/*
 * Checks the hand columns under two traits, first as plain objects and then as child windows
 * driven by simulated mouse input. The plain tests cover sizes, hit testing, ordering and refused
 * changes. The windowed tests use TTestView, whose message map passes drag and hover messages to
 * one CHandColumnDrag; a drag thus runs from the source column through the drag manager to that
 * handler and on to the target. Painting relies on the card strips that ControlsTest::SetUp loads,
 * so the fixtures call it before building the view.
 */
#include "zipai/controls/CardColumn.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/ui/Messages.h"
#include "zipai/controls/ControlMessages.h"
#include "zipai/tests/Fixture.h"

namespace zipai::test {
namespace {

// Reads a column back in row order, top card first, so that a test can compare contents and order
// at once.
std::vector<BYTE> Cards(const CCardColumn& c) {
  std::vector<BYTE> v;
  for (int i = 0; i < c.GetCardCount(); ++i) v.push_back(c.GetCard(i));
  return v;
}

// Thirteen cards, already in kind order: one more than a column holds. Tests take a prefix of it,
// or all thirteen to provoke a refusal.
const BYTE kTwelve[13] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x11, 0x12, 0x13, 0x14, 0x15};

// The two games' columns: the family's code with each game's sizes.
constexpr ColumnTrait kNineColumns{9, 41, 158, 20, false};
constexpr ColumnTrait kEightColumns{8, 30, 106, 22, true};
class CNineColumn : public CCardColumn {
 public:
  CNineColumn() : CCardColumn(kNineColumns) {}
};
class CEightColumn : public CCardColumn {
 public:
  CEightColumn() : CCardColumn(kEightColumns) {}
};
using common::messages::IDM_COLUMN_HOVER;

// The expected height is a whole card plus one step for each further card: five cards give 158 + 4
// * 20 = 238, and twelve give 158 + 11 * 8 = 246. An empty column is as high as one card. Past
// five cards the step shrinks, so the height stays close to that of five.
TEST(CardColumn, HeightAndStepByCountForEachTrait) {
  const struct {
    bool eight;
    BYTE count;
    int height, step;
  } cases[] = {{false, 0, 158, 20}, {false, 1, 158, 20}, {false, 5, 238, 20}, {false, 6, 238, 16},
               {false, 7, 242, 14}, {false, 12, 246, 8}, {true, 0, 106, 22},  {true, 1, 106, 22},
               {true, 5, 194, 22},  {true, 6, 186, 16},  {true, 12, 194, 8}};
  for (const auto& c : cases) {
    CNineColumn nine;
    CEightColumn eight;
    // The cast gives both arms of the conditional a common type; the two column classes are
    // siblings and do not convert to each other.
    CCardColumn& column = c.eight ? static_cast<CCardColumn&>(eight) : nine;
    ASSERT_TRUE(column.SetCards(kTwelve, c.count));
    EXPECT_EQ(column.GetHeight(), c.height) << c.eight << " " << int(c.count);
    EXPECT_EQ(column.GetStep(), c.step) << c.eight << " " << int(c.count);
  }
}

// Two cards make the nine-column trait 158 + 20 = 178 high, so y = 177 still hits row 1 and y =
// 178 misses. The last row reaches over its whole card, not just one step. An x equal to the card
// width still counts as a hit, and 255 stands for no row.
TEST(CardColumn, HitTestBounds) {
  const struct {
    bool eight;
    int x, y;
    BYTE row;
  } cases[] = {{false, 42, 10, 255}, {false, 5, -1, 255}, {false, -1, 10, 255}, {false, 0, 0, 0},
               {false, 41, 19, 0},   {false, 5, 20, 1},   {false, 5, 177, 1},   {false, 5, 178, 255},
               {false, 20, 100, 1},  {true, 31, 10, 255}, {true, 5, -1, 255},   {true, 30, 21, 0},
               {true, 5, 22, 1},     {true, 5, 127, 1},   {true, 5, 128, 255}};
  for (const auto& c : cases) {
    CNineColumn nine;
    CEightColumn eight;
    CCardColumn& column = c.eight ? static_cast<CCardColumn&>(eight) : nine;
    ASSERT_TRUE(column.SetCards(kTwelve, 2));
    EXPECT_EQ(column.HitTest(c.x, c.y), c.row) << c.eight << " " << c.x << "," << c.y;
  }
  CNineColumn empty;
  EXPECT_EQ(empty.HitTest(5, 5), 255);
}

TEST(CardColumn, TheSecondGamePutsColourOneFirstOnlyWithAllThreeColours) {
  using V = std::vector<BYTE>;
  const struct {
    V cards, nine, eight;
  } cases[] = {
      {{0x23, 0x13, 0x03}, {0x03, 0x13, 0x23}, {0x13, 0x03, 0x23}},
      {{0x13, 0x03}, {0x03, 0x13}, {0x03, 0x13}},
      {{0x21, 0x12, 0x02, 0x11, 0x01}, {0x01, 0x02, 0x11, 0x12, 0x21}, {0x11, 0x12, 0x01, 0x02, 0x21}},
      // The exchange pass moves a colour-0 card behind the colour-1 card it
      // swapped with.
      {{0x01, 0x02, 0x03, 0x11, 0x21}, {0x01, 0x02, 0x03, 0x11, 0x21}, {0x11, 0x02, 0x03, 0x01, 0x21}},
  };
  // Both columns get the same input, so a difference in the results comes from the trait alone. In
  // the last case 0x01 meets 0x11 at index 3 and swaps with it; 0x02 and 0x03 then find no
  // colour-1 card behind them and stay.
  for (const auto& c : cases) {
    CNineColumn nine;
    CEightColumn eight;
    ASSERT_TRUE(nine.SetCards(c.cards.data(), static_cast<BYTE>(c.cards.size())));
    ASSERT_TRUE(eight.SetCards(c.cards.data(), static_cast<BYTE>(c.cards.size())));
    EXPECT_EQ(Cards(nine), c.nine);
    EXPECT_EQ(Cards(eight), c.eight);
  }
  // Two colours sort to 0x03, 0x13. Adding the third colour must reorder the cards already there,
  // not just place the new one.
  CEightColumn column;
  const BYTE two[2] = {0x13, 0x03};
  ASSERT_TRUE(column.SetCards(two, 2));
  ASSERT_TRUE(column.AddCard(0x23));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x13, 0x03, 0x23}));
}

TEST(CardColumn, CardsStayInKindOrderThroughChanges) {
  CNineColumn column;
  const BYTE start[3] = {0x21, 0x02, 0x11};
  ASSERT_TRUE(column.SetCards(start, 3));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x11, 0x21}));
  ASSERT_TRUE(column.AddCard(0x01));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x02, 0x11, 0x21}));
  EXPECT_TRUE(column.RemoveCard(0x11));
  // The card went with the call before, so a second removal finds nothing and must say so.
  EXPECT_FALSE(column.RemoveCard(0x11));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x02, 0x21}));
  EXPECT_TRUE(column.RemoveCardAt(0));
  // Two cards are left at this point, which makes row 2 the first one past the end.
  EXPECT_FALSE(column.RemoveCardAt(2));
  EXPECT_FALSE(column.RemoveCardAt(200));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x21}));
}

TEST(CardColumn, ARefusedCardThatNoColumnGaveUpGoesToTheLastColumnWithRoom) {
  CNineColumn columns[3];
  ASSERT_TRUE(columns[2].SetCards(kTwelve, 12));
  // The search runs from the last column down: column 2 is full and refuses, so column 1 takes the
  // card and column 0 is not tried.
  PutBackRefusedCard(columns, 0x16);
  EXPECT_EQ(Cards(columns[1]), (std::vector<BYTE>{0x16}));
  // Value 9 is above the highest value, 8, so this byte fails IsValidCard although its colour is
  // in range.
  PutBackRefusedCard(columns, 0x29);  // no card: nothing goes anywhere
  PutBackRefusedCard(columns, 0x00);
  EXPECT_EQ(columns[0].GetCardCount() + columns[1].GetCardCount(), 1);
  EXPECT_EQ(columns[2].GetCardCount(), 12);
}

TEST(CardColumn, OversizedSetAndFullColumnKeepTheirCards) {
  CNineColumn column;
  ASSERT_TRUE(column.SetCards(kTwelve, 12));
  EXPECT_FALSE(column.AddCard(0x28));
  // A refused list must leave the old cards untouched, not cut the new list to twelve.
  EXPECT_FALSE(column.SetCards(kTwelve, 13));
  EXPECT_EQ(Cards(column), std::vector<BYTE>(kTwelve, kTwelve + 12));
  CNineColumn empty;
  EXPECT_FALSE(empty.RemoveCard(0x01));
  // A null pointer is accepted when the count is zero.
  EXPECT_TRUE(empty.SetCards(nullptr, 0));
}

// A table view with its columns and the drag manager, as the clients' views
// have them.
template <class Column, int N>
class TTestView : public CWnd {
 public:
  // Makes the view and its columns, then installs the drag manager. The order matters: the columns
  // need the view as their parent, and Install needs the column handles. Returns false as soon as
  // a window cannot be made.
  bool Build(CWnd* parent) {
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), parent, 1)) return false;
    // Sized for the larger game; with eight columns the last handle stays null.
    HWND handles[9] = {};
    for (int i = 0; i < N; ++i) {
      if (!columns[i].Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(), this, 200 + i)) return false;
      // Columns start 60 pixels apart, wider than either card width, so neighbours do not overlap.
      // Column 8 begins at x = 530.
      columns[i].SetPosition(50 + 60 * i, 300);
      columns[i].m_cbShowFlag = 1;
      columns[i].m_cbCursorFlag = 1;
      handles[i] = columns[i].GetSafeHwnd();
    }
    drag.Install(this, handles);
    return true;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // The drag manager sees each message first, and what it does not consume goes on to the normal
    // handling.
    return drag.PreTranslateMessage(msg) ? TRUE : CWnd::PreTranslateMessage(msg);
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .OnRegistered(common::WM_DD_DRAGENTER, &TTestView::OnDragEnter)
                                      .OnRegistered(common::WM_DD_DRAGDROP, &TTestView::OnDragDrop)
                                      .OnRegistered(common::WM_DD_DRAGABORT, &TTestView::OnDragAbort)
                                      .On(IDM_COLUMN_HOVER, &TTestView::OnColumnHover);
    return &map;
  }
  LRESULT OnDragEnter(WPARAM wp, LPARAM lp) { return handler.OnDragEnter(this, wp, lp); }
  LRESULT OnDragDrop(WPARAM wp, LPARAM lp) {
    // Lets a test change the columns between the release of the mouse and the handling of the
    // drop.
    if (beforeDrop) beforeDrop();
    return handler.OnDragDrop(this, wp, lp);
  }
  LRESULT OnDragAbort(WPARAM, LPARAM) { return handler.OnDragAbort(); }
  LRESULT OnColumnHover(WPARAM x, LPARAM y) {
    return handler.OnColumnHover(this, columns, N, static_cast<int>(x), static_cast<int>(y));
  }

  Column columns[N];
  common::CDragDropManager drag;
  CHandColumnDrag handler;
  std::function<void()> beforeDrop;
};

template <class View>
class TColumnWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Build(&main));
  }
  void TearDown() override {
    // The view is a child of the fixture's main window, so it is taken down before the base class
    // cleans up.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // Drags the card at `row` of column `from` to (x, y) of `target` with the
  // mouse.
  void DragTo(int from, int row, CWnd& target, int x, int y) {
    auto& source = view.columns[from];
    // Five pixels below the row's top edge is inside the strip of the card that the next card
    // leaves visible, even at the smallest step of 8.
    const int top = row * source.GetStep() + 5;
    host->MouseMove(source, 10, top);
    host->MouseDown(source, 10, top);
    // A move with the button held, still relative to the source, comes before the jump to the
    // target, so the drag starts from the pressed card.
    host->MouseMove(source, 10, top + 30);
    host->MouseMove(target, x, y);
    host->MouseUp(target, x, y);
    // Posted messages are handled here, so the caller can check the columns straight away.
    host->Pump();
  }
  // The point (12, 20) lies inside a column of either game, even an empty one.
  void Drag(int from, int row, int to) { DragTo(from, row, view.columns[to], 12, 20); }
  View view;
};

using ColumnWindowTest = TColumnWindowTest<TTestView<CNineColumn, kNineColumns.columns>>;
using EightColumnWindowTest = TColumnWindowTest<TTestView<CEightColumn, kEightColumns.columns>>;

TEST_F(ColumnWindowTest, PaintsCardsAtTheirStepsAndTheHoverFrame) {
  CNineColumn& column = view.columns[0];
  const BYTE cards[3] = {0x01, 0x12, 0x23};
  ASSERT_TRUE(column.SetCards(cards, 3));
  auto shot = Shot(column);
  ASSERT_EQ(shot->surface.width, 41);
  // Three cards: 158 + 2 * 20 = 198.
  ASSERT_EQ(shot->surface.height, 198);
  Canvas expected(41, 198, RGB(24, 60, 104));
  // Drawn from the top down, so each card covers the one before it except for a 20-pixel band.
  for (int i = 0; i < 3; ++i) Card(expected, STRIP_BOTTOM, cards[i], 0, 20 * i);
  EXPECT_EQ(shot->Diff(expected), 0);
  // Not shown: only the background.
  column.m_cbShowFlag = 0;
  // Setting the field does not repaint, so the test asks for it.
  column.Invalidate(FALSE);
  EXPECT_EQ(Shot(column)->Painted(0, 0, 41, 198, RGB(24, 60, 104)), 0);
  column.m_cbShowFlag = 1;
  // The mouse over row 1 makes the column hot and frames that band.
  host->MouseMove(column, 10, 25);
  // At y = 25 the mouse is in row 1, which spans y = 20 to 39. The pixels checked below lie on
  // that band's left and top edges, while (20, 80) is well under it and must not have the frame's
  // colour.
  host->Pump();
  EXPECT_TRUE(column.IsHighlighted());
  EXPECT_EQ(column.GetHoverRow(), 1);
  EXPECT_EQ(host->CursorShape(), IDC_HAND_CURSOR);
  shot = Shot(column);
  EXPECT_EQ(shot->Pixel(0, 30), RGB(0, 255, 64));
  EXPECT_EQ(shot->Pixel(20, 20), RGB(0, 255, 64));
  EXPECT_NE(shot->Pixel(20, 80), RGB(0, 255, 64));
  // Moving to another column moves the highlight.
  host->MouseMove(view.columns[3], 10, 10);
  host->Pump();
  EXPECT_FALSE(column.IsHighlighted());
  EXPECT_EQ(column.GetHoverRow(), 255);
  EXPECT_TRUE(view.columns[3].IsHighlighted());
}

TEST_F(ColumnWindowTest, EmptyColumnShowsThePlaceOfACard) {
  auto shot = Shot(view.columns[2]);
  // The empty column keeps the height of one card, which leaves room to show the place and to drop
  // a card on it.
  ASSERT_EQ(shot->surface.height, 158);
  EXPECT_EQ(shot->Pixel(0, 0), RGB(60, 60, 60));
  EXPECT_NE(shot->Pixel(20, 80), RGB(24, 60, 104));
}

TEST_F(ColumnWindowTest, RightClickPlaysTheHoveredCardOnlyWhenAllowed) {
  CNineColumn& column = view.columns[0];
  const BYTE cards[3] = {0x02, 0x15, 0x26};
  ASSERT_TRUE(column.SetCards(cards, 3));
  // The click plays the hovered card, so the mouse is moved there first. The play flag is still
  // unset, and the click must neither post a message nor remove a card.
  host->MouseMove(column, 10, 25);
  host->Click(column, 10, 25, 1);
  host->Pump();
  EXPECT_TRUE(Posted(IDM_OUT_CARD).empty());
  EXPECT_EQ(column.GetCardCount(), 3);

  column.m_cbPlayFlag = 1;
  host->MouseMove(column, 10, 25);
  host->Click(column, 10, 25, 1);
  host->Pump();
  const auto played = Posted(IDM_OUT_CARD);
  ASSERT_EQ(played.size(), 1u);
  // Both message parameters carry the same card byte.
  EXPECT_EQ(played[0].wp, 0x15u);
  EXPECT_EQ(played[0].lp, 0x15);
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x26}));
  EXPECT_EQ(column.m_cbPlayFlag, 0);
  // The flag is spent: a second click plays nothing.
  host->MouseMove(column, 10, 5);
  host->Click(column, 10, 5, 1);
  host->Pump();
  EXPECT_EQ(Posted(IDM_OUT_CARD).size(), 1u);
  // A play the dialog refuses puts the card back where it was given up.
  ASSERT_TRUE(view.columns[8].AddCard(0x01));
  // Column 8 has room and would be the first choice of the fallback search. The card returns to
  // column 0 because that column remembers giving it up.
  PutBackRefusedCard(view.columns, 0x15);
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x15, 0x26}));
  EXPECT_EQ(Cards(view.columns[8]), (std::vector<BYTE>{0x01}));
}

TEST_F(ColumnWindowTest, DraggingMovesOneCardToAnotherColumn) {
  const BYTE a[3] = {0x01, 0x02, 0x03}, b[1] = {0x28};
  ASSERT_TRUE(view.columns[0].SetCards(a, 3));
  ASSERT_TRUE(view.columns[4].SetCards(b, 1));
  // Row 1 holds 0x02. In the target it sorts ahead of 0x28, so the drop position does not decide
  // the row.
  Drag(0, 1, 4);
  EXPECT_EQ(view.handler.m_cbDragFlag, 1);
  EXPECT_EQ(Cards(view.columns[0]), (std::vector<BYTE>{0x01, 0x03}));
  EXPECT_EQ(Cards(view.columns[4]), (std::vector<BYTE>{0x02, 0x28}));
  EXPECT_EQ(view.drag.GetState(), common::CDragDropManager::kIdle);
}

TEST_F(ColumnWindowTest, DropsOntoAFullColumnOrTheSourceMoveNothing) {
  ASSERT_TRUE(view.columns[1].SetCards(kTwelve, 12));
  const BYTE two[2] = {0x27, 0x28};
  ASSERT_TRUE(view.columns[2].SetCards(two, 2));
  // The target is full, so the dragged card must still be in its source afterwards; a drop that
  // removed before adding would lose it.
  Drag(2, 0, 1);
  EXPECT_EQ(view.columns[1].GetCardCount(), 12);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x27, 0x28}));
  Drag(2, 0, 2);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x27, 0x28}));
  // Released over the view itself: no column takes it.
  DragTo(2, 1, view, 900, 100);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x27, 0x28}));
  EXPECT_EQ(view.drag.GetState(), common::CDragDropManager::kIdle);
}

TEST_F(ColumnWindowTest, ACardTakenDuringTheDragIsNotCreated) {
  const BYTE two[2] = {0x01, 0x02};
  ASSERT_TRUE(view.columns[0].SetCards(two, 2));
  // The hook swaps the source's contents while 0x01 is being dragged. The drop then finds no such
  // card in column 0 and must not add one to column 3, or the hand would gain a card.
  view.beforeDrop = [&] {
    const BYTE other[1] = {0x02};
    view.columns[0].SetCards(other, 1);
  };
  Drag(0, 0, 3);
  EXPECT_EQ(Cards(view.columns[0]), (std::vector<BYTE>{0x02}));
  EXPECT_EQ(view.columns[3].GetCardCount(), 0);
}

TEST_F(ColumnWindowTest, DragImageIsTheCardOnTheHighlightColour) {
  CCardDragData data(0x13);
  CRect rect;
  std::unique_ptr<CImageList> list(data.CreateDragImage(&view.columns[0], rect));
  ASSERT_NE(list, nullptr);
  // The image shows the whole card, not the narrow band visible in a column.
  EXPECT_EQ(rect, CRect(0, 0, 41, 158));
  Canvas drawn(41, 158), expected(41, 158);
  list->Draw(&drawn.dc, 0, CPoint(0, 0), ILD_NORMAL);
  expected.dc.FillSolidRect(0, 0, 41, 158, GetSysColor(COLOR_HIGHLIGHT));
  Card(expected, STRIP_BOTTOM, 0x13, 0, 0);
  // Allows fewer than 6478 / 20 = 323 differing pixels, about five per cent of the picture; the
  // centre pixel must match exactly.
  EXPECT_LT(drawn.Diff(expected), 41 * 158 / 20);
  EXPECT_EQ(drawn.Pixel(20, 80), expected.Pixel(20, 80));
}

TEST_F(EightColumnWindowTest, TheSameColumnCodeWithTheSecondGamesSizes) {
  auto& column = view.columns[0];
  const BYTE cards[3] = {0x23, 0x13, 0x03};
  ASSERT_TRUE(column.SetCards(cards, 3));
  CRect rc;
  column.GetWindowRect(&rc);
  // Three cards at the second trait's sizes: 106 + 2 * 22 = 150.
  EXPECT_EQ(rc.Size(), CSize(30, 150));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x13, 0x03, 0x23}));
  // One highlighted column as the mouse moves across.
  host->MouseMove(column, 10, 30);
  host->MouseMove(view.columns[1], 10, 10);
  host->Pump();
  int hot = 0;
  // Counting over the whole view also catches a highlight left behind on a column the mouse has
  // passed.
  for (auto& c : view.columns) hot += c.IsHighlighted() ? 1 : 0;
  EXPECT_EQ(hot, 1);
  EXPECT_TRUE(view.columns[1].IsHighlighted());
  // Right click on row 1 (22-pixel rows) plays 0x03 once.
  column.m_cbPlayFlag = 1;
  host->MouseMove(column, 10, 30);
  host->Click(column, 10, 30, 1);
  // The first click spends the play flag, so this one must not play another card.
  host->Click(column, 10, 30, 1);
  host->Pump();
  const auto played = Posted(IDM_OUT_CARD);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].wp, 0x03u);
  EXPECT_EQ(played[0].lp, 0x03);
  // Dragging moves a card; a full column or the source takes none.
  ASSERT_TRUE(view.columns[7].SetCards(kTwelve, 12));
  Drag(0, 0, 3);
  EXPECT_EQ(Cards(view.columns[3]), (std::vector<BYTE>{0x13}));
  // 0x23 is the one card left. Neither the full column nor the source itself may change where it
  // is.
  Drag(0, 0, 7);
  Drag(0, 0, 0);
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x23}));
  EXPECT_EQ(view.columns[7].GetCardCount(), 12);
  CCardDragData data(0x13);
  CRect image;
  std::unique_ptr<CImageList> list(data.CreateDragImage(&column, image));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(image, CRect(0, 0, 30, 106));
}

}  // namespace
}  // namespace zipai::test
