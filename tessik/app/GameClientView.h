// Tessik's table view: it hosts the HGE engine window, whose frames the frame
// pump asks for every 10 ms; everything on the table is drawn by the scene.
#pragma once

#include "hge/layer/HgeEngine.h"
#include "platform/frame/GameFrame.h"

namespace tessik {

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override {}

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  const MessageMap* GetMessageMap() const override;

  hge::CFramePumpThread m_FramePump;

 private:
  // The view's own reference to the engine, from its creation to its end:
  // the layer's calls each give theirs back at once, and the engine (with
  // its window) ends with the last reference.
  HGE* m_pHge = nullptr;

  LRESULT OnRunHgeFrame(WPARAM, LPARAM);
};

}  // namespace tessik
