// One row or column of Dou Dizhu cards in Joskar: the player's hand (click
// and drag selection, right click plays), the other seats' hands, the played
// cards and the back cards. The window is shaped by its cards' rounded
// rectangles, so the table shows between and around them. Wild cards carry
// a mark when face up. Leaves out what a selection means: the game dialog's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace joskar {

#pragma pack(push, 1)
struct tagCardItem {
  BYTE bShoot;
  BYTE cbShownCard;
  BYTE cbCardData;
};
#pragma pack(pop)
static_assert(sizeof(tagCardItem) == 3);

class CCardControl : public CWnd {
 public:
  static constexpr UINT kCardSheet = 148;
  static constexpr UINT kSmallCardSheet = 149;  // screens narrower than 1024
  static constexpr int kJokerRow = 4;
  static constexpr int kBackColumn = 2;
  static constexpr int kWildMarkTop = 30;

  CCardControl();
  ~CCardControl() override;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Replaces the cards (a negative count is refused: -1); returns the count.
  int SetCards(const BYTE* cards, int count);
  int GetCards(BYTE* out, int max) const;
  int GetCardCount() const { return static_cast<int>(m_Items.size()); }
  // The raised cards, in order, at most `max` of them; their number.
  int GetShootCards(BYTE* out, int max) const;
  int GetShootCount() const;
  // Lowers every card, then raises the first lowered card of each value given.
  void SetShootCards(const BYTE* cards, int count);
  void SetShootAll(bool shoot);
  void SetFaceUp(bool faceUp);
  void SetHorizontal(bool horizontal);
  void SetSpacing(int horizontalGap, int verticalGap, int shootHeight);
  // Alignments: 0 left/top, 1 centre, 2 right/bottom of the anchor.
  void SetAnchor(int x, int y, int alignX, int alignY);
  void SetSelectable(bool selectable) { m_bSelectable = selectable; }
  void SetWildValue(BYTE value) {
    m_cbWildValue = value;
    if (GetSafeHwnd()) Invalidate(FALSE);
  }
  void SetOwner(CWnd* owner) { m_pOwner = owner; }
  // Kept for the callers that mark after SetCards; the wild value marks.
  void MarkWildCards(const BYTE*, int) {}

  bool FaceUp() const { return m_bFaceUp; }
  bool Horizontal() const { return m_bHorizontal; }
  bool Selectable() const { return m_bSelectable; }
  BYTE WildValue() const { return m_cbWildValue; }
  int HorizontalGap() const { return m_nHGap; }
  bool Shot(int index) const { return index >= 0 && index < GetCardCount() && m_Items[index].bShoot; }
  int DragStart() const { return m_nDragStart; }
  int RangeFirst() const { return m_nRangeFirst; }
  int RangeLast() const { return m_nRangeLast; }
  // The card index at a point of the window (-1 for a column or no card).
  int HitTest(CPoint point) const;
  // The window's size for the present cards.
  CSize Extent() const;
  static int CardWidth() { return s_cardWidth; }
  static int CardHeight() { return s_cardHeight; }
  static CSkinImage& Sheet() { return s_sheet; }
  // The sheet cell (column, row) of a card byte; card 0 the back.
  static CPoint CellOf(BYTE card);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;

 private:
  static void LoadPictures();
  void Layout();
  CPoint CardOrigin(int index) const;
  // Whether the window region was built for the present card places and size.
  bool RegionCurrent() const;

  static CSkinImage s_sheet;
  static CPngImage s_wildMark;
  static CPngImage s_selectFrame;
  static int s_cardWidth;
  static int s_cardHeight;
  static bool s_loaded;

  std::vector<tagCardItem> m_Items;
  bool m_bFaceUp = false;
  bool m_bHorizontal = true;
  bool m_bSelectable = false;
  int m_nHGap = 20;
  int m_nVGap = 15;
  int m_nShootHeight = 20;
  CPoint m_Anchor{0, 0};
  int m_nAlignX = 1;
  int m_nAlignY = 1;
  int m_nDragStart = -1;
  bool m_bDragging = false;
  int m_nRangeFirst = -1;
  int m_nRangeLast = -1;
  BYTE m_cbWildValue = 0;
  CWnd* m_pOwner = nullptr;
  // The card origins and card size the window region was last built for.
  std::vector<CPoint> m_RegionOrigins;
  CSize m_RegionCard{0, 0};
  bool m_bRegionBuilt = false;
};

}  // namespace joskar
