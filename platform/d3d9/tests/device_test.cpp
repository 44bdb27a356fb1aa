// The 3D device stand-in: sprites and point sprites drawn as SDL2's software
// renderer draws the same quads (within one level per channel), StretchRect
// in every format it keeps and its refusals, device creation and loss, and
// pictures, keys and text from D3DX.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/d3d9/d3dx9.h"
#include "platform/d3d9/testing.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"
#include "win/winbase.h"
#include "win/wingdi.h"
#include "win/winuser.h"

namespace {

namespace fs = std::filesystem;
// The device is made with a 0 by 0 back buffer, which in windowed mode takes the window's client
// size. The window is a borderless popup of kW by kH, so the back buffer is that size too, and the
// copies in Back and SetBack count on it.
constexpr int kW = 320, kH = 240;

// Corners run clockwise from the top left, as the two triangles in DrawWithSdl expect. u and v are
// fractions of the texture from 0 to 1, and colour is ARGB with alpha in the top byte.
struct Quad {
  float x[4], y[4], u[4], v[4];
  std::uint32_t colour;
};

// The quad drawn into `pixels` by SDL2's software renderer.
void DrawWithSdl(std::vector<std::uint32_t>& pixels, const gdi::Surface& texture, const Quad& q, SDL_BlendMode mode) {
  // The surface wraps the vector's own memory and copies nothing, so SDL draws straight into
  // `pixels`. The vector must hold kW * kH pixels and must not be resized before the surface is
  // freed.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture.width, texture.height);
  SDL_UpdateTexture(t, nullptr, texture.pixels.data(), texture.width * 4);
  SDL_SetTextureBlendMode(t, mode);
  SDL_Vertex v[4];
  // Direct3D packs the colour as one ARGB word while SDL_Color wants red, green, blue, alpha, so
  // each byte is shifted out by hand. 0xB3FFFFFF becomes {255, 255, 255, 0xB3}.
  for (int k = 0; k < 4; ++k)
    v[k] = SDL_Vertex{SDL_FPoint{q.x[k], q.y[k]},
                      SDL_Color{static_cast<Uint8>(q.colour >> 16), static_cast<Uint8>(q.colour >> 8),
                                static_cast<Uint8>(q.colour), static_cast<Uint8>(q.colour >> 24)},
                      SDL_FPoint{q.u[k], q.v[k]}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, t, v, 4, kIndices, 6);
  // SDL may queue geometry until a flush, so this makes sure the pixels are written before the
  // caller compares them. The texture then goes before the renderer that owns it, and the surface
  // last because the renderer draws into it.
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// Gives the largest difference in any one channel, alpha included, so a single bad pixel is enough
// to fail a check. 0xFF102030 against 0xFF122030 gives 2. `b` must be at least as long as `a`.
int Worst(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int sh = 0; sh < 32; sh += 8)
      most = std::max(most, std::abs(static_cast<int>((a[i] >> sh) & 0xFF) - static_cast<int>((b[i] >> sh) & 0xFF)));
  return most;
}

// A sheet of four 57 x 65 frames with soft edges and a gradient.
gdi::Surface Sheet() {
  gdi::Surface s(228, 65, 0);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Distance in pixels to the nearest edge of the pixel's own frame, so each frame has its own
      // soft border. Alpha goes 0, 80, 160 over the first three pixels and is 255 further in: x =
      // 58 is column 1 of the second frame and gets 80, away from the top and bottom.
      const int edge = std::min({x % 57, 56 - x % 57, y, 64 - y});
      const std::uint32_t a = edge < 3 ? 80u * static_cast<std::uint32_t>(edge) : 255u;
      // Blue is 0, 40, 80 or 120 by frame, so drawing from the wrong frame shows up as a colour
      // difference. Green reaches 64 * 3 = 192 at most and cannot spill into red.
      s.Row(y)[x] = a << 24 | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y * 3) << 8 |
                    static_cast<std::uint32_t>(40 * (x / 57));
    }
  return s;
}

// Gives each test its own host, resource folder, window and device. Tests put known pixels in the
// back buffer with SetBack, draw, then read the result with Back.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host is installed before the window is made and taken away at the very end of TearDown,
    // because host_ dies with the fixture and must not stay registered.
    wnd::SetHost(&host_);
    // The process number keeps test runs going on at the same time out of each other's folders.
    // Tests within one process reuse the name, which works because TearDown removes the folder.
    dir_ = fs::temp_directory_path() / ("d3d9_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "res" / "bitmap");
    SetResourceRoot((dir_ / "res").string());
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "D3d9Test";
    RegisterClass(&wc);
    window_ =
        CreateWindowEx(0, "D3d9Test", "d3d", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr, nullptr, nullptr, nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &params_, &device_),
              D3D_OK);
  }
  // Runs even when an ASSERT has ended the test early, so settings injected through d3d9test
  // cannot leak into the next test. The device is released before the IDirect3D9 and the window it
  // was made from.
  void TearDown() override {
    if (device_) device_->Release();
    d3d_->Release();
    DestroyWindow(window_);
    d3d9test::Reset();
    fs::remove_all(dir_);
    wnd::SetHost(nullptr);
  }
  // The number is the file name under the resource root, so a picture written as 403 is what
  // MAKEINTRESOURCE(403) loads. It has to be written before the load.
  void WritePicture(int id, const gdi::Surface& s) {
    gdi::SavePng(s, (dir_ / "res" / "bitmap" / (std::to_string(id) + ".png")).c_str());
  }
  // The back buffer's pixels, and a way to set them.
  std::vector<std::uint32_t> Back() {
    // GetBackBuffer adds a reference, which the Release below gives back. Locking works because
    // params_ asks for a lockable back buffer.
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(back->LockRect(&lr, nullptr, 0), D3D_OK);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
    // Copied row by row because a surface's pitch may be wider than kW * 4 bytes.
    for (int y = 0; y < kH; ++y)
      std::memcpy(&px[static_cast<std::size_t>(y) * kW], static_cast<char*>(lr.pBits) + y * lr.Pitch, kW * 4);
    back->UnlockRect();
    back->Release();
    return px;
  }
  // The reverse of Back: overwrites the whole back buffer, so earlier drawing does not show
  // through.
  void SetBack(const std::vector<std::uint32_t>& px) {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(back->LockRect(&lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < kH; ++y)
      std::memcpy(static_cast<char*>(lr.pBits) + y * lr.Pitch, &px[static_cast<std::size_t>(y) * kW], kW * 4);
    back->UnlockRect();
    back->Release();
  }
  // An opaque background that changes in both directions, so that blending at the wrong place or
  // strength changes the result. At the centre (160, 120) it is 0xFF605830, which leaves room for
  // added light in every colour channel.
  static std::vector<std::uint32_t> Pattern() {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        px[static_cast<std::size_t>(y) * kW + x] = 0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                                                   static_cast<std::uint32_t>((y * 5) & 0x7F) << 8 | 0x30u;
    return px;
  }

  host::HeadlessHost host_;
  fs::path dir_;
  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  // Zero width and height take the window's client size, and a null device window means the one
  // passed to CreateDevice. Windowed, with no depth buffer. Not const, because CreateDevice and
  // Reset take it by a pointer they may write through.
  D3DPRESENT_PARAMETERS params_{0,
                                0,
                                D3DFMT_X8R8G8B8,
                                1,
                                D3DMULTISAMPLE_NONE,
                                0,
                                D3DSWAPEFFECT_DISCARD,
                                nullptr,
                                TRUE,
                                FALSE,
                                D3DFMT_UNKNOWN,
                                D3DPRESENTFLAG_LOCKABLE_BACKBUFFER,
                                0,
                                0};
};

TEST_F(DeviceTest, SpritesDrawWhatTheSoftwareRendererDraws) {
  const gdi::Surface sheet = Sheet();
  WritePicture(403, sheet);
  IDirect3DTexture9* texture = nullptr;
  // The size is given outright because D3DX_DEFAULT may round it up to a power of two, and the
  // reference quad works out u and v against exactly 228 and 65.
  ASSERT_EQ(D3DXCreateTextureFromResourceEx(device_, nullptr, MAKEINTRESOURCE(403), 228, 65, 1, 0, D3DFMT_UNKNOWN,
                                            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  struct Case {
    RECT source;
    float x, y;
    D3DCOLOR colour;
  };
  const Case cases[] = {
      {{171, 0, 228, 65}, 40, 30, 0xFFFFFFFFu},       // the fourth frame
      {{0, 0, 57, 65}, 100.5f, 70.25f, 0xB3FFFFFFu},  // alpha 0.7, between pixels
      {{57, 10, 114, 50}, 200, 100, 0x80FFFF00u},     // tinted yellow, half alpha
      {{0, 0, 228, 65}, 150, 200, 0xFFFFFFFFu},       // reaching past the right and bottom edges
      {{0, 0, 57, 65}, -20, -30, 0x99FFFFFFu},        // and past the left and top
  };
  for (const Case& k : cases) {
    // Each case starts from a fresh background, so one sprite's blending does not feed into the
    // next comparison.
    const std::vector<std::uint32_t> background = Pattern();
    SetBack(background);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    const D3DXVECTOR3 centre(0, 0, 0), at(k.x, k.y, 0);
    ASSERT_EQ(sprite->Draw(texture, &k.source, &centre, &at, k.colour), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);
    std::vector<std::uint32_t> theirs = background;
    const float w = static_cast<float>(k.source.right - k.source.left),
                h = static_cast<float>(k.source.bottom - k.source.top);
    // Source pixels become texture fractions: the fourth frame, 171 to 228, gives u from 0.75 to
    // 1.
    const float u0 = k.source.left / 228.0f, u1 = k.source.right / 228.0f, v0 = k.source.top / 65.0f,
                v1 = k.source.bottom / 65.0f;
    DrawWithSdl(
        theirs, sheet,
        Quad{{k.x, k.x + w, k.x + w, k.x}, {k.y, k.y, k.y + h, k.y + h}, {u0, u1, u1, u0}, {v0, v0, v1, v1}, k.colour},
        SDL_BLENDMODE_BLEND);
    // One level of difference is allowed for rounding in the blend. The second check is needed
    // because two renderers that both drew nothing would also agree.
    const std::vector<std::uint32_t> ours = Back();
    EXPECT_LE(Worst(ours, theirs), 1) << "sprite at " << k.x << ", " << k.y;
    EXPECT_NE(ours, background);
  }
  // Drawing outside Begin and End is refused.
  EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
  sprite->Release();
  texture->Release();
}

// The burst's set-up: eye at (0, 0, -25), a quarter-turn field of view,
// points moved 10 deeper, scaled by distance, added to what is there.
TEST_F(DeviceTest, PointSpritesAreScaledAndAddedAsTheSoftwareRendererDrawsThem) {
  gdi::Surface particle(63, 63, 0);
  for (int y = 0; y < 63; ++y)
    for (int x = 0; x < 63; ++x) {
      const double d = std::hypot(x - 31, y - 31);
      // White with alpha falling in a straight line from 255 at the centre to 0 at 30 pixels out;
      // at distance 15 it is 127. Everything beyond is opaque black, the exact value passed below
      // as the colour key.
      particle.Row(y)[x] = d < 30 ? static_cast<std::uint32_t>(255 * (1 - d / 30)) << 24 | 0xFFFFFF : 0xFF000000u;
    }
  WritePicture(393, particle);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromResourceEx(device_, nullptr, MAKEINTRESOURCE(393), 63, 63, 1, 0, D3DFMT_UNKNOWN,
                                            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0xFF000000u, nullptr, nullptr,
                                            &texture),
            D3D_OK);
  // The key made the black corners transparent.
  D3DLOCKED_RECT lr{};
  ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
  EXPECT_EQ(static_cast<std::uint32_t*>(lr.pBits)[0], 0u);
  texture->UnlockRect(0);

  D3DXMATRIX view, projection, world;
  const D3DXVECTOR3 eye(0, 0, -25), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The aspect ratio is 1 although the back buffer is 4:3, so equal offsets in x and y come out
  // 4/3 as wide as high. The reference below therefore scales x by kW / 2 and y by kH / 2 with the
  // same cotangent.
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4, 1.0f, 1.0f, 100.0f);
  D3DXMatrixTranslation(&world, 0, 0, 10);
  device_->SetTransform(D3DTS_VIEW, &view);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  device_->SetTransform(D3DTS_WORLD, &world);
  // SetRenderState takes a DWORD, so float states are passed as their bit pattern. A plain cast
  // would turn 1.0f into the integer 1, which read back as a float is almost zero.
  auto f = [](float v) {
    DWORD d;
    std::memcpy(&d, &v, 4);
    return d;
  };
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  device_->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  device_->SetRenderState(D3DRS_POINTSIZE, f(1.0f));
  device_->SetRenderState(D3DRS_POINTSIZE_MIN, f(1.0f));
  // Direct3D scales a point to height * size * sqrt(1 / (A + B * D + C * D * D)), D being the
  // distance from the eye. With A and B zero and C one this is height / D, so the first point is
  // 240 / 35, about 6.9 pixels across.
  device_->SetRenderState(D3DRS_POINTSCALE_A, f(0));
  device_->SetRenderState(D3DRS_POINTSCALE_B, f(0));
  device_->SetRenderState(D3DRS_POINTSCALE_C, f(1.0f));

  // The layout has to match D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats, then the colour, 16 bytes
  // without padding. Its size is also the stride given to SetStreamSource.
  struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
  };
  const Vertex points[] = {{0, 0, 0, 0xFFFFFFFFu},
                           {3.5f, -2.2f, 4, 0xFFFF4000u},
                           {-9.7f, 6.1f, -3, 0xFF40C0FFu},
                           {12.4f, 9.3f, 1, 0xFF80FF80u}};
  IDirect3DVertexBuffer9* buffer = nullptr;
  // 32768 bytes hold 2048 vertices of 16 bytes. The draw of 100 points from vertex 2000 would end
  // at 2100 and so runs past the end.
  ASSERT_EQ(device_->CreateVertexBuffer(32768, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS,
                                        D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, &buffer, nullptr),
            D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(0, sizeof points, &data, D3DLOCK_DISCARD), D3D_OK);
  std::memcpy(data, points, sizeof points);
  // A locked buffer is not drawn.
  device_->SetStreamSource(0, buffer, 0, sizeof(Vertex));
  device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device_->SetTexture(0, texture);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_POINTLIST, 0, 4), D3DERR_INVALIDCALL);
  buffer->Unlock();

  const std::vector<std::uint32_t> background = Pattern();
  SetBack(background);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_POINTLIST, 0, 4), D3D_OK);
  // Past the buffer's end is refused.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_POINTLIST, 2000, 100), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->EndScene(), D3D_OK);

  // The same points worked out here: eye distance z + 35, screen size
  // height / distance.
  std::vector<std::uint32_t> theirs = background;
  // Applies the colour key by hand, since SDL gets the surface directly and not through D3DX.
  gdi::Surface keyed = particle;
  for (auto& px : keyed.pixels) px = px == 0xFF000000u ? 0 : px;
  // Cotangent of half the field of view, about 2.414; this is the scale the projection matrix
  // applies before dividing by depth.
  const float cot = 1 / std::tan(3.14159265f / 8);
  for (const Vertex& p : points) {
    const float depth = p.z + 35;
    // Projects to pixels, with y turned over because the screen grows downwards. The second point
    // (3.5, -2.2, 4) has depth 39 and lands near (194.7, 136.3).
    const float sx = (p.x * cot / depth + 1) * kW / 2, sy = (1 - p.y * cot / depth) * kH / 2;
    // The size goes by straight-line distance from the eye, not by depth, so points off the axis
    // are a little smaller. The second point is about 39.2 away, giving 240 / 39.2 = 6.1 pixels,
    // half of it on each side.
    const float half = kH / std::sqrt(p.x * p.x + p.y * p.y + depth * depth) / 2;
    DrawWithSdl(theirs, keyed,
                Quad{{sx - half, sx + half, sx + half, sx - half},
                     {sy - half, sy - half, sy + half, sy + half},
                     {0, 1, 1, 0},
                     {0, 0, 1, 1},
                     p.colour},
                SDL_BLENDMODE_ADD);
  }
  const std::vector<std::uint32_t> ours = Back();
  EXPECT_LE(Worst(ours, theirs), 1);
  // Added light: the centre of the first point is brighter in every channel.
  const std::size_t centre = static_cast<std::size_t>(kH / 2) * kW + kW / 2;
  // Alpha is left out of this check: the background is already at 255 there and cannot grow.
  for (int sh = 0; sh < 24; sh += 8) EXPECT_GT((ours[centre] >> sh) & 0xFF, (background[centre] >> sh) & 0xFF);

  // A Direct3D 9 device holds a reference to whatever is bound, so both are unbound before the
  // test gives up its own.
  device_->SetTexture(0, nullptr);
  device_->SetStreamSource(0, nullptr, 0, 0);
  buffer->Release();
  texture->Release();
}

TEST_F(DeviceTest, StretchRectCopiesInEveryFormatAndRefusesRectanglesOutside) {
  const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10, D3DFMT_R8G8B8,
                               D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,    D3DFMT_A4R4G4B4,
                               D3DFMT_X4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_L8};
  // Bytes per pixel, matched to `formats` by index; a format added to one list needs its entry at
  // the same place in the other.
  const int bytes[] = {4, 4, 4, 3, 2, 2, 2, 2, 2, 2, 1};
  for (std::size_t f = 0; f < std::size(formats); ++f) {
    IDirect3DSurface9 *a = nullptr, *b = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(40, 30, formats[f], D3DPOOL_DEFAULT, &a, nullptr), D3D_OK);
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(40, 30, formats[f], D3DPOOL_DEFAULT, &b, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(a->LockRect(&lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 40 * bytes[f]);
    // Neighbouring pixels and neighbouring rows get different bytes in each of these formats, so a
    // copy shifted by one pixel or one row fails the comparison.
    for (int i = 0; i < 30 * lr.Pitch; ++i)
      static_cast<std::uint8_t*>(lr.pBits)[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // Locked surfaces are not copied.
    EXPECT_EQ(device_->StretchRect(a, nullptr, b, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    a->UnlockRect();
    // Both rectangles are 20 by 10, so this is a plain copy with no scaling and can be checked
    // byte for byte, yet they sit at different offsets so that mixing up source and target is
    // noticed.
    const RECT from{5, 4, 25, 14}, to{10, 12, 30, 22};
    ASSERT_EQ(device_->StretchRect(a, &from, b, &to, D3DTEXF_NONE), D3D_OK) << formats[f];
    D3DLOCKED_RECT la{}, lb{};
    // Locking a rectangle gives the address of its top left pixel while the pitch stays that of
    // the whole surface, so row y is at pBits + y * Pitch on both sides.
    a->LockRect(&la, &from, 0);
    b->LockRect(&lb, &to, 0);
    for (int y = 0; y < 10; ++y)
      EXPECT_EQ(std::memcmp(static_cast<char*>(la.pBits) + y * la.Pitch, static_cast<char*>(lb.pBits) + y * lb.Pitch,
                            20 * bytes[f]),
                0)
          << "format " << formats[f] << " row " << y;
    a->UnlockRect();
    b->UnlockRect();
    // Rectangles reaching outside either surface, empty or turned over.
    const RECT bad[] = {{-1, 0, 10, 10}, {0, 0, 41, 10}, {0, 25, 10, 31}, {10, 10, 10, 20}, {20, 5, 10, 15}};
    // The other side is null, meaning the whole surface, so the bad rectangle alone causes the
    // refusal. {0, 0, 41, 10} is one pixel too wide and {0, 25, 10, 31} one row too low for 40 by
    // 30.
    for (const RECT& r : bad) {
      EXPECT_EQ(device_->StretchRect(a, &r, b, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
      EXPECT_EQ(device_->StretchRect(a, nullptr, b, &r, D3DTEXF_NONE), D3DERR_INVALIDCALL);
      EXPECT_EQ(a->LockRect(&la, &r, 0), D3DERR_INVALIDCALL);
    }
    a->Release();
    b->Release();
  }
  IDirect3DSurface9* none = nullptr;
  EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, static_cast<D3DFORMAT>(77), D3DPOOL_DEFAULT, &none, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(none, nullptr);
}

// Copies into the back buffer convert: a 16-bit picture lands within its
// precision, and a picture loaded from a resource into a 16-bit surface too.
TEST_F(DeviceTest, PicturesLoadIntoSurfacesAndConvertOnTheWayToTheBackBuffer) {
  gdi::Surface picture(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      picture.Row(y)[x] =
          0xFF000000u | static_cast<std::uint32_t>(x * 16) << 16 | static_cast<std::uint32_t>(y * 32) << 8 | 0x99;
  WritePicture(330, picture);
  for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8}) {
    IDirect3DSurface9* s = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(16, 8, format, D3DPOOL_DEFAULT, &s, nullptr), D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromResource(s, nullptr, nullptr, nullptr, MAKEINTRESOURCE(330), nullptr, D3DX_FILTER_NONE,
                                          0, nullptr),
              D3D_OK);
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const RECT to{100, 50, 116, 58};
    ASSERT_EQ(device_->StretchRect(s, nullptr, back, &to, D3DTEXF_NONE), D3D_OK);
    back->Release();
    const std::vector<std::uint32_t> px = Back();
    // Five bits per channel drop the lowest three, a loss of up to 7, so 8 covers either way of
    // widening back: blue 0x99 (153) becomes 19, then 152 or 156. Formats with 8 bits per channel
    // must match exactly.
    const int slack = format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 ? 8 : 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        // Takes off the target offset (100, 50) to line the back buffer up with the picture.
        const std::uint32_t got = px[static_cast<std::size_t>(50 + y) * kW + 100 + x], want = picture.At(x, y);
        for (int sh = 0; sh < 24; sh += 8)
          ASSERT_LE(std::abs(static_cast<int>((got >> sh) & 0xFF) - static_cast<int>((want >> sh) & 0xFF)), slack)
              << "format " << format << " at " << x << ", " << y;
      }
    s->Release();
  }
  // No picture 999 was written in this test's folder, so both loaders must fail, and the texture
  // pointer must stay null.
  IDirect3DSurface9* s = nullptr;
  device_->CreateOffscreenPlainSurface(16, 8, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &s, nullptr);
  EXPECT_TRUE(FAILED(D3DXLoadSurfaceFromResource(s, nullptr, nullptr, nullptr, MAKEINTRESOURCE(999), nullptr,
                                                 D3DX_FILTER_NONE, 0, nullptr)));
  IDirect3DTexture9* t = nullptr;
  EXPECT_TRUE(FAILED(D3DXCreateTextureFromResourceEx(device_, nullptr, MAKEINTRESOURCE(999), D3DX_DEFAULT, D3DX_DEFAULT,
                                                     1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                     0, nullptr, nullptr, &t)));
  EXPECT_EQ(t, nullptr);
  s->Release();
}

TEST_F(DeviceTest, CreationFallsBackAndFailsAsInjected) {
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  d3d9test::SetDisplayFormat(D3DFMT_R5G6B5);
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
  d3d9test::FailDisplayMode(true);
  EXPECT_TRUE(FAILED(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)));

  IDirect3DDevice9* other = nullptr;
  // The failure is set per device type, so the reference device can still be made when the
  // hardware one cannot. The display mode failure is still on as well and does not stop creation.
  d3d9test::FailDevice(D3DDEVTYPE_HAL, true);
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &other),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(other, nullptr);
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &other),
            D3D_OK);
  other->Release();
  d3d9test::FailDevice(D3DDEVTYPE_REF, true);
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &other),
            D3DERR_NOTAVAILABLE);
  // A version other than D3D_SDK_VERSION gets no object.
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

TEST_F(DeviceTest, ALostDeviceReportsLostThenResettableAndWorksAfterReset) {
  // Two lost checks: the first two TestCooperativeLevel calls answer lost and the third answers
  // not reset. The Present and the early Reset in between are refused and do not use up the count.
  d3d9test::LoseDevice(device_, 2);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Reset(&params_), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Nothing is drawn while lost.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456u, 1, 0);
  // The back buffer can still be locked and read while the device is lost; only the drawing is
  // dropped.
  EXPECT_NE(Back()[0], 0xFF123456u);
  ASSERT_EQ(device_->Reset(&params_), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456u, 1, 0);
  // The last pixel, bottom right, shows that the clear covered the whole buffer and that Reset
  // kept its size.
  EXPECT_EQ(Back()[kW * kH - 1], 0xFF123456u);
  // Presenting shows the back buffer in the device window.
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  HDC dc = GetDC(window_);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0x12, 0x34, 0x56));
  // A hidden window is left as it was.
  ShowWindow(window_, SW_HIDE);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF654321u, 1, 0);
  // Presenting still succeeds while hidden. The same DC then reads the earlier colour, not
  // 0x654321.
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0x12, 0x34, 0x56));
  ReleaseDC(window_, dc);
}

// Rectangles are cut to the back buffer; an empty or inverted one clears
// nothing; the colour is stored opaque.
TEST_F(DeviceTest, ClearFillsItsRectanglesCutToTheBackBuffer) {
  SetBack(Pattern());
  // In order: cut to (0, 0)-(7, 3), cut to (300, 230)-(320, 240), turned over in x, a single
  // pixel, and zero width. Right and bottom edges are exclusive.
  const D3DRECT rects[] = {{-5, -5, 7, 3}, {300, 230, 400, 300}, {50, 50, 40, 60}, {100, 100, 101, 101}, {9, 9, 9, 20}};
  ASSERT_EQ(device_->Clear(5, rects, D3DCLEAR_TARGET, 0x00ABCDEFu, 1, 0), D3D_OK);
  const std::vector<std::uint32_t> px = Back(), before = Pattern();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inside = false;
      // Empty and turned over rectangles need no special case: no x is both at least 50 and below
      // 40.
      for (const D3DRECT& r : rects) inside = inside || (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2);
      const std::size_t i = static_cast<std::size_t>(y) * kW + x;
      ASSERT_EQ(px[i], inside ? 0xFFABCDEFu : before[i]) << x << ", " << y;
    }
  // A count without rectangles is refused; a null pointer means the whole buffer only with a count
  // of 0.
  EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, FontsMeasureWithoutDrawingAndDrawInTheirColour) {
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFont(device_, 18, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &font), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
  // Starts with no area. DT_CALCRECT widens it to the text from the same top left corner, and the
  // measured rectangle is then used for the real drawing.
  RECT rc{20, 30, 20, 30};
  const int height = font->DrawText(nullptr, "连击：2", -1, &rc, DT_CALCRECT, 0xFFFF0000u);
  EXPECT_GT(height, 10);
  EXPECT_GT(rc.right - rc.left, 30);
  EXPECT_EQ(rc.left, 20);
  for (std::uint32_t p : Back()) ASSERT_EQ(p, 0xFF000000u);
  font->DrawText(nullptr, "连击：2", -1, &rc, DT_LEFT, 0xFFFF0000u);
  int red = 0, outside = 0;
  const std::vector<std::uint32_t> px = Back();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t p = px[static_cast<std::size_t>(y) * kW + x];
      if ((p & 0xFFFFFF) == 0) continue;
      const bool inside = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
      outside += !inside;
      // Any shade of pure red counts, because smoothed glyph edges over black come out as darker
      // reds such as 0x800000. A pixel with green or blue in it does not.
      red += inside && (p & 0xFFFF) == 0 && ((p >> 16) & 0xFF) > 0;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(outside, 0);
  font->Release();
}

}  // namespace
