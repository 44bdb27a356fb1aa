// CWnd and its message dispatch: typed message maps, the virtual handlers of
// the standard messages, DefWindowProc, and the paint and client DCs.
// Leaves out MFC's command routing through frames and documents.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "wnd/state.h"
#include "win/afxcmn.h"
#include "win/wingdi.h"

namespace wnd {

// CreateEx uses these two in turn: it gathers its arguments into one CREATESTRUCT, lets
// PreCreateWindow veto the result, then creates the window from the same struct for the given
// object.
CREATESTRUCT MakeCreateStruct(DWORD exStyle, const char* className, const char* name, DWORD style, int x, int y, int cx,
                              int cy, HWND parent, int id, LPVOID param);
HWND CreateWindowForObject(CREATESTRUCT cs, CWnd* object);

namespace {

// The message being handled on this thread, for CWnd::Default: a chain of
// scopes on the stack. The thread-local is a plain pointer, so it stays valid
// for windows destroyed by static destructors after the thread's own exit.
struct Current {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  // The message that was being handled when this one arrived, or null for the outermost; it is
  // what the scope's destructor puts back.
  const Current* outer;
};
thread_local const Current* t_current = nullptr;

// Pushes a message for the length of one WindowProc call and pops it on every way out, exceptions
// included. If a WM_PAINT handler sends WM_ERASEBKGND, the inner message is current until its
// handler returns, then WM_PAINT is again. Copying is deleted because t_current points into the
// object itself.
struct CurrentScope {
  CurrentScope(HWND h, UINT m, WPARAM w, LPARAM l) : current{h, m, w, l, t_current} { t_current = &current; }
  ~CurrentScope() { t_current = current.outer; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;
  Current current;
};

// Until a backend is installed: no display, the wall clock, every question
// answered with its default.
class StandInHost : public Host {
 public:
  StandInHost() : m_start(std::chrono::steady_clock::now()) {}
  const char* Name() const override { return "stand-in"; }
  bool IsHeadless() const override { return true; }
  void CreateTopLevel(HWND, const RECT&, const char*) override {}
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTitle(HWND, const char*) override {}
  void Present(HWND, const gdi::Surface&, const RECT&) override {}
  SIZE ScreenSize() const override { return SIZE{1920, 1080}; }
  RECT WorkArea() const override { return RECT{0, 0, 1920, 1040}; }
  bool PollEvent(HostEvent*) override { return false; }
  // PollEvent has no events to give, so waiting is only a capped sleep: 20 sleeps 20 ms, 200
  // sleeps 50 ms, and -1 also sleeps 50 ms. A caller that needs the full time has to loop.
  void WaitForEvent(int timeoutMs) override {
    // Nothing can wake it early: a wait without end looks again every 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 0 ? 50 : std::min(timeoutMs, 50)));
  }
  // Milliseconds since this object was built, not a time of day. The steady clock keeps the value
  // from going backwards when the system time is changed.
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count());
  }
  bool IsVirtualTime() const override { return false; }
  int AskMessageBox(const MessageBoxRequest& request) override { return DefaultMessageBoxAnswer(request.type); }
  void OpenUrl(const std::string&) override {}

 private:
  std::chrono::steady_clock::time_point m_start;
};

// Not owned: SetHost only stores the pointer, so an installed host must outlive every use through
// GetHost.
std::atomic<Host*> g_host{nullptr};

}  // namespace

Host& GetHost() {
  Host* h = g_host.load();
  if (h) return *h;
  // Built on the first call that needs it, so code running in static constructors can ask for a
  // host before one is installed.
  static StandInHost standIn;
  return standIn;
}

// CBitmap::LoadBitmap finds program bitmaps through the resource side; set
// when a backend is installed (at run time, after every static constructor).
void InstallBitmapLoader() {
  // A name wins over the id; the id is used only when name is null.
  gdi::SetBitmapLoader([](UINT id, const char* name) -> HBITMAP {
    return LoadBitmap(AfxGetResourceHandle(), name ? name : MAKEINTRESOURCE(id));
  });
}

void SetHost(Host* host) {
  static std::once_flag once;
  std::call_once(once, InstallBitmapLoader);
  g_host.store(host);
}

// The entry point for a message to a window. An attached CWnd gets it first, then the class's own
// procedure, then the class default; just one of them is called here, and the CWnd passes on what
// it does not handle through CallClassProc. An unknown handle yields 0.
LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (CWnd* obj = w->object) return obj->WindowProc(msg, wp, lp);
  if (w->cls->proc) return w->cls->proc(hwnd, msg, wp, lp);
  return CallClassProc(hwnd, msg, wp, lp);
}

// The step below a CWnd: CWnd::DefWindowProc lands here, so a subclassed control still gets its
// built-in behaviour.
LRESULT CallClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (w->cls->builtin) return w->cls->builtin(hwnd, msg, wp, lp);
  // The class procedure runs here only when an object is attached, because then CallWindow went to
  // the object and skipped it. Without an object CallWindow has already chosen the procedure, and
  // calling it again from here could recurse.
  if (w->cls->proc && w->object) return w->cls->proc(hwnd, msg, wp, lp);
  return ::DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace wnd

using namespace wnd;

// The end of the chain: works directly on the Window record and returns 0 for messages it does not
// list or handles it cannot find.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
      // A null pointer clears the text.
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      // Only a window that is not a child has its title passed to the host.
      if (!w->IsChild()) GetHost().SetTitle(hwnd, w->text.c_str());
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETTEXT: {
      // wp is the buffer size including the terminator. With "Hello" and a size of 4, "Hel" and a
      // zero are written and 3 is returned; a size of 0 must leave early, or wp - 1 would wrap to
      // a huge count.
      if (wp == 0 || !lp) return 0;
      auto* out = reinterpret_cast<char*>(lp);
      std::size_t n = std::min<std::size_t>(w->text.size(), wp - 1);
      std::memcpy(out, w->text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair still has to run: under the Win32 contract BeginPaint is
      // what validates the update region, and without it the window would keep being asked to
      // paint.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls->background;
      // Returning 0 tells the sender that the background was not erased.
      if (!brush || !wp) return 0;
      auto value = reinterpret_cast<std::uintptr_t>(brush);
      // Small values are colour indexes plus one and not real handles: 6 selects system colour 5.
      if (value <= 64) brush = GetSysColorBrush(static_cast<int>(value) - 1);  // (HBRUSH)(COLOR_x + 1)
      // The stored rect is moved to the origin, since the DC's coordinates start at the window and
      // not at its parent.
      RECT rc{0, 0, w->rect.Width(), w->rect.Height()};
      FillRect(reinterpret_cast<HDC>(wp), &rc, brush);
      return 1;
    }
    case WM_SETCURSOR: {
      // Parents are asked first, and their own default does the same, so the question climbs to
      // the top-level window. Any nonzero answer on the way stops this window from setting its
      // class cursor.
      if (w->IsChild() && w->parent && SendMessage(w->parent, msg, wp, lp)) return TRUE;
      if (LOWORD(static_cast<std::uintptr_t>(lp)) == HTCLIENT && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEWHEEL:
      // An unhandled wheel message climbs from parent to parent until a window handles it or a
      // top-level window answers 0.
      if (w->IsChild() && w->parent) return SendMessage(w->parent, msg, wp, lp);
      return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCLBUTTONDOWN:
      if (wp == HTCAPTION) {
        // The window follows the mouse while the button is held: a top-level
        // window on the screen, a child window inside its parent.
        UiState& ui = Ui();
        if (w) {
          // Only the start of the move is recorded here: the cursor and the rectangle it began
          // with. This is done before WM_ENTERSIZEMOVE goes out, so a handler of that message
          // already finds the move in place.
          ui.moving = hwnd;
          ui.moveStart = ui.cursor;
          ui.moveStartRect = w->rect;
          CallWindow(hwnd, WM_ENTERSIZEMOVE, 0, 0);
        }
      }
      return 0;
    case WM_SETFONT:
      // Just the handle is kept, so the font has to live as long as the window uses it. lp is the
      // redraw flag that CWnd::SetFont passes.
      w->font = reinterpret_cast<HFONT>(wp);
      if (lp) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      int i = wp == ICON_BIG ? 1 : 0;
      // The previous icon goes back to the caller. Any wp other than ICON_BIG selects slot 0, here
      // and in WM_GETICON.
      HICON old = w->icons[i];
      w->icons[i] = reinterpret_cast<HICON>(lp);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(w->icons[wp == ICON_BIG ? 1 : 0]);
    case WM_MOUSEACTIVATE: return 1;
  }
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(hwnd, msg, wp, lp) : DefWindowProc(hwnd, msg, wp, lp);
}

// ---- MessageMap ---------------------------------------------------------------------------
bool MessageMap::Dispatch(CWnd* wnd, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) const {
  // Goes from this map through its bases, so entries of a derived class come before those of its
  // base. Within a map the first entry that returns true ends the search; one that returns false
  // lets the search go on.
  for (const MessageMap* map = this; map; map = map->m_base)
    for (const Handler& h : map->m_entries)
      if (h(wnd, message, wp, lp, result)) return true;
  return false;
}

// ---- CWnd ----------------------------------------------------------------------------------
CWnd::CWnd() = default;

// These stand for z-order positions, not windows: SetWindowPos takes the m_hWnd out of its first
// argument and passes it on.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd() {
  // Destroys the window only if it is attached to this object; temporary wrappers hold a handle
  // without being attached, so deleting one leaves its window alone. Derived parts are already
  // gone at this point, so messages sent during destruction reach CWnd's own virtual handlers and
  // not the overrides.
  if (Window* w = Find(m_hWnd); w && w->object == this) {
    ::DestroyWindow(m_hWnd);
    // If the record can still be found afterwards, its link is cut so that no later message is
    // sent to a dead object.
    if (Window* still = Find(m_hWnd); still && still->object == this) still->object = nullptr;
  }
  m_hWnd = nullptr;
}

// Finds attached objects only and creates nothing; null also means that the window exists but has
// no object.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->object : nullptr;
}

// Gives an object for any window that can be found: the attached one if there is one, otherwise a
// temporary wrapper. The wrapper is owned by the temporaries map, so callers must not delete it,
// and repeated calls return the same one while it stays there.
CWnd* CWnd::FromHandle(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (w->object) return w->object;
  auto& temps = Ui().temporaries;
  auto it = temps.find(hwnd);
  if (it != temps.end()) return it->second.get();
  // A wrapper of the control's own class, so that the usual cast of
  // GetDlgItem's result to CButton*, CEdit*... names a real object of that type.
  std::unique_ptr<CWnd> temp;
  // The kind of control is told by its built-in procedure and not by class name, so a class
  // sharing that procedure gets the same wrapper type.
  ClassProc kind = w->cls ? w->cls->builtin : nullptr;
  if (kind && kind == FindClass("BUTTON")->builtin) temp = std::make_unique<CButton>();
  else if (kind && kind == FindClass("EDIT")->builtin) temp = std::make_unique<CEdit>();
  else if (kind && kind == FindClass("STATIC")->builtin) temp = std::make_unique<CStatic>();
  else if (kind && kind == FindClass("COMBOBOX")->builtin) temp = std::make_unique<CComboBox>();
  else if (kind && kind == FindClass("LISTBOX")->builtin) temp = std::make_unique<CListBox>();
  else if (kind && kind == FindClass("SCROLLBAR")->builtin) temp = std::make_unique<CScrollBar>();
  else if (kind && kind == FindClass("RichEdit20A")->builtin) temp = std::make_unique<CRichEditCtrl>();
  else temp = std::make_unique<CWnd>();
  temp->m_hWnd = hwnd;  // not attached: the window's messages do not go through it
  // Taken before the move empties temp; the object itself stays at the same address.
  CWnd* p = temp.get();
  temps.emplace(hwnd, std::move(temp));
  return p;
}

// Fails if this object already holds a handle. On success CallWindow sends the window's messages
// through this object, and its destructor will destroy the window.
BOOL CWnd::Attach(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || m_hWnd) return FALSE;
  w->object = this;
  m_hWnd = hwnd;
  return TRUE;
}

// Gives up the window without destroying it. The record's link is cleared only if it points here,
// so detaching a temporary wrapper does not cut off the attached object.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (Window* w = Find(h); w && w->object == this) w->object = nullptr;
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || m_hWnd) return FALSE;
  // An object that held the window before loses its handle, so its destructor can no longer
  // destroy a window that now belongs to this one.
  if (w->object && w->object != this) w->object->m_hWnd = nullptr;
  w->object = this;
  m_hWnd = hwnd;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  // If the dialog has no such item, SubclassWindow finds no window and returns FALSE.
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns edges into sizes: left 10 and right 110 become x 10 and width 100. The id travels in the
  // HMENU parameter and is cast back to an int by the next overload.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // A handle left over from a destroyed window does not block creation; only a live window does.
  if (m_hWnd && ::IsWindow(m_hWnd)) return FALSE;
  CREATESTRUCT cs = MakeCreateStruct(exStyle, className, windowName, style, x, y, width, height, parent,
                                     static_cast<int>(reinterpret_cast<std::intptr_t>(idOrMenu)), param);
  // The last chance to stop creation; FALSE here means that no window was ever made.
  if (!PreCreateWindow(cs)) return FALSE;
  HWND h = CreateWindowForObject(cs, this);
  if (!h) {
    // Leaves no handle behind after a failure, so the object can be used for another attempt.
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  CRect me;
  GetWindowRect(&me);
  CRect around;
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  Window* w = Find(m_hWnd);
  // An owner that is missing, gone or hidden is no use for centring, so the host's work area takes
  // its place.
  if (owner && ::IsWindow(owner) && ::IsWindowVisible(owner)) {
    ::GetWindowRect(owner, &around);
  } else {
    around = GetHost().WorkArea();
  }
  // A 400 by 300 window in a work area of 1920 by 1040 goes to 760, 370. If the window is larger
  // than the area, the offset is negative and it sticks out on both sides.
  int x = around.left + (around.Width() - me.Width()) / 2;
  int y = around.top + (around.Height() - me.Height()) / 2;
  // The position so far is in screen coordinates, but a child is placed relative to its parent's
  // client area.
  if (w && w->IsChild()) {
    POINT p{x, y};
    ::ScreenToClient(w->parent, &p);
    x = p.x;
    y = p.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Treats the rectangle as two points, left/top and right/bottom, which relies on those fields
// being next to each other in RECT.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

namespace {
// Changes GWL_STYLE or GWL_EXSTYLE; false when nothing changed.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  auto style = static_cast<DWORD>(::GetWindowLong(hwnd, index));
  // Removal comes first, so a bit named in both masks ends up set: style 5 with remove 1 and add 3
  // gives 7.
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLong(hwnd, index, static_cast<LONG>(next));
  // The zero position and size are ignored because of the added flags; the call only applies what
  // the caller asked for, such as SWP_FRAMECHANGED. With flags 0 the style changes without it.
  if (flags) ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* rgn, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, rgn ? static_cast<HRGN>(*rgn) : nullptr, flags);
}

// The CDC is allocated here and must go back through ReleaseDC, which frees both it and the
// handle. Null when no DC could be had.
CDC* CWnd::GetDC() {
  HDC h = ::GetDC(m_hWnd);
  if (!h) return nullptr;
  auto* dc = new CDC();
  dc->Attach(h);
  return dc;
}

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // Detached before the delete so that CDC's destructor does not dispose of a handle that
  // ReleaseDC still has to return. dc must come from GetDC, since it is deleted here.
  HDC h = dc->Detach();
  delete dc;
  return ::ReleaseDC(m_hWnd, h);
}

void CWnd::GetWindowText(CString& text) const {
  int n = GetWindowTextLength();
  // One extra character for the terminator; the string is then cut to the length really copied,
  // which may be shorter than the one asked for.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  int got = ::GetWindowText(m_hWnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(got, 0)));
  text = CString(std::move(s));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  CWnd* item = GetDlgItem(id);
  if (!item) {
    // Clears the caller's string so that an old value is not taken for the text of a missing item.
    text.Empty();
    return 0;
  }
  item->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  auto h = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return h ? CFont::FromHandle(h) : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL));
}

int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, id)); }

void CWnd::SendMessageToDescendants(UINT msg, WPARAM wp, LPARAM lp, BOOL deep) {
  Window* w = Find(m_hWnd);
  if (!w) return;
  // Works on a copy, because a handler may create or destroy children while the loop runs;
  // IsWindow then skips those already gone.
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) {
    if (!::IsWindow(k)) continue;
    ::SendMessage(k, msg, wp, lp);
    // Looked up again after the send, as the child may have destroyed itself. Children without an
    // object get a temporary wrapper just to carry the recursion.
    if (deep)
      if (CWnd* c = FromHandle(k)) c->SendMessageToDescendants(msg, wp, lp, deep);
  }
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  // A null caption becomes the application's name, or an empty string when there is no application
  // object.
  return ::MessageBox(m_hWnd, text, caption ? caption : (AfxGetApp() ? AfxGetApp()->m_pszAppName : ""), type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  // The object carries the direction to DoDataExchange: TRUE reads the controls into the members,
  // FALSE fills the controls from them.
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

// Records the message, offers it to OnWndMsg and falls back to the class default only if that
// returns FALSE. The scope must be opened first, because handlers reach the original parameters
// through it when they call Default.
LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  CurrentScope scope(m_hWnd, message, wp, lp);
  LRESULT result = 0;
  if (!OnWndMsg(message, wp, lp, &result)) result = DefWindowProc(message, wp, lp);
  return result;
}

// Goes through the class and not straight to the global function, which would bypass the behaviour
// of built-in controls.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp) { return CallClassProc(m_hWnd, message, wp, lp); }

// Repeats the innermost message with the parameters it arrived with. A handler that passes changed
// arguments to its base version therefore does not change what the default sees. Outside any
// message it returns 0.
LRESULT CWnd::Default() {
  if (!t_current) return 0;
  const Current& c = *t_current;
  return DefWindowProc(c.msg, c.wp, c.lp);
}

const MessageMap* CWnd::GetMessageMap() const {
  // An empty map without a base, shared by all objects; it is where the chain of maps ends.
  static const MessageMap map(nullptr);
  return &map;
}

// Reports only whether an entry took the command; the entry's result is dropped, and WM_COMMAND
// answers 0. An override sees commands before the map does.
BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  return GetMessageMap()->Dispatch(this, WM_COMMAND, wp, lp, &r) ? TRUE : FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
  *result = 0;
  // Commands go through OnCommand alone. If it declines, WindowProc hands the message to the class
  // default.
  if (message == WM_COMMAND) {
    if (OnCommand(wp, lp)) return TRUE;
    return FALSE;
  }
  // The map comes before the virtual handlers, so an entry that takes a message replaces the
  // virtual call for it.
  if (GetMessageMap()->Dispatch(this, message, wp, lp, result)) return TRUE;
  // Unpacked for every message, but it means something only where lp really holds a point.
  CPoint pt(lp);
  switch (message) {
    case WM_CREATE: *result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND: *result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wp))); return TRUE;
    case WM_SIZE: OnSize(static_cast<UINT>(wp), LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp))); return TRUE;
    case WM_MOVE: OnMove(pt.x, pt.y); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wp), static_cast<UINT>(lp)); return TRUE;
    case WM_TIMER: OnTimer(wp); return TRUE;
    case WM_SETCURSOR:
      *result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wp)), LOWORD(static_cast<std::uintptr_t>(lp)),
                            HIWORD(static_cast<std::uintptr_t>(lp)));
      return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wp), pt); return TRUE;
    case WM_MOUSELEAVE: OnMouseLeave(); return TRUE;
    // The wheel distance is signed, hence the cast: a high word of 0xFF88 is -120.
    case WM_MOUSEWHEEL:
      *result = OnMouseWheel(LOWORD(wp), static_cast<short>(HIWORD(wp)), pt);
      return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wp), pt); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wp), pt); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wp), pt); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wp), pt); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wp), pt); return TRUE;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wp), LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp))); return TRUE;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wp), LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp))); return TRUE;
    case WM_CHAR: OnChar(static_cast<UINT>(wp), LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp))); return TRUE;
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(static_cast<UINT>(wp), pt); return TRUE;
    case WM_SETTINGCHANGE: OnSettingChange(static_cast<UINT>(wp), reinterpret_cast<LPCTSTR>(lp)); return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wp))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wp))); return TRUE;
    // lp is the scroll bar control that sent the message; for the window's own bar it is null, and
    // so is the CWnd pointer.
    case WM_HSCROLL:
      OnHScroll(LOWORD(wp), static_cast<short>(HIWORD(wp)), FromHandle(reinterpret_cast<HWND>(lp)));
      return TRUE;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wp), static_cast<short>(HIWORD(wp)), FromHandle(reinterpret_cast<HWND>(lp)));
      return TRUE;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wp), FromHandle(reinterpret_cast<HWND>(lp)), HIWORD(wp));
      return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lp))); return TRUE;
  }
  return FALSE;
}

// This and the handlers below repeat the current message through Default, so an override that
// calls its base version keeps the class's standard behaviour, and one that does not suppresses
// it. By Win32 convention a result of -1 from WM_CREATE stops the creation.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
// For a class without a procedure of its own the default destroys the window; an override that
// leaves out the base call keeps it open.
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

// ---- DCs on windows -------------------------------------------------------------------------------
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(BeginPaint(m_hWnd, &m_ps)); }

// Detaches first, because the handle belongs to the BeginPaint and EndPaint pair and the base
// destructor must not dispose of it.
CPaintDC::~CPaintDC() {
  Detach();
  EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  HDC h = Detach();
  // Nothing is released if GetDC gave no handle or the caller has already detached it.
  if (h) ::ReleaseDC(m_hWnd, h);
}

// Returns one class name for each combination of arguments and registers it on first use; later
// calls with the same four values get the same pointer back.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex mutex;
  static std::map<std::string, std::string> names;
  char key[128];
  std::snprintf(key, sizeof key, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  // Held through the registration, so two threads asking for the same class cannot both miss it in
  // the map and register it twice.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = names.find(key);
  if (it != names.end()) return it->second.c_str();
  WNDCLASS wc{};
  wc.style = classStyle;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = key;
  RegisterClass(&wc);
  // The returned pointer refers to the string inside the map. It stays valid because entries are
  // never erased or changed and a std::map does not move them when others are added.
  auto& stored = names[key];
  stored = key;
  return stored.c_str();
}
