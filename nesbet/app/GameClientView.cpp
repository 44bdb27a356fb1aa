#include "nesbet/app/GameClientView.h"

#include "common/ui/WindowHelp.h"

namespace nesbet {

namespace {

constexpr UINT kSeaBottomPrompt = 1850;
constexpr UINT kSeaTakeBitmap = 182;
constexpr UINT kSeaDeclineBitmap = 183;
constexpr UINT kScorePanel = 254;
constexpr UINT kScoreShowBitmap = 256;
constexpr UINT kScoreHideBitmap = 255;
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kPanelText = 0x89F7FE;
constexpr UINT kCellFormat = 0x8025;  // single line, centred both ways, end ellipsis

}  // namespace

CGameClientView::CGameClientView() : keswin::CGameClientView(kNesbetView) {
  m_ImageSeaBottom.SetLoadInfo(kSeaBottomPrompt, AfxGetInstanceHandle());
  m_ImageScorePanel.SetLoadInfo(kScorePanel, AfxGetInstanceHandle());
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (keswin::CGameClientView::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  const CRect empty;
  m_btSeaTake.Create(nullptr, WS_CHILD, empty, this, IDC_SEA_TAKE);
  m_btSeaTake.SetButtonImage(kSeaTakeBitmap, module, false);
  m_btSeaDecline.Create(nullptr, WS_CHILD, empty, this, IDC_SEA_DECLINE);
  m_btSeaDecline.SetButtonImage(kSeaDeclineBitmap, module, false);
  m_HandScore.Create(WS_CHILD | WS_CLIPSIBLINGS, empty, this, CScoreWindow::kId);
  m_btScorePanel.Create(nullptr, WS_CHILD, empty, this, IDC_SCORE_PANEL);
  m_btScorePanel.SetButtonImage(kScoreShowBitmap, module, false);
  return 0;
}

BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) == BN_CLICKED) {
    switch (LOWORD(wp)) {
      case IDC_SEA_TAKE: common::SendToMainWindow(IDM_SEA_BOTTOM, 0, 0); return TRUE;
      case IDC_SEA_DECLINE: common::SendToMainWindow(IDM_SEA_BOTTOM, 1, 1); return TRUE;
      case IDC_SCORE_PANEL: ToggleScorePanel(); return TRUE;
      default: break;
    }
  }
  return keswin::CGameClientView::OnCommand(wp, lp);
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  const bool onTile = m_HandControl.GetHoverTile() != 0;
  keswin::CGameClientView::OnLButtonDown(flags, point);
  CWnd* parent = GetParent();
  if (onTile || parent == nullptr || ::GetSystemMetrics(SM_CXSCREEN) <= 800) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  ++m_nDrags;
  parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CGameClientView::ResetTableView() {
  keswin::CGameClientView::ResetTableView();
  m_cbSeaBottomPrompt = 0;
  m_cbShowScore = 0;
  for (const tagHistoryScore*& entry : m_pHistory) entry = nullptr;
  if (GetSafeHwnd()) {
    ShowSeaBottomButtons(false);
    m_HandScore.ShowWindow(SW_HIDE);
    m_btScorePanel.ShowWindow(SW_HIDE);
    m_btScorePanel.SetButtonImage(kScoreShowBitmap, AfxGetInstanceHandle(), false);
  }
}

void CGameClientView::LayoutTableView(int width, int height) {
  keswin::CGameClientView::LayoutTableView(width, height);
  // The hand lower and to the right, the claim window above it.
  m_HandControl.SetBenchmarkPos(width / 2 + 20, height - 85, 1, 2);
  m_ClaimWindow.SetBenchmarkPos(width / 2 + 298, height - m_nYBorder - 165);
  if (!GetSafeHwnd()) return;
  CRect rc;
  m_btSeaTake.GetWindowRect(&rc);
  m_btSeaTake.SetWindowPos(nullptr, (width - rc.Width()) / 2 - 50, height - 105, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_btSeaDecline.SetWindowPos(nullptr, (width - rc.Width()) / 2 + 50, height - 105, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect panelButton;
  m_btScorePanel.GetWindowRect(&panelButton);
  const CImageHandle panel(&m_ImageScorePanel);
  m_btScorePanel.SetWindowPos(nullptr, width - (m_ImageScorePanel.GetWidth() + panelButton.Width()) / 2 - 40, 20, 0,
                              0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_HandScore.GetWindowRect(&rc);
  m_HandScore.SetWindowPos(nullptr, (width - rc.Width()) / 2, (height - rc.Height()) / 2 - 30, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  keswin::CGameClientView::DrawTableView(dc, width, height);
  if (m_cbSeaBottomPrompt != 0) {
    const CImageHandle handle(&m_ImageSeaBottom);
    m_ImageSeaBottom.AlphaDrawImage(dc, (width - m_ImageSeaBottom.GetWidth()) / 2, height / 2, kMagenta);
  }
  if (m_cbShowScore != 0) DrawScorePanel(dc, width);
}

// The panel's rows: seats with a user and a history entry, 19 pixels apart.
void CGameClientView::DrawScorePanel(CDC* dc, int width) {
  const CImageHandle handle(&m_ImageScorePanel);
  const int x = width - m_ImageScorePanel.GetWidth() - 40;
  m_ImageScorePanel.AlphaDrawImage(dc, x, 47, kMagenta);
  dc->SetTextColor(kPanelText);
  int y = 87;
  for (WORD seat = 0; seat < keswin::kViewSeats; ++seat) {
    const tagUserData* user = GetUserInfo(seat);
    const tagHistoryScore* entry = m_pHistory[seat];
    if (user == nullptr || entry == nullptr) continue;
    const CString name(keswin::ShownName(user->szName, sizeof(user->szName)).c_str());
    CString last, total;
    last.Format("%lld", static_cast<long long>(entry->lLastScore));
    total.Format("%lld", static_cast<long long>(entry->lTotalScore));
    const struct {
      const CString* text;
      int left, right;
    } cells[] = {{&name, 2, 73}, {&last, 74, 127}, {&total, 128, 197}};
    for (const auto& cell : cells) {
      CRect box(x + cell.left, y - 18, x + cell.right, y);
      dc->DrawText(*cell.text, cell.text->GetLength(), &box, kCellFormat);
    }
    y += 19;
  }
}

bool CGameClientView::SetHistoryScore(WORD seat, const tagHistoryScore* entry) {
  if (seat >= keswin::kViewSeats) return false;
  m_pHistory[seat] = entry;
  return true;
}

void CGameClientView::ToggleScorePanel() {
  m_cbShowScore = m_cbShowScore ? 0 : 1;
  if (m_btScorePanel.GetSafeHwnd())
    m_btScorePanel.SetButtonImage(m_cbShowScore ? kScoreHideBitmap : kScoreShowBitmap, AfxGetInstanceHandle(), false);
  UpdateGameView(nullptr);
}

void CGameClientView::SetSeaBottomPrompt(bool on) {
  m_cbSeaBottomPrompt = on ? 1 : 0;
  UpdateGameView(nullptr);
}

void CGameClientView::ShowSeaBottomButtons(bool show) {
  if (!GetSafeHwnd()) return;
  const int command = show ? SW_SHOW : SW_HIDE;
  m_btSeaTake.ShowWindow(command);
  m_btSeaTake.EnableWindow(show);
  m_btSeaDecline.ShowWindow(command);
  m_btSeaDecline.EnableWindow(show);
}

}  // namespace nesbet
