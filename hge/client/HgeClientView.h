// The table view of an engine-drawn client: it hosts the engine's window as
// its child and runs one engine frame each time its frame pump asks: when a
// message reached the dialog, the view or the engine's window, when the view
// is laid out or reset, and while the scene wants frames (an animation). Creation binds the engine to the view, starts it, loads its
// resources and starts the pump; destruction stops the engine and joins the
// pump. Leaves out the scene: the client's view resets and lays it out, and
// names the engine object it hosts.
#pragma once

#include "hge/layer/HgeEngine.h"
#include "platform/frame/GameFrame.h"

namespace hge {

class CHgeClientView : public CGameFrameView {
 public:
  explicit CHgeClientView(CHgeResourceEngine& engine);
  ~CHgeClientView() override;

  // Moves the engine's window over the whole view; the client's view lays
  // its scene out after it.
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override {}
  // Asks for a frame; the client's view resets its scene too.
  void ResetTableView() override;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  const MessageMap* GetMessageMap() const override;

  // False when the engine could not start: the view then runs no frames.
  bool EngineStarted() const { return m_bEngineStarted; }

  CFramePumpThread m_FramePump;

 private:
  CHgeResourceEngine& m_Engine;
  // The view's own reference to the engine, from its creation to its end:
  // the layer's calls each give theirs back at once, and the engine (with
  // its window) ends with the last reference.
  HGE* m_pHge = nullptr;
  bool m_bEngineStarted = false;

  LRESULT OnRunHgeFrame(WPARAM, LPARAM);
  static void OnDispatched(void* context, const MSG& msg);
};

}  // namespace hge
