// The window tree of the USER subset: creation and destruction, showing,
// moving and z-order, styles, text, regions, focus and capture, hit-testing.
// Every window has its client area as its whole rectangle (no non-client
// frame); top-level windows are placed on the screen, children in their parent.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <thread>
#include <unordered_set>

#include "wnd/state.h"
#include "win/wingdi.h"

namespace wnd {

namespace {
// Set the first time Ui() runs, so the first thread to touch the window state becomes the UI
// thread for the rest of the process.
std::thread::id g_uiThread;
std::once_flag g_uiOnce;

std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

// Handles of windows not being destroyed, for other threads' sends and posts.
std::mutex g_liveMutex;
// Guarded by g_liveMutex and kept apart from Ui().windows, which has no lock: another thread can
// ask about a handle without reading the window table.
std::unordered_set<std::uintptr_t> g_live;

void SetLive(HWND h, bool live) {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  if (live) {
    g_live.insert(Key(h));
  } else {
    g_live.erase(Key(h));
  }
}

void RemoveFromList(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// The returned list runs from the bottom of the z-order to the top, so back() is the topmost
// window. It is a reference into the parent's record (or the UI state) and must not be held once
// that parent may be destroyed.
std::vector<HWND>& SiblingList(Window* w) {
  if (w->IsChild()) {
    if (Window* p = Find(w->parent)) return p->children;
  }
  return Ui().topLevels;
}
}  // namespace

// Turns false as soon as DestroyWindow marks the window, while Find still returns its record for
// the destruction messages.
bool IsLiveHandle(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  return g_live.count(Key(hwnd)) != 0;
}

// The state is allocated once and not deleted, so it is still usable while static objects are
// being destroyed at exit.
UiState& Ui() {
  static UiState* state = [] {
    std::call_once(g_uiOnce, [] { g_uiThread = std::this_thread::get_id(); });
    return new UiState();
  }();
  return *state;
}

bool IsUiThread() {
  // Makes sure g_uiThread has been set before it is compared; if this is the very first use, the
  // calling thread becomes the UI thread and the answer is true.
  Ui();
  return std::this_thread::get_id() == g_uiThread;
}

// The pointer is good only until the record is erased. Any message sent in between can destroy the
// window, so callers look the handle up again after CallWindow.
Window* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& map = Ui().windows;
  auto it = map.find(Key(hwnd));
  return it == map.end() ? nullptr : it->second.get();
}

// For callers that must keep the record alive after it leaves the table, as DestroyWindow does.
std::shared_ptr<Window> FindShared(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& map = Ui().windows;
  auto it = map.find(Key(hwnd));
  return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<WindowClass> FindClass(const char* name) {
  EnsureBuiltinClasses();
  auto& classes = Ui().classes;
  // Class names are matched without regard to case, and a null or empty name means "AfxWnd".
  auto it = classes.find(Lower(name && *name ? name : "AfxWnd"));
  return it == classes.end() ? nullptr : it->second;
}

void RegisterBuiltinClass(const char* name, UINT style, ClassProc proc, HBRUSH background) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = name;
  cls->style = style;
  cls->builtin = proc;
  cls->background = background;
  cls->cursor = LoadCursor(nullptr, IDC_ARROW);
  // Replaces an entry with the same lower-case name; windows already created keep the class object
  // they hold.
  Ui().classes[Lower(name)] = cls;
}

HWND TopLevelOf(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->IsChild()) {
    Window* p = Find(w->parent);
    // A child whose parent cannot be found counts as its own top, so a known handle gives a
    // non-null result.
    if (!p) break;
    w = p;
  }
  return w ? w->hwnd : nullptr;
}

// Adds up the offsets of the window and its child ancestors, leaving out the top-level window's
// own position. A control at (10, 20) in a panel at (5, 5) gives (15, 25); a top-level window
// gives (0, 0).
POINT OriginInTopLevel(HWND hwnd) {
  POINT o{0, 0};
  Window* w = Find(hwnd);
  while (w && w->IsChild()) {
    o.x += w->rect.left;
    o.y += w->rect.top;
    w = Find(w->parent);
  }
  return o;
}

POINT OriginOnScreen(HWND hwnd) {
  POINT o = OriginInTopLevel(hwnd);
  if (Window* t = Find(TopLevelOf(hwnd))) {
    o.x += t->rect.left;
    o.y += t->rect.top;
  }
  return o;
}

// The window and every ancestor up to the top-level one must have the visible style; a child whose
// parent chain breaks counts as not shown.
bool IsShownWithAncestors(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w) {
    if (!w->Visible()) return false;
    if (!w->IsChild()) return true;
    w = Find(w->parent);
  }
  return false;
}

// The window's rectangle cut down by that of each ancestor, in top-level coordinates. A 100 wide
// child at x = 50 in a 120 wide top-level window gives 50 to 120. Visibility styles and window
// regions play no part here.
CRect VisibleRectInTopLevel(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return CRect();
  POINT o = OriginInTopLevel(hwnd);
  CRect r(o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height());
  Window* p = w;
  while (p && p->IsChild()) {
    p = Find(p->parent);
    if (!p) break;
    POINT po = OriginInTopLevel(p->hwnd);
    CRect pr(po.x, po.y, po.x + p->rect.Width(), po.y + p->rect.Height());
    r.IntersectRect(&r, &pr);
  }
  return r;
}

// Builds the paintable region in top-level coordinates. An empty `limit` means no limit, and
// nullptr means nothing is left to paint. The caller owns the returned region and has to delete
// it.
HRGN VisibleRegion(HWND hwnd, const CRect& limit) {
  CRect r = VisibleRectInTopLevel(hwnd);
  if (!limit.IsRectEmpty()) r.IntersectRect(&r, &limit);
  if (r.IsRectEmpty()) return nullptr;
  HRGN clip = CreateRectRgnIndirect(&r);
  for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (w->region) {
      POINT o = OriginInTopLevel(w->hwnd);
      // Window regions are kept in the window's own coordinates, so a copy is shifted to its place
      // in the top-level window; shifting w->region itself would move it further at each call.
      HRGN shifted = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(shifted, w->region, nullptr, RGN_COPY);
      OffsetRgn(shifted, o.x, o.y);
      CombineRgn(clip, clip, shifted, RGN_AND);
      DeleteObject(shifted);
    }
    if (!w->IsChild()) break;
  }
  return clip;
}

namespace {
bool RegionHas(Window* w, POINT inWindow) {
  return !w->region || PtInRegion(w->region, inWindow.x, inWindow.y);
}

// A group box only frames the controls inside it: clicks go through it.
bool PassesClicks(const Window* w) {
  return w->cls && strcasecmp(w->cls->name.c_str(), "BUTTON") == 0 && (w->style & BS_TYPEMASK) == BS_GROUPBOX;
}

// `p` is relative to `w`. Children are tried from the top of the z-order down, and the first that
// contains the point decides the result, so siblings beneath it are not looked at. With no match
// the answer is `w` itself.
HWND HitChild(Window* w, POINT p) {
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = Find(*it);
    if (!c || !c->Visible() || !c->rect.PtInRect(p) || PassesClicks(c)) continue;
    POINT inChild{p.x - c->rect.left, p.y - c->rect.top};
    if (!RegionHas(c, inChild)) continue;
    if (!c->Enabled()) return w->hwnd;  // mouse input of a disabled child goes to its parent
    return HitChild(c, inChild);
  }
  return w->hwnd;
}
}  // namespace

// `point` is relative to the top-level window, with the right and bottom edges outside. A disabled
// window, or a point cut away by its region, gives nullptr, which lets WindowFromPoint go on to
// the window beneath.
HWND HitTest(HWND topLevel, POINT point) {
  Window* t = Find(topLevel);
  if (!t || !t->Visible()) return nullptr;
  if (point.x < 0 || point.y < 0 || point.x >= t->rect.Width() || point.y >= t->rect.Height()) return nullptr;
  if (!RegionHas(t, point)) return nullptr;
  if (!t->Enabled()) return nullptr;
  return HitChild(t, point);
}

HWND TopLevelWindow(HWND hwnd) { return TopLevelOf(hwnd); }
POINT ClientOriginInTopLevel(HWND hwnd) { return OriginInTopLevel(hwnd); }
RECT WindowAreaInTopLevel(HWND hwnd) { return VisibleRectInTopLevel(hwnd); }

CREATESTRUCT MakeCreateStruct(DWORD exStyle, const char* className, const char* name, DWORD style, int x, int y, int cx,
                              int cy, HWND parent, int id, LPVOID param) {
  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hwndParent = parent;
  // As in Win32, the menu field carries the control id; CreateWindowForObject reads it back for
  // child windows.
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id));
  cs.x = x == CW_USEDEFAULT ? 0 : x;
  cs.y = y == CW_USEDEFAULT ? 0 : y;
  // A default size becomes 640 by 480, and a negative size becomes 0 so that the rectangle is
  // never inverted.
  cs.cx = cx == CW_USEDEFAULT ? 640 : std::max(cx, 0);
  cs.cy = cy == CW_USEDEFAULT ? 480 : std::max(cy, 0);
  cs.style = static_cast<LONG>(style);
  cs.dwExStyle = exStyle;
  // The two strings are passed on as pointers, so they must stay valid until creation has
  // finished.
  cs.lpszName = name;
  cs.lpszClass = className;
  return cs;
}

// A drop-down combo box shows its closed field: the height it is given is
// that of its dropped list, which this toolkit does not drop.
int ShownHeight(const Window& w, int height) {
  constexpr int kClosedComboHeight = 20;
  // The low two bits tell the combo box kinds apart, and they mean something else for other
  // classes, hence the class check below. A drop-down given a height of 200 is shown 20 high, one
  // given 15 stays 15, and a simple combo box keeps its height.
  const DWORD kind = w.style & 3;
  const bool dropDown = kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST;
  return dropDown && strcasecmp(w.cls->name.c_str(), "COMBOBOX") == 0 ? std::min(height, kClosedComboHeight) : height;
}

// Creates the window record, with `object` attached from the start, and sends
// the creation messages.
HWND CreateWindowForObject(CREATESTRUCT cs, CWnd* object) {
  UiState& ui = Ui();
  auto cls = FindClass(cs.lpszClass);
  if (!cls) return nullptr;
  auto style = static_cast<DWORD>(cs.style);
  Window* parentRec = Find(cs.hwndParent);
  // A child cannot exist without a known parent, since its position and z-order live there.
  if ((style & WS_CHILD) && !parentRec) return nullptr;
  auto w = std::make_shared<Window>();
  w->hwnd = reinterpret_cast<HWND>(ui.nextHandle);
  ui.nextHandle += 4;
  // For a window without WS_CHILD this is its owner: it is not placed in the owner's child list,
  // and its rectangle is not relative to it.
  w->parent = parentRec ? cs.hwndParent : nullptr;
  w->cls = cls;
  w->style = style;
  w->exStyle = cs.dwExStyle;
  w->text = cs.lpszName ? cs.lpszName : "";
  w->id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<std::intptr_t>(cs.hMenu)) : 0;
  // ShownHeight reads the class and the style, so both have to be set before this line.
  w->rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + ShownHeight(*w, cs.cy));
  w->object = object;
  HWND h = w->hwnd;
  // The record goes into the table before any message is sent, because handlers of the creation
  // messages look the handle up.
  ui.windows[Key(h)] = w;
  SetLive(h, true);
  // Dialog controls keep their template order as z-order from the top (the
  // first created is on top); top-level windows come up on top.
  if (w->IsChild()) {
    // The front of the list is the bottom of the z-order, so each new child goes beneath those
    // already there.
    parentRec->children.insert(parentRec->children.begin(), h);
  } else {
    ui.topLevels.push_back(h);
    w->surfaceResized = true;
    GetHost().CreateTopLevel(h, w->rect, w->text.c_str());
    w->hostWindow = true;
  }
  // The object must know its handle before WM_NCCREATE and WM_CREATE reach it.
  if (object) object->m_hWnd = h;

  CallWindow(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
  // Any of the creation messages may destroy the window. `w` keeps the record's memory alive, but
  // only Find tells whether the window still exists.
  if (!Find(h)) return nullptr;
  // A handler refuses the creation by returning -1; the window then goes through the normal
  // destruction, which also detaches the object.
  if (CallWindow(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!Find(h)) return nullptr;
  w->created = true;
  CallWindow(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->rect.Width(), w->rect.Height()));
  if (Find(h)) CallWindow(h, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
  if (Find(h) && (style & WS_VISIBLE)) {
    // The style already says visible, and ShowWindow returns early when nothing changes. Clearing
    // the bit first makes it send WM_SHOWWINDOW, show the host window and repaint.
    w->style &= ~WS_VISIBLE;
    ShowWindow(h, SW_SHOW);
  }
  return Find(h) ? h : nullptr;
}

// Only lists the handles, each parent before its children, and destroys nothing. DestroyWindow
// walks the list forwards for WM_DESTROY and backwards for WM_NCDESTROY.
void DestroyTree(HWND h, std::vector<HWND>* order) {
  Window* w = Find(h);
  if (!w) return;
  order->push_back(h);
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) DestroyTree(k, order);
}

}  // namespace wnd

using namespace wnd;

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowForObject(MakeCreateStruct(exStyle, className, windowName, style, x, y, width, height, parent,
                                                static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId)), param),
                               nullptr);
}

HWND CreateWindow(LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  // A handler that calls DestroyWindow again on a window already being destroyed gets FALSE
  // instead of starting a second pass.
  if (!w || w->dying) return FALSE;
  UiState& ui = Ui();
  std::vector<HWND> order;
  DestroyTree(hwnd, &order);
  for (HWND h : order) {
    // The whole tree is marked and cut off from timers, sends, focus and capture before the first
    // WM_DESTROY goes out, so that no handler is called through those while the tree is coming
    // down.
    if (Window* d = Find(h)) d->dying = true;
    SetLive(h, false);
    CancelSendsTo(h);
    RemoveTimers(h);
    // Done while the record is still in the table, so the window gets its WM_CAPTURECHANGED. The
    // focus is just cleared, without WM_KILLFOCUS.
    if (ui.capture == h) ReleaseCapture();
    if (ui.focus == h) ui.focus = nullptr;
    if (ui.mouseTrack == h) ui.mouseTrack = nullptr;
    if (ui.lastMouseWindow == h) ui.lastMouseWindow = nullptr;
    if (ui.moving == h) ui.moving = nullptr;
    if (ui.active == h) ui.active = nullptr;
  }
  // The area and top-level window are worked out now, as they cannot be found once the records are
  // erased.
  bool wasVisible = IsShownWithAncestors(hwnd);
  CRect area = VisibleRectInTopLevel(hwnd);
  HWND top = TopLevelOf(hwnd);
  // WM_DESTROY parent first, WM_NCDESTROY children first.
  for (HWND h : order)
    if (Find(h)) CallWindow(h, WM_DESTROY, 0, 0);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    HWND h = *it;
    // Holds the record past its removal from the table below; the object and region are still read
    // from it.
    auto rec = FindShared(h);
    if (!rec) continue;
    CallWindow(h, WM_NCDESTROY, 0, 0);
    // Children come first in this reversed walk, so a child's parent record, and with it the
    // sibling list, is still there.
    SiblingList(rec.get()).erase(
        std::remove(SiblingList(rec.get()).begin(), SiblingList(rec.get()).end(), h), SiblingList(rec.get()).end());
    if (rec->hostWindow) GetHost().DestroyTopLevel(h);
    if (rec->region) DeleteObject(rec->region);
    rec->region = nullptr;
    ui.windows.erase(reinterpret_cast<std::uintptr_t>(h));
    // A temporary wrapper may still point at this handle; its handle is cleared before the entry
    // is dropped.
    auto temp = ui.temporaries.find(h);
    if (temp != ui.temporaries.end()) {
      temp->second->m_hWnd = nullptr;
      ui.temporaries.erase(temp);
    }
    if (CWnd* obj = rec->object) {
      // The links between record and object are cut in both directions before PostNcDestroy, which
      // in MFC is where an object may delete itself. Nothing may touch `obj` after that call.
      rec->object = nullptr;
      obj->m_hWnd = nullptr;
      // Losing the application's main window ends the message loop.
      if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == obj) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
      }
      obj->PostNcDestroy();
    }
  }
  // Destroying a child uncovers part of its top-level window, which has to be repainted; a
  // destroyed top-level window leaves nothing to repaint here.
  if (wasVisible && top != hwnd && Find(top)) InvalidateTopLevelRect(top, area);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) && !Find(hwnd)->dying ? TRUE : FALSE; }

// True at any depth, not just for direct children. An owned top-level window does not count,
// because the walk stops at the first window without WS_CHILD.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->IsChild()) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

// Returns whether the window's own visible style was set before the call, whatever the state of
// its ancestors.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool was = w->Visible();
  // There is no minimized appearance: SW_MINIMIZE hides the window and sets WS_MINIMIZE, while
  // SW_SHOWMINIMIZED sets the same style but leaves the window shown.
  bool show = cmd != SW_HIDE && cmd != SW_MINIMIZE;
  if (cmd == SW_MAXIMIZE && !w->IsChild()) {
    RECT work = GetHost().WorkArea();
    MoveWindow(hwnd, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
    // The move sends WM_SIZE and WM_MOVE, whose handlers may have destroyed the window.
    w = Find(hwnd);
    if (!w) return FALSE;
    w->style |= WS_MAXIMIZE;
  } else if (cmd == SW_RESTORE) {
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  } else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) {
    w->style |= WS_MINIMIZE;
  }
  // The maximize and minimize styles above are updated even when the visibility stays the same;
  // messages and repainting are for a real change.
  if (was == show) return was ? TRUE : FALSE;
  CallWindow(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  w = Find(hwnd);
  if (!w) return was ? TRUE : FALSE;
  if (show) {
    w->style |= WS_VISIBLE;
  } else {
    w->style &= ~WS_VISIBLE;
    UiState& ui = Ui();
    // A hidden window must not go on receiving mouse or keyboard input, nor may a hidden parent's
    // descendants.
    if (ui.capture && (ui.capture == hwnd || IsChild(hwnd, ui.capture))) ReleaseCapture();
    if (ui.focus && (ui.focus == hwnd || IsChild(hwnd, ui.focus))) ui.focus = nullptr;
  }
  if (w->IsChild()) {
    HWND top = TopLevelOf(hwnd);
    // A child's rectangle is relative to its parent, so the parent's origin turns it into
    // top-level coordinates.
    POINT o = OriginInTopLevel(w->parent);
    CRect r = w->rect;
    r.OffsetRect(o.x, o.y);
    InvalidateTopLevelRect(top, r);
  } else {
    GetHost().ShowTopLevel(hwnd, show);
    if (show) {
      InvalidateTopLevelRect(hwnd, CRect(0, 0, w->rect.Width(), w->rect.Height()));
      // The commands that show without activating leave the active window as it was.
      if (cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE) Ui().active = hwnd;
    }
  }
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) { return IsShownWithAncestors(hwnd) ? TRUE : FALSE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = !w->Enabled();
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
  }
  // True only when the state really changes: disabling an enabled window compares false with true,
  // disabling it again compares true with true and sends nothing.
  if (wasDisabled != !enable) {
    CallWindow(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (!enable) {
      UiState& ui = Ui();
      if (ui.focus == hwnd) ui.focus = nullptr;
      if (ui.capture == hwnd) ReleaseCapture();
    }
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // As in Win32, the result is the earlier disabled state, not success.
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->Enabled() ? TRUE : FALSE;
}

// Applies position, size and z-order first, then tells the host, repaints, and sends WM_SIZE and
// WM_MOVE last, so handlers see the final state. Returns FALSE only for an unknown window.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  CRect old = w->rect;
  CRect r = old;
  if (!(flags & SWP_NOMOVE)) r.MoveToXY(x, y);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + ShownHeight(*w, std::max(cy, 0));
  }
  bool zChanged = false;
  if (!(flags & SWP_NOZORDER)) {
    auto& list = SiblingList(w);
    // The window is taken out first so that it cannot appear twice in the list.
    RemoveFromList(list, hwnd);
    if (after == HWND_BOTTOM) {
      list.insert(list.begin(), hwnd);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || !after) {
      list.push_back(hwnd);
      if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    } else {
      // Below `after`.
      auto it = std::find(list.begin(), list.end(), after);
      // The top is at the end, so inserting before `after` puts the window just beneath it: moving
      // A below C in {A, B, C} gives {B, C}, then {B, A, C}. If `after` is not a sibling, the
      // window goes on top.
      list.insert(it == list.end() ? list.end() : it, hwnd);
    }
    zChanged = true;
  }
  HWND top = TopLevelOf(hwnd);
  // Has to be read before the new rectangle is stored, as it is the area the window leaves behind.
  CRect before = VisibleRectInTopLevel(hwnd);
  w->rect = r;
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = r.Width() != old.Width() || r.Height() != old.Height();
  if (!w->IsChild()) {
    if (sized) w->surfaceResized = true;
    if (moved || sized) GetHost().MoveTopLevel(hwnd, r);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // ShowWindow sends messages, so the window may be gone by now.
  if (!Find(hwnd)) return TRUE;
  if (moved || sized || zChanged || (flags & SWP_FRAMECHANGED)) {
    if (w->IsChild()) {
      // For a child both the uncovered old area and the new one need painting. A top-level window
      // is repainted only when its size changes.
      InvalidateTopLevelRect(top, before);
      InvalidateTopLevelRect(top, VisibleRectInTopLevel(hwnd));
    } else if (sized) {
      InvalidateTopLevelRect(hwnd, CRect(0, 0, r.Width(), r.Height()));
    }
  }
  if (sized) CallWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
  // The WM_SIZE handler may have destroyed the window, hence the new lookup.
  if (moved && Find(hwnd)) CallWindow(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// What an HDWP points to: the queued calls, in the order they were made. It is created by
// BeginDeferWindowPos and freed by EndDeferWindowPos.
struct DeferList {
  struct Item {
    HWND hwnd, after;
    int x, y, cx, cy;
    UINT flags;
  };
  std::vector<Item> items;
};
}  // namespace

HDWP BeginDeferWindowPos(int count) { return reinterpret_cast<HDWP>(new DeferList()); }

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if (!info) return nullptr;
  // Nothing is checked or moved yet; the list grows as needed, so the same handle is returned each
  // time.
  reinterpret_cast<DeferList*>(info)->items.push_back({hwnd, after, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  if (!info) return FALSE;
  auto* list = reinterpret_cast<DeferList*>(info);
  // The moves are made one after another, each sending its own messages. A window destroyed in the
  // meantime is skipped, because SetWindowPos returns FALSE for it.
  for (auto& i : list->items) SetWindowPos(i.hwnd, i.after, i.x, i.y, i.cx, i.cy, i.flags);
  // The handle is dead from here on and must not be used again.
  delete list;
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->rect.Width(), w->rect.Height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  POINT o = OriginOnScreen(hwnd);
  *rect = RECT{o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!Find(hwnd) || !point) return FALSE;
  POINT o = OriginOnScreen(hwnd);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!Find(hwnd) || !point) return FALSE;
  POINT o = OriginOnScreen(hwnd);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null window stands for the screen. From a window at (100, 50) to one at (30, 20) the shift is
// (70, 30), so the point (5, 5) becomes (75, 35). The shift is also returned, x in the low word
// and y in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a = from ? OriginOnScreen(from) : POINT{0, 0};
  POINT b = to ? OriginOnScreen(to) : POINT{0, 0};
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Looks at direct children only and does not descend, unlike HitTest. A point outside the parent
// gives nullptr; one inside that no child claims gives the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  Window* w = Find(parent);
  if (!w) return nullptr;
  if (point.x < 0 || point.y < 0 || point.x >= w->rect.Width() || point.y >= w->rect.Height()) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = Find(*it);
    if (!c || !c->rect.PtInRect(point)) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !c->Visible()) continue;
    if ((flags & CWP_SKIPDISABLED) && !c->Enabled()) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (c->region && !PtInRegion(c->region, point.x - c->rect.left, point.y - c->rect.top)) continue;
    return c->hwnd;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND WindowFromPoint(POINT screenPoint) {
  auto& tops = Ui().topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* t = Find(*it);
    if (!t || !t->Visible() || !t->rect.PtInRect(screenPoint)) continue;
    // A hit can fail inside the rectangle, through a hole in the region or because the window is
    // disabled; the search then goes on with the next window down.
    HWND hit = HitTest(*it, POINT{screenPoint.x - t->rect.left, screenPoint.y - t->rect.top});
    if (hit) return hit;
  }
  return nullptr;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  // For a top-level window this is the owner, if it has one.
  return w ? w->parent : nullptr;
}

HWND SetParent(HWND hwnd, HWND parent) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  HWND old = w->parent;
  Window* p = Find(parent);
  if (w->IsChild() && p) {
    // SiblingList goes by w->parent, so the window must leave the old list before the parent is
    // changed.
    RemoveFromList(SiblingList(w), hwnd);
    w->parent = parent;
    // The window goes on top of its new siblings. Its rectangle keeps its numbers, now read
    // relative to the new parent.
    p->children.push_back(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  } else {
    w->parent = parent;
  }
  return old;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Find(dialog);
  if (!w) return nullptr;
  // Searches direct children from the top down. Controls are created each beneath the last, so
  // with a duplicate id the first created one is found, unless the z-order was changed.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* c = Find(*it); c && c->id == id) return c->hwnd;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->id : 0;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.back();
  if (cmd == GW_OWNER) return w->IsChild() ? nullptr : w->parent;
  auto& list = SiblingList(w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return list.back();
    case GW_HWNDLAST: return list.front();
    // "Next" means further down the z-order, which is towards the front of the list.
    case GW_HWNDNEXT: return it == list.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV: return it + 1 == list.end() ? nullptr : *(it + 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) return Ui().topLevels.empty() ? nullptr : Ui().topLevels.back();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  if (!Find(hwnd)) return nullptr;
  if (flags == GA_PARENT) return GetParent(hwnd);
  HWND top = TopLevelOf(hwnd);
  if (flags == GA_ROOTOWNER) {
    // Climbs from owner to owner until a top-level window has none; for a dialog owned by a main
    // window this ends at the main window.
    while (Window* t = Find(top)) {
      if (!t->parent) break;
      top = TopLevelOf(t->parent);
    }
  }
  return top;
}

HWND GetDesktopWindow() { return nullptr; }
HWND GetActiveWindow() { return Ui().active; }
HWND SetActiveWindow(HWND hwnd) {
  HWND old = Ui().active;
  // Activation is kept per top-level window, so a child's handle is replaced by that of its top.
  // No activation message is sent.
  if (Find(hwnd)) Ui().active = TopLevelOf(hwnd);
  return old;
}
HWND GetForegroundWindow() { return Ui().active; }
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) || Find(hwnd) ? TRUE : FALSE; }

BOOL SetWindowText(HWND hwnd, LPCTSTR text) {
  if (!Find(hwnd)) return FALSE;
  // The text goes through the window procedure rather than straight into the record, so a control
  // can react to it. A null text is sent as an empty string.
  return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size) {
  if (!Find(hwnd) || !buffer || size <= 0) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!Find(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits are read either way: 0xFFFFFFFF is written as "-1" when signed and as
  // "4294967295" otherwise.
  std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, s.c_str());
}
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char buf[64] = {};
  // With no such control the buffer stays zeroed, nothing is parsed, and the result is 0 with
  // `translated` FALSE.
  GetDlgItemText(dialog, id, buf, sizeof buf);
  char* end = nullptr;
  long v = std::strtol(buf, &end, 10);
  // Leading digits are enough, so "12abc" gives 12. "-5" fails when unsigned. Since a failure also
  // returns 0, only `translated` tells it from a real zero.
  bool ok = end != buf && (isSigned || v >= 0);
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(v) : 0;
}
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wp, lp) : 0;
}
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}
UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Ids in the range that have no control are passed over.
  for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
  }
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      DWORD s = static_cast<DWORD>(value);
      bool visChange = (s & WS_VISIBLE) != (w->style & WS_VISIBLE);
      // The visible bit is kept as it was, and a change to it goes through ShowWindow, which needs
      // to see the old state to send WM_SHOWWINDOW and repaint. The other style bits are stored
      // without any message.
      w->style = s & ~WS_VISIBLE;
      w->style |= (old & WS_VISIBLE);
      if (visChange) ShowWindow(hwnd, (s & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = static_cast<int>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
  }
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  // Widened through DWORD, so there is no sign extension: with a 64-bit LONG_PTR, -1 is stored as
  // user data 0xFFFFFFFF, and GetWindowLong narrows it back to -1.
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  CRect before = VisibleRectInTopLevel(hwnd);
  if (w->region) DeleteObject(w->region);
  // The window now owns the region and deletes it when it is replaced or the window is destroyed,
  // so the caller must not delete it. Null removes the shape.
  w->region = region;
  HWND top = TopLevelOf(hwnd);
  // The area comes from the rectangle alone, so it covers both the old shape and the new one.
  InvalidateTopLevelRect(top, before);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  Window* w = Find(hwnd);
  if (!w || !w->region || !region) return ERROR;
  // The caller gets a copy in its own region; the window's region stays with the window.
  return CombineRgn(region, w->region, nullptr, RGN_COPY);
}

HWND SetFocus(HWND hwnd) {
  UiState& ui = Ui();
  HWND old = ui.focus;
  if (hwnd && !Find(hwnd)) return nullptr;
  if (old == hwnd) return old;
  // Stored before the messages go out, so GetFocus in a handler already gives the new window. Null
  // simply takes the focus away.
  ui.focus = hwnd;
  if (old && Find(old)) CallWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // Looked up again because the WM_KILLFOCUS handler may have destroyed the window that was to get
  // the focus.
  if (hwnd && Find(hwnd)) {
    ui.active = TopLevelOf(hwnd);
    CallWindow(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() { return Ui().focus; }

HWND SetCapture(HWND hwnd) {
  UiState& ui = Ui();
  HWND old = ui.capture;
  if (!Find(hwnd)) return old;
  ui.capture = hwnd;
  // The former holder learns of its loss after the switch, so GetCapture in its handler gives the
  // new window.
  if (old && old != hwnd && Find(old)) CallWindow(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  UiState& ui = Ui();
  HWND old = ui.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
  // sends nothing more.
  ui.capture = nullptr;
  if (old && Find(old)) CallWindow(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Ui().capture; }

BOOL FlashWindow(HWND hwnd, BOOL invert) { return Find(hwnd) ? TRUE : FALSE; }
BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}
BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}
BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  cls->icon = wc->hIcon;
  EnsureBuiltinClasses();
  std::string key;
  for (char c : cls->name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Ui().classes[key] = cls;
  // The number is 0xC000 plus the count of classes after the insert, so 0xC00A with ten classes.
  // Windows are created by class name, not by this value.
  return static_cast<ATOM>(0xC000 + Ui().classes.size());
}

BOOL GetClassInfo(HINSTANCE instance, LPCTSTR className, WNDCLASS* out) {
  auto cls = FindClass(className);
  if (!cls || !out) return FALSE;
  *out = WNDCLASS{};
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  out->hIcon = cls->icon;
  // This is the caller's own pointer, valid only as long as the caller's string.
  out->lpszClassName = className;
  return TRUE;
}

// Class settings are shared by every window of the class, as in Windows.
DWORD SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  DWORD old = GetClassLong(hwnd, index);
  // A window changing its class settings gets its own copy of the class so
  // that other windows sharing the toolkit's plain class are not affected.
  if (w->cls.use_count() > 1) w->cls = std::make_shared<WindowClass>(*w->cls);
  switch (index) {
    case GCL_HBRBACKGROUND: w->cls->background = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(value)); break;
    case GCL_HCURSOR: w->cls->cursor = reinterpret_cast<HCURSOR>(static_cast<std::intptr_t>(value)); break;
    case GCL_STYLE: w->cls->style = static_cast<UINT>(value); break;
  }
  return old;
}

DWORD GetClassLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCL_HBRBACKGROUND: return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(w->cls->background));
    case GCL_HCURSOR: return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(w->cls->cursor));
    case GCL_STYLE: return w->cls->style;
  }
  return 0;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme) return FALSE;
  UiState& ui = Ui();
  if (tme->dwFlags & TME_CANCEL) {
    // One window at a time is tracked, and a cancel from any other window leaves that tracking
    // alone.
    if (ui.mouseTrack == tme->hwndTrack) ui.mouseTrack = nullptr;
    return TRUE;
  }
  if (!(tme->dwFlags & TME_LEAVE) || !Find(tme->hwndTrack)) return FALSE;
  ui.mouseTrack = tme->hwndTrack;
  // Already outside: the leave comes at once.
  if (ui.lastMouseWindow != tme->hwndTrack) {
    ui.mouseTrack = nullptr;
    // Posted rather than sent, so the handler does not run inside this call.
    PostMessage(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
  }
  return TRUE;
}
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme) { return TrackMouseEvent(tme); }

int GetSystemMetrics(int index) {
  Host& host = GetHost();
  // Screen and work area are asked of the host at each call, so changes there show up; the other
  // metrics are fixed numbers, and an unknown index gives 0.
  SIZE screen = host.ScreenSize();
  RECT work = host.WorkArea();
  switch (index) {
    case SM_CXSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    case SM_CXFULLSCREEN: return work.right - work.left;
    case SM_CYFULLSCREEN: return work.bottom - work.top;
    case SM_CXMAXIMIZED: return work.right - work.left;
    case SM_CYMAXIMIZED: return work.bottom - work.top;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
  }
  return 0;
}

BOOL SystemParametersInfo(UINT action, UINT param, PVOID out, UINT winIni) {
  // The work area is the one setting answered; other actions return FALSE and leave `out`
  // untouched.
  if (action == SPI_GETWORKAREA && out) {
    *static_cast<RECT*>(out) = GetHost().WorkArea();
    return TRUE;
  }
  return FALSE;
}

UINT GetDoubleClickTime() { return 500; }
