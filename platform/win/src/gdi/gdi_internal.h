// Internals of the GDI subset: the objects behind the handles, the region
// representation, and the clipped span painters every primitive ends in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/surface.h"
#include "win/wingdi.h"

namespace gdi {

// ---- Regions: y-x banded rectangles, canonical (equal sets compare equal).
class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { SetRect(r); }
  void SetRect(const RECT& r);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Box() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  void Offset(int dx, int dy);
  int Complexity() const { return rects_.empty() ? NULLREGION : rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }
  bool operator==(const Region& o) const;
  static Region Combine(const Region& a, const Region& b, int mode);
  // Rows of spans (sorted, disjoint [x0, x1) pairs) starting at row y0.
  static Region FromRows(int y0, const std::vector<std::vector<int>>& rows);

 private:
  std::vector<RECT> rects_;
};

// Pixel spans of a rounded rectangle (ellipse: corner = box size; plain
// rectangle: corner 0) for each row of the box, pixel centres inside.
struct RowSpan {
  int x0, x1;  // [x0, x1); empty when x0 >= x1
};
std::vector<RowSpan> RoundRectRows(int l, int t, int r, int b, int ew, int eh);
// Fill spans of a polygon for rows [top, bottom); each row: sorted disjoint pairs.
void PolygonRows(const POINT* pts, int count, bool winding, int* top, std::vector<std::vector<int>>* rows);

// ---- Objects behind the handles.
enum class Kind : DWORD { Pen = OBJ_PEN, Brush = OBJ_BRUSH, Dc = OBJ_DC, Font = OBJ_FONT, Bitmap = OBJ_BITMAP,
                          Region = OBJ_REGION, MemDc = OBJ_MEMDC, Icon = 100 };

struct GdiObj {
  Kind kind;
  bool stock = false;
  int refs = 0;          // selections holding it (DCs and their saved states)
  bool deleted = false;  // DeleteObject while selected: freed at the last release
  explicit GdiObj(Kind k) : kind(k) {}
  virtual ~GdiObj() = default;
};

// Handle registry: handles are checked before use, so a stale or foreign
// handle fails the call instead of touching freed memory.
void Register(GdiObj* obj, void* handle);
GdiObj* Lookup(const void* handle);
template <class T>
T* LookupAs(const void* handle, Kind k) {
  GdiObj* o = Lookup(handle);
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
// A selected object stays usable by its DC after DeleteObject; this finds it.
GdiObj* LookupSelected(const void* handle);
void Retain(void* handle);
void Release(void* handle);
// Drops the MFC wrappers FromHandle made for a handle whose object is freed.
void ForgetTempWrappers(const void* handle);

class FontInstance;
const FontInstance* ResolveFont(HFONT font);
// Starts finding the installed fonts (fontconfig's set-up) on a thread of its
// own, so that the first text does not wait for all of it; the first font
// waits for what is left. Calling it again, or after the first font, does
// nothing.
void PrepareFonts();

}  // namespace gdi

struct HPEN__ : gdi::GdiObj {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  HPEN__() : GdiObj(gdi::Kind::Pen) {}
};

struct HBRUSH__ : gdi::GdiObj {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  gdi::Surface pattern;  // BS_PATTERN
  HBRUSH__() : GdiObj(gdi::Kind::Brush) {}
};

struct HFONT__ : gdi::GdiObj {
  LOGFONT lf{};
  const gdi::FontInstance* instance = nullptr;  // resolved on first use
  HFONT__() : GdiObj(gdi::Kind::Font) {}
};

struct HBITMAP__ : gdi::GdiObj {
  gdi::Surface surface;
  HBITMAP__() : GdiObj(gdi::Kind::Bitmap) {}
};

struct HRGN__ : gdi::GdiObj {
  gdi::Region rgn;
  HRGN__() : GdiObj(gdi::Kind::Region) {}
};

struct HICON__ : gdi::GdiObj {
  gdi::Surface surface;
  HICON__() : GdiObj(gdi::Kind::Icon) {}
};

namespace gdi {
struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  POINT viewportOrg{0, 0};
  POINT brushOrg{0, 0};
  POINT current{0, 0};
  bool hasUserClip = false;
  Region userClip;  // device coordinates
};
}  // namespace gdi

struct HDC__ : gdi::GdiObj {
  gdi::Surface* surface = nullptr;  // null for a memory DC before a bitmap is selected
  POINT base{0, 0};                 // device origin on the surface
  bool hasBaseClip = false;
  gdi::Region baseClip;             // surface coordinates
  gdi::DcState st;
  std::vector<gdi::DcState> saved;
  gdi::Region clip;  // effective clip, surface coordinates, inside the surface
  bool clipDirty = true;
  int clipWidth = 0, clipHeight = 0;  // surface size the clip was made for
  explicit HDC__(gdi::Kind k) : GdiObj(k) {}
};

namespace gdi {

HDC__* LookupDc(HDC hdc);
// The effective clip of a DC (recomputed when dirty).
const Region& DcClip(HDC__* dc);
// Logical -> surface coordinates.
inline int DevX(const HDC__* dc, int x) { return x + dc->base.x + dc->st.viewportOrg.x; }
inline int DevY(const HDC__* dc, int y) { return y + dc->base.y + dc->st.viewportOrg.y; }

// What fills a span: a solid colour, a tiled pattern, or nothing.
struct Paint {
  enum Type { None, Solid, Pattern, Invert } type = None;
  std::uint32_t pixel = 0;
  const Surface* pattern = nullptr;
  int ox = 0, oy = 0;  // pattern origin on the surface
};
Paint BrushPaint(const HDC__* dc, HBRUSH brush, bool selected = false);
Paint SolidPaint(COLORREF c);

void FillSpan(Surface* s, const Region& clip, int y, int x0, int x1, const Paint& p);
void FillRectClipped(Surface* s, const Region& clip, RECT r, const Paint& p);
void FillRegionClipped(Surface* s, const Region& clip, const Region& shape, const Paint& p);

// x / 255 rounded, for x up to 255 * 255 * 2.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Colour s over d at opacity a (0-255); the result is opaque.
inline std::uint32_t BlendOpaque(std::uint32_t d, std::uint32_t s, std::uint32_t a) {
  std::uint32_t r = 0xFF000000u;
  for (int sh = 0; sh < 24; sh += 8) r |= Div255(((s >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * (255 - a)) << sh;
  return r;
}

// Text rendering shared by TextOut, DrawText and the art generator.
struct TextMetricsPx {
  int ascent = 0, descent = 0, height = 0, internalLeading = 0, aveCharWidth = 0, maxCharWidth = 0, weight = 400;
};
std::u32string DecodeUtf8(std::string_view s);

}  // namespace gdi
