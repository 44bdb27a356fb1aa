// Fonts and text: LOGFONT faces resolved through fontconfig (the Chinese
// faces to an installed CJK font, the others to a Latin sans with the CJK
// font as fallback), glyphs rendered by FreeType and cached per font
// instance, and the text calls (TextOut, DrawText, extents, metrics, glyph
// images). A font's escapement turns the text of TextOut and ExtTextOut
// about their reference point; DrawText draws level. One mutex guards
// FreeType and the caches; fontconfig's set-up may run ahead on a thread of
// its own (PrepareFonts).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include "gdi/gdi_internal.h"
#include "win/textcodec.h"

namespace gdi {

// A character without an image, such as a space, or one that failed to load has zero width and
// height and no coverage; drawing skips it but still moves by its advance.
struct Glyph {
  int width = 0, height = 0;  // coverage bitmap size
  int left = 0, top = 0;      // bitmap origin: left of the pen, top above the baseline
  int advance = 0;
  std::vector<std::uint8_t> coverage;  // 0..255, width x height
};

// One face at one size and style, with the glyphs rendered so far. The FT_Face handles come from
// OpenFace's cache and are shared with instances of other sizes, so the size has to be set again
// before a face is used.
class FontInstance {
 public:
  FT_Face primary = nullptr;
  FT_Face fallback = nullptr;
  int emPx = 12;
  bool bold = false, italic = false, mono = false;
  TextMetricsPx metrics;
  // Held by pointer so that a rehash never moves a Glyph: Shaped keeps raw pointers to them after
  // the lock is gone.
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs;
};

namespace {

// Not recursive. GetGlyph, MakeInstance and OpenFace expect the caller to hold it, while
// ResolveFont and Shape take it themselves and must not be called under it. g_fcMutex is taken
// inside it, never the other way round.
std::mutex g_textMutex;

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Any byte outside ASCII counts as a Chinese name. Otherwise the lower-cased name must begin with
// one of the known names, so "SimSun-ExtB" matches "simsun".
bool IsChineseFace(const std::string& face) {
  for (unsigned char ch : face)
    if (ch >= 0x80) return true;
  static const char* const kNames[] = {"simsun", "simhei", "nsimsun", "kaiti", "fangsong", "microsoft yahei",
                                       "dfkai", "mingliu"};
  std::string lower;
  // tolower needs a value in the unsigned char range; a negative char would be undefined.
  for (char ch : face) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* n : kNames)
    if (lower.rfind(n, 0) == 0) return true;
  return false;
}

// The installed font fontconfig picks for a family (and language).
FT_Face OpenFace(const char* family, const char* lang) {
  // Failures are kept as null too, so fontconfig is asked once for each family and language. The
  // faces are never closed, since font instances hold on to them.
  static std::map<std::string, FT_Face> faces;
  std::string key = std::string(family) + "|" + lang;
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (*lang) {
    FcLangSet* ls = FcLangSetCreate();
    FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pat, FC_LANG, ls);
    // The pattern keeps its own copy of the set, so this one can go at once.
    FcLangSetDestroy(ls);
  }
  FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
  // fontconfig expects the configured substitutions and then the defaults to be applied before a
  // match is asked for.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  if (match) {
    FcChar8* file = nullptr;
    // A collection file holds several faces; the index selects one and stays 0 when the pattern
    // names none.
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // `file` points into `match`, so the face has to be opened before the pattern is destroyed.
      if (FT_New_Face(Library(), reinterpret_cast<const char*>(file), index, &face) != 0) face = nullptr;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  faces[key] = face;
  return face;
}

// The family names here and below are preferences: FcFontMatch returns the nearest installed font,
// which may be another one.
FT_Face CjkFace() { return OpenFace("WenQuanYi Zen Hei", "zh-cn"); }
FT_Face LatinFace() { return OpenFace("DejaVu Sans", "en"); }

// Rounds FreeType's 26.6 fixed point up to whole pixels: 64 gives 1, 65 gives 2.
int Ceil26(long v) { return static_cast<int>((v + 63) >> 6); }

// A width of 0 tells FreeType to use the height for both directions.
void SetSize(FontInstance* fi, FT_Face f) {
  if (f) FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(fi->emPx));
}

// Keyed by script class, em size, bold, italic and mono. Entries are never removed, so the
// pointers stored in font objects and in Shaped stay valid.
std::map<std::tuple<std::string, int, bool, bool, bool>, std::unique_ptr<FontInstance>>& Instances() {
  static std::map<std::tuple<std::string, int, bool, bool, bool>, std::unique_ptr<FontInstance>> m;
  return m;
}

// Returns the cached glyph or renders it now; never null. The caller must hold g_textMutex. A
// glyph that fails to load is cached blank, so it is not tried again.
const Glyph* GetGlyph(FontInstance* fi, char32_t ch) {
  auto it = fi->glyphs.find(ch);
  if (it != fi->glyphs.end()) return it->second.get();
  auto g = std::make_unique<Glyph>();
  FT_Face face = fi->primary;
  FT_UInt index = face ? FT_Get_Char_Index(face, ch) : 0;
  // The fallback is used only if it really has the character. Otherwise index 0 of the primary
  // face stays, which draws that font's missing-glyph shape.
  if (index == 0 && fi->fallback) {
    FT_UInt fb = FT_Get_Char_Index(fi->fallback, ch);
    if (fb != 0) { face = fi->fallback; index = fb; }
  }
  if (face) {
    // The face may still carry the size of another instance.
    SetSize(fi, face);
    // Embedded bitmaps are skipped because the slanting below works on outlines.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Both changes must come before the advance is read and the outline rendered: emboldening
      // also widens the advance.
      if (fi->bold) FT_GlyphSlot_Embolden(slot);
      if (fi->italic) FT_GlyphSlot_Oblique(slot);
      // Rounds 26.6 to the nearest pixel: 620 (about 9.7) gives 10.
      g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g->width = static_cast<int>(bm.width);
        g->height = static_cast<int>(bm.rows);
        g->left = slot->bitmap_left;
        g->top = slot->bitmap_top;
        g->coverage.resize(static_cast<size_t>(g->width) * static_cast<size_t>(g->height));
        for (int y = 0; y < g->height; ++y) {
          // Rows lie `pitch` bytes apart, which can differ from the width, so they are copied one
          // by one into the tightly packed coverage.
          const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          for (int x = 0; x < g->width; ++x) {
            std::uint8_t v = row[x];
            // Without antialiasing a pixel is either full or empty, split at half coverage.
            if (fi->mono) v = v >= 128 ? 255 : 0;
            g->coverage[static_cast<size_t>(y * g->width + x)] = v;
          }
        }
      }
    }
  }
  // Taken before the move; the Glyph itself stays where it is.
  const Glyph* out = g.get();
  fi->glyphs.emplace(ch, std::move(g));
  return out;
}

// Turns a LOGFONT into an em size and a style and returns the shared instance for them, building
// it on first use. A negative lfHeight is the em size itself, a positive one the cell height, and
// 0 means a cell of 16. The caller must hold g_textMutex.
FontInstance* MakeInstance(const LOGFONT& lf) {
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  bool cjk = IsChineseFace(face);
  FT_Face primary = cjk ? CjkFace() : LatinFace();
  // When the preferred face cannot be opened, the other one serves instead.
  if (!primary) primary = cjk ? LatinFace() : CjkFace();
  int h = lf.lfHeight;
  int em = 0;
  if (h < 0) {
    em = -h;
  } else {
    int cell = h == 0 ? 16 : h;
    em = cell;
    if (primary) {  // cell height = ascent + descent
      TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
      int asc = os2 && os2->usWinAscent ? os2->usWinAscent : primary->ascender;
      // The descent is chosen by the same test as the ascent, so that both come from one table.
      // FreeType's descender is negative below the baseline, hence the sign.
      int desc = os2 && os2->usWinAscent ? os2->usWinDescent : -primary->descender;
      // Scales the cell down to the em: a cell of 16 with 2048 units per em and ascent + descent
      // of 2400 gives 13.65, so 14.
      if (asc + desc > 0) em = std::max(1, static_cast<int>(std::lround(cell * primary->units_per_EM / double(asc + desc))));
    }
  }
  // Keeps the em positive and bounds the size of the glyph bitmaps.
  em = std::clamp(em, 1, 512);
  bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0, mono = lf.lfQuality == NONANTIALIASED_QUALITY;
  // The key holds the script class, not the face name, so different Chinese names of equal size
  // and style share one instance. Escapement is not part of it and is read from the font object
  // when drawing.
  auto key = std::make_tuple(cjk ? std::string("cjk") : std::string("latin"), em, bold, italic, mono);
  auto& inst = Instances()[key];
  if (inst) return inst.get();
  inst = std::make_unique<FontInstance>();
  FontInstance* fi = inst.get();
  fi->primary = primary;
  fi->fallback = cjk ? nullptr : CjkFace();
  fi->emPx = em;
  fi->bold = bold;
  fi->italic = italic;
  fi->mono = mono;
  TextMetricsPx& m = fi->metrics;
  if (primary) {
    // The scaled metrics read below are those of the face's current size, so it must be set first.
    SetSize(fi, primary);
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
    double scale = em / static_cast<double>(primary->units_per_EM);
    if (os2 && os2->usWinAscent) {
      // The 0.01 absorbs rounding noise: a product of 12.000001 stays 12 instead of becoming 13.
      m.ascent = static_cast<int>(std::ceil(os2->usWinAscent * scale - 0.01));
      m.descent = static_cast<int>(std::ceil(os2->usWinDescent * scale - 0.01));
    } else {
      m.ascent = Ceil26(primary->size->metrics.ascender);
      m.descent = Ceil26(-primary->size->metrics.descender);
    }
    m.maxCharWidth = static_cast<int>(std::ceil(primary->max_advance_width * scale));
  }
  m.height = m.ascent + m.descent;
  // The part of the cell beyond the em: a cell of 17 with an em of 14 leaves 3.
  m.internalLeading = std::max(0, m.height - em);
  m.weight = bold ? FW_BOLD : FW_NORMAL;
  // Renders a glyph, so the faces, size and style must already be filled in. The width of 'x'
  // serves as the average.
  m.aveCharWidth = GetGlyph(fi, U'x')->advance;
  if (m.aveCharWidth <= 0) m.aveCharWidth = std::max(1, em / 2);
  return fi;
}

// fontconfig's set-up, done once: on PrepareFonts's thread when that ran
// first, else by the first font.
std::mutex g_fcMutex;
// Valid from the moment PrepareFonts starts its thread until FontconfigReady collects the result.
std::future<bool> g_fcPending;
bool g_fcDone = false;

bool InitFontconfig() { return FcInit() == FcTrue; }

// Returns once fontconfig is set up, waiting for the thread if one was started. The wait happens
// with g_fcMutex held; that cannot deadlock because InitFontconfig takes neither mutex.
void FontconfigReady() {
  std::lock_guard<std::mutex> lock(g_fcMutex);
  if (g_fcDone) return;
  if (g_fcPending.valid())
    g_fcPending.get();
  else
    InitFontconfig();
  // Set once under the lock, so the exit handler below is registered a single time.
  g_fcDone = true;
  std::atexit([] { FcFini(); });  // releases fontconfig's caches at exit
}

}  // namespace

// Starts the set-up without waiting for it. Further calls do nothing while it is pending or after
// it is done.
void PrepareFonts() {
  std::lock_guard<std::mutex> lock(g_fcMutex);
  if (g_fcDone || g_fcPending.valid()) return;
  try {
    // The async policy is given explicitly, since the default one may put the work off until
    // get(), which would gain nothing.
    g_fcPending = std::async(std::launch::async, InitFontconfig);
  } catch (const std::system_error&) {
    // No thread to spare: the first font sets fontconfig up.
  }
}

// Resolved once per HFONT; instances are shared and live for the program.
const FontInstance* ResolveFont(HFONT font) {
  // Null for a handle that is not a font; DcFont then turns to the system font.
  GdiObj* o = LookupSelected(font);
  if (!o || o->kind != Kind::Font) return nullptr;
  auto* f = static_cast<HFONT__*>(o);
  std::lock_guard<std::mutex> lock(g_textMutex);
  // Tested under the lock, so two threads drawing with a new font do not both resolve it.
  if (!f->instance) {
    // Must come before MakeInstance, which may query fontconfig through OpenFace.
    FontconfigReady();
    f->instance = MakeInstance(f->lf);
  }
  return f->instance;
}

// Never fails: a bad byte becomes U+FFFD and decoding resumes at the next one. E4 B8 AD takes 4
// bits from the first byte and 6 from each of the others, giving U+4E2D.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces; -1 marks a byte that cannot
    // start a character.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end of the text.
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for n = 1, 2 or 3.
    char32_t cp = n == 0 ? c : c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

}  // namespace gdi

using namespace gdi;

namespace {

// One shaped line. glyphs and advances have one entry for each character of the text, so WrapLine
// and Ellipsize can index them by character position. The glyphs belong to the font instance.
struct Shaped {
  FontInstance* fi = nullptr;
  std::vector<const Glyph*> glyphs;  // null: a tab or a skipped control
  std::vector<int> advances;
  int width = 0;
};

// Falls back to the stock system font when the DC's own does not resolve. The const is cast away
// because shaping adds glyphs to the instance's cache.
FontInstance* DcFont(const HDC__* dc) {
  const FontInstance* fi = ResolveFont(dc->st.font);
  if (!fi) fi = ResolveFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return const_cast<FontInstance*>(fi);
}

// Glyphs and advances of one line; tabs go to the next stop of 8 average
// characters when expandTabs, else count as one space.
Shaped Shape(FontInstance* fi, std::u32string_view text, bool expandTabs) {
  Shaped out;
  out.fi = fi;
  if (!fi) return out;
  std::lock_guard<std::mutex> lock(g_textMutex);
  int x = 0;
  int stop = std::max(1, 8 * fi->metrics.aveCharWidth);
  for (char32_t ch : text) {
    int adv = 0;
    const Glyph* g = nullptr;
    if (ch == U'\t') {
      // Stops count from the start of the line. With stops every 56 pixels, a tab at 60 advances
      // by 52 to 112, and one exactly at 56 goes a full stop further.
      adv = expandTabs ? (x / stop + 1) * stop - x : GetGlyph(fi, U' ')->advance;
    } else if (ch == U'\r' || ch == U'\n') {
      adv = 0;
    } else {
      g = GetGlyph(fi, ch);
      adv = g->advance;
    }
    out.glyphs.push_back(g);
    out.advances.push_back(adv);
    x += adv;
  }
  out.width = x;
  return out;
}

// Coverage `a` of colour c over a pixel that is not opaque: "over"
// compositing, so that text on a transparent picture keeps its colour at the
// edges instead of darkening towards the transparent black.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t c, std::uint32_t a) {
  std::uint32_t da = d >> 24;
  // Both shares of the resulting alpha, scaled by 255 to stay in integers. Over an empty pixel
  // with a = 128 this is 32640: the colour comes out unchanged and the alpha is 128.
  std::uint32_t oa = a * 255 + da * (255 - a);  // alpha x 255
  // Nothing visible results, and the division below would be by zero.
  if (oa == 0) return 0;
  std::uint32_t r = 0;
  for (int sh = 0; sh < 24; sh += 8) {
    std::uint32_t dc = (d >> sh) & 0xFF, cc = (c >> sh) & 0xFF;
    // Each channel is weighted by the alpha of its source, then divided by the total; oa / 2
    // rounds to nearest.
    r |= ((cc * a * 255 + dc * da * (255 - a) + oa / 2) / oa) << sh;
  }
  return r | (((oa + 127) / 255) << 24);
}

// Draws shaped text with its pen starting at x and its baseline at y
// (surface coordinates).
void DrawShaped(Surface* s, const Region& clip, const Shaped& sh, int x, int baseline, COLORREF color) {
  std::uint32_t c = PixelFromColorref(color);
  int pen = x;
  // Used to pass over a glyph quickly when it lies wholly outside the clip.
  RECT box = clip.Box();
  for (size_t i = 0; i < sh.glyphs.size(); ++i) {
    const Glyph* g = sh.glyphs[i];
    int adv = sh.advances[i];
    if (g && g->width > 0 && g->height > 0) {
      int gx = pen + g->left, gy = baseline - g->top;
      if (gx < box.right && gy < box.bottom && gx + g->width > box.left && gy + g->height > box.top) {
        for (const RECT& cr : clip.Rects()) {
          // Clip rectangles are sorted by top, so the rest start below the glyph as well.
          if (cr.top >= gy + g->height) break;
          // Intersecting glyph and clip rectangle keeps the coverage indices in range. The
          // surface's own bounds are not tested here, so the clip must already lie within it.
          int x0 = std::max(gx, static_cast<int>(cr.left)), x1 = std::min(gx + g->width, static_cast<int>(cr.right));
          int y0 = std::max(gy, static_cast<int>(cr.top)), y1 = std::min(gy + g->height, static_cast<int>(cr.bottom));
          for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = s->Row(y);
            const std::uint8_t* cov = g->coverage.data() + static_cast<size_t>((y - gy) * g->width);
            for (int xx = x0; xx < x1; ++xx) {
              std::uint32_t a = cov[xx - gx];
              // Full coverage just stores the colour. Partial coverage blends in one of two ways,
              // depending on whether the pixel's alpha byte is 255.
              if (a == 255) row[xx] = c;
              else if (a) row[xx] = row[xx] >= 0xFF000000u ? BlendOpaque(row[xx], c, a) : Over(row[xx], c, a);
            }
          }
        }
      }
    }
    // Done for null and clipped glyphs too, so tabs and hidden characters keep their room.
    pen += adv;
  }
}

// The same, turned by `tenths` of a degree counterclockwise about `pivot`
// (the reference point of TextOut), as a font's escapement turns it: each
// pixel of the turned glyph takes the coverage of the unturned pixel it
// comes from (nearest).
void DrawShapedTurned(Surface* s, const Region& clip, const Shaped& sh, int x, int baseline, COLORREF color,
                      POINT pivot, int tenths) {
  const std::uint32_t c = PixelFromColorref(color);
  // 900 tenths give pi / 2, a quarter turn.
  const double angle = tenths * 3.14159265358979323846 / 1800.0;
  const double cs = std::cos(angle), sn = std::sin(angle);
  int pen = x;
  for (size_t i = 0; i < sh.glyphs.size(); ++i) {
    const Glyph* g = sh.glyphs[i];
    const int adv = sh.advances[i];
    if (g && g->width > 0 && g->height > 0) {
      const int gx = pen + g->left, gy = baseline - g->top;
      // The turned glyph's box: its four corners turned.
      double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
      for (const int cx : {gx, gx + g->width})
        for (const int cy : {gy, gy + g->height}) {
          const double dx = cx - pivot.x, dy = cy - pivot.y;
          // y grows downwards, so these signs turn counterclockwise on screen: at 90 degrees a
          // point 10 to the right of the pivot moves to 10 above it.
          const double tx = pivot.x + dx * cs + dy * sn, ty = pivot.y - dx * sn + dy * cs;
          minX = std::min(minX, tx);
          maxX = std::max(maxX, tx);
          minY = std::min(minY, ty);
          maxY = std::max(maxY, ty);
        }
      for (const RECT& cr : clip.Rects()) {
        // The box is rounded outwards and may take in pixels that miss the glyph; the test on u
        // and v drops those.
        const int x0 = std::max(static_cast<int>(std::floor(minX)), static_cast<int>(cr.left));
        const int x1 = std::min(static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(cr.right));
        const int y0 = std::max(static_cast<int>(std::floor(minY)), static_cast<int>(cr.top));
        const int y1 = std::min(static_cast<int>(std::ceil(maxY)) + 1, static_cast<int>(cr.bottom));
        for (int y = y0; y < y1; ++y) {
          std::uint32_t* row = s->Row(y);
          for (int xx = x0; xx < x1; ++xx) {
            // Measured from the pixel's centre.
            const double dx = xx + 0.5 - pivot.x, dy = y + 0.5 - pivot.y;
            // The inverse turn, from the target back to the glyph. Going backwards leaves no
            // holes, as turning the source pixels forwards would. At 90 degrees about (0, 0),
            // pixel (0, -10) reads from (9, 0).
            const int u = static_cast<int>(std::floor(pivot.x + dx * cs - dy * sn)) - gx;
            const int v = static_cast<int>(std::floor(pivot.y + dx * sn + dy * cs)) - gy;
            if (u < 0 || v < 0 || u >= g->width || v >= g->height) continue;
            const std::uint32_t a = g->coverage[static_cast<size_t>(v * g->width + u)];
            if (a == 255) row[xx] = c;
            else if (a) row[xx] = row[xx] >= 0xFF000000u ? BlendOpaque(row[xx], c, a) : Over(row[xx], c, a);
          }
        }
      }
    }
    pen += adv;
  }
}

// The escapement of the DC's font, in tenths of a degree.
int DcEscapement(const HDC__* dc) {
  GdiObj* o = LookupSelected(dc->st.font);
  if (!o || o->kind != Kind::Font) return 0;
  // Whole turns drop out, so 3600 draws level. A negative angle keeps its sign and turns
  // clockwise.
  return static_cast<int>(static_cast<HFONT__*>(o)->lf.lfEscapement % 3600);
}

// A negative length means the text ends at its NUL; otherwise it ends at `length` bytes or at an
// earlier NUL. Null text gives an empty view.
std::string_view TextView(LPCSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, strnlen(text, static_cast<size_t>(length)));
}

// TextOut at logical (x, y) with the DC's alignment; clipExtra: an extra
// clip rectangle in surface coordinates.
BOOL OutputText(HDC hdc, int x, int y, std::string_view text, const RECT* opaqueRect, const RECT* clipRect) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !dc->surface) return FALSE;
  FontInstance* fi = DcFont(dc);
  Shaped sh = Shape(fi, DecodeUtf8(text), false);
  if (!fi) return FALSE;
  const TextMetricsPx& m = fi->metrics;
  UINT align = dc->st.textAlign;
  // The caller's x and y are ignored; the DC's current position is the reference point.
  if (align & TA_UPDATECP) {
    x = dc->st.current.x;
    y = dc->st.current.y;
  }
  int left = x;
  // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider value
  // has to be compared in full and first.
  if ((align & TA_CENTER) == TA_CENTER) left = x - sh.width / 2;
  else if (align & TA_RIGHT) left = x - sh.width;
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) top = y - m.ascent;
  else if (align & TA_BOTTOM) top = y - m.height;
  if (align & TA_UPDATECP) {
    // Moves the position past the text just placed, to the left for right-aligned text; centred
    // text leaves it where it was.
    if ((align & TA_CENTER) != TA_CENTER) dc->st.current.x = (align & TA_RIGHT) ? x - sh.width : x + sh.width;
  }
  Region clip = DcClip(dc);
  if (clipRect) clip = Region::Combine(clip, Region(*clipRect), RGN_AND);
  // An explicit rectangle takes the place of the text's own background box, whatever the
  // background mode.
  if (opaqueRect) {
    FillRectClipped(dc->surface, clip, *opaqueRect, SolidPaint(dc->st.bkColor));
  } else if (dc->st.bkMode == OPAQUE) {
    RECT r{DevX(dc, left), DevY(dc, top), DevX(dc, left + sh.width), DevY(dc, top + m.height)};
    FillRectClipped(dc->surface, clip, r, SolidPaint(dc->st.bkColor));
  }
  // A font with an escapement turns the text about its reference point
  // (its opaque box, if any, stays level).
  if (const int tenths = DcEscapement(dc); tenths != 0)
    DrawShapedTurned(dc->surface, clip, sh, DevX(dc, left), DevY(dc, top + m.ascent), dc->st.textColor,
                     POINT{DevX(dc, x), DevY(dc, y)}, tenths);
  else
    DrawShaped(dc->surface, clip, sh, DevX(dc, left), DevY(dc, top + m.ascent), dc->st.textColor);
  return TRUE;
}

// '&' marks a mnemonic: dropped, "&&" draws one '&'.
std::string StripPrefix(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') { out += '&'; ++i; }
      continue;
    }
    out += s[i];
  }
  return out;
}

bool IsBreakable(char32_t c) { return c >= 0x2E80; }  // CJK text breaks between any two characters

// Splits a line into pieces no wider than maxWidth: at spaces, or between
// CJK characters, or inside a word that alone is too wide.
std::vector<std::u32string> WrapLine(FontInstance* fi, const std::u32string& line, int maxWidth, bool expandTabs) {
  std::vector<std::u32string> out;
  // The line is shaped once; the pieces below only add up its advances.
  Shaped sh = Shape(fi, line, expandTabs);
  size_t start = 0;
  while (start < line.size()) {
    int w = 0;
    size_t end = start, lastCut = start;
    // The first character is taken even if it is wider than maxWidth, otherwise the loop would
    // never move on.
    while (end < line.size() && (end == start || w + sh.advances[end] <= maxWidth)) {
      w += sh.advances[end];
      // A cut may come after a space or a CJK character.
      if (line[end] == U' ' || IsBreakable(line[end])) lastCut = end + 1;
      ++end;
    }
    size_t cut = end;
    // Goes back to the last possible cut only if the line would break inside a word. With 10
    // pixels a character and 40 to fill, "ab cde" stops at 'd', goes back to after the space and
    // gives "ab" and "cde".
    if (end < line.size() && line[end] != U' ' && !IsBreakable(line[end]) && lastCut > start) cut = lastCut;
    std::u32string piece = line.substr(start, cut - start);
    while (!piece.empty() && piece.back() == U' ') piece.pop_back();
    out.push_back(piece);
    start = cut;
    while (start < line.size() && line[start] == U' ') ++start;
  }
  // An empty line still gives one piece, so blank lines keep their height.
  if (out.empty()) out.emplace_back();
  return out;
}

// Cuts a line so that it and "..." fit maxWidth.
std::u32string Ellipsize(FontInstance* fi, const std::u32string& line, int maxWidth, bool expandTabs) {
  Shaped sh = Shape(fi, line, expandTabs);
  if (sh.width <= maxWidth) return line;
  int dots = Shape(fi, U"...", false).width;
  int w = 0;
  size_t n = 0;
  while (n < line.size() && w + sh.advances[n] + dots <= maxWidth) w += sh.advances[n++];
  return line.substr(0, n) + U"...";
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
  return OutputText(hdc, x, y, TextView(text, length), nullptr, nullptr);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length) {
  // Null text fails here, whereas TextOut treats it as empty.
  if (!text) return FALSE;
  // A length that is not negative is taken as it stands, without looking for a NUL, so that many
  // characters must be readable.
  std::wstring_view w = length < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<size_t>(length));
  return OutputText(hdc, x, y, textcodec::WideToUtf8(w), nullptr, nullptr);
}

// The array of character spacings is ignored; characters keep the advances of the font.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const int*) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  RECT r{};
  if (rect) {
    // The corners are put in order before conversion, since callers may pass them reversed.
    r = RECT{DevX(dc, std::min(rect->left, rect->right)), DevY(dc, std::min(rect->top, rect->bottom)),
             DevX(dc, std::max(rect->left, rect->right)), DevY(dc, std::max(rect->top, rect->bottom))};
  }
  bool opaque = rect && (options & ETO_OPAQUE);
  bool clipped = rect && (options & ETO_CLIPPED);
  // Filled before the test for empty text, so a call without text can serve to paint a rectangle.
  if (opaque && !clipped && dc->surface) FillRectClipped(dc->surface, DcClip(dc), r, SolidPaint(dc->st.bkColor));
  std::string_view t = text ? std::string_view(text, strnlen(text, length)) : std::string_view();
  if (t.empty()) return TRUE;
  if (opaque && !clipped) {
    // The rectangle is painted already; transparent mode keeps OutputText from laying a second box
    // behind the text. The DC's own mode is put back afterwards.
    int mode = dc->st.bkMode;
    dc->st.bkMode = TRANSPARENT;
    BOOL ok = OutputText(hdc, x, y, t, nullptr, nullptr);
    dc->st.bkMode = mode;
    return ok;
  }
  return OutputText(hdc, x, y, t, opaque ? &r : nullptr, clipped ? &r : nullptr);
}

// Splits the text into lines, shapes them, then either reports their size or draws them. Returns 0
// on failure.
int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !rect) return 0;
  FontInstance* fi = DcFont(dc);
  if (!fi) return 0;
  std::string src(TextView(text, length));
  // Mnemonics go before anything is measured, so that the dropped '&' takes no room.
  if (!(format & DT_NOPREFIX)) src = StripPrefix(src);
  std::u32string all = DecodeUtf8(src);
  bool single = format & DT_SINGLELINE;
  bool tabs = format & DT_EXPANDTABS;
  int rectW = rect->right - rect->left;
  std::vector<std::u32string> lines;
  // Line breaks are removed without a space in their place.
  if (single) {
    std::u32string l;
    for (char32_t c : all)
      if (c != U'\r' && c != U'\n') l += c;
    lines.push_back(l);
  } else {
    std::u32string cur;
    // Runs one step past the end so that the last line is closed like the others. Empty text
    // therefore still counts as one line.
    for (size_t i = 0; i <= all.size(); ++i) {
      if (i == all.size() || all[i] == U'\n') {
        if (format & DT_WORDBREAK) {
          for (auto& piece : WrapLine(fi, cur, std::max(rectW, 1), tabs)) lines.push_back(piece);
        } else {
          lines.push_back(cur);
        }
        cur.clear();
      } else if (all[i] != U'\r') {
        cur += all[i];
      }
    }
  }
  // Comes after wrapping, so each line is shortened on its own.
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
    for (auto& l : lines) l = Ellipsize(fi, l, rectW, tabs);
  const int lineH = fi->metrics.height;
  const int totalH = lineH * static_cast<int>(lines.size());
  std::vector<Shaped> shaped;
  int maxW = 0;
  for (auto& l : lines) {
    shaped.push_back(Shape(fi, l, tabs));
    maxW = std::max(maxW, shaped.back().width);
  }
  // Measures without drawing: only right and bottom change. It comes before the surface test, so a
  // DC without a surface can still be used to measure.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + maxW;
    rect->bottom = rect->top + totalH;
    return totalH;
  }
  if (!dc->surface) return 0;
  int y = rect->top;
  // Vertical placement applies to single lines only. A text 16 high in a rectangle 30 high starts
  // 7 below the top.
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - totalH) / 2;
  else if (single && (format & DT_BOTTOM)) y = rect->bottom - totalH;
  Region clip = DcClip(dc);
  // Text is confined to the rectangle unless DT_NOCLIP is given.
  if (!(format & DT_NOCLIP)) {
    RECT r{DevX(dc, rect->left), DevY(dc, rect->top), DevX(dc, rect->right), DevY(dc, rect->bottom)};
    clip = Region::Combine(clip, Region(r), RGN_AND);
  }
  for (size_t i = 0; i < shaped.size(); ++i) {
    const Shaped& sh = shaped[i];
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (rectW - sh.width) / 2;
    else if (format & DT_RIGHT) x = rect->right - sh.width;
    int ly = y + static_cast<int>(i) * lineH;
    // The background covers each line's own width, not the whole rectangle.
    if (dc->st.bkMode == OPAQUE) {
      RECT r{DevX(dc, x), DevY(dc, ly), DevX(dc, x + sh.width), DevY(dc, ly + lineH)};
      FillRectClipped(dc->surface, clip, r, SolidPaint(dc->st.bkColor));
    }
    DrawShaped(dc->surface, clip, sh, DevX(dc, x), DevY(dc, ly + fi->metrics.ascent), dc->st.textColor);
  }
  // Measured from the rectangle's top to the bottom of the last line, so an offset counts too: 7 +
  // 16 = 23 in the centred case.
  return y - rect->top + totalH;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !size) return FALSE;
  FontInstance* fi = DcFont(dc);
  if (!fi) return FALSE;
  // Shaped like the text of TextOut, with tabs not expanded, so the width equals what is drawn. An
  // escapement has no effect on it.
  Shaped sh = Shape(fi, DecodeUtf8(TextView(text, length)), false);
  size->cx = sh.width;
  // The font's height, also for empty text.
  size->cy = fi->metrics.height;
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  return GetTextExtentPoint32(hdc, text, length, size);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, LPSIZE size) {
  if (!text) return FALSE;
  std::wstring_view w = length < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<size_t>(length));
  std::string u = textcodec::WideToUtf8(w);
  // The length passed on counts UTF-8 bytes, not wide characters.
  return GetTextExtentPoint32(hdc, u.c_str(), static_cast<int>(u.size()), size);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !tm) return FALSE;
  FontInstance* fi = DcFont(dc);
  if (!fi) return FALSE;
  const TextMetricsPx& m = fi->metrics;
  *tm = TEXTMETRIC{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = m.weight;
  // The resolution, character range and character set reported here are constants, not values read
  // from the face.
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0x7E;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = fi->italic ? 1 : 0;
  tm->tmPitchAndFamily = 0x06;  // variable pitch, TrueType
  tm->tmCharSet = GB2312_CHARSET;
  return TRUE;
}

// Reports the name the font was created with, not the installed face it resolved to. A null buffer
// asks for the room needed, with the NUL; a copy returns the length without it. "Arial" gives 6
// for null, and "Ari" with 3 for a buffer of 4.
int GetTextFace(HDC hdc, int size, LPSTR face) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return 0;
  GdiObj* o = LookupSelected(dc->st.font);
  if (!o || o->kind != Kind::Font) return 0;
  const LOGFONT& lf = static_cast<HFONT__*>(o)->lf;
  size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  if (!face) return static_cast<int>(n + 1);
  if (size <= 0) return 0;
  size_t k = std::min(n, static_cast<size_t>(size - 1));
  std::memcpy(face, lf.lfFaceName, k);
  face[k] = 0;
  return static_cast<int>(k);
}

DWORD GetGlyphOutlineW(HDC hdc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD bufferSize, LPVOID buffer,
                       const MAT2*) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !gm) return GDI_ERROR;
  if (format != GGO_METRICS && format != GGO_BITMAP && format != GGO_GRAY8_BITMAP) return GDI_ERROR;
  FontInstance* fi = DcFont(dc);
  if (!fi) return GDI_ERROR;
  const Glyph* g = nullptr;
  {
    // Needed only for the cache lookup: a glyph does not change once it is stored, so it is read
    // below without the lock.
    std::lock_guard<std::mutex> lock(g_textMutex);
    g = GetGlyph(fi, static_cast<char32_t>(ch));
  }
  bool empty = g->width <= 0 || g->height <= 0;
  // An empty image (a space) reports a 1 x 1 black box and no bytes.
  gm->gmBlackBoxX = empty ? 1u : static_cast<UINT>(g->width);
  gm->gmBlackBoxY = empty ? 1u : static_cast<UINT>(g->height);
  gm->gmptGlyphOrigin = POINT{g->left, empty ? 0 : g->top};
  gm->gmCellIncX = static_cast<SHORT>(g->advance);
  gm->gmCellIncY = 0;
  // Here 0 means success with no image bytes; failure is GDI_ERROR.
  if (format == GGO_METRICS || empty) return 0;
  // Rows are padded to 4 bytes. A glyph 10 wide takes 4 bytes a row at one bit per pixel and 12 at
  // one byte.
  size_t pitch = format == GGO_BITMAP ? ((static_cast<size_t>(g->width) + 31) / 32) * 4
                                      : (static_cast<size_t>(g->width) + 3) & ~static_cast<size_t>(3);
  size_t need = pitch * static_cast<size_t>(g->height);
  // Without a buffer the call tells how many bytes to provide.
  if (!buffer || bufferSize == 0) return static_cast<DWORD>(need);
  if (bufferSize < need) return GDI_ERROR;
  auto* out = static_cast<BYTE*>(buffer);
  // Clears the padding and lets the bits below be set with OR.
  std::memset(out, 0, need);
  for (int y = 0; y < g->height; ++y) {
    BYTE* row = out + pitch * static_cast<size_t>(y);
    for (int x = 0; x < g->width; ++x) {
      std::uint32_t c = g->coverage[static_cast<size_t>(y * g->width + x)];
      if (format == GGO_BITMAP) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the second byte.
        if (c >= 128) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        // Scales 0..255 to the 65 grey levels 0..64: 255 gives 64, 128 gives 32.
        row[x] = static_cast<BYTE>((c * 64 + 127) / 255);
      }
    }
  }
  return static_cast<DWORD>(need);
}

DWORD GetGlyphOutline(HDC hdc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD bufferSize, LPVOID buffer,
                      const MAT2* matrix) {
  // The character goes on unchanged, so it is taken as a code point here as well.
  return GetGlyphOutlineW(hdc, ch, format, gm, bufferSize, buffer, matrix);
}

// ---- Font objects -----------------------------------------------------------

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  auto* f = new HFONT__;
  f->lf = *font;
  // The caller's name may fill the whole array, so the end is forced here.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  Register(f, f);
  return f;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
  // Zeroed, so the name copied below is already followed by a NUL.
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) {
    // Cut on a UTF-8 character boundary.
    size_t n = strnlen(faceName, LF_FACESIZE - 1);
    // A full count means the name may go on. faceName[n] is the first byte left out; while it is a
    // continuation byte, the cut moves back to before the character's lead byte.
    if (n == LF_FACESIZE - 1)
      while (n > 0 && (static_cast<unsigned char>(faceName[n]) & 0xC0) == 0x80) --n;
    std::memcpy(lf.lfFaceName, faceName, n);
  }
  return CreateFontIndirect(&lf);
}
