// The span rasteriser against SDL2's software renderer, the path it stands in
// for: the same quads (scaled, turned, tinted, translucent, added, reaching
// past the edges) drawn both ways over the same picture must agree within
// one level per channel everywhere.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/raster/raster.h"

namespace {

using raster::Blend;
using raster::Corner;
using raster::Filter;
using raster::Image;

constexpr int kW = 320, kH = 200;
constexpr int kSheetW = 480, kSheetH = 61, kCardW = 48;

// A card sheet with soft, partly transparent edges and a gradient inside.
std::vector<std::uint32_t> Sheet() {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(kSheetW) * kSheetH);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x) {
      const int edge = std::min({x % kCardW, kCardW - 1 - x % kCardW, y, kSheetH - 1 - y});
      const std::uint32_t alpha = edge < 3 ? 80u * static_cast<std::uint32_t>(edge) : 255u;
      px[static_cast<std::size_t>(y) * kSheetW + x] =
          alpha << 24 | static_cast<std::uint32_t>(x * 3 % 256) << 16 | static_cast<std::uint32_t>(y * 4) << 8 | 0x40u;
    }
  return px;
}

// An opaque background with some pattern, so that blends show.
std::vector<std::uint32_t> Background() {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      px[static_cast<std::size_t>(y) * kW + x] = 0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                                                 static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 | 0x30u;
  return px;
}

// Card `card` of the sheet centred on (cx, cy), scaled and turned as the
// engine's sprites are: corners top left, top right, bottom right, bottom left.
void Quad(Corner* c, int card, float cx, float cy, float scale, float angle, std::uint32_t colour) {
  const float hw = kCardW * scale / 2, hh = kSheetH * scale / 2;
  const float cs = std::cos(angle), sn = std::sin(angle);
  const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
  const float u0 = static_cast<float>(card * kCardW) / kSheetW, u1 = static_cast<float>((card + 1) * kCardW) / kSheetW;
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    c[k].x = angle == 0.0f ? cx + lx[k] : cx + lx[k] * cs - ly[k] * sn;
    c[k].y = angle == 0.0f ? cy + ly[k] : cy + lx[k] * sn + ly[k] * cs;
    c[k].u = us[k];
    c[k].v = vs[k];
    c[k].colour = colour;
  }
}

// Draws the quad with SDL2's software renderer into `pixels`, as the engine did.
void DrawWithSdl(std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& sheet, const Corner* c, Blend blend) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSheetW, kSheetH);
  SDL_UpdateTexture(texture, nullptr, sheet.data(), kSheetW * 4);
  SDL_SetTextureBlendMode(texture, blend == Blend::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
  SDL_Vertex v[4];
  for (int k = 0; k < 4; ++k) {
    v[k].position = SDL_FPoint{c[k].x, c[k].y};
    v[k].color = SDL_Color{static_cast<Uint8>(c[k].colour >> 16), static_cast<Uint8>(c[k].colour >> 8),
                           static_cast<Uint8>(c[k].colour), static_cast<Uint8>(c[k].colour >> 24)};
    v[k].tex_coord = SDL_FPoint{c[k].u, c[k].v};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

int MaxChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int sh = 0; sh < 32; sh += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> sh) & 0xFF) - static_cast<int>((b >> sh) & 0xFF)));
  return most;
}

struct Case {
  float cx, cy, scale, angle;
  std::uint32_t colour;
  Blend blend;
  bool ours;  // drawn by the rasteriser, not left to the renderer
};

// Turned quads' texels gathered eight at a time (where the processor can)
// and found four at a time: the same picture both ways.
class SpanRasterGather : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { raster::SetWideGather(GetParam()); }
  void TearDown() override { raster::SetWideGather(true); }
};
INSTANTIATE_TEST_SUITE_P(WideAndNarrow, SpanRasterGather, testing::Bool());

TEST_P(SpanRasterGather, DrawsWhatTheSoftwareRendererDraws) {
  const Case cases[] = {
      // Scaled, in place and at fractional positions.
      {100, 100, 1.1f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {100.4f, 99.6f, 1.37f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {160, 100, 0.55f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {160, 100, 2.5f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {61.5f, 80.25f, 1.9f, 0, 0xC080FF40u, Blend::Alpha, true},  // tinted and translucent
      {200, 90, 1.2f, 0, 0xFFFFFFFFu, Blend::Add, true},
      {200, 90, 1.2f, 0, 0x80FF8020u, Blend::Add, true},
      // Turned (and scaled), every quarter and odd angles.
      {100, 100, 1.0f, 0.05f, 0xFFFFFFFFu, Blend::Alpha, true},
      {100, 100, 1.1f, 0.3f, 0xFFFFFFFFu, Blend::Alpha, true},
      {150.7f, 80.2f, 0.8f, 1.0f, 0xFFFFFFFFu, Blend::Alpha, true},
      {150, 100, 1.3f, 1.5707964f, 0xFFFFFFFFu, Blend::Alpha, true},
      {150, 100, 1.0f, 3.14159265f, 0xFFFFFFFFu, Blend::Alpha, false},  // half a turn: a flipped rectangle
      {150, 100, 1.7f, 4.2f, 0x9040A0FFu, Blend::Alpha, true},
      {150, 100, 1.1f, 5.9f, 0xFFFFFFFFu, Blend::Add, true},
      {150, 100, 0.3f, 2.0f, 0xFFFFFFFFu, Blend::Alpha, true},
      // Reaching past the edges: turned ones are clipped here, scaled ones
      // go to the renderer.
      {5, 10, 1.2f, 0.4f, 0xFFFFFFFFu, Blend::Alpha, true},
      {kW - 4.0f, kH - 6.0f, 1.5f, 2.6f, 0xFFFFFFFFu, Blend::Alpha, true},
      {-30, 100, 1.4f, 0.9f, 0xFFFFFFFFu, Blend::Alpha, true},
      {10, 100, 1.3f, 0, 0xFFFFFFFFu, Blend::Alpha, false},
      {kW - 10.0f, kH - 5.0f, 1.3f, 0, 0xFFFFFFFFu, Blend::Alpha, false},
      // 1:1, the renderer's plain blit: untinted, tinted, translucent, added,
      // at fractional places and cut by every edge.
      {100, 100, 1.0f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {100.7f, 99.2f, 1.0f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {120, 90, 1.0f, 0, 0xC080FF40u, Blend::Alpha, true},
      {120, 90, 1.0f, 0, 0x80FFFFFFu, Blend::Alpha, true},
      {120, 90, 1.0f, 0, 0xFFFFFFFFu, Blend::Add, true},
      {120, 90, 1.0f, 0, 0x80FF8020u, Blend::Add, true},
      {3, 12, 1.0f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {kW - 5.0f, kH - 9.0f, 1.0f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
      {-10.5f, kH - 9.0f, 1.0f, 0, 0xC080FF40u, Blend::Alpha, true},
      // Wholly off the target: nothing drawn.
      {-200, -200, 1.3f, 0, 0xFFFFFFFFu, Blend::Alpha, true},
  };
  std::vector<std::uint32_t> sheet = Sheet();
  const Image texture{sheet.data(), kSheetW, kSheetH};
  // Opaque, and then translucent so that the alpha sums show too.
  for (std::uint32_t backAlpha : {0xFF000000u, 0x60000000u}) {
  std::vector<std::uint32_t> background = Background();
  for (std::uint32_t& p : background) p = (p & 0xFFFFFFu) | backAlpha;
  int index = 0;
  for (const Case& k : cases) {
    for (int card : {0, 3}) {
      Corner c[4];
      Quad(c, card, k.cx, k.cy, k.scale, k.angle, k.colour);
      std::vector<std::uint32_t> theirs = background, ours = theirs;
      DrawWithSdl(theirs, sheet, c, k.blend);
      const bool drawn = raster::Draw(Image{ours.data(), kW, kH}, texture, c, 4, k.blend, Filter::Nearest);
      EXPECT_EQ(drawn, k.ours) << "case " << index;
      if (!drawn) DrawWithSdl(ours, sheet, c, k.blend);
      int worst = 0, changed = 0;
      for (std::size_t i = 0; i < ours.size(); ++i) {
        worst = std::max(worst, MaxChannelDifference(ours[i], theirs[i]));
        changed += ours[i] != background[i];
      }
      // The plain blit's sums are taken exactly.
      const int allowed = k.scale == 1.0f && k.angle == 0 ? 0 : 1;
      EXPECT_LE(worst, allowed) << "case " << index << " card " << card << " alpha " << (backAlpha >> 24);
      if (k.cx > 0) {
        EXPECT_GT(changed, 0) << "case " << index;
      }
    }
    ++index;
  }
  }
}

// A sweep of turns all the way round, at sizes and sub-pixel places where the
// two halves of a quad meet at every column phase and rows end at every
// remainder of four, tinted and added too, some reaching past the edges.
TEST_P(SpanRasterGather, TurnedSweepMatchesTheSoftwareRenderer) {
  std::vector<std::uint32_t> sheet = Sheet();
  const Image texture{sheet.data(), kSheetW, kSheetH};
  const std::vector<std::uint32_t> background = Background();
  struct Look {
    std::uint32_t colour;
    Blend blend;
  };
  const Look looks[] = {{0xFFFFFFFFu, Blend::Alpha}, {0xA0FF9040u, Blend::Alpha}, {0xFFFFFFFFu, Blend::Add}};
  const float places[][2] = {{160.3f, 100.6f}, {7.5f, 190.2f}};
  int drawn = 0, total = 0;
  for (int step = 0; step < 48; ++step) {
    const float angle = 0.1309f * static_cast<float>(step) + 0.01f;
    for (float scale : {0.7f, 1.1f, 1.63f}) {
      const float* at = places[step % 2];
      const Look& look = looks[step % 3];
      Corner c[4];
      Quad(c, step % 10, at[0], at[1], scale, angle, look.colour);
      std::vector<std::uint32_t> theirs = background, ours = theirs;
      DrawWithSdl(theirs, sheet, c, look.blend);
      const bool ourDraw =
          raster::Draw(Image{ours.data(), kW, kH}, texture, c, 4, look.blend, Filter::Nearest);
      if (!ourDraw) DrawWithSdl(ours, sheet, c, look.blend);
      drawn += ourDraw;
      ++total;
      int worst = 0;
      for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, MaxChannelDifference(ours[i], theirs[i]));
      EXPECT_LE(worst, 1) << "step " << step << " scale " << scale;
    }
  }
  EXPECT_EQ(drawn, total);
}

// Triangles (the engine's triples) take the renderer's triangle rules too,
// flat top and bottom edges included.
TEST_P(SpanRasterGather, TrianglesMatchTheSoftwareRenderer) {
  std::vector<std::uint32_t> sheet = Sheet();
  for (float turn : {0.0f, 0.7f, 2.2f})
    for (int half = 0; half < 2; ++half) {
      Corner quad[4];
      Quad(quad, 2, 120.3f, 95.8f, 1.6f, turn, 0xFFFFFFFFu);
      // One of the quad's triangles alone, as SDL draws a lone triangle.
      Corner tri[3] = {quad[0], quad[half + 1], quad[half + 2]};
      std::vector<std::uint32_t> theirs = Background(), ours = theirs;
      SDL_Surface* surface =
          SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      SDL_Texture* texture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSheetW, kSheetH);
      SDL_UpdateTexture(texture, nullptr, sheet.data(), kSheetW * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_Vertex v[3];
      for (int k = 0; k < 3; ++k)
        v[k] =
            SDL_Vertex{SDL_FPoint{tri[k].x, tri[k].y}, SDL_Color{255, 255, 255, 255}, SDL_FPoint{tri[k].u, tri[k].v}};
      SDL_RenderGeometry(renderer, texture, v, 3, nullptr, 0);
      SDL_RenderFlush(renderer);
      SDL_DestroyTexture(texture);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
      ASSERT_TRUE(raster::Draw(Image{ours.data(), kW, kH}, Image{sheet.data(), kSheetW, kSheetH}, tri, 3,
                                        Blend::Alpha, Filter::Nearest));
      int worst = 0;
      for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, MaxChannelDifference(ours[i], theirs[i]));
      EXPECT_LE(worst, 1) << "turn " << turn << " half " << half;
    }
}

// Corners far off or not numbers go to the renderer (as does a quad shrunk
// to a point), texture coordinates that are not numbers draw nothing, a
// sliver across the whole reach draws what the renderer draws.
TEST_P(SpanRasterGather, OddQuadsAreLeftOrDrawnSafely) {
  std::vector<std::uint32_t> sheet = Sheet();
  const Image texture{sheet.data(), kSheetW, kSheetH};
  const float nan = std::nanf("");
  struct Odd {
    float x[4], y[4], u[4];
    bool drawn;
  };
  const Odd odds[] = {
      {{10, 40000, 50, 10}, {10, 10, 50, 50}, {0, 1, 1, 0}, false},
      {{10, 50, 50, -1e30f}, {10, 10, 50, 50}, {0, 1, 1, 0}, false},
      {{10, 50, nan, 10}, {10, 10, 50, 50}, {0, 1, 1, 0}, false},
      {{10, 50, 50, 10}, {10, 10, 50, 50}, {0, nan, 1, 0}, true},
      // A sliver from one edge of the reach to the other, and a point.
      {{-32000, 32000, 32001, -31999}, {100, 101, 102, 101}, {0, 1, 1, 0}, true},
      // A sliver from the top of the reach to the bottom, and a quad whose
      // diagonal lies above the target, one corner reaching far below it.
      {{100, 101, 103, 102}, {-32000, -31999, 32000, 31999}, {0, 1, 1, 0}, true},
      {{-2000, 100, 2000, 150}, {-30, -40, -31, 2000}, {0, 1, 1, 0}, true},
      {{60, 60, 60, 60}, {70, 70, 70, 70}, {0, 1, 1, 0}, false},
  };
  int index = 0;
  for (const Odd& odd : odds) {
    Corner c[4];
    for (int k = 0; k < 4; ++k) c[k] = Corner{odd.x[k], odd.y[k], odd.u[k], k < 2 ? 0.0f : 1.0f, 0xFFFFFFFFu};
    std::vector<std::uint32_t> theirs = Background(), ours = theirs;
    EXPECT_EQ(raster::Draw(Image{ours.data(), kW, kH}, texture, c, 4, Blend::Alpha, Filter::Nearest), odd.drawn)
        << "case " << index;
    if (odd.drawn && !std::isnan(odd.u[1])) {
      DrawWithSdl(theirs, sheet, c, Blend::Alpha);
      int worst = 0;
      for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, MaxChannelDifference(ours[i], theirs[i]));
      EXPECT_LE(worst, 1) << "case " << index;
    }
    ++index;
  }
}

// Held to a clip: inside it the pixels the whole draw gives, outside it
// none changed, and the same quads left to the renderer.
TEST_P(SpanRasterGather, ClippedDrawsGiveTheWholeDrawsPixelsInsideOnly) {
  struct Shape {
    float cx, cy, scale, angle;
    std::uint32_t colour;
    Blend blend;
    int corners;
  };
  const Shape shapes[] = {
      {100.7f, 99.2f, 1.0f, 0, 0xFFFFFFFFu, Blend::Alpha, 4},    // 1:1
      {120, 90, 1.0f, 0, 0xC080FF40u, Blend::Alpha, 4},          // 1:1 tinted
      {100.4f, 99.6f, 1.37f, 0, 0xFFFFFFFFu, Blend::Alpha, 4},   // scaled
      {100, 100, 1.1f, 0.3f, 0xFFFFFFFFu, Blend::Alpha, 4},      // turned
      {110, 95, 1.7f, 4.2f, 0x9040A0FFu, Blend::Alpha, 4},       // turned, tinted
      {105, 100, 1.1f, 5.9f, 0xFFFFFFFFu, Blend::Add, 4},        // turned, added
      {100, 100, 1.3f, 0.7f, 0xFFFFFFFFu, Blend::Alpha, 3},      // a lone triangle
      {5, 10, 1.2f, 0.4f, 0xFFFFFFFFu, Blend::Alpha, 4},         // past the edges
      {10, 100, 1.3f, 0, 0xFFFFFFFFu, Blend::Alpha, 4},          // left to the renderer
  };
  const raster::Box clips[] = {
      {90, 85, 131, 117}, {0, 0, kW, kH}, {101, 0, 102, kH}, {0, 99, kW, 100}, {-20, -20, 40, 40}, {50, 50, 50, 60},
  };
  std::vector<std::uint32_t> sheet = Sheet();
  const Image texture{sheet.data(), kSheetW, kSheetH};
  const std::vector<std::uint32_t> background = Background();
  for (Filter filter : {Filter::Nearest, Filter::Bilinear})
    for (std::size_t s = 0; s < std::size(shapes); ++s) {
      const Shape& k = shapes[s];
      Corner c[4];
      Quad(c, 2, k.cx, k.cy, k.scale, k.angle, k.colour);
      std::vector<std::uint32_t> whole = background;
      const bool drawn = raster::Draw(Image{whole.data(), kW, kH}, texture, c, k.corners, k.blend, filter);
      for (const raster::Box& clip : clips) {
        std::vector<std::uint32_t> part = background;
        EXPECT_EQ(raster::Draw(Image{part.data(), kW, kH}, clip, texture, c, k.corners, k.blend, filter), drawn)
            << "shape " << s;
        if (!drawn) continue;
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kW + x;
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            wrong += part[i] != (inside ? whole[i] : background[i]);
          }
        EXPECT_EQ(wrong, 0) << "shape " << s << " clip " << clip.left << "," << clip.top << " filter "
                            << static_cast<int>(filter);
      }
    }
}

// Bilinear texels: a flat texture gives its colour, and a two-colour one
// gives the mix between them, not either colour alone.
TEST(SpanRaster, BilinearMixesNeighbouringTexels) {
  std::vector<std::uint32_t> flat(16 * 16, 0xFF336699u);
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kW) * kH, 0xFF000000u);
  Corner c[4];
  const float x0 = 10, y0 = 10, x1 = 90, y1 = 90;
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) c[k] = Corner{xs[k], ys[k], us[k], vs[k], 0xFFFFFFFFu};
  ASSERT_TRUE(raster::Draw(Image{target.data(), kW, kH}, Image{flat.data(), 16, 16}, c, 4, Blend::Alpha,
                                    Filter::Bilinear));
  EXPECT_EQ(target[static_cast<std::size_t>(50) * kW + 50], 0xFF336699u);
  EXPECT_EQ(target[static_cast<std::size_t>(10) * kW + 10], 0xFF336699u);

  // Left half black, right half white: across the middle the shades rise
  // step by step instead of jumping.
  std::vector<std::uint32_t> halves(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) halves[static_cast<std::size_t>(y) * 16 + x] = x < 8 ? 0xFF000000u : 0xFFFFFFFFu;
  std::vector<std::uint32_t> nearest(target.size(), 0xFF000000u), smooth = nearest;
  ASSERT_TRUE(raster::Draw(Image{nearest.data(), kW, kH}, Image{halves.data(), 16, 16}, c, 4, Blend::Alpha,
                                    Filter::Nearest));
  ASSERT_TRUE(raster::Draw(Image{smooth.data(), kW, kH}, Image{halves.data(), 16, 16}, c, 4, Blend::Alpha,
                                    Filter::Bilinear));
  auto greys = [&](const std::vector<std::uint32_t>& img) {
    int n = 0;
    for (int x = 10; x < 90; ++x) {
      const std::uint32_t g = img[static_cast<std::size_t>(50) * kW + x] & 0xFF;
      n += g != 0 && g != 255;
    }
    return n;
  };
  EXPECT_EQ(greys(nearest), 0);
  EXPECT_GE(greys(smooth), 4);
  // The far ends keep the pure colours.
  EXPECT_EQ(smooth[static_cast<std::size_t>(50) * kW + 11] & 0xFFFFFF, 0u);
  EXPECT_EQ(smooth[static_cast<std::size_t>(50) * kW + 88] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
