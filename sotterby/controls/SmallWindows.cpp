/*
 * Draws the score window and carries the draw-offer answer to the parent. Each answer button ends
 * in one routine, which reports to the parent window first and then closes the dialog. The score
 * window's setters only store a line's name or points and invalidate the window if it exists, so
 * values may be set before it is created. Painting reads those stored values, and the client
 * rectangle and picture refreshed on creation and on each resize.
 */
#include "sotterby/controls/SmallWindows.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/ui/WindowHelp.h"
#include "sotterby/controls/ControlMessages.h"
#include "win/textcodec.h"

namespace sotterby {

namespace {

// The buttons use the standard IDOK and IDCANCEL, so the dialog framework routes them to OnOK and
// OnCancel and no message map entry is needed.
const DialogTemplate kPeaceTemplate = {
    CPeaceDlg::IDD,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    180,
    80,
    "求和对话框",
    "宋体",
    9,
    {
        {1001, "static", SS_CENTER, 10, 22, 160, 14, "对家想要求和,您是否同意?"},
        {IDOK, "button", BS_PUSHBUTTON | WS_TABSTOP, 30, 52, 50, 16, "同意"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 52, 50, 16, "不同意"},
    }};

// Keep this below the template: objects in one file are initialised in order, and the registration
// takes the template's address.
const bool kRegistered = (RegisterDialogTemplate(&kPeaceTemplate), true);

constexpr COLORREF kHeading = RGB(200, 124, 76);

}  // namespace

// ---- CPeaceDlg ---------------------------------------------------------------------

CPeaceDlg::CPeaceDlg() : CSkinDialogEx(IDD) { (void)kRegistered; }

BOOL CPeaceDlg::OnInitDialog() {
  CSkinDialogEx::OnInitDialog();
  SetWindowText("求和对话框");
  return TRUE;
}

void CPeaceDlg::Answer(bool agree) {
  if (!GetSafeHwnd()) return;
  // SendMessage returns only when the parent has handled the answer, so its handler runs while
  // this dialog still exists.
  if (CWnd* parent = GetParent()) parent->SendMessage(IDM_DRAW_ANSWER, agree ? 1 : 0, 0);
  EndDialog(agree ? IDOK : IDCANCEL);
  ShowWindow(SW_HIDE);
}

// ---- CScoreWnd ---------------------------------------------------------------------

CScoreWnd::CScoreWnd() { m_ImageBack.SetLoadInfo(kBackPicture, AfxGetInstanceHandle()); }

BOOL CScoreWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CScoreWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  GetClientRect(&m_rcClient);
  m_ImageBack.LoadImage();
  return 0;
}

void CScoreWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  GetClientRect(&m_rcClient);
  m_ImageBack.Destroy();
  m_ImageBack.LoadImage();
}

void CScoreWnd::Clear() {
  std::memset(m_szName, 0, sizeof(m_szName));
  std::memset(m_lScore, 0, sizeof(m_lScore));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Measures whole characters first, then copies. With 30 single bytes followed by a two-byte
// character, 30 + 2 exceeds 31, so 30 bytes are kept. A null name empties the line.
void CScoreWnd::SetName(int line, const char* name) {
  if (line != 0 && line != 1) return;
  std::size_t n = 0;
  while (name != nullptr && name[n] != '\0') {
    const auto lead = static_cast<unsigned char>(name[n]);
    const std::size_t width = lead >= 0x81 && lead <= 0xFE && name[n + 1] != '\0' ? 2 : 1;
    if (n + width > kNameBytes - 1) break;
    n += width;
  }
  // Clearing the full buffer leaves the terminating zero behind whatever is copied.
  std::memset(m_szName[line], 0, kNameBytes);
  if (n > 0) std::memcpy(m_szName[line], name, n);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CScoreWnd::SetScore(int line, std::int64_t score) {
  if (line != 0 && line != 1) return;
  m_lScore[line] = score;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CScoreWnd::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  dc.FillSolidRect(&paint.client, RGB(40, 30, 20));
  if (!m_ImageBack.IsNull())
    m_ImageBack.AlphaDrawImage(&dc, 0, 0, m_rcClient.Width(), m_rcClient.Height(), 0, 0, RGB(0, 0, 255));
  CFont font;
  font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "Arial");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kHeading);
  CRect heading(30, 36, 150, 60);
  dc.DrawText("玩家", -1, &heading, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
  heading = CRect(170, 36, 250, 60);
  dc.DrawText("得分", -1, &heading, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
  for (int line = 0; line < kLines; ++line) {
    CRect box = NameBox(line);
    dc.SetTextColor(RGB(255, 255, 0));
    const std::string name = textcodec::GbkToUtf8(m_szName[line]);
    dc.DrawText(name.c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    char text[32];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_lScore[line]));
    // Reuses the name box's top and bottom so that the score stays level with its name.
    box = CRect(170, box.top, 250, box.bottom);
    dc.SetTextColor(kHeading);
    dc.DrawText(text, -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  // The font must leave the device context before its destructor deletes it.
  dc.SelectObject(old);
}

}  // namespace sotterby
