// The MFC GDI classes: ownership of handles, temporary wrappers from
// FromHandle (per thread, never deleting the handle, dropped when its object
// is freed), and the CDC members that do more than forward.
#include "win/afxgdi.h"

#include <cstring>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "gdi/gdi_internal.h"

namespace {

// Clears the handle before the base destructor runs, so the base has nothing to delete. The handle
// is only borrowed here.
template <class T>
struct TempObject : T {
  ~TempObject() override { this->m_hObject = nullptr; }
};
// Needed because ~CDC deletes whatever m_hDC still holds.
struct TempDc : CDC {
  ~TempDc() override { m_hDC = nullptr; }
};

// A thread's temporary wrappers, one per handle and class. A wrapper goes
// when its handle's object is freed, so the maps hold only live handles
// (a later object may take a freed one's address).
class TempMaps {
 public:
  // The unique_ptr keeps each wrapper at a fixed address when the map rehashes, so pointers handed
  // out by FromHandle stay good until the handle is forgotten.
  template <class T>
  using Map = std::unordered_map<const void*, std::unique_ptr<T>>;

  // Publishes this thread's maps so that Live can reach them without creating them; the destructor
  // withdraws them again.
  TempMaps() { s_live = this; }
  ~TempMaps() { s_live = nullptr; }
  TempMaps(const TempMaps&) = delete;
  TempMaps& operator=(const TempMaps&) = delete;

  static TempMaps& Mine() {
    thread_local TempMaps maps;
    return maps;
  }
  // Null once the thread's maps are gone (objects freed at exit).
  static TempMaps* Live() { return s_live; }

  // The map is chosen by type, so one handle can have a CPen and a CGdiObject wrapper at once. A
  // new wrapper class needs its own entry in m_maps, or this will not compile.
  template <class T>
  Map<T>& Of() {
    return std::get<Map<T>>(m_maps);
  }
  // Tries each map, since the handle may be wrapped as several classes. Erasing destroys the
  // wrapper, so pointers earlier returned for this handle must no longer be used.
  void Forget(const void* handle) {
    std::apply([handle](auto&... map) { (map.erase(handle), ...); }, m_maps);
  }

 private:
  static thread_local TempMaps* s_live;
  std::tuple<Map<CGdiObject>, Map<CPen>, Map<CBrush>, Map<CFont>, Map<CBitmap>, Map<CRgn>, Map<CDC>> m_maps;
};

thread_local TempMaps* TempMaps::s_live = nullptr;

// Looks up the calling thread's wrapper and builds it on first use, so repeated calls with one
// live handle return the same pointer. A null handle gives null and leaves the maps untouched.
template <class T, class H>
T* TempWrapper(H handle) {
  if (!handle) return nullptr;
  auto& slot = TempMaps::Mine().Of<T>()[handle];
  if (!slot) {
    auto temp = std::make_unique<TempObject<T>>();
    temp->m_hObject = handle;
    slot = std::move(temp);
  }
  return slot.get();
}

}  // namespace

namespace gdi {

// Reaches only the calling thread's maps. Going through Live instead of Mine avoids building maps
// just to erase from them.
void ForgetTempWrappers(const void* handle) {
  if (TempMaps* maps = TempMaps::Live()) maps->Forget(handle);
}

}  // namespace gdi

// Takes ownership of obj after freeing the object held before. A null obj is refused first, so a
// failed create call passed straight in leaves the present object in place.
BOOL CGdiObject::Attach(HGDIOBJ obj) {
  if (!obj) return FALSE;
  DeleteObject();
  m_hObject = obj;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Lets go of the handle before deleting it, so this object never keeps a freed handle, whatever
  // the call returns.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int index) {
  HGDIOBJ h = ::GetStockObject(index);
  return Attach(h);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ obj) { return TempWrapper<CGdiObject>(obj); }
CPen* CPen::FromHandle(HPEN pen) { return TempWrapper<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return TempWrapper<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return TempWrapper<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return TempWrapper<CBitmap>(bitmap); }
CRgn* CRgn::FromHandle(HRGN rgn) { return TempWrapper<CRgn>(rgn); }

CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(*bitmap))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
  // A private copy, so that deleting it leaves the shared brush alone.
  return Attach(::CreateSolidBrush(::GetSysColor(index)));
}

// The height travels in tenths of a point and becomes pixels only in CreatePointFontIndirect.
BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
  LOGFONT lf{};
  lf.lfHeight = pointSize;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (faceName) {
    CFont tmp;
    tmp.CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, faceName);  // cuts the name on a character boundary
    LOGFONT cut{};
    tmp.GetLogFont(&cut);
    std::memcpy(lf.lfFaceName, cut.lfFaceName, sizeof lf.lfFaceName);
  }
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC*) {
  if (!font) return FALSE;
  LOGFONT lf = *font;
  // Tenths of a point at 96 dpi: pixels = points * 96 / 72, a character height.
  long tenths = lf.lfHeight < 0 ? -static_cast<long>(lf.lfHeight) : lf.lfHeight;
  // Adding 360, half the divisor, rounds to the nearest pixel. 120 tenths gives (11520 + 360) /
  // 720 = 16, stored as -16. The sign of the incoming height was dropped above, so the result is
  // never positive.
  lf.lfHeight = -static_cast<LONG>((tenths * 96 + 360) / 720);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CSize CBitmap::GetBitmapDimension() const {
  BITMAP bm{};
  if (!GetBitmap(&bm)) return CSize();
  return CSize(bm.bmWidth, bm.bmHeight);
}

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC hdc) {
  if (!hdc) return FALSE;
  // Does not free a DC already held; CreateCompatibleDC does that itself before it attaches.
  m_hDC = m_hAttribDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

// Creates the new DC before deleting the old one, so failure leaves this object unchanged and dc
// may even be this object.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  HDC h = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!h) return FALSE;
  if (m_hDC) ::DeleteDC(m_hDC);
  return Attach(h);
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detaching first keeps the destructor from deleting the same DC again.
  return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  // CDC keeps its handle in m_hDC and m_hAttribDC, so it cannot share TempWrapper, which sets
  // m_hObject.
  auto& slot = TempMaps::Mine().Of<CDC>()[hdc];
  if (!slot) {
    slot = std::make_unique<TempDc>();
    slot->Attach(hdc);
  }
  return slot.get();
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // Starting from zero gives a defined result even if the call writes nothing.
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{0, 0};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return CPoint(old.x + dx, old.y + dy);
}

CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return p;
}

CPoint CDC::SetBrushOrg(int x, int y) {
  POINT old{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return old;
}

// Returns the previous pen as a temporary wrapper, for selecting back later. The wrapper belongs
// to the thread's maps, so the caller must not delete it. A null pen is passed on as a null
// handle; the overloads below work the same way.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
// A region becomes the clip, so the result is a status code and not a former object.
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, obj ? obj->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return p;
}

// Fills by drawing no text with an opaque background, which leaves the DC's background colour set
// to color.
void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// The top and left edges stop one pixel short, so the two shared corners take the bottomRight
// colour. At (0, 0) with size 10 x 6, the right edge goes in as left 10, right 9, and so relies on
// ExtTextOut accepting reversed edges to fill column 9.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
  return ::FillRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr, brush ? static_cast<HBRUSH>(*brush) : nullptr);
}

BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int width, int height) {
  return ::FrameRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr, brush ? static_cast<HBRUSH>(*brush) : nullptr,
                    width, height);
}

CSize CDC::GetTextExtent(LPCTSTR text, int length) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32(m_hDC, text, length, &s);
  return s;
}
