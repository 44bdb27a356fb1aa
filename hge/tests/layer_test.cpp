// Sprites, animations, the GUI, glyph and bitmap fonts, the string table,
// meshes and particles, and the resource manager over a script on disk.

#include <cmath>
#include <functional>

#include "hge/layer/HgeEffects.h"
#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeObjects.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeSprite.h"
#include "hge/layer/HgeStillLayer.h"
#include "hge/layer/HgeText.h"
#include "hge/testing/LayerFixture.h"
#include "platform/hgecore/drawing.h"

namespace hge {
namespace {

using hgetest::LayerTest;

// The first `count` texels of `tex`, all `colour`.
void FillTexture(HGE* hge, HTEXTURE tex, int count, DWORD colour) {
  // Texels are filled as one contiguous run, so a caller covering a whole texture passes width
  // times height, such as 256 for 16 by 16. The count is not checked against the texture's size,
  // and the unlock has to follow before the texture is drawn.
  DWORD* px = hge->Texture_Lock(tex, false);
  std::fill(px, px + count, colour);
  hge->Texture_Unlock(tex);
}

TEST_F(LayerTest, AnimationModesStepThroughTheirFrames) {
  struct Case {
    const char* what;
    int mode;
    std::vector<int> frames;  // after Play, then after each step
    bool playingAtEnd;
  };
  // In both ping-pong cases the end frames are not repeated at the turn: after 4 comes 3, and when
  // looping after 0 comes 1. A single ping-pong run ends only once it is back at 0, and a single
  // forward or reverse run holds its last frame while further updates arrive.
  const Case cases[] = {
      {"forward loop", HGEANIM_FWD | HGEANIM_LOOP, {0, 1, 2, 3, 4, 0, 1}, true},
      {"forward once", HGEANIM_FWD | HGEANIM_NOLOOP, {0, 1, 2, 3, 4, 4, 4}, false},
      {"ping-pong loop", HGEANIM_PINGPONG | HGEANIM_LOOP, {0, 1, 2, 3, 4, 3, 2, 1, 0, 1}, true},
      {"ping-pong once", HGEANIM_PINGPONG, {0, 1, 2, 3, 4, 3, 2, 1, 0, 0}, false},
      {"reverse loop", HGEANIM_REV | HGEANIM_LOOP, {4, 3, 2, 1, 0, 4}, true},
      {"reverse once", HGEANIM_REV, {4, 3, 2, 1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh animation of 5 frames at 10 frames a second, so that one 0.1 s update
    // is worth exactly one step.
    CHgeAnimation anim(0, 5, 10.0f, 0, 0, 8, 8);
    anim.SetMode(c.mode);
    anim.Play();
    // Half a second would be five steps if it counted. The frame read after it must still be the
    // first of the mode, which is 4 for the reverse cases.
    anim.Update(0.5f);  // the first update only starts the clock
    std::vector<int> seen{anim.GetFrame()};
    // Starts at 1 because entry 0 was taken above, after the update that started the clock.
    for (std::size_t i = 1; i < c.frames.size(); ++i) {
      anim.Update(0.1f);
      seen.push_back(anim.GetFrame());
    }
    EXPECT_EQ(seen, c.frames) << c.what;
    EXPECT_EQ(anim.IsPlaying(), c.playingAtEnd) << c.what;
  }
}

// When the frame shown next changes: what a scene asks its next frame for.
TEST_F(LayerTest, AnAnimationSaysWhenItsFrameNextChanges) {
  CHgeAnimation anim(0, 4, 8.0f, 0, 0, 8, 8);  // a step each 125 ms
  anim.SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
  // The wrapper is asked for the time while the animation itself is updated, so it has to read the
  // animation's current state rather than a copy from Attach.
  CHgeAnimationObject shown;
  shown.Attach(&anim);
  anim.Play();
  EXPECT_EQ(shown.MsToNextFrame(), 0u) << "not started: the next update starts it";
  // Two steps long, yet it only starts the clock: frame 0 still has its full 125 ms ahead. The
  // times used here are sums of powers of two, so floats hold them exactly and the rounding checks
  // are not blurred.
  anim.Update(0.25f);
  EXPECT_EQ(shown.MsToNextFrame(), 125u);
  // 62.5 ms of the 125 are gone and 62.5 remain, which is reported as 63. Rounding down would wake
  // a scene just before the change.
  anim.Update(0.0625f);
  EXPECT_EQ(shown.MsToNextFrame(), 63u) << "rounded up";
  // The total is now 156.25 ms, so frame 1 has been up for 31.25 ms and 93.75 are left, given as
  // 94.
  anim.Update(0.09375f);
  EXPECT_EQ(anim.GetFrame(), 1);
  EXPECT_EQ(shown.MsToNextFrame(), 94u);
  // Eight steps are more than the two that lead from frame 1 to frame 3, so the run is certainly
  // over. INFINITE then means that no time needs waiting for.
  for (int i = 0; i < 8; ++i) anim.Update(0.125f);
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(shown.MsToNextFrame(), INFINITE) << "played to its end";
  shown.Attach(nullptr);
  EXPECT_EQ(shown.MsToNextFrame(), INFINITE);
}

TEST_F(LayerTest, AnimationFramesRunAlongRowsAndSurviveAZeroWidth) {
  // The frame origins are read back from the first corner's texture coordinates, which are
  // fractions of the texture. Multiplying by 50 and 40 turns them into texels again, and lround
  // takes off float error; it returns long, hence the L in the expected pairs.
  HTEXTURE tex = hge_->Texture_Create(50, 40);
  CHgeAnimation anim(tex, 6, 10.0f, 20, 0, 10, 10);
  auto frameAt = [&](int n) {
    anim.SetFrame(n);
    return std::make_pair(std::lround(anim.Quad().v[0].tx * 50), std::lround(anim.Quad().v[0].ty * 40));
  };
  // Frames are 10 wide and start at x = 20, so the first row holds 20, 30 and 40 before the 50
  // texels run out. Frames 3 to 5 follow at 0, 10 and 20 in the row at y = 10.
  EXPECT_EQ(frameAt(0), std::make_pair(20L, 0L));
  EXPECT_EQ(frameAt(2), std::make_pair(40L, 0L));
  EXPECT_EQ(frameAt(3), std::make_pair(0L, 10L)) << "the next row starts at x = 0";
  EXPECT_EQ(frameAt(4), std::make_pair(10L, 10L));
  EXPECT_EQ(frameAt(-1), frameAt(5)) << "negative frames wrap";
  CHgeAnimation flat(tex, 3, 10.0f, 0, 0, 0, 10);
  flat.SetFrame(2);  // no division by a zero frame width
  EXPECT_EQ(flat.GetFrame(), 2);
  // A frame of 80 is wider than the 50 texel texture, so not even one column fits. Selecting a
  // frame must still work when the count of columns comes to zero.
  CHgeAnimation wide(tex, 3, 10.0f, 0, 0, 80, 10);
  wide.SetFrame(2);
  EXPECT_EQ(wide.GetFrame(), 2);
  hge_->Texture_Free(tex);
}

TEST_F(LayerTest, SpriteFlipMovesTheHotSpotOnlyWhenAsked) {
  HTEXTURE tex = hge_->Texture_Create(64, 64);
  CHgeSprite s(tex, 0, 0, 32, 16);
  s.SetHotSpot(4, 2);
  // The left and right texture edges are noted before any flip; a horizontal flip shows as these
  // two values trading places while the corners themselves stay put.
  float u0 = s.Quad().v[0].tx, u1 = s.Quad().v[1].tx;
  s.SetFlip(true, false, true);
  float hx, hy;
  s.GetHotSpot(&hx, &hy);
  EXPECT_EQ(hx, 4);
  EXPECT_EQ(s.Quad().v[0].tx, u1) << "texture flipped horizontally";
  EXPECT_EQ(s.Quad().v[1].tx, u0);
  s.SetFlip(false, false, false);
  s.GetHotSpot(&hx, &hy);
  EXPECT_EQ(hx, 28) << "width - x";
  EXPECT_EQ(hy, 2);
  EXPECT_EQ(s.Quad().v[0].tx, u0);

  // With the hot spot at the corner the quad begins exactly at the draw position, so the 32 by 16
  // sprite at twice its size must end at 10 + 64 and 10 + 32.
  s.SetHotSpot(0, 0);
  s.RenderEx(10, 10, 0, 2.0f, 0.0f);  // a vertical scale of 0 takes the horizontal one
  EXPECT_EQ(s.Quad().v[2].x, 10 + 64);
  EXPECT_EQ(s.Quad().v[2].y, 10 + 32);
  hge_->Texture_Free(tex);
}

TEST_F(LayerTest, SpriteDrawsItsTexturePixels) {
  HTEXTURE tex = hge_->Texture_Create(8, 8);
  DWORD* px = hge_->Texture_Lock(tex, false);
  // Every row is red in columns 0 to 3 and blue in columns 4 to 7, so a wrong source rectangle
  // shows up as a wrong colour.
  for (int i = 0; i < 64; ++i) px[i] = (i % 8) < 4 ? 0xFFFF0000u : 0xFF0000FFu;
  hge_->Texture_Unlock(tex);
  CHgeSprite s(tex, 4, 0, 4, 8);  // the blue half only
  hge_->Gfx_BeginScene();
  hge_->Gfx_Clear(0xFF000000);
  s.Render(20, 20);
  hge_->Gfx_EndScene();
  // The sprite is 4 wide and covers columns 20 to 23. Column 21 must be blue, while 25 lies past
  // its right edge and keeps the clear colour.
  EXPECT_EQ(Pixel(21, 21), 0x0000FFu);
  EXPECT_EQ(Pixel(25, 21), 0x000000u);
  hge_->Texture_Free(tex);
}

// A part is kept once it has drawn the same for the settle time, however
// many frames that took. A kept part shows what its texture held when it was
// kept, so a texture changed under it tells whether it is drawn anew. A part
// of one quad alone is drawn as it is, never copied.
TEST_F(LayerTest, StillLayerKeepsAPartThatStayedTheSameForItsSettleTime) {
  HTEXTURE tex = hge_->Texture_Create(16, 16);
  auto paint = [&](DWORD colour) { FillTexture(hge_, tex, 256, colour); };
  CHgeSprite s(tex, 0, 0, 16, 16);
  CHgeStillLayer layer;
  // The lambda below captures this by reference, so clearing it later turns the same frame into
  // one with a single quad.
  bool two = true;
  auto frame = [&](float x) {
    hge_->Gfx_BeginScene();
    hge_->Gfx_Clear(0xFF000000);
    layer.Begin();
    s.Render(x, 10);
    if (two) s.Render(x, 40);
    layer.End();
    hge_->Gfx_EndScene();
    // The sample lies 5 texels inside the first quad and moves with x, so a shifted frame is still
    // read on the sprite.
    return Pixel(static_cast<int>(x) + 5, 15);
  };
  paint(0xFFFF0000u);
  // The host clock is not advanced here, so 300 equal frames add no settle time. Repainting the
  // texture after them then shows whether the part was kept too early.
  for (int i = 0; i < 300; ++i) frame(10);
  host_.Advance(CHgeStillLayer::kSettleMs - 10);
  paint(0xFF00FF00u);
  EXPECT_EQ(frame(10), 0x00FF00u) << "not kept before its time, however many frames";
  // This completes the settle time exactly. The next frame is the one that gets kept, so green is
  // what must remain after the texture turns blue.
  host_.Advance(10);
  EXPECT_EQ(frame(10), 0x00FF00u);
  paint(0xFF0000FFu);
  EXPECT_EQ(frame(10), 0x00FF00u) << "kept as it was";
  EXPECT_EQ(frame(11), 0x0000FFu) << "moved: drawn anew";
  two = false;
  // Each round waits a full settle time, which would be enough for two quads to be kept. That the
  // later red shows at once proves the single quad was left out.
  for (int i = 0; i < 2; ++i) {
    frame(10);
    host_.Advance(CHgeStillLayer::kSettleMs);
  }
  paint(0xFFFF0000u);
  EXPECT_EQ(frame(10), 0xFF0000u) << "one quad: drawn as it is";
  layer.Forget();
  hge_->Texture_Free(tex);
}

// Frames run with the drawing held (nobody sees them) only keep the time:
// the picture is composed by the next frame drawn, from what it draws.
TEST_F(LayerTest, StillLayerComposesOnTheFrameThatIsDrawn) {
  HTEXTURE tex = hge_->Texture_Create(16, 16);
  auto paint = [&](DWORD colour) { FillTexture(hge_, tex, 256, colour); };
  CHgeSprite s(tex, 0, 0, 16, 16);
  CHgeStillLayer layer;
  auto frame = [&](bool held) {
    // Holding wraps the whole scene and is lifted before the pixel is read, so that neither the
    // read nor the next frame is affected by it.
    hgecore::HoldDrawing(held);
    hge_->Gfx_BeginScene();
    // The clear colour is not black, so that a gap in the kept picture can be told from one that
    // was filled with opaque black.
    hge_->Gfx_Clear(0xFF203040);
    layer.Begin();
    s.Render(10, 10);
    s.Render(10, 40);
    layer.End();
    hge_->Gfx_EndScene();
    hgecore::HoldDrawing(false);
    return Pixel(15, 15);
  };
  paint(0xFFFF0000u);
  frame(false);
  host_.Advance(CHgeStillLayer::kSettleMs);
  paint(0xFF00FF00u);
  // The settle time has already passed when this held frame runs over a green texture. If the
  // picture were composed here, the next drawn frame would show green instead of blue.
  frame(true);
  paint(0xFF0000FFu);
  EXPECT_EQ(frame(false), 0x0000FFu) << "kept from the drawn frame, not the held one";
  paint(0xFFFF0000u);
  EXPECT_EQ(frame(false), 0x0000FFu) << "kept";
  // The quads cover rows 10 to 25 and 40 to 55, so row 33 belongs to neither. It must let this
  // frame's clear colour through.
  EXPECT_EQ(Pixel(15, 33), 0x203040u) << "between the quads the picture is clear";
  layer.Forget();
  hge_->Texture_Free(tex);
}

// ---- GUI ----------------------------------------------------------------------------------
class GuiTest : public LayerTest {
 protected:
  void SetUp() override {
    // The base comes first because everything below needs its hge_.
    LayerTest::SetUp();
    // Four states side by side: normal red, pressed green, hover blue, disabled grey.
    tex_ = hge_->Texture_Create(64, 16);
    DWORD* px = hge_->Texture_Lock(tex_, false);
    const DWORD colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) px[y * 64 + x] = colours[x / 16];
    hge_->Texture_Unlock(tex_);
    window_ = hge_->System_GetStateHwnd(HGE_HWND);
  }
  void TearDown() override {
    // The fixture's own members are destroyed only after TearDown has returned. Resetting the GUI
    // here makes it go while its texture and the engine still exist, and for the same reason the
    // base is torn down last.
    gui_.reset();
    hge_->Texture_Free(tex_);
    LayerTest::TearDown();
  }
  CHgeGuiButton* AddButton(int id, float x, float y) {
    // Only the rectangle of the first state is given; the button finds the other three in the
    // strips to its right. The caller gets a plain pointer for looking at the control and must not
    // delete it.
    auto* b = new CHgeGuiButton(tagHgeButtonDesc{id, 0, 0, 16, 16, tex_, 0, 0});
    gui_->AddControl(b);
    gui_->MoveControl(id, x, y);
    return b;
  }
  // One frame: the GUI sees the input sent before it.
  int Frame() {
    // The result is taken before the engine loop runs, so it answers the messages sent since the
    // last call. A test that sends input has to call this before it can expect any change in the
    // controls.
    int fired = gui_->Update(0.01f);
    hge_->System_SetStateFunc(HGE_FRAMEFUNC, [] { return false; });
    hge_->System_Start();
    return fired;
  }
  // SendMessage returns only after the window procedure has handled the message, so the input is
  // in place when the next frame begins.
  void Mouse(UINT msg, int x, int y) { SendMessage(window_, msg, 0, MAKELPARAM(x, y)); }
  int Click(int x, int y) {
    Mouse(WM_MOUSEMOVE, x, y);
    Mouse(WM_LBUTTONDOWN, x, y);
    int down = Frame();
    Mouse(WM_LBUTTONUP, x, y);
    // Press and release results are packed into one number: 2 means nothing fired on the press and
    // button 2 on the release, while a button 2 firing on the press would give 2000. This stays
    // readable for ids below 1000.
    return down * 1000 + Frame();
  }

  // Made together with the fixture and therefore before SetUp has run.
  std::unique_ptr<CHgeGui> gui_ = std::make_unique<CHgeGui>();
  HTEXTURE tex_ = 0;
  HWND window_ = nullptr;
};

TEST_F(GuiTest, ButtonFiresOnReleaseAndTheLaterOfTwoTakesTheClick) {
  EXPECT_EQ(Frame(), 0) << "no controls";
  // Button 1 covers 0 to 15 and button 2 covers 8 to 23 both ways, so (10, 10) lies in both and
  // (2, 2) in the first alone.
  AddButton(1, 0, 0);
  AddButton(2, 8, 8);
  EXPECT_EQ(Click(10, 10), 2) << "fires on release only, the one added later";
  EXPECT_EQ(Click(2, 2), 1);
  EXPECT_EQ(Click(100, 100), 0);
}

TEST_F(GuiTest, PressedButtonStaysLockedUntilRelease) {
  AddButton(1, 0, 0);
  Mouse(WM_MOUSEMOVE, 5, 5);
  Mouse(WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(Frame(), 0);
  // Far outside the 16 by 16 button, and with a frame run there, so the lock has to outlast an
  // update without the mouse over the control.
  Mouse(WM_MOUSEMOVE, 150, 100);
  EXPECT_EQ(Frame(), 0);
  Mouse(WM_LBUTTONUP, 150, 100);
  EXPECT_EQ(Frame(), 1) << "released outside: the locked button fires";
  EXPECT_EQ(Click(150, 100), 0) << "unlocked afterwards";
}

TEST_F(GuiTest, HiddenAndDisabledButtonsTakeNoClicks) {
  CHgeGuiButton* b = AddButton(3, 0, 0);
  gui_->ShowControl(3, false);
  EXPECT_EQ(Click(5, 5), 0) << "hidden";
  // Shown again before it is disabled, so that the next click can fail only because of the
  // disabling.
  gui_->ShowControl(3, true);
  gui_->EnableControl(3, false);
  EXPECT_EQ(Click(5, 5), 0) << "disabled";
  gui_->EnableControl(99, true);  // nobody has that id
  EXPECT_FALSE(b->bEnabled);

  hge_->Gfx_BeginScene();
  gui_->Render();
  hge_->Gfx_EndScene();
  EXPECT_EQ(Pixel(5, 5), 0x808080u) << "the disabled sprite";
  gui_->EnableControl(3, true);
  // The hover state is set by the GUI's update and not by drawing, so the move needs a frame
  // before the render.
  Mouse(WM_MOUSEMOVE, 5, 5);
  Frame();
  hge_->Gfx_BeginScene();
  gui_->Render();
  hge_->Gfx_EndScene();
  EXPECT_EQ(Pixel(5, 5), 0x0000FFu) << "hover";
  EXPECT_EQ(Click(5, 5), 3);
}

TEST_F(GuiTest, ButtonObjectDrivesItsControlThroughTheGui) {
  CHgeButtonObject wrapper;
  // The wrapper must know its GUI before it is given a control. The button is not added to gui_
  // here, yet gui_ reports its clicks, so SetControl is what puts it there.
  wrapper.Attach(gui_.get());
  wrapper.SetControl(new CHgeGuiButton(tagHgeButtonDesc{4, 0, 0, 16, 16, tex_, 0, 0}));
  wrapper.Move(40, 40);
  EXPECT_EQ(Click(45, 45), 4);
  wrapper.Enable(false);
  EXPECT_FALSE(wrapper.IsEnabled());
  EXPECT_EQ(Click(45, 45), 0);
}

// ---- fonts and texts ---------------------------------------------------------------------
// The back buffer after one scene on black that `f` draws.
auto DrawScene(HGE* hge, const std::function<void()>& f) {
  // The plain auto return type drops any reference, so each caller holds its own pixels and can
  // compare two scenes although they share one back buffer.
  hge->Gfx_BeginScene();
  hge->Gfx_Clear(0xFF000000);
  f();
  hge->Gfx_EndScene();
  return hgecore::BackBuffer()->pixels;
}

TEST_F(LayerTest, GlyphFontMeasuresOnItsGrid) {
  CHgeGlyphFont font("\xCB\xCE\xCC\xE5", 12);  // the Song face, in GBK
  // At size 12 a Latin cell is 6 wide and a Chinese one 12, which gives 12 for two letters and 24
  // for two Chinese characters.
  EXPECT_EQ(font.GetTextSize(L"AB").cx, 12);
  EXPECT_EQ(font.GetTextSize(L"AB").cy, 12);
  EXPECT_EQ(font.GetTextSize(L"\x4E2D\x6587").cx, 24);
  EXPECT_EQ(font.GetTextSize(L"A\nB").cy, 24);
  EXPECT_EQ(font.GetTextSize(L"A\r\nB").cy, 36) << "CR LF moves two lines";
  // The second cell begins at 6, so x = 7 falls into B.
  EXPECT_EQ(font.GetCharAtPos(L"AB", 7, 5), L'B');
  EXPECT_EQ(font.GetCharAtPos(L"AB", 0, 5), 0) << "the cell's left edge is outside it";
  // Each letter now takes 6 + 2, and the spacing after the last one counts too: 2 * 8 = 16.
  font.SetCharSpacing(2);
  EXPECT_EQ(font.GetTextSize(L"AB").cx, 16) << "spacing after every character";
  font.GetTextSize(L"\xFFFF");
  EXPECT_FALSE(font.IsCached(0xFFFF));
}

TEST_F(LayerTest, GlyphTextIsCentredAndCachedOnce) {
  CHgeGlyphFont font("Arial", 10);
  // Eight cells of 5 make 40, so (100 - 40) / 2 = 30 is added to 10.7. The text lands on column
  // 40, with the fraction dropped, as the direct drawing below confirms.
  auto centred = DrawScene(hge_, [&] { DrawGlyphText(&font, "ABCDEFGH", 10.7f, 20, 0xFFFFFFFF, 100); });
  int cached = font.CachedCount();
  EXPECT_GT(cached, 0);
  auto direct = DrawScene(hge_, [&] { font.Render(40, 20, L"ABCDEFGH"); });
  EXPECT_EQ(centred, direct) << "a 40-wide text in 100 starts 30 right of x";
  EXPECT_EQ(font.CachedCount(), cached) << "no new textures the second time";
  // Two black pictures would be equal as well, so at least one pixel has to be lit for the
  // comparison to mean anything.
  bool lit = false;
  for (std::uint32_t p : direct) lit |= (p & 0xFFFFFF) != 0;
  EXPECT_TRUE(lit);
}

TEST_F(LayerTest, GlyphTextIsFittedToItsBox) {
  CHgeGlyphFont font("\xCB\xCE\xCC\xE5", 10);  // Latin cells 5 wide, Chinese 10
  struct Case {
    const wchar_t* text;
    float width;
    const wchar_t* shown;
  };
  // The two dots take 10. In a box of 60 that leaves 50, or ten letters; in one of 45 it leaves
  // 35, enough for three Chinese characters of 10 but not for a fourth.
  const Case cases[] = {
      {L"ABCD", 20, L"ABCD"},                              // fits exactly
      {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 60, L"ABCDEFGHIJ.."},  // cut, the mark inside the box
      {L"\x4E2D\x6587\x4E2D\x6587\x4E2D\x6587", 45, L"\x4E2D\x6587\x4E2D.."},  // whole characters only
      {L"ABCDEFGH", 9, L""},                               // not even the mark fits
      {L"ABCDEFGH", 0, L"ABCDEFGH"},                       // no box
  };
  for (const Case& c : cases) EXPECT_EQ(FitGlyphText(&font, c.text, c.width), c.shown) << c.width;

  // Drawn: a long name stays inside its box, centred as the cut text.
  auto fitted = DrawScene(hge_, [&] { DrawGlyphText(&font, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 20, 0xFFFFFFFF, 60); });
  // Ten letters and two dots fill the box of 60 completely, so centring adds nothing and the text
  // starts at x = 10.
  EXPECT_EQ(fitted, DrawScene(hge_, [&] { font.Render(10, 20, L"ABCDEFGHIJ.."); }));
  const int width = hgecore::BackBuffer()->width;
  // The remainder of the index by the width is the pixel's column. Starting at -1 makes an empty
  // picture fail the lower bound, and the box from 10 covers columns up to 69.
  int rightmost = -1;
  for (std::size_t i = 0; i < fitted.size(); ++i)
    if ((fitted[i] & 0xFFFFFF) != 0) rightmost = std::max(rightmost, static_cast<int>(i) % width);
  EXPECT_GE(rightmost, 10);
  EXPECT_LT(rightmost, 70) << "lit right of the box";
}

TEST_F(LayerTest, BitmapFontReadsItsFileAndAligns) {
  WritePng("fonts/f.png", 64, 16, 0xFFFFFFFF);
  Write("fonts/f.fnt",
        "[HGEFONT]\nBitmap = f.png\nChar=41,0,0,31,12,0,0\nChar=\"?\",32,0,6,10,1,2\nChar=\"B\",40,0,5,14,0,0\n");
  // The bitmap is named without a folder in the file and is looked for beside it. Character codes
  // there are hexadecimal, so 41 is 'A'.
  CHgeBitmapFont font("fonts\\f.fnt");
  ASSERT_NE(font.GetTexture(), 0u);
  // The tallest glyph decides, here B with 14.
  EXPECT_EQ(font.GetHeight(), 14);
  EXPECT_EQ(font.GetStringWidth("A"), 31);
  // The '?' glyph counts 1 before it, 6 for itself and 2 after it, 9 in all.
  EXPECT_EQ(font.GetStringWidth("Z"), 9) << "a missing glyph counts as '?'";
  EXPECT_EQ(font.GetStringWidth("AB\nBBBBBBBB"), 40);
  EXPECT_EQ(font.GetStringWidth("AB\nBBBBBBBB", false), 36);
  hge_->Gfx_BeginScene();
  font.Render(100, 0, HGETEXT_CENTER, "A");
  // A sprite's quad keeps the place where it was last drawn, so the pen position can be read from
  // it: 100 - 16 = 84.
  EXPECT_EQ(font.GetSprite('A')->Quad().v[0].x, 84) << "half of 31 rounds to 16";
  font.Render(50, 0, HGETEXT_LEFT, "Z");
  EXPECT_EQ(font.GetSprite('?')->Quad().v[0].x, 51) << "'?' in its place, after its spacing";
  hge_->Gfx_EndScene();

  // The space after the header is enough to make the file unreadable as a font. The object still
  // exists, without glyphs.
  Write("bad.fnt", "[HGEFONT] \nChar=41,0,0,1,1,0,0\n");
  CHgeBitmapFont bad("bad.fnt");
  EXPECT_EQ(bad.GetSprite('A'), nullptr);
  EXPECT_NE(Log().find("Font bad.fnt has incorrect format."), std::string::npos);
}

TEST_F(LayerTest, StringTableJoinsLinesAndLogsAFormatError) {
  Write("config.cfg", "[HGESTRINGTABLE]\ntitle = \"Two\n   lines\"\ntitle = \"newer\"\n");
  CHgeStringTable table("config.cfg");
  EXPECT_STREQ(table.GetString("title"), "newer") << "newest first";
  // The line without an equals sign stops the reading, but the entry before it stays. Its line
  // break and the indentation after it have become one space.
  Write("old.cfg", "[HGESTRINGTABLE]\ntitle = \"Two\n   lines\"\nbroken \"x\"");
  CHgeStringTable old("old.cfg");
  EXPECT_STREQ(old.GetString("title"), "Two lines");
  EXPECT_NE(Log().find("String table old.cfg has incorrect format."), std::string::npos);
  CHgeStringTable missing("none.cfg");
  EXPECT_EQ(missing.GetString("title"), nullptr);
}

TEST_F(LayerTest, MeshGridAndParticleSystemSetUp) {
  HTEXTURE tex = hge_->Texture_Create(128, 64);
  CHgeDistortionMesh mesh(2, 2);
  mesh.SetTexture(tex);
  // The 2 by 2 points enclose one cell as large as the rectangle, 64 by 32. In a 128 by 64 texture
  // its far corner is at 0.5 both ways.
  mesh.SetTextureRect(0, 0, 64, 32);
  mesh.Clear(0xFF00FF00, 0.5f);
  EXPECT_EQ(mesh.Vertex(1, 0).x, 64);
  EXPECT_EQ(mesh.Vertex(0, 1).y, 32);
  EXPECT_FLOAT_EQ(mesh.Vertex(1, 1).tx, 0.5f);
  EXPECT_FLOAT_EQ(mesh.Vertex(1, 1).ty, 0.5f);
  EXPECT_FLOAT_EQ(mesh.Vertex(0, 0).tx, 0.0f);
  EXPECT_EQ(mesh.Vertex(1, 1).col, 0xFF00FF00u);
  CHgeDistortionMesh line(1, 3);  // one column: no cells across
  // With a single column there is no cell width to divide by, and x stays 0. The three rows make
  // two cells of 16, so the last row is at 32.
  line.SetTextureRect(0, 0, 64, 32);
  EXPECT_EQ(line.Vertex(0, 2).x, 0);
  EXPECT_EQ(line.Vertex(0, 2).y, 32);
  hge_->Texture_Free(tex);

  // The sprite address points to no object. With the file missing it must be neither used nor
  // kept, and the description must be zeros rather than leftover memory.
  CHgeParticleSystem none("missing.psi", reinterpret_cast<CHgeSprite*>(0x10));
  EXPECT_EQ(none.GetSprite(), nullptr);
  for (std::size_t i = 0; i < CHgeParticleSystem::kDescriptionBytes; ++i) EXPECT_EQ(none.Description()[i], 0);
  Write("fire.psi", std::string(200, '\x07'));
  CHgeParticleSystem fire("fire.psi", nullptr);
  EXPECT_EQ(fire.Description()[124], 7);
  // A system that has been loaded but not started reads -2.
  EXPECT_EQ(fire.GetAge(), -2.0f);
}

// ---- resource manager ----------------------------------------------------------------------
TEST_F(LayerTest, ManagerCreatesObjectsOnFirstUseAndLogsScriptErrors) {
  WritePng("cards.png", 64, 32, 0xFFFF0000);
  Write("script.res",
        "Sprite card { texture = cards.png rect = 0, 0, 16, 16 hotspot = 8, 8 }\n"
        "Sprite card { }\n"
        "Sprite back : card { color = 80FFFFFF }\n"
        "Animation deal { texture = cards.png rect = 0, 0, 16, 16 frames = 4 }\n"
        "Button ok { id = 5 rect = 0, 16, 16, 16 texture = cards.png }\n"
        "Rect area { rect = 10, 20, 30, 40 }\n"
        "StringTable strings { filename = none.cfg }\n");
  CHgeResourceManager rm("script.res");
  EXPECT_NE(Log().find("script.res, line 2: Resource 'card' of the same type already has been defined."),
            std::string::npos)
      << Log();
  // Objects are looked up by type and name together, so a name declared as an animation gives null
  // when a sprite is asked for.
  CHgeSprite* card = rm.GetSprite("card");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(rm.GetSprite("card"), card) << "the same object every time";
  EXPECT_EQ(rm.Names(RES_TEXTURE).size(), 1u) << "the file became a texture record once";
  CHgeSprite* back = rm.GetSprite("back");
  ASSERT_NE(back, nullptr);
  // Only the colour differs in the derived sprite; its texture and its hot spot of 8 come from
  // card.
  EXPECT_EQ(back->GetColor(), 0x80FFFFFFu);
  EXPECT_EQ(back->GetTexture(), card->GetTexture());
  float hx, hy;
  back->GetHotSpot(&hx, &hy);
  EXPECT_EQ(hx, 8);
  EXPECT_EQ(rm.GetAnimation("deal")->GetFrames(), 4);
  tagHgeButtonDesc* ok = rm.GetButton("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->id, 5);
  EXPECT_EQ(ok->texture, card->GetTexture());
  // The script gives position and size, while the object holds corners: 10 + 30 = 40.
  EXPECT_EQ(rm.GetRect("area")->x2, 40);
  // The table's own file does not exist, and the manager still hands out an object, an empty one.
  EXPECT_NE(rm.GetStringTable("strings"), nullptr);
  EXPECT_EQ(rm.GetSprite("deal"), nullptr) << "another type's name";
  EXPECT_EQ(rm.GetFont("nothing"), nullptr);
  // A name without a record is tried as a file name. The first is not on disk and gives 0; the
  // second finds the texture already loaded for card.
  EXPECT_EQ(rm.GetTexture("missing.png"), 0u);
  EXPECT_EQ(rm.GetTexture("cards.png"), card->GetTexture());
}

}  // namespace
}  // namespace hge
