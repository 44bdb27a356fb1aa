/*
 * Tests the card column and the drag helper through real windows on the headless host. A mouse
 * move reaches a column, the column tells its parent view, and the view hands all three columns to
 * the drag helper, which moves the highlight. The tests then read the column's hover state and the
 * pixels the top-level window shows. The column tests run once for each card shape in the table.
 */
#include "common/ui/CardColumn.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/tests/Headless.h"
#include "common/ui/Messages.h"
#include "win/surface.h"

namespace {

using common::CCardColumnBase;

// The colour expected in a hovered card's frame. No test card is filled with it, as those have 200
// in both green and blue.
constexpr COLORREF kHoverFrame = RGB(0, 255, 64);

// A column whose cards are plain blocks and whose kind order is the byte's.
class TestColumn : public CCardColumnBase {
 public:
  explicit TestColumn(const Shape& shape) : CCardColumnBase(shape) {}
  void DrawCard(CDC* dc, BYTE card, int x, int y) const override {
    // The card's byte is the red part, so a pixel tells which card is on top: card 1 shows as
    // RGB(1, 200, 200).
    dc->FillSolidRect(x, y, GetShape().cardWidth, GetShape().cardHeight, RGB(card, 200, 200));
  }

 protected:
  BYTE KindOf(BYTE card) const override { return card; }
};

// Three columns under a view that moves the highlight with the mouse, as the
// clients' views do.
class CColumnView : public CWnd {
 public:
  explicit CColumnView(const CCardColumnBase::Shape& shape)
      : columns{TestColumn(shape), TestColumn(shape), TestColumn(shape)} {}
  bool Build(CWnd* parent) {
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), parent, 1)) return false;
    for (int i = 0; i < 3; ++i) {
      if (!columns[i].Create(WS_CHILD | WS_VISIBLE, CRect(), this, 100 + i)) return false;
      // The columns start at x 20, 80 and 140, all at y 40.
      columns[i].SetPosition(20 + 60 * i, 40);
      columns[i].m_cbShowFlag = 1;
    }
    return true;
  }
  const MessageMap* GetMessageMap() const override {
    // Extends a copy of the base class's map, so the messages CWnd handles itself still arrive.
    // Being static, it is built once and shared by the views.
    static const MessageMap map =
        MessageMap(CWnd::GetMessageMap()).On(common::messages::IDM_COLUMN_HOVER, &CColumnView::OnColumnHover);
    return &map;
  }
  // The helper gets all the columns, not just the one under the mouse, because a hover on one has
  // to take the highlight off another.
  LRESULT OnColumnHover(WPARAM x, LPARAM y) {
    return drag.OnColumnHover(this, columns, 3, static_cast<int>(x), static_cast<int>(y));
  }

  TestColumn columns[3];
  common::CHandColumnDrag drag;
};

// The flower and the character-card columns' shapes.
const CCardColumnBase::Shape kShapes[] = {{9, 30, 106, 148, 226, WM_USER + 101},
                                          {12, 41, 158, 149, 180, WM_USER + 303}};

class CardColumnBase : public HeadlessFixture, public ::testing::WithParamInterface<CCardColumnBase::Shape> {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    host->SetScreen(800, 600);
    app = std::make_unique<CWinApp>("common_ui_test");
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    app->m_pMainWnd = &main;
    view = std::make_unique<CColumnView>(GetParam());
    ASSERT_TRUE(view->Build(&main));
  }
  // The view goes before the main window that is its parent, and the host goes last because
  // destroying windows still needs it.
  void TearDown() override {
    view.reset();
    if (main.GetSafeHwnd()) main.DestroyWindow();
    app.reset();
    HeadlessFixture::TearDown();
  }
  // The colour `column` shows at its client point (x, y).
  COLORREF Shown(CWnd& column, int x, int y) {
    // Pumping first lets pending paints finish. The pixels lie in the top-level window's surface,
    // so the column's client point is shifted by its origin there.
    host->Pump();
    const gdi::Surface* top = wnd::PaintedSurface(wnd::TopLevelWindow(column.GetSafeHwnd()));
    const POINT origin = wnd::ClientOriginInTopLevel(column.GetSafeHwnd());
    return top != nullptr ? gdi::ColorrefFromPixel(top->At(origin.x + x, origin.y + y)) : CLR_INVALID;
  }

  std::unique_ptr<CWinApp> app;
  CWnd main;
  std::unique_ptr<CColumnView> view;
};

TEST_P(CardColumnBase, TheHoveredRowStaysFramedWhileTheMouseMovesOverTheColumn) {
  TestColumn& column = view->columns[0];
  const BYTE cards[4] = {1, 2, 3, 4};
  ASSERT_TRUE(column.SetCards(cards, 4));
  const int step = column.GetRowStep();
  // Every move tells the view, which takes the highlight off and puts it back.
  for (int y : {step + 5, step + 8, 5}) {
    host->MouseMove(column, 10, y);
    host->Pump();
    EXPECT_TRUE(column.IsHighlighted()) << y;
    EXPECT_EQ(column.GetHoverRow(), y / step) << y;
    EXPECT_EQ(column.GetHoverCard(), cards[y / step]) << y;
    EXPECT_EQ(Shown(column, 0, y / step * step + 2), kHoverFrame) << y;
  }
  // Onto another column: the first forgets its row and shows no frame.
  host->MouseMove(view->columns[2], 10, 10);
  host->Pump();
  EXPECT_FALSE(column.IsHighlighted());
  EXPECT_EQ(column.GetHoverRow(), CCardColumnBase::kNoRow);
  EXPECT_EQ(Shown(column, 0, 2), RGB(1, 200, 200));
  EXPECT_TRUE(view->columns[2].IsHighlighted());
}

TEST_P(CardColumnBase, AZeroByteIsNeverACard) {
  TestColumn& column = view->columns[1];
  const BYTE cards[2] = {5, 7};
  ASSERT_TRUE(column.SetCards(cards, 2));
  EXPECT_FALSE(column.AddCard(0));
  EXPECT_FALSE(column.RemoveCard(0));
  EXPECT_EQ(column.GetCardCount(), 2);
  // Two cards are one full card plus a 20 pixel strip of the other, which also shows that the
  // refused zero left the layout alone.
  EXPECT_EQ(column.GetHeight(), GetParam().cardHeight + 20);
  // A drag image is made only for a card column.
  common::CCardDragData data(5);
  CRect rect;
  EXPECT_EQ(data.CreateDragImage(view.get(), rect), nullptr);
  // The caller owns the returned list, and `rect` receives the size of one card placed at the
  // origin.
  std::unique_ptr<CImageList> list(data.CreateDragImage(&column, rect));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(rect, CRect(0, 0, GetParam().cardWidth, GetParam().cardHeight));
}

// Names the runs by shape. Every index but 0 gets the same name, and gtest does not accept
// duplicates, so a third shape needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Shapes, CardColumnBase, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.index == 0 ? "Flower" : "CharacterCard"; });

}  // namespace
