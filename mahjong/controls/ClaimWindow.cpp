/*
 * Holds one offer and shows it as rows to point at and click, above a line of buttons.
 * SetControlInfo stores the offer and counts its rows, and RectifyControl then sizes the window
 * from its bottom-right anchor. OnSetCursor turns the mouse position into the hover row, OnPaint
 * frames that row, and OnLButtonDown turns it back into an action. Painting and clicking must walk
 * the rows in the same order, chi and peng first and the gangs after, or a click would post
 * another choice than the one framed.
 */
#include "mahjong/controls/ClaimWindow.h"

#include "common/ui/WindowHelp.h"
#include "mahjong/controls/TileImages.h"

namespace mahjong {

namespace {

// The action bits of every mahjong client's offers (the gang and ready bits
// differ, and come from the table).
constexpr BYTE ACT_CHI_LEFT = 0x01;
constexpr BYTE ACT_CHI_CENTER = 0x02;
constexpr BYTE ACT_CHI_RIGHT = 0x04;
constexpr BYTE ACT_PENG = 0x08;
constexpr BYTE ACT_HU = 0x40;

// The order here is the order of the rows on screen and of the search in OnLButtonDown.
constexpr BYTE kChiPeng[4] = {ACT_CHI_LEFT, ACT_CHI_CENTER, ACT_CHI_RIGHT, ACT_PENG};
// The label numbers are cells in the label picture, each labelSize wide, so the gang label starts
// at 3 * labelSize.
constexpr int kLabelChi = 0;
constexpr int kLabelPeng = 1;
constexpr int kLabelGang = 3;
constexpr COLORREF kHoverFrame = RGB(255, 255, 0);

}  // namespace

BOOL CClaimWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

// Buttons post, never send: the dialog handles the choice after this click.
BOOL CClaimWindow::OnCommand(WPARAM wp, LPARAM lp) {
  const UINT id = LOWORD(wp);
  const ClaimLayout& l = m_Layout;
  // Id 0 is turned away first because a table without a ready button has 0 as that button's id,
  // and the comparison below would match it.
  if (HIWORD(wp) != BN_CLICKED || id == 0) return CWnd::OnCommand(wp, lp);
  if (id == l.win.id) {
    common::PostToMainWindow(l.operateMessage, ACT_HU, 0);
  } else if (id == l.listen.id) {
    common::PostToMainWindow(l.listenMessage, 0, 0);
  } else if (id == l.giveUp.id) {
    common::PostToMainWindow(l.operateMessage, 0, 0);
  } else {
    return CWnd::OnCommand(wp, lp);
  }
  return TRUE;
}

int CClaimWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  const CRect empty;
  const ClaimLayout& l = m_Layout;
  // The win button stays off until an offer carries ACT_HU.
  m_btWin.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, empty, this, l.win.id);
  m_btWin.SetButtonImage(l.win.bitmap, module, false);
  // Without an id the ready button is never created, which is why the other methods test its
  // window handle before using it.
  if (l.listen.id != 0) {
    m_btListen.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, l.listen.id);
    m_btListen.SetButtonImage(l.listen.bitmap, module, false);
  }
  m_btGiveUp.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, l.giveUp.id);
  m_btGiveUp.SetButtonImage(l.giveUp.bitmap, module, false);
  m_ImageTop.SetLoadInfo(l.top, module);
  m_ImageMiddle.SetLoadInfo(l.middle, module);
  m_ImageBottom.SetLoadInfo(l.bottom, module);
  m_ImageLabels.SetLoadInfo(l.labels, module);
  return 0;
}

// Works before the window exists too: the offer is stored, and the steps that need a window are
// skipped.
void CClaimWindow::SetControlInfo(BYTE tile, BYTE actionMask, const BYTE gangTiles[], int gangCount, BYTE laiziGang,
                                  BYTE piGang) {
  m_cbActionMask = actionMask;
  m_cbTile = tile;
  m_cbRowCount = 0;
  // The old hover row may lie past the rows of the new offer, so it is dropped.
  m_cbHoverRow = kNoRow;
  // Zero marks an unused gang slot for OnPaint and OnLButtonDown, so gangs of the last offer must
  // not remain.
  for (BYTE& t : m_cbGangTiles) t = 0;
  m_cbLaiziGangTile = 0;
  m_cbPiGangTile = 0;
  // A table limit of 0, or one of kMaxGangRows and more, means the full array. With a limit of 4,
  // a count of 8 is cut to 4 and a count of -1 becomes 0.
  const int most =
      m_Layout.maxGangRows > 0 && m_Layout.maxGangRows < kMaxGangRows ? m_Layout.maxGangRows : kMaxGangRows;
  const int gangs = gangCount < 0 ? 0 : gangCount < most ? gangCount : most;
  for (int k = 0; k < gangs; ++k) {
    const BYTE g = gangTiles[k];
    ++m_cbRowCount;
    m_cbGangTiles[k] = g;
    // Without wild gang rows both special tiles stay 0, and each gang is painted with four tiles.
    if (!m_Layout.wildGangRows) continue;
    if (g == laiziGang) m_cbLaiziGangTile = g;
    if (g == piGang) m_cbPiGangTile = g;
  }
  m_cbRowCount = static_cast<BYTE>(m_cbRowCount + ChiPengRows());
  if (m_btWin.GetSafeHwnd()) m_btWin.EnableWindow((actionMask & ACT_HU) != 0);
  if (m_btListen.GetSafeHwnd()) m_btListen.EnableWindow((actionMask & m_Layout.listenAction) != 0);
  RectifyControl();
  if (GetSafeHwnd()) {
    ShowWindow(SW_SHOW);
    Invalidate(FALSE);
  }
}

int CClaimWindow::ChiPengRows() const {
  int n = 0;
  for (BYTE bit : kChiPeng) n += (m_cbActionMask & bit) != 0;
  return n;
}

void CClaimWindow::EnableListen(bool enable) {
  if (m_btListen.GetSafeHwnd()) m_btListen.EnableWindow(enable);
}

void CClaimWindow::SetBenchmarkPos(int x, int y) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  RectifyControl();
}

void CClaimWindow::RectifyControl() {
  if (!GetSafeHwnd()) return;
  const ClaimLayout& l = m_Layout;
  const int rows = m_cbRowCount;
  // The padding counts only when there are rows. The bottom edge stays on the anchor, so more rows
  // make the window grow upwards.
  const int height = l.baseHeight + l.rowHeight * rows + (rows > 0 ? l.rowsPad : 0);
  MoveWindow(m_nAnchorX - l.width, m_nAnchorY - height, l.width, height, TRUE);
  // The buttons keep the win button's size and stand side by side, the last
  // one ending at buttonsRight.
  const CSize button = m_btWin.GetButtonSize();
  const int y = height - button.cy - l.buttonsBottom;
  const int step = button.cx + l.buttonGap;
  // Placing goes from right to left: give up, then ready if it exists, then win, so a missing
  // ready button leaves no gap.
  int x = l.buttonsRight - button.cx;
  m_btGiveUp.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (m_btListen.GetSafeHwnd()) {
    x -= step;
    m_btListen.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  m_btWin.SetWindowPos(nullptr, x - step, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CClaimWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbRowCount > 0) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const ClaimLayout& l = m_Layout;
    const CRect band(5, l.rowTop, client.right - 5, l.rowHeight * m_cbRowCount + l.rowTop);
    // Taking off 2 moves the borders between rows down by two pixels. In the top two pixels of the
    // band the small negative number divides to 0, so they still belong to row 0.
    const BYTE row = band.PtInRect(p) ? static_cast<BYTE>((p.y - l.rowTop - 2) / l.rowHeight) : kNoRow;
    if (row != m_cbHoverRow) {
      m_cbHoverRow = row;
      Invalidate(FALSE);
    }
    if (row != kNoRow) {
      ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_Layout.cursor)));
      // Returning TRUE ends the handling here; the default would set the cursor again.
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// The choice comes from the hover row kept by OnSetCursor, not from the click point.
void CClaimWindow::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  if (m_cbHoverRow == kNoRow) return;
  int row = 0;
  for (BYTE bit : kChiPeng) {
    if ((m_cbActionMask & bit) == 0) continue;
    if (row++ == m_cbHoverRow) {
      common::PostToMainWindow(m_Layout.operateMessage, bit, m_cbTile);
      return;
    }
  }
  // After the loop row equals the number of chi and peng rows. With chi left and peng offered,
  // hover row 2 gives gang 0.
  const int gang = m_cbHoverRow - row;
  if (gang >= 0 && gang < kMaxGangRows && m_cbGangTiles[gang] != 0)
    common::PostToMainWindow(m_Layout.operateMessage, m_Layout.gangAction, m_cbGangTiles[gang]);
}

void CClaimWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  const ClaimLayout& l = m_Layout;
  const int height = paint.client.Height();
  const CImageHandle top(&m_ImageTop), middle(&m_ImageMiddle), bottom(&m_ImageBottom);
  m_ImageTop.AlphaDrawImage(dc, 0, 0, kKeyColour);
  const int band = m_ImageMiddle.GetHeight();
  // The middle picture repeats down to the lower edge and the bottom picture then covers its end.
  // A height of 0 must not enter the loop, as y would never advance.
  for (int y = m_ImageTop.GetHeight(); band > 0 && y < height; y += band)
    m_ImageMiddle.AlphaDrawImage(dc, 0, y, kKeyColour);
  m_ImageBottom.AlphaDrawImage(dc, 0, height - m_ImageBottom.GetHeight(), kKeyColour);
  CTileStripImage& strip = g_TileResource.m_OwnStrip;
  auto rowTop = [&](int row) { return l.rowTop + l.rowHeight * row; };
  auto label = [&](int row, int cell, int drop) {
    m_ImageLabels.AlphaDrawImage(dc, l.label.x, rowTop(row) + l.label.y + drop, l.labelSize, l.labelSize,
                                 l.labelSize * cell, 0, kKeyColour);
  };
  auto tile = [&](int row, int i, BYTE t, int drop) {
    strip.DrawTile(dc, t, l.tile.x + l.tileStep * i, rowTop(row) + l.tile.y + drop);
  };
  int row = 0;
  for (BYTE bit : kChiPeng) {
    if ((m_cbActionMask & bit) == 0) continue;
    // The offset leads from the offered tile to the lowest of the run: for tile 5, left gives 5 6
    // 7, centre 4 5 6 and right 3 4 5.
    const int first = bit == ACT_CHI_LEFT ? 0 : bit == ACT_CHI_CENTER ? -1 : bit == ACT_CHI_RIGHT ? -2 : 0;
    for (int i = 0; i < 3; ++i) {
      const BYTE t = static_cast<BYTE>(m_cbTile + (bit == ACT_PENG ? 0 : first + i));
      tile(row, i, t, 0);
    }
    label(row++, bit == ACT_PENG ? kLabelPeng : kLabelChi, 0);
  }
  const int chiPengRows = row;
  for (BYTE g : m_cbGangTiles) {
    if (g == 0 || row >= m_cbRowCount) continue;
    // A laizi gang shows one tile, a pi gang three and any other four; empty slots were skipped
    // above, so an unset special tile of 0 cannot match.
    const int count = g == m_cbLaiziGangTile ? 1 : g == m_cbPiGangTile ? 3 : 4;
    for (int i = 0; i < count; ++i) tile(row, i, g, l.gangDrop.tile);
    label(row++, kLabelGang, l.gangDrop.label);
  }
  if (m_cbHoverRow != kNoRow) {
    // Gang rows may be drawn lower than the others, so the frame follows with its own drop.
    const int drop = m_cbHoverRow >= chiPengRows ? l.gangDrop.frame : 0;
    // Without a cut of its own the frame keeps the same margin, frameX, on both sides.
    const int cut = l.frameCut > 0 ? l.frameCut : 2 * l.frameX;
    dc->Draw3dRect(l.frameX, rowTop(m_cbHoverRow) + l.frameY + drop, paint.client.Width() - cut, l.rowHeight,
                   kHoverFrame, kHoverFrame);
  }
}

}  // namespace mahjong
