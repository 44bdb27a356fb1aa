// The chat bar seated at a table through the frame: what it sends through
// the kernel (the recording link logs chat lines), its throttles on the
// virtual clock, the emoticon and colour buttons and its layout.
#include "mabrel/chat/ChatBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mabrel/app/GameClientView.h"
#include "mabrel/app/PlatformResource.h"
#include "platform/frame/GameFrameApp.h"
#include "platform/frame/testing/RecordingKernel.h"
#include "platform/frame/testing/TableHarness.h"

namespace mabrel::test {
namespace {

class CChatHostDlg : public CGameFrameDlg {
 public:
  CChatHostDlg() : CGameFrameDlg(&view) {}
  bool InitGameClient() override { return true; }
  void ResetGameClient() override {}
  bool OnGameCommand(WORD, const void*, WORD) override { return true; }
  bool OnGameScene(BYTE, bool, const void*, WORD) override { return true; }
  CGameClientView view;
};

class CChatHostApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CChatHostDlg; }
};

class ChatBarTest : public ::testing::Test {
 protected:
  using Table = tctest::TableHarness<CChatHostApp, CChatHostDlg>;
  void SetUp() override {
    tctest::TableOptions o;
    o.meChair = 2;
    o.names = {"东家", "南家", "玩家", "北家"};
    t = std::make_unique<Table>(tctest::ClientFolders{"mabrel_chat_bar_test", ARTCRATE_DIR, TC_PROGRAM_RES_DIR}, o);
    ASSERT_TRUE(PlatformResource().Create()) << PlatformResource().GetErrorText();
    PlatformResource().SetChatTextColour(RGB(1, 2, 3));
    bar = std::make_unique<CChatBar>(t->dlg);
    ASSERT_TRUE(bar->CreateBar());
    bar->SetKernel(static_cast<IClientKernel*>(t->dlg->GetClientKernel(IID_IClientKernel, VER_IClientKernel)));
    bar->ShowWindow(SW_SHOW);
    t->host.AdvanceClock(100000);  // a clock well past its start
    t->TakeRequests();
  }
  void TearDown() override {
    if (bar && bar->GetSafeHwnd()) bar->DestroyWindow();
    bar.reset();
    t.reset();
  }
  // Types `text` into the input and presses Enter there.
  void Say(const std::string& text) {
    bar->Input().SetWindowText(text.c_str());
    MSG enter{};
    enter.hwnd = bar->Input().GetSafeHwnd();
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(bar->PreTranslateMessage(&enter));
    t->host.Pump();
  }
  std::vector<std::string> Chats() {
    std::vector<std::string> lines;
    for (const auto& r : t->TakeRequests())
      if (r.kind == tctest::SentRequest::kChat) lines.emplace_back(r.data.begin(), r.data.end());
    return lines;
  }
  std::string InputText() {
    CString s;
    bar->Input().GetWindowText(s);
    return static_cast<const char*>(s);
  }
  int Warnings() {
    int n = 0;
    for (const auto& line : t->dlg->GetChatLines()) n += std::string(line.text) == kTooFastWarning && line.colour == kWarningColour;
    return n;
  }
  std::unique_ptr<Table> t;
  std::unique_ptr<CChatBar> bar;
};

// Enter sends as the button does; the input is cleared.
TEST_F(ChatBarTest, EnterAndTheButtonSend) {
  Say("你好");
  EXPECT_EQ(Chats(), std::vector<std::string>{"你好"});
  EXPECT_EQ(InputText(), "");
  t->host.AdvanceClock(2000);
  bar->Input().SetWindowText("再见");
  bar->SendMessage(WM_COMMAND, IDC_CHAT_SEND, 0);
  EXPECT_EQ(Chats(), std::vector<std::string>{"再见"});
}

// The throttles through the bar: a quick phrase twice within 12 s is not
// sent the second time and warns once in blue, a third try is silent; an
// ordinary line 1.1 s after another is dropped and kept, at 1.2 s it goes.
TEST_F(ChatBarTest, Throttles) {
  const std::string quick = kQuickChatPhrases[0];
  Say(quick);
  t->host.AdvanceClock(3000);
  Say(quick);
  t->host.AdvanceClock(3000);
  Say(quick);
  EXPECT_EQ(Chats(), std::vector<std::string>{quick});
  EXPECT_EQ(Warnings(), 1);

  Say("一");
  t->host.AdvanceClock(1100);
  Say("二");
  EXPECT_EQ(InputText(), "二");
  t->host.AdvanceClock(100);
  Say("二");
  EXPECT_EQ(Chats(), (std::vector<std::string>{"一", "二"}));
}

// A filter word inside a longer text is never sent and stays in the input;
// at most 127 bytes go out; a chosen target's item data is the target.
TEST_F(ChatBarTest, FilterLengthAndTarget) {
  Say("请找客服帮忙");
  EXPECT_TRUE(Chats().empty());
  EXPECT_EQ(InputText(), "请找客服帮忙");
  Say(std::string(200, 'a'));
  auto lines = Chats();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(127, 'a'));

  const int item = bar->Target().AddString("南家");
  bar->Target().SetItemData(item, 7);
  bar->Target().SetCurSel(item);
  t->host.AdvanceClock(2000);
  Say("看牌");
  const auto requests = t->TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].sub, 7);
}

// A picked emoticon's code joins the input; the chosen colour is the next
// line's; the bugle opens its dialog only with a kernel.
TEST_F(ChatBarTest, EmoticonColourAndBugle) {
  bar->Input().SetWindowText("好牌");
  bar->SendMessage(WM_COMMAND, IDC_CHAT_EMOTICON, 0);
  EXPECT_TRUE(bar->Emoticons().IsWindowVisible());
  bar->SendMessage(glyphpad::WM_EXPRESSION_PICKED, 60, 0);
  EXPECT_EQ(InputText(), "好牌/:061");
  bar->SendMessage(glyphpad::WM_EXPRESSION_PICKED, 121, 0);
  EXPECT_EQ(InputText(), "好牌/:061");

  t->host.AnswerNextColorDialog(RGB(200, 10, 20));
  bar->SendMessage(WM_COMMAND, IDC_CHAT_COLOUR, 0);
  EXPECT_EQ(PlatformResource().GetChatTextColour(), RGB(200, 10, 20));

  int opened = 0;
  host::HeadlessHost& host = t->host;
  host.AnswerNextModal([&](HWND dialog) {
    ++opened;
    ::SetWindowText(::GetDlgItem(dialog, shopbar::IDC_BUGLE_TEXT), "大家好");
    return IDOK;
  });
  IClientKernel* kernel = static_cast<IClientKernel*>(t->dlg->GetClientKernel(IID_IClientKernel, VER_IClientKernel));
  bar->SetKernel(nullptr);
  bar->SendMessage(WM_COMMAND, IDC_CHAT_BUGLE, 0);
  EXPECT_EQ(opened, 0);
  bar->SetKernel(kernel);
  const std::size_t boxes = host.MessageBoxes().size();
  bar->SendMessage(WM_COMMAND, IDC_CHAT_BUGLE, 0);
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(host.MessageBoxes().size(), boxes + 1) << "the frame's kernel has no item shop";
  EXPECT_TRUE(t->TakeRequests().empty());
}

// The item row asks the bar, and the bar forwards each question to the
// kernel with the caller's arguments; its release leaves the bar alone. The
// query answers the two identifiers at versions 5.1 with a third byte of at
// most 1.
TEST_F(ChatBarTest, PurchaseInfo) {
  tctest::RecordingKernel kernel;
  tagUserData me{};
  me.wChairID = 2;
  me.dwUserID = 77;
  me.dwGameID = 88;
  kernel.Seat(me);
  kernel.meChair = 2;
  kernel.attribute.wTableKind = 4;
  kernel.attribute.wChairCount = 4;
  kernel.tableId = 9;
  kernel.purchaseAnswer = true;
  bar->SetKernel(&kernel);
  ASSERT_NE(bar->PropertyBar(), nullptr);
  shopbar::IPurchaseInfo* info = bar->PropertyBar()->GetPurchaseInfo();
  ASSERT_EQ(info, static_cast<shopbar::IPurchaseInfo*>(bar.get()));
  EXPECT_TRUE(info->IsValid());
  EXPECT_EQ(info->GetRoomKind(), 4);
  EXPECT_TRUE(info->SendPropertyRequest(3, 2, 77));
  EXPECT_EQ(info->GetTableID(), 9);
  EXPECT_EQ(info->GetChairCount(), 4);
  EXPECT_EQ(info->Reserved7(), 0u);
  const tagUserData* seated = &kernel.users[2];
  EXPECT_EQ(info->SearchUserByUserID(77), seated);
  EXPECT_EQ(info->GetUserInfo(2), seated);
  EXPECT_EQ(info->GetMeUserInfo(), seated);
  EXPECT_EQ(info->SearchUserByGameID(88), seated);
  using Call = tctest::RecordingKernel::Call;
  EXPECT_EQ(kernel.calls, (std::vector<Call>{{"GetServerAttribute", {}},
                                             {"SendPropertyRequest", {3, 2, 77}},
                                             {"GetTableID", {}},
                                             {"GetChairCount", {}},
                                             {"SearchUserByUserID", {77}},
                                             {"GetUserInfo", {2}},
                                             {"GetMeUserInfo", {}},
                                             {"SearchUserByGameID", {88}}}));
  info->Release();
  EXPECT_TRUE(bar->GetSafeHwnd());

  const struct {
    tableframe::ComponentId id;
    std::uint32_t version;
    bool answered;
  } queries[] = {
      {shopbar::IID_IPurchaseInfo, 0x05010100, true},  {shopbar::IID_IPurchaseInfo, 0x050100FF, true},
      {shopbar::IID_IPurchaseInfo, 0x05010200, false}, {shopbar::IID_IPurchaseInfo, 0x05020100, false},
      {shopbar::IID_IPurchaseInfo, 0x06010100, false}, {tableframe::IID_IUnknownEx, 0x05010100, true},
      {tableframe::IID_IUnknownEx, 0x05010200, false}, {tableframe::IID_ITableKernel, 0x05010100, false},
  };
  for (const auto& q : queries)
    EXPECT_EQ(info->QueryInterface(q.id, q.version) != nullptr, q.answered) << std::hex << q.version;
  EXPECT_EQ(info->QueryInterface(tableframe::IID_IUnknownEx, 0x05010100), static_cast<tableframe::IUnknownEx*>(info));

  bar->SetKernel(nullptr);
  kernel.calls.clear();
  EXPECT_EQ(info->GetRoomKind(), 0);
  EXPECT_FALSE(info->SendPropertyRequest(3, 2, 77));
  EXPECT_EQ(info->GetMeUserInfo(), nullptr);
  EXPECT_TRUE(kernel.calls.empty());
}

// The input ends one pixel left of the send button, at 190 x 175 and larger.
TEST_F(ChatBarTest, Layout) {
  for (CSize size : {CSize(190, 175), CSize(320, 260)}) {
    bar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    auto rectOf = [&](UINT id) {
      CRect rc;
      bar->GetDlgItem(id)->GetWindowRect(&rc);
      bar->ScreenToClient(&rc);
      return rc;
    };
    const CRect input = rectOf(IDC_CHAT_INPUT), send = rectOf(IDC_CHAT_SEND), log = rectOf(IDC_CHAT_LOG);
    EXPECT_EQ(input.right + 1, send.left) << size.cx;
    EXPECT_EQ(send.top, size.cy - 25);
    EXPECT_EQ(input.top, size.cy - 28);
    EXPECT_EQ(input.Height(), 19);
    EXPECT_EQ(log, CRect(1, 1, size.cx - 3, 121));
    EXPECT_EQ(rectOf(IDC_CHAT_EMOTICON).top, size.cy - 51);
    // The item row lies over the log's top, inside the bar, and takes the
    // clicks there.
    CRect row;
    bar->PropertyBar()->GetWindowRect(&row);
    bar->ScreenToClient(&row);
    EXPECT_TRUE(CRect(0, 0, size.cx, size.cy).PtInRect(row.BottomRight() - CSize(1, 1))) << size.cx;
    EXPECT_EQ(bar->ChildWindowFromPoint(row.CenterPoint()), bar->PropertyBar());
  }
  // A click on the row's first item is the row's: it answers in a box.
  bar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // over the view, as in the dialog
  CRect row;
  bar->PropertyBar()->GetWindowRect(&row);
  t->dlg->ScreenToClient(&row);
  const std::size_t boxes = t->host.MessageBoxes().size();
  t->host.Click(t->dlg->GetSafeHwnd(), row.left + 10, row.top + 10);
  ASSERT_EQ(t->host.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(t->host.MessageBoxes().back().text.rfind("「鲜花」", 0), 0u);
}

TEST_F(ChatBarTest, ButtonTips) {
  const std::pair<UINT, const char*> tips[] = {{IDC_CHAT_EMOTICON, "表情"}, {IDC_CHAT_COLOUR, "颜色"},
                                               {IDC_CHAT_CLEAR, "清屏"},    {IDC_CHAT_SEND, "发送"},
                                               {IDC_CHAT_BUGLE, "小喇叭"}};
  for (const auto& [id, text] : tips) EXPECT_EQ(bar->ToolTip().GetTipText(bar->GetDlgItem(id)), text) << id;
  // The pop-ups go with the bar, not later when the toolkit may be gone.
  bar->Emoticons().PopUpAbove(bar.get(), *bar->GetDlgItem(IDC_CHAT_EMOTICON));
  ASSERT_TRUE(bar->Emoticons().GetSafeHwnd());
  bar->DestroyWindow();
  EXPECT_FALSE(bar->ToolTip().GetSafeHwnd());
  EXPECT_FALSE(bar->Emoticons().GetSafeHwnd());
}

}  // namespace
}  // namespace mabrel::test
