// The table view hosting the HGE engine window and its frame pump.

#include "tessik/app/GameClientView.h"

#include "tessik/app/GameClientDlg.h"

namespace tessik {

CGameClientView::CGameClientView() : CGameFrameView(true, 24, nullptr) {}

CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CGameFrameView::GetMessageMap()).On(hge::WM_RUN_HGE_FRAME, &CGameClientView::OnRunHgeFrame);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  m_pHge = hgeCreate(HGE_VERSION);
  hge::CGameHgeEngine::SetScene(&g_TableScene);
  g_HgeEngine.SetParentWnd(GetSafeHwnd());
  g_HgeEngine.InitHgeEngine();
  g_HgeEngine.LoadResources();
  m_FramePump.Start(GetSafeHwnd());
  return g_TableScene.OnCreate(GetSafeHwnd());
}

void CGameClientView::OnDestroy() {
  CGameFrameView::OnDestroy();
  g_HgeEngine.StopHgeEngine();
  // The pump is stopped by its flag and joined: this runs on the UI thread,
  // so no frame it asked for is running now.
  m_FramePump.ConcludeThread(INFINITE);
  if (m_pHge) m_pHge->Release();
  m_pHge = nullptr;
}

LRESULT CGameClientView::OnRunHgeFrame(WPARAM, LPARAM) {
  g_HgeEngine.StartHgeLoop();
  return 0;
}

void CGameClientView::ResetTableView() { g_TableScene.Reset(); }

void CGameClientView::LayoutTableView(int width, int height) {
  g_HgeEngine.ReSizeHgeWindow(0, 0, width, height);
  g_TableScene.Layout(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace tessik
