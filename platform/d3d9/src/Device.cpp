// The 3D device stand-in: the adapter, the device with its back buffer,
// states and point sprites, StretchRect between surfaces, and the faults
// tests inject.

#include "platform/d3d9/src/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/testing.h"
#include "win/wingdi.h"
#include "win/winuser.h"

namespace d3d9 {

// Keeps a Direct3D 9 device's picture in plain memory and draws point sprites into it.
// CreateDevice builds a device whose state sits in one d3d9::Device; the Set calls fill that
// state, and DrawPrimitive, between BeginScene and EndScene, turns each vertex into a screen
// square for DrawQuad. Clear and StretchRect write pixels directly, and Present copies the back
// buffer to a window. After a loss drawing does nothing until Reset succeeds. Float render states
// travel as raw DWORD bits, converted here by copying bytes. The d3d9test functions steer one
// shared Faults record, which the adapter consults.
static float AsFloat(DWORD v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
static DWORD AsDword(float f) {
  DWORD v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

static D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1;
  return m;
}

// Row vector times matrix, as the device transforms positions.
static void Transform(const float in[4], const D3DMATRIX& m, float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
}

// One record for the whole process, built on first use, so a fault set by a test reaches every
// adapter object.
Faults& TheFaults() {
  static Faults faults;
  return faults;
}

// Sets the states that must not start at zero; the rest keep the zeroes of the array's
// initialiser. With scale A at 1 and B and C at 0, point scaling does not depend on distance until
// the client changes it. Configure comes last and makes the back buffer.
Device::Device(HWND window, const D3DPRESENT_PARAMETERS& params) : window_(window) {
  world = view = projection = Identity();
  renderStates[D3DRS_ZENABLE] = TRUE;
  renderStates[D3DRS_ZWRITEENABLE] = TRUE;
  renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates[D3DRS_LIGHTING] = TRUE;
  renderStates[D3DRS_POINTSIZE] = AsDword(1.0f);
  renderStates[D3DRS_POINTSIZE_MIN] = AsDword(1.0f);
  renderStates[D3DRS_POINTSIZE_MAX] = AsDword(64.0f);
  renderStates[D3DRS_POINTSCALE_A] = AsDword(1.0f);
  Configure(params);
}

// The body runs before the members are destroyed, so the SDL objects and the back surface are let
// go while the pixels of back_ still exist.
Device::~Device() {
  DropRenderer();
  if (backSurface_) backSurface_->Release();
  if (texture) texture->Release();
  if (stream) stream->Release();
}

// The renderer draws into the SDL surface, so it goes first. Clearing both pointers makes a second
// call harmless and lets DrawQuad build a new pair when it next needs one.
void Device::DropRenderer() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (sdlSurface_) SDL_FreeSurface(sdlSurface_);
  renderer_ = nullptr;
  sdlSurface_ = nullptr;
}

// Each zero dimension is taken from the window on its own: 640 by 0 in a window with a client area
// 300 high gives 640 by 300.
void Device::Configure(const D3DPRESENT_PARAMETERS& params) {
  int w = static_cast<int>(params.BackBufferWidth), h = static_cast<int>(params.BackBufferHeight);
  if (w == 0 || h == 0) {
    RECT rc{};
    if (window_) GetClientRect(window_, &rc);
    if (w == 0) w = rc.right - rc.left;
    if (h == 0) h = rc.bottom - rc.top;
  }
  // The SDL surface wraps the address of back_'s pixels, which Resize may move, so it must be
  // dropped before the resize.
  DropRenderer();
  // A window with an empty client area still gets a buffer of one pixel, so later code can count
  // on a size of at least 1 by 1. The new contents are opaque black.
  back_.Resize(std::clamp(w, 1, 16384), std::clamp(h, 1, 16384), 0xFF000000u);
  if (backSurface_) backSurface_->Release();
  // A surface over back_ notes the size when it is built, so a resized buffer needs a new one.
  // Clients that hold the former surface keep their own reference to it.
  backSurface_ = new IDirect3DSurface9(&back_, D3DPOOL_DEFAULT);
}

void Device::DrawQuad(const raster::Corner* corners, const gdi::Surface* texture, Blend blend, raster::Filter filter) {
  // Without a texture the quad samples one opaque white pixel, which leaves the corner colours to
  // decide the result.
  static const gdi::Surface white(1, 1, 0xFFFFFFFFu);
  if (lost_) return;
  if (!texture || texture->pixels.empty()) texture = &white;
  const raster::Image target{back_.pixels.data(), back_.width, back_.height};
  const raster::Image image{const_cast<std::uint32_t*>(texture->pixels.data()), texture->width, texture->height};
  // Replace skips the rasteriser and goes straight to SDL. For the other modes a true result means
  // the quad is done; false sends the same quad on to SDL.
  if (blend != Blend::Replace &&
      raster::Draw(target, image, corners, 4, blend == Blend::Alpha ? raster::Blend::Alpha : raster::Blend::Add,
                   filter))
    return;
  // What the rasteriser leaves goes to SDL2's software renderer over the same pixels.
  if (!renderer_) {
    // Made on first need and kept for later quads until DropRenderer. No pixels are copied: SDL
    // writes directly into back_, with a pitch in bytes.
    sdlSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(back_.pixels.data(), back_.width, back_.height, 32,
                                                     back_.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (sdlSurface_) renderer_ = SDL_CreateSoftwareRenderer(sdlSurface_);
    if (!renderer_) return;
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture->width, texture->height);
  if (!t) return;
  SDL_UpdateTexture(t, nullptr, texture->pixels.data(), texture->width * 4);
  SDL_SetTextureBlendMode(t, blend == Blend::Replace ? SDL_BLENDMODE_NONE
                             : blend == Blend::Alpha ? SDL_BLENDMODE_BLEND
                                                     : SDL_BLENDMODE_ADD);
  SDL_SetTextureScaleMode(t, filter == raster::Filter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_Vertex v[4];
  for (int k = 0; k < 4; ++k) {
    // Splits 0xAARRGGBB into SDL's separate channels: 0x80FF4000 becomes red 255, green 64, blue
    // 0, alpha 128.
    const std::uint32_t c = corners[k].colour;
    v[k].position = SDL_FPoint{corners[k].x, corners[k].y};
    v[k].color = SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                           static_cast<Uint8>(c >> 24)};
    v[k].tex_coord = SDL_FPoint{corners[k].u, corners[k].v};
  }
  // Two triangles share the diagonal from corner 0 to corner 2, so the corners must come in order
  // around the quad, as DrawPrimitive lists them.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t, v, 4, kIndices, 6);
  // SDL may queue geometry. Flushing puts the pixels into back_ now, because the rasteriser, Clear
  // and Present use that memory without going through SDL.
  SDL_RenderFlush(renderer_);
  SDL_DestroyTexture(t);
}

}  // namespace d3d9

using d3d9::AsFloat;
using d3d9::Device;
using d3d9::TheFaults;
using d3d9::Transform;

// ---- the adapter -------------------------------------------------------------------------

IDirect3D9* Direct3DCreate9(UINT sdkVersion) { return sdkVersion == D3D_SDK_VERSION ? new IDirect3D9() : nullptr; }

// The size is the current screen's, while the format comes from the fault record, so a test can
// pose as a desktop of another depth.
HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  if (!mode || adapter != D3DADAPTER_DEFAULT || TheFaults().failDisplayMode) return D3DERR_INVALIDCALL;
  mode->Width = static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN));
  mode->Height = static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN));
  mode->RefreshRate = 60;
  mode->Format = TheFaults().displayFormat;
  return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // Only windowed devices on the default adapter are made. The out pointer is already null here,
  // so a caller sees null after each failure below.
  if (!params || adapter != D3DADAPTER_DEFAULT || !params->Windowed) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return D3DERR_INVALIDCALL;
  if ((type == D3DDEVTYPE_HAL && TheFaults().failHal) || (type == D3DDEVTYPE_REF && TheFaults().failRef))
    return D3DERR_NOTAVAILABLE;
  // The window named in the parameters wins over the focus window; one of them must be a live
  // window.
  HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus;
  if (!window || !IsWindow(window)) return D3DERR_INVALIDCALL;
  *out = new IDirect3DDevice9(window, *params);
  // Counted only once a device exists, so refused attempts do not show in DevicesCreated.
  ++TheFaults().devicesCreated;
  return D3D_OK;
}

// ---- the device --------------------------------------------------------------------------

IDirect3DDevice9::IDirect3DDevice9(HWND window, const D3DPRESENT_PARAMETERS& params)
    : impl_(new Device(window, params)) {}

IDirect3DDevice9::~IDirect3DDevice9() { delete impl_; }

// Plays out a loss in steps. With lostChecks at 2, two calls answer D3DERR_DEVICELOST and later
// ones D3DERR_DEVICENOTRESET, until Reset brings the device back. Each call during the countdown
// uses up one step, so polling is what moves it on.
HRESULT IDirect3DDevice9::TestCooperativeLevel() {
  if (!impl_->lost_) return D3D_OK;
  if (impl_->lostChecks > 0) {
    --impl_->lostChecks;
    return D3DERR_DEVICELOST;
  }
  return D3DERR_DEVICENOTRESET;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params || !params->Windowed) return D3DERR_INVALIDCALL;
  // Reset is refused until TestCooperativeLevel has counted the checks down to zero; it does not
  // count them down itself.
  if (impl_->lost_ && impl_->lostChecks > 0) return D3DERR_DEVICELOST;
  // An open scene must be ended first. EndScene works on a lost device too, so a client can always
  // get to this point.
  if (impl_->inScene) return D3DERR_INVALIDCALL;
  impl_->lost_ = false;
  // Only the back buffer is rebuilt. Transforms, render states, the bound texture and the stream
  // stay as they were.
  impl_->Configure(*params);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float, DWORD) {
  if ((count && !rects)) return D3DERR_INVALIDCALL;
  // Only the colour target holds anything to clear, so a call for depth or stencil alone succeeds
  // without effect.
  if (!(flags & D3DCLEAR_TARGET) || impl_->lost_) return D3D_OK;
  gdi::Surface& back = impl_->Back();
  // The rectangle's first row pixel by doubling copies, then the others from it.
  auto fill = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    // Clipping to the buffer lets rectangles hang over its edges; one that is empty or wholly
    // outside is skipped.
    x1 = std::max<LONG>(x1, 0), y1 = std::max<LONG>(y1, 0);
    x2 = std::min<LONG>(x2, back.width), y2 = std::min<LONG>(y2, back.height);
    if (x1 >= x2 || y1 >= y2) return;
    const std::size_t n = static_cast<std::size_t>(x2 - x1);
    std::uint32_t* first = back.Row(y1) + x1;
    // Alpha is forced to 255, so the back buffer stays opaque whatever alpha the caller gives.
    first[0] = colour | 0xFF000000u;
    // The filled part doubles each round, and the minimum trims the last copy. For 5 pixels the
    // copies are 1, 2 and 1 after the first pixel. Source and target never overlap, as memcpy
    // requires.
    for (std::size_t done = 1; done < n; done *= 2) std::memcpy(first + done, first, std::min(done, n - done) * 4);
    for (LONG y = y1 + 1; y < y2; ++y) std::memcpy(back.Row(y) + x1, first, n * 4);
  };
  if (count == 0) fill(0, 0, back.width, back.height);
  for (DWORD i = 0; i < count; ++i) fill(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() {
  if (impl_->inScene) return D3DERR_INVALIDCALL;
  impl_->inScene = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
  if (!impl_->inScene) return D3DERR_INVALIDCALL;
  impl_->inScene = false;
  return D3D_OK;
}

// The rectangles and the dirty region are ignored: the whole back buffer is copied unscaled to the
// window's top left corner. A given override window takes the place of the device's own for this
// call.
HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND override, const void*) {
  if (impl_->lost_) return D3DERR_DEVICELOST;
  HWND window = override ? override : impl_->Window();
  // A hidden window shows nothing.
  if (!window || !IsWindow(window) || !IsWindowVisible(window)) return D3D_OK;
  HDC dc = GetDC(window);
  if (!dc) return D3D_OK;
  HDC src = gdi::CreateSurfaceDC(&impl_->Back(), POINT{0, 0}, nullptr);
  if (src) {
    BitBlt(dc, 0, 0, impl_->Back().width, impl_->Back().height, src, 0, 0, SRCCOPY);
    DeleteDC(src);
  }
  ReleaseDC(window, dc);
  return D3D_OK;
}

// The caller gets its own reference and must release it; the device keeps one as well.
HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** out) {
  if (!out || swapChain != 0 || index != 0) return D3DERR_INVALIDCALL;
  *out = impl_->BackSurface();
  (*out)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** out, HANDLE*) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // A format with no known pixel size is refused here, so surfaces made by this call have a real
  // pixel width for later address arithmetic.
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || d3d9::BytesPerPixel(format) == 0)
    return D3DERR_INVALIDCALL;
  *out = new IDirect3DSurface9(format, static_cast<int>(width), static_cast<int>(height), pool);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                      const RECT* destRect, D3DTEXTUREFILTERTYPE) {
  RECT s, d;
  if (!source || !dest || source->IsLocked() || dest->IsLocked()) return D3DERR_INVALIDCALL;
  if (!d3d9::RectInside(sourceRect, source->Width(), source->Height(), &s) ||
      !d3d9::RectInside(destRect, dest->Width(), dest->Height(), &d))
    return D3DERR_INVALIDCALL;
  // Copying within one surface is allowed only between areas that do not overlap, since the copies
  // below use memcpy and rows are written while others are still to be read.
  if (source == dest && s.left < d.right && d.left < s.right && s.top < d.bottom && d.top < s.bottom)
    return D3DERR_INVALIDCALL;
  // Bad arguments still fail on a lost device; only the copying is skipped.
  if (impl_->lost_) return D3D_OK;
  const int sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
  const bool same = source->Format() == dest->Format();
  const int bpp = dest->BytesPerPixel();
  const std::size_t sPitch = static_cast<std::size_t>(source->Pitch()), dPitch = static_cast<std::size_t>(dest->Pitch());
  std::uint8_t* const dBits = dest->Bits();
  const std::uint8_t* const sBits = source->Bits();
  if (same && sw == dw && sh == dh && sPitch == dPitch && s.left == 0 && sw == source->Width()) {
    // Whole rows of the same width: one block.
    std::memcpy(dBits + static_cast<std::size_t>(d.top) * dPitch, sBits + static_cast<std::size_t>(s.top) * sPitch,
                static_cast<std::size_t>(dh) * dPitch);
    return D3D_OK;
  }
  for (int y = 0; y < dh; ++y) {
    // Picks the nearest source row at or before the scaled place. Stretching 2 rows to 4 reads
    // rows 0, 0, 1, 1; shrinking 4 to 2 reads 0 and 2. As y stays below dh, the result stays
    // inside the source rectangle.
    const int sy = s.top + static_cast<int>(static_cast<std::int64_t>(y) * sh / dh);
    std::uint8_t* drow = dBits + static_cast<std::size_t>(d.top + y) * dPitch;
    const std::uint8_t* srow = sBits + static_cast<std::size_t>(sy) * sPitch;
    // Equal width and format let a row be copied in one piece, even when the height is scaled.
    if (same && sw == dw) {
      std::memcpy(drow + static_cast<std::size_t>(d.left) * bpp, srow + static_cast<std::size_t>(s.left) * bpp,
                  static_cast<std::size_t>(dw) * bpp);
      continue;
    }
    for (int x = 0; x < dw; ++x) {
      const int sx = s.left + static_cast<int>(static_cast<std::int64_t>(x) * sw / dw);
      const std::uint8_t* sp = srow + static_cast<std::size_t>(sx) * source->BytesPerPixel();
      std::uint8_t* dp = drow + static_cast<std::size_t>(d.left + x) * bpp;
      // Equal formats copy raw bytes, so nothing is lost to conversion; different ones pass
      // through 32-bit ARGB.
      if (same)
        std::memcpy(dp, sp, static_cast<std::size_t>(bpp));
      else
        d3d9::FromArgb(dest->Format(), d3d9::ToArgb(source->Format(), sp), dp);
    }
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_WORLD: impl_->world = *matrix; return D3D_OK;
    case D3DTS_VIEW: impl_->view = *matrix; return D3D_OK;
    case D3DTS_PROJECTION: impl_->projection = *matrix; return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_WORLD: *matrix = impl_->world; return D3D_OK;
    case D3DTS_VIEW: *matrix = impl_->view; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = impl_->projection; return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // The bound is the size of the state array. Values are stored unchecked and get their meaning in
  // DrawPrimitive.
  if (state >= 256) return D3DERR_INVALIDCALL;
  impl_->renderStates[state] = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= 256 || !value) return D3DERR_INVALIDCALL;
  *value = impl_->renderStates[state];
  return D3D_OK;
}

// Filters for sampler 0 are kept; other sampler states are accepted and dropped.
HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler != 0) return D3DERR_INVALIDCALL;
  if (type == D3DSAMP_MAGFILTER) impl_->magFilter = value;
  if (type == D3DSAMP_MINFILTER) impl_->minFilter = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
  if (stage != 0) return D3DERR_INVALIDCALL;
  // The new reference is taken before the old one is released, so binding the same texture again
  // cannot destroy it in between.
  if (texture) texture->AddRef();
  if (impl_->texture) impl_->texture->Release();
  impl_->texture = texture;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf) {
  impl_->fvf = fvf;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** out, HANDLE*) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // The limit is 64 MiB, or 67,108,864 bytes.
  if (length == 0 || length > (64u << 20)) return D3DERR_INVALIDCALL;
  *out = new IDirect3DVertexBuffer9(length, usage, fvf, pool);
  return D3D_OK;
}

// A null buffer unbinds the stream, after which DrawPrimitive fails. A stride of 0 is stored as it
// is and means tightly packed vertices when drawing. References change hands in the same order as
// in SetTexture.
HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  if (buffer) buffer->AddRef();
  if (impl_->stream) impl_->stream->Release();
  impl_->stream = buffer;
  impl_->streamOffset = offset;
  impl_->streamStride = stride;
  return D3D_OK;
}

// Point lists only: each point a square sprite of the bound texture around
// its projected place, sized by the point size (and, with point scaling, by
// its distance from the eye), tinted by its diffuse colour, blended as the
// blend states say (source alpha over its inverse, or added).
HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
  Device& d = *impl_;
  if (type != D3DPT_POINTLIST || !d.inScene || !d.stream || d.stream->IsLocked() || !(d.fvf & D3DFVF_XYZ))
    return D3DERR_INVALIDCALL;
  // Optional fields follow the 12-byte position in a fixed order, and a missing one moves the
  // later ones forward. With size, colour and texture coordinates the colour is at 16 and the
  // layout is 28 bytes; without the size it is at 12 and the layout is 24. Texture coordinates
  // only take up room, as a sprite brings its own.
  const std::size_t psizeAt = 12, diffuseAt = psizeAt + ((d.fvf & D3DFVF_PSIZE) ? 4 : 0),
                    texAt = diffuseAt + ((d.fvf & D3DFVF_DIFFUSE) ? 4 : 0),
                    layout = texAt + ((d.fvf & D3DFVF_TEX1) ? 8 : 0);
  const std::size_t stride = d.streamStride ? d.streamStride : layout;
  if (stride < layout) return D3DERR_INVALIDCALL;
  const auto& bytes = d.stream->Bytes();
  if (count == 0) return D3D_OK;
  const std::size_t first = d.streamOffset + static_cast<std::size_t>(start) * stride;
  // A vertex takes at least 12 bytes, so a count above the byte count cannot fit. Refusing it here
  // keeps the product below within bounds. With stride 32, layout 28 and 3 points, 92 bytes must
  // remain from the first vertex on.
  if (count > bytes.size()) return D3DERR_INVALIDCALL;
  // The last vertex needs only its layout, not a whole stride.
  if (first > bytes.size() || bytes.size() - first < (count - 1) * stride + layout) return D3DERR_INVALIDCALL;
  if (!d.renderStates[D3DRS_POINTSPRITEENABLE] || d.lost_) return D3D_OK;

  const DWORD* rs = d.renderStates;
  d3d9::Blend blend = d3d9::Blend::Replace;
  // The destination factor alone picks the mode: one means adding, anything else means alpha
  // blending.
  if (rs[D3DRS_ALPHABLENDENABLE]) blend = rs[D3DRS_DESTBLEND] == D3DBLEND_ONE ? d3d9::Blend::Add : d3d9::Blend::Alpha;
  const raster::Filter filter = d.magFilter == D3DTEXF_LINEAR ? raster::Filter::Bilinear : raster::Filter::Nearest;
  const float sizeMin = AsFloat(rs[D3DRS_POINTSIZE_MIN]), sizeMax = AsFloat(rs[D3DRS_POINTSIZE_MAX]);
  const float a = AsFloat(rs[D3DRS_POINTSCALE_A]), b = AsFloat(rs[D3DRS_POINTSCALE_B]),
              c = AsFloat(rs[D3DRS_POINTSCALE_C]);
  const float height = static_cast<float>(d.Back().height), width = static_cast<float>(d.Back().width);
  const gdi::Surface* image = d.texture ? &d.texture->Image() : nullptr;
  for (UINT i = 0; i < count; ++i) {
    const std::uint8_t* v = bytes.data() + first + static_cast<std::size_t>(i) * stride;
    float pos[4] = {0, 0, 0, 1}, eye[4], clip[4], world[4];
    std::memcpy(pos, v, 12);
    float size = AsFloat(rs[D3DRS_POINTSIZE]);
    if (d.fvf & D3DFVF_PSIZE) std::memcpy(&size, v + psizeAt, 4);
    DWORD colour = 0xFFFFFFFFu;
    if (d.fvf & D3DFVF_DIFFUSE) std::memcpy(&colour, v + diffuseAt, 4);
    Transform(pos, d.world, world);
    Transform(world, d.view, eye);
    Transform(eye, d.projection, clip);
    // Drops points at or behind the eye before the division by w. Written as a negation, the test
    // also drops NaN.
    if (!(clip[3] > 0)) continue;
    if (rs[D3DRS_POINTSCALEENABLE]) {
      // Size falls with distance from the eye. At height 480, size 0.1, A and B 0, C 1 and
      // distance 4, q is 16 and the sprite is 480 * 0.1 * 0.25 = 12 pixels wide.
      const float de = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
      const float q = a + b * de + c * de * de;
      if (!(q > 0)) continue;
      size = height * size * std::sqrt(1 / q);
    }
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires; if the two states conflict, the minimum wins.
    size = std::clamp(size, sizeMin, std::max(sizeMin, sizeMax));
    if (!(size > 0) || !std::isfinite(size)) continue;
    // Maps -1..1 to pixels, with y turned over because rows run downwards. In a 640 by 480 buffer,
    // 0.5 and 0.5 after the division land at x 480, y 120.
    const float x = (clip[0] / clip[3] + 1) * width / 2, y = (1 - clip[1] / clip[3]) * height / 2;
    // Points a million pixels or more away cannot usefully show, and cutting them keeps the
    // drawing coordinates small and finite.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f) continue;
    const float h = size / 2;
    const raster::Corner corners[4] = {{x - h, y - h, 0, 0, colour},
                                       {x + h, y - h, 1, 0, colour},
                                       {x + h, y + h, 1, 1, colour},
                                       {x - h, y + h, 0, 1, colour}};
    // Points are drawn in buffer order with no depth passed on, so where sprites overlap a later
    // one goes over or blends with an earlier one.
    d.DrawQuad(corners, image, blend, filter);
  }
  return D3D_OK;
}

// ---- faults ------------------------------------------------------------------------------

namespace d3d9test {

void SetDisplayFormat(D3DFORMAT format) { TheFaults().displayFormat = format; }
void FailDisplayMode(bool fail) { TheFaults().failDisplayMode = fail; }
// Any type other than HAL sets the reference device's fault.
void FailDevice(D3DDEVTYPE type, bool fail) {
  (type == D3DDEVTYPE_HAL ? TheFaults().failHal : TheFaults().failRef) = fail;
}
// A count of 0 lets the device be reset at once; a higher one asks for that many
// TestCooperativeLevel calls first.
void LoseDevice(IDirect3DDevice9* device, int lostChecks) {
  device->Impl().lost_ = true;
  device->Impl().lostChecks = lostChecks;
}
int DevicesCreated() { return TheFaults().devicesCreated; }
// Puts the faults back to their defaults but carries the creation count over, so tests should
// compare counts before and after. Devices already lost stay lost.
void Reset() {
  const int made = TheFaults().devicesCreated;
  TheFaults() = d3d9::Faults{};
  TheFaults().devicesCreated = made;
}

}  // namespace d3d9test
