// The table view of an engine-drawn client: it hosts the engine's window as
// its child and runs one engine frame each time its frame pump asks: when a
// message reached the dialog, the view or the engine's window, when the view
// is laid out or reset, and while the scene wants frames (an animation).
// Creation binds the engine to the view, starts it, loads its resources and
// starts the pump; destruction stops the engine and joins the
// pump. A view given the scene of the engine object (CGameHgeEngine) hands
// it to the engine before the start and resets and lays it out with the
// view; a client whose engine object draws by itself gives none. The frame's
// window is shown once the first frame is drawn. Leaves out what the scene
// shows.
#pragma once

#include "hge/layer/HgeEngine.h"
#include "platform/frame/GameFrame.h"

namespace hge {

class CHgeClientView : public CGameFrameView {
 public:
  explicit CHgeClientView(CHgeResourceEngine& engine, CHgeSceneHooks* scene = nullptr);
  ~CHgeClientView() override;

  // Moves the engine's window over the whole view, then lays the scene out.
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override {}
  // The engine's window covers the view: a redraw is a frame.
  void UpdateGameView(const CRect* rect) override;
  // Resets the scene and asks for a frame.
  void ResetTableView() override;
  // A view whose engine started shows its frame's window after the first
  // frame is drawn.
  bool ShowsFrameWhenDrawn() const override { return m_bEngineStarted; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  const MessageMap* GetMessageMap() const override;

  // False when the engine could not start: the view then runs no frames.
  bool EngineStarted() const { return m_bEngineStarted; }

  CFramePumpThread m_FramePump;

 private:
  CHgeResourceEngine& m_Engine;
  CHgeSceneHooks* m_pScene = nullptr;
  // The view's own reference to the engine, from its creation to its end:
  // the layer's calls each give theirs back at once, and the engine (with
  // its window) ends with the last reference.
  HGE* m_pHge = nullptr;
  bool m_bEngineStarted = false;

  // Under virtual time the pump's frames run the scene with the engine's
  // drawing held (nobody sees them); the picture is drawn when it is read.
  bool m_bVirtualTime = false;
  bool m_bDrawOwed = false;
  bool m_bFramed = false;

  LRESULT OnRunHgeFrame(WPARAM, LPARAM);
  static void OnDispatched(void* context, const MSG& msg);
  static void OnSurfaceRead(void* context, HWND topLevel);
};

}  // namespace hge
