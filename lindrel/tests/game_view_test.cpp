// The table view: practice boards and their item counters, the option
// dialog's music requests, the chat colour and the own user's line.
#include "lindrel/app/GameClientView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/testing/ControlsFixture.h"
#include "lindrel/controls/ControlMessages.h"

namespace {

using lindrel::CGameClientView;
using lindrel::COptionDialog;

// Puts a real view into the base fixture's main window. Tests drive it with the panel's messages
// and read the results from its child controls, from options and from the messages it posted.
class GameView : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(LINDREL_ART_DIR, "lindrel");
    view = std::make_unique<CGameClientView>();
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), &main, 1));
    view->SetGlobalOptions(&options);
  }
  void TearDown() override {
    // The view goes before the base fixture closes. It also works on options, which is declared
    // after it and would otherwise be destroyed first.
    view->DestroyWindow();
    view.reset();
    ControlsFixture::TearDown();
  }
  // Returns a copy, so a board taken before a second practice game can still be compared
  // afterwards.
  std::vector<std::uint8_t> LocalBoard() const {
    const std::uint8_t* b = view->m_D3DWnd.GetBoard(lindrel::kLocalSeat);
    return {b, b + lindrel::kBoardCells};
  }

  std::unique_ptr<CGameClientView> view;
  lindrel::CGlobalOptions options;
};

TEST_F(GameView, PracticeTwiceMakesTwoBoardsAndSetsCompassAndShuffleToThree) {
  // Item 2 gets a count that practice must leave at 5. Using item 0 once, from 3 to 2, shows that
  // the second practice sets the counter again.
  view->m_ListView.SetItemCount(2, 5);
  view->SendMessage(lindrel::panel::IDM_PRACTICE);
  const auto first = LocalBoard();
  EXPECT_EQ(view->m_ListView.GetItemCount(0), 3);
  view->m_ListView.UseItem(0);
  EXPECT_EQ(view->m_ListView.GetItemCount(0), 2);
  view->SendMessage(lindrel::panel::IDM_PRACTICE);
  EXPECT_NE(LocalBoard(), first);
  EXPECT_EQ(view->m_ListView.GetItemCount(0), 3);
  EXPECT_EQ(view->m_ListView.GetItemCount(1), 3);
  EXPECT_EQ(view->m_ListView.GetItemCount(2), 5);
  const auto music = Posted(lindrel::IDM_PLAY_SOUND);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back().wp, COptionDialog::IDS_MUSIC_ON);
  EXPECT_EQ(music.back().lp, 0);
}

// Posted keeps earlier messages, so the sizes 1, 1 and 2 show that the first OK sent one request,
// Cancel none and the last OK one more. Reopening the dialog must reload the boxes from the stored
// flags, or the tick left by Cancel would still be there.
TEST_F(GameView, TheOptionDialogSendsTheMusicRequestAndCancelChangesNothing) {
  view->SendMessage(lindrel::panel::IDM_OPTION);
  COptionDialog& dialog = view->m_OptionDlg;
  ASSERT_TRUE(dialog.IsWindowVisible());
  dialog.CheckDlgButton(COptionDialog::IDC_MUSIC, BST_UNCHECKED);
  dialog.CheckDlgButton(COptionDialog::IDC_SOUND, BST_UNCHECKED);
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_FALSE(dialog.m_bMusic);
  EXPECT_FALSE(dialog.m_bSound);
  auto sounds = Posted(lindrel::IDM_PLAY_SOUND);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].wp, COptionDialog::IDS_MUSIC_OFF);
  EXPECT_EQ(sounds[0].lp, 0);
  view->SendMessage(lindrel::panel::IDM_OPTION);
  EXPECT_EQ(dialog.IsDlgButtonChecked(COptionDialog::IDC_MUSIC), BST_UNCHECKED);
  dialog.CheckDlgButton(COptionDialog::IDC_MUSIC, BST_CHECKED);
  dialog.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_FALSE(dialog.m_bMusic);
  EXPECT_EQ(Posted(lindrel::IDM_PLAY_SOUND).size(), 1u);
  view->SendMessage(lindrel::panel::IDM_OPTION);
  EXPECT_EQ(dialog.IsDlgButtonChecked(COptionDialog::IDC_MUSIC), BST_UNCHECKED);
  dialog.CheckDlgButton(COptionDialog::IDC_MUSIC, BST_CHECKED);
  dialog.SendMessage(WM_COMMAND, IDOK);
  sounds = Posted(lindrel::IDM_PLAY_SOUND);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].wp, COptionDialog::IDS_MUSIC_ON);
  EXPECT_EQ(sounds[1].lp, 1);
  EXPECT_TRUE(dialog.m_bMusic);
}

TEST_F(GameView, TheChosenChatColourIsKeptOnlyOnOk) {
  options.m_crChatTX = RGB(1, 2, 3);
  // The answer has to be set before the message, because SendMessage returns only after the view
  // has handled it. The second argument tells whether the dialog ends with OK.
  host->AnswerNextColorDialog(RGB(200, 10, 10), false);
  view->SendMessage(lindrel::panel::IDM_CHAT_COLOUR);
  EXPECT_EQ(options.m_crChatTX, RGB(1, 2, 3));
  host->AnswerNextColorDialog(RGB(200, 10, 10), true);
  view->SendMessage(lindrel::panel::IDM_CHAT_COLOUR);
  EXPECT_EQ(options.m_crChatTX, RGB(200, 10, 10));
}

TEST_F(GameView, TheOwnUserLineFollowsSeatTwo) {
  tagUserData user{};
  std::strcpy(user.szName, "me");
  view->SetUserInfo(lindrel::kLocalSeat, &user);
  EXPECT_EQ(view->m_ListView.GetOwnUser(), "me");
  // Clearing another seat keeps the own name; only null for the local seat empties it.
  view->SetUserInfo(0, nullptr);
  EXPECT_EQ(view->m_ListView.GetOwnUser(), "me");
  view->SetUserInfo(lindrel::kLocalSeat, nullptr);
  EXPECT_EQ(view->m_ListView.GetOwnUser(), "");
  // Nothing is expected here beyond the call returning.
  view->SetUserInfo(7, &user);  // no such seat
}

}  // namespace
