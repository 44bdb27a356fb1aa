// Ardlow's table view.

#include "ardlow/app/GameClientView.h"

#include "ardlow/app/GameClientDlg.h"

namespace ardlow {

// Hosts the shared g_TableScene in the engine view and passes resets and new sizes on to it.
CGameClientView::CGameClientView() : hge::CHgeClientView(g_TableScene) {}

CGameClientView::~CGameClientView() = default;

void CGameClientView::ResetTableView() {
  g_TableScene.ResetScene();
  CHgeClientView::ResetTableView();
}

void CGameClientView::LayoutTableView(int width, int height) {
  // Measures the primary screen, not the window; if it is too small, the previous layout stays.
  if (GetSystemMetrics(SM_CXSCREEN) < width || GetSystemMetrics(SM_CYSCREEN) < height) return;
  CHgeClientView::LayoutTableView(width, height);
  g_TableScene.Layout(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace ardlow
