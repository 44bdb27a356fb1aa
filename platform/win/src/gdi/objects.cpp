// GDI objects and device contexts: the handle registry, stock objects, pens,
// brushes, bitmaps, selection, saved states, viewport and clipping. A DC
// draws into a Surface; a memory DC draws into its selected bitmap.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "gdi/gdi_internal.h"

namespace gdi {

namespace {

// The object table lives as long as the process: objects owned by globals
// (a program's application object, image sets) are deleted by static
// destructors that may run after any destructor of ours.
std::mutex& RegistryMutex() {
  // Created on first use, so objects may be registered from static constructors in any order. The
  // mutex is not recursive: code holding it must not call Lookup, Retain, Release or the like.
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<const void*, GdiObj*>& Registry() {
  // Maps a handle to its object; the functions below take RegistryMutex before touching it.
  static auto* r = new std::unordered_map<const void*, GdiObj*>;
  return *r;
}

void FreeObject(GdiObj* o);

// Stock objects live for the whole program.
struct Stock {
  // Indexed directly by the stock constants, WHITE_BRUSH to NULL_BRUSH.
  HBRUSH brushes[6];
  // White, black and null, in that order; GetStockObject and InitState rely on the positions.
  HPEN pens[3];
  HFONT systemFont, guiFont, fixedFont;
  HBITMAP defaultBitmap;
  HBRUSH sysBrushes[31];
};

template <class T>
T* MakeStock(T* o) {
  // The flag makes DeleteObject report success without freeing, so it is set before the object can
  // be found through the registry.
  o->stock = true;
  Register(o, o);
  return o;
}

HBRUSH StockBrush(COLORREF c, UINT style = BS_SOLID) {
  auto* b = new HBRUSH__;
  b->style = style;
  b->color = c;
  return MakeStock(b);
}

HPEN StockPen(int style, COLORREF c) {
  auto* p = new HPEN__;
  p->style = style;
  p->color = c;
  return MakeStock(p);
}

HFONT StockFont(int height, const char* face) {
  auto* f = new HFONT__;
  f->lf.lfHeight = height;
  f->lf.lfWeight = FW_NORMAL;
  f->lf.lfCharSet = DEFAULT_CHARSET;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed LOGFONT supplies the terminator for a
  // longer name.
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  return MakeStock(f);
}

// Indexed by COLOR_xxx. The length 31 is repeated in Stock::sysBrushes, GetStock, BrushPaint,
// GetSysColor and GetSysColorBrush, and they must change together.
constexpr COLORREF kSysColors[31] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240)};

const Stock& GetStock() {
  // The language runs this initialiser once, even when several threads ask first, so each stock
  // handle stays the same for the life of the process.
  static const Stock s = [] {
    Stock st{};
    st.brushes[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
    st.brushes[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
    st.brushes[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
    st.brushes[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
    st.brushes[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
    st.brushes[NULL_BRUSH] = StockBrush(0, BS_NULL);
    st.pens[0] = StockPen(PS_SOLID, RGB(255, 255, 255));
    st.pens[1] = StockPen(PS_SOLID, RGB(0, 0, 0));
    st.pens[2] = StockPen(PS_NULL, 0);
    st.systemFont = StockFont(16, "System");
    st.guiFont = StockFont(-12, "MS Shell Dlg");
    st.fixedFont = StockFont(16, "Courier New");
    // A memory DC starts with this one-pixel bitmap selected, so it has a surface to draw on from
    // the beginning.
    auto* bm = new HBITMAP__;
    bm->surface.Resize(1, 1);
    st.defaultBitmap = MakeStock(bm);
    for (int i = 0; i < 31; ++i) st.sysBrushes[i] = StockBrush(kSysColors[i]);
    return st;
  }();
  return s;
}

// Destroys an object already taken out of the registry. The caller must not hold the registry
// lock, because a DC gives back its selections through Release, which takes that lock and may come
// back here for a pen or bitmap whose deletion was waiting.
void FreeObject(GdiObj* o) {
  if (auto* dc = dynamic_cast<HDC__*>(o)) {
    auto drop = [](DcState& s) {
      Release(s.pen);
      Release(s.brush);
      Release(s.font);
      Release(s.bitmap);
    };
    drop(dc->st);
    // Saved states hold references of their own, so each one is dropped as well as the current
    // state.
    for (DcState& s : dc->saved) drop(s);
  }
  // Done while the object still exists, so that no wrapper is left for an address the allocator
  // may hand out again.
  ForgetTempWrappers(o);
  delete o;
}

// Takes one reference per selected object for one copy of a state. Each copy, current or saved,
// needs its own, because Release is called once per copy.
void RetainState(const DcState& s) {
  Retain(s.pen);
  Retain(s.brush);
  Retain(s.font);
  Retain(s.bitmap);
}

// Fills in the default selections without counting them; the creator of the DC has to call
// RetainState afterwards.
void InitState(HDC__* dc) {
  const Stock& st = GetStock();
  dc->st.pen = st.pens[1];
  dc->st.brush = st.brushes[WHITE_BRUSH];
  dc->st.font = st.systemFont;
  dc->st.bitmap = dc->kind == Kind::MemDc ? st.defaultBitmap : nullptr;
  // The surface pointer must match the selected bitmap; SelectObject and RestoreDC update the two
  // together.
  if (dc->kind == Kind::MemDc) dc->surface = &st.defaultBitmap->surface;
}

HDC NewDc(Kind kind) {
  auto* dc = new HDC__(kind);
  InitState(dc);
  Register(dc, dc);
  return dc;
}

}  // namespace

void Register(GdiObj* obj, void* handle) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  // Assignment replaces an entry left under the same address.
  Registry()[handle] = obj;
}

// The lookup for handles passed in by callers: null, unknown and deleted handles give null, even
// if a DC still holds the deleted object.
GdiObj* Lookup(const void* handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(handle);
  return it == Registry().end() || it->second->deleted ? nullptr : it->second;
}

// Unlike Lookup, this ignores the deleted mark, so it suits handles read from a DC's own state,
// where the reference keeps the object alive.
GdiObj* LookupSelected(const void* handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(handle);
  return it == Registry().end() ? nullptr : it->second;
}

void Retain(void* handle) {
  if (!handle) return;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(handle);
  // Unknown handles are ignored, here as in Release.
  if (it != Registry().end()) ++it->second->refs;
}

void Release(void* handle) {
  if (!handle) return;
  GdiObj* dead = nullptr;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(handle);
    if (it == Registry().end()) return;
    GdiObj* o = it->second;
    // The last reference frees the object only if DeleteObject has been called on it; otherwise it
    // stays registered for later use. Stock objects are never marked deleted, so their count does
    // not matter.
    if (--o->refs <= 0 && o->deleted) {
      Registry().erase(it);
      dead = o;
    }
  }
  // Runs after the lock is dropped, because FreeObject may call Release again.
  if (dead) FreeObject(dead);
}

HDC__* LookupDc(HDC hdc) {
  GdiObj* o = Lookup(hdc);
  return o && (o->kind == Kind::Dc || o->kind == Kind::MemDc) ? static_cast<HDC__*>(o) : nullptr;
}

// Intersects the surface bounds, the base clip and the user clip, and caches the result in surface
// coordinates. The bounds always take part, which lets the painters write without checks of their
// own. The reference is to the cached region, whose content changes at the next recomputation.
const Region& DcClip(HDC__* dc) {
  Surface* s = dc->surface;
  int w = s ? s->width : 0, h = s ? s->height : 0;
  // Anything that changes the user clip or the surface must set clipDirty. A different size is
  // noticed here, but another surface of the same size is not.
  if (dc->clipDirty || w != dc->clipWidth || h != dc->clipHeight) {  // a resized surface re-clips
    Region r(RECT{0, 0, w, h});
    if (dc->hasBaseClip) r = Region::Combine(r, dc->baseClip, RGN_AND);
    if (dc->st.hasUserClip) {
      Region u = dc->st.userClip;
      // The user clip is stored relative to the DC's origin, so a copy is shifted: base (10,5)
      // turns {0,0,20,20} into {10,5,30,25}.
      u.Offset(dc->base.x, dc->base.y);
      r = Region::Combine(r, u, RGN_AND);
    }
    dc->clip = std::move(r);
    dc->clipDirty = false;
    dc->clipWidth = w;
    dc->clipHeight = h;
  }
  return dc->clip;
}

Paint SolidPaint(COLORREF c) {
  Paint p;
  p.type = Paint::Solid;
  p.pixel = PixelFromColorref(c);
  return p;
}

// Turns a brush handle into a Paint. A null, unknown or BS_NULL brush gives Paint::None, which the
// painters skip. Pass selected = true for the DC's own brush, so that one deleted while selected
// still paints.
Paint BrushPaint(const HDC__* dc, HBRUSH brush, bool selected) {
  Paint p;
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(brush);
  // Small integers stand for system colours and must be caught before the registry lookup: the
  // value 1 picks kSysColors[0], and 31 picks the last entry.
  if (v > 0 && v <= 31) return SolidPaint(kSysColors[v - 1]);  // COLOR_xxx + 1
  GdiObj* o = selected ? LookupSelected(brush) : Lookup(brush);
  HBRUSH__* b = o && o->kind == Kind::Brush ? static_cast<HBRUSH__*>(o) : nullptr;
  if (!b || b->style == BS_NULL) return p;
  if (b->style == BS_PATTERN && b->pattern.width > 0 && b->pattern.height > 0) {
    p.type = Paint::Pattern;
    // Borrowed from the brush, so the Paint must not be kept longer than the brush lives.
    p.pattern = &b->pattern;
    // The viewport origin is left out: moving the viewport moves shapes, but not the tiling.
    p.ox = dc->base.x + dc->st.brushOrg.x;
    p.oy = dc->base.y + dc->st.brushOrg.y;
    return p;
  }
  return SolidPaint(b->color);
}

// The surface stays the caller's and must outlive the DC. The clip is in surface coordinates and
// its region is stored in the DC, so the handle is not needed afterwards; a null or unknown handle
// means no base clip.
HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip) {
  if (!surface) return nullptr;
  HDC dc = NewDc(Kind::Dc);
  dc->surface = surface;
  dc->base = origin;
  if (HRGN__* r = LookupAs<HRGN__>(clip, Kind::Region)) {
    dc->hasBaseClip = true;
    dc->baseClip = r->rgn;
  }
  RetainState(dc->st);
  return dc;
}

Surface* GetDCSurface(HDC hdc) {
  HDC__* dc = LookupDc(hdc);
  return dc ? dc->surface : nullptr;
}

POINT GetDCOrigin(HDC hdc) {
  HDC__* dc = LookupDc(hdc);
  // The base origin alone, without the viewport origin; an invalid DC gives (0,0) as well.
  return dc ? dc->base : POINT{0, 0};
}

HBITMAP CreateBitmapFromSurface(Surface surface) {
  auto* bm = new HBITMAP__;
  bm->surface = std::move(surface);
  Register(bm, bm);
  return bm;
}

Surface* GetBitmapSurface(HBITMAP bitmap) {
  HBITMAP__* b = LookupAs<HBITMAP__>(bitmap, Kind::Bitmap);
  // The pointer leads into the bitmap object and is good only until that object is freed.
  return b ? &b->surface : nullptr;
}

HICON CreateIconFromSurface(Surface surface) {
  auto* ic = new HICON__;
  ic->surface = std::move(surface);
  Register(ic, ic);
  return ic;
}

const Surface* GetIconSurface(HICON icon) {
  HICON__* i = LookupAs<HICON__>(icon, Kind::Icon);
  return i ? &i->surface : nullptr;
}

namespace {
std::mutex g_loaderMutex;
BitmapLoader g_loader;
}  // namespace

void SetBitmapLoader(BitmapLoader loader) {
  std::lock_guard<std::mutex> lock(g_loaderMutex);
  g_loader = std::move(loader);
}

HBITMAP LoadBitmapResource(UINT id, const char* name) {
  BitmapLoader l;
  {
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    // Copied out so that the loader runs without the lock; it may then call SetBitmapLoader or
    // load another bitmap without blocking itself.
    l = g_loader;
  }
  return l ? l(id, name) : nullptr;
}

// Scales each colour channel by the pixel's alpha, in place. It must run once per surface, since a
// second pass would scale the translucent pixels again.
void PremultiplyAlpha(Surface* s) {
  if (!s) return;
  for (std::uint32_t& p : s->pixels) {
    std::uint32_t a = p >> 24;
    if (a == 255) continue;  // unchanged
    // Adding 127 rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    // Alpha 0 clears the whole pixel.
    auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
    p = (a << 24) | ch(16) | ch(8) | ch(0);
  }
}

}  // namespace gdi

using namespace gdi;

// ---- Device contexts --------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
  // The reference DC is ignored, since every bitmap here has the same 32-bit format.
  HDC dc = NewDc(Kind::MemDc);
  RetainState(dc->st);
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  // Checks the kind first, so that a pen or bitmap handle passed by mistake is refused rather than
  // deleted.
  HDC__* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  DeleteObject(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return 0;
  // The saved copy needs its own references: a pen selected now must survive being deselected and
  // deleted, because RestoreDC brings it back.
  RetainState(dc->st);
  dc->saved.push_back(dc->st);
  // The level is the new stack depth, so the first save returns 1; 0 means failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  // Negative levels count back from the newest: with three saved states, -1 gives 3 and -3 gives
  // 1. Level 0 is refused.
  int target = level < 0 ? n + level + 1 : level;
  if (target < 1 || target > n) return FALSE;
  DcState st = dc->saved[static_cast<size_t>(target - 1)];
  // Drop the states above the target; the target's references move to st.
  for (int i = n - 1; i >= target; --i) {
    DcState& s = dc->saved[static_cast<size_t>(i)];
    Release(s.pen); Release(s.brush); Release(s.font); Release(s.bitmap);
  }
  // Removes the target too, as it becomes the current state. Restoring level 1 of 3 leaves the
  // stack empty.
  dc->saved.resize(static_cast<size_t>(target - 1));
  DcState old = dc->st;
  dc->st = st;
  if (dc->kind == Kind::MemDc) {
    // The saved bitmap may have been deleted since, which Lookup would hide; the reference held by
    // the state keeps it usable.
    GdiObj* o = LookupSelected(dc->st.bitmap);
    dc->surface = o && o->kind == Kind::Bitmap ? &static_cast<HBITMAP__*>(o)->surface : nullptr;
  }
  // Released last, once neither the state nor the surface pointer refers to the old objects.
  Release(old.pen); Release(old.brush); Release(old.font); Release(old.bitmap);
  // The user clip is part of the restored state, and the surface may have changed with the bitmap.
  dc->clipDirty = true;
  return TRUE;
}

namespace {
// Setters and getters of one DC state field; a failed call returns `bad`.
template <class T>
T SetField(HDC hdc, T DcState::*field, T v, bool valid, T bad) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !valid) return bad;
  T old = dc->st.*field;
  // The clip is not marked dirty here, so a field that affects clipping cannot be set this way
  // without further work.
  dc->st.*field = v;
  return old;
}
template <class T>
T GetField(HDC hdc, T DcState::*field, T bad) {
  HDC__* dc = LookupDc(hdc);
  return dc ? dc->st.*field : bad;
}

BOOL SetPointField(HDC hdc, POINT DcState::*field, POINT v, LPPOINT old) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // The old value is written before the field changes, and a null pointer means the caller does
  // not want it.
  if (old) *old = dc->st.*field;
  dc->st.*field = v;
  return TRUE;
}
BOOL GetPointField(HDC hdc, POINT DcState::*field, LPPOINT out) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.*field;
  return TRUE;
}
}  // namespace

// Only MM_TEXT is accepted, because DevX and DevY add offsets and do no scaling.
int SetMapMode(HDC hdc, int mode) { return SetField(hdc, &DcState::mapMode, mode, mode == MM_TEXT, 0); }
int GetMapMode(HDC hdc) { return GetField(hdc, &DcState::mapMode, 0); }

int GetDeviceCaps(HDC hdc, int index) {
  HDC__* dc = LookupDc(hdc);
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    // The size of the surface being drawn on, not of a screen; 0 without a valid DC. The constant
    // answers above need no valid DC.
    case HORZRES: return dc && dc->surface ? dc->surface->width : 0;
    case VERTRES: return dc && dc->surface ? dc->surface->height : 0;
    default: return 0;
  }
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  // The clip needs no refresh: it is stored in device coordinates and stays put when the viewport
  // moves.
  return SetPointField(hdc, &DcState::viewportOrg, POINT{x, y}, old);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportOrg;
  dc->st.viewportOrg.x += dx;
  dc->st.viewportOrg.y += dy;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) { return GetPointField(hdc, &DcState::viewportOrg, org); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPointField(hdc, &DcState::brushOrg, POINT{x, y}, old);
}

// Puts the object into the state field of its kind and returns the previous handle. A region goes
// to SelectClipRgn instead, and the result is then the clip's complexity cast to a handle. Deleted
// objects cannot be selected.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  HDC__* dc = LookupDc(hdc);
  GdiObj* o = Lookup(obj);
  if (!dc || !o) return nullptr;
  auto swap = [&](auto& slot) -> HGDIOBJ {
    HGDIOBJ old = slot;
    // Retain comes before Release so that selecting the object already in the slot never takes its
    // count to zero in between.
    Retain(obj);
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(obj);
    Release(old);
    return old;
  };
  switch (o->kind) {
    case Kind::Pen: return swap(dc->st.pen);
    case Kind::Brush: return swap(dc->st.brush);
    case Kind::Font: return swap(dc->st.font);
    case Kind::Bitmap: {
      // A DC made for a surface keeps that surface; only memory DCs draw into a bitmap.
      if (dc->kind != Kind::MemDc) return nullptr;
      dc->surface = &static_cast<HBITMAP__*>(o)->surface;
      // The new bitmap may have the same size as the old one, which DcClip would not notice by
      // itself.
      dc->clipDirty = true;
      return swap(dc->st.bitmap);
    }
    case Kind::Region: {
      int r = SelectClipRgn(hdc, static_cast<HRGN>(obj));
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
    }
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    // Null for a DC that draws into a given surface, as it has no bitmap.
    case OBJ_BITMAP: return dc->st.bitmap;
    default: return nullptr;
  }
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  // Stored as given, in logical coordinates, for LineTo to map later.
  return SetPointField(hdc, &DcState::current, POINT{x, y}, old);
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) { return GetPointField(hdc, &DcState::current, pos); }

COLORREF SetTextColor(HDC hdc, COLORREF c) { return SetField(hdc, &DcState::textColor, c, true, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return GetField(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return SetField(hdc, &DcState::bkColor, c, true, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return GetField(hdc, &DcState::bkColor, CLR_INVALID); }
UINT SetTextAlign(HDC hdc, UINT a) { return SetField(hdc, &DcState::textAlign, a, true, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return GetField(hdc, &DcState::textAlign, GDI_ERROR); }
int SetBkMode(HDC hdc, int mode) {
  return SetField(hdc, &DcState::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int GetBkMode(HDC hdc) { return GetField(hdc, &DcState::bkMode, 0); }
int SetStretchBltMode(HDC hdc, int mode) {
  return SetField(hdc, &DcState::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC hdc) { return GetField(hdc, &DcState::stretchMode, 0); }

// ---- Objects ----------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
  const Stock& st = GetStock();
  switch (index) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: case NULL_BRUSH:
      return st.brushes[index];
    // There is no separate DC brush or DC pen object: these requests return the white brush and
    // the black pen.
    case DC_BRUSH: return st.brushes[WHITE_BRUSH];
    case WHITE_PEN: return st.pens[0];
    case BLACK_PEN: case DC_PEN: return st.pens[1];
    case NULL_PEN: return st.pens[2];
    case SYSTEM_FONT: case DEVICE_DEFAULT_FONT: case ANSI_VAR_FONT: return st.systemFont;
    case DEFAULT_GUI_FONT: return st.guiFont;
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case SYSTEM_FIXED_FONT: return st.fixedFont;
    default: return nullptr;
  }
}

// Frees the object, or only marks it when a DC still has it selected. Stock objects report success
// and stay.
BOOL DeleteObject(HGDIOBJ obj) {
  GdiObj* o = nullptr;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(obj);
    if (it == Registry().end() || it->second->deleted) return FALSE;
    o = it->second;
    if (o->stock) return TRUE;
    // Set under the lock, so of two calls for the same handle one gets FALSE. From here on Lookup
    // no longer finds the object.
    o->deleted = true;
    if (o->refs > 0) return TRUE;  // still selected: freed at the last release
    // Taken out of the registry before it is freed, so no lookup can return it in the meantime.
    Registry().erase(it);
  }
  FreeObject(o);
  return TRUE;
}

int GetObject(HGDIOBJ obj, int size, LPVOID out) {
  GdiObj* o = Lookup(obj);
  if (!o) return 0;
  // Without a buffer the result is the size needed. A buffer that is too small gets nothing and
  // returns 0, never a partial copy.
  auto put = [&](const auto& v) -> int {
    if (!out) return static_cast<int>(sizeof(v));
    if (size < static_cast<int>(sizeof(v))) return 0;
    std::memcpy(out, &v, sizeof(v));
    return static_cast<int>(sizeof(v));
  };
  switch (o->kind) {
    case Kind::Bitmap: {
      auto* b = static_cast<HBITMAP__*>(o);
      // The row size is four bytes per pixel, and the bits pointer leads to the live pixels, so
      // writes through it change the bitmap.
      BITMAP bm{0, b->surface.width, b->surface.height, b->surface.width * 4, 1, 32, b->surface.pixels.data()};
      return put(bm);
    }
    case Kind::Font: return put(static_cast<HFONT__*>(o)->lf);
    case Kind::Pen: {
      auto* p = static_cast<HPEN__*>(o);
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      return put(lp);
    }
    case Kind::Brush: {
      auto* b = static_cast<HBRUSH__*>(o);
      LOGBRUSH lb{b->style, b->color, 0};
      return put(lb);
    }
    default: return 0;
  }
}

DWORD GetObjectType(HGDIOBJ obj) {
  GdiObj* o = Lookup(obj);
  // Kind::Icon has a value of its own outside the OBJ_ constants, so icons report 0.
  return o && o->kind != Kind::Icon ? static_cast<DWORD>(o->kind) : 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto* p = new HPEN__;
  p->style = style;
  // Width 0 becomes 1 and anything above 64 becomes 64, so drawing code can count on at least one
  // pixel.
  p->width = std::clamp(width, 1, 64);
  p->color = color & 0xFFFFFF;
  Register(p, p);
  return p;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // Only the x member of the width is used.
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new HBRUSH__;
  b->color = color & 0xFFFFFF;
  Register(b, b);
  return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  HBITMAP__* bm = LookupAs<HBITMAP__>(bitmap, Kind::Bitmap);
  if (!bm || bm->surface.width <= 0 || bm->surface.height <= 0) return nullptr;
  auto* b = new HBRUSH__;
  b->style = BS_PATTERN;
  // The brush keeps its own Surface and takes no reference on the bitmap handle.
  b->pattern = bm->surface;
  Register(b, b);
  return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  // Returns the shared stock brush, which DeleteObject leaves alone, so callers may delete the
  // result like any other brush.
  if (brush->lbStyle == BS_NULL) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  // For this style the lbHatch field carries the bitmap handle.
  if (brush->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
  return CreateSolidBrush(brush->lbColor);
}

namespace {
constexpr long long kMaxPixels = 1LL << 26;  // 64 M pixels: larger is refused

HBITMAP NewBitmap(int w, int h, std::uint32_t fill = 0xFF000000u) {
  // The product is taken in 64 bits, so large sizes cannot wrap past the limit: 8192 x 8192 is
  // exactly 1 << 26 and allowed, 8193 x 8192 is refused.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) return nullptr;
  auto* bm = new HBITMAP__;
  bm->surface.Resize(w, h, fill);
  Register(bm, bm);
  return bm;
}
}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // A zero dimension yields a usable one-pixel bitmap, while a negative one fails in NewBitmap.
  if (width == 0 || height == 0) return NewBitmap(1, 1);
  return NewBitmap(width, height);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (planes != 1 || (bitCount != 1 && bitCount != 24 && bitCount != 32)) return nullptr;
  HBITMAP bm = NewBitmap(width, height);
  // Without source bits the bitmap stays opaque black, the fill NewBitmap uses by default.
  if (!bm || !bits) return bm;
  const BYTE* src = static_cast<const BYTE*>(bits);
  // Source rows are padded to 16 bits: 10 pixels at 1 bit take 2 bytes, and 3 pixels at 24 bits
  // are 9 bytes padded to 10.
  size_t stride = ((static_cast<size_t>(width) * bitCount + 15) / 16) * 2;
  for (int y = 0; y < height; ++y) {
    const BYTE* row = src + stride * static_cast<size_t>(y);
    std::uint32_t* d = bm->surface.Row(y);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit of the byte. Rows at 24 bits are stored blue, green,
      // red, and 32-bit pixels are taken over with their alpha.
      if (bitCount == 1) d[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
      else if (bitCount == 24) d[x] = 0xFF000000u | (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
      else std::memcpy(&d[x], row + 4 * x, 4);
    }
  }
  return bm;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so that each failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Only 32-bit top-down images are accepted, which a negative height denotes; their rows then
  // match the order of the surface's.
  if (h.biBitCount != 32 || h.biHeight >= 0 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
    return nullptr;
  // Starts with all bytes zero, alpha included, unlike the opaque black of the other bitmaps.
  HBITMAP bm = NewBitmap(h.biWidth, -h.biHeight, 0u);
  if (!bm) return nullptr;
  // The caller writes straight into the bitmap's pixels; the pointer dies with the bitmap.
  if (bits) *bits = bm->surface.pixels.data();
  return bm;
}

DWORD GetSysColor(int index) {
  // An index out of range gives 0, the same value as black, so the result alone does not show an
  // error.
  return index >= 0 && index < 31 ? kSysColors[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  return index >= 0 && index < 31 ? GetStock().sysBrushes[index] : nullptr;
}

// ---- Clipping ---------------------------------------------------------------

namespace {
// "No clip region": every device pixel, whatever bitmap is selected later.
Region Everything() { return Region(RECT{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28}); }
}  // namespace

// The region is taken in device coordinates, so the viewport origin is not added, and it is stored
// in the state without keeping the handle. The result is the complexity of the effective clip, so
// a region wholly outside the surface yields NULLREGION.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  HRGN__* r = LookupAs<HRGN__>(rgn, Kind::Region);
  if (!r) {
    if (mode != RGN_COPY) return ERROR;
    // Copying a null or unknown region removes the user clip; the surface bounds and base clip
    // still apply.
    dc->st.hasUserClip = false;
  } else if (mode == RGN_COPY || !dc->st.hasUserClip) {
    // Combining with "no clip" means combining with everything.
    if (mode == RGN_COPY || mode == RGN_AND || mode == RGN_DIFF || mode == RGN_XOR) {
      // Everything intersected with r is r, so RGN_AND equals a copy here. RGN_OR is missing from
      // the outer test because its union with everything is still no clip.
      if (mode == RGN_COPY || mode == RGN_AND) {
        dc->st.userClip = r->rgn;
      } else {
        // The bounds of Everything() are 1 << 28, which leaves room to shift them by the DC origin
        // without overflowing an int.
        dc->st.userClip = Region::Combine(Everything(), r->rgn, mode);
      }
      dc->st.hasUserClip = true;
    }
  } else {
    dc->st.userClip = Region::Combine(dc->st.userClip, r->rgn, mode);
  }
  dc->clipDirty = true;
  return DcClip(dc).Complexity();
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

namespace {
// Combines the user clip with a rectangle given in logical coordinates; the corners may come in
// any order.
int ClipWithRect(HDC hdc, int l, int t, int r, int b, int mode) {
  HDC__* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Only the viewport origin is added, as DcClip adds the base later: with viewport x = 10, the
  // range 0 to 20 is stored as 10 to 30.
  Region rect(RECT{l + dc->st.viewportOrg.x, t + dc->st.viewportOrg.y, r + dc->st.viewportOrg.x,
                   b + dc->st.viewportOrg.y});
  if (!dc->st.hasUserClip) {
    // Excluding a rectangle needs something to cut from, so a missing clip becomes an explicit
    // region first.
    dc->st.userClip = Everything();
    dc->st.hasUserClip = true;
  }
  dc->st.userClip = Region::Combine(dc->st.userClip, rect, mode);
  dc->clipDirty = true;
  return DcClip(dc).Complexity();
}
}  // namespace

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) { return ClipWithRect(hdc, l, t, r, b, RGN_AND); }
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) { return ClipWithRect(hdc, l, t, r, b, RGN_DIFF); }

int GetClipBox(HDC hdc, LPRECT box) {
  HDC__* dc = LookupDc(hdc);
  if (!dc || !box) return ERROR;
  const Region& c = DcClip(dc);
  RECT r = c.Box();
  // An empty clip keeps the box as Box() returned it. Otherwise the box goes back to logical
  // coordinates: {10,5,30,25} with base (10,5) and no viewport offset becomes {0,0,20,20}.
  if (!c.Empty()) {
    int dx = dc->base.x + dc->st.viewportOrg.x, dy = dc->base.y + dc->st.viewportOrg.y;
    r = RECT{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
  }
  *box = r;
  return c.Complexity();
}

// Hands out the user clip in device coordinates, without the surface bounds or the base clip. The
// result is 1 when there is one, 0 with the region left untouched when there is none, and -1 for a
// bad handle.
int GetClipRgn(HDC hdc, HRGN rgn) {
  HDC__* dc = LookupDc(hdc);
  HRGN__* r = LookupAs<HRGN__>(rgn, Kind::Region);
  if (!dc || !r) return -1;
  if (!dc->st.hasUserClip) return 0;
  r->rgn = dc->st.userClip;
  return 1;
}
