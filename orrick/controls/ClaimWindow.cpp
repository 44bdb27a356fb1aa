#include "orrick/controls/ClaimWindow.h"

#include <algorithm>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "orrick/controls/CardImages.h"
#include "orrick/controls/ControlMessages.h"
#include "orrick/rules/CardRules.h"

namespace orrick {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kHoverFrame = RGB(255, 255, 0);
constexpr UINT kBitmapWin = 159;
constexpr UINT kBitmapPass = 158;
constexpr UINT kBitmapTop = 172;
constexpr UINT kBitmapMiddle = 173;
constexpr UINT kBitmapBottom = 174;
constexpr UINT kBitmapLabels = 182;
constexpr int kLabelSize = 35;

// The offered claims in row order, with their label cells.
constexpr BYTE kClaimBits[3] = {ACT_DUI, ACT_CHI, ACT_KAI_MAO};
constexpr int kClaimLabel[3] = {1, 0, 2};
constexpr int kMaoLabel = 2;

}  // namespace

BOOL CClaimWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

const MessageMap* CClaimWindow::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .OnCommand(kWinButton, &CClaimWindow::OnWin)
                                    .OnCommand(kPassButton, &CClaimWindow::OnPass);
  return &map;
}

int CClaimWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  CRect empty;
  m_btWin.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, empty, this, kWinButton);
  m_btPass.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, kPassButton);
  m_btWin.SetButtonImage(kBitmapWin, module, false, 5);
  m_btPass.SetButtonImage(kBitmapPass, module, false, 5);
  m_ImageTop.SetLoadInfo(kBitmapTop, module);
  m_ImageMiddle.SetLoadInfo(kBitmapMiddle, module);
  m_ImageBottom.SetLoadInfo(kBitmapBottom, module);
  m_ImageLabels.SetLoadInfo(kBitmapLabels, module);
  RecalcLayout();
  return 0;
}

void CClaimWindow::ShowClaimChoices(BYTE card, BYTE mask) {
  std::memset(m_cbFourCards, 0, sizeof(m_cbFourCards));
  m_cbRows = 0;
  for (BYTE bit : kClaimBits)
    if (mask & bit) ++m_cbRows;
  m_cbMask = mask;
  m_cbCard = card;
  ShowRows();
}

void CClaimWindow::ShowMaoChoices(const BYTE* cards, BYTE count) {
  // Only four kinds are kept: more rows would show kinds that are not there.
  const BYTE rows = cards == nullptr ? BYTE{0} : std::min<BYTE>(count, kMaxMaoRows);
  std::memset(m_cbFourCards, 0, sizeof(m_cbFourCards));
  if (rows > 0) std::memcpy(m_cbFourCards, cards, rows);
  m_cbRows = rows;
  m_cbMask = ACT_MAO;
  ShowRows();
}

void CClaimWindow::ShowRows() {
  m_cbHover = kNoRow;
  if (!GetSafeHwnd()) return;
  m_btWin.EnableWindow(FALSE);
  RecalcLayout();
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CClaimWindow::SetBenchmarkPos(int x, int y) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  RecalcLayout();
}

void CClaimWindow::RecalcLayout() {
  const int rows = m_cbRows;
  const int height = kRowHeight * rows + 41 + (rows > 0 ? 5 : 0);
  if (!GetSafeHwnd()) return;
  MoveWindow(m_nAnchorX - kWidth, m_nAnchorY - height, kWidth, height);
  const CSize button = m_btWin.GetButtonSize();
  const int y = height - button.cy - 9;
  m_btPass.SetWindowPos(nullptr, 133 - button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btWin.SetWindowPos(nullptr, 113 - 2 * button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

bool CClaimWindow::RowAnswer(int row, BYTE* action, BYTE* card) const {
  if (row < 0 || row >= m_cbRows) return false;
  if (m_cbMask == ACT_MAO) {
    *action = ACT_MAO;
    *card = m_cbFourCards[row];
    return true;
  }
  for (BYTE bit : kClaimBits) {
    if ((m_cbMask & bit) == 0) continue;
    if (row-- == 0) {
      *action = bit;
      *card = m_cbCard;
      return true;
    }
  }
  return false;
}

int CClaimWindow::RowCards(int row, BYTE cards[4], int* labelCell) const {
  std::memset(cards, 0, 4);
  BYTE action = 0, card = 0;
  if (!RowAnswer(row, &action, &card)) return 0;
  if (m_cbMask == ACT_MAO) {
    *labelCell = kMaoLabel;
    std::fill(cards, cards + 4, card);
    return 4;
  }
  for (int i = 0; i < 3; ++i)
    if (kClaimBits[i] == action) *labelCell = kClaimLabel[i];
  if (action == ACT_CHI) return CGameRules::GetWeaveCards(ACT_CHI, card, cards);
  const int n = action == ACT_KAI_MAO ? 4 : 3;
  std::fill(cards, cards + n, card);
  return n;
}

BOOL CClaimWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbRows > 0) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const CRect area(5, 5, client.right - 5, kRowHeight * m_cbRows + 5);
    BYTE hover = kNoRow;
    if (area.PtInRect(p)) hover = static_cast<BYTE>(std::min<int>((p.y - 7) / kRowHeight, m_cbRows - 1));
    if (hover != m_cbHover) {
      m_cbHover = hover;
      Invalidate(FALSE);
    }
    if (hover != kNoRow) {
      ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_HAND_CURSOR)));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CClaimWindow::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  BYTE action = 0, card = 0;
  if (m_cbHover != kNoRow && RowAnswer(m_cbHover, &action, &card)) common::PostToMainWindow(IDM_OPERATE, action, card);
}

void CClaimWindow::OnWin() { common::PostToMainWindow(IDM_OPERATE, ACT_HU, 0); }

void CClaimWindow::OnPass() { common::PostToMainWindow(IDM_OPERATE, 0, 0); }

void CClaimWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  const int width = paint.client.Width();
  const int height = paint.client.Height();
  m_ImageTop.BitBlt(*dc, 0, 0);
  const int top = m_ImageTop.LoadImage() ? m_ImageTop.GetHeight() : 15;
  const int middle = std::max(1, m_ImageMiddle.LoadImage() ? m_ImageMiddle.GetHeight() : 20);
  for (int y = top; y < height; y += middle) m_ImageMiddle.BitBlt(*dc, 0, y);
  const int bottom = m_ImageBottom.LoadImage() ? m_ImageBottom.GetHeight() : 20;
  m_ImageBottom.BitBlt(*dc, 0, height - bottom);
  for (int row = 0; row < m_cbRows; ++row) {
    const int y = 11 + kRowHeight * row;
    BYTE cards[4];
    int label = 0;
    const int n = RowCards(row, cards, &label);
    for (int i = 0; i < n; ++i) g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(dc, cards[i], 12 + 22 * i, y);
    m_ImageLabels.AlphaDrawImage(dc, 126, y + 6, kLabelSize, kLabelSize, kLabelSize * label, 0, kKey);
    if (row == m_cbHover) dc->Draw3dRect(10, y, width - 20, 53, kHoverFrame, kHoverFrame);
  }
}

}  // namespace orrick
