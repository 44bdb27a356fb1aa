// The D3DX helpers over the 3D device stand-in: pictures from resources,
// sprites, fonts and matrices.

#include <algorithm>
#include <cmath>

#include "platform/d3d9/d3dx9.h"
#include "platform/d3d9/src/Device.h"
#include "win/wingdi.h"

namespace {

// The picture's rectangle `s` into the w x h area at `d` of any target, each
// target pixel taking its nearest source pixel.
template <typename Put>
void Scale(const gdi::Surface& picture, const RECT& s, const RECT& d, Put put) {
  // An empty target leaves the loops without a pass, so the divisions by dw and dh are not reached
  // with zero.
  const int sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
  for (int y = 0; y < dh; ++y) {
    // The product is taken in 64 bits so that large sizes do not overflow. Rounding down keeps the
    // result below s.bottom: 3 source rows over 6 target rows give 0, 0, 1, 1, 2, 2.
    const int sy = s.top + static_cast<int>(static_cast<std::int64_t>(y) * sh / dh);
    for (int x = 0; x < dw; ++x)
      put(d.left + x, d.top + y, picture.At(s.left + static_cast<int>(static_cast<std::int64_t>(x) * sw / dw), sy));
  }
}

// A key of 0 turns keying off. The comparison includes alpha, so key 0xFFFF00FF leaves a
// half-transparent pixel of the same colour alone.
std::uint32_t Keyed(std::uint32_t pixel, D3DCOLOR key) { return key != 0 && pixel == key ? 0u : pixel; }

}  // namespace

HRESULT D3DXLoadSurfaceFromResource(IDirect3DSurface9* dest, const PALETTEENTRY*, const RECT* destRect, HMODULE module,
                                    LPCSTR resource, const RECT* sourceRect, DWORD, D3DCOLOR colourKey,
                                    D3DXIMAGE_INFO* info) {
  // A locked surface is refused, since its pixels are in the caller's hands until UnlockRect.
  if (!dest || !resource || dest->IsLocked()) return D3DERR_INVALIDCALL;
  const gdi::Surface* loaded = d3d9::LoadPictureResource(module, resource);
  if (!loaded) return D3DXERR_INVALIDDATA;
  const gdi::Surface& picture = *loaded;
  RECT s, d;
  if (!d3d9::RectInside(sourceRect, picture.width, picture.height, &s) ||
      !d3d9::RectInside(destRect, dest->Width(), dest->Height(), &d))
    return D3DERR_INVALIDCALL;
  // Only these two formats share the picture's 0xAARRGGBB layout and can take its pixels as they
  // are. A2R10G10B10 is 32-bit too, but needs the conversion in WriteArgb.
  const bool argb = dest->Format() == D3DFMT_A8R8G8B8 || dest->Format() == D3DFMT_X8R8G8B8;
  if (argb && s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top) {
    // Unscaled into a 32-bit surface (the usual case): row by row, the
    // alpha of a surface that keeps none set as WriteArgb sets it.
    const std::uint32_t opaque = dest->Format() == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
    for (int y = 0; y < d.bottom - d.top; ++y) {
      const std::uint32_t* from = picture.Row(s.top + y) + s.left;
      // Pitch counts bytes, so the row is found through a byte pointer; d.left is added after the
      // cast because it counts pixels.
      std::uint8_t* row = dest->Bits() + static_cast<std::size_t>(d.top + y) * dest->Pitch();
      auto* to = reinterpret_cast<std::uint32_t*>(row) + d.left;
      // The key is applied before the alpha is forced, so a keyed pixel ends as 0xFF000000, opaque
      // black, in an X8R8G8B8 surface and as 0 in an A8R8G8B8 one.
      for (int x = 0; x < d.right - d.left; ++x) to[x] = Keyed(from[x], colourKey) | opaque;
    }
  } else {
    Scale(picture, s, d, [&](int x, int y, std::uint32_t p) { dest->WriteArgb(x, y, Keyed(p, colourKey)); });
  }
  // Reports the size of the picture itself, not of the rectangle copied or the area filled.
  if (info)
    *info = D3DXIMAGE_INFO{static_cast<UINT>(picture.width), static_cast<UINT>(picture.height), 1, 1, D3DFMT_A8R8G8B8};
  return D3D_OK;
}

// The usage, format, mip and filter arguments are ignored: the result has one A8R8G8B8 level,
// scaled by nearest pixel.
HRESULT D3DXCreateTextureFromResourceEx(IDirect3DDevice9* device, HMODULE module, LPCSTR resource, UINT width,
                                        UINT height, UINT, DWORD, D3DFORMAT, D3DPOOL pool, DWORD, DWORD,
                                        D3DCOLOR colourKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                        IDirect3DTexture9** out) {
  // `out` is cleared before the other checks, so a caller sees null after any later failure.
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!device || !resource) return D3DERR_INVALIDCALL;
  const gdi::Surface* loaded = d3d9::LoadPictureResource(module, resource);
  if (!loaded) return D3DXERR_INVALIDDATA;
  const gdi::Surface& picture = *loaded;
  // Either 0 or D3DX_DEFAULT takes the picture's own size; other sizes are capped at 16384, which
  // also keeps the cast to int in range.
  const int w = width == 0 || width == D3DX_DEFAULT ? picture.width : static_cast<int>(std::min(width, 16384u));
  const int h = height == 0 || height == D3DX_DEFAULT ? picture.height : static_cast<int>(std::min(height, 16384u));
  // The new texture starts with one reference, which passes to the caller through `out`.
  auto* texture = new IDirect3DTexture9(w, h, pool);
  gdi::Surface& image = texture->Image();
  // Nearest-pixel scaling copies source values unmixed, so the exact comparison with the key still
  // works after resizing.
  Scale(picture, RECT{0, 0, picture.width, picture.height}, RECT{0, 0, w, h},
        [&](int x, int y, std::uint32_t p) { image.Row(y)[x] = Keyed(p, colourKey); });
  if (info)
    *info = D3DXIMAGE_INFO{static_cast<UINT>(picture.width), static_cast<UINT>(picture.height), 1, 1, D3DFMT_A8R8G8B8};
  *out = texture;
  return D3D_OK;
}

// ---- sprites -----------------------------------------------------------------------------

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = device ? new ID3DXSprite(device) : nullptr;
  return device ? D3D_OK : D3DERR_INVALIDCALL;
}

// The sprite holds a reference on the device, so the device outlives it even if the caller
// releases its own first.
ID3DXSprite::ID3DXSprite(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }
ID3DXSprite::~ID3DXSprite() { device_->Release(); }

// Begin and End must alternate: a second Begin fails and leaves the flags of the first in force
// for Draw.
HRESULT ID3DXSprite::Begin(DWORD flags) {
  if (begun_) return D3DERR_INVALIDCALL;
  begun_ = true;
  flags_ = flags;
  return D3D_OK;
}

// There is no batch to flush, as Draw hands each quad to the device at once.
HRESULT ID3DXSprite::End() {
  if (!begun_) return D3DERR_INVALIDCALL;
  begun_ = false;
  return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                          const D3DXVECTOR3* position, D3DCOLOR colour) {
  if (!begun_ || !texture) return D3DERR_INVALIDCALL;
  const gdi::Surface& image = texture->Image();
  // A source rectangle reaching past the texture is cut to it.
  RECT s = source ? *source : RECT{0, 0, image.width, image.height};
  s.left = std::max<LONG>(s.left, 0), s.top = std::max<LONG>(s.top, 0);
  s.right = std::min<LONG>(s.right, image.width), s.bottom = std::min<LONG>(s.bottom, image.height);
  // Nothing left after the cut counts as success. This also stops an empty texture before the
  // divisions by its size below.
  if (s.left >= s.right || s.top >= s.bottom) return D3D_OK;
  // The centre is subtracted from the position: position 100 with centre 8 puts the left edge at
  // 92. A null pointer counts as zero, and z is not used.
  const float x = (position ? position->x : 0) - (center ? center->x : 0);
  const float y = (position ? position->y : 0) - (center ? center->y : 0);
  const float w = static_cast<float>(s.right - s.left), h = static_cast<float>(s.bottom - s.top);
  // Texture coordinates are fractions of the whole image: columns 32 to 64 of a 128-wide texture
  // give 0.25 to 0.5.
  const float u0 = static_cast<float>(s.left) / image.width, u1 = static_cast<float>(s.right) / image.width;
  const float v0 = static_cast<float>(s.top) / image.height, v1 = static_cast<float>(s.bottom) / image.height;
  // The corners run round the quad from the top left, and all carry the same colour, so the tint
  // is even.
  const raster::Corner corners[4] = {
      {x, y, u0, v0, colour}, {x + w, y, u1, v0, colour}, {x + w, y + h, u1, v1, colour}, {x, y + h, u0, v1, colour}};
  device_->Impl().DrawQuad(corners, &image,
                           (flags_ & D3DXSPRITE_ALPHABLEND) ? d3d9::Blend::Alpha : d3d9::Blend::Replace,
                           raster::Filter::Nearest);
  return D3D_OK;
}

// ---- fonts -------------------------------------------------------------------------------

HRESULT D3DXCreateFont(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT, BOOL italic, DWORD charSet,
                       DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face, ID3DXFont** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  HFONT font = CreateFont(height, static_cast<int>(width), 0, 0, static_cast<int>(weight), italic, 0, 0, charSet,
                          outputPrecision, 0, quality, pitchAndFamily, face ? face : "");
  // From here the ID3DXFont owns the GDI font, and its destructor deletes it.
  if (!font) return D3DERR_INVALIDCALL;
  *out = new ID3DXFont(device, font);
  return D3D_OK;
}

ID3DXFont::ID3DXFont(IDirect3DDevice9* device, HFONT font) : device_(device), font_(font) { device_->AddRef(); }

ID3DXFont::~ID3DXFont() {
  DeleteObject(font_);
  device_->Release();
}

INT ID3DXFont::DrawText(ID3DXSprite*, LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour) {
  if (!text || !rect) return 0;
  d3d9::Device& device = device_->Impl();
  // A lost device still allows measuring, which draws nothing; real drawing is turned away with
  // height 0.
  if (device.IsLost() && !(format & DT_CALCRECT)) return 0;
  HDC dc = gdi::CreateSurfaceDC(&device.Back(), POINT{0, 0}, nullptr);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  // D3DCOLOR keeps red in bits 16-23 while COLORREF keeps it in the lowest byte, so the channels
  // are taken apart and repacked: 0xFF102030 becomes 0x00302010.
  SetTextColor(dc, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
  const int height = ::DrawText(dc, text, count, rect, format);
  // The old font goes back first, so that font_ is not left selected in a deleted DC and can be
  // deleted later.
  SelectObject(dc, old);
  DeleteDC(dc);
  return height;
}

// ---- matrices ----------------------------------------------------------------------------

namespace {

D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of being divided by its zero length.
D3DXVECTOR3 Unit(const D3DXVECTOR3& a) {
  const float n = std::sqrt(Dot(a, a));
  return n > 0 ? D3DXVECTOR3{a.x / n, a.y / n, a.z / n} : a;
}

}  // namespace

// Builds the view axes z (forward), x (right) and y (up) and stores them as columns, for row
// vectors multiplied from the left. `up` must not be parallel to the line of sight, or the cross
// product is zero and x and y vanish. With the eye at (0, 0, -5) looking at the origin, _43 is 5,
// so the origin lands 5 units ahead.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
  const D3DXVECTOR3 z = Unit(Sub(*at, *eye)), x = Unit(Cross(*up, z)), y = Cross(z, x);
  *out = D3DXMATRIX{};
  out->_11 = x.x, out->_12 = y.x, out->_13 = z.x;
  out->_21 = x.y, out->_22 = y.y, out->_23 = z.y;
  out->_31 = x.z, out->_32 = y.z, out->_33 = z.z;
  out->_41 = -Dot(x, *eye), out->_42 = -Dot(y, *eye), out->_43 = -Dot(z, *eye), out->_44 = 1;
  return out;
}

// Maps depth zNear to 0 and zFar to 1 after the division by w, which _34 sets to the view depth.
// For zNear 1 and zFar 101, _33 is 1.01 and _43 is -1.01: depth 1 gives 0, depth 101 gives 101 /
// 101. A right angle for fovY gives yScale 1. The two planes must differ and aspect must not be
// zero.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1 / std::tan(fovY / 2), xScale = yScale / aspect;
  *out = D3DXMATRIX{};
  out->_11 = xScale;
  out->_22 = yScale;
  out->_33 = zFar / (zFar - zNear);
  out->_34 = 1;
  out->_43 = -zNear * zFar / (zFar - zNear);
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX{};
  out->_11 = out->_22 = out->_33 = out->_44 = 1;
  // The offset sits in the bottom row because points are row vectors here, as in the look-at
  // matrix.
  out->_41 = x, out->_42 = y, out->_43 = z;
  return out;
}

// The sum is built in a local matrix, so `out` may be the same object as `a` or `b`. With row
// vectors the product applies `a` first, then `b`.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  D3DXMATRIX r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.m[i][j] += a->m[i][k] * b->m[k][j];
  *out = r;
  return out;
}
