// Morvane's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) with Morvane's tile pictures loaded.
#pragma once

#include <memory>

#include "common/testing/ControlsFixture.h"
#include "mahjong/controls/TileImages.h"
#include "morvane/controls/TileTables.h"

namespace morvane::test {

using tctest::Canvas;
using tctest::CRecordingMain;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "morvane_controls_test");
    ASSERT_TRUE(g_TileResource.LoadResource(kMorvaneTiles.pictures));
  }
  // A tile of `strip` alone on a canvas of its cell size: the expected picture.
  static std::unique_ptr<Canvas> TileAlone(CTileStripImage& strip, BYTE tile, COLORREF fill) {
    auto c = std::make_unique<Canvas>(strip.m_nCellWidth, strip.m_nCellHeight, fill);
    strip.DrawTile(&c->dc, tile, 0, 0);
    return c;
  }
};

}  // namespace morvane::test
