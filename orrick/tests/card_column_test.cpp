#include "orrick/controls/CardColumn.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "orrick/controls/ControlMessages.h"
#include "orrick/tests/Fixture.h"

namespace orrick::test {
namespace {

std::vector<BYTE> Cards(const CCardColumn& c) {
  std::vector<BYTE> v;
  for (int i = 0; i < c.GetCardCount(); ++i) v.push_back(c.GetCard(i));
  return v;
}

const BYTE kTwelve[13] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x11, 0x12, 0x13, 0x14, 0x15};

TEST(CardColumn, HeightAndStepByCount) {
  const struct {
    BYTE count;
    int height, step;
  } cases[] = {{0, 158, 20}, {1, 158, 20}, {5, 238, 20}, {6, 238, 16}, {7, 242, 14}, {12, 246, 8}};
  for (const auto& c : cases) {
    CCardColumn column;
    ASSERT_TRUE(column.SetCards(kTwelve, c.count));
    EXPECT_EQ(column.GetHeight(), c.height) << int(c.count);
    EXPECT_EQ(column.GetStep(), c.step) << int(c.count);
  }
}

TEST(CardColumn, HitTestBounds) {
  CCardColumn column;
  ASSERT_TRUE(column.SetCards(kTwelve, 2));
  const struct {
    int x, y;
    BYTE row;
  } cases[] = {{42, 10, 255}, {5, -1, 255}, {-1, 10, 255}, {0, 0, 0},   {41, 19, 0},
               {5, 20, 1},    {5, 177, 1},  {5, 178, 255}, {20, 100, 1}};
  for (const auto& c : cases) EXPECT_EQ(column.HitTest(c.x, c.y), c.row) << c.x << "," << c.y;
  CCardColumn empty;
  EXPECT_EQ(empty.HitTest(5, 5), 255);
}

TEST(CardColumn, CardsStayInKindOrderThroughChanges) {
  CCardColumn column;
  const BYTE start[3] = {0x21, 0x02, 0x11};
  ASSERT_TRUE(column.SetCards(start, 3));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x11, 0x21}));
  ASSERT_TRUE(column.AddCard(0x01));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x02, 0x11, 0x21}));
  EXPECT_TRUE(column.RemoveCard(0x11));
  EXPECT_FALSE(column.RemoveCard(0x11));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x01, 0x02, 0x21}));
  EXPECT_TRUE(column.RemoveCardAt(0));
  EXPECT_FALSE(column.RemoveCardAt(2));
  EXPECT_FALSE(column.RemoveCardAt(200));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x21}));
}

TEST(CardColumn, OversizedSetAndFullColumnKeepTheirCards) {
  CCardColumn column;
  ASSERT_TRUE(column.SetCards(kTwelve, 12));
  EXPECT_FALSE(column.AddCard(0x28));
  EXPECT_FALSE(column.SetCards(kTwelve, 13));
  EXPECT_EQ(Cards(column), std::vector<BYTE>(kTwelve, kTwelve + 12));
  CCardColumn empty;
  EXPECT_FALSE(empty.RemoveCard(0x01));
  EXPECT_TRUE(empty.SetCards(nullptr, 0));
}

std::vector<std::vector<BYTE>> Arrange(const std::vector<std::pair<int, int>>& held) {
  BYTE counts[MAX_INDEX] = {};
  for (auto [index, n] : held) counts[index] = static_cast<BYTE>(n);
  BYTE lists[9][CCardColumn::kMaxCards];
  BYTE sizes[9];
  EXPECT_TRUE(ArrangeHandLists(counts, lists, sizes));
  std::vector<std::vector<BYTE>> out;
  for (int i = 0; i < 9; ++i)
    if (sizes[i] > 0) out.emplace_back(lists[i], lists[i] + sizes[i]);
  return out;
}

TEST(ArrangeHandLists, TriplesThenSentencesThenFoursOfLeftovers) {
  using L = std::vector<std::vector<BYTE>>;
  EXPECT_EQ(Arrange({{1, 3}, {0, 1}, {8, 1}, {16, 1}, {2, 1}, {3, 1}}),
            (L{{0x02, 0x02, 0x02}, {0x01, 0x11, 0x21}, {0x03, 0x04}}));
  EXPECT_EQ(Arrange({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}),
            (L{{0x01, 0x02, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x08}}));
  // A four of a kind is one list; a sentence takes every copy of its value.
  EXPECT_EQ(Arrange({{5, 4}, {2, 2}, {18, 1}, {9, 1}}), (L{{0x06, 0x06, 0x06, 0x06}, {0x03, 0x03, 0x23}, {0x12}}));
}

TEST(ArrangeHandLists, EightTwoCardSentences) {
  std::vector<std::pair<int, int>> held;
  for (int v = 0; v < 8; ++v) held.push_back({v, 1}), held.push_back({v + 8, 1});
  const auto lists = Arrange(held);
  ASSERT_EQ(lists.size(), 8u);
  EXPECT_EQ(lists[0], (std::vector<BYTE>{0x01, 0x11}));
  EXPECT_EQ(lists[7], (std::vector<BYTE>{0x08, 0x18}));
}

TEST(ArrangeHandLists, ATenthListGoesIntoTheNinthColumn) {
  // Two triples and eight sentences: ten lists for nine columns.
  std::vector<std::pair<int, int>> held = {{0, 3}, {1, 3}, {8, 1}, {16, 1}, {9, 1}, {17, 1}};
  for (int v = 2; v < 8; ++v) held.push_back({v, 1}), held.push_back({v + 8, 1}), held.push_back({v + 16, 1});
  const auto lists = Arrange(held);
  ASSERT_EQ(lists.size(), 9u);
  size_t total = 0;
  for (const auto& l : lists) total += l.size();
  EXPECT_EQ(total, 28u);
  EXPECT_EQ(lists[8], (std::vector<BYTE>{0x07, 0x17, 0x27, 0x08, 0x18, 0x28}));
}

TEST(ArrangeHandLists, MoreThanFourOfAKindIsRefused) {
  BYTE bad[MAX_INDEX] = {};
  bad[3] = 5;
  BYTE out[9][CCardColumn::kMaxCards] = {{0x77}};
  BYTE sizes[9] = {9};
  EXPECT_FALSE(ArrangeHandLists(bad, out, sizes));
  EXPECT_EQ(out[0][0], 0x77);
  EXPECT_EQ(sizes[0], 9);
}

// A table view with nine columns and the drag manager, as the client's view
// has them.
class CTestView : public CWnd {
 public:
  bool Build(CWnd* parent) {
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), parent, 1)) return false;
    HWND handles[9];
    for (int i = 0; i < 9; ++i) {
      if (!columns[i].Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(), this, 200 + i)) return false;
      columns[i].SetPosition(50 + 60 * i, 300);
      columns[i].m_cbShowFlag = 1;
      columns[i].m_cbCursorFlag = 1;
      handles[i] = columns[i].GetSafeHwnd();
    }
    drag.Install(this, handles);
    return true;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    return drag.PreTranslateMessage(msg) ? TRUE : CWnd::PreTranslateMessage(msg);
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .OnRegistered(common::WM_DD_DRAGENTER, &CTestView::OnDragEnter)
                                      .OnRegistered(common::WM_DD_DRAGDROP, &CTestView::OnDragDrop)
                                      .OnRegistered(common::WM_DD_DRAGABORT, &CTestView::OnDragAbort)
                                      .On(IDM_COLUMN_HOVER, &CTestView::OnColumnHover);
    return &map;
  }
  LRESULT OnDragEnter(WPARAM wp, LPARAM lp) { return handler.OnDragEnter(this, wp, lp); }
  LRESULT OnDragDrop(WPARAM wp, LPARAM lp) {
    if (beforeDrop) beforeDrop();
    return handler.OnDragDrop(this, wp, lp);
  }
  LRESULT OnDragAbort(WPARAM, LPARAM) { return handler.OnDragAbort(); }
  LRESULT OnColumnHover(WPARAM x, LPARAM y) {
    return handler.OnColumnHover(this, columns, 9, static_cast<int>(x), static_cast<int>(y));
  }

  CCardColumn columns[9];
  common::CDragDropManager drag;
  CHandColumnDrag handler;
  std::function<void()> beforeDrop;
};

class ColumnWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Build(&main));
  }
  void TearDown() override {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // Drags the card at `row` of column `from` onto column `to` with the mouse.
  void Drag(int from, int row, int to) {
    CCardColumn& source = view.columns[from];
    const int y = row * source.GetStep() + 5;
    host->MouseMove(source, 10, y);
    host->MouseDown(source, 10, y);
    host->MouseMove(source, 10, y + 30);
    host->MouseMove(view.columns[to], 12, 20);
    host->MouseUp(view.columns[to], 12, 20);
    host->Pump();
  }
  CTestView view;
};

TEST_F(ColumnWindowTest, PaintsCardsAtTheirStepsAndTheHoverFrame) {
  CCardColumn& column = view.columns[0];
  const BYTE cards[3] = {0x01, 0x12, 0x23};
  ASSERT_TRUE(column.SetCards(cards, 3));
  auto shot = Shot(column);
  ASSERT_EQ(shot->surface.width, 41);
  ASSERT_EQ(shot->surface.height, 198);
  Canvas expected(41, 198, RGB(24, 60, 104));
  for (int i = 0; i < 3; ++i) Card(expected, STRIP_BOTTOM, cards[i], 0, 20 * i);
  EXPECT_EQ(shot->Diff(expected), 0);
  // Not shown: only the background.
  column.m_cbShowFlag = 0;
  column.Invalidate(FALSE);
  EXPECT_EQ(Shot(column)->Painted(0, 0, 41, 198, RGB(24, 60, 104)), 0);
  column.m_cbShowFlag = 1;
  // The mouse over row 1 makes the column hot and frames that band.
  host->MouseMove(column, 10, 25);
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
  ASSERT_EQ(shot->surface.height, 158);
  EXPECT_EQ(shot->Pixel(0, 0), RGB(60, 60, 60));
  EXPECT_NE(shot->Pixel(20, 80), RGB(24, 60, 104));
}

TEST_F(ColumnWindowTest, RightClickPlaysTheHoveredCardOnlyWhenAllowed) {
  CCardColumn& column = view.columns[0];
  const BYTE cards[3] = {0x02, 0x15, 0x26};
  ASSERT_TRUE(column.SetCards(cards, 3));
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
  EXPECT_EQ(played[0].wp, 0x15u);
  EXPECT_EQ(played[0].lp, 0x15);
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x26}));
  EXPECT_EQ(column.m_cbPlayFlag, 0);
  // The flag is spent: a second click plays nothing.
  host->MouseMove(column, 10, 5);
  host->Click(column, 10, 5, 1);
  host->Pump();
  EXPECT_EQ(Posted(IDM_OUT_CARD).size(), 1u);
}

TEST_F(ColumnWindowTest, DraggingMovesOneCardToAnotherColumn) {
  const BYTE a[3] = {0x01, 0x02, 0x03}, b[1] = {0x28};
  ASSERT_TRUE(view.columns[0].SetCards(a, 3));
  ASSERT_TRUE(view.columns[4].SetCards(b, 1));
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
  Drag(2, 0, 1);
  EXPECT_EQ(view.columns[1].GetCardCount(), 12);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x27, 0x28}));
  Drag(2, 0, 2);
  EXPECT_EQ(Cards(view.columns[2]), (std::vector<BYTE>{0x27, 0x28}));
}

TEST_F(ColumnWindowTest, ACardTakenDuringTheDragIsNotCreated) {
  const BYTE two[2] = {0x01, 0x02};
  ASSERT_TRUE(view.columns[0].SetCards(two, 2));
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
  EXPECT_EQ(rect, CRect(0, 0, 41, 158));
  Canvas drawn(41, 158), expected(41, 158);
  list->Draw(&drawn.dc, 0, CPoint(0, 0), ILD_NORMAL);
  expected.dc.FillSolidRect(0, 0, 41, 158, GetSysColor(COLOR_HIGHLIGHT));
  Card(expected, STRIP_BOTTOM, 0x13, 0, 0);
  EXPECT_LT(drawn.Diff(expected), 41 * 158 / 20);
  EXPECT_EQ(drawn.Pixel(20, 80), expected.Pixel(20, 80));
}

}  // namespace
}  // namespace orrick::test
