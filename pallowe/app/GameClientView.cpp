// Pallowe's table view.

#include "pallowe/app/GameClientView.h"

#include "pallowe/app/GameClientDlg.h"

namespace pallowe {

// Ties the global table scene to the shared engine view by passing create, reset and layout calls
// on to both of them.
CGameClientView::CGameClientView() : hge::CHgeClientView(g_HgeEngine) {}

CGameClientView::~CGameClientView() = default;

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // The scene is set before the base OnCreate runs; its own OnCreate follows only if that did not
  // return -1.
  hge::CGameHgeEngine::SetScene(&g_TableScene);
  if (CHgeClientView::OnCreate(cs) == -1) return -1;
  return g_TableScene.OnCreate();
}

void CGameClientView::ResetTableView() {
  g_TableScene.Reset();
  CHgeClientView::ResetTableView();
}

void CGameClientView::LayoutTableView(int width, int height) {
  CHgeClientView::LayoutTableView(width, height);
  g_TableScene.LayoutScene(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace pallowe
