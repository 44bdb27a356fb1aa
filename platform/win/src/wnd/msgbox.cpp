// Message boxes: the host may answer one (a headless test's queued answer);
// otherwise the toolkit shows its own modal dialog centred on the owner: a
// caption strip, an optional icon, the text wrapped and the box sized to it,
// one row of buttons. Enter presses the default button, Esc and the close box
// Cancel (or OK when it stands alone). Leaves out help buttons, system-modal
// boxes, right-to-left text and the keys that copy the text.

#include <algorithm>
#include <vector>

#include "wnd/state.h"
#include "win/wingdi.h"

namespace wnd {

namespace {

struct BoxButton {
  int id;
  const char* text;
};

std::vector<BoxButton> BoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "确定"}, {IDCANCEL, "取消"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止"}, {IDRETRY, "重试"}, {IDIGNORE, "忽略"}};
    case MB_YESNOCANCEL: return {{IDYES, "是"}, {IDNO, "否"}, {IDCANCEL, "取消"}};
    case MB_YESNO: return {{IDYES, "是"}, {IDNO, "否"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "重试"}, {IDCANCEL, "取消"}};
  }
  return {{IDOK, "确定"}};
}

std::size_t DefaultIndex(UINT type, std::size_t count) {
  const std::size_t i = (type & MB_DEFMASK) >> 8;
  return i < count ? i : 0;
}

// Esc's answer: Cancel, or the one button; 0 when Esc does nothing.
int EscapeAnswer(const std::vector<BoxButton>& buttons) {
  if (buttons.size() == 1) return buttons[0].id;
  for (const BoxButton& b : buttons)
    if (b.id == IDCANCEL) return IDCANCEL;
  return 0;
}

constexpr int kCaption = 26;
constexpr int kMargin = 16;
constexpr int kIcon = 32;
constexpr int kTextMaxWidth = 420;
constexpr int kMinWidth = 240;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kTextId = 0xFFFF;
constexpr COLORREF kCaptionColour = RGB(36, 88, 160);
constexpr COLORREF kFrameColour = RGB(64, 64, 64);

HFONT GlyphFont() {
  static HFONT font = CreateFont(-22, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, "Arial");
  return font;
}

// The icon of `type` in a 32-pixel square at (x, y): a round sign with "i",
// "?" or "×", or a warning triangle.
void DrawBoxIcon(HDC dc, UINT type, int x, int y) {
  const UINT kind = type & 0xF0;
  const bool warning = kind == MB_ICONWARNING;
  const COLORREF fill = kind == MB_ICONERROR ? RGB(200, 40, 40) : warning ? RGB(240, 180, 20) : RGB(40, 110, 200);
  const char* glyph = kind == MB_ICONERROR ? "×" : kind == MB_ICONQUESTION ? "?" : warning ? "!" : "i";
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, warning ? RGB(150, 100, 0) : fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  if (warning) {
    const POINT corners[3] = {{x + kIcon / 2, y + 1}, {x + kIcon - 1, y + kIcon - 2}, {x, y + kIcon - 2}};
    Polygon(dc, corners, 3);
  } else {
    Ellipse(dc, x, y, x + kIcon, y + kIcon);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  HGDIOBJ oldFont = SelectObject(dc, GlyphFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, warning ? RGB(0, 0, 0) : RGB(255, 255, 255));
  RECT r{x, y + (warning ? 4 : 0), x + kIcon, y + kIcon};
  DrawText(dc, glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

const DialogTemplate kBoxTemplate{0, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 160, 60, "", "宋体", 9, {}};

class CMessageBoxDialog : public CDialog {
 public:
  CMessageBoxDialog(const MessageBoxRequest& request, CWnd* owner)
      : CDialog(0u, owner), m_request(request), m_buttons(BoxButtons(request.type)) {}

  int Run() {
    const int fallback = EscapeAnswer(m_buttons) ? EscapeAnswer(m_buttons) : DefaultAnswer();
    const INT_PTR result = RunModal(&kBoxTemplate, false);
    // Ended without a click (the program quits, or nothing more can happen
    // headless): as if Esc, else the default button.
    return result == -1 || !m_ended ? fallback : static_cast<int>(result);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText(m_request.caption.c_str());
    Layout();
    return FALSE;
  }

  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (HIWORD(wp) != BN_CLICKED) return FALSE;
    const int id = LOWORD(wp);
    if (lp == 0) {
      // Enter (IDOK), Esc or the close box (IDCANCEL) without a button.
      if (id == IDOK) EndDialog(DefaultAnswer());
      if (id == IDCANCEL && EscapeAnswer(m_buttons)) EndDialog(EscapeAnswer(m_buttons));
      return TRUE;
    }
    for (const BoxButton& b : m_buttons)
      if (b.id == id) {
        EndDialog(id);
        return TRUE;
      }
    return FALSE;
  }

  BOOL OnEraseBkgnd(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    dc->FillSolidRect(0, 0, r.Width(), kCaption, kCaptionColour);
    dc->Draw3dRect(&r, kFrameColour, kFrameColour);
    HGDIOBJ old = SelectObject(dc->m_hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    SetBkMode(dc->m_hDC, TRANSPARENT);
    SetTextColor(dc->m_hDC, RGB(255, 255, 255));
    RECT title{8, 0, r.Width() - 8, kCaption};
    DrawText(dc->m_hDC, m_request.caption.c_str(), -1, &title,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc->m_hDC, old);
    if (HasIcon()) DrawBoxIcon(dc->m_hDC, m_request.type, kMargin, m_iconTop);
    return TRUE;
  }

  // The caption strip moves the box.
  void OnLButtonDown(UINT flags, CPoint point) override {
    if (point.y < kCaption) {
      PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
      return;
    }
    CDialog::OnLButtonDown(flags, point);
  }

 private:
  int DefaultAnswer() const { return m_buttons[DefaultIndex(m_request.type, m_buttons.size())].id; }
  bool HasIcon() const {
    const UINT kind = m_request.type & 0xF0;
    return kind == MB_ICONERROR || kind == MB_ICONQUESTION || kind == MB_ICONWARNING || kind == MB_ICONINFORMATION;
  }

  // Sizes the box to its text and puts the text and the buttons in it.
  void Layout() {
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const UINT format = DT_WORDBREAK | DT_NOPREFIX;
    RECT text{0, 0, kTextMaxWidth, 0};
    DrawText(dc, m_request.text.c_str(), -1, &text, format | DT_CALCRECT);
    SIZE caption{};
    GetTextExtentPoint32(dc, m_request.caption.c_str(), static_cast<int>(m_request.caption.size()), &caption);
    int buttonWidth = kButtonWidth;
    for (const BoxButton& b : m_buttons) {
      SIZE s{};
      GetTextExtentPoint32(dc, b.text, static_cast<int>(std::char_traits<char>::length(b.text)), &s);
      buttonWidth = std::max(buttonWidth, static_cast<int>(s.cx) + 16);
    }
    SelectObject(dc, old);
    DeleteDC(dc);

    const int textWidth = static_cast<int>(text.right - text.left) + 2;
    const int textHeight = std::max(static_cast<int>(text.bottom - text.top), 1);
    const int count = static_cast<int>(m_buttons.size());
    const int row = count * buttonWidth + (count - 1) * kButtonGap;
    const int textLeft = kMargin + (HasIcon() ? kIcon + kMargin : 0);
    const int bodyTop = kCaption + kMargin;
    const int body = std::max(textHeight, HasIcon() ? kIcon : 0);
    const int width = std::max({textLeft + textWidth + kMargin, row + 2 * kMargin,
                                static_cast<int>(caption.cx) + 2 * kMargin, kMinWidth});
    const int buttonsTop = bodyTop + body + kMargin + 4;
    const int height = buttonsTop + kButtonHeight + kMargin - 4;
    m_iconTop = bodyTop + (body - kIcon) / 2;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    auto make = [&](const char* cls, const char* label, DWORD style, int x, int y, int w, int h, int id) {
      HWND c = CreateWindowEx(0, cls, label, style | WS_CHILD | WS_VISIBLE, x, y, w, h, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
      if (c && font) ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      return c;
    };
    make("STATIC", m_request.text.c_str(), SS_LEFT | SS_NOPREFIX, textLeft, bodyTop + (body - textHeight) / 2,
         textWidth, textHeight, kTextId);
    const std::size_t chosen = DefaultIndex(m_request.type, m_buttons.size());
    int x = (width - row) / 2;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
      const DWORD kind = i == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      HWND b = make("BUTTON", m_buttons[i].text, kind | WS_TABSTOP, x, buttonsTop, buttonWidth, kButtonHeight,
                    m_buttons[i].id);
      if (b && i == chosen) ::SetFocus(b);
      x += buttonWidth + kButtonGap;
    }
  }

  MessageBoxRequest m_request;
  std::vector<BoxButton> m_buttons;
  int m_iconTop = 0;
};

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
  const std::vector<BoxButton> buttons = BoxButtons(type);
  return buttons[DefaultIndex(type, buttons.size())].id;
}

}  // namespace wnd

using namespace wnd;

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  MessageBoxRequest request;
  request.owner = owner;
  request.text = text ? text : "";
  request.caption = caption ? caption : "";
  request.type = type;
  if (owner && !::IsWindow(owner)) owner = nullptr;
  // The owner's top-level window takes no input while the host is asked.
  HWND top = owner ? TopLevelOf(owner) : nullptr;
  bool reenable = top && ::IsWindowEnabled(top);
  if (reenable) ::EnableWindow(top, FALSE);
  const int answer = GetHost().AskMessageBox(request);
  if (reenable && ::IsWindow(top)) ::EnableWindow(top, TRUE);
  if (answer != 0) return answer;
  CMessageBoxDialog box(request, owner ? CWnd::FromHandle(owner) : nullptr);
  return box.Run();
}
