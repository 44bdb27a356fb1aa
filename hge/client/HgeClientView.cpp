// The view hosting the engine window and its frame pump.

#include "hge/client/HgeClientView.h"

#include <algorithm>

#include "platform/hgecore/drawing.h"
#include "win/host.h"

namespace hge {

CHgeClientView::CHgeClientView(CHgeResourceEngine& engine, CHgeSceneHooks* scene)
    : CGameFrameView(true, 24, nullptr), m_Engine(engine), m_pScene(scene) {}

CHgeClientView::~CHgeClientView() = default;

const MessageMap* CHgeClientView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CGameFrameView::GetMessageMap()).On(WM_RUN_HGE_FRAME, &CHgeClientView::OnRunHgeFrame);
  return &map;
}

int CHgeClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  if (m_pScene) CGameHgeEngine::SetScene(m_pScene);
  m_pHge = hgeCreate(HGE_VERSION);
  m_Engine.SetParentWnd(GetSafeHwnd());
  // An engine that did not start has said why; its resources are still
  // loaded (the scene keeps its objects), but no frame is asked for.
  m_bEngineStarted = m_Engine.InitHgeEngine();
  m_Engine.LoadResources();
  if (m_bEngineStarted) {
    wnd::SetDispatchObserver(&CHgeClientView::OnDispatched, this);
    m_bVirtualTime = wnd::GetHost().IsVirtualTime();
    if (m_bVirtualTime) wnd::SetSurfaceReadObserver(&CHgeClientView::OnSurfaceRead, this);
    m_FramePump.Start(GetSafeHwnd());
  }
  return 0;
}

// What the view's table may show differently after: a message to the dialog
// (a table message, a countdown's tick), to the view or to the engine's
// window (input, which lasts one frame).
void CHgeClientView::OnDispatched(void* context, const MSG& msg) {
  auto* self = static_cast<CHgeClientView*>(context);
  const HWND view = self->GetSafeHwnd();
  if (!view || msg.message == WM_PAINT) return;
  if (msg.hwnd == view || msg.hwnd == ::GetParent(view) || ::GetParent(msg.hwnd) == view)
    self->m_FramePump.RequestFrame();
}

void CHgeClientView::OnDestroy() {
  if (m_bEngineStarted) wnd::SetDispatchObserver(nullptr, nullptr);
  if (m_bVirtualTime) wnd::SetSurfaceReadObserver(nullptr, nullptr);
  CGameFrameView::OnDestroy();
  m_Engine.StopHgeEngine();
  // The pump is stopped by its flag and joined: this runs on the UI thread,
  // so no frame it asked for is running now.
  m_FramePump.ConcludeThread(INFINITE);
  if (m_pHge) m_pHge->Release();
  m_pHge = nullptr;
}

// Pump frames under virtual time, the first too, run the scene with its
// drawing held; the picture is drawn, for real, when it is read.
void CHgeClientView::OnSurfaceRead(void* context, HWND topLevel) {
  auto* self = static_cast<CHgeClientView*>(context);
  if (!self->m_bDrawOwed || !self->m_pHge || wnd::TopLevelWindow(self->GetSafeHwnd()) != topLevel) return;
  self->m_bDrawOwed = false;
  if (hgeCallback render = self->m_pHge->System_GetStateFunc(HGE_RENDERFUNC)) render();
}

LRESULT CHgeClientView::OnRunHgeFrame(WPARAM wp, LPARAM) {
  const bool unseen = m_bVirtualTime && wp == kPumpFrame;
  hgecore::HoldDrawing(unseen);
  m_Engine.StartHgeLoop();
  hgecore::HoldDrawing(false);
  m_bDrawOwed = unseen;
  if (!m_bFramed) {
    // After the first frame the player sees the table (drawn when read on
    // virtual time).
    m_bFramed = true;
    CWnd* frame = GetGameFrame();
    if (frame && frame->GetSafeHwnd() && !frame->IsWindowVisible()) frame->ShowWindow(SW_SHOW);
  }
  if (m_Engine.WantsFrames()) {
    const DWORD due = m_Engine.FrameDueIn();
    if (due != INFINITE) m_FramePump.RequestFrameIn(std::max(due, CFramePumpThread::kFrameInterval));
  }
  return 0;
}

void CHgeClientView::OnPaint() {
  // The engine's window covers the view once it runs.
  if (!m_bEngineStarted) {
    CGameFrameView::OnPaint();
    return;
  }
  CPaintDC dc(this);
}

void CHgeClientView::UpdateGameView(const CRect* rect) {
  if (!m_bEngineStarted) {
    CGameFrameView::UpdateGameView(rect);
    return;
  }
  m_FramePump.RequestFrame();
}

void CHgeClientView::LayoutTableView(int width, int height) {
  m_Engine.ReSizeHgeWindow(0, 0, width, height);
  if (m_pScene) m_pScene->OnViewLayout(static_cast<float>(width), static_cast<float>(height));
  m_FramePump.RequestFrame();
}

void CHgeClientView::ResetTableView() {
  if (m_pScene) m_pScene->OnViewReset();
  m_FramePump.RequestFrame();
}

}  // namespace hge
