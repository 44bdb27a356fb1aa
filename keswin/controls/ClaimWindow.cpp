/*
 * Shows the actions open to the player as clickable rows above three buttons, and posts the chosen
 * one to the main window. SetControlInfo stores an offer, counts its rows and sizes the window
 * through RectifyControl. OnSetCursor then tracks the row under the mouse, OnLButtonDown turns
 * that row back into an action, and OnPaint draws the rows. Counting, clicking and painting share
 * one row order, chi and peng in kChiPeng order and then the gangs, so a change to it must be made
 * in all of them.
 */
#include "keswin/controls/ClaimWindow.h"

#include "common/ui/WindowHelp.h"
#include "keswin/controls/ControlMessages.h"
#include "keswin/controls/TileImages.h"

namespace keswin {

namespace {

constexpr UINT kBitmapWin = 166;
constexpr UINT kBitmapListen = 179;
constexpr UINT kBitmapGiveUp = 172;
constexpr UINT kBitmapTop = 174;
constexpr UINT kBitmapMiddle = 176;
constexpr UINT kBitmapBottom = 175;
constexpr UINT kBitmapLabels = 184;
// The order here is the row order from top to bottom.
constexpr BYTE kChiPeng[4] = {ACT_CHI_LEFT, ACT_CHI_CENTER, ACT_CHI_RIGHT, ACT_PENG};
constexpr int kLabelChi = 0;
constexpr int kLabelPeng = 1;
constexpr int kLabelGang = 3;
constexpr COLORREF kHoverFrame = RGB(255, 255, 0);

}  // namespace

BOOL CClaimWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

// The qualified base call chains to the parent's map; an unqualified one would call this override
// again.
const MessageMap* CClaimWindow::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .OnCommand(kWinButton, &CClaimWindow::OnWin)
                                    .OnCommand(kListenButton, &CClaimWindow::OnListen)
                                    .OnCommand(kGiveUpButton, &CClaimWindow::OnGiveUp);
  return &map;
}

int CClaimWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  // The buttons start with empty rectangles, as RectifyControl places them once an anchor or an
  // offer is set.
  const CRect empty;
  m_btWin.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, empty, this, kWinButton);
  m_btListen.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, kListenButton);
  m_btGiveUp.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, kGiveUpButton);
  m_btWin.SetButtonImage(kBitmapWin, module, false);
  m_btListen.SetButtonImage(kBitmapListen, module, false);
  m_btGiveUp.SetButtonImage(kBitmapGiveUp, module, false);
  m_ImageTop.SetLoadInfo(kBitmapTop, module);
  m_ImageMiddle.SetLoadInfo(kBitmapMiddle, module);
  m_ImageBottom.SetLoadInfo(kBitmapBottom, module);
  m_ImageLabels.SetLoadInfo(kBitmapLabels, module);
  return 0;
}

// Works before the window exists too: the offer is stored, and only the steps that need a window
// handle are skipped.
void CClaimWindow::SetControlInfo(BYTE tile, BYTE actionMask, const tagGangInfo& gangInfo) {
  m_cbActionMask = actionMask;
  m_cbTile = tile;
  m_cbRowCount = 0;
  // A hover row left from the previous offer could otherwise select a row of the new one.
  m_cbHoverRow = kNoRow;
  for (BYTE& t : m_cbGangTiles) t = 0;
  m_cbLaiziGangTile = 0;
  m_cbPiGangTile = 0;
  // The record holds at most MAX_GANG tiles; a larger count is cut there.
  const int gangs = gangInfo.cbCount < MAX_GANG ? gangInfo.cbCount : MAX_GANG;
  for (int k = 0; k < gangs; ++k) {
    const BYTE g = gangInfo.cbTiles[k];
    ++m_cbRowCount;
    m_cbGangTiles[k] = g;
    if (g == gangInfo.cbLaiziTile) m_cbLaiziGangTile = g;
    if (g == gangInfo.cbPiTile) m_cbPiGangTile = g;
  }
  // ChiPengRows reads m_cbActionMask, so the mask has to be stored before this. RectifyControl in
  // turn needs the finished count.
  m_cbRowCount = static_cast<BYTE>(m_cbRowCount + ChiPengRows());
  if (m_btWin.GetSafeHwnd()) m_btWin.EnableWindow((actionMask & ACT_HU) != 0);
  if (m_btListen.GetSafeHwnd()) m_btListen.EnableWindow((actionMask & ACT_LISTEN) != 0);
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

void CClaimWindow::SetBenchmarkPos(int x, int y) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  RectifyControl();
}

// Keeps the bottom-right corner on the anchor, so the window grows upwards with its rows. Two rows
// give 41 + 110 + 5 = 156 pixels.
void CClaimWindow::RectifyControl() {
  if (!GetSafeHwnd()) return;
  const int rows = m_cbRowCount;
  const int height = 41 + kRowHeight * rows + (rows > 0 ? 5 : 0);
  MoveWindow(m_nAnchorX - kWidth, m_nAnchorY - height, kWidth, height, TRUE);
  const CSize button = m_btWin.GetButtonSize();
  const int y = height - button.cy - 9;
  // The three offsets leave 3 pixels between neighbouring buttons and end the last one at x = 165,
  // 8 short of the window's width.
  m_btWin.SetWindowPos(nullptr, 159 - 3 * button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btListen.SetWindowPos(nullptr, 162 - 2 * button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btGiveUp.SetWindowPos(nullptr, 165 - button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CClaimWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbRowCount > 0) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const CRect band(5, 5, client.right - 5, kRowHeight * m_cbRowCount + 5);
    // The band starts at y = 5, where (5 - 7) / 55 truncates to row 0. Its last line with two rows
    // is y = 114, which gives 107 / 55 = row 1, so the result stays below the row count.
    const BYTE row = band.PtInRect(p) ? static_cast<BYTE>((p.y - 7) / kRowHeight) : kNoRow;
    if (row != m_cbHoverRow) {
      m_cbHoverRow = row;
      Invalidate(FALSE);
    }
    if (row != kNoRow) {
      ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kRowCursor)));
      // TRUE ends the cursor handling here, so the default does not replace the row cursor.
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Uses the row stored by OnSetCursor rather than the click point. The loop numbers the offered chi
// and peng rows until it meets the hovered one.
void CClaimWindow::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  if (m_cbHoverRow == kNoRow) return;
  int row = 0;
  for (BYTE bit : kChiPeng) {
    if ((m_cbActionMask & bit) == 0) continue;
    if (row++ == m_cbHoverRow) {
      common::PostToMainWindow(IDM_OPERATE, bit, m_cbTile);
      return;
    }
  }
  // Here row equals the number of chi and peng rows. With two of them, hover row 2 gives gang
  // index 0.
  const int gang = m_cbHoverRow - row;
  if (gang >= 0 && gang < MAX_GANG && m_cbGangTiles[gang] != 0)
    common::PostToMainWindow(IDM_OPERATE, ACT_GANG, m_cbGangTiles[gang]);
}

void CClaimWindow::OnWin() { common::PostToMainWindow(IDM_OPERATE, ACT_HU, 0); }

void CClaimWindow::OnListen() { common::PostToMainWindow(IDM_LISTEN, 0, 0); }

// Action 0 stands for giving up.
void CClaimWindow::OnGiveUp() { common::PostToMainWindow(IDM_OPERATE, 0, 0); }

void CClaimWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  const int height = paint.client.Height();
  m_ImageTop.AlphaDrawImage(dc, 0, 0, kKeyColour);
  // The middle picture repeats every 20 pixels and may run into the bottom edge, so the bottom
  // picture is drawn after it.
  for (int y = 15; y < height; y += 20) m_ImageMiddle.AlphaDrawImage(dc, 0, y, kKeyColour);
  m_ImageBottom.AlphaDrawImage(dc, 0, height - 20, kKeyColour);
  CTileStripImage& strip = g_TileResource.m_OwnStrip;
  auto label = [&](int row, int cell) {
    m_ImageLabels.AlphaDrawImage(dc, 126, 10 + kRowHeight * row, 35, 35, 35 * cell, 0, kKeyColour);
  };
  int row = 0;
  for (BYTE bit : kChiPeng) {
    if ((m_cbActionMask & bit) == 0) continue;
    // Offset of the meld's lowest tile from the claimed one: for tile 0x05, ACT_CHI_CENTER shows
    // 0x04, 0x05, 0x06 and ACT_CHI_RIGHT shows 0x03, 0x04, 0x05.
    const int first = bit == ACT_CHI_LEFT ? 0 : bit == ACT_CHI_CENTER ? -1 : bit == ACT_CHI_RIGHT ? -2 : 0;
    for (int i = 0; i < 3; ++i) {
      const BYTE t = static_cast<BYTE>(m_cbTile + (bit == ACT_PENG ? 0 : first + i));
      strip.DrawTile(dc, t, 12 + 26 * i, 10 + kRowHeight * row);
    }
    label(row++, bit == ACT_PENG ? kLabelPeng : kLabelChi);
  }
  for (BYTE g : m_cbGangTiles) {
    if (g == 0 || row >= m_cbRowCount) continue;
    // A gang of the laizi tile shows one tile and one of the pi tile three; other gangs show four.
    const int count = g == m_cbLaiziGangTile ? 1 : g == m_cbPiGangTile ? 3 : 4;
    for (int i = 0; i < count; ++i) strip.DrawTile(dc, g, 12 + 26 * i, 10 + kRowHeight * row);
    label(row++, kLabelGang);
  }
  if (m_cbHoverRow != kNoRow) {
    const int top = 5 + kRowHeight * m_cbHoverRow;
    dc->Draw3dRect(7, top, paint.client.Width() - 14, kRowHeight, kHoverFrame, kHoverFrame);
  }
}

}  // namespace keswin
