/*
 * Keeps a set of flagged tile kinds with their counts and paints them as a strip that grows wider
 * with the number of kinds. Both setters end in Place, which works out the rectangle from the
 * stored anchor and kind count, so they may come in either order. Painting reads the stored flags
 * and counts, and the cursor handler turns the mouse height into a hover row.
 */
#include "morvane/controls/TingTipWindow.h"

#include "mahjong/controls/TileImages.h"
#include "morvane/controls/TileTables.h"

namespace morvane {

CTingTipWindow::CTingTipWindow() {
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageLeft.LoadImage(module, "TINGCONTROL_LEFT");
  m_ImageMiddle.LoadImage(module, "TINGCONTROL_MIDDLE");
  m_ImageRight.LoadImage(module, "TINGCONTROL_RIGHT");
}

BOOL CTingTipWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

// Replaces the whole set: unflagged kinds are zeroed, so nothing stays from the last call. Any
// nonzero flag gives a kind its column, but only a flag of exactly 1 adds to the total.
void CTingTipWindow::SetTingInfo(tagReadyTipInfo info) {
  m_cbKindCount = 0;
  m_lTotal = 0;
  for (int k = 0; k < MAX_INDEX; ++k) {
    m_cbFlags[k] = 0;
    m_lRemaining[k] = 0;
    if (info.cbFlags[k] == 0) continue;
    ++m_cbKindCount;
    m_cbFlags[k] = info.cbFlags[k];
    m_lRemaining[k] = info.lRemaining[k];
    // Counts of the record are outside input: a sum past int's range stops growing.
    if (info.cbFlags[k] == 1 && info.lRemaining[k] >= 1 && m_lTotal <= INT32_MAX - info.lRemaining[k])
      m_lTotal += info.lRemaining[k];
  }
  Place();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTingTipWindow::SetBenchmarkPos(int x, int y) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  Place();
}

void CTingTipWindow::Place() {
  // Before Create the values are just kept; the next setter call after it applies them.
  if (!GetSafeHwnd()) return;
  // Two kinds give 120 + 112 + 5 = 237, so an anchor x of 800 puts the left edge at 563.
  const int width = WidthFor(m_cbKindCount);
  MoveWindow(m_nAnchorX - width, m_nAnchorY - kHeight, width, kHeight, TRUE);
}

void CTingTipWindow::Draw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  m_ImageLeft.DrawImage(dc, 0, 0);
  const int middle = m_ImageMiddle.GetWidth();
  // A middle image of width 0 would never move x on, hence the first test.
  for (int x = m_ImageLeft.GetWidth(); middle > 0 && x < width - m_ImageRight.GetWidth(); x += middle)
    m_ImageMiddle.DrawImage(dc, x, 0);
  m_ImageRight.DrawImage(dc, width - m_ImageRight.GetWidth(), 0);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  int x = 124;
  for (int k = 0; k < MAX_INDEX; ++k) {
    if (m_cbFlags[k] == 0) continue;
    // Suit in the high nibble, rank in the low: k = 10 gives suit 1 and rank 2, 0x12.
    const BYTE tile = static_cast<BYTE>((k % 9 + 1) | ((k / 9) << 4));
    mahjong::g_TileResource.m_OwnStrip.DrawTile(dc, tile, x - 30, 15);
    CString text;
    text.Format("%d张", m_lRemaining[k]);
    dc->TextOut(x, 30, text);
    x += kColumn;
  }
}

// The tip is painted with the background; the paint handler draws the same
// picture, so that a repaint without an erase shows it too.
BOOL CTingTipWindow::OnEraseBkgnd(CDC* dc) {
  Draw(dc);
  return TRUE;
}

void CTingTipWindow::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

BOOL CTingTipWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbKindCount > 0) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const CRect band(5, 5, client.right - 5, 48 * m_cbKindCount + 5);
    // Inside the band y runs from 5 to 48 n + 4, so the row stays within 0 to n - 1. With two
    // kinds y = 5 gives -2 / 48 = 0 and y = 100 gives 93 / 48 = 1.
    const BYTE row = band.PtInRect(p) ? static_cast<BYTE>((p.y - 7) / 48) : kNoRow;
    m_cbHoverRow = row;
    if (row != kNoRow) {
      ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kTileCursor)));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

}  // namespace morvane
