// Bitmaps and PNG pictures drawn through memory DCs, so that every draw goes
// through the target DC's clipping.
#include "platform/skin/SkinImage.h"

#include <cstdint>
#include <string>

#include "win/resourcecheck.h"
#include "win/surface.h"

namespace skin {

// The common path of the unscaled draws: source and target have the same size, and `key` matters
// only when `keyed` is set.
bool DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int srcX, int srcY, COLORREF key,
                bool keyed) {
  if (!dc || !bitmap || width <= 0 || height <= 0) return false;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BOOL ok = keyed ? TransparentBlt(dc, x, y, width, height, mem, srcX, srcY, width, height, key)
                  : ::BitBlt(dc, x, y, width, height, mem, srcX, srcY, SRCCOPY);
  // The old bitmap goes back before the DC is deleted, so the picture is free to be selected or
  // deleted afterwards.
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok != FALSE;
}

// Copies a part of the picture into a new 32-bit bitmap with one alpha for all its visible pixels,
// ready for AlphaBlend. The caller owns the result and must delete it; null means no source
// surface or an empty size.
HBITMAP MakeKeyedBlendBitmap(HBITMAP source, int srcX, int srcY, int width, int height, COLORREF key, BYTE alpha) {
  const gdi::Surface* src = source ? gdi::GetBitmapSurface(source) : nullptr;
  if (!src || width <= 0 || height <= 0) return nullptr;
  // Starts fully transparent, so the pixels skipped below stay invisible.
  gdi::Surface part(width, height, 0);
  // The top byte is masked off on both sides, so a pixel's alpha doesn't affect the comparison
  // with the key.
  const std::uint32_t keyPixel = gdi::PixelFromColorref(key) & 0x00FFFFFFu;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sx = srcX + x;
      int sy = srcY + y;
      // The part may reach beyond the picture; those places are left transparent instead of being
      // read.
      if (!src->Contains(sx, sy)) continue;
      std::uint32_t p = src->At(sx, sy);
      if ((p & 0x00FFFFFFu) == keyPixel) continue;
      // AlphaBlend expects colours already multiplied by their alpha. With alpha 128, the colour
      // FF8040 becomes 804020, and the stored pixel is 80804020 (hex).
      std::uint32_t r = ((p >> 16) & 0xFF) * alpha / 255;
      std::uint32_t g = ((p >> 8) & 0xFF) * alpha / 255;
      std::uint32_t b = (p & 0xFF) * alpha / 255;
      part.Row(y)[x] = (static_cast<std::uint32_t>(alpha) << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return gdi::CreateBitmapFromSurface(std::move(part));
}

}  // namespace skin

// ---- CSkinImage ----------------------------------------------------------------

CSkinImage::~CSkinImage() { Destroy(); }

// Drops the old picture and only notes where the new one comes from; loading waits for LoadImage
// or the first draw. The result tells whether a source was given, not whether it exists.
bool CSkinImage::SetLoadInfo(UINT bitmapId, HINSTANCE module, bool) {
  Destroy();
  m_id = bitmapId;
  m_name.clear();
  m_module = module;
  return bitmapId != 0;
}

bool CSkinImage::SetLoadInfo(LPCTSTR resourceName, HINSTANCE module, bool) {
  Destroy();
  // A name may be a number packed into the pointer, as MAKEINTRESOURCE(130) is. It must not be
  // read as text, so it goes to the numeric overload as 130.
  if (resourceName && IS_INTRESOURCE(resourceName)) return SetLoadInfo(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(resourceName)), module);
  m_id = 0;
  // Null becomes an empty name, which makes the result false.
  m_name = resourceName ? resourceName : "";
  m_module = module;
  return !m_name.empty();
}

// Takes over the bitmap, which Destroy or the destructor later deletes.
void CSkinImage::Attach(HBITMAP bitmap) {
  Destroy();
  m_bitmap = bitmap;
}

// The caller now has to delete the bitmap. The noted source stays, so a later draw can load the
// picture again.
HBITMAP CSkinImage::Detach() {
  HBITMAP b = m_bitmap;
  m_bitmap = nullptr;
  return b;
}

// Frees only the bitmap; the id or name is kept for another load.
void CSkinImage::Destroy() {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
}

bool CSkinImage::LoadImage() {
  // A loaded or attached bitmap is kept, so repeated calls cost little. After a failure the handle
  // stays null and the next call tries again.
  if (m_bitmap) return true;
  if (m_id == 0 && m_name.empty()) return false;
  LPCTSTR name = m_id ? MAKEINTRESOURCE(m_id) : m_name.c_str();
  // LR_CREATEDIBSECTION keeps the picture's own colours instead of converting them to the
  // display's format.
  m_bitmap = static_cast<HBITMAP>(::LoadImage(m_module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  return m_bitmap != nullptr;
}

bool CSkinImage::Ready() { return LoadImage(); }
// Doesn't load: a picture with a valid source is still null until its first load or draw.
bool CSkinImage::IsNull() const { return m_bitmap == nullptr; }

// Gives 0 before the picture is loaded, so callers that need the size load it first.
int CSkinImage::GetWidth() const {
  const gdi::Surface* s = m_bitmap ? gdi::GetBitmapSurface(m_bitmap) : nullptr;
  return s ? s->width : 0;
}

int CSkinImage::GetHeight() const {
  const gdi::Surface* s = m_bitmap ? gdi::GetBitmapSurface(m_bitmap) : nullptr;
  return s ? s->height : 0;
}

bool CSkinImage::AlphaDrawImage(CDC* dc, int x, int y, COLORREF key) {
  // Must come before the size is read, or the first draw would get a size of 0 by 0.
  if (!Ready()) return false;
  return AlphaDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, key);
}

bool CSkinImage::AlphaDrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, COLORREF key) {
  if (!dc || !Ready()) return false;
  return skin::DrawBitmap(dc->m_hDC, m_bitmap, x, y, width, height, srcX, srcY, key, true);
}

bool CSkinImage::BlendDrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, COLORREF key,
                                BYTE alpha) {
  if (!dc || !Ready()) return false;
  // The key and the alpha are worked into a temporary copy, since AlphaBlend knows no key colour.
  // It holds just the wanted part, so the blend reads it from (0, 0).
  HBITMAP part = skin::MakeKeyedBlendBitmap(m_bitmap, srcX, srcY, width, height, key, alpha);
  if (!part) return false;
  HDC mem = CreateCompatibleDC(dc->m_hDC);
  HGDIOBJ old = SelectObject(mem, part);
  // The constant alpha is 255 because the pixels already carry the wanted one; a lower value would
  // fade them twice.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  BOOL ok = ::AlphaBlend(dc->m_hDC, x, y, width, height, mem, 0, 0, width, height, blend);
  SelectObject(mem, old);
  DeleteDC(mem);
  // Deleted only after it has left the memory DC.
  DeleteObject(part);
  return ok != FALSE;
}

bool CSkinImage::BitBlt(HDC dc, int x, int y, DWORD) {
  if (!Ready()) return false;
  return skin::DrawBitmap(dc, m_bitmap, x, y, GetWidth(), GetHeight(), 0, 0, 0, false);
}

bool CSkinImage::BitBlt(HDC dc, int x, int y, int width, int height, int srcX, int srcY, DWORD) {
  if (!Ready()) return false;
  return skin::DrawBitmap(dc, m_bitmap, x, y, width, height, srcX, srcY, 0, false);
}

bool CSkinImage::StretchBlt(HDC dc, int x, int y, int width, int height) {
  if (!Ready()) return false;
  return StretchBlt(dc, x, y, width, height, 0, 0, GetWidth(), GetHeight());
}

// Scales the source rectangle to the target size and copies every pixel, with no key colour left
// out.
bool CSkinImage::StretchBlt(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                            int srcHeight) {
  if (!dc || !Ready()) return false;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, m_bitmap);
  BOOL ok = ::StretchBlt(dc, x, y, width, height, mem, srcX, srcY, srcWidth, srcHeight, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok != FALSE;
}

// ---- CPngImage -----------------------------------------------------------------

bool CPngImage::LoadImage(HINSTANCE module, LPCTSTR resourceName) {
  // The old picture goes first, so a failed load leaves the object empty rather than showing the
  // previous one.
  DestroyImage();
  if (!resourceName) return false;
  std::string file = FindResourceFile(resourceName, "PNG");
  if (file.empty()) {
    // A numeric name is written as its number, such as #130, because its pointer can't be read as
    // text.
    wnd::NoteResourceFailure("picture " +
                             (IS_INTRESOURCE(resourceName)
                                  ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(resourceName))
                                  : std::string(resourceName)) +
                             ": not found");
    return false;
  }
  return LoadImage(file.c_str());
}

bool CPngImage::LoadImage(LPCTSTR path) {
  DestroyImage();
  gdi::Surface surface;
  if (!path) return false;
  if (!gdi::LoadPicture(path, &surface) || surface.width <= 0 || surface.height <= 0) {
    wnd::NoteResourceFailure(std::string("picture ") + path + ": missing or damaged");
    return false;
  }
  // The size is noted before the surface is moved into the bitmap.
  m_width = surface.width;
  m_height = surface.height;
  // AlphaBlend with AC_SRC_ALPHA needs premultiplied colours; without this, half-transparent edges
  // would come out too bright.
  gdi::PremultiplyAlpha(&surface);
  m_bitmap = gdi::CreateBitmapFromSurface(std::move(surface));
  return m_bitmap != nullptr;
}

bool CPngImage::DestroyImage() {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_width = m_height = 0;
  return true;
}

// With no picture the size is 0, and the last overload returns false.
bool CPngImage::DrawImage(CDC* dc, int x, int y) { return DrawImage(dc, x, y, m_width, m_height, 0, 0, m_width, m_height); }

bool CPngImage::DrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY) {
  return DrawImage(dc, x, y, width, height, srcX, srcY, width, height);
}

bool CPngImage::DrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                          int srcHeight) {
  // Empty source or target sizes are refused before any DC is made.
  if (!dc || !m_bitmap || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
  HDC mem = CreateCompatibleDC(dc->m_hDC);
  HGDIOBJ old = SelectObject(mem, m_bitmap);
  // The picture's own alpha alone decides how much of the target shows through.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  BOOL ok = ::AlphaBlend(dc->m_hDC, x, y, width, height, mem, srcX, srcY, srcWidth, srcHeight, blend);
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok != FALSE;
}
