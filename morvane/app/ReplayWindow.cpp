#include "morvane/app/ReplayWindow.h"

namespace morvane {

namespace {
constexpr int kBarWidth = 160;
constexpr int kBarHeight = 28;
}  // namespace

CReplayWindow& ReplayBar() {
  static CReplayWindow bar;
  return bar;
}

BOOL CReplayWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CReplayWindow::SetReplayMode(bool on) {
  m_bReplayMode = on;
  if (GetSafeHwnd()) ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void CReplayWindow::SetPosition(int x, int y) {
  if (GetSafeHwnd()) MoveWindow(x, y, kBarWidth, kBarHeight, TRUE);
}

void CReplayWindow::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(0x2A, 0x24, 0x18));
}

}  // namespace morvane
