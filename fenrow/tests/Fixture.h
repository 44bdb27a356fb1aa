// The flower controls' fixture: the shared controls fixture (headless host,
// recording main window, canvases) with the flower pictures loaded.
#pragma once

#include "common/testing/ControlsFixture.h"
#include "fenrow/controls/CardImages.h"

namespace fenrow::test {

using tctest::Canvas;
using tctest::CRecordingMain;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "fenrow_controls_test");
    ASSERT_TRUE(g_CardResource.LoadCardFaces(false));
  }
  // Draws `card` from strip `strip` at (x, y) of `canvas`: the expected picture.
  static void Card(Canvas& canvas, int strip, BYTE card, int x, int y) {
    g_CardResource.Strip(strip).DrawCard(&canvas.dc, card, x, y);
  }
};

}  // namespace fenrow::test
