// Text in any character of a system font: each character is rendered once,
// on first use, through the glyph-outline service into a texture of its own
// and kept for the life of the font. Chinese characters sit on a grid of the
// font size, others on half of it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "hge/layer/HgeSprite.h"
#include "win/wingdi.h"

namespace hge {

class CHgeGlyphFont final {
 public:
  static constexpr int kCacheSize = 65535;
  static constexpr int kPrintBuffer = 10240;

  CHgeGlyphFont(const char* faceName, int faceSize, BOOL bold = FALSE, BOOL italic = FALSE, BOOL antialias = TRUE);
  ~CHgeGlyphFont();
  CHgeGlyphFont(const CHgeGlyphFont&) = delete;
  CHgeGlyphFont& operator=(const CHgeGlyphFont&) = delete;

  virtual void Print(float x, float y, const char* format, ...);
  virtual void Render(float x, float y, const wchar_t* text);
  virtual void SetColor(DWORD color, int corner = -1);
  virtual DWORD GetColor(int corner = 0);
  virtual SIZE GetTextSize(const wchar_t* text);
  virtual wchar_t GetCharAtPos(const wchar_t* text, float x, float y);
  virtual void SetCharSpacing(float spacing) { charSpacing_ = spacing; }
  virtual void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  virtual float GetCharSpacing() { return charSpacing_; }
  virtual float GetLineSpacing() { return lineSpacing_; }
  virtual float GetFontSize() { return fontSize_; }

  // How many characters have a texture (for tests and diagnostics).
  int CachedCount() const;
  bool IsCached(unsigned code) const {
    const Glyph* g = Find(code);
    return g && g->texture != 0;
  }

 private:
  struct Glyph {
    HTEXTURE texture = 0;
    float width = 0, height = 0;
    float offsetX = 0, offsetY = 0;
    float advance = 0;
  };
  // The cache in pages of 256 characters, each made when one of its
  // characters is first drawn: a page of the whole range would be 2 MB.
  static constexpr int kPageSize = 256;
  using Page = std::array<Glyph, kPageSize>;
  const Glyph* Find(unsigned code) const {
    return code < kCacheSize && pages_[code / kPageSize] ? &(*pages_[code / kPageSize])[code % kPageSize] : nullptr;
  }
  bool CacheGlyph(unsigned code);
  float Advance(unsigned code) const;

  bool ready_ = false;  // the font was made
  std::array<std::unique_ptr<Page>, (kCacheSize + kPageSize - 1) / kPageSize> pages_;
  UINT format_ = GGO_GRAY8_BITMAP;
  int ascent_ = 0;
  float fontSize_ = 0;
  float charSpacing_ = 0;
  float lineSpacing_ = 0;
  HGE* hge_;
  CHgeSprite* sprite_ = nullptr;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
};

// The text as it fits in `width` (any width when 0 or less): cut after a
// whole character and marked with "..", or empty when not even that fits.
std::wstring FitGlyphText(CHgeGlyphFont* font, std::wstring text, float width);
// Draws ANSI (GBK) text centred in `width` from x, fitted to it; a width of
// 0 centres on x without a box.
void DrawGlyphText(CHgeGlyphFont* font, const char* text, float x, float y, DWORD color, float width);

}  // namespace hge
