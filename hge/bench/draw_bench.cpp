// One frame of a busy table: 1,000 textured 48 x 61 sprites with alpha drawn
// into a 1440 x 900 engine window, cleared and shown, drawn whole each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "hge/layer/HgeSprite.h"
#include "platform/hgecore/hge.h"
#include "platform/hgecore/testing.h"
#include "platform/hgecore/tests/TestHost.h"

namespace {

// state.range(0): 0 plain sprites, 1 each scaled a little, 2 turned and
// scaled, 3 turned at their own size (as many pixels as plain ones; one in
// seven is not turned).
void BM_ThousandSpritesFrame(benchmark::State& state) {
  int how = static_cast<int>(state.range(0));
  hgetest::TestHost host;
  HWND parent = hgetest::MakeParentWindow(1440, 900);
  HGE* hge = hgeCreate(HGE_VERSION);
  hge->System_SetStateBool(HGE_USESOUND, false);
  hge->System_SetStateHwnd(HGE_HWNDPARENT, parent);
  if (!hge->System_Initiate()) {
    state.SkipWithError("engine did not start");
    return;
  }
  // A card sheet: 48 x 61 cards with soft, partly transparent edges.
  HTEXTURE tex = hge->Texture_Create(480, 61);
  DWORD* px = hge->Texture_Lock(tex, false);
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 480; ++x) {
      int edge = std::min({x % 48, 47 - x % 48, y, 60 - y});
      DWORD alpha = edge < 3 ? 80u * static_cast<DWORD>(edge) : 255u;
      px[y * 480 + x] = (alpha << 24) | (static_cast<DWORD>(x * 3) << 16) | (static_cast<DWORD>(y * 4) << 8) | 0x40;
    }
  hge->Texture_Unlock(tex);
  std::vector<std::unique_ptr<hge::CHgeSprite>> cards;
  for (int i = 0; i < 10; ++i) cards.push_back(std::make_unique<hge::CHgeSprite>(tex, i * 48.0f, 0, 48, 61));
  for (auto _ : state) {
    hgecore::DrawNextSceneWhole();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF206020);
    for (int i = 0; i < 1000; ++i) {
      float x = static_cast<float>((i * 37) % 1392), y = static_cast<float>((i * 53) % 839);
      if (how == 0) cards[i % 10]->Render(x, y);
      else
        cards[i % 10]->RenderEx(x, y, how >= 2 ? 0.05f * static_cast<float>(i % 7) : 0.0f, how == 3 ? 1.0f : 1.1f);
    }
    hge->Gfx_EndScene();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  cards.clear();
  hge->Texture_Free(tex);
  hge->System_Shutdown();
  hge->Release();
  DestroyWindow(parent);
}
BENCHMARK(BM_ThousandSpritesFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
