// Sotterby's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) over Sotterby's built pictures.
#pragma once

#include "common/testing/ControlsFixture.h"

namespace sotterby::test {

using tctest::Canvas;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override { Open(SOTTERBY_ART_DIR, "sotterby_controls_test"); }
};

}  // namespace sotterby::test
