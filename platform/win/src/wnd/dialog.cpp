// Dialogs from templates kept as tables in code: modal (a nested loop, or the
// headless host's answer) and modeless, data exchange, message boxes and the
// file and colour dialogs. Leaves out dialog resources in files, tab order
// beyond Enter/Esc, and help buttons.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "wnd/state.h"
#include "win/afxdlgs.h"
#include "win/wingdi.h"

namespace wnd {

namespace {

// `ended` points at a flag owned by whoever called RunModalLoop, so the flag has to outlive the
// loop.
struct ModalLoop {
  HWND dialog;
  const bool* ended;
};
thread_local std::vector<ModalLoop> t_modalLoops;  // innermost last
// On the UI thread; kept for the program's life (a global application's
// link may remove itself at exit).
std::vector<std::pair<ModalEndObserver, void*>>& ModalEndObservers() {
  static auto* observers = new std::vector<std::pair<ModalEndObserver, void*>>();
  return *observers;
}

// Observers run in the order they were added. One added or removed during the round changes the
// next round, not this one.
void ReportModalEnd(HWND dialog) {
  // A copy: an observer may remove itself.
  const auto observers = ModalEndObservers();
  for (const auto& [observer, context] : observers) observer(context, dialog);
}

}  // namespace

HWND ActiveModalDialog() { return t_modalLoops.empty() ? nullptr : t_modalLoops.back().dialog; }

// True in the gap between the innermost dialog ending, by flag or by losing its window, and
// RunModalLoop popping its entry.
bool ModalDialogEnding() {
  return !t_modalLoops.empty() && (*t_modalLoops.back().ended || !IsWindow(t_modalLoops.back().dialog));
}

// The same pair added twice is called twice; one removal drops both.
void AddModalEndObserver(ModalEndObserver observer, void* context) {
  if (observer) ModalEndObservers().emplace_back(observer, context);
}

void RemoveModalEndObserver(ModalEndObserver observer, void* context) {
  auto& v = ModalEndObservers();
  v.erase(std::remove(v.begin(), v.end(), std::make_pair(observer, context)), v.end());
}

namespace {

std::mutex g_templatesMutex;
// Built on first use, so a registration made during static initialisation finds a map ready. Both
// users take g_templatesMutex first.
std::map<UINT, const DialogTemplate*>& Templates() {
  static std::map<UINT, const DialogTemplate*> map;
  return map;
}

HFONT TemplateFont(const DialogTemplate* dlg) {
  // One font per face and size, kept for the program's life.
  static auto* fonts = new std::map<std::pair<std::string, int>, HFONT>();
  if (!dlg->font || dlg->pointSize <= 0) return nullptr;
  auto key = std::make_pair(std::string(dlg->font), dlg->pointSize);
  auto it = fonts->find(key);
  if (it != fonts->end()) return it->second;
  // A negative height asks for the character height rather than the cell height: 9 points gives 9
  // * 96 / 72 = 12, passed as -12.
  int height = -static_cast<int>(std::lround(dlg->pointSize * 96.0 / 72.0));
  HFONT f = CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, dlg->font);
  fonts->emplace(key, f);
  return f;
}

}  // namespace

// Returns 0 when the flag is set or the window is gone, and -1 when the loop stops for another
// reason. RunModal turns that -1 into a cancel.
int RunModalLoop(HWND dialog, const bool* ended) {
  t_modalLoops.push_back(ModalLoop{dialog, ended});
  int code = 0;
  // Tested between messages, so a handler that ends the dialog still runs to its end before the
  // loop stops.
  while (!*ended && IsWindow(dialog)) {
    MSG msg;
    if (!NextMessage(&msg, true, true)) {
      code = -1;  // nothing more can happen (headless): the dialog is cancelled
      break;
    }
    if (msg.message == WM_QUIT) {
      // As in Windows: the quit ends the modal loop and stays for the outer one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      code = -1;
      break;
    }
    // A message taken by the walk must not be dispatched as well, or it would be handled twice.
    if (!PreTranslateWalk(&msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // A nested loop runs inside DispatchMessage and has popped its own entry by now, so the last
  // entry is this one.
  t_modalLoops.pop_back();
  return code;
}


// Horizontal units are quarters of the base width, vertical units eighths of the base height, both
// rounded. The far edges are converted as positions, not sizes, so that neighbouring controls
// meet. With a 6 pixel base, x = 1 and cx = 1 give left 2 and right 3, a width of 1, where
// converting cx alone would give 2.
CRect DialogUnitsToPixels(const DialogTemplate* dlg, int x, int y, int cx, int cy) {
  SIZE base = DialogBaseUnits(dlg ? dlg->font : nullptr, dlg ? dlg->pointSize : 9);
  auto px = [&](int v) { return (v * base.cx + 2) / 4; };
  auto py = [&](int v) { return (v * base.cy + 4) / 8; };
  return CRect(px(x), py(y), px(x + cx), py(y + cy));
}

}  // namespace wnd

using namespace wnd;

// Keeps the pointer, not a copy, so the template must stay alive while it can be looked up. A
// second template with the same id replaces the first.
void RegisterDialogTemplate(const DialogTemplate* dlg) {
  if (!dlg) return;
  std::lock_guard<std::mutex> lock(g_templatesMutex);
  Templates()[dlg->id] = dlg;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  std::lock_guard<std::mutex> lock(g_templatesMutex);
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : it->second;
}

// Average character cell of the template's font at 96 dots per inch: the
// cell height is 1.2 em, the average width a little under half of it (8 pt
// gives Windows' 6 x 13).
SIZE DialogBaseUnits(const char* font, int pointSize) {
  // A missing size counts as 9 points: em 12, height ceil(14.4) = 15, width 7.05 rounded to 7.
  if (pointSize <= 0) pointSize = 9;
  double em = pointSize * 96.0 / 72.0;
  int cy = static_cast<int>(std::ceil(em * 1.2));
  int cx = static_cast<int>(std::lround(cy * 0.47));
  return SIZE{std::max(cx, 1), std::max(cy, 1)};
}

// ---- CDialog ---------------------------------------------------------------------------------
CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_pParentWnd(parent) {
  // Takes an integer id packed into the pointer; a real text name leaves m_templateId as it was.
  if (templateName && IS_INTRESOURCE(templateName))
    m_templateId = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(templateName));
}

// Builds the window hidden, adds the controls, sends WM_INITDIALOG, sets the focus, and then
// centres and shows it. Handlers run along the way and may destroy the window, hence the repeated
// IsWindow checks and the FALSE result.
BOOL CDialog::CreateFromTemplate(const DialogTemplate* dlg, CWnd* parent, bool visible) {
  if (!dlg) return FALSE;
  m_template = dlg;
  // Reset on each creation so that one object can be shown again.
  m_ended = false;
  // A dialog whose window is destroyed without EndDialog thus reports a cancel.
  m_result = IDCANCEL;
  HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  // Held back so that the user doesn't see the dialog before its controls exist and are filled.
  DWORD style = dlg->style & ~WS_VISIBLE;
  bool child = (style & WS_CHILD) != 0;
  if (!child) style |= WS_POPUP;
  CRect r = DialogUnitsToPixels(dlg, dlg->x, dlg->y, dlg->cx, dlg->cy);
  // A popup is placed in screen coordinates, so the template position is moved by the owner's
  // client origin. A child's position is relative to its parent already.
  if (!child && parentHwnd) {
    POINT o{0, 0};
    ::ClientToScreen(parentHwnd, &o);
    r.OffsetRect(o.x, o.y);
  }
  if (!CreateEx(0, "#32770", dlg->caption, style, r.left, r.top, r.Width(), r.Height(), parentHwnd, nullptr, nullptr))
    return FALSE;
  HWND self = m_hWnd;
  HFONT font = TemplateFont(dlg);
  if (font) ::SendMessage(self, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Creation order matters later: the default focus and the groups in DDX_Radio both follow it.
  for (const DialogItem& item : dlg->items) {
    CRect ir = DialogUnitsToPixels(dlg, item.x, item.y, item.cx, item.cy);
    HWND h = CreateWindowEx(item.exStyle, item.kind, item.text, item.style | WS_CHILD | WS_VISIBLE, ir.left, ir.top,
                            ir.Width(), ir.Height(), self,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
    if (h && font) ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!::IsWindow(self)) return FALSE;
  }
  // The answer comes from OnInitDialog or a mapped handler. Zero means the handler has placed the
  // focus itself.
  LRESULT focusDefault = ::SendMessage(self, WM_INITDIALOG, 0, 0);
  if (!::IsWindow(self)) return FALSE;
  if (focusDefault) {
    // The first control that takes the focus gets it.
    Window* w = Find(self);
    // The list holds the newest child first, so walking it backwards gives template order.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Window* c = Find(*it);
      if (c && (c->style & WS_TABSTOP) && c->Visible() && c->Enabled()) {
        ::SetFocus(*it);
        break;
      }
    }
  }
  // A modal dialog is centred whatever position its template gives.
  if (!child && ((dlg->style & DS_CENTER) || m_modal)) CenterWindow(parent);
  if (visible || m_modal) ::ShowWindow(self, SW_SHOW);
  return ::IsWindow(self);
}

INT_PTR CDialog::DoModal() { return RunModal(m_template ? m_template : FindDialogTemplate(m_templateId), true); }

// Returns -1 when there is no template or creation fails, otherwise the result given to EndDialog
// or IDCANCEL. With `askHost` the host may answer first, and the loop runs only if the dialog is
// still open after that.
INT_PTR CDialog::RunModal(const DialogTemplate* dlg, bool askHost) {
  if (!dlg) return -1;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (parent && !parent->m_hWnd) parent = nullptr;
  HWND owner = parent ? TopLevelOf(parent->m_hWnd) : nullptr;
  // Remembers whether the owner was enabled. An owner already disabled, say by an outer dialog,
  // must stay so when this one closes.
  bool reenable = owner && ::IsWindowEnabled(owner);
  if (reenable) ::EnableWindow(owner, FALSE);
  // Set before creation, because CreateFromTemplate reads it to centre and show the window, and
  // EndDialog to leave it visible.
  m_modal = true;
  if (!CreateFromTemplate(dlg, parent, true)) {
    m_modal = false;
    if (reenable && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    return -1;
  }
  HWND self = m_hWnd;
  // OnInitDialog may already have called EndDialog; then there is nothing left to ask.
  if (askHost && !m_ended) GetHost().AnswerModal(self, static_cast<int>(dlg->id));
  bool looped = false;
  if (!m_ended && ::IsWindow(self)) {
    looped = true;
    // A dialog ended by the last handled message keeps its own result even if the loop stopped for
    // another reason.
    if (RunModalLoop(self, &m_ended) != 0 && !m_ended) m_result = IDCANCEL;
  }
  // Enabled before the dialog is destroyed, since a disabled owner can't take the activation back
  // and it could pass to some other window.
  if (reenable && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (::IsWindow(self)) ::DestroyWindow(self);
  m_modal = false;
  // Sent after the window is destroyed, so observers can compare the handle but not use the
  // window.
  if (looped) ReportModalEnd(self);
  return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_templateId = templateId;
  m_pParentWnd = parent;
  const DialogTemplate* dlg = FindDialogTemplate(templateId);
  // The style is read before CreateFromTemplate makes its own null check, so an unknown id has to
  // be caught here too.
  return CreateFromTemplate(dlg, parent, dlg && (dlg->style & WS_VISIBLE));
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
  if (!templateName || !IS_INTRESOURCE(templateName)) return FALSE;
  return Create(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(templateName)), parent);
}

BOOL CDialog::CreateIndirect(const DialogTemplate* dlg, CWnd* parent) {
  m_pParentWnd = parent;
  return CreateFromTemplate(dlg, parent, dlg && (dlg->style & WS_VISIBLE));
}

// Doesn't destroy the window. For a modal dialog the flag stops the loop and RunModal destroys it;
// a modeless one is hidden and its handle stays valid.
void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (!m_modal && m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

// Loads the members into the controls. TRUE lets CreateFromTemplate choose the focus; an override
// that sets the focus itself returns FALSE.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // When the exchange fails, the dialog stays open for the user to correct.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::MapDialogRect(LPRECT rect) const {
  if (!rect) return;
  *rect = DialogUnitsToPixels(m_template, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return IsDialogMessage(m_hWnd, msg); }

BOOL CDialog::OnCommand(WPARAM wp, LPARAM lp) {
  // The base class goes first, so a mapped handler for IDOK or IDCANCEL replaces the call to OnOK
  // or OnCancel.
  if (CWnd::OnCommand(wp, lp)) return TRUE;
  if (HIWORD(wp) != BN_CLICKED) return FALSE;
  if (LOWORD(wp) == IDOK) {
    OnOK();
    return TRUE;
  }
  if (LOWORD(wp) == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    // A mapped handler wins over the virtual OnInitDialog. Either way the answer travels back in
    // `result` to CreateFromTemplate.
    if (GetMessageMap()->Dispatch(this, message, wp, lp, result)) return TRUE;
    *result = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wp, lp, result);
}

BOOL CDialog::OnEraseBkgnd(CDC* dc) { return CWnd::OnEraseBkgnd(dc); }

// ---- Data exchange ----------------------------------------------------------------------------
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange runs on every UpdateData, but a control is attached just once.
  if (!dx || control.m_hWnd) return;
  control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (!dx) return;
  if (dx->m_bSaveAndValidate) {
    dx->m_pDlgWnd->GetDlgItemText(id, value);
  } else {
    dx->m_pDlgWnd->SetDlgItemText(id, value);
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (!dx) return;
  if (dx->m_bSaveAndValidate) {
    BOOL ok = FALSE;
    UINT v = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, TRUE);
    // Text that isn't a number leaves the old value in place. The cast brings back the sign of a
    // negative entry.
    if (ok) value = static_cast<int>(v);
  } else {
    dx->m_pDlgWnd->SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (!dx) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
  } else {
    dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
  }
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (!dx) return;
  // The group: the button `id` and the radio buttons created after it up to
  // the next WS_GROUP.
  Window* dlg = Find(dx->m_pDlgWnd->m_hWnd);
  HWND first = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  if (!dlg || !first) return;
  // Reversed into creation order, as the list holds the newest child first.
  std::vector<HWND> order(dlg->children.rbegin(), dlg->children.rend());
  auto it = std::find(order.begin(), order.end(), first);
  std::vector<HWND> group;
  for (; it != order.end(); ++it) {
    // The first button usually carries WS_GROUP itself, so the test starts with the second.
    if (!group.empty() && (Find(*it)->style & WS_GROUP)) break;
    group.push_back(*it);
  }
  if (dx->m_bSaveAndValidate) {
    // The value is an index within the group, not a control id: the second of three buttons gives
    // 1. With none checked it stays -1, and loading -1 clears them all.
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (::SendMessage(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value = static_cast<int>(i);
  } else {
    for (std::size_t i = 0; i < group.size(); ++i)
      ::SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

// -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  if (!dx) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(dx->m_pDlgWnd->SendDlgItemMessage(id, CB_GETCURSEL));
  } else {
    dx->m_pDlgWnd->SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(index));
  }
}

// ---- Message boxes and common dialogs ----------------------------------------------------------
int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
  CWinApp* app = AfxGetApp();
  CWnd* main = AfxGetMainWnd();
  return ::MessageBox(main ? main->m_hWnd : nullptr, text, app && app->m_pszAppName ? app->m_pszAppName : "", type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  // Zeroed, so an id with no string shows an empty box; a longer string is cut to fit.
  char text[512] = {};
  LoadString(AfxGetInstanceHandle(), stringId, text, sizeof text);
  return AfxMessageBox(text, type, helpId);
}

// Template id 0 is a placeholder: DoModal is overridden and asks the host instead of building a
// window.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : CDialog(0u, parent),
      m_open(openFileDialog),
      m_defaultExt(defaultExt ? defaultExt : ""),
      m_path(fileName ? fileName : ""),
      m_filter(filter ? filter : "") {
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  std::string path = m_path.str();
  // The initial folder counts only when no file name was given. The trailing slash marks it as a
  // folder.
  if (path.empty() && m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) {
    path = m_ofn.lpstrInitialDir;
    if (path.back() != '/') path += '/';
  }
  if (!GetHost().AskFileName(m_open != FALSE, m_filter.str(), &path) || path.empty()) return IDCANCEL;
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "/a.b/file" still gets the default
  // extension. This has to come before the overwrite check, which must test the final name.
  if (!m_defaultExt.IsEmpty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
    path += "." + m_defaultExt.str();
  // Saving over an existing file asks first; no keeps the file and cancels.
  if (!m_open && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0 && std::filesystem::exists(path)) {
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const std::string question = name + " 已存在。\n要替换它吗？";
    if (::MessageBox(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, question.c_str(), "另存为",
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
      return IDCANCEL;
  }
  // Stored only on success, so a cancel leaves the earlier path.
  m_path = CString(path);
  return IDOK;
}

CString CFileDialog::GetFileName() const {
  int slash = m_path.ReverseFind('/');
  return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

// Looks in the file name alone, so dots in folders don't count: "/a.b/file" gives an empty
// extension, "x.tar.gz" gives "gz".
CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

// Cuts at the last dot: "x.tar.gz" gives "x.tar".
CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0u, parent), m_colour(initial) {
  m_cc.Flags = flags;
  m_cc.rgbResult = initial;
}

INT_PTR CColorDialog::DoModal() {
  // The host edits a copy, so a cancel leaves both m_colour and m_cc.rgbResult unchanged.
  COLORREF c = m_colour;
  if (!GetHost().AskColor(&c)) return IDCANCEL;
  m_colour = c;
  m_cc.rgbResult = c;
  return IDOK;
}
