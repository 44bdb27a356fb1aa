// Tessik's table view: the engine-hosting view (hge::CHgeClientView) with
// Tessik's engine object; everything on the table is drawn by the scene.
#pragma once

#include "hge/client/HgeClientView.h"

namespace tessik {

class CGameClientView : public hge::CHgeClientView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  int OnCreate(LPCREATESTRUCT cs) override;
};

}  // namespace tessik
