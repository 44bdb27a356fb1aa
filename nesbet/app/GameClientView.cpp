#include "nesbet/app/GameClientView.h"

#include "common/ui/WindowHelp.h"

namespace nesbet {

namespace {

constexpr UINT kSeaBottomPrompt = 1850;
constexpr UINT kSeaTakeBitmap = 182;
constexpr UINT kSeaDeclineBitmap = 183;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

}  // namespace

CGameClientView::CGameClientView() : keswin::CGameClientView(kNesbetView) {
  m_ImageSeaBottom.SetLoadInfo(kSeaBottomPrompt, AfxGetInstanceHandle());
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
  return 0;
}

BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) == BN_CLICKED) {
    switch (LOWORD(wp)) {
      case IDC_SEA_TAKE: common::SendToMainWindow(IDM_SEA_BOTTOM, 0, 0); return TRUE;
      case IDC_SEA_DECLINE: common::SendToMainWindow(IDM_SEA_BOTTOM, 1, 1); return TRUE;
      default: break;
    }
  }
  return keswin::CGameClientView::OnCommand(wp, lp);
}

void CGameClientView::ResetTableView() {
  keswin::CGameClientView::ResetTableView();
  m_cbSeaBottomPrompt = 0;
  if (GetSafeHwnd()) {
    ShowSeaBottomButtons(false);
    m_HandScore.ShowWindow(SW_HIDE);
  }
}

void CGameClientView::LayoutTableView(int width, int height) {
  keswin::CGameClientView::LayoutTableView(width, height);
  if (!GetSafeHwnd()) return;
  CRect rc;
  m_btSeaTake.GetWindowRect(&rc);
  m_btSeaTake.SetWindowPos(nullptr, (width - rc.Width()) / 2 - 50, height - 105, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_btSeaDecline.SetWindowPos(nullptr, (width - rc.Width()) / 2 + 50, height - 105, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_HandScore.GetWindowRect(&rc);
  m_HandScore.SetWindowPos(nullptr, (width - rc.Width()) / 2, (height - rc.Height()) / 2 - 30, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  keswin::CGameClientView::DrawTableView(dc, width, height);
  if (m_cbSeaBottomPrompt == 0) return;
  const CImageHandle handle(&m_ImageSeaBottom);
  m_ImageSeaBottom.AlphaDrawImage(dc, (width - m_ImageSeaBottom.GetWidth()) / 2, height / 2, kMagenta);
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
