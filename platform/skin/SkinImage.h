// The skin library's pictures: CSkinImage (a bitmap resource drawn whole or in
// part with a key colour or at an opacity), CImageHandle (keeps it loaded) and
// CPngImage (a PNG resource drawn with its own alpha). Pictures come from the
// program's res/ folder through the toolkit's resource functions. Leaves out
// skin resource modules: every picture is the program's own.
#pragma once

#include <memory>
#include <string>

#include "win/afxwin.h"

class CSkinImage {
 public:
  CSkinImage() = default;
  ~CSkinImage();
  CSkinImage(const CSkinImage&) = delete;
  CSkinImage& operator=(const CSkinImage&) = delete;

  // Names a bitmap resource, loaded when first needed.
  bool SetLoadInfo(UINT bitmapId, HINSTANCE module, bool useSkinRes = false);
  bool SetLoadInfo(LPCTSTR resourceName, HINSTANCE module, bool useSkinRes = false);
  // Takes a bitmap the caller loaded (owned from now on).
  void Attach(HBITMAP bitmap);
  HBITMAP Detach();
  void Destroy();

  // Loads the named picture if it is not loaded; false when there is none.
  bool LoadImage();
  bool IsNull() const;
  int GetWidth() const;
  int GetHeight() const;
  operator HBITMAP() const { return m_bitmap; }

  // Whole or a part, leaving out pixels of the key colour.
  bool AlphaDrawImage(CDC* dc, int x, int y, COLORREF key);
  bool AlphaDrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, COLORREF key);
  // A part at `alpha` (0-255) opacity, key colour left out.
  bool BlendDrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, COLORREF key, BYTE alpha);
  // Plain copies.
  bool BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY);
  bool BitBlt(HDC dc, int x, int y, int width, int height, int srcX, int srcY, DWORD rop = SRCCOPY);
  bool StretchBlt(HDC dc, int x, int y, int width, int height);
  bool StretchBlt(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight);

 private:
  bool Ready();
  UINT m_id = 0;
  std::string m_name;
  HINSTANCE m_module = nullptr;
  HBITMAP m_bitmap = nullptr;
};

// Keeps an image loaded while it lives; the clients hold one around each
// draw or size query.
class CImageHandle {
 public:
  CImageHandle() = default;
  explicit CImageHandle(CSkinImage* image) { AttachResource(image); }
  bool AttachResource(CSkinImage* image) {
    m_image = image;
    return image && image->LoadImage();
  }
  void DetchResource() { m_image = nullptr; }
  bool IsResourceValid() const { return m_image && !m_image->IsNull(); }
  CSkinImage* GetImageObject() const { return m_image; }
  HBITMAP GetBitmapHandle() const { return m_image ? static_cast<HBITMAP>(*m_image) : nullptr; }

 private:
  CSkinImage* m_image = nullptr;
};

class CPngImage {
 public:
  CPngImage() = default;
  ~CPngImage() { DestroyImage(); }
  CPngImage(const CPngImage&) = delete;
  CPngImage& operator=(const CPngImage&) = delete;

  // A "PNG" resource of the program by name; false when it is missing or broken.
  bool LoadImage(HINSTANCE module, LPCTSTR resourceName);
  bool LoadImage(LPCTSTR path);
  bool DestroyImage();
  bool IsNull() const { return m_bitmap == nullptr; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

  bool DrawImage(CDC* dc, int x, int y);
  // A part at its own size.
  bool DrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY);
  // A part stretched to width x height.
  bool DrawImage(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight);

 private:
  HBITMAP m_bitmap = nullptr;  // premultiplied alpha
  int m_width = 0;
  int m_height = 0;
};

namespace skin {
// A bitmap whose pixels of colour `key` get alpha 0 and the rest `alpha`
// (premultiplied), ready for AlphaBlend; null for a null source.
HBITMAP MakeKeyedBlendBitmap(HBITMAP source, int srcX, int srcY, int width, int height, COLORREF key, BYTE alpha);
// Draws `bitmap` (any size) at (x, y) through a memory DC.
bool DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int srcX, int srcY, COLORREF key,
                bool keyed);
}  // namespace skin
