// The character-card controls' fixture: the shared controls fixture
// (headless host, recording main window, canvases) with the card pictures
// loaded.
#pragma once

#include "common/testing/ControlsFixture.h"
#include "orrick/controls/CardImages.h"

namespace orrick::test {

using tctest::Canvas;
using tctest::CRecordingMain;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "orrick_controls_test");
    ASSERT_TRUE(g_CardResource.LoadCardFaces(kCardStrips));
  }
  // Draws `card` from strip `strip` at (x, y) of `canvas`: the expected picture.
  static void Card(Canvas& canvas, int strip, BYTE card, int x, int y) {
    g_CardResource.Strip(strip).DrawCard(&canvas.dc, card, x, y);
  }
  // Pixels that change when `card` is drawn over a copy of `shot` at (x, y):
  // 0 when the shot already shows that card there.
  static int Overdraw(const Canvas& shot, int strip, BYTE card, int x, int y) {
    Canvas copy(shot.surface.width, shot.surface.height);
    copy.surface.pixels = shot.surface.pixels;
    Card(copy, strip, card, x, y);
    return copy.Diff(shot);
  }
};

}  // namespace orrick::test
