/*
 * Runs two small windows. The request window takes its reply message, time and text from
 * SetRequest, counts down on a one-second timer, and funnels agreeing, refusing, closing and
 * running out of time into Reply, which posts the answer and destroys the window. The score window
 * keeps the two entries it is given, paints them over its picture and is hidden, not destroyed, by
 * its close button.
 */
#include "rivvel/controls/SmallWindows.h"

#include "common/ui/WindowHelp.h"
#include "win/textcodec.h"

namespace rivvel {

namespace {

const DialogTemplate kRequestTemplate = {
    CRequestDlg::IDD,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    180,
    80,
    "用户请求",
    "宋体",
    9,
    {
        {CRequestDlg::IDC_TEXT, "static", SS_CENTER, 10, 22, 160, 14, ""},
        {CRequestDlg::IDC_AGREE, "button", BS_PUSHBUTTON | WS_TABSTOP, 30, 52, 50, 16, "同意"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 52, 50, 16, "不同意"},
    }};

const DialogTemplate kScoreTemplate = {
    CScoreWindow::IDD, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 100, 50, "", "宋体", 9, {}};

const bool kRegistered = (RegisterDialogTemplate(&kRequestTemplate), RegisterDialogTemplate(&kScoreTemplate), true);

}  // namespace

// ---- CRequestDlg -------------------------------------------------------------------

CRequestDlg::CRequestDlg() : CSkinDialogEx(IDD) { (void)kRegistered; }

const MessageMap* CRequestDlg::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CSkinDialogEx::GetMessageMap()).OnCommand(IDC_AGREE, &CRequestDlg::OnAgree);
  return &map;
}

void CRequestDlg::SetRequest(UINT replyMessage, UINT seconds, const char* text) {
  m_uReplyMessage = replyMessage;
  m_nSeconds = seconds;
  m_strText = text;
}

BOOL CRequestDlg::OnInitDialog() {
  CSkinDialogEx::OnInitDialog();
  SetWindowText("用户请求");
  SetDlgItemText(IDC_TEXT, m_strText);
  m_nSecondsLeft = m_nSeconds;
  SetTimer(kTimer, 1000, nullptr);
  return TRUE;
}

void CRequestDlg::OnTimer(UINT_PTR id) {
  if (id != kTimer) return;
  // The title shows the value before it is lowered: with 15 seconds the first tick shows 15, the
  // fifteenth shows 1, and the sixteenth closes the window.
  if (m_nSecondsLeft > 0) {
    CString title;
    title.Format("用户请求 -- %ld 秒", static_cast<long>(m_nSecondsLeft));
    SetWindowText(title);
    --m_nSecondsLeft;
    return;
  }
  KillTimer(kTimer);
  // WM_CLOSE leads to OnClose and so to Reply(false): no answer in time counts as a refusal.
  SendMessage(WM_CLOSE);
}

void CRequestDlg::Reply(bool yes) {
  // Once the window is gone a second call ends here, so a request is not answered twice.
  if (!GetSafeHwnd()) return;
  KillTimer(kTimer);
  common::PostToMainWindow(m_uReplyMessage, yes ? 1 : 0, yes ? 1 : 0);
  DestroyWindow();
}

// ---- CScoreWindow ------------------------------------------------------------------

CScoreWindow::CScoreWindow() : CDialog(IDD) { (void)kRegistered; }

const MessageMap* CScoreWindow::GetMessageMap() const {
  static const MessageMap map = MessageMap(CDialog::GetMessageMap()).OnCommand(IDC_CLOSE, &CScoreWindow::OnButtonClose);
  return &map;
}

BOOL CScoreWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = AfxGetInstanceHandle();
  if (m_ImageBack.LoadImage(module, "GAME_SCORE"))
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  CRect rc;
  GetClientRect(&rc);
  m_btClose.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(rc.Width() - 25, 10, rc.Width() - 5, 30), this, IDC_CLOSE);
  m_btClose.SetButtonImage(kCloseBitmap, module, false);
  return TRUE;
}

void CScoreWindow::SetScores(const tagScoreEntry entries[2]) {
  m_Entries[0] = entries[0];
  m_Entries[1] = entries[1];
  // The entries are stored even without a window, so one created later paints them.
  if (!GetSafeHwnd()) return;
  SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // over the board
  Invalidate(FALSE);
  ShowWindow(SW_SHOW);
}

void CScoreWindow::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CScoreWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  m_ImageBack.DrawImage(&dc, 0, 0);
  const int width = paint.client.Width();
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(250, 240, 200));
  CFont title;
  title.CreatePointFont(120, "宋体");
  CFont* old = dc.SelectObject(&title);
  dc.TextOut(150, 13, "游戏成绩单");
  CFont font;
  font.CreatePointFont(150, "楷体_GB2312");
  dc.SelectObject(&font);
  dc.SetTextColor(RGB(40, 20, 0));
  CString text;
  for (int i = 0; i < 2; ++i) {
    const int y = i == 0 ? 79 : 112;
    // The field's size is passed because a name of 32 bytes has no terminating zero.
    const std::string name = textcodec::GbkFieldToUtf8(m_Entries[i].szName, sizeof(m_Entries[i].szName));
    // In a window 400 wide the name is centred in 25 to 215 and the score in 185 to 385, so the
    // boxes overlap by 30; a name too long for its box ends in an ellipsis.
    CRect nameBox(25, y, width / 2 + 15, y + 32);
    dc.DrawText(name.c_str(), -1, &nameBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    text.Format("%I64ld", static_cast<long long>(m_Entries[i].lScore));
    CRect scoreBox(width / 2 - 15, y, width - 15, y + 32);
    dc.DrawText(text, -1, &scoreBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // The fonts are destroyed before the paint object, and a GDI font must not be deleted while
  // selected into a device context, so the first one goes back here.
  dc.SelectObject(old);
}

}  // namespace rivvel
