// Tessik's table view.

#include "tessik/app/GameClientView.h"

#include "tessik/app/GameClientDlg.h"

namespace tessik {

CGameClientView::CGameClientView() : hge::CHgeClientView(g_HgeEngine) {}

CGameClientView::~CGameClientView() = default;

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // The scene is set before the base class creates the engine view. The scene's own OnCreate comes
  // last, because it needs the finished window's handle and must not run when the base has failed.
  hge::CGameHgeEngine::SetScene(&g_TableScene);
  if (CHgeClientView::OnCreate(cs) == -1) return -1;
  return g_TableScene.OnCreate(GetSafeHwnd());
}

void CGameClientView::ResetTableView() {
  g_TableScene.Reset();
  CHgeClientView::ResetTableView();
}

void CGameClientView::LayoutTableView(int width, int height) {
  CHgeClientView::LayoutTableView(width, height);
  g_TableScene.Layout(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace tessik
