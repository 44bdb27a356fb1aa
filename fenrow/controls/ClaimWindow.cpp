#include "fenrow/controls/ClaimWindow.h"

#include <algorithm>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/CardColumn.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/rules/GameRules.h"

namespace fenrow {

namespace {

constexpr UINT kBitmapWin = 166;
constexpr UINT kBitmapPass = 172;
constexpr UINT kBitmapTop = 174;
constexpr UINT kBitmapMiddle = 176;
constexpr UINT kBitmapBottom = 173;
constexpr UINT kBitmapNames = 184;
constexpr BYTE kClaimActions[3] = {0x01, 0x02, 0x04};
constexpr int kClaimCards[3] = {3, 4, 5};
constexpr int kNameCell[3] = {0, 1, 1};  // 对 招 招
constexpr int kNameCang = 3;              // 藏
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kHoverFrame = 0x00FFFF;

// Jing slot (0-4) of a card's kind when it is one of 一 三 五 七 九, else -1.
int JingSlotOf(BYTE card) {
  const BYTE kind = CGameRules::CardToIndex(card);
  return kind != INVALID_KIND && CGameRules::IsOddKind(kind) ? CGameRules::JingSlot(kind) : -1;
}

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
  m_btPass.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, kPassButton);
  m_btWin.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, empty, this, kWinButton);
  m_btWin.SetButtonImage(kBitmapWin, module, false, 5);
  m_btPass.SetButtonImage(kBitmapPass, module, false, 5);
  m_ImageTop.SetLoadInfo(kBitmapTop, module);
  m_ImageMiddle.SetLoadInfo(kBitmapMiddle, module);
  m_ImageBottom.SetLoadInfo(kBitmapBottom, module);
  m_ImageNames.SetLoadInfo(kBitmapNames, module);
  return 0;
}

void CClaimWindow::SetBenchmarkPos(int x, int y) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  RecalcLayout();
}

void CClaimWindow::ResetRows(BYTE card, BYTE flags) {
  m_cbActionFlags = flags;
  m_cbCard = card;
  m_cbRowCount = 0;
  m_cbHoverRow = kNoRow;
  m_Fours = {};
  m_Fives = {};
  std::memset(m_cbClaimJing, 0, sizeof(m_cbClaimJing));
}

void CClaimWindow::ShowRows() {
  if (m_btWin.GetSafeHwnd()) m_btWin.EnableWindow(FALSE);
  RecalcLayout();
  if (GetSafeHwnd()) {
    ShowWindow(SW_SHOW);
    Invalidate(FALSE);
  }
}

void CClaimWindow::ShowClaimChoices(BYTE card, BYTE flags, const BYTE jingCounts[5]) {
  if ((flags & 0x07) == 0) return;
  ResetRows(card, flags);
  BYTE jing[5] = {};
  if (jingCounts != nullptr) std::memcpy(jing, jingCounts, sizeof(jing));
  const int slot = JingSlotOf(card);
  if (slot >= 0 && (card & 0xF0) == 0x10) ++jing[slot];
  for (int i = 0; i < 3; ++i) {
    if ((flags & kClaimActions[i]) == 0) continue;
    ++m_cbRowCount;
    if (slot >= 0) m_cbClaimJing[i] = jing[slot];
  }
  ShowRows();
}

void CClaimWindow::ShowCangChoices(BYTE card, BYTE flags, const tagClaimKindList& fours,
                                   const tagClaimKindList& fives, const BYTE jingCounts[5]) {
  if ((flags & 0x30) == 0) return;
  ResetRows(card, flags & 0x30);  // declaration rows only
  if (flags & 0x10) {
    const int n = std::min<int>(fours.cbCount, kMaxListRows);
    for (int i = 0; i < n; ++i) {
      const int slot = JingSlotOf(fours.cbCards[i]);
      m_Fours.cards[i] = fours.cbCards[i];
      m_Fours.jing[i] = slot >= 0 && jingCounts != nullptr ? jingCounts[slot] : 0;
      m_Fours.bieZi[i] = fours.cbBieZi[i] != 0;
    }
    m_Fours.count = static_cast<BYTE>(n);
  }
  if (flags & 0x20) {
    const int n = std::min<int>(fives.cbCount, kMaxListRows);
    for (int i = 0; i < n; ++i) {
      m_Fives.cards[i] = fives.cbCards[i];
      m_Fives.jing[i] = JingSlotOf(fives.cbCards[i]) >= 0 && (fives.cbCards[i] & 0xE0) == 0 ? 2 : 0;
      m_Fives.bieZi[i] = fives.cbBieZi[i] != 0;
    }
    m_Fives.count = static_cast<BYTE>(n);
  }
  m_cbRowCount = static_cast<BYTE>(m_Fours.count + m_Fives.count);
  ShowRows();
}

void CClaimWindow::RecalcLayout() {
  const int rows = m_cbRowCount;
  const int height = 41 + kRowHeight * rows + (rows > 0 ? 5 : 0);
  if (!GetSafeHwnd()) return;
  MoveWindow(m_nAnchorX - kWidth, m_nAnchorY - height, kWidth, height);
  const CSize button = m_btWin.GetButtonSize();
  const int y = height - button.cy - 9;
  m_btPass.SetWindowPos(nullptr, 133 - button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btWin.SetWindowPos(nullptr, 113 - 2 * button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

bool CClaimWindow::RowAnswer(int row, BYTE* action, BYTE* card) const {
  if (row < 0 || row >= m_cbRowCount) return false;
  for (BYTE a : kClaimActions) {
    if ((m_cbActionFlags & a) == 0) continue;
    if (row-- == 0) {
      *action = a;
      *card = m_cbCard;
      return true;
    }
  }
  if (row < m_Fours.count) {
    *action = 0x10;
    *card = m_Fours.cards[row];
    return true;
  }
  row -= m_Fours.count;
  if (row < m_Fives.count) {
    *action = 0x20;
    *card = m_Fives.cards[row];
    return true;
  }
  return false;
}

BOOL CClaimWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbRowCount > 0) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const CRect rows(5, 5, client.right - 5, kRowHeight * m_cbRowCount + 5);
    BYTE hover = kNoRow;
    if (rows.PtInRect(p)) hover = static_cast<BYTE>(std::min((p.y - 7) / kRowHeight, m_cbRowCount - 1));
    if (hover != m_cbHoverRow) {
      m_cbHoverRow = hover;
      Invalidate(FALSE);
    }
    if (hover != kNoRow) {
      ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(CCardColumn::kCardCursor)));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CClaimWindow::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  BYTE action = 0, card = 0;
  if (m_cbHoverRow != kNoRow && RowAnswer(m_cbHoverRow, &action, &card))
    common::PostToMainWindow(IDM_OPERATE, action, card);
}

void CClaimWindow::OnWin() { common::PostToMainWindow(IDM_OPERATE, 0x80, 0); }

void CClaimWindow::OnPass() { common::PostToMainWindow(IDM_OPERATE, 0, 0); }

void CClaimWindow::DrawRow(CDC* dc, int row, BYTE card, int cards, BYTE jing, BYTE bieZi, int nameCell,
                           int frameHeight) {
  const int y = 11 + kRowHeight * row;
  int place = 0;
  if (bieZi) g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(dc, BIE_ZI_CARD, 12 + 22 * place++, y);
  for (int i = 0; place < cards; ++i, ++place)
    g_CardResource.Strip(i < jing ? STRIP_TABLE_BOTTOM_JING : STRIP_TABLE_BOTTOM).DrawCard(dc, card, 12 + 22 * place, y);
  m_ImageNames.AlphaDrawImage(dc, 126, y + 6, 35, 35, 35 * nameCell, 0, kKey);
  if (row == m_cbHoverRow) {
    CRect client;
    GetClientRect(&client);
    dc->Draw3dRect(10, y, client.Width() - 20, frameHeight, kHoverFrame, kHoverFrame);
  }
}

void CClaimWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  const int height = paint.client.Height();
  m_ImageTop.BitBlt(*dc, 0, 0);
  const int middle = std::max(1, m_ImageMiddle.LoadImage() ? m_ImageMiddle.GetHeight() : 20);
  for (int y = 15; y < height; y += middle) m_ImageMiddle.BitBlt(*dc, 0, y);
  m_ImageBottom.BitBlt(*dc, 0, height - 20);
  int row = 0;
  for (int i = 0; i < 3; ++i) {
    if ((m_cbActionFlags & kClaimActions[i]) == 0 || row >= m_cbRowCount) continue;
    DrawRow(dc, row++, m_cbCard, kClaimCards[i], m_cbClaimJing[i], 0, kNameCell[i], 54);
  }
  for (int i = 0; i < m_Fours.count; ++i)
    DrawRow(dc, row++, m_Fours.cards[i], 4, m_Fours.jing[i], m_Fours.bieZi[i], kNameCang, 55);
  for (int i = 0; i < m_Fives.count; ++i)
    DrawRow(dc, row++, m_Fives.cards[i], 5, m_Fives.jing[i], m_Fives.bieZi[i], kNameCang, 55);
}

}  // namespace fenrow
