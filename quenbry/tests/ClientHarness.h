// Quenbry's dialog on the shared headless host, seated at a three-chair
// table through the frame with a link that records every request
// (tctest::TableHarness), and a pixel check of a drawn picture.
#pragma once

#include <functional>

#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"
#include "quenbry/app/GameClientDlg.h"
#include "quenbry/controls/CardImages.h"
#include "win/surface.h"

namespace quenbry::apptest {

using tctest::Data;
using tctest::kReady;
using tctest::SentRequest;
using tctest::TableOptions;

// Pixels of `shot` that change when `draw` paints over a copy of it, with
// (x, y) of the copy as the painter's origin: 0 when the shot already shows
// what `draw` paints there.
inline int Overdraw(const gdi::Surface& shot, int x, int y, const std::function<void(CDC*)>& draw) {
  gdi::Surface copy = shot;
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&copy, POINT{x, y}, nullptr));
  draw(&dc);
  ::DeleteDC(dc.Detach());
  int n = 0;
  for (std::size_t i = 0; i < copy.pixels.size(); ++i) n += copy.pixels[i] != shot.pixels[i];
  return n;
}

// Pixels where `card` of `strip` drawn at (x, y) differs from the shot.
inline int CardOverdraw(const gdi::Surface& shot, int strip, BYTE card, int x, int y) {
  return Overdraw(shot, x, y, [&](CDC* dc) { DrawCard(dc, strip, card, 0, 0); });
}

class ClientHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit ClientHarness(const TableOptions& options = {}) : TableHarness(tctest::Program(), options) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
  // Every seated user plays a hand now.
  void AllPlaying() {
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) dlg->OnLinkUserStatus(chair, US_PLAYING);
  }
};

}  // namespace quenbry::apptest
