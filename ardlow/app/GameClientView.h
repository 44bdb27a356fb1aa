// Ardlow's table view: the engine-hosting view (hge::CHgeClientView) with the
// table scene as its engine object; everything on the table is drawn by the
// scene. Leaves out the table's state: the dialog keeps it.
#pragma once

#include "hge/client/HgeClientView.h"

namespace ardlow {

class CGameClientView : public hge::CHgeClientView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  void ResetTableView() override;
  // Nothing on a screen smaller than the size; else the engine window over
  // the view and the scene laid out for it.
  void LayoutTableView(int width, int height) override;
};

}  // namespace ardlow
