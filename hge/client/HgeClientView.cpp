// The view hosting the engine window and its frame pump.

#include "hge/client/HgeClientView.h"

namespace hge {

CHgeClientView::CHgeClientView(CHgeResourceEngine& engine) : CGameFrameView(true, 24, nullptr), m_Engine(engine) {}

CHgeClientView::~CHgeClientView() = default;

const MessageMap* CHgeClientView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CGameFrameView::GetMessageMap()).On(WM_RUN_HGE_FRAME, &CHgeClientView::OnRunHgeFrame);
  return &map;
}

int CHgeClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  m_pHge = hgeCreate(HGE_VERSION);
  m_Engine.SetParentWnd(GetSafeHwnd());
  // An engine that did not start has said why; its resources are still
  // loaded (the scene keeps its objects), but no frame is asked for.
  m_bEngineStarted = m_Engine.InitHgeEngine();
  m_Engine.LoadResources();
  if (m_bEngineStarted) m_FramePump.Start(GetSafeHwnd());
  return 0;
}

void CHgeClientView::OnDestroy() {
  CGameFrameView::OnDestroy();
  m_Engine.StopHgeEngine();
  // The pump is stopped by its flag and joined: this runs on the UI thread,
  // so no frame it asked for is running now.
  m_FramePump.ConcludeThread(INFINITE);
  if (m_pHge) m_pHge->Release();
  m_pHge = nullptr;
}

LRESULT CHgeClientView::OnRunHgeFrame(WPARAM, LPARAM) {
  m_Engine.StartHgeLoop();
  return 0;
}

void CHgeClientView::LayoutTableView(int width, int height) { m_Engine.ReSizeHgeWindow(0, 0, width, height); }

}  // namespace hge
