// The engine core: window and log, one frame per start, drawing with each
// blend mode and a rotation, the window shown again where a scene changed,
// textures from packs before the disk, input from window messages, the frame
// timer, effects heard in the capture sink and channels freed once stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "audio/mixer.h"
#include "platform/hgecore/hge.h"
#include "platform/hgecore/src/PackCipher.h"
#include "platform/hgecore/testing.h"
#include "platform/hgecore/tests/TestHost.h"
#include "win/winbase.h"
#include "win/wingdi.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search in the test rather than as an error here.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Encodes by way of a file, since the bytes are wanted as a PNG on disk would hold them. `scratch`
// is overwritten and left behind; the tests put it in their own folder, which TearDown removes.
std::string PngOf(std::uint32_t pixel, int w, int h, const fs::path& scratch) {
  gdi::Surface s(w, h, pixel);
  gdi::SavePng(s, scratch.c_str());
  return ReadAll(scratch);
}

// A mono 16-bit PCM WAV file of a sine near 439 Hz (0.125 radians a sample at 22050 Hz). For 0.2 s
// that is 4410 samples, 8820 bytes of data after a 44-byte header.
std::string WavTone(double seconds) {
  const int rate = 22050;
  int n = static_cast<int>(rate * seconds);
  std::string data;
  // WAV numbers are little-endian; pushing the low byte first gives that on a host of either byte
  // order.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { data.push_back(static_cast<char>(v)); data.push_back(static_cast<char>(v >> 8)); };
  data += "RIFF";
  // The RIFF size counts what follows its own field: 36 more header bytes and two bytes a sample.
  u32(36 + n * 2);
  data += "WAVEfmt ";
  // The format chunk in order: its length 16, PCM, one channel, sample rate, bytes a second, bytes
  // a sample frame, bits a sample.
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  data += "data";
  u32(n * 2);
  // Negative samples go through int16_t first, because converting a negative double straight to an
  // unsigned type is undefined.
  for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(12000 * std::sin(i * 0.125))));
  return data;
}

// The engine takes plain functions as callbacks, which cannot capture the fixture, so they count
// in globals that SetUp sets back to zero.
int g_frames = 0;
int g_renders = 0;
HGE* g_hge = nullptr;
bool FrameFunc() { ++g_frames; return false; }
bool RenderFunc() { ++g_renders; return false; }

// Gives a test its own folder, a parent window and an engine that is configured but not started; a
// test calls System_Initiate itself after changing what it needs. `host_` is a member, so it is in
// place before SetUp makes a window and still there when TearDown destroys it.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("hgecore_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder may be left from a crashed run that had the same process id.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Relative names such as "img.png" and the log file are looked up from this folder, so it is
    // set before the engine is created.
    SetProgramFolder(dir_.string());
    parent_ = hgetest::MakeParentWindow(64, 48);
    hge_ = g_hge = hgeCreate(HGE_VERSION);
    hge_->System_SetStateHwnd(HGE_HWNDPARENT, parent_);
    hge_->System_SetStateString(HGE_LOGFILE, "HgeEngine.log");
    // Sound stays off unless a test turns it on before System_Initiate.
    hge_->System_SetStateBool(HGE_USESOUND, false);
    hge_->System_SetStateFunc(HGE_FRAMEFUNC, FrameFunc);
    hge_->System_SetStateFunc(HGE_RENDERFUNC, RenderFunc);
    g_frames = g_renders = 0;
  }
  // The engine goes before the parent, since its window is a child of that one, and the folder
  // last, since the log lies in it.
  void TearDown() override {
    hge_->System_Shutdown();
    hge_->Release();
    DestroyWindow(parent_);
    fs::remove_all(dir_);
  }
  std::string Log() const { return ReadAll(dir_ / "HgeEngine.log"); }
  // There must have been a scene first: the back buffer pointer is not checked here.
  std::uint32_t Pixel(int x, int y) const { return hgecore::BackBuffer()->At(x, y); }
  // Sound on through the mixer's capture sink, and a 0.2 s tone loaded.
  HEFFECT StartWithTone() {
    // With the capture sink the test draws the mixed samples itself through Render, so how far a
    // tone has played depends on those calls and not on real time.
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    hge_->System_SetStateBool(HGE_USESOUND, true);
    if (!hge_->System_Initiate()) {
      // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
      // handle; the caller checks for 0 instead.
      ADD_FAILURE() << "the engine did not start";
      return 0;
    }
    // The temporary stream closes at the end of this statement, so the file is complete when
    // Effect_Load looks at its first bytes.
    std::ofstream(dir_ / "ding.wav", std::ios::binary) << WavTone(0.2);
    return hge_->Effect_Load("ding.wav");
  }

  hgetest::TestHost host_;
  fs::path dir_;
  HWND parent_ = nullptr;
  HGE* hge_ = nullptr;
};

::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want, int tolerance = 2) {
  // Compares blue, green and red and leaves out alpha, which is why the expected colours can be
  // written without it. The tolerance takes up rounding in the blending.
  for (int shift : {0, 8, 16}) {
    int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(g - w) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "got %08X, want %08X", got, want);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// An upright quad with its corners clockwise from the top left, the whole texture across it and
// one colour at all four corners. A `tex` of 0 draws it untextured.
hgeQuad QuadAt(float x, float y, float w, float h, HTEXTURE tex, int blend, DWORD col) {
  hgeQuad q{};
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, col, us[i], vs[i]};
  q.tex = tex;
  q.blend = blend;
  return q;
}

TEST_F(EngineTest, InitiateMakesAChildOfTheParentsSizeAndWritesTheLog) {
  EXPECT_FALSE(hge_->System_Start()) << "no window before System_Initiate";
  ASSERT_TRUE(hge_->System_Initiate());
  HWND w = hge_->System_GetStateHwnd(HGE_HWND);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetParent(w), parent_);
  // The back buffer takes the window's size at the next scene.
  auto scene = [&] {
    // A failed ASSERT inside a lambda leaves the lambda and not the test, so the checks after the
    // call still run.
    ASSERT_TRUE(hge_->Gfx_BeginScene());
    hge_->Gfx_EndScene();
  };
  EXPECT_EQ(hge_->System_GetStateInt(HGE_SCREENWIDTH), 64);
  EXPECT_EQ(hge_->System_GetStateInt(HGE_SCREENHEIGHT), 48);
  scene();
  ASSERT_NE(hgecore::BackBuffer(), nullptr);
  EXPECT_EQ(hgecore::BackBuffer()->width, 64);
  EXPECT_EQ(hgecore::BackBuffer()->height, 48);
  hge_->System_Log("Script %s, line %d", "a.res", 3);
  std::string log = Log();
  EXPECT_NE(log.find("Init done."), std::string::npos) << log;
  EXPECT_NE(log.find("Script a.res, line 3\n"), std::string::npos) << log;

  // Two resizes come before one scene, first larger and then smaller than the start, and the
  // buffer must end up at the last size, 40 x 30.
  MoveWindow(w, 0, 0, 100, 90, TRUE);
  MoveWindow(w, 0, 0, 40, 30, TRUE);
  EXPECT_EQ(hge_->System_GetStateInt(HGE_SCREENWIDTH), 40);
  scene();
  EXPECT_EQ(hgecore::BackBuffer()->width, 40);
  EXPECT_EQ(hgecore::BackBuffer()->height, 30);
}

TEST_F(EngineTest, InitiateFailsAndLogsWhenTheParentIsGone) {
  // A handle that was once valid but whose window is destroyed, put in place of the parent that
  // SetUp gave.
  HWND gone = hgetest::MakeParentWindow(10, 10);
  DestroyWindow(gone);
  hge_->System_SetStateHwnd(HGE_HWNDPARENT, gone);
  EXPECT_FALSE(hge_->System_Initiate());
  // A failed start leaves no half-made engine window to be found.
  EXPECT_EQ(hge_->System_GetStateHwnd(HGE_HWND), nullptr);
  EXPECT_NE(Log().find("Error: "), std::string::npos);
}

TEST_F(EngineTest, StartRunsExactlyOneFrameUnderAParent) {
  ASSERT_TRUE(hge_->System_Initiate());
  EXPECT_TRUE(hge_->System_Start());
  EXPECT_EQ(g_frames, 1);
  EXPECT_EQ(g_renders, 1);
  // Under a parent, System_Start returns after its frame, so the owner of the window calls it
  // again for the next; the count goes up by one a call.
  EXPECT_TRUE(hge_->System_Start());
  EXPECT_EQ(g_frames, 2);
  // Without a frame function there is nothing to run, and the start is refused although the engine
  // is initiated.
  hge_->System_SetStateFunc(HGE_FRAMEFUNC, nullptr);
  EXPECT_FALSE(hge_->System_Start());
}

TEST_F(EngineTest, TimerDeltaFollowsTheProjectClock) {
  ASSERT_TRUE(hge_->System_Initiate());
  // The virtual clock stands still unless moved, so the delta is exact: 25 ms gives 0.025, and a
  // second start with no move between gives 0.
  host_.Advance(25);
  hge_->System_Start();
  EXPECT_FLOAT_EQ(hge_->Timer_GetDelta(), 0.025f);
  hge_->System_Start();
  EXPECT_FLOAT_EQ(hge_->Timer_GetDelta(), 0.0f);
}

TEST_F(EngineTest, BlendModesGiveTheExpectedPixels) {
  ASSERT_TRUE(hge_->System_Initiate());
  // One blend of a single-coloured texture over a cleared background. For "alpha blend", texel
  // alpha 0x80 is 128 of 255: red gives 255 * 128 / 255 = 0x80 and the blue behind keeps 255 * 127
  // / 255 = 0x7F, so 0x80007F.
  struct Case {
    const char* what;
    std::uint32_t background, texel;
    DWORD vertex;
    int blend;
    std::uint32_t want;
  };
  // Adding leaves the background whole, so blue stays 0x80 beside the new red 0x80. Multiplying
  // takes 0x80 * 0x80 / 255 to 0x40 in green, and colour adding takes 0x40 + 0x10 to 0x50 in red.
  const Case cases[] = {
      {"alpha blend", 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, BLEND_COLORMUL | BLEND_ALPHABLEND, 0x80007F},
      {"alpha add", 0xFF000080, 0x80FF0000, 0xFFFFFFFF, BLEND_COLORMUL | BLEND_ALPHAADD, 0x800080},
      {"colour multiplied", 0xFF000000, 0xFF808080, 0xFFFF8000, BLEND_COLORMUL | BLEND_ALPHABLEND, 0x804000},
      {"colour added", 0xFF000000, 0xFF404040, 0xFF102030, BLEND_COLORADD | BLEND_ALPHABLEND, 0x506070},
      {"vertex alpha halves", 0xFF000000, 0xFFFFFFFF, 0x80FFFFFF, BLEND_DEFAULT, 0x808080},
      {"z-write changes nothing", 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, BLEND_DEFAULT | BLEND_ZWRITE, 0x80007F},
  };
  for (const Case& c : cases) {
    HTEXTURE tex = hge_->Texture_Create(4, 4);
    DWORD* px = hge_->Texture_Lock(tex, false);
    ASSERT_NE(px, nullptr);
    // All 16 texels are alike, so stretching the 4 x 4 texture over 16 x 16 pixels cannot change
    // the result.
    for (int i = 0; i < 16; ++i) px[i] = c.texel;
    hge_->Texture_Unlock(tex);
    ASSERT_TRUE(hge_->Gfx_BeginScene());
    hge_->Gfx_Clear(c.background);
    // The quad covers 8 to 24 both ways: (12, 12) lies inside it and (4, 4) outside.
    hgeQuad q = QuadAt(8, 8, 16, 16, tex, c.blend, c.vertex);
    hge_->Gfx_RenderQuad(&q);
    hge_->Gfx_EndScene();
    EXPECT_TRUE(Near(Pixel(12, 12), c.want)) << c.what;
    EXPECT_TRUE(Near(Pixel(4, 4), c.background)) << c.what << ": outside the quad";
    hge_->Texture_Free(tex);
  }
}

TEST_F(EngineTest, PerVertexColourAndRotation) {
  ASSERT_TRUE(hge_->System_Initiate());
  ASSERT_TRUE(hge_->Gfx_BeginScene());
  hge_->Gfx_Clear(0xFF000000);
  // An untextured 40 x 10 bar turned a quarter turn about (32, 24): 10 wide, 40 high.
  hgeQuad q = QuadAt(0, 0, 40, 10, 0, BLEND_DEFAULT, 0xFF00FF00);
  const float c = std::cos(1.5707964f), s = std::sin(1.5707964f);
  // Turns the bar about its own centre (20, 5) and moves that to (32, 24). Corner (0, 0) becomes
  // about (37, 4) and (40, 10) becomes (27, 44), so the bar covers x 27 to 37 and y 4 to 44.
  for (hgeVertex& v : q.v) {
    float x = v.x - 20, y = v.y - 5;
    v.x = x * c - y * s + 32;
    v.y = x * s + y * c + 24;
  }
  hge_->Gfx_RenderQuad(&q);
  hge_->Gfx_EndScene();
  EXPECT_TRUE(Near(Pixel(32, 8), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(32, 40), 0x00FF00));
  // These two points would be green had the bar been moved without being turned, as it would then
  // span x 12 to 52.
  EXPECT_TRUE(Near(Pixel(20, 24), 0x000000));
  EXPECT_TRUE(Near(Pixel(44, 24), 0x000000));
  // The engine window shows the scene.
  HDC dc = GetDC(parent_);
  // GetPixel gives red in the low byte, unlike the back buffer; pure green reads the same in both
  // orders.
  EXPECT_EQ(GetPixel(dc, 32, 24) & 0xFFFFFF, 0x00FF00u);
  ReleaseDC(parent_, dc);
}

TEST_F(EngineTest, TheWindowIsShownAgainWhereTheSceneChanged) {
  ASSERT_TRUE(hge_->System_Initiate());
  HTEXTURE tex = hge_->Texture_Create(4, 4);
  auto paint = [&](std::uint32_t texel) {
    DWORD* px = hge_->Texture_Lock(tex, false);
    ASSERT_NE(px, nullptr);
    for (int i = 0; i < 16; ++i) px[i] = texel;
    hge_->Texture_Unlock(tex);
  };
  paint(0xFFFF0000);
  const hgeQuad left = QuadAt(4, 4, 8, 8, tex, BLEND_DEFAULT, 0xFFFFFFFF);
  const hgeQuad right = QuadAt(40, 30, 8, 8, tex, BLEND_DEFAULT, 0xFFFFFFFF);
  const hgeQuad moved = QuadAt(44, 30, 8, 8, tex, BLEND_DEFAULT, 0xFFFFFFFF);
  const hgeQuad tinted = QuadAt(40, 30, 8, 8, tex, BLEND_DEFAULT, 0xFF00FFFF);
  // The steps run in order, and the area expected of one depends on the scene that the step before
  // it left.
  struct Step {
    const char* what;
    std::vector<hgeQuad> quads;
    std::function<void()> before;
    RECT want;  // shown again; empty: no present
  };
  const RECT none{0, 0, 0, 0};
  // The expected area is the box round what changed, old place and new, with one pixel more on
  // each side. The quad moved from x 40..48 to 44..52 at y 30..38 gives 39, 29, 53, 39. In the
  // last step the second copy of `left` counts as a change too, so the box reaches from 3, 3 to
  // 49, 39.
  const Step steps[] = {
      {"first scene", {left, right}, nullptr, RECT{0, 0, 64, 48}},
      {"the same scene", {left, right}, nullptr, none},
      {"a quad moved", {left, moved}, nullptr, RECT{39, 29, 53, 39}},
      {"a quad tinted", {left, tinted}, nullptr, RECT{39, 29, 53, 39}},
      {"a texture drawn anew", {left, tinted}, [&] { paint(0xFF00FF00); }, RECT{3, 3, 49, 39}},
      {"a quad taken away", {left}, nullptr, RECT{39, 29, 49, 39}},
      {"a quad added", {left, left, right}, nullptr, RECT{3, 3, 49, 39}},
  };
  for (const Step& step : steps) {
    // The texture is written outside the scene while the quads stay the same, so the change has to
    // be noticed from the texture's content.
    if (step.before) step.before();
    // Drops the presents of earlier steps, so that what is counted below belongs to this scene.
    host_.presents.clear();
    ASSERT_TRUE(hge_->Gfx_BeginScene());
    hge_->Gfx_Clear(0xFF000080);
    for (const hgeQuad& q : step.quads) hge_->Gfx_RenderQuad(&q);
    hge_->Gfx_EndScene();
    // Has the pending paint handled now, without a message loop, so a present has reached the host
    // before it is checked.
    UpdateWindow(parent_);
    if (step.want.right == 0) {
      EXPECT_TRUE(host_.presents.empty()) << step.what;
    } else {
      ASSERT_EQ(host_.presents.size(), 1u) << step.what;
      const RECT& got = host_.presents[0];
      EXPECT_EQ(std::tie(got.left, got.top, got.right, got.bottom),
                std::tie(step.want.left, step.want.top, step.want.right, step.want.bottom))
          << step.what;
    }
    // Nothing stale: what the window shows is the scene.
    const gdi::Surface& back = *hgecore::BackBuffer();
    ASSERT_EQ(host_.picture.width, back.width);
    ASSERT_EQ(host_.picture.height, back.height);
    // The area alone could be right with wrong pixels in it. The host copies just the presented
    // part over its old picture, so a change left out of that area shows here as a difference.
    EXPECT_EQ(host_.picture.pixels, back.pixels) << step.what;
  }
}

// A scene is drawn only where it differs from the last one; whatever
// crosses that box (turned, scaled, colour-added quads, a texture written
// during the scene), the picture is the one the whole scene gives.
TEST_F(EngineTest, ASceneDrawnWhereItChangedIsTheWholeScenesPicture) {
  ASSERT_TRUE(hge_->System_Initiate());
  HTEXTURE sheet = hge_->Texture_Create(16, 16), layer = hge_->Texture_Create(16, 16);
  DWORD* px = hge_->Texture_Lock(sheet, false);
  ASSERT_NE(px, nullptr);
  // Texels differ in colour, and one in three is part transparent, so a shifted or twice-blended
  // texel shows. Texel 1 is 0xFF010307 and texel 3 is 0x70030915.
  for (DWORD i = 0; i < 256; ++i) px[i] = ((i % 3 ? 0xFFu : 0x70u) << 24) | (i * 0x010307u & 0xFFFFFFu);
  hge_->Texture_Unlock(sheet);
  auto turned = [](hgeQuad q, float angle) {
    // The midpoint of two opposite corners is the centre; the quad comes in by value, so the
    // caller's is left as it was.
    const float cx = (q.v[0].x + q.v[2].x) / 2, cy = (q.v[0].y + q.v[2].y) / 2;
    const float c = std::cos(angle), s = std::sin(angle);
    for (hgeVertex& v : q.v) {
      const float x = v.x - cx, y = v.y - cy;
      v.x = x * c - y * s + cx;
      v.y = x * s + y * c + cy;
    }
    return q;
  };
  struct Frame {
    const char* what;
    DWORD clock;        // a small quad's tint, where the changes are
    bool added;         // a colour-added quad across it
    bool smooth;        // texture filter
    DWORD layerShade;   // written into a texture between two draws of it
  };
  auto shade = [&](DWORD colour) {
    DWORD* l = hge_->Texture_Lock(layer, false);
    ASSERT_NE(l, nullptr);
    // Every fifth texel is fully transparent, so what lies beneath the layer counts in the picture
    // too.
    for (int i = 0; i < 256; ++i) l[i] = i % 5 ? colour : 0;
    hge_->Texture_Unlock(layer);
  };
  // Draws one scene from back to front: backdrop, layer, turned card, optional glow, clock. With a
  // `layerShade`, the layer is filled with `layerBefore`, drawn, rewritten in mid-scene and drawn
  // again in the same place, so both contents have a part in the result.
  auto draw = [&](const Frame& f, DWORD layerBefore = 0xFF00FF00) {
    hge_->System_SetStateBool(HGE_TEXTUREFILTER, f.smooth);
    if (f.layerShade) shade(layerBefore);
    ASSERT_TRUE(hge_->Gfx_BeginScene());
    hge_->Gfx_Clear(0xFF102030);
    hgeQuad back = QuadAt(0, 0, 64, 48, sheet, BLEND_DEFAULT, 0xFFFFFFFF);
    hge_->Gfx_RenderQuad(&back);
    hgeQuad kept = QuadAt(20, 12, 16, 16, layer, BLEND_DEFAULT, 0xFFFFFFFF);
    if (f.layerShade) {
      hge_->Gfx_RenderQuad(&kept);
      shade(f.layerShade);
    }
    hge_->Gfx_RenderQuad(&kept);
    // The part-transparent card and the glow both overlap the clock quad at x 30..36, y 20..26, so
    // a redraw limited to the clock must blend them again correctly within its box.
    const hgeQuad card = turned(QuadAt(18, 10, 24, 30, sheet, BLEND_DEFAULT, 0xC0FFFFFF), 0.4f);
    hge_->Gfx_RenderQuad(&card);
    if (f.added) {
      const hgeQuad glow = QuadAt(26, 16, 14, 14, sheet, BLEND_COLORADD | BLEND_ALPHAADD, 0x80402000);
      hge_->Gfx_RenderQuad(&glow);
    }
    const hgeQuad clock = QuadAt(30, 20, 6, 6, sheet, BLEND_DEFAULT, f.clock);
    hge_->Gfx_RenderQuad(&clock);
    hge_->Gfx_EndScene();
  };
  // The order matters: the first draw of a frame follows a draw of the frame before it, so mostly
  // small differences are left to redraw.
  const Frame frames[] = {
      {"first", 0xFFFF8080, false, false, 0},
      {"the clock moves", 0xFF80FF80, false, false, 0},
      {"a colour-added quad comes", 0xFF80FF80, true, false, 0},
      {"the clock moves under it", 0xFF8080FF, true, false, 0},
      {"smooth texels", 0xFF8080FF, true, true, 0},
      {"the clock moves, smooth", 0xFFFFFFFF, true, true, 0},
      {"a texture written in the scene", 0xFFFFFFFF, true, true, 0x80FF0000},
      {"the clock moves after it", 0xFFFF8080, false, false, 0x80FF0000},
  };
  for (const Frame& f : frames) {
    draw(f);
    // A copy, because the scenes that follow draw over the same buffer.
    const std::vector<std::uint32_t> drawn(hgecore::BackBuffer()->pixels.begin(), hgecore::BackBuffer()->pixels.end());
    // The same scene after one that shares nothing with it: drawn whole.
    ASSERT_TRUE(hge_->Gfx_BeginScene());
    hge_->Gfx_Clear(0xFF000000);
    hge_->Gfx_EndScene();
    draw(f);
    const std::vector<std::uint32_t> whole(hgecore::BackBuffer()->pixels.begin(), hgecore::BackBuffer()->pixels.end());
    EXPECT_EQ(drawn, whole) << f.what;
    if (f.layerShade) {
      // What was drawn before the texture changed keeps its old pixels.
      draw(f, 0xFF0000FF);
      // Had the engine used the texture's last content for both draws, this picture would equal
      // `whole`; that it differs shows the first draw had its effect.
      const std::vector<std::uint32_t> other(hgecore::BackBuffer()->pixels.begin(),
                                             hgecore::BackBuffer()->pixels.end());
      EXPECT_NE(other, whole) << f.what;
    }
  }
  hge_->System_SetStateBool(HGE_TEXTUREFILTER, false);
}

TEST_F(EngineTest, TextureIsFoundInAPackBeforeTheDisk) {
  ASSERT_TRUE(hge_->System_Initiate());
  // The width tells where a picture came from: 2 on the disk, 3 in the pack.
  std::ofstream(dir_ / "img.png", std::ios::binary) << PngOf(0xFFFF0000, 2, 2, dir_ / "red.tmp");
  std::string green = PngOf(0xFF00FF00, 3, 2, dir_ / "green.tmp");
  fs::create_directories(dir_ / "res" / "Game");
  ASSERT_TRUE(hgecore::WritePack((dir_ / "res/Game/a.paq").string(), "Pw3x9kQz", {{"img.png", green}}));
  // Lies beside the pack to show that the listing keeps to the mask.
  std::ofstream(dir_ / "res/Game/notes.txt") << "not a pack";

  auto widthOfLoaded = [&] {
    HTEXTURE t = hge_->Texture_Load("img.png", 0, false);
    int w = hge_->Texture_GetWidth(t);
    hge_->Texture_Free(t);
    return w;
  };
  EXPECT_EQ(widthOfLoaded(), 2) << "disk only";

  std::vector<std::string> listed;
  // A call with a mask begins the listing and calls without one carry it on until null.
  for (const char* n = hge_->Resource_EnumFiles("res\\Game\\*.paq"); n; n = hge_->Resource_EnumFiles()) listed.push_back(n);
  EXPECT_EQ(listed, std::vector<std::string>{"a.paq"});

  std::string packPath = std::string(hge_->Resource_MakePath()) + "res\\Game\\a.paq";
  // Attaching succeeds even with a wrong password; the mistake comes out when an entry is read,
  // and the search then goes on to the disk.
  ASSERT_TRUE(hge_->Resource_AttachPack(packPath.c_str(), "WrongPw1"));
  EXPECT_EQ(widthOfLoaded(), 2) << "a wrong password falls back to the disk";
  // Detached first, so the width below can be credited to the pack with the right password.
  hge_->Resource_RemoveAllPacks();
  ASSERT_TRUE(hge_->Resource_AttachPack(packPath.c_str(), "Pw3x9kQz"));
  EXPECT_EQ(widthOfLoaded(), 3) << "the pack first";
  DWORD size = 0;
  void* raw = hge_->Resource_Load("IMG.PNG", &size);
  ASSERT_NE(raw, nullptr) << "pack names match without case";
  EXPECT_EQ(size, green.size());
  hge_->Resource_Free(raw);
  hge_->Resource_RemoveAllPacks();
  // With the pack gone the same name leads to the disk file again.
  EXPECT_EQ(widthOfLoaded(), 2);
  EXPECT_EQ(hge_->Resource_Load("missing.png"), nullptr);
}

// The cipher byte by byte as the ZIP format describes it, with a CRC table
// of its own.
struct ByteCipher {
  std::uint32_t k[3] = {0x12345678u, 0x23456789u, 0x34567890u};
  static std::uint32_t Crc(std::uint32_t c, std::uint8_t b) {
    c ^= b;
    // One byte of the reflected CRC-32, bit by bit, without the inversion before and after that a
    // whole checksum has; the cipher uses the bare step.
    for (int i = 0; i < 8; ++i) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    return c;
  }
  void Update(std::uint8_t b) {
    // The order is part of the cipher: the second key takes the low byte of the new first key, and
    // the third takes the top byte of the new second.
    k[0] = Crc(k[0], b);
    k[1] = (k[1] + (k[0] & 0xFF)) * 134775813u + 1;
    k[2] = Crc(k[2], static_cast<std::uint8_t>(k[1] >> 24));
  }
  std::uint8_t Pad() const {
    // `t` is at most 0xFFFF, so the product still fits in 32 bits.
    const std::uint32_t t = (k[2] | 2) & 0xFFFF;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
  }
  explicit ByteCipher(const std::string& password) {
    for (char c : password) Update(static_cast<std::uint8_t>(c));
  }
  std::uint8_t Encrypt(std::uint8_t plain) {
    const auto c = static_cast<std::uint8_t>(plain ^ Pad());
    // The keys move on by the plain byte, after the pad for this byte was taken. A decrypting side
    // must therefore recover the plain byte before it can update.
    Update(plain);
    return c;
  }
};

TEST(PackCipher, DecryptsAsTheByteWiseCipherAtAnyLengthAndSplit) {
  std::vector<std::uint8_t> plain(203);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 131 + (i >> 3));
  // Lengths on both sides of 8 and 16, an empty input, and a long odd one, to catch mistakes at
  // block edges and in the remainder.
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 17u, 64u, 203u}) {
    ByteCipher enc("Pw3x9kQz");
    std::vector<std::uint8_t> data(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::uint8_t& b : data) b = enc.Encrypt(b);
    for (std::size_t split : {0u, 1u, 3u, 12u, 13u, 100u}) {
      if (split > length) continue;
      // Decrypt works in place, so each split begins with a fresh copy and a cipher with fresh
      // keys.
      std::vector<std::uint8_t> out = data;
      hgecore::PackCipher cipher("Pw3x9kQz");
      cipher.Decrypt(out.data(), split);  // a piece at an odd offset, then the rest
      cipher.Decrypt(out.data() + split, length - split);
      EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin())) << "length " << length << " split " << split;
      // Equal keys at the end mean that a further piece would decrypt correctly as well, which the
      // bytes compared above cannot show.
      EXPECT_EQ(std::tie(cipher.key0, cipher.key1, cipher.key2), std::tie(enc.k[0], enc.k[1], enc.k[2]));
    }
  }
}

// Stored and deflated entries, an empty one and a long one read back as
// written, and their first bytes tell a sound; a damaged entry or a wrong
// password reads nothing.
TEST_F(EngineTest, PackEntriesReadBackWholeAndDamagedOnesAreRefused) {
  audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
  hge_->System_SetStateBool(HGE_USESOUND, true);
  ASSERT_TRUE(hge_->System_Initiate());
  std::string text, noise;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  // Long and of odd length, and of the kind WritePack stores without deflating because of its
  // "png" ending; "notes.txt" takes the deflated way.
  for (int i = 0; i < 70001; ++i) noise.push_back(static_cast<char>((i * 7919) >> 5 ^ i));
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"notes.txt", text}, {"pic.png", noise}, {"empty.ini", ""}, {"odd.png", "abc"},
      {"ding.wav", WavTone(0.1)}, {"text.mp3", "not a sound"}};
  const std::string pack = (dir_ / "a.paq").string();
  ASSERT_TRUE(hgecore::WritePack(pack, "Pw3x9kQz", entries));
  auto load = [&](const char* name) {
    DWORD size = 0;
    void* raw = hge_->Resource_Load(name, &size);
    // An optional keeps an empty entry, which loads as "", apart from a refused one, which gives
    // nullopt.
    std::optional<std::string> got;
    if (raw) got = std::string(static_cast<const char*>(raw), size);
    hge_->Resource_Free(raw);
    return got;
  };
  ASSERT_TRUE(hge_->Resource_AttachPack(pack.c_str(), "Pw3x9kQz"));
  for (const auto& [name, data] : entries) EXPECT_EQ(load(name.c_str()), data) << name;
  const HEFFECT ding = hge_->Effect_Load("ding.wav");
  // The load looks at the entry's first bytes alone; the play after it reads and decodes the whole
  // entry out of the pack.
  EXPECT_NE(ding, 0u);
  EXPECT_NE(hge_->Effect_Play(ding), 0u);
  // Refused for its content, although its name ends in "mp3".
  EXPECT_EQ(hge_->Effect_Load("text.mp3"), 0u);
  hge_->Resource_RemoveAllPacks();

  // The password differs in its last letter. The empty entry must be refused as well, not taken
  // for a good read of nothing.
  ASSERT_TRUE(hge_->Resource_AttachPack(pack.c_str(), "Pw3x9kQy"));
  for (const auto& [name, data] : entries) EXPECT_EQ(load(name.c_str()), std::nullopt) << name;
  EXPECT_EQ(hge_->Effect_Load("ding.wav"), 0u);
  hge_->Resource_RemoveAllPacks();

  // One byte of the long stored entry's data changed: its CRC no longer holds.
  ASSERT_TRUE(hgecore::WritePack(pack, "Pw3x9kQz", {{"pic.png", noise}}));
  std::string bytes = ReadAll(pack);
  // The pack holds one stored entry of 70001 bytes with small headers round it, so the middle of
  // the file is sure to lie in the entry's data.
  bytes[bytes.size() / 2] ^= 0x10;
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_TRUE(hge_->Resource_AttachPack(pack.c_str(), "Pw3x9kQz"));
  EXPECT_EQ(load("pic.png"), std::nullopt);
}

TEST_F(EngineTest, InputComesFromTheWindowsMessagesAndLastsOneFrame) {
  ASSERT_TRUE(hge_->System_Initiate());
  HWND w = hge_->System_GetStateHwnd(HGE_HWND);
  SendMessage(w, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
  // A button message carries a position of its own, and the later one, (11, 21), is what the
  // engine reports.
  SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(11, 21));
  SendMessage(w, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessage(w, WM_CHAR, 'a', 0);
  // The wheel distance is in the high word in units of 120 a notch, so 240 reads as 2.
  SendMessage(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
  float x = 0, y = 0;
  hge_->Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 21);
  EXPECT_TRUE(hge_->Input_IsMouseOver());
  EXPECT_TRUE(hge_->Input_KeyDown(HGEK_LBUTTON));
  EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_LBUTTON));
  EXPECT_TRUE(hge_->Input_KeyDown(HGEK_ESCAPE));
  EXPECT_EQ(hge_->Input_GetKey(), HGEK_ESCAPE);
  EXPECT_EQ(hge_->Input_GetChar(), 'a');
  EXPECT_EQ(hge_->Input_GetMouseWheel(), 2);
  hge_->System_Start();  // the frame sees it; afterwards it is gone
  EXPECT_FALSE(hge_->Input_KeyDown(HGEK_LBUTTON));
  // Pressed events end with the frame, but the held state lasts until the button-up message.
  EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_LBUTTON)) << "still held";
  EXPECT_EQ(hge_->Input_GetKey(), 0);
  EXPECT_EQ(hge_->Input_GetMouseWheel(), 0);
  SendMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
  EXPECT_TRUE(hge_->Input_KeyUp(HGEK_LBUTTON));
  EXPECT_FALSE(hge_->Input_GetKeyState(HGEK_LBUTTON));
  SendMessage(w, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(hge_->Input_IsMouseOver());
  // Codes below and above the key range answer false instead of reading outside the key table.
  EXPECT_FALSE(hge_->Input_KeyDown(-1));
  EXPECT_FALSE(hge_->Input_KeyDown(1000));
}

TEST_F(EngineTest, PlayedEffectIsHeardInTheCaptureSink) {
  audio::Mixer& mixer = audio::Mixer::Shared();
  HEFFECT eff = StartWithTone();
  ASSERT_NE(eff, 0u);
  // Room for 2048 stereo frames, left and right in turn; Render counts frames, not samples.
  std::vector<std::int16_t> out(2 * 2048);
  mixer.Render(out.data(), 2048);
  auto energy = [&] {
    long long e = 0;
    for (std::int16_t v : out) e += std::abs(v);
    return e;
  };
  EXPECT_EQ(energy(), 0) << "silent before playing";
  HCHANNEL ch = hge_->Effect_PlayEx(eff, 100, 0, 1.0f, false);
  ASSERT_NE(ch, 0u);
  EXPECT_TRUE(hge_->Channel_IsPlaying(ch));
  mixer.Render(out.data(), 2048);
  // A low bar for a tone with a peak of 12000: it needs an average of about 24 over the 4096
  // samples.
  EXPECT_GT(energy(), 100000);
  // The position has moved because Render took samples from the voice.
  EXPECT_GT(hge_->Channel_GetPos(ch), 0.0);
  hge_->Channel_Stop(ch);
  EXPECT_FALSE(hge_->Channel_IsPlaying(ch));
  hge_->Effect_Free(eff);
  EXPECT_EQ(hge_->Effect_Play(eff), 0u) << "a freed effect plays nothing";
  EXPECT_EQ(hge_->Effect_Load("missing.wav"), 0u);
}

// A channel stopped, among all stopped, or played out frees its mixer voice
// (the last at the next channel call), and answers after as a stopped one
// that nothing brings back.
TEST_F(EngineTest, StoppedAndPlayedOutChannelsFreeTheirVoices) {
  audio::Mixer& mixer = audio::Mixer::Shared();
  const HEFFECT eff = StartWithTone();
  ASSERT_NE(eff, 0u);
  std::vector<std::int16_t> out(2 * 2048);
  // Each case ends two channels in its own way; the checks after that are the same for all three.
  const struct {
    const char* how;
    std::function<void(HCHANNEL, HCHANNEL)> end;
  } cases[] = {
      {"each stopped", [&](HCHANNEL a, HCHANNEL b) {
         hge_->Channel_Stop(a);
         hge_->Channel_Stop(b);
       }},
      {"all stopped, one paused", [&](HCHANNEL a, HCHANNEL) {
         hge_->Channel_Pause(a);
         hge_->Channel_StopAll();
       }},
      {"played out", [&](HCHANNEL, HCHANNEL) {
         // Five renders make 10240 frames, more than the 0.2 s tone lasts at output rates below
         // 51200 Hz.
         for (int i = 0; i < 5; ++i) mixer.Render(out.data(), 2048);
         // The number need not name a channel, but it must not be 0, which returns before the
         // sweep.
         hge_->Channel_IsPlaying(0xFFFF);  // any channel call sweeps
       }},
  };
  for (const auto& c : cases) {
    // The mixer is shared by the whole process, so the count is compared with what it was and not
    // with zero.
    const std::size_t before = mixer.VoiceCount();
    const HCHANNEL a = hge_->Effect_Play(eff), b = hge_->Effect_PlayEx(eff, 50, 0, 1.0f, false);
    ASSERT_TRUE(a && b) << c.how;
    EXPECT_EQ(mixer.VoiceCount(), before + 2) << c.how;
    c.end(a, b);
    EXPECT_EQ(mixer.VoiceCount(), before) << c.how;
    for (HCHANNEL ch : {a, b}) {
      // Calls that would bring back a voice still held by the mixer; on a channel let go they must
      // do nothing.
      hge_->Channel_SetPos(ch, 0.0);
      hge_->Channel_Resume(ch);
      hge_->Channel_SetVolume(ch, 100);
      EXPECT_FALSE(hge_->Channel_IsPlaying(ch)) << c.how;
      EXPECT_EQ(hge_->Channel_GetPos(ch), -1.0) << c.how;
    }
    mixer.Render(out.data(), 2048);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; })) << c.how;
  }
  // Looped, so it cannot play out and be swept for that reason during the checks.
  const HCHANNEL kept = hge_->Effect_PlayEx(eff, 100, 0, 1.0f, true);
  mixer.Render(out.data(), 2048);
  hge_->Channel_Pause(kept);
  // This sweep must pass over the voice: SweepVoices lets go of one that is neither playing nor
  // paused.
  hge_->Channel_IsPlaying(0xFFFF);
  EXPECT_GT(hge_->Channel_GetPos(kept), 0.0) << "a paused channel is kept";
  hge_->Channel_Resume(kept);
  EXPECT_TRUE(hge_->Channel_IsPlaying(kept));
  hge_->Channel_Stop(kept);
}

// An effect file is read and decoded when first played: one that does not
// decode, or is gone by then, plays nothing and says so then; a file that is
// no sound is refused at once.
TEST_F(EngineTest, EffectsThatAreNoSoundAreRefusedAndBrokenOnesPlayNothing) {
  hge_->System_SetStateString(HGE_LOGFILE, "HgeEngine.log");
  hge_->System_SetStateBool(HGE_USESOUND, true);
  ASSERT_TRUE(hge_->System_Initiate());
  // The four bytes pass as an MPEG frame header, so the load accepts them, but no audio follows.
  // The length 4 is given because the last byte is zero and would otherwise end the string.
  std::ofstream(dir_ / "broken.mp3", std::ios::binary) << std::string("\xFF\xFB\x90\x00", 4) << std::string(64, 'x');
  // Forty bytes end just after the "data" tag, before its size, so the head looks like a WAV file
  // but there is nothing to decode.
  std::ofstream(dir_ / "broken.wav", std::ios::binary) << WavTone(0.2).substr(0, 40);
  std::ofstream(dir_ / "gone.wav", std::ios::binary) << WavTone(0.2);
  std::ofstream(dir_ / "text.mp3", std::ios::binary) << "not a sound at all";
  EXPECT_EQ(hge_->Effect_Load("text.mp3"), 0u);
  // Loaded while the file is there and played after it is removed, which shows that the load keeps
  // no samples.
  HEFFECT gone = hge_->Effect_Load("gone.wav");
  ASSERT_NE(gone, 0u);
  std::filesystem::remove(dir_ / "gone.wav");
  for (const char* name : {"broken.mp3", "broken.wav", "gone.wav"}) {
    HEFFECT broken = name == std::string("gone.wav") ? gone : hge_->Effect_Load(name);
    ASSERT_NE(broken, 0u) << name;
    EXPECT_EQ(hge_->Effect_Play(broken), 0u) << name;
    EXPECT_NE(Log().find(std::string("Can't decode sound: ") + name), std::string::npos) << Log();
    // The first play used up the one attempt: DecodeEffect has cleared `unread` and holds no data,
    // so it fails at once without reading the file again.
    EXPECT_EQ(hge_->Effect_Play(broken), 0u) << name << " stays silent";
  }
}

TEST_F(EngineTest, TextureLockCoversTheImageAndRejectsBadRequests) {
  ASSERT_TRUE(hge_->System_Initiate());
  EXPECT_EQ(hge_->Texture_Lock(12345), nullptr);
  HTEXTURE t = hge_->Texture_Create(5, 3);
  EXPECT_EQ(hge_->Texture_GetWidth(t), 5);
  EXPECT_EQ(hge_->Texture_GetHeight(t, true), 3);
  DWORD* p = hge_->Texture_Lock(t, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(hge_->Texture_Lock(t, false), nullptr) << "locked once at a time";
  hge_->Texture_Unlock(t);
  // Columns run from 0 to 4, so a left edge of 5 is the first one outside.
  EXPECT_EQ(hge_->Texture_Lock(t, true, 5, 0), nullptr) << "outside the texture";
  EXPECT_EQ(hge_->Texture_Create(-1, 4), 0u);
  hge_->Texture_Free(t);
  // A freed handle answers 0, as an unknown one does, rather than the old width.
  EXPECT_EQ(hge_->Texture_GetWidth(t), 0);
  std::ofstream(dir_ / "junk.png") << "not an image";
  EXPECT_EQ(hge_->Texture_Load("junk.png"), 0u);
}

// A PNG gives its size at load and its pixels when first used; one whose
// header is sound but whose data is not loads at its size and shows nothing.
TEST_F(EngineTest, PngPixelsAreDecodedOnFirstUse) {
  ASSERT_TRUE(hge_->System_Initiate());
  const std::string green = PngOf(0xFF00FF00, 3, 2, dir_ / "green.tmp");
  // A PNG's signature and header chunk take 33 bytes, so a cut at 40 keeps the size readable but
  // loses the pixel data.
  for (const auto& [file, bytes, pixel] : {std::tuple{"whole.png", green, 0xFF00FF00u},
                                           std::tuple{"cut.png", green.substr(0, 40), 0u}}) {
    std::ofstream(dir_ / file, std::ios::binary) << bytes;
    HTEXTURE t = hge_->Texture_Load(file, 0, false);
    ASSERT_NE(t, 0u) << file;
    EXPECT_EQ(hge_->Texture_GetWidth(t), 3) << file;
    EXPECT_EQ(hge_->Texture_GetHeight(t), 2) << file;
    // The lock is the first use and brings on the decoding. It succeeds for the cut file too, with
    // pixels of 0.
    DWORD* p = hge_->Texture_Lock(t, true);
    ASSERT_NE(p, nullptr) << file;
    // Index 5 is the last pixel of the 3 x 2 picture, so the whole of it must have been decoded,
    // with rows lying 3 apart.
    EXPECT_EQ(p[5], pixel) << file;
    hge_->Texture_Unlock(t);
    hge_->Texture_Free(t);
  }
}

}  // namespace
