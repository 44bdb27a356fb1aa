/*
 * Builds and runs the chat bar: a message log, a target box, an input box, five skinned buttons
 * and an item row. OnInitDialog creates the controls and then sets m_bInitialised, which lets
 * RectifyControl place them on each size change. The Return key and the send button both end in
 * SendChat, where the throttle judges the text before the kernel gets it. The bar is also the item
 * row's IPurchaseInfo, answering from m_pKernel, or with zero, false or null while there is no
 * kernel.
 */
#include "mabrel/chat/ChatBar.h"

#include "mabrel/app/PlatformResource.h"
#include "win/afxdlgs.h"

namespace mabrel {

namespace {
constexpr int kTargetBoxHeight = 20;
}  // namespace

CChatBar::CChatBar(CGameFrameDlg* owner)
    : m_pOwner(owner), m_Template{IDD_CHAT_BAR, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 127, 142, "", "宋体", 9, {}} {
  // The template is a member registered by address, and it must be registered before CreateBar
  // asks for IDD_CHAT_BAR.
  RegisterDialogTemplate(&m_Template);
  m_ImageBack.LoadImage(::GetModuleHandle("Tableframe.dll"), "CONTROL_BACK");
}

CChatBar::~CChatBar() = default;

CGamePropertyBar::~CGamePropertyBar() = default;

bool CChatBar::CreateBar() { return Create(IDD_CHAT_BAR, m_pOwner) != FALSE; }

BOOL CChatBar::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls start with an empty rectangle; RectifyControl gives them their places at the end
  // of this method.
  const CRect none;
  m_ChatMessage.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, none, this, IDC_CHAT_LOG);
  m_ChatMessage.SendMessage(EM_SETBKGNDCOLOR, 0, 0x00FFFFFF);
  m_ChatObject.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, none, this, IDC_CHAT_TARGET);
  m_ChatInput.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, none, this, IDC_CHAT_INPUT);

  // The item row, asking this bar its questions.
  CPlatformResource& res = PlatformResource();
  const HINSTANCE module = res.GetInterface() ? res.GetInterface()->GetResInstance() : nullptr;
  m_pPropertyBar = std::make_unique<CGamePropertyBar>();
  m_pPropertyBar->SetSkinResource(module, res.m_PropertyViewImage);
  m_pPropertyBar->CreateBar(this);
  m_pPropertyBar->SetPurchaseInfoSink(static_cast<shopbar::IPurchaseInfo*>(this));

  // Skins from the platform resource's chat bar record.
  const artcrate::tagChatBarImage& skin = res.m_ChatBarImage;
  // The pieces must stay in the order of the ids in the record, eight in a row from first: top
  // left is first + 0, middle left first + 3, bottom right first + 7.
  auto frame = [&](tagEncircleImage& images, int first) {
    CSkinImage* pieces[8] = {&images.ImageTL, &images.ImageTM, &images.ImageTR, &images.ImageML,
                             &images.ImageMR, &images.ImageBL, &images.ImageBM, &images.ImageBR};
    for (int i = 0; i < 8; ++i) pieces[i]->SetLoadInfo(skin.uIds[first + i], module);
  };
  frame(m_LowerFrame, artcrate::kLowerFrame);
  frame(m_UpperFrame, artcrate::kUpperFrame);
  // RectifyControl takes its left and right margins from these infos, so they are measured before
  // the first layout.
  CSkinAide::GetEncircleInfo(m_UpperInfo, m_UpperFrame);
  CSkinAide::GetEncircleInfo(m_LowerInfo, m_LowerFrame);
  const struct {
    CRgnButton* button;
    UINT id;
    int piece;
  } buttons[] = {{&m_btColour, IDC_CHAT_COLOUR, artcrate::kColourButton},
                 {&m_btSend, IDC_CHAT_SEND, artcrate::kSendButton},
                 {&m_btEmoticon, IDC_CHAT_EMOTICON, artcrate::kEmoticonButton},
                 {&m_btBugle, IDC_CHAT_BUGLE, artcrate::kBugleButton},
                 {&m_btClear, IDC_CHAT_CLEAR, artcrate::kClearButton}};
  for (const auto& b : buttons) {
    b.button->Create(nullptr, WS_CHILD | WS_VISIBLE, none, this, b.id);
    // An id of 0 means the record has no picture for this button, and without a module there is
    // nothing to load from.
    if (module && skin.uIds[b.piece] != 0) b.button->LoadRgnImage(module, skin.uIds[b.piece], RGB(255, 0, 255));
  }

  m_ToolTip.Create(this);
  const std::pair<CWnd*, const char*> tips[] = {{&m_btEmoticon, "表情"}, {&m_btColour, "颜色"}, {&m_btClear, "清屏"},
                                                {&m_btSend, "发送"},     {&m_btBugle, "小喇叭"}};
  for (const auto& [button, text] : tips) m_ToolTip.AddTool(button, text);
  m_ToolTip.Activate(TRUE);

  m_ChatInput.LimitText(static_cast<int>(kChatTextLimit));
  for (const char* phrase : kQuickChatPhrases) m_ChatInput.AddString(phrase);
  // Item data 0 stands for everyone, and SendChat relies on this entry being row 0.
  m_ChatObject.SetItemData(m_ChatObject.AddString("所有人"), 0);
  m_ChatObject.SetCurSel(0);
  // From here on the windows that RectifyControl measures and moves exist; size messages arriving
  // earlier are ignored through this flag.
  m_bInitialised = true;
  for (CSkinComboBox* combo : {&m_ChatInput, &m_ChatObject}) {
    combo->SetUseImage(0);
    combo->SetUseDelete(4);
    combo->SetNormalOutCol(0x00517BE7);
    combo->SetRaisedOutCol(0x00517BE7);
    combo->SetRaisedInCol(0x00517BE7);
  }
  m_ChatInput.SetBmpDropDown(1871);
  for (CSkinComboBox* combo : {&m_ChatInput, &m_ChatObject}) combo->SetTimer(1, 300, nullptr);
  SetWindowPos(nullptr, 0, 0, 190, 175, SWP_NOZORDER | SWP_NOACTIVATE);
  // Called directly as well, because SetWindowPos brings no size message when the size is already
  // the same.
  RectifyControl(190, 175);
  return TRUE;
}

void CChatBar::OnDestroy() {
  // Either popup may have no window at this point, so the handle is tested first.
  for (CWnd* popup : {static_cast<CWnd*>(&m_ToolTip), static_cast<CWnd*>(&m_Expression)})
    if (popup->GetSafeHwnd()) popup->DestroyWindow();
  CDialog::OnDestroy();
}

void CChatBar::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

void CChatBar::RectifyControl(int w, int h) {
  if (!m_bInitialised || w <= 0 || h <= 0) return;
  const int L = m_UpperInfo.nLBorder, R = m_LowerInfo.nRBorder;
  CRect colour;
  m_btColour.GetWindowRect(&colour);
  const int bw = colour.Width(), bh = colour.Height();
  CRect send;
  m_btSend.GetWindowRect(&send);
  const int sw = send.Width();
  // Eight windows are moved: the log, four row buttons, the send button, the target box and the
  // input box.
  HDWP dwp = ::BeginDeferWindowPos(8);
  const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
  // The log's height is fixed; at the initial height of 175 it ends at 121, just above the button
  // row at 175 - 51 = 124.
  dwp = ::DeferWindowPos(dwp, m_ChatMessage.GetSafeHwnd(), nullptr, 1, 1, w - 4, 120, keep);
  CRgnButton* row[4] = {&m_btBugle, &m_btClear, &m_btColour, &m_btEmoticon};
  // k counts from the right edge, with 7 pixels between buttons. With w = 190, bw = 20 and R = 5,
  // the bugle lands at 158, clear at 131, and the emoticon leftmost at 77.
  for (int k = 1; k <= 4; ++k)
    dwp = ::DeferWindowPos(dwp, row[k - 1]->GetSafeHwnd(), nullptr, w - (bw + 7) * k - R, h - 51, bw, bh, keep);
  // SWP_NOSIZE makes the two zeros meaningless, so the button keeps its present size.
  dwp = ::DeferWindowPos(dwp, m_btSend.GetSafeHwnd(), nullptr, w - sw - 9, h - 25, 0, 0, keep | SWP_NOSIZE);
  // The target box is 70 x 200 with its list; the toolkit's combo has no
  // separate list, so it keeps the height of its box.
  dwp = ::DeferWindowPos(dwp, m_ChatObject.GetSafeHwnd(), nullptr, L, h - 53, 70, kTargetBoxHeight, keep);
  // The right edge falls at w - sw - 10, one pixel short of the send button.
  dwp = ::DeferWindowPos(dwp, m_ChatInput.GetSafeHwnd(), nullptr, L, h - 28, w - sw - L - 10, 19, keep);
  ::EndDeferWindowPos(dwp);
  Invalidate(FALSE);
  UpdateWindow();
}

void CChatBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(0x2E, 0x2E, 0x36));
  if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&dc, 0, 0);
  // Both frames use the same halved height, so odd sizes leave no gap: 175 gives 0 to 87 and 87 to
  // 175.
  CSkinAide::DrawEncircleFrame(&dc, CRect(0, rc.Height() / 2, rc.Width(), rc.Height()), m_LowerFrame);
  CSkinAide::DrawEncircleFrame(&dc, CRect(0, 0, rc.Width(), rc.Height() / 2), m_UpperFrame);
}

BOOL CChatBar::PreTranslateMessage(MSG* msg) {
  // Return is consumed here, so neither the tooltip nor the dialog's own key handling sees it.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    SendChat();
    return TRUE;
  }
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

void CChatBar::SendChat() {
  CString typed;
  m_ChatInput.GetWindowText(typed);
  // The text is cut before it is judged, so the throttle sees exactly what would be sent.
  const std::string text = CutChatText(static_cast<const char*>(typed));
  // Every verdict except kSend returns before the input box is cleared, so the typed text stays
  // for another try.
  switch (m_Throttle.Judge(text, ::GetTickCount())) {
    case ChatVerdict::kEmpty: m_ChatInput.SetFocus(); return;
    case ChatVerdict::kFiltered:
    case ChatVerdict::kThrottled: return;
    case ChatVerdict::kWarn:
      if (m_pOwner) m_pOwner->InsertShtickString(kTooFastWarning, kWarningColour, true);
      return;
    case ChatVerdict::kSend: break;
  }
  const int selected = m_ChatObject.GetCurSel();
  // Row 0 and no selection (a negative index) both give target 0; later rows carry a user id as
  // item data.
  const DWORD target = selected > 0 ? static_cast<DWORD>(m_ChatObject.GetItemData(selected)) : 0;
  m_ChatInput.SetWindowText("");
  if (m_pKernel) m_pKernel->SendChatMessage(target, text.c_str(), PlatformResource().GetChatTextColour());
  m_ChatInput.SetFocus();
}

void CChatBar::OnEmoticonButton() { m_Expression.PopUpAbove(this, m_btEmoticon); }

void CChatBar::OnEmoticonPicked(int index) {
  const int length = glyphpad::AppendExpressCode(index, m_ChatInput);
  // The caret moves behind the appended code so typing can go on there; a negative length leaves
  // it alone.
  if (length >= 0) m_ChatInput.SetEditSel(length, length);
}

void CChatBar::OnColourButton() {
  CColorDialog dialog(PlatformResource().GetChatTextColour(), CC_FULLOPEN, this);
  // Cancelling keeps the old colour. A new one is stored in the shared resource, where the next
  // SendChat reads it.
  if (dialog.DoModal() == IDOK) PlatformResource().SetChatTextColour(dialog.GetColor());
  m_ChatInput.SetFocus();
}

void CChatBar::OnBugleButton() {
  if (!m_pKernel) return;
  // The bugle dialog needs the player's own record, so it is not shown until the kernel can supply
  // one.
  if (const tagUserData* me = m_pKernel->GetMeUserInfo()) shopbar::ShowBugleDlg(m_pKernel, 0, me);
}

// ---- IPurchaseInfo ----

void* CChatBar::QueryInterface(const tableframe::ComponentId& id, std::uint32_t version) {
  // The version is tested before the id, so a known id with an unacceptable version also yields
  // null.
  if (!tableframe::VersionPasses(version, shopbar::VER_IPurchaseInfo)) return nullptr;
  auto* self = static_cast<shopbar::IPurchaseInfo*>(this);
  if (id == shopbar::IID_IPurchaseInfo) return self;
  // Converting through self makes both ids lead to the same base of this object.
  if (id == tableframe::IID_IUnknownEx) return static_cast<tableframe::IUnknownEx*>(self);
  return nullptr;
}

WORD CChatBar::GetRoomKind() {
  const tagServerAttribute* table = m_pKernel ? m_pKernel->GetServerAttribute() : nullptr;
  return table ? table->wTableKind : 0;
}

bool CChatBar::SendPropertyRequest(WORD item, WORD count, DWORD targetUserId) {
  return m_pKernel && m_pKernel->SendPropertyRequest(item, count, targetUserId);
}
WORD CChatBar::GetTableID() { return m_pKernel ? m_pKernel->GetTableID() : 0; }
WORD CChatBar::GetChairCount() { return m_pKernel ? m_pKernel->GetChairCount() : 0; }
const tagUserData* CChatBar::SearchUserByUserID(DWORD userId) {
  return m_pKernel ? m_pKernel->SearchUserByUserID(userId) : nullptr;
}
const tagUserData* CChatBar::GetUserInfo(WORD chair) { return m_pKernel ? m_pKernel->GetUserInfo(chair) : nullptr; }
const tagUserData* CChatBar::GetMeUserInfo() { return m_pKernel ? m_pKernel->GetMeUserInfo() : nullptr; }
const tagUserData* CChatBar::SearchUserByGameID(DWORD gameId) {
  return m_pKernel ? m_pKernel->SearchUserByGameID(gameId) : nullptr;
}

BOOL CChatBar::OnCommand(WPARAM wp, LPARAM lp) {
  // Only the control id in the low word decides; the notification code in the high word is not
  // looked at.
  switch (LOWORD(wp)) {
    case IDC_CHAT_SEND: SendChat(); return TRUE;
    case IDC_CHAT_EMOTICON: OnEmoticonButton(); return TRUE;
    case IDC_CHAT_COLOUR: OnColourButton(); return TRUE;
    case IDC_CHAT_CLEAR: m_ChatMessage.CleanScreen(); return TRUE;
    case IDC_CHAT_BUGLE: OnBugleButton(); return TRUE;
    default: return CDialog::OnCommand(wp, lp);
  }
}

LRESULT CChatBar::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  // The pick that follows OnEmoticonButton arrives as a message with the index in wParam.
  if (message == glyphpad::WM_EXPRESSION_PICKED) {
    OnEmoticonPicked(static_cast<int>(wp));
    return 0;
  }
  return CDialog::WindowProc(message, wp, lp);
}

}  // namespace mabrel
