// Glyph cache, drawing and measuring of glyph text.

#include "hge/layer/HgeGlyphFont.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "win/textcodec.h"
#include "win/winuser.h"

namespace hge {

namespace {

// The program's text (GBK) as wide characters. A table draws the same few
// texts frame after frame, so up to 256 converted texts are kept; plain ASCII
// needs no conversion.
std::wstring ToWide(const char* text) {
  // An empty text passes the ASCII test too and comes back as an empty wide string, so it never
  // reaches the map.
  const std::size_t length = std::strlen(text);
  // The cast matters where char is signed: a GBK byte such as 0xD6 would otherwise be negative and
  // pass as below 0x80. Bytes that pass have the same value as wide characters, so they are copied
  // one by one.
  if (std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::wstring(text, text + length);
  // One map per thread, so no lock is needed around it.
  thread_local std::unordered_map<std::string, std::wstring> converted;
  const std::string key(text, length);
  if (auto found = converted.find(key); found != converted.end()) return found->second;
  // The length -1 makes n count the closing null as well; the string is made that long, filled,
  // and then cut back by the resize below.
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
  w.resize(std::wcslen(w.c_str()));
  // The whole map is emptied before the 257th text goes in, so there is no order of use to keep.
  // Texts still being drawn are simply converted again.
  if (converted.size() >= 256) converted.clear();
  converted.emplace(key, w);
  return w;
}

// Each of the two counts as a break by itself, so "\r\n" moves the pen down two lines in drawing,
// measuring and hit testing alike.
bool IsBreak(wchar_t c) { return c == L'\n' || c == L'\r'; }

}  // namespace

CHgeGlyphFont::CHgeGlyphFont(const char* faceName, int faceSize, BOOL bold, BOOL italic, BOOL antialias)
    : hge_(hgeCreate(HGE_VERSION)) {
  HWND window = hge_ ? hge_->System_GetStateHwnd(HGE_HWND) : nullptr;
  // With no engine window this is the DC of the screen, which serves as well as a model for the
  // memory DC.
  HDC windowDc = GetDC(window);
  dc_ = CreateCompatibleDC(windowDc);
  if (windowDc) ReleaseDC(window, windowDc);
  if (!dc_) return;
  SetMapMode(dc_, MM_TEXT);
  SetTextColor(dc_, RGB(255, 255, 255));
  SetBkColor(dc_, RGB(0, 0, 0));
  // A negative height asks for the height of the characters without internal leading; a positive
  // one would ask for the cell height and give smaller glyphs for the same faceSize.
  font_ = CreateFont(-faceSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, faceName);
  if (!font_) return;
  SelectObject(dc_, font_);
  // Set only once both the DC and the font exist. Caching, drawing and measuring test it first, so
  // a font that could not be made draws nothing and measures 0 by 0.
  ready_ = true;
  format_ = antialias ? GGO_GRAY8_BITMAP : GGO_BITMAP;
  TEXTMETRIC tm{};
  GetTextMetrics(dc_, &tm);
  // Glyph origins are measured from the baseline; the ascent turns them into distances from the
  // top of the line.
  ascent_ = tm.tmAscent;
  fontSize_ = static_cast<float>(faceSize);
  sprite_ = new CHgeSprite(0, 0, 0, 0, 0);
  sprite_->SetColor(0xFFFFFFFFu);
}

// The glyph textures belong to the engine, so they are freed before its reference is given back.
CHgeGlyphFont::~CHgeGlyphFont() {
  if (hge_)
    for (const auto& page : pages_)
      if (page)
        for (const Glyph& g : *page)
          if (g.texture) hge_->Texture_Free(g.texture);
  if (font_) DeleteObject(font_);
  if (dc_) DeleteDC(dc_);
  delete sprite_;
  if (hge_) hge_->Release();
}

int CHgeGlyphFont::CachedCount() const {
  int n = 0;
  for (const auto& page : pages_)
    if (page)
      for (const Glyph& g : *page) n += g.texture != 0;
  return n;
}

// Makes the texture of one character unless it has one. A failure leaves the slot without a
// texture, so the next use of that character tries again.
bool CHgeGlyphFont::CacheGlyph(unsigned code) {
  if (code >= static_cast<unsigned>(kCacheSize) || !ready_ || !hge_) return false;
  // Code 0x4E2D lands in page 0x4E (78), slot 0x2D (45).
  std::unique_ptr<Page>& page = pages_[code / kPageSize];
  if (!page) page = std::make_unique<Page>();
  Glyph& g = (*page)[code % kPageSize];
  if (g.texture) return true;
  // Each pair is a FIXED number, fraction first, so {0, 1} is 1.0 and the outline is neither
  // scaled nor turned.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  // Without a buffer the call returns the bytes needed and fills gm. Size 0 means a character with
  // nothing to draw, such as a space; it still gets a texture, which marks it as cached.
  DWORD size = GetGlyphOutlineW(dc_, code, format_, &gm, 0, nullptr, &identity);
  if (size == GDI_ERROR) return false;
  HTEXTURE tex = hge_->Texture_Create(static_cast<int>(gm.gmBlackBoxX), static_cast<int>(gm.gmBlackBoxY));
  if (!tex) return false;
  if (size > 0) {
    std::vector<BYTE> bits(size);
    if (GetGlyphOutlineW(dc_, code, format_, &gm, size, bits.data(), &identity) == size) {
      DWORD* pixels = hge_->Texture_Lock(tex, false);
      if (pixels) {
        // Rows are stepped by the width the engine reports for the texture, not by the width of
        // the glyph.
        int pitch = hge_->Texture_GetWidth(tex);
        UINT w = gm.gmBlackBoxX, h = gm.gmBlackBoxY;
        bool mono = format_ == GGO_BITMAP;
        // Source rows are padded to 4 bytes. For w = 10, a mono row takes (41 / 32) * 4 = 4 bytes
        // and a grey one 13 & ~3 = 12.
        std::size_t stride = mono ? ((w + 31) / 32) * 4 : (w + 3) & ~3u;
        // The second test ends the loop before a row that would reach past the end of bits.
        for (UINT y = 0; y < h && (y + 1) * stride <= size; ++y) {
          const BYTE* src = bits.data() + y * stride;
          for (UINT x = 0; x < w; ++x) {
            DWORD p;
            if (mono) {
              // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20.
              p = (src[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0u;
            } else {
              // Grey levels run from 0 to 64. Level 32 becomes alpha 128; 64 * 4 = 256 would not
              // fit the byte, hence the separate 255.
              unsigned level = std::min<unsigned>(src[x], 64);
              unsigned alpha = level >= 64 ? 255 : level * 4;
              // The colour stays white and only alpha varies, so the sprite's colour decides how
              // the text looks.
              p = (static_cast<DWORD>(alpha) << 24) | 0x00FFFFFFu;
            }
            pixels[y * static_cast<UINT>(pitch) + x] = p;
          }
        }
        hge_->Texture_Unlock(tex);
      }
    }
  }
  g.texture = tex;
  g.width = static_cast<float>(gm.gmBlackBoxX);
  g.height = static_cast<float>(gm.gmBlackBoxY);
  // Offsets are stored negated and Render subtracts them. With an ascent of 14 and an origin of
  // (2, 12), both become -2 and the glyph is drawn 2 right of and 2 below the pen.
  g.offsetX = static_cast<float>(-gm.gmptGlyphOrigin.x);
  g.offsetY = static_cast<float>(gm.gmptGlyphOrigin.y - ascent_);
  g.advance = static_cast<float>(gm.gmCellIncX);
  return true;
}

// At size 13, 0x4E2D advances 13 and 'A' 6 (from 6.5); at size 15, 'A' advances 8 (from 7.5).
float CHgeGlyphFont::Advance(unsigned code) const {
  // Wide characters take the font size, others half of it (halves to even).
  return code >= 0x2000 ? fontSize_ : std::nearbyint(fontSize_ / 2);
}

void CHgeGlyphFont::Render(float x, float y, const wchar_t* text) {
  if (!text || !ready_ || !sprite_) return;
  float penX = x, penY = y;
  for (const wchar_t* p = text; *p; ++p) {
    unsigned c = static_cast<unsigned>(*p);
    if (IsBreak(*p)) {
      penX = x;
      penY += lineSpacing_ + fontSize_;
      continue;
    }
    // A character that cannot be cached is left out, but the pen still moves past it, so the drawn
    // line keeps the width GetTextSize reports.
    if (CacheGlyph(c)) {
      const Glyph& g = *Find(c);
      sprite_->SetTexture(g.texture);
      sprite_->SetTextureRect(0, 0, g.width, g.height, true);
      sprite_->Render(penX - g.offsetX, penY - g.offsetY);
    }
    penX += Advance(c) + charSpacing_;
  }
}

void CHgeGlyphFont::Print(float x, float y, const char* format, ...) {
  if (!format) return;
  char buffer[kPrintBuffer];
  va_list args;
  va_start(args, format);
  // Longer output is cut to kPrintBuffer - 1 bytes and still ends in a null.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Render(x, y, ToWide(buffer).c_str());
}

void CHgeGlyphFont::SetColor(DWORD color, int corner) {
  // One sprite draws all glyphs, so the colour holds for later text until it is set again.
  if (sprite_) sprite_->SetColor(color, corner);
}

DWORD CHgeGlyphFont::GetColor(int corner) { return sprite_ ? sprite_->GetColor(corner) : 0; }

// The width is that of the widest line, with the character spacing counted after the last
// character too. At size 16 without spacing, "A" and one Chinese character measure 8 + 16 = 24 by
// 16; an empty text is 0 wide but one line high.
SIZE CHgeGlyphFont::GetTextSize(const wchar_t* text) {
  SIZE size{0, 0};
  if (!text || !ready_) return size;
  float widest = 0, line = 0, height = fontSize_;
  for (const wchar_t* p = text; *p; ++p) {
    if (IsBreak(*p)) {
      widest = std::max(widest, std::nearbyint(line));
      line = 0;
      height += lineSpacing_ + fontSize_;
      continue;
    }
    // Measuring fills the cache ahead of drawing. The result is not needed, since the width comes
    // from Advance alone.
    CacheGlyph(static_cast<unsigned>(*p));
    line += Advance(static_cast<unsigned>(*p)) + charSpacing_;
  }
  widest = std::max(widest, std::nearbyint(line));
  size.cx = static_cast<LONG>(widest);
  size.cy = static_cast<LONG>(std::nearbyint(height));
  return size;
}

// x and y count from the top left corner of the text, not of the screen. The result is 0 when no
// character is hit.
wchar_t CHgeGlyphFont::GetCharAtPos(const wchar_t* text, float x, float y) {
  if (!text || !ready_) return 0;
  float penX = 0, penY = 0;
  for (const wchar_t* p = text; *p; ++p) {
    if (IsBreak(*p)) {
      penX = 0;
      penY += lineSpacing_ + fontSize_;
      continue;
    }
    CacheGlyph(static_cast<unsigned>(*p));
    float adv = Advance(static_cast<unsigned>(*p));
    // Left and top edges are outside, right and bottom ones inside, so x = 0 or y = 0 hits
    // nothing. A positive character or line spacing leaves a gap that belongs to no character.
    if (x > penX && x <= penX + adv && y > penY && y <= penY + fontSize_) return *p;
    penX += adv + charSpacing_;
  }
  return 0;
}

std::wstring FitGlyphText(CHgeGlyphFont* font, std::wstring text, float width) {
  auto fits = [&](const std::wstring& t) { return static_cast<float>(font->GetTextSize(t.c_str()).cx) <= width; };
  // The font must be tested first, because fits calls through it.
  if (!font || width <= 0 || fits(text)) return text;
  static const std::wstring kCut = L"..";
  while (!text.empty()) {
    text.pop_back();
    // At size 16 and width 40, three Chinese characters measure 48. Two with ".." are 32 + 16 =
    // 48, still too wide; one with ".." is 32 and is returned.
    if (fits(text + kCut)) return text + kCut;
  }
  return fits(kCut) ? kCut : std::wstring();
}

void DrawGlyphText(CHgeGlyphFont* font, const char* text, float x, float y, DWORD color, float width) {
  if (!font || !text) return;
  font->SetColor(color, -1);
  std::wstring wide = FitGlyphText(font, ToWide(text), width);
  SIZE size = font->GetTextSize(wide.c_str());
  // Both parts are cut to whole pixels. A text 33 wide in a width of 100 starts 33 right of x;
  // with width 0 it starts 16 left of it.
  float left = std::trunc(x) + std::trunc((width - static_cast<float>(size.cx)) * 0.5f);
  font->Render(left, std::trunc(y), wide.c_str());
}

}  // namespace hge
