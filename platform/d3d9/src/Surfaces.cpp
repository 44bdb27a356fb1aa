// Surfaces, textures and vertex buffers of the 3D device stand-in, and the
// pixel formats they keep.

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/d3d9/src/Device.h"
#include "win/winbase.h"

namespace d3d9 {

namespace {

// Holds pixels and vertex bytes in plain memory and translates pixels between their stored format
// and 32-bit ARGB. ToArgb and FromArgb do the translating: narrow channels are widened with
// rounding (5-bit 16 becomes 132) and narrowed by dropping low bits. A surface either owns its
// bytes or looks onto a gdi::Surface, and Bits hides the difference from the other methods.
// Surfaces, textures and vertex buffers each allow one lock at a time and must be unlocked before
// the next. Picture resources are decoded into a shared cache.
std::uint32_t Expand(std::uint32_t v, int bits) {
  const std::uint32_t top = (1u << bits) - 1;
  return (v * 255 + top / 2) / top;
}
// Keeps the top bits, which undoes Expand exactly for the widths used here: 5-bit 16 expands to
// 132, and 132 >> 3 is 16 again.
std::uint32_t Pack(std::uint32_t channel, int bits) { return channel >> (8 - bits); }
// Each channel must already lie in 0 to 255; a larger one would spill into its neighbour.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

int BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2R10G10B10: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2: return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8: return 1;
    default: return 0;
  }
}

std::uint32_t ToArgb(D3DFORMAT format, const std::uint8_t* p) {
  // One-byte formats must not touch p[1], which may lie past the end of the storage at the last
  // pixel.
  const std::uint32_t v16 = p[0] | (BytesPerPixel(format) > 1 ? p[1] << 8 : 0);
  switch (format) {
    case D3DFMT_A8R8G8B8: return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: return Argb(255, p[2], p[1], p[0]);
    case D3DFMT_A2R10G10B10: {
      const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      // Ten-bit channels lose their two low bits, so the shifts start two above each field: 1023
      // reads as 255. The two alpha bits expand to 0, 85, 170 or 255.
      return Argb(Expand(v >> 30, 2), (v >> 22) & 0xFF, (v >> 12) & 0xFF, (v >> 2) & 0xFF);
    }
    // For example 0xF800 has red 31 and nothing else, which gives 0xFFFF0000.
    case D3DFMT_R5G6B5: return Argb(255, Expand(v16 >> 11, 5), Expand((v16 >> 5) & 63, 6), Expand(v16 & 31, 5));
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      // One alpha bit means fully opaque or fully clear; the X format ignores the bit and is
      // opaque.
      return Argb(format == D3DFMT_X1R5G5B5 || (v16 >> 15) ? 255 : 0, Expand((v16 >> 10) & 31, 5),
                  Expand((v16 >> 5) & 31, 5), Expand(v16 & 31, 5));
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return Argb(format == D3DFMT_X4R4G4B4 ? 255 : Expand(v16 >> 12, 4), Expand((v16 >> 8) & 15, 4),
                  Expand((v16 >> 4) & 15, 4), Expand(v16 & 15, 4));
    case D3DFMT_A8R3G3B2:
    case D3DFMT_R3G3B2:
      return Argb(format == D3DFMT_R3G3B2 ? 255 : v16 >> 8, Expand((v16 >> 5) & 7, 3), Expand((v16 >> 2) & 7, 3),
                  Expand(v16 & 3, 2));
    // An alpha-only pixel has black as its colour.
    case D3DFMT_A8: return Argb(p[0], 0, 0, 0);
    case D3DFMT_P8:
    // No palette is consulted: a P8 index is read as a grey level, just like L8.
    case D3DFMT_L8: return Argb(255, p[0], p[0], p[0]);
    default: return 0;
  }
}

void FromArgb(D3DFORMAT format, std::uint32_t c, std::uint8_t* p) {
  const std::uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  auto put16 = [p](std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
  };
  switch (format) {
    case D3DFMT_A8R8G8B8:
    // Writes the fourth byte, then falls through to share the three colour bytes with the 24-bit
    // format. The X format stores 255 there, whatever alpha it is given.
    case D3DFMT_X8R8G8B8: p[3] = static_cast<std::uint8_t>(format == D3DFMT_X8R8G8B8 ? 255 : a); [[fallthrough]];
    case D3DFMT_R8G8B8:
      p[0] = static_cast<std::uint8_t>(b);
      p[1] = static_cast<std::uint8_t>(g);
      p[2] = static_cast<std::uint8_t>(r);
      return;
    case D3DFMT_A2R10G10B10: {
      // Repeats the top two bits at the bottom so that the full range is reached: 255 becomes
      // 1023, and 128 becomes 514, which ToArgb reads back as 128.
      const std::uint32_t v = Pack(a, 2) << 30 | (r << 2 | r >> 6) << 20 | (g << 2 | g >> 6) << 10 | (b << 2 | b >> 6);
      std::memcpy(p, &v, 4);
      return;
    }
    case D3DFMT_R5G6B5: return put16(Pack(r, 5) << 11 | Pack(g, 6) << 5 | Pack(b, 5));
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      // Alpha is cut at half: 127 stores 0 and 128 stores 1.
      return put16((format == D3DFMT_X1R5G5B5 || a >= 128 ? 1u : 0u) << 15 | Pack(r, 5) << 10 | Pack(g, 5) << 5 |
                   Pack(b, 5));
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return put16((format == D3DFMT_X4R4G4B4 ? 15u : Pack(a, 4)) << 12 | Pack(r, 4) << 8 | Pack(g, 4) << 4 |
                   Pack(b, 4));
    case D3DFMT_A8R3G3B2: return put16(a << 8 | Pack(r, 3) << 5 | Pack(g, 3) << 2 | Pack(b, 2));
    case D3DFMT_R3G3B2: p[0] = static_cast<std::uint8_t>(Pack(r, 3) << 5 | Pack(g, 3) << 2 | Pack(b, 2)); return;
    case D3DFMT_A8: p[0] = static_cast<std::uint8_t>(a); return;
    case D3DFMT_P8:
    // The weights add up to 10, so a grey keeps its value through a round trip, while pure green
    // of 255 gives 153.
    case D3DFMT_L8: p[0] = static_cast<std::uint8_t>((r * 3 + g * 6 + b) / 10); return;
    default: return;
  }
}

// Right and bottom are exclusive, so they may equal w and h. On failure the output is left
// untouched; a null rectangle still fails when w or h is 0.
bool RectInside(const RECT* rect, int w, int h, RECT* out) {
  RECT r = rect ? *rect : RECT{0, 0, w, h};
  if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h || r.left >= r.right || r.top >= r.bottom) return false;
  *out = r;
  return true;
}

const gdi::Surface* LoadPictureResource(HMODULE module, LPCSTR name) {
  HRSRC found = FindResource(module, name, RT_BITMAP);
  if (!found) found = FindResource(module, name, "PNG");
  if (!found) found = FindResource(module, name, RT_RCDATA);
  if (!found) return nullptr;
  HGLOBAL data = LoadResource(module, found);
  const void* bytes = data ? LockResource(data) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (!bytes || !size) return nullptr;
  // Decoded once per process: a client loads the same pictures again for
  // every new board. A resource's bytes stay where they are, unchanged, for
  // the program's life (FreeResource keeps them), so their place and size
  // name the picture.
  using Key = std::pair<const void*, DWORD>;
  static std::mutex mutex;
  static std::map<Key, gdi::Surface> decoded;
  const Key key{bytes, size};
  {
    // The lock covers the lookup alone, so a slow decode does not hold up other threads. Two
    // threads may then decode the same picture at once.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = decoded.find(key); it != decoded.end()) return &it->second;
  }
  gdi::Surface picture;
  // Failures are not remembered, so a resource that is no picture is tried again at the next call.
  if (!gdi::LoadPngFromMemory(bytes, size, &picture) || picture.width <= 0 || picture.height <= 0) return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  // If another thread stored the picture first, emplace keeps that one and returns it. Map entries
  // do not move when others are added and none is erased here, so the pointer stays good for
  // callers.
  return &decoded.emplace(key, std::move(picture)).first->second;
}

}  // namespace d3d9

// ---- surfaces ----------------------------------------------------------------------------

IDirect3DSurface9::IDirect3DSurface9(D3DFORMAT format, int width, int height, D3DPOOL pool)
    : format_(format), width_(width), height_(height), bpp_(d3d9::BytesPerPixel(format)), pool_(pool) {
  // Rows are stored without padding: 5 by 2 pixels of a 3-byte format take 30 bytes, all zero at
  // first.
  bytes_.assign(static_cast<std::size_t>(width) * height * bpp_, 0);
}

// A view copies the size but not the pixels, so the viewed picture must outlive any use of this
// surface's bits.
IDirect3DSurface9::IDirect3DSurface9(gdi::Surface* argb, D3DPOOL pool)
    : format_(D3DFMT_X8R8G8B8), width_(argb->width), height_(argb->height), bpp_(4), pool_(pool), view_(argb) {}

// The address is fetched anew on each call, since resizing the viewed picture can move its pixels.
std::uint8_t* IDirect3DSurface9::Bits() {
  return view_ ? reinterpret_cast<std::uint8_t*>(view_->pixels.data()) : bytes_.data();
}

// Coordinates are not checked here; the caller must keep them inside the surface.
std::uint32_t IDirect3DSurface9::ReadArgb(int x, int y) {
  return d3d9::ToArgb(format_, Bits() + static_cast<std::size_t>(y) * Pitch() + static_cast<std::size_t>(x) * bpp_);
}

void IDirect3DSurface9::WriteArgb(int x, int y, std::uint32_t argb) {
  d3d9::FromArgb(format_, argb, Bits() + static_cast<std::size_t>(y) * Pitch() + static_cast<std::size_t>(x) * bpp_);
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
  RECT r;
  if (!locked || locked_ || !d3d9::RectInside(rect, width_, height_, &r)) return D3DERR_INVALIDCALL;
  // A view whose picture has since changed size, as the back buffer can in a device reset, is
  // refused because its stored size no longer fits the pixels.
  if (view_ && (view_->width != width_ || view_->height != height_)) return D3DERR_INVALIDCALL;
  locked_ = true;
  locked->Pitch = Pitch();
  // Points at the rectangle's first pixel, while the pitch still spans a full row. With a pitch of
  // 400 and 4-byte pixels, a rectangle at left 10, top 2 starts 840 bytes in.
  locked->pBits = Bits() + static_cast<std::size_t>(r.top) * Pitch() + static_cast<std::size_t>(r.left) * bpp_;
  return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{
      format_, 1, 0, pool_, D3DMULTISAMPLE_NONE, 0, static_cast<UINT>(width_), static_cast<UINT>(height_)};
  return D3D_OK;
}

// ---- textures ----------------------------------------------------------------------------

IDirect3DTexture9::IDirect3DTexture9(int width, int height, D3DPOOL pool) : image_(width, height, 0), pool_(pool) {}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  // A texture has a single level, so anything but level 0 fails, here and in the lock calls.
  if (!desc || level != 0) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{D3DFMT_A8R8G8B8,
                          3,
                          0,
                          pool_,
                          D3DMULTISAMPLE_NONE,
                          0,
                          static_cast<UINT>(image_.width),
                          static_cast<UINT>(image_.height)};
  return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
  RECT r;
  if (level != 0 || !locked || locked_ || !d3d9::RectInside(rect, image_.width, image_.height, &r))
    return D3DERR_INVALIDCALL;
  locked_ = true;
  locked->Pitch = image_.width * 4;
  // Row steps in whole 32-bit pixels, so left is added unscaled, while the pitch given to the
  // caller counts bytes.
  locked->pBits = image_.Row(r.top) + r.left;
  return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

// ---- vertex buffers ----------------------------------------------------------------------

// Usage, vertex format and pool change nothing here: the bytes are all a
// buffer holds.
IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(UINT length, DWORD, DWORD, D3DPOOL) : bytes_(length, 0) {}

HRESULT IDirect3DVertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  // An offset equal to the buffer's length passes and gives an empty range.
  if (!data || locked_ || offset > bytes_.size()) return D3DERR_INVALIDCALL;
  // Size 0 means the rest: in 1000 bytes, offset 200 locks 800.
  if (size == 0) size = static_cast<UINT>(bytes_.size()) - offset;
  // Comparing with what remains avoids offset + size, which could wrap round. The discard below
  // clears the whole buffer, also outside the locked range.
  if (size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
  // Discarding gives fresh contents; a write-only buffer's old ones are not promised either.
  if (flags & D3DLOCK_DISCARD) std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0});
  locked_ = true;
  *data = bytes_.data() + offset;
  return D3D_OK;
}

// Must follow each Lock before the buffer can be locked again or drawn from, as DrawPrimitive
// refuses a locked stream.
HRESULT IDirect3DVertexBuffer9::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}
