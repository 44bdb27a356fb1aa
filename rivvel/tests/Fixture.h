// Rivvel's controls fixture: the shared controls fixture (headless host,
// recording main window, canvases) over the client's built pictures.
#pragma once

#include <utility>
#include <vector>

#include "common/testing/ControlsFixture.h"

namespace rivvel::test {

using tctest::Canvas;

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override { Open(TC_PROGRAM_RES_DIR, "rivvel_controls_test"); }
  // The points the main window was sent by clicks, in order.
  using Point = std::pair<int, int>;
  std::vector<Point> Clicks(UINT message) const {
    std::vector<Point> v;
    for (const auto& p : Posted(message)) v.emplace_back(static_cast<int>(p.wp), static_cast<int>(p.lp));
    return v;
  }
};

}  // namespace rivvel::test
