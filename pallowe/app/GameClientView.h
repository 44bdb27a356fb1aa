// Pallowe's table view: the engine-hosting view (hge::CHgeClientView) with
// Pallowe's engine object; everything on the table is drawn by the scene.
#pragma once

#include "hge/client/HgeClientView.h"

namespace pallowe {

class CGameClientView : public hge::CHgeClientView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  int OnCreate(LPCREATESTRUCT cs) override;
};

}  // namespace pallowe
