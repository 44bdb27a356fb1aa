/*
 * Draws a row of eight shop items as a child window and turns a click into a purchase request. A
 * click runs from OnLButtonDown through HitItem to AskPurchase, which checks the host's sink and
 * the user before asking, and the sentence it returns is shown in a message box. SetSkinResource
 * may come before or after CreateBar, since the pictures are loaded in OnPaint, which falls back
 * to plain fills. ShowBugleDlg works apart from the row: it takes one line in a modal dialog and
 * asks the kernel directly.
 */
#include "platform/shopbar/PropertyBar.h"

namespace shopbar {

namespace {

constexpr UINT IDD_BUGLE = 0x5B10;
constexpr int kBugleLimit = 127;
// The bugle is asked for as the item after the row's eight.
constexpr WORD kBugleItem = CPropertyBar::kItems;

const DialogTemplate kBugleTemplate{
    IDD_BUGLE,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0, 0, 200, 62,
    "小喇叭",
    "宋体",
    9,
    {
        {0, "STATIC", 0, 8, 8, 184, 10, "对全桌喊一句话："},
        {IDC_BUGLE_TEXT, "EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 8, 20, 184, 13, ""},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 84, 40, 50, 14, "发送"},
        {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 142, 40, 50, 14, "取消"},
    },
};

class CBugleDlg : public CDialog {
 public:
  // The template is registered here so that it is known before DoModal needs IDD_BUGLE; it is a
  // namespace constant, so the pointer outlives the dialog.
  explicit CBugleDlg(CWnd* parent) : CDialog(IDD_BUGLE, parent) { RegisterDialogTemplate(&kBugleTemplate); }
  CString m_strText;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_BUGLE_TEXT)) {
      edit->SendMessage(EM_LIMITTEXT, kBugleLimit, 0);
      edit->SetFocus();
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager place it.
    return FALSE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_BUGLE_TEXT, m_strText); }
};

}  // namespace

const char* const CPropertyBar::kItemNames[kItems] = {"鲜花", "拖鞋", "鸡蛋", "喜糖", "美酒", "锣鼓", "钢琴", "会员卡"};

CPropertyBar::~CPropertyBar() {
  if (GetSafeHwnd()) DestroyWindow();
}

// The result tells only whether a module was given, not whether its pictures load. They are loaded
// while painting, so the module must still be there then.
bool CPropertyBar::SetSkinResource(HINSTANCE module, const artcrate::tagPropertyViewImage& image) {
  m_hModule = module;
  m_Image = image;
  m_ImageBack.Destroy();
  m_ImageItems.Destroy();
  if (module && image.uBack != 0) m_ImageBack.SetLoadInfo(image.uBack, module);
  if (module && image.uItems[0] != 0) m_ImageItems.SetLoadInfo(image.uItems[0], module);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return module != nullptr;
}

bool CPropertyBar::CreateBar(CWnd* parent) {
  if (!parent || !parent->GetSafeHwnd()) return false;
  if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(1, 1, 1 + kWidth, 1 + kHeight), parent, 0)) return false;
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

bool CPropertyBar::SetPurchaseInfoSink(tableframe::IUnknownEx* sink) {
  // Assigned before the test, so a failed call also drops a sink kept earlier.
  m_pPurchaseInfo = sink ? static_cast<IPurchaseInfo*>(sink->QueryInterface(IID_IPurchaseInfo, VER_IPurchaseInfo))
                         : nullptr;
  return m_pPurchaseInfo != nullptr;
}

int CPropertyBar::HitItem(CPoint p) {
  if (p.y < kGap || p.y >= kGap + kCell || p.x < kGap) return -1;
  // Cells repeat every 22 pixels from x = 2: x = 24 gives 22 / 22 = 1, item 1, while x = 22 leaves
  // remainder 20, the gap after item 0.
  const int item = (p.x - kGap) / (kCell + kGap);
  if (item >= kItems || (p.x - kGap) % (kCell + kGap) >= kCell) return -1;
  return item;
}

std::string CPropertyBar::AskPurchase(int item) {
  // Only an index outside the row gives an empty answer, which OnLButtonDown takes as nothing to
  // show.
  if (item < 0 || item >= kItems) return {};
  const std::string name = std::string("「") + kItemNames[item] + "」";
  if (!m_pPurchaseInfo || !m_pPurchaseInfo->IsValid()) return name + "：道具服务没有准备好。";
  const tagUserData* me = m_pPurchaseInfo->GetMeUserInfo();
  if (!me) return name + "：坐下以后才能购买道具。";
  if (m_pPurchaseInfo->GetRoomKind() == kMatchTableKind) return name + "：比赛房间不能使用道具。";
  if (!m_pPurchaseInfo->SendPropertyRequest(static_cast<WORD>(item), 1, me->dwUserID))
    return name + "：本桌没有道具商店，暂不能购买。";
  return name + "：购买请求已发出，请等待回复。";
}

void CPropertyBar::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  const std::string answer = AskPurchase(HitItem(point));
  if (!answer.empty()) MessageBox(answer.c_str(), "道具", MB_OK | MB_ICONINFORMATION);
}

void CPropertyBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The back, stretched over the row; a plain dark fill without skins.
  if (m_ImageBack.LoadImage())
    m_ImageBack.StretchBlt(dc.GetSafeHdc(), 0, 0, rc.Width(), rc.Height());
  else
    dc.FillSolidRect(rc, RGB(0x2E, 0x2E, 0x36));
  const bool pictures = m_ImageItems.LoadImage();
  // The strip holds eight pictures side by side; one narrower than 8 pixels gives cell 0 and so
  // the plain squares.
  const int cell = pictures ? m_ImageItems.GetWidth() / kItems : 0;
  for (int i = 0; i < kItems; ++i) {
    const int x = kGap + i * (kCell + kGap);
    if (pictures && cell > 0)
      m_ImageItems.StretchBlt(dc.GetSafeHdc(), x, kGap, kCell, kCell, i * cell, 0, cell, m_ImageItems.GetHeight());
    else
      dc.FillSolidRect(x, kGap, kCell, kCell, RGB(0x70, 0x70, 0x80));
  }
}

INT_PTR ShowBugleDlg(IClientKernel* kernel, DWORD, const tagUserData* user) {
  if (!kernel || !user) return IDCANCEL;
  CBugleDlg dialog(CWnd::FromHandle(::GetActiveWindow()));
  // Cancel, an empty line and a refused request all reach the caller as IDCANCEL.
  if (dialog.DoModal() != IDOK || dialog.m_strText.IsEmpty()) return IDCANCEL;
  // A bugle is an item: without the shop's yes the line does not go out.
  if (!kernel->SendPropertyRequest(kBugleItem, 1, user->dwUserID)) {
    AfxMessageBox("本桌没有道具商店，小喇叭发不出去。", MB_OK | MB_ICONINFORMATION);
    return IDCANCEL;
  }
  return IDOK;
}

}  // namespace shopbar
