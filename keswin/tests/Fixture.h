// The wild-tile controls' fixture: the shared controls fixture (headless
// host, recording main window, canvases) with the tile pictures loaded.
#pragma once

#include <memory>

#include "common/testing/ControlsFixture.h"
#include "keswin/controls/TileTables.h"
#include "mahjong/controls/TileImages.h"

namespace keswin::test {

using tctest::Canvas;
using tctest::CRecordingMain;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "keswin_controls_test");
    ASSERT_TRUE(g_TileResource.LoadResource(kKeswinTiles.pictures));
  }
  // A tile of `strip` alone on a canvas of its cell size: the expected picture.
  static std::unique_ptr<Canvas> TileAlone(CTileStripImage& strip, BYTE tile, COLORREF fill) {
    auto c = std::make_unique<Canvas>(strip.m_nCellWidth, strip.m_nCellHeight, fill);
    strip.DrawTile(&c->dc, tile, 0, 0);
    return c;
  }
};

}  // namespace keswin::test
