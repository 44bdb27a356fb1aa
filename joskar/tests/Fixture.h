// Joskar's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) over the program's built pictures.
#pragma once

#include "common/testing/ControlsFixture.h"

namespace joskar::test {

using tctest::Canvas;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override { Open(TC_PROGRAM_RES_DIR, "joskar_controls_test"); }
};

}  // namespace joskar::test
