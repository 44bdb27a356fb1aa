// Quenbry's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) with Quenbry's card strips loaded.
#pragma once

#include "common/testing/ControlsFixture.h"
#include "quenbry/controls/CardImages.h"

namespace quenbry::test {

using tctest::Canvas;
using tctest::CRecordingMain;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "quenbry_controls_test");
    ASSERT_TRUE(LoadCardFaces());
  }
  // Draws `card` from strip `strip` at (x, y) of `canvas`: the expected picture.
  static void Card(Canvas& canvas, int strip, BYTE card, int x, int y) { DrawCard(&canvas.dc, strip, card, x, y); }
  // Pixels that change when `card` is drawn over a copy of `shot` at (x, y):
  // 0 when the shot already shows that card there.
  static int Overdraw(const Canvas& shot, int strip, BYTE card, int x, int y) {
    Canvas copy(shot.surface.width, shot.surface.height);
    copy.surface.pixels = shot.surface.pixels;
    Card(copy, strip, card, x, y);
    return copy.Diff(shot);
  }
};

}  // namespace quenbry::test
