// The option dialog.

#include "lindrel/app/OptionDialog.h"

#include "lindrel/controls/ControlMessages.h"
#include "win/wingdi.h"
#include "win/winuser.h"

namespace lindrel {

namespace {

// Runs the option dialog as a window that is hidden and shown again rather than closed. The
// template is registered during static initialisation, so that Create can find it by its id. The
// check boxes hold the player's pending choice and the two flags the accepted one: OK copies boxes
// to flags and tells the main window about the music, Cancel copies flags back to boxes.
const DialogTemplate kOptionTemplate = {
    COptionDialog::IDD,
    WS_POPUP,
    0,
    0,
    160,
    100,
    "",
    "宋体",
    9,
    {
        {IDOK, "button", BS_PUSHBUTTON, 20, 66, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON, 90, 66, 50, 16, "取消"},
        {COptionDialog::IDC_SOUND, "button", BS_AUTOCHECKBOX, 20, 24, 100, 12, "允许声音效果"},
        {COptionDialog::IDC_MUSIC, "button", BS_AUTOCHECKBOX, 20, 44, 100, 12, "允许背景音乐"},
    }};
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog() : CSkinDialogEx(IDD) { (void)kRegistered; }

void COptionDialog::Show(CWnd* parent) {
  // Creates the window only if there is none yet; if that fails there is nothing to show.
  if (!GetSafeHwnd() && !Create(IDD, parent)) return;
  // The flag is set only once a parent with a window was there to place by, so an earlier call
  // without one leaves the placing to a later call.
  if (!m_bPlaced && parent && parent->GetSafeHwnd()) {
    CPoint origin(0, 0);
    parent->ClientToScreen(&origin);
    SetWindowPos(nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bPlaced = true;
  }
  ShowWindow(SW_SHOW);
}

BOOL COptionDialog::OnInitDialog() {
  CSkinDialogEx::OnInitDialog();
  m_btOk.SubclassDlgItem(IDOK, this);
  m_btCancel.SubclassDlgItem(IDCANCEL, this);
  m_btOk.LoadDefaultRgnImage(RGB(255, 0, 255));
  m_btCancel.LoadDefaultRgnImage(RGB(255, 0, 255));
  SetWindowText("游戏配置");
  m_hBack = gdi::LoadBitmapResource(511, nullptr);
  // The window takes the size of its background picture; without the picture it keeps the
  // template's size and OnPaint draws nothing.
  if (m_hBack) {
    BITMAP bm{};
    GetObject(m_hBack, sizeof bm, &bm);
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
  CheckDlgButton(IDC_SOUND, m_bSound ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MUSIC, m_bMusic ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void COptionDialog::OnOK() {
  m_bSound = IsDlgButtonChecked(IDC_SOUND) == BST_CHECKED;
  CWnd* main = AfxGetMainWnd();
  if (IsDlgButtonChecked(IDC_MUSIC) == BST_CHECKED) {
    // Sent before the flag changes, so during this call the main window still sees the previous
    // music setting.
    if (main) main->SendMessage(IDM_PLAY_SOUND, IDS_MUSIC_ON, 1);
    m_bMusic = true;
  } else {
    // Still marked on here, so the dispatch pauses the tune.
    if (main) main->SendMessage(IDM_PLAY_SOUND, IDS_MUSIC_OFF, 0);
    m_bMusic = false;
  }
  // Hidden instead of passed to the base class, so the window stays for the next Show.
  ShowWindow(SW_HIDE);
}

void COptionDialog::OnCancel() {
  // OnInitDialog does not run again for a hidden window, so changes given up here would otherwise
  // still be ticked at the next Show.
  CheckDlgButton(IDC_SOUND, m_bSound ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MUSIC, m_bMusic ? BST_CHECKED : BST_UNCHECKED);
  ShowWindow(SW_HIDE);
}

void COptionDialog::OnPaint() {
  // Constructed before the early return because it validates the update region; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_hBack) return;
  BITMAP bm{};
  GetObject(m_hBack, sizeof bm, &bm);
  HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
  HGDIOBJ old = SelectObject(mem, m_hBack);
  BitBlt(dc.GetSafeHdc(), 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void COptionDialog::OnLButtonDown(UINT, CPoint point) {
  // Reported as a press on the caption, which lets the player drag the dialog by its client area.
  SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

}  // namespace lindrel
