// The board window's sprites, star burst and floating texts, drawn on the
// headless device and timed on the virtual clock.
#include "lindrel/controls/SpriteAnim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lindrel/tests/Device.h"
#include "win/wingdi.h"

namespace {

using lindrel::CFloatingText;
using lindrel::CSpriteAnim;
using lindrel::CStarParticles;

class SpriteTest : public lindreltest::DeviceFixture {};

// Each frame has its own opaque colour, so one pixel read back tells which frame was drawn.
constexpr std::uint32_t kFrameColours[4] = {0xFFC03020u, 0xFF20C030u, 0xFF3020C0u, 0xFFE0D040u};

// The rank sheet: four 57 x 65 frames of one colour each.
gdi::Surface RankSheet() {
  // The four frames lie side by side, 4 * 57 = 228 wide, so x / 57 gives the frame: column 170 is
  // still frame 2 and column 171 is the first of frame 3.
  gdi::Surface s(228, 65);
  for (int y = 0; y < 65; ++y)
    for (int x = 0; x < 228; ++x) s.Row(y)[x] = kFrameColours[x / 57];
  return s;
}

TEST_F(SpriteTest, TheRankSpriteDrawsTheFrameOfItsRankWithItsAlpha) {
  WritePicture(403, RankSheet());
  IDirect3DTexture9* sheet = LoadTexture(403);
  ASSERT_NE(sheet, nullptr);
  CSpriteAnim rank;
  rank.SetName("名次");
  rank.SetTexture(sheet);
  sheet->Release();  // the sprite keeps its own reference
  rank.SetFrameSize(57, 65);
  rank.SetFrames(4, 4);
  rank.SetStill(true);
  rank.SetPosition(430, 485);
  rank.SetFrame(3);
  ClearBlack();
  rank.Draw(device_, 1.0f);
  // The source rectangle is read after Draw. Frame 3 starts at 3 * 57 = 171, and its right edge of
  // 228 is exclusive.
  const RECT& source = rank.GetSourceRect();
  EXPECT_EQ(source.left, 171);
  EXPECT_EQ(source.right, 228);
  EXPECT_EQ(Pixel(430, 485), kFrameColours[3]);
  // The last pixel inside the sprite is 430 + 57 - 1 = 486 across and 485 + 65 - 1 = 549 down. The
  // next two checks lie just beyond those edges.
  EXPECT_EQ(Pixel(486, 549), kFrameColours[3]);
  EXPECT_EQ(Pixel(487, 500), 0xFF000000u);  // 57 wide
  EXPECT_EQ(Pixel(440, 550), 0xFF000000u);  // 65 high
  // Alpha 0.7 over black: seven tenths of each channel.
  ClearBlack();
  rank.SetFrame(0);
  rank.Draw(device_, 0.7f);
  const std::uint32_t p = Pixel(450, 500);
  // An alpha of 0.7 is about 178 of 255, so red 0xC0 (192) comes to 134 and green 0x30 (48) to 33.
  // The tolerance of 2 leaves room for rounding in the blend.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xC0 * 178 / 255, 2);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x30 * 178 / 255, 2);
}

TEST_F(SpriteTest, AdvanceStopsATenFrameSpriteAfterTenStepsAndAStoppedOneDrawsNothing) {
  WritePicture(405, gdi::Surface(43, 47, 0xFFFFFFFFu));
  IDirect3DTexture9* frame = LoadTexture(405);
  CSpriteAnim line;
  line.SetTexture(frame);
  frame->Release();
  line.SetFrameSize(43, 47);
  line.SetFrames(10, 1);
  line.SetWholeTexture(true);
  // Each round draws before it advances, so the tenth step still shows a picture and only the
  // tenth Advance stops the sprite.
  for (int step = 1; step <= 10; ++step) {
    ClearBlack();
    line.Draw(device_, 1.0f);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu) << "step " << step;
    line.Advance();
    EXPECT_EQ(line.IsPlaying(), step < 10) << "step " << step;
  }
  EXPECT_EQ(line.GetFrame(), 0);  // back at the restart frame
  ClearBlack();
  line.Draw(device_, 1.0f);
  EXPECT_EQ(Lit(), 0);
  // Without a texture nothing is drawn either.
  CSpriteAnim bare;
  bare.SetFrameSize(43, 47);
  bare.Draw(device_, 1.0f);
  EXPECT_EQ(Lit(), 0);
}

class BurstTest : public lindreltest::DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    gdi::Surface particle(63, 63, 0xFF000000u);
    // The particle is a white square of 31 x 31 (16 to 46) centred in a black picture, so whatever
    // lights up on the screen comes from its middle.
    for (int y = 16; y < 47; ++y)
      for (int x = 16; x < 47; ++x) particle.Row(y)[x] = 0xFFFFFFFFu;
    WritePicture(393, particle);
    D3DXMATRIX view, projection;
    // The camera stands 25 units in front of the origin, where the burst begins. With a 45 degree
    // field of view it sees about 10 units up and down at that depth.
    const D3DXVECTOR3 eye(0, 0, -25), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4, 1, 1, 100);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  }
  // Draws one frame and tells whether it lit any pixel. The burst moves by the clock time since
  // its previous frame, so the tests' RunFor calls set how far the particles travel.
  bool Frame(CStarParticles& burst) {
    ClearBlack();
    device_->BeginScene();
    burst.Draw();
    device_->EndScene();
    return Lit() > 0;
  }
};

TEST_F(BurstTest, StartedTwiceItEndsFourSecondsAfterTheSecondStartAndIsPlacedAnew) {
  CStarParticles burst;
  ASSERT_TRUE(burst.Create(device_, MAKEINTRESOURCE(393)));
  EXPECT_FALSE(Frame(burst));  // not started
  burst.Start();
  EXPECT_TRUE(Frame(burst));
  host_.RunFor(900);
  burst.Start();
  EXPECT_TRUE(Frame(burst));
  // Moving: every particle is at its velocity times the seconds since the last frame.
  host_.RunFor(500);
  EXPECT_TRUE(Frame(burst));
  for (const auto& p : burst.Particles())
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.position[k], p.velocity[k] * 0.5f, 1e-4f);
  // The second start came at 900 ms. 500 + 3499 = 3999 ms after it the burst is still active, and
  // the one millisecond that follows completes the four seconds.
  host_.RunFor(3499);
  EXPECT_TRUE(Frame(burst));
  EXPECT_TRUE(burst.IsActive());
  host_.RunFor(1);
  EXPECT_FALSE(Frame(burst));
  EXPECT_FALSE(burst.IsActive());
  float speedSum = 0;
  // Ending has put the particles back at the middle in x and z with velocities for another burst.
  // The mean speed must also exceed 1, so the particles cannot all sit at the slow end of the
  // range.
  for (const auto& p : burst.Particles()) {
    EXPECT_EQ(p.position[0], 0.0f);
    EXPECT_EQ(p.position[2], 0.0f);
    const float speed =
        std::sqrt(p.velocity[0] * p.velocity[0] + p.velocity[1] * p.velocity[1] + p.velocity[2] * p.velocity[2]);
    EXPECT_GE(speed, 0.29f);
    EXPECT_LE(speed, 7.01f);
    EXPECT_EQ(p.colour >> 24, 0xFFu);
    speedSum += speed;
  }
  EXPECT_GT(speedSum / CStarParticles::kCount, 1.0f);
}

TEST_F(BurstTest, ABurstWhoseTextureFailedNeverDraws) {
  CStarParticles burst;
  // Picture 394 is not written by the fixture, so Create fails. The later Start must not bring the
  // burst to life.
  EXPECT_FALSE(burst.Create(device_, MAKEINTRESOURCE(394)));
  burst.Start();
  EXPECT_FALSE(Frame(burst));
  host_.RunFor(100);
  EXPECT_FALSE(Frame(burst));
}

TEST_F(SpriteTest, AFloatingTextRisesEightyPixelsOverEightyFramesAndIsGone) {
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFont(device_, 18, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &font), D3D_OK);
  CFloatingText text(50, 650, "连击：1", 80, 1, font);
  // The topmost red row of each frame's picture.
  auto topRed = [&] {
    // Scans rows from the top for pure opaque red, 0xFFFF0000, in the first 300 columns, and gives
    // -1 when a frame has none.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < 300; ++x)
        if (Pixel(x, y) >> 16 == 0xFFFFu && (Pixel(x, y) & 0xFFFF) == 0) return y;
    return -1;
  };
  int first = -1, last = -1;
  for (int frame = 0; frame < 80; ++frame) {
    ASSERT_TRUE(text.IsAlive()) << frame;
    ClearBlack();
    text.Draw();
    if (frame == 0) first = topRed();
    if (frame == 79) last = topRed();
  }
  EXPECT_FALSE(text.IsAlive());
  EXPECT_EQ(text.GetRect().top, 570);
  ASSERT_GE(first, 650);
  // Frames 0 and 79 are 79 one-pixel steps apart, while the rectangle has moved all 80 by the end,
  // from 650 to 570.
  EXPECT_EQ(first - last, 79);
  font->Release();
}

}  // namespace
