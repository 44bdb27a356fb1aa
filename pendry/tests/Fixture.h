// Pendry's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) over the client's built pictures.
#pragma once

#include "common/testing/ControlsFixture.h"

namespace pendry::test {

using tctest::Canvas;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override { Open(TC_PROGRAM_RES_DIR, "pendry_controls_test"); }
};

}  // namespace pendry::test
