// An engine of a given size inside a test window, on the virtual clock, with
// strips whose cells are each one colour, so a probe of the rendered surface
// tells which cell was drawn where; and the same with a client's resource
// pack attached. Leaves out the program: TableHarness.h seats a whole client.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hge/layer/HgeEngine.h"
#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeSprite.h"
#include "hge/testing/LayerFixture.h"

namespace hgetest {

class HgeCanvas : public LayerTest {
 protected:
  static constexpr int kWidth = 1100;
  static constexpr int kHeight = 760;

  void SetUp() override {
    LayerTest::SetUp();
    MoveWindow(parent_, 0, 0, kWidth, kHeight, TRUE);
    MoveWindow(hge_->System_GetStateHwnd(HGE_HWND), 0, 0, kWidth, kHeight, TRUE);
  }
  void TearDown() override {
    sprites_.clear();
    LayerTest::TearDown();
  }

  // Colour of cell i; no two cells share one and none is black.
  static DWORD CellColour(int i) {
    return 0xFF000000u | (static_cast<DWORD>(i * 11 + 8) << 16) | (static_cast<DWORD>(255 - i * 9) << 8) | 0x5Au;
  }
  // The cell whose colour is at (x, y), -1 for none.
  int CellAt(int x, int y) const {
    const std::uint32_t p = Pixel(x, y);
    for (int i = 0; i < 23; ++i)
      if (p == (CellColour(i) & 0xFFFFFF)) return i;
    return -1;
  }
  // A sprite over a strip of `cells` cells of cellW x cellH, across or down,
  // its texture rectangle at the first cell.
  hge::CHgeSprite* Strip(int cellW, int cellH, int cells, bool down) {
    const int w = down ? cellW : cellW * cells, h = down ? cellH * cells : cellH;
    HTEXTURE tex = hge_->Texture_Create(w, h);
    DWORD* pixels = hge_->Texture_Lock(tex, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * w + x] = CellColour(down ? y / cellH : x / cellW);
    hge_->Texture_Unlock(tex);
    sprites_.push_back(std::make_unique<hge::CHgeSprite>(tex, 0, 0, cellW, cellH));
    return sprites_.back().get();
  }
  void Render(const std::function<void()>& draw) {
    hge_->Gfx_BeginScene();
    hge_->Gfx_Clear(0xFF000000);
    draw();
    hge_->Gfx_EndScene();
  }

  std::vector<std::unique_ptr<hge::CHgeSprite>> sprites_;
};

// The canvas with a client's pack attached (the build's password), its
// script parsed and an empty GUI.
class PackCanvas : public HgeCanvas {
 protected:
  PackCanvas(std::string pack, std::string script) : pack_(std::move(pack)), script_(std::move(script)) {}

  void SetUp() override {
    HgeCanvas::SetUp();
    ASSERT_TRUE(hge_->Resource_AttachPack(pack_.c_str(), hge::PackPassword()));
    manager_ = std::make_unique<hge::CHgeResourceManager>(script_.c_str());
    gui_ = std::make_unique<hge::CHgeGui>();
  }
  void TearDown() override {
    gui_.reset();
    manager_.reset();
    HgeCanvas::TearDown();
  }
  std::unique_ptr<hge::CHgeResourceManager> manager_;
  std::unique_ptr<hge::CHgeGui> gui_;

 private:
  std::string pack_, script_;
};

}  // namespace hgetest
