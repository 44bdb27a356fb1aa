// Quads and triangles from arbitrary bytes, drawn by the span rasteriser and
// by SDL2's software renderer over the same picture: where the rasteriser
// draws, the two agree within one level per channel. Drawn again held to a
// clip, the rasteriser gives the same pixels inside it and changes none
// outside.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/raster/raster.h"

namespace {

// Decodes the input into a shape, a clip and drawing options, then draws it over copies of one
// generated background and traps on a mismatch. The clipped and unclipped results of raster::Draw
// are compared first, while the third copy is still untouched background. That copy then goes to
// SDL for the second comparison, which bilinear draws skip.
constexpr int kW = 64, kH = 48, kTexW = 24, kTexH = 20;

// Past the end it gives zeros, so an input of any length, even an empty one, decodes to a complete
// case.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  int Next() { return at < size ? data[at++] : 0; }
};

// Draws into `pixels` in place, as the surface wraps that memory without copying it.
void DrawWithSdl(std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& tex, const raster::Corner* c,
                 int count, raster::Blend blend) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
  SDL_UpdateTexture(texture, nullptr, tex.data(), kTexW * 4);
  SDL_SetTextureBlendMode(texture, blend == raster::Blend::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
  SDL_Vertex v[4];
  for (int k = 0; k < count; ++k)
    v[k] = SDL_Vertex{SDL_FPoint{c[k].x, c[k].y},
                      SDL_Color{static_cast<Uint8>(c[k].colour >> 16), static_cast<Uint8>(c[k].colour >> 8),
                                static_cast<Uint8>(c[k].colour), static_cast<Uint8>(c[k].colour >> 24)},
                      SDL_FPoint{c[k].u, c[k].v}};
  // The same two halves that raster::Draw splits a quad into.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, v, count, count == 4 ? kIndices : nullptr, count == 4 ? 6 : 0);
  // SDL may hold draws back in a batch; the flush makes sure the pixels are written before they
  // are compared.
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  // One bit an option. For example, 10 (8 + 2) is a quad, added, wide gather allowed, white
  // corners, nearest texels.
  const int flags = in.Next();
  const int count = flags & 1 ? 3 : 4;
  const raster::Blend blend = flags & 2 ? raster::Blend::Add : raster::Blend::Alpha;
  raster::SetWideGather((flags & 4) == 0);
  const std::uint32_t colour = flags & 8 ? 0xFFFFFFFFu : 0x80C0A040u;
  const raster::Filter filter = flags & 16 ? raster::Filter::Bilinear : raster::Filter::Nearest;
  // Corners a quarter of a pixel apart, reaching past every edge; texture
  // corners as the engine gives them, a rectangle of the texture.
  raster::Corner c[4];
  for (int k = 0; k < count; ++k) {
    // A byte b gives x = (2b - 96) / 4, from -24 to 103.5 on a target 64 wide; y runs from -16 to
    // 111.5.
    c[k].x = static_cast<float>(in.Next() * 2 - 96) / 4.0f;
    c[k].y = static_cast<float>(in.Next() * 2 - 64) / 4.0f;
    c[k].colour = colour;
  }
  // The first corner stays below 1 while the second may reach it. It may also come out smaller or
  // equal, which gives mirrored or flat textures. Neither leaves 0..1, where Draw would return
  // without drawing.
  const float u0 = static_cast<float>(in.Next() % kTexW) / kTexW, v0 = static_cast<float>(in.Next() % kTexH) / kTexH;
  const float u1 = static_cast<float>(in.Next() % (kTexW + 1)) / kTexW,
              v1 = static_cast<float>(in.Next() % (kTexH + 1)) / kTexH;
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int k = 0; k < count; ++k) c[k].u = us[k], c[k].v = vs[k];
  // A clip reaching a little past the target either way.
  raster::Box clip;
  // Left runs from -4 to 67. Width and height may be 0, so empty clips are tried too.
  clip.left = in.Next() % (kW + 8) - 4;
  clip.top = in.Next() % (kH + 8) - 4;
  clip.right = clip.left + in.Next() % (kW + 8);
  clip.bottom = clip.top + in.Next() % (kH + 8);

  std::vector<std::uint32_t> tex(static_cast<std::size_t>(kTexW) * kTexH);
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      // Distance to the nearest border: 0, 1 and 2 give alpha 0, 80 and 160, further in 255, so
      // empty, translucent and opaque texels all occur.
      const int edge = std::min({x, kTexW - 1 - x, y, kTexH - 1 - y});
      const std::uint32_t alpha = edge < 3 ? 80u * static_cast<std::uint32_t>(edge) : 255u;
      tex[static_cast<std::size_t>(y) * kTexW + x] = alpha << 24 | static_cast<std::uint32_t>(x * 10) << 16 |
                                                      static_cast<std::uint32_t>(y * 12) << 8 | 0x40u;
    }
  std::vector<std::uint32_t> theirs(static_cast<std::size_t>(kW) * kH);
  // Opaque pixels with colours scrambled from their index, the same on each run, so that a stray
  // write is likely to show.
  for (std::size_t i = 0; i < theirs.size(); ++i) theirs[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  std::vector<std::uint32_t> ours = theirs, clipped = theirs;
  const raster::Image texture{tex.data(), kTexW, kTexH};
  const bool drawn = raster::Draw(raster::Image{ours.data(), kW, kH}, texture, c, count, blend, filter);
  const bool clippedDrawn = raster::Draw(raster::Image{clipped.data(), kW, kH}, clip, texture, c, count, blend, filter);
  // The switch is global to the rasteriser, so it is put back before any return.
  raster::SetWideGather(true);
  // A clip may change which pixels are drawn, but not whether the rasteriser takes the shape.
  if (clippedDrawn != drawn) __builtin_trap();
  // The rasteriser left this shape to the renderer, so there is nothing to compare.
  if (!drawn) return 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kW + x;
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      if (clipped[i] != (inside ? ours[i] : theirs[i])) __builtin_trap();
    }
  if (filter == raster::Filter::Bilinear) return 0;
  DrawWithSdl(theirs, tex, c, count, blend);
  // Alpha is compared as well as the colours. One level is allowed because the eight-wide blend
  // rounds once where the narrower one rounds two products apart.
  for (std::size_t i = 0; i < ours.size(); ++i)
    for (int sh = 0; sh < 32; sh += 8)
      if (std::abs(static_cast<int>((ours[i] >> sh) & 0xFF) - static_cast<int>((theirs[i] >> sh) & 0xFF)) > 1)
        __builtin_trap();
  return 0;
}
