#include "win/pixelstore.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "win/surface.h"

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

// Sizes about the mapped limit and a full window: each buffer holds its
// fill to the last pixel, survives a copy and a move, and a mapped one
// starts on a huge page.
TEST(PixelStore, BuffersOfEverySizeHoldTheirPixels) {
  struct Case {
    std::size_t pixels;
    bool mapped;
  };
  const Case cases[] = {
      {2, false},
      {kHuge / 4 - 1, false},
      {kHuge / 4, true},
      {kHuge / 4 + 1, true},
      {1440 * 900, true},
      {3 * kHuge / 4 + 1023, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    gdi::PixelVector a(c.pixels, 0xFF123456u);
    if (c.mapped && gdi::kPixelsMapped) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data()) % kHuge, 0u);
    }
    a.back() = 7;
    gdi::PixelVector b = a;
    EXPECT_EQ(b.front(), 0xFF123456u);
    EXPECT_EQ(b.back(), 7u);
    EXPECT_EQ(b, a);
    gdi::PixelVector moved = std::move(a);
    EXPECT_EQ(moved.size(), c.pixels);
    EXPECT_EQ(moved.back(), 7u);
  }
}

// A freed buffer is taken again by the next of its size or a little smaller,
// which may write to its last pixel; a much smaller one maps anew.
TEST(PixelStore, FreedBuffersAreTakenAgain) {
  if (!gdi::kPixelsMapped) GTEST_SKIP() << "buffers come from the heap";
  const std::uint32_t* first;
  {
    gdi::PixelVector a(1440 * 900, 1);
    first = a.data();
  }
  gdi::PixelVector again(1400 * 900, 2);
  EXPECT_EQ(again.data(), first);
  again.back() = 3;
  gdi::PixelVector small(600 * 900, 4);
  EXPECT_NE(small.data(), first);
  EXPECT_EQ(small.back(), 4u);
}

// A surface resized across the limit both ways keeps its size and fill.
TEST(PixelStore, SurfaceResizedAcrossTheLimit) {
  gdi::Surface s(10, 10, 1);
  s.Resize(1440, 900, 2);
  EXPECT_EQ(s.At(1439, 899), 2u);
  s.Resize(20, 5, 3);
  EXPECT_EQ(s.pixels.size(), 100u);
  EXPECT_EQ(s.At(19, 4), 3u);
  s.Resize(2048, 1024, 4);
  EXPECT_EQ(s.At(0, 0), 4u);
  EXPECT_EQ(s.At(2047, 1023), 4u);
}

}  // namespace
