// Textured quads and triangles drawn straight into a 32-bit back buffer,
// a span at a time. They cover the pixels SDL2's software renderer covers and
// take the texels and blend sums it takes, so a picture does not change with
// the path (untinted texels blended eight at a time round once where it
// rounds twice: a channel may come out one level above); nearest texels, or
// a bilinear mix of four when the engine's texture filter is on; rectangles
// drawn 1:1 take the sums of its plain blit. What it leaves to that
// renderer: flipped rectangles, scaled ones reaching past the buffer's edge,
// corners of different colours, corners 32,768 pixels or more from the
// origin (or not numbers), and triangles so large that 48 bits of texel
// fraction could not keep them exact.
#pragma once

#include <cstdint>

namespace raster {

// 0xAARRGGBB pixels, rows `width` apart.
struct Image {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// A corner as the renderer gets it: position, texture coordinates (0..1)
// and colour 0xAARRGGBB.
struct Corner {
  float x = 0, y = 0;
  float u = 0, v = 0;
  std::uint32_t colour = 0xFFFFFFFFu;
};

// Target pixels: columns [left, right), rows [top, bottom).
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

enum class Blend { Alpha, Add };
enum class Filter { Nearest, Bilinear };

// Draws triangle (0, 1, 2) and, for four corners, (0, 2, 3): a quad as the
// engine sends it. True when it was drawn (or the renderer would draw
// nothing); false when this geometry is left to the renderer.
bool Draw(const Image& target, const Image& texture, const Corner* corners, int count, Blend blend, Filter filter);
// The same held to the target's pixels in `clip`: each pixel written there
// comes out as the whole draw makes it, and none outside is changed. What is
// left to the renderer is as above, whatever the clip.
bool Draw(const Image& target, const Box& clip, const Image& texture, const Corner* corners, int count, Blend blend,
          Filter filter);

// Turned quads' nearest texels are gathered and blended eight at a time
// with AVX2 where the processor has it (the default), else found with SSE2
// and read one by one; the same texels either way. Off: always the latter.
void SetWideGather(bool on);

// n untinted texels blended onto n pixels as the renderer's plain blit
// blends them: empty ones leave the pixel, opaque ones replace it, others
// weigh in steps of 1/256 (which leaves the alpha a little short of opaque).
void BlendPlainRow(const std::uint32_t* texels, std::uint32_t* pixels, int n);

// n pixels set to `colour`, eight at a time.
void FillRow(std::uint32_t* pixels, int n, std::uint32_t colour);

}  // namespace raster
