// COMCTL32 image lists: pictures of one size with a mask colour, and the
// drag image shown as an overlay over top-level windows while dragging.
// Leaves out overlays, icons in lists and the system image lists.

#include <algorithm>

#include "wnd/state.h"
#include "win/afxcmn.h"
#include "win/wingdi.h"

namespace wnd {

namespace {

// Keeps equally sized pictures side by side in one bitmap and draws picture i from the column that
// starts at i * cx. Adding images builds a wider bitmap, copies the old and new pixels into it and
// swaps it in. A drag borrows a list through the single g_drag record: BeginDrag fills it,
// DragEnter shows it, DragMove updates its screen position and EndDrag clears it. These drag calls
// draw nothing themselves; they mark the top-level windows, and the presenting code reads the
// state back through GetDragImageState.
struct ImageList {
  int cx = 0, cy = 0;
  UINT flags = 0;
  HBITMAP strip = nullptr;  // the images side by side, owned
  int count = 0;
  bool masked = false;
  COLORREF mask = 0;
};

// One drag at a time for the whole program. The list is borrowed, not owned, so it must not be
// freed while it is recorded here.
struct DragState {
  ImageList* list = nullptr;
  int index = 0;
  POINT hot{0, 0};
  POINT pos{0, 0};  // screen
  HWND lock = nullptr;
  bool shown = false;
};

DragState g_drag;

ImageList* Get(HIMAGELIST h) { return reinterpret_cast<ImageList*>(h); }

// Marks all top-level windows, because one move can take the image out of one window and into
// another, and both must then be shown afresh.
void RefreshOverlay() {
  for (HWND t : Ui().topLevels) MarkNeedsPresent(t);
}

// Without a lock window the coordinates are taken as screen coordinates already.
POINT ToScreen(HWND lock, int x, int y) {
  POINT p{x, y};
  if (lock) ClientToScreen(lock, &p);
  return p;
}

}  // namespace

bool GetDragImageState(HIMAGELIST* list, int* index, POINT* screenTopLeft) {
  if (!g_drag.list || !g_drag.shown) return false;
  if (list) *list = reinterpret_cast<HIMAGELIST>(g_drag.list);
  if (index) *index = g_drag.index;
  // The hot spot is the point of the image that sits under the pointer: at (300, 200) with hot
  // spot (8, 6) the image's corner is (292, 194).
  if (screenTopLeft) *screenTopLeft = POINT{g_drag.pos.x - g_drag.hot.x, g_drag.pos.y - g_drag.hot.y};
  return true;
}

}  // namespace wnd

using namespace wnd;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
  // A new list has no bitmap; the first add makes it, and drawing fails until then.
  auto* list = new ImageList();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  return reinterpret_cast<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  ImageList* list = Get(h);
  if (!list) return FALSE;
  // Ends a drag that uses this list before the memory goes, or the next present would draw from a
  // freed list.
  if (g_drag.list == list) ImageList_EndDrag();
  if (list->strip) DeleteObject(list->strip);
  delete list;
  return TRUE;
}

// Copies the bitmap's images (as many whole widths as it holds) to the end of
// the list; returns the index of the first, or -1.
int ImageList_AddMasked(HIMAGELIST h, HBITMAP bitmap, COLORREF mask) {
  ImageList* list = Get(h);
  gdi::Surface* src = bitmap ? gdi::GetBitmapSurface(bitmap) : nullptr;
  if (!list || !src || src->width < list->cx || src->height <= 0) return -1;
  // Whole images only: with cx 16, a bitmap 50 wide gives 3 images and its last 2 columns are
  // ignored.
  int added = src->width / list->cx;
  gdi::Surface* old = list->strip ? gdi::GetBitmapSurface(list->strip) : nullptr;
  gdi::Surface strip((list->count + added) * list->cx, list->cy, 0xFF000000u);
  for (int y = 0; y < list->cy; ++y) {
    if (old)
      for (int x = 0; x < old->width && x < strip.width; ++x) strip.Row(y)[x] = old->At(x, y);
    // A bitmap lower than the list's images leaves the rows below it at the strip's initial fill.
    if (y >= src->height) continue;
    for (int x = 0; x < added * list->cx; ++x) strip.Row(y)[list->count * list->cx + x] = src->At(x, y);
  }
  // The old bitmap goes only now, because the loop above still read its pixels.
  if (list->strip) DeleteObject(list->strip);
  list->strip = gdi::CreateBitmapFromSurface(std::move(strip));
  // The mask colour belongs to the whole list, so a later add replaces it for the earlier images
  // too.
  if (list->flags & ILC_MASK) {
    list->masked = true;
    list->mask = mask;
  }
  int first = list->count;
  list->count += added;
  return first;
}

int ImageList_GetImageCount(HIMAGELIST h) {
  ImageList* list = Get(h);
  return list ? list->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  ImageList* list = Get(h);
  if (!list) return FALSE;
  if (cx) *cx = list->cx;
  if (cy) *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int index, HDC dc, int x, int y, UINT style) {
  ImageList* list = Get(h);
  if (!list || !dc || index < 0 || index >= list->count || !list->strip) return FALSE;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, list->strip);
  BOOL ok;
  if (list->masked) {
    ok = TransparentBlt(dc, x, y, list->cx, list->cy, mem, index * list->cx, 0, list->cx, list->cy, list->mask);
  } else {
    ok = BitBlt(dc, x, y, list->cx, list->cy, mem, index * list->cx, 0, SRCCOPY);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok;
}

BOOL ImageList_BeginDrag(HIMAGELIST h, int index, int hotX, int hotY) {
  ImageList* list = Get(h);
  if (!list || index < 0 || index >= list->count) return FALSE;
  // Clears shown and lock as well: the image stays hidden until it is entered or shown.
  g_drag = DragState{};
  g_drag.list = list;
  g_drag.index = index;
  g_drag.hot = POINT{hotX, hotY};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  if (!g_drag.list) return FALSE;
  g_drag.lock = lock;
  g_drag.pos = ToScreen(lock, x, y);
  g_drag.shown = true;
  RefreshOverlay();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  if (!g_drag.list) return FALSE;
  g_drag.pos = ToScreen(g_drag.lock, x, y);
  RefreshOverlay();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND lock) {
  if (!g_drag.list) return FALSE;
  // The drag itself goes on, so a later DragEnter shows the same image again.
  g_drag.shown = false;
  RefreshOverlay();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  if (!g_drag.list) return FALSE;
  g_drag.shown = show != FALSE;
  RefreshOverlay();
  return TRUE;
}

void ImageList_EndDrag() {
  // Cleared before the refresh, so that windows presented afterwards find no drag.
  g_drag = DragState{};
  RefreshOverlay();
}

// ---- CImageList ----
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // Releases a list held from before; if creation then fails, the object is left empty.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  return bitmap ? ImageList_AddMasked(m_hImageList, *bitmap, mask) : -1;
}

int CImageList::Add(CBitmap* bitmap, CBitmap*) { return bitmap ? ImageList_AddMasked(m_hImageList, *bitmap, 0) : -1; }
