/*
 * Runs the item row and the bugle dialog on a headless window host and checks their answers,
 * requests and pixels. The fixture owns the host, an application object, a main window, the bar
 * and a Sink whose public fields set what the bar is told. Tests click or paint through the host,
 * then read back its message boxes, the painted surface of the main window or the requests the
 * sink recorded. The bugle test uses a recording kernel in place of the sink.
 */
#include "platform/shopbar/PropertyBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/frame/testing/RecordingKernel.h"
#include "platform/host/HeadlessHost.h"
#include "win/host.h"
#include "win/surface.h"

namespace {

using shopbar::CPropertyBar;

// A host's purchase-info sink with set answers; keeps the purchase requests.
class Sink : public shopbar::IPurchaseInfo {
 public:
  struct Request {
    WORD item, count;
    DWORD target;
    bool operator==(const Request&) const = default;
  };
  // Only counts: the sink is a member of the fixture, so nothing may delete it, and the count
  // shows whether the bar called this.
  void Release() override { ++released; }
  void* QueryInterface(const tableframe::ComponentId& id, std::uint32_t) override {
    return answers && id == shopbar::IID_IPurchaseInfo ? this : nullptr;
  }
  bool IsValid() override { return valid; }
  WORD GetRoomKind() override { return roomKind; }
  bool SendPropertyRequest(WORD item, WORD count, DWORD target) override {
    requests.push_back({item, count, target});
    // The request is recorded before the answer is given, so a refused purchase still shows up in
    // the list.
    return accept;
  }
  WORD GetTableID() override { return 0; }
  WORD GetChairCount() override { return 0; }
  DWORD Reserved7() override { return 0; }
  const tagUserData* SearchUserByUserID(DWORD) override { return nullptr; }
  const tagUserData* GetUserInfo(WORD) override { return nullptr; }
  const tagUserData* GetMeUserInfo() override { return me; }
  const tagUserData* SearchUserByGameID(DWORD) override { return nullptr; }

  bool answers = true, valid = true, accept = false;
  WORD roomKind = 0;
  const tagUserData* me = nullptr;
  int released = 0;
  std::vector<Request> requests;
};

class PropertyBarTest : public ::testing::Test {
 protected:
  // The host comes first because the application object and the windows are created on top of it.
  void SetUp() override {
    wnd::SetHost(&host);
    host.SetScreen(1024, 768);
    SetProgramFolder(ARTCRATE_DIR);
    app = std::make_unique<CWinApp>("shopbar_test");
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    me.dwUserID = 1002;
  }
  // Undoes SetUp in reverse: child before parent, then a pump for what the destruction left
  // queued, and the host is unset last, before the member it points to goes away.
  void TearDown() override {
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    main.DestroyWindow();
    host.Pump();
    app.reset();
    wnd::SetHost(nullptr);
  }
  // The centre of item `i` in the bar.
  static CPoint Item(int i) {
    // Item 2 is centred at x = 2 + 2 * 22 + 10 = 56, and each centre has y = 24 / 2 = 12.
    return CPoint(CPropertyBar::kGap + i * (CPropertyBar::kCell + CPropertyBar::kGap) + CPropertyBar::kCell / 2,
                  CPropertyBar::kHeight / 2);
  }
  COLORREF At(CPoint p) {
    // Pending paints must run first, or the surface would still hold the old pixels.
    host.Pump();
    const gdi::Surface* s = wnd::PaintedSurface(main.GetSafeHwnd());
    CRect rc;
    // The bar is a child painted into the main window's surface, so its offset there is found by
    // way of screen coordinates and added to the point.
    bar.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return gdi::ColorrefFromPixel(s->At(rc.left + p.x, rc.top + p.y));
  }
  host::HeadlessHost host;
  std::unique_ptr<CWinApp> app;
  CWnd main;
  CPropertyBar bar;
  Sink sink;
  tagUserData me{};
};

// A click on an item asks the sink and shows what it came to; a click
// between items asks nothing.
TEST_F(PropertyBarTest, ClickAsksTheSink) {
  ASSERT_TRUE(bar.CreateBar(&main));
  ASSERT_TRUE(bar.SetPurchaseInfoSink(&sink));
  // The first three rows would be accepted by the sink, so an empty request list proves that
  // AskPurchase stopped by itself. The fourth is asked and refused, the fifth asked and accepted.
  const struct {
    bool valid;
    bool seated;
    WORD roomKind;
    bool accept;
    const char* answer;
    bool asked;
  } cases[] = {
      {false, true, 0, true, "没有准备好", false},
      {true, false, 0, true, "坐下以后", false},
      {true, true, kMatchTableKind, true, "比赛房间", false},
      {true, true, 0, false, "没有道具商店", true},
      {true, true, 2, true, "购买请求已发出", true},
  };
  for (const auto& c : cases) {
    sink.valid = c.valid;
    sink.me = c.seated ? &me : nullptr;
    sink.roomKind = c.roomKind;
    sink.accept = c.accept;
    sink.requests.clear();
    host.Click(bar.GetSafeHwnd(), Item(2).x, Item(2).y);
    ASSERT_FALSE(host.MessageBoxes().empty());
    // Searching backwards from position 0 matches only at the start, so the answer has to begin
    // with the item's name.
    EXPECT_EQ(host.MessageBoxes().back().text.rfind("「鸡蛋」：", 0), 0u);
    EXPECT_NE(host.MessageBoxes().back().text.find(c.answer), std::string::npos) << c.answer;
    const std::vector<Sink::Request> asked = c.asked ? std::vector<Sink::Request>{{2, 1, 1002}} : std::vector<Sink::Request>{};
    EXPECT_EQ(sink.requests, asked) << c.answer;
  }
  const std::size_t boxes = host.MessageBoxes().size();
  // x = 22 is the first column after cell 0, which covers 2 to 21, so HitItem gives -1 and no box
  // appears.
  host.Click(bar.GetSafeHwnd(), CPropertyBar::kGap + CPropertyBar::kCell, Item(0).y);
  EXPECT_EQ(host.MessageBoxes().size(), boxes);
  EXPECT_EQ(sink.released, 0) << "the bar never releases its host's sink";
}

// A sink that does not answer the purchase interface is not kept.
TEST_F(PropertyBarTest, SinkMustAnswerThePurchaseInterface) {
  sink.answers = false;
  EXPECT_FALSE(bar.SetPurchaseInfoSink(&sink));
  EXPECT_EQ(bar.GetPurchaseInfo(), nullptr);
  EXPECT_FALSE(bar.SetPurchaseInfoSink(nullptr));
  EXPECT_NE(bar.AskPurchase(0).find("没有准备好"), std::string::npos);
  // 8 is one past the last item of the row, and the empty answer is what keeps the click handler
  // silent.
  EXPECT_EQ(bar.AskPurchase(8), "");
}

// Plain cells without skins; the skin resource's item pictures with them.
TEST_F(PropertyBarTest, DrawsTheItemPictures) {
  ASSERT_TRUE(bar.CreateBar(&main));
  EXPECT_EQ(At(Item(0)), RGB(0x70, 0x70, 0x80));
  HMODULE skins = ::LoadLibrary(artcrate::kLibrary);
  ASSERT_NE(skins, nullptr);
  artcrate::tagPropertyViewImage image{};
  image.uBack = 2200;
  // The bar reads only the first element: one strip holds the pictures of all eight items.
  image.uItems[0] = 2201;
  ASSERT_TRUE(bar.SetSkinResource(skins, image));
  EXPECT_NE(At(Item(0)), RGB(0x70, 0x70, 0x80));
  EXPECT_NE(At(Item(0)), At(Item(1))) << "each item its own picture";
  // The window goes before the library its pictures come from, so no later paint can need the
  // module.
  bar.DestroyWindow();
  ::FreeLibrary(skins);
}

// The bugle: nothing without a kernel; a typed line asks the kernel for the
// bugle item, and a refusal is said plainly.
TEST_F(PropertyBarTest, Bugle) {
  // No dialog answer is prepared for these two calls, because they have to return before a dialog
  // opens.
  EXPECT_EQ(shopbar::ShowBugleDlg(nullptr, 0, &me), IDCANCEL);
  tctest::RecordingKernel kernel;
  EXPECT_EQ(shopbar::ShowBugleDlg(&kernel, 0, nullptr), IDCANCEL);
  EXPECT_TRUE(kernel.calls.empty());

  auto typeAndSend = [&](const char* text) {
    // The callback plays the user: it fills the edit field and closes with IDOK, after which the
    // dialog's data exchange reads the text.
    host.AnswerNextModal([text](HWND dialog) {
      ::SetWindowText(::GetDlgItem(dialog, shopbar::IDC_BUGLE_TEXT), text);
      return IDOK;
    });
  };
  typeAndSend("");
  EXPECT_EQ(shopbar::ShowBugleDlg(&kernel, 0, &me), IDCANCEL);
  EXPECT_TRUE(kernel.calls.empty()) << "an empty line asks nothing";

  const std::size_t boxes = host.MessageBoxes().size();
  typeAndSend("大家好");
  EXPECT_EQ(shopbar::ShowBugleDlg(&kernel, 0, &me), IDCANCEL);
  using Call = tctest::RecordingKernel::Call;
  // The bugle is item 8, the number after the row's 0 to 7, asked once for user 1002.
  EXPECT_EQ(kernel.calls, (std::vector<Call>{{"SendPropertyRequest", {8, 1, 1002}}}));
  ASSERT_EQ(host.MessageBoxes().size(), boxes + 1);
  EXPECT_NE(host.MessageBoxes().back().text.find("小喇叭"), std::string::npos);

  kernel.purchaseAnswer = true;
  typeAndSend("大家好");
  EXPECT_EQ(shopbar::ShowBugleDlg(&kernel, 0, &me), IDOK);
}

}  // namespace
