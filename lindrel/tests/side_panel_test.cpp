// The side panel: item buttons and their tips, the chat log (emoticons,
// wrapping, following new lines, links), sending, and the player list.
#include "lindrel/controls/MyListView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/testing/ControlsFixture.h"
#include "lindrel/rules/LevelTitle.h"
#include "win/textcodec.h"

namespace {

using lindrel::CMyListView;
namespace panel = lindrel::panel;

// The log texts and the chat sender use GBK, while the literals in this file are UTF-8.
std::string Gbk(const char* utf8) { return textcodec::Utf8ToGbk(utf8); }

// The panel's parent: the messages it sends the view (300 to 406).
class CRecordingView : public CWnd {
 public:
  // Records the message and still passes it on, so the window behaves as usual.
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message >= 300 && message <= 406) got.push_back(message);
    return CWnd::WindowProc(message, wp, lp);
  }
  std::size_t Count(UINT message) const {
    return static_cast<std::size_t>(std::count(got.begin(), got.end(), message));
  }
  std::vector<UINT> got;
};

// Holds the panel inside a recording parent, with a chat sender that stores each text and colour
// instead of sending them.
class SidePanel : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(LINDREL_ART_DIR, "lindrel");
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 760), &main, 1));
    ASSERT_TRUE(list.Create(&view));
    list.ShowWindow(SW_SHOW);
    list.SetGlobalOptions(&options);
    list.SetChatSender([this](const std::string& gbk, COLORREF colour) { sent.push_back({gbk, colour}); });
  }
  void TearDown() override {
    // The panel is a child of view, so it is destroyed before its parent.
    list.DestroyWindow();
    view.DestroyWindow();
    ControlsFixture::TearDown();
  }
  // Goes through a mouse click at (3,3) on the button, so the control itself has to turn it into a
  // command.
  void Press(UINT id) { host->Click(list.GetDlgItem(static_cast<int>(id))->GetSafeHwnd(), 3, 3); }

  CRecordingView view;
  CMyListView list;
  lindrel::CGlobalOptions options;
  std::vector<std::pair<std::string, COLORREF>> sent;
};

TEST_F(SidePanel, AnItemCounterOfOneIsUsedByOneClick) {
  // Item 1 keeps no count, which is why its button is disabled after the refresh.
  list.SetItemCount(0, 1);
  list.SetItemCount(2, 4);
  list.RefreshItemButtons();
  EXPECT_TRUE(list.GetDlgItem(panel::IDC_COMPASS)->IsWindowEnabled());
  EXPECT_FALSE(list.GetDlgItem(panel::IDC_SHUFFLE)->IsWindowEnabled());
  Press(panel::IDC_COMPASS);
  EXPECT_EQ(list.GetItemCount(0), 0);
  EXPECT_FALSE(list.GetDlgItem(panel::IDC_COMPASS)->IsWindowEnabled());
  list.UseItem(0);  // nothing left
  // Still one message: UseItem on an empty counter neither sends anything nor goes below 0.
  EXPECT_EQ(view.Count(panel::IDM_COMPASS), 1u);
  Press(panel::IDC_BOMB);
  EXPECT_EQ(view.Count(panel::IDM_BOMB), 1u);
  // Tips over the three buttons.
  for (auto [item, tip] : {std::pair{0, "罗盘:0"}, std::pair{1, "重列:0"}, std::pair{2, "炸弹:3"}}) {
    // The buttons are 24 pixels apart, so x is 12, 36 and 60. The bomb's tip reads 3 because the
    // click above took one of its 4.
    host->MouseMove(list.GetSafeHwnd(), 12 + 24 * item, 190);
    EXPECT_EQ(list.GetTip().GetText(), tip);
    EXPECT_TRUE(list.GetTip().IsWindowVisible());
  }
  host->MouseMove(list.GetSafeHwnd(), 150, 300);
  EXPECT_FALSE(list.GetTip().IsWindowVisible());
}

TEST_F(SidePanel, ChatShowsEmoticonsAndWrapsToTheMargin) {
  list.InsertUserMessage(Gbk("甲").c_str(), "/:001abc", RGB(0, 0, 255));
  host->Pump();
  const auto& placed = list.GetPlaced();
  // One emoticon and the letters a, b and c, each placed on its own.
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].emoticon, 1);
  EXPECT_EQ(placed[1].text, "a");
  EXPECT_GT(placed[1].x, placed[0].x);
  list.SendMessage(WM_COMMAND, panel::IDC_CLEAR);
  list.InsertUserMessage("b", "/:122", 0);
  host->Pump();
  // "/:122" names no emoticon, so its five characters are placed as plain text.
  EXPECT_EQ(list.GetPlaced().size(), 5u);
  EXPECT_EQ(list.GetPlaced()[0].emoticon, 0);
  // A long line goes on at x 30 on lines 18 pixels apart, never past the right edge.
  list.SendMessage(WM_COMMAND, panel::IDC_CLEAR);
  list.InsertUserMessage("c", std::string(60, 'w').c_str(), 0);
  host->Pump();
  // lastY -1 means that no line has started. Only the first piece of each later line is tested for
  // x 30 and the 18 pixel step, since the first line begins elsewhere.
  int lines = 0, lastY = -1;
  for (const auto& p : list.GetPlaced()) {
    EXPECT_LE(p.x, 200 - 16 + 1);
    if (p.y != lastY) {
      if (lastY >= 0) {
        EXPECT_EQ(p.x, 30);
        EXPECT_EQ(p.y, lastY + 18);
      }
      ++lines;
      lastY = p.y;
    }
  }
  EXPECT_GE(lines, 3);
}

TEST_F(SidePanel, TheLogFollowsNewLinesUntilTheUpButton) {
  for (int i = 0; i < 12; ++i) list.InsertSystemMessage(("line " + std::to_string(i)).c_str(), 0);
  host->Pump();
  // The top record after following twelve lines to the end; the later checks are measured against
  // it.
  const int first = list.GetFirstRecord();
  EXPECT_GT(first, 0);  // the earliest lines scrolled away
  // One press moves back a single record and also stops the following.
  Press(panel::IDC_UP);
  EXPECT_FALSE(list.GetScrollToEnd());
  EXPECT_EQ(list.GetFirstRecord(), first - 1);
  // Entry and leave lines do not follow; a user line does.
  list.AddPlayer("p", 7, 100);
  list.RemovePlayer(7, "p");
  host->Pump();
  EXPECT_FALSE(list.GetScrollToEnd());
  list.InsertUserMessage("q", "hi", 0);
  // Following is switched on by the insert itself, while the new top record is read only after the
  // pump.
  EXPECT_TRUE(list.GetScrollToEnd());
  host->Pump();
  EXPECT_GE(list.GetFirstRecord(), first);
}

TEST_F(SidePanel, OnlyGameSiteLinksOpen) {
  list.InsertUserMessage("a", "http://www.lindrel.example/news", 0);
  // The host here merely begins with the text of the first one, so comparing beginnings would open
  // it too. Both lines still count as links in the log; the difference shows only on the click.
  list.InsertUserMessage("b", "http://www.lindrel.example.evil.example/", 0);
  host->Pump();
  ASSERT_EQ(list.GetLinks().size(), 2u);
  for (const auto& link : list.GetLinks()) {
    // A link may cover several rectangles, for example when it wraps; a point in the first is
    // enough.
    const RECT r = link.rects.front();
    host->Click(list.GetSafeHwnd(), r.left + 2, r.top + 5);
  }
  ASSERT_EQ(host->OpenedUrls().size(), 1u);
  EXPECT_EQ(host->OpenedUrls()[0], "http://www.lindrel.example/news");
}

TEST_F(SidePanel, SendingTakesTheInputOnceAndTheChatColour) {
  options.m_crChatTX = RGB(10, 20, 30);
  // With an empty input the button sends nothing.
  Press(panel::IDC_SEND);
  EXPECT_TRUE(sent.empty());
  list.GetInput().SetWindowText("你好");
  Press(panel::IDC_SEND);
  ASSERT_EQ(sent.size(), 1u);
  // The input takes UTF-8 and the sender receives GBK. The colour is the one set in the options,
  // and the input is empty afterwards, so a second press can't repeat the text.
  EXPECT_EQ(sent[0].first, Gbk("你好"));
  EXPECT_EQ(sent[0].second, RGB(10, 20, 30));
  CString left;
  list.GetInput().GetWindowText(left);
  EXPECT_TRUE(left.IsEmpty());
}

// The emoticon button opens the picker above it; a pick appends its code
// to the input, which then sends it as chat text.
TEST_F(SidePanel, APickedEmoticonGoesAtTheEndOfTheInput) {
  list.GetInput().SetWindowText("hi");
  Press(panel::IDC_EMOTICON);
  glyphpad::CExpression& picker = list.GetEmoticons();
  ASSERT_TRUE(picker.IsWindowVisible());
  CRect button, popup;
  list.GetDlgItem(panel::IDC_EMOTICON)->GetWindowRect(&button);
  picker.GetWindowRect(&popup);
  // The picker's lower right corner meets the button's upper right corner.
  EXPECT_EQ(popup.BottomRight(), CPoint(button.right, button.top));
  // Cells are 26 pixels wide after a 1 pixel edge, so x 84 is in column 3. Codes count from 1,
  // which makes it /:004.
  host->Click(picker.GetSafeHwnd(), 1 + 26 * 3 + 5, 1 + 5);  // row 0, column 3
  host->Pump();
  EXPECT_FALSE(picker.IsWindowVisible());
  CString text;
  list.GetInput().GetWindowText(text);
  EXPECT_STREQ(static_cast<const char*>(text), "hi/:004");
  Press(panel::IDC_SEND);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "hi/:004");
}

TEST_F(SidePanel, PlayersHaveTitlesAndUnknownIdsChangeNoRow) {
  list.AddPlayer("abcdefghij", 1, 250);
  list.AddPlayer("xyz", 2, 5000);
  ASSERT_EQ(list.GetPlayers().size(), 2u);
  EXPECT_EQ(list.GetPlayers()[0].title, lindrel::GetLevelTitle(250));
  // The title is worked out again from the new score, and only the row with this id changes.
  list.UpdatePlayer(2, 9);
  EXPECT_EQ(list.GetPlayers()[1].title, lindrel::GetLevelTitle(9));
  const std::size_t lines = list.GetChatLog().size();
  // Removing an unknown id still logs a leave line but deletes no row, while updating one does
  // neither; hence exactly one more line.
  list.RemovePlayer(99, "ghost");
  list.UpdatePlayer(99, 1);
  EXPECT_EQ(list.GetPlayers().size(), 2u);
  EXPECT_EQ(list.GetChatLog().size(), lines + 1);
  EXPECT_EQ(list.GetChatLog().back().text, Gbk("离开了"));
  list.SetOwnUser("me");
  EXPECT_EQ(list.GetOwnUser(), "me");
  // Null clears the name, the same as an empty string would.
  list.SetOwnUser(nullptr);
  EXPECT_EQ(list.GetOwnUser(), "");
  // The player tab and a row click select.
  Press(panel::IDC_PLAYER_TAB);
  EXPECT_EQ(list.GetListMode(), 1);
}

}  // namespace
