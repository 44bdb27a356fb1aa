// The MFC-shaped toolkit over the USER subset: CWnd with typed message maps
// and virtual handlers, paint and client DCs, dialogs from templates in code,
// the application object with its profile, the plain controls and CFile.
// Leaves out document/view, menus, OLE, run-time class information.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/afxgdi.h"
#include "win/afxgeom.h"
#include "win/afxstr.h"
#include "win/winbase.h"
#include "win/windef.h"
#include "win/winuser.h"

class CWnd;
class CDataExchange;

class CObject {
 public:
  virtual ~CObject() = default;
};

class CCmdTarget : public CObject {};

// ---- Message maps ------------------------------------------------------------
// A per-class table from message to member function, chained to the base
// class's table. Every entry is built from a member pointer with the right
// signature, so a wrong handler does not compile:
//
//   const MessageMap* GetMessageMap() const override {
//     static const MessageMap map = MessageMap(CWnd::GetMessageMap())
//         .On(WM_USER + 100, &CMyView::OnHitCard)          // LRESULT (WPARAM, LPARAM)
//         .OnRegistered(g_dragEnter, &CMyView::OnDragEnter)  // id read when dispatching
//         .OnCommand(IDC_START, &CMyView::OnStart);         // void (); BN_CLICKED or a menu id
//     return &map;
//   }
class MessageMap {
 public:
  using Handler = std::function<bool(CWnd*, UINT, WPARAM, LPARAM, LRESULT*)>;

  explicit MessageMap(const MessageMap* base = nullptr) : m_base(base) {}

  // WM_xxx, WM_USER+n, WM_APP+n or a plain number: LRESULT T::f(WPARAM, LPARAM).
  template <class T>
  MessageMap& On(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    return Add([message, fn](CWnd* w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
      if (m != message) return false;
      *r = (static_cast<T*>(w)->*fn)(wp, lp);
      return true;
    });
  }
  // A registered message: the id is read from `id` at dispatch time, so the
  // map may be built before RegisterWindowMessage ran. 0 never matches.
  template <class T>
  MessageMap& OnRegistered(const UINT& id, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    const UINT* p = &id;
    return Add([p, fn](CWnd* w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
      if (*p == 0 || m != *p) return false;
      *r = (static_cast<T*>(w)->*fn)(wp, lp);
      return true;
    });
  }
  // WM_COMMAND from a button click (BN_CLICKED) or a menu/accelerator id.
  template <class T>
  MessageMap& OnCommand(UINT id, void (T::*fn)()) {
    return OnNotify(BN_CLICKED, id, fn);
  }
  template <class T>
  MessageMap& OnCommandRange(UINT first, UINT last, void (T::*fn)(UINT)) {
    return Add([first, last, fn](CWnd* w, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
      if (m != WM_COMMAND || HIWORD(wp) != BN_CLICKED || LOWORD(wp) < first || LOWORD(wp) > last) return false;
      (static_cast<T*>(w)->*fn)(LOWORD(wp));
      *r = 0;
      return true;
    });
  }
  // A control notification through WM_COMMAND: CBN_SELCHANGE, EN_CHANGE, ...
  template <class T>
  MessageMap& OnNotify(UINT code, UINT id, void (T::*fn)()) {
    return Add([code, id, fn](CWnd* w, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
      if (m != WM_COMMAND || HIWORD(wp) != code || LOWORD(wp) != (id & 0xFFFF)) return false;
      (static_cast<T*>(w)->*fn)();
      *r = 0;
      return true;
    });
  }
  MessageMap& Add(Handler handler) {
    m_entries.push_back(std::move(handler));
    return *this;
  }

  // Looks in this table, then in the base tables.
  bool Dispatch(CWnd* wnd, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) const;

 private:
  const MessageMap* m_base;
  std::vector<Handler> m_entries;
};

// ---- CWnd --------------------------------------------------------------------
class CWnd : public CCmdTarget {
 public:
  HWND m_hWnd = nullptr;

  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  // Places for SetWindowPos(&CWnd::wndTop, ...).
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;
  CWnd& operator=(const CWnd&) = delete;

  // The object attached to the window, or a wrapper the toolkit keeps until
  // the window is destroyed; null for a null or dead handle.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Takes over a dialog's control: this object then receives its messages and
  // the control's own behaviour runs as its DefWindowProc.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation. `className` null means the toolkit's plain window class.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
  virtual BOOL DestroyWindow();
  // Called after the window's last message; objects that delete themselves do it here.
  virtual void PostNcDestroy() {}

  // State and geometry.
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  BOOL BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
  }
  void MapWindowPoints(CWnd* to, LPRECT rect) const { MapWindowPoints(to, reinterpret_cast<LPPOINT>(rect), 2); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
  int GetWindowRgn(HRGN region) const { return ::GetWindowRgn(m_hWnd, region); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }

  // Painting.
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* rgn = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
  void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
  void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw), 0); }
  CDC* GetDC();
  CDC* GetWindowDC() { return GetDC(); }
  int ReleaseDC(CDC* dc);

  // Text, font, icon.
  void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
  int GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  // Focus, capture, timers.
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD) = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

  // Relatives and dialog items.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
  CWnd* GetOwner() const { return GetParent(); }
  CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
  CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int id);
  // Hidden and disabled children are returned too (CWP_ALL), as Windows does;
  // the owner itself when no child is there; null outside the owner.
  CWnd* ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
  CWnd* ChildWindowFromPoint(POINT point, UINT flags) const {
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, flags));
  }
  static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
  BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
  void SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
  int GetDlgItemText(int id, LPTSTR buffer, int size) const {
    return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
  }
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
  }
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    return ::SendDlgItemMessage(m_hWnd, id, msg, wp, lp);
  }

  // Messages.
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessage(m_hWnd, msg, wp, lp); }
  BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessage(m_hWnd, msg, wp, lp); }
  void SendMessageToDescendants(UINT msg, WPARAM wp = 0, LPARAM lp = 0, BOOL deep = TRUE);
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx) {}

  // Sees a message of this window or of one of its descendants before it is
  // dispatched (the toolkit walks from the target up to its top-level window);
  // true consumes it.
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
  virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
  // The class's own behaviour: a control's, or the default handling.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
  // The message being handled, passed on to DefWindowProc.
  LRESULT Default();
  virtual BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
  virtual const MessageMap* GetMessageMap() const;

  // Standard messages. Each default passes the message to DefWindowProc.
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  virtual void OnClose();
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnTimer(UINT_PTR id);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnMouseLeave();
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
  virtual void OnSettingChange(UINT flags, LPCTSTR section);
  virtual void OnSetFocus(CWnd* old);
  virtual void OnKillFocus(CWnd* next);
  virtual void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
  virtual void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
  virtual void OnCaptureChanged(CWnd* wnd);

 private:
  explicit CWnd(HWND place) : m_hWnd(place) {}
};

// ---- Device contexts on windows ------------------------------------------------
// During WM_PAINT: the window's client area, clipped to what needs painting.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd;
};

// The window's client area at any time (clipped to what of it can be seen).
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

class CWindowDC : public CClientDC {
 public:
  explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};

// ---- Dialogs -------------------------------------------------------------------
// One control of a dialog template. The rectangle is in dialog units (x, y,
// width, height) of the template's font. `kind` is a window class: "BUTTON",
// "STATIC", "EDIT", "COMBOBOX", "LISTBOX", "SCROLLBAR", "RichEdit20A" or a
// registered class name.
struct DialogItem {
  int id;
  const char* kind;
  DWORD style;  // WS_CHILD | WS_VISIBLE are added
  int x, y, cx, cy;
  const char* text;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  UINT id;
  DWORD style;
  int x, y, cx, cy;  // dialog units
  const char* caption;
  const char* font;  // e.g. "宋体" or "MS Shell Dlg"
  int pointSize;
  std::vector<DialogItem> items;
};

// Templates are found by id (CDialog(IDD_xxx)). The table is not copied.
void RegisterDialogTemplate(const DialogTemplate* dlg);
const DialogTemplate* FindDialogTemplate(UINT id);
// Dialog units -> pixels for a font (average character 4 x 8 units).
SIZE DialogBaseUnits(const char* font, int pointSize);

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
  using CWnd::Create;

  // Runs the dialog in a nested loop and returns what EndDialog was given;
  // -1 when it could not be created.
  virtual INT_PTR DoModal();
  // Modeless.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
  BOOL CreateIndirect(const DialogTemplate* dlg, CWnd* parent = nullptr);
  void EndDialog(int result);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void MapDialogRect(LPRECT rect) const;
  void NextDlgCtrl() const {}
  void PrevDlgCtrl() const {}
  void GotoDlgCtrl(CWnd* control) { if (control) control->SetFocus(); }
  void SetDefID(UINT id) { m_defId = id; }
  DWORD GetDefID() const { return m_defId; }
  bool IsModal() const { return m_modal; }

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  UINT m_nIDHelp = 0;

 protected:
  BOOL CreateFromTemplate(const DialogTemplate* dlg, CWnd* parent, bool visible);
  // DoModal's work on `dlg`; `askHost`: the host may answer the dialog
  // before its loop runs (a headless test's answer).
  INT_PTR RunModal(const DialogTemplate* dlg, bool askHost);

  UINT m_templateId = 0;
  CWnd* m_pParentWnd = nullptr;
  const DialogTemplate* m_template = nullptr;
  bool m_modal = false;
  bool m_ended = false;
  int m_result = IDCANCEL;
  DWORD m_defId = IDOK;
};

// ---- Data exchange ----------------------------------------------------------------
class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL save) : m_pDlgWnd(dlg), m_bSaveAndValidate(save) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  void Fail() {}
};
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);

// ---- Controls -------------------------------------------------------------------
class CButton : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  void SetBitmap(HBITMAP bitmap);
  void SetIcon(HICON icon) { CWnd::SetIcon(icon, TRUE); }
};

class CStatic : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  HBITMAP SetBitmap(HBITMAP bitmap);
};

class CEdit : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetSel(int start, int end, BOOL noScroll = FALSE) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
  }
  void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
  void SetLimitText(UINT max) { LimitText(static_cast<int>(max)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  void Clear() { SetSel(0, -1); ReplaceSel(""); }
};

class CComboBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
  int FindString(int start, LPCTSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCTSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
  BOOL SetEditSel(int start, int end) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
};

class CListBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCTSTR text) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  void GetText(int index, CString& text) const;
  int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
};

class CScrollBar : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(int* minPos, int* maxPos) const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
};

// ---- Application --------------------------------------------------------------------
class CWinThread : public CCmdTarget {
 public:
  CWnd* m_pMainWnd = nullptr;
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
  virtual BOOL InitInstance() { return TRUE; }
  // Gives the program's exit code: by default WM_QUIT's.
  virtual int ExitInstance() { return m_nExitCode; }
  // The message loop: until WM_QUIT; returns its exit code.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnIdle(LONG count) { return FALSE; }
  DWORD m_nThreadID = 0;
  int m_nExitCode = 0;
};

class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  // Profile: one INI file per program ("<program>.ini" in the user's config
  // directory). A missing, unreadable or malformed file gives the defaults.
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  void SetRegistryKey(LPCTSTR key) {}
  void LoadStdProfileSettings(UINT = 4) {}
  void EnableHtmlHelp() {}

  HCURSOR LoadCursor(UINT id) const { return ::LoadCursor(m_hInstance, MAKEINTRESOURCE(id)); }
  HCURSOR LoadCursor(LPCTSTR name) const { return ::LoadCursor(m_hInstance, name); }
  HCURSOR LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }
  HICON LoadIcon(UINT id) const { return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(id)); }
  HICON LoadIcon(LPCTSTR name) const { return ::LoadIcon(m_hInstance, name); }
  HICON LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }

  // Runs the application: InitInstance, then the loop while a main window
  // exists, then ExitInstance. Called by the program's main().
  int RunApplication(int argc, char** argv);

  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  HINSTANCE m_hInstance = nullptr;
  int m_nCmdShow = SW_SHOW;

 private:
  std::string m_appName;
  std::string m_cmdLine;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
// A class name for CreateEx with these class settings.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
HINSTANCE AfxLoadLibrary(LPCTSTR name);
BOOL AfxFreeLibrary(HINSTANCE module);
void AfxEnableControlContainer();
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();

// ---- Files -------------------------------------------------------------------------
class CFileException {
 public:
  int m_cause = 0;
  CString m_strFileName;
};

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeNoTruncate = 0x0100,
    modeCreate = 0x1000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(LPCTSTR path, UINT flags) { Open(path, flags); }
  ~CFile() override { Close(); }
  // Paths go through ResolveProgramPath ('\' and GBK names).
  virtual BOOL Open(LPCTSTR path, UINT flags, CFileException* error = nullptr);
  virtual void Close();
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  CString GetFilePath() const { return m_path; }
  bool IsOpen() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  CString m_path;
};

namespace wnd {
// The profile file in use, and a test's redirection of it (empty: the default
// "<config>/tableclients/<program>.ini").
std::string ProfilePath();
void SetProfilePath(const std::string& path);

// A whole regular file of at most `cap` bytes. A folder, FIFO, device or a
// larger file is refused without waiting on it; `error` names the file and
// what is wrong.
enum class FileRead { kOk, kMissing, kRefused };
FileRead ReadRegularFile(const std::string& path, std::size_t cap, std::string* text, std::string* error);

// The user's home folder: $HOME, else the password database; empty when
// neither names an absolute folder.
std::string HomeFolder();
// A per-user folder: the absolute path in the environment `variable`, else
// `underHome` below the home folder; empty without a home.
std::string UserFolder(const char* variable, const char* underHome);
}  // namespace wnd
