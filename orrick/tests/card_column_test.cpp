/*
 * Exercises the columns that show a hand of cards, from plain card lists up to windows driven by a
 * simulated mouse. Columns without a window check sizes, hit rows, sort order and refused changes,
 * and the ArrangeHandLists tests check how counts per kind are split into column lists. The window
 * tests put a row of columns into a small parent view, which passes messages through a drag
 * manager to a drop handler, so one mouse drag runs the whole path. Both games' sizes go through
 * the same view template. Results are read from the columns and from the messages posted to the
 * main window.
 */
#include "orrick/controls/CardColumn.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "orrick/controls/ControlMessages.h"
#include "orrick/tests/Fixture.h"

namespace orrick::test {
namespace {

// Reads the cards from row 0 down, so a comparison with an expected list checks the order as well
// as the content.
std::vector<BYTE> Cards(const zipai::CCardColumn& c) {
  std::vector<BYTE> v;
  for (int i = 0; i < c.GetCardCount(); ++i) v.push_back(c.GetCard(i));
  return v;
}

// Holds thirteen cards although a column takes twelve: the last entry serves the test that passes
// an oversized count. Most tests pass 12 or fewer as the count.
const BYTE kTwelve[13] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x11, 0x12, 0x13, 0x14, 0x15};

// The second game's column: the family's code with that game's sizes.
constexpr ColumnTrait kQuenbryColumns{8, 30, 106, 22, true};
// Differs from the base class in its trait alone, so a difference in a result between the two
// games comes from the sizes and the flag above, not from other code.
class CQuenbryColumn : public zipai::CCardColumn {
 public:
  CQuenbryColumn() : zipai::CCardColumn(kQuenbryColumns) {}
};

// The expected heights are one whole card plus a step for each further card. Five cards give 158 +
// 4 * 20 = 238, and twelve give 158 + 11 * 8 = 246. The step shrinks from six cards on, which
// keeps a long column close to the height of a five-card one. The second game starts from 106 and
// 22, so five cards give 106 + 4 * 22 = 194.
TEST(CardColumn, HeightAndStepByCountForEachTrait) {
  const struct {
    bool quenbry;
    BYTE count;
    int height, step;
  } cases[] = {{false, 0, 158, 20}, {false, 1, 158, 20}, {false, 5, 238, 20}, {false, 6, 238, 16},
               {false, 7, 242, 14}, {false, 12, 246, 8}, {true, 0, 106, 22},  {true, 1, 106, 22},
               {true, 5, 194, 22},  {true, 6, 186, 16},  {true, 12, 194, 8}};
  for (const auto& c : cases) {
    CCardColumn orrick;
    CQuenbryColumn quenbry;
    // The cast gives both arms of the conditional the base type; without it the two classes have
    // no common type to bind the reference to.
    zipai::CCardColumn& column = c.quenbry ? static_cast<zipai::CCardColumn&>(quenbry) : orrick;
    ASSERT_TRUE(column.SetCards(kTwelve, c.count));
    EXPECT_EQ(column.GetHeight(), c.height) << c.quenbry << " " << int(c.count);
    EXPECT_EQ(column.GetStep(), c.step) << c.quenbry << " " << int(c.count);
  }
}

// With two cards of the first game row 0 covers y 0 to 19 and row 1 covers the rest of the face,
// up to 177, because the total height is 20 + 158 = 178. The bounds differ by axis: y equal to the
// height is a miss, while x equal to the width (41, or 30 in the second game) is still a hit and
// one more is a miss. 255 stands for no row.
TEST(CardColumn, HitTestBounds) {
  const struct {
    bool quenbry;
    int x, y;
    BYTE row;
  } cases[] = {{false, 42, 10, 255}, {false, 5, -1, 255}, {false, -1, 10, 255}, {false, 0, 0, 0},
               {false, 41, 19, 0},   {false, 5, 20, 1},   {false, 5, 177, 1},   {false, 5, 178, 255},
               {false, 20, 100, 1},  {true, 31, 10, 255}, {true, 5, -1, 255},   {true, 30, 21, 0},
               {true, 5, 22, 1},     {true, 5, 127, 1},   {true, 5, 128, 255}};
  for (const auto& c : cases) {
    CCardColumn orrick;
    CQuenbryColumn quenbry;
    zipai::CCardColumn& column = c.quenbry ? static_cast<zipai::CCardColumn&>(quenbry) : orrick;
    ASSERT_TRUE(column.SetCards(kTwelve, 2));
    EXPECT_EQ(column.HitTest(c.x, c.y), c.row) << c.quenbry << " " << c.x << "," << c.y;
  }
  // An empty column has the height of one card but no row to hit, so a point inside it still gives
  // 255.
  CCardColumn empty;
  EXPECT_EQ(empty.HitTest(5, 5), 255);
}

// The high digit of a card byte is its colour and the low digit its value. The second game sorts
// first and then swaps colour-1 cards to the front, but leaves the plain order when a colour is
// absent. In the third case 01 02 11 12 21 becomes 11 02 01 12 21 after the first swap and 11 12
// 01 02 21 after the second.
TEST(CardColumn, TheSecondGamePutsColourOneFirstOnlyWithAllThreeColours) {
  using V = std::vector<BYTE>;
  const struct {
    V cards, orrick, quenbry;
  } cases[] = {
      {{0x23, 0x13, 0x03}, {0x03, 0x13, 0x23}, {0x13, 0x03, 0x23}},
      {{0x13, 0x03}, {0x03, 0x13}, {0x03, 0x13}},
      {{0x21, 0x12, 0x02, 0x11, 0x01}, {0x01, 0x02, 0x11, 0x12, 0x21}, {0x11, 0x12, 0x01, 0x02, 0x21}},
      // The exchange pass moves a colour-0 card behind the colour-1 card it
      // swapped with.
      {{0x01, 0x02, 0x03, 0x11, 0x21}, {0x01, 0x02, 0x03, 0x11, 0x21}, {0x11, 0x02, 0x03, 0x01, 0x21}},
  };
  for (const auto& c : cases) {
    CCardColumn orrick;
    CQuenbryColumn quenbry;
    ASSERT_TRUE(orrick.SetCards(c.cards.data(), static_cast<BYTE>(c.cards.size())));
    ASSERT_TRUE(quenbry.SetCards(c.cards.data(), static_cast<BYTE>(c.cards.size())));
    EXPECT_EQ(Cards(orrick), c.orrick);
    EXPECT_EQ(Cards(quenbry), c.quenbry);
  }
  // Adding a card must run the ordering again: 0x03 and 0x13 stay in plain order until 0x23 brings
  // the third colour, and then the colour-1 card moves to the front.
  CQuenbryColumn column;
  const BYTE two[2] = {0x13, 0x03};
  ASSERT_TRUE(column.SetCards(two, 2));
  ASSERT_TRUE(column.AddCard(0x23));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x13, 0x03, 0x23}));
}

// The order is kept by colour first and value second, whatever order the cards arrive in. Removing
// by card fails once no copy is left. Removing by row fails from the row equal to the count
// onwards, which is 2 after the removal of row 0.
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

// A refused change must leave the column as it was, so the twelve cards are compared after both
// refusals. A null pointer is accepted together with a count of 0, which is how a column is
// emptied.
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

// Takes pairs of kind index and count. The index is eight times the colour plus the value less
// one, so 18 is card 0x23. The lists and sizes start without values, so the call has to write
// every size; columns of size 0 are then left out of the result.
std::vector<std::vector<BYTE>> Arrange(const std::vector<std::pair<int, int>>& held) {
  BYTE counts[MAX_INDEX] = {};
  for (auto [index, n] : held) counts[index] = static_cast<BYTE>(n);
  BYTE lists[kHandColumns][CCardColumn::kMaxCards];
  BYTE sizes[kHandColumns];
  EXPECT_TRUE(ArrangeHandLists(counts, lists, sizes));
  std::vector<std::vector<BYTE>> out;
  for (int i = 0; i < kHandColumns; ++i)
    if (sizes[i] > 0) out.emplace_back(lists[i], lists[i] + sizes[i]);
  return out;
}

// Lists come out in the order the name gives. In the first hand the three 0x02 go first, the three
// colours of value 1 form a sentence, and 0x03 and 0x04 are left over. The second hand has one
// colour only, so no value forms a sentence and its eight cards fall into two lists of four.
TEST(ArrangeHandLists, TriplesThenSentencesThenFoursOfLeftovers) {
  using L = std::vector<std::vector<BYTE>>;
  EXPECT_EQ(Arrange({{1, 3}, {0, 1}, {8, 1}, {16, 1}, {2, 1}, {3, 1}}),
            (L{{0x02, 0x02, 0x02}, {0x01, 0x11, 0x21}, {0x03, 0x04}}));
  EXPECT_EQ(Arrange({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}),
            (L{{0x01, 0x02, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x08}}));
  // A four of a kind is one list; a sentence takes every copy of its value.
  EXPECT_EQ(Arrange({{5, 4}, {2, 2}, {18, 1}, {9, 1}}), (L{{0x06, 0x06, 0x06, 0x06}, {0x03, 0x03, 0x23}, {0x12}}));
}

// Two colours of one value are enough for a sentence. Eight such pairs fill eight columns and
// leave no card over, so there is no leftover list.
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
  // The triples of 0x01 and 0x02 fill columns 0 and 1, the two-card sentences of values 1 and 2
  // fill columns 2 and 3, and values 3 to 7 fill columns 4 to 8. The sentence of value 8 finds no
  // column of its own and joins value 7 in the last one. The total of 28 shows that no card is
  // lost on the way.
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
  // The marks 0x77 and 9 show that the counts are checked before anything is written: a refusal
  // leaves the caller's lists and sizes alone.
  BYTE out[kHandColumns][CCardColumn::kMaxCards] = {{0x77}};
  BYTE sizes[kHandColumns] = {9};
  EXPECT_FALSE(ArrangeHandLists(bad, out, sizes));
  EXPECT_EQ(out[0][0], 0x77);
  EXPECT_EQ(sizes[0], 9);
}

// A table view with its columns and the drag manager, as the clients' views
// have them.
template <class Column, int N>
class TTestView : public CWnd {
 public:
  // Returns false as soon as a window cannot be created. The columns stand 60 pixels apart, wider
  // than either game's card, so a drop point belongs to one column at most.
  bool Build(CWnd* parent) {
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), parent, 1)) return false;
    // Sized for the larger game and zero-filled, so with eight columns the ninth handle stays
    // null.
    HWND handles[9] = {};
    for (int i = 0; i < N; ++i) {
      if (!columns[i].Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(), this, 200 + i)) return false;
      columns[i].SetPosition(50 + 60 * i, 300);
      columns[i].m_cbShowFlag = 1;
      columns[i].m_cbCursorFlag = 1;
      handles[i] = columns[i].GetSafeHwnd();
    }
    drag.Install(this, handles);
    return true;
  }
  // The drag manager sees each message before normal handling and consumes those it returns true
  // for. Without this call a press on a column would not turn into a drag.
  BOOL PreTranslateMessage(MSG* msg) override {
    return drag.PreTranslateMessage(msg) ? TRUE : CWnd::PreTranslateMessage(msg);
  }
  const MessageMap* GetMessageMap() const override {
    // Built once and shared by the windows of one template instance. The drag messages are
    // registered at run time, so they go through OnRegistered, while the hover message has a fixed
    // number.
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .OnRegistered(common::WM_DD_DRAGENTER, &TTestView::OnDragEnter)
                                      .OnRegistered(common::WM_DD_DRAGDROP, &TTestView::OnDragDrop)
                                      .OnRegistered(common::WM_DD_DRAGABORT, &TTestView::OnDragAbort)
                                      .On(IDM_COLUMN_HOVER, &TTestView::OnColumnHover);
    return &map;
  }
  LRESULT OnDragEnter(WPARAM wp, LPARAM lp) { return handler.OnDragEnter(this, wp, lp); }
  LRESULT OnDragDrop(WPARAM wp, LPARAM lp) {
    // Runs after the mouse is released and before the handler looks at the source column, so a
    // test can change the hand at the moment where a server message could.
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

// Takes the whole view as its parameter, so the tests of both games share the setup and the drag
// steps.
template <class View>
class TColumnWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Build(&main));
  }
  // The view is a child of the fixture's main window, so it is destroyed before the base class
  // takes down the host. The handle check covers a setup that stopped before the view existed.
  void TearDown() override {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // Drags the card at `row` of column `from` to (x, y) of `target` with the
  // mouse.
  void DragTo(int from, int row, CWnd& target, int x, int y) {
    auto& source = view.columns[from];
    // Five pixels into the row is inside the strip that the next card leaves uncovered, also at
    // the smallest step of 8. The position is worked out before the drag, since the step depends
    // on the number of cards.
    const int top = row * source.GetStep() + 5;
    host->MouseMove(source, 10, top);
    host->MouseDown(source, 10, top);
    host->MouseMove(source, 10, top + 30);
    host->MouseMove(target, x, y);
    host->MouseUp(target, x, y);
    host->Pump();
  }
  void Drag(int from, int row, int to) { DragTo(from, row, view.columns[to], 12, 20); }
  View view;
};

using ColumnWindowTest = TColumnWindowTest<TTestView<CCardColumn, kHandColumns>>;
using QuenbryColumnWindowTest = TColumnWindowTest<TTestView<CQuenbryColumn, kQuenbryColumns.columns>>;

// Three cards make the window 158 + 2 * 20 = 198 high. The picture must equal the cards drawn one
// by one at y 0, 20 and 40, so the later card covers the earlier one. At y 25 the mouse is in row
// 1, whose band runs from y 20; the frame is looked for on its left and top edges, and the point
// at y 80 must lie outside it.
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

// A column without cards keeps the size of one card and draws an outline there, so it can still be
// seen as a place to drop on.
TEST_F(ColumnWindowTest, EmptyColumnShowsThePlaceOfACard) {
  auto shot = Shot(view.columns[2]);
  ASSERT_EQ(shot->surface.height, 158);
  EXPECT_EQ(shot->Pixel(0, 0), RGB(60, 60, 60));
  EXPECT_NE(shot->Pixel(20, 80), RGB(24, 60, 104));
}

// The column itself takes the card out and clears the play flag when it posts the play, before
// anything answers. Whoever handles the message must put the card back if the play is not allowed.
// The card travels in both message parameters. Posted keeps earlier messages, so the count of 1 at
// the end means that nothing was added.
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

// The moved card is sorted into its new column, so 0x02 lands in front of 0x28 and not at the drop
// point. The manager must be idle again afterwards, or the next drag could not start.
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

// Each drop here is refused for another reason: no room, the same column, or no column under the
// mouse. The card has to stay at its source each time, and the manager has to return to idle even
// when nobody takes the drop.
TEST_F(ColumnWindowTest, DropsOntoAFullColumnOrTheSourceMoveNothing) {
  ASSERT_TRUE(view.columns[1].SetCards(kTwelve, 12));
  const BYTE two[2] = {0x27, 0x28};
  ASSERT_TRUE(view.columns[2].SetCards(two, 2));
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

// The dragged 0x01 disappears from its column before the drop is handled. The target may gain the
// card only if the source still gives it up; otherwise the hand would hold a card it no longer
// has.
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
  // The caller owns the returned image list, so the pointer deletes it at the end of the test.
  std::unique_ptr<CImageList> list(data.CreateDragImage(&view.columns[0], rect));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(rect, CRect(0, 0, 41, 158));
  Canvas drawn(41, 158), expected(41, 158);
  list->Draw(&drawn.dc, 0, CPoint(0, 0), ILD_NORMAL);
  expected.dc.FillSolidRect(0, 0, 41, 158, GetSysColor(COLOR_HIGHLIGHT));
  Card(expected, STRIP_BOTTOM, 0x13, 0, 0);
  // Fewer than 323 of the 6478 pixels may differ. The exact comparison is made at one point in the
  // middle of the card.
  EXPECT_LT(drawn.Diff(expected), 41 * 158 / 20);
  EXPECT_EQ(drawn.Pixel(20, 80), expected.Pixel(20, 80));
}

TEST_F(QuenbryColumnWindowTest, TheSameColumnCodeWithTheSecondGamesSizes) {
  auto& column = view.columns[0];
  const BYTE cards[3] = {0x23, 0x13, 0x03};
  ASSERT_TRUE(column.SetCards(cards, 3));
  CRect rc;
  column.GetWindowRect(&rc);
  // Three cards at the second game's sizes give 106 + 2 * 22 = 150.
  EXPECT_EQ(rc.Size(), CSize(30, 150));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x13, 0x03, 0x23}));
  // One highlighted column as the mouse moves across.
  host->MouseMove(column, 10, 30);
  host->MouseMove(view.columns[1], 10, 10);
  host->Pump();
  int hot = 0;
  for (auto& c : view.columns) hot += c.IsHighlighted() ? 1 : 0;
  EXPECT_EQ(hot, 1);
  EXPECT_TRUE(view.columns[1].IsHighlighted());
  // Right click on row 1 (22-pixel rows) plays 0x03 once.
  column.m_cbPlayFlag = 1;
  // y 30 divided by the 22-pixel step is row 1, which holds 0x03 because the three colours put
  // 0x13 first. The second click finds the play flag already cleared.
  host->MouseMove(column, 10, 30);
  host->Click(column, 10, 30, 1);
  host->Click(column, 10, 30, 1);
  host->Pump();
  const auto played = Posted(IDM_OUT_CARD);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].wp, 0x03u);
  EXPECT_EQ(played[0].lp, 0x03);
  // Dragging moves a card; a full column or the source takes none.
  ASSERT_TRUE(view.columns[7].SetCards(kTwelve, 12));
  // After the play the column holds 0x13 and 0x23. The first drag takes 0x13 away, and the next
  // two are refused, so 0x23 is what remains.
  Drag(0, 0, 3);
  EXPECT_EQ(Cards(view.columns[3]), (std::vector<BYTE>{0x13}));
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
}  // namespace orrick::test
