// Mabrel's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) with Mabrel's tile pictures loaded.
#pragma once

#include "common/testing/ControlsFixture.h"
#include "mabrel/controls/TileTables.h"
#include "mahjong/controls/TileImages.h"

namespace mabrel::test {

using tctest::Canvas;
using tctest::CRecordingMain;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "mabrel_controls_test");
    ASSERT_TRUE(g_TileResource.LoadResource(kMabrelTiles.pictures));
  }
};

}  // namespace mabrel::test
