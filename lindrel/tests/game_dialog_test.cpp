// The game dialog through the kernel's sink, with a kernel of the test's
// own: the interface and version rule, the view seats, the server's
// messages and scenes into the board and the panel, the requests of the
// board and the panel, and the game-end lines.
#include "lindrel/app/GameClientDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "audio/clock.h"
#include "audio/mixer.h"
#include "audio/testing.h"
#include "common/testing/ControlsFixture.h"
#include "common/testing/RecordWriter.h"
#include "lindrel/controls/ControlMessages.h"
#include "lindrel/tests/FakeKernel.h"
#include "win/textcodec.h"

namespace {

using lindrel::CGameClientDlg;
using lindreltest::CFakeKernel;
using tableframe::CMD_Command;

// Value-initialised first, so fields not set here are zero and the copy of at most size minus one
// bytes leaves the name terminated. The user id follows the chair: chair 3 gets 103.
tagUserData User(const char* name, WORD chair) {
  tagUserData u{};
  std::strncpy(u.szName, name, sizeof u.szName - 1);
  u.wChairID = chair;
  u.dwUserID = 100u + chair;
  return u;
}

// Runs a real dialog against a fake kernel. The local player sits in chair 1 and "other" in chair
// 3, while chairs 0 and 2 stay empty; the tests count on that when they check view seats and
// result lines.
class GameDialog : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    // Effects are heard in the mixer's frames; the tune's messages go to a
    // recording sink on a clock of the test's own.
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    audio::SetStreamClock(&clock);
    audio::SetMidiSink(&midi);
    Open(LINDREL_ART_DIR, "lindrel");
    kernel.me = User("me", 1);
    kernel.users = {{1, kernel.me}, {3, User("other", 3)}};
    // The modules must be linked before Create, because set-up loads them by name while the window
    // is being made.
    lindreltest::LinkModules(&kernel);
    dlg = std::make_unique<CGameClientDlg>();
    dlg->SetGlobalOptions(&options);
    ASSERT_TRUE(dlg->Create(CGameClientDlg::IDD, nullptr));
    app->m_pMainWnd = dlg.get();
  }
  void TearDown() override {
    // The application lets go of the dialog before it is destroyed, so its main window pointer is
    // not left dangling.
    app->m_pMainWnd = &main;
    // A test may already have closed the window through CloseClient, hence the check.
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    lindreltest::LinkModules(nullptr, false);
    ControlsFixture::TearDown();
    audio::Mixer::Shared().StopAll();
    // The sink and the clock are members of this fixture, so the audio code must drop its pointers
    // to them before the fixture itself goes away.
    audio::SetMidiSink(nullptr);
    audio::SetStreamClock(nullptr);
  }
  // Whether the next frames of the mix hold any sound.
  static bool Heard() {
    // Stereo, so 4096 frames need 8192 samples. The buffer starts as zeros, which means silence;
    // one non-zero sample counts as sound.
    std::vector<std::int16_t> out(2 * 4096);
    audio::Mixer::Shared().Render(out.data(), 4096);
    return std::any_of(out.begin(), out.end(), [](std::int16_t v) { return v != 0; });
  }
  // The option dialog's boxes set and OK pressed; its request reaches the dialog.
  void ChooseOptions(bool sound, bool music) {
    // This local name hides the fixture's own options member, which is a different object.
    lindrel::COptionDialog& options = dlg->View().m_OptionDlg;
    dlg->View().SendMessage(lindrel::panel::IDM_OPTION);
    options.CheckDlgButton(lindrel::COptionDialog::IDC_SOUND, sound ? BST_CHECKED : BST_UNCHECKED);
    options.CheckDlgButton(lindrel::COptionDialog::IDC_MUSIC, music ? BST_CHECKED : BST_UNCHECKED);
    options.SendMessage(WM_COMMAND, IDOK);
    host->Pump();
  }
  std::vector<std::uint32_t> TuneMessages() {
    // Take also empties the recording, so a call returns what was sent since the previous one. The
    // music test relies on this to join its stretches before and after the pause.
    std::vector<std::uint32_t> messages;
    for (const auto& e : midi.Take()) messages.push_back(e.msg);
    return messages;
  }
  lindrel::CD3DWnd& Board() { return dlg->View().m_D3DWnd; }
  lindrel::CMyListView& Panel() { return dlg->View().m_ListView; }
  bool Message(WORD sub, const std::vector<std::uint8_t>& bytes) {
    // Wraps the bytes as a message under the game's main command and hands back the dialog's
    // verdict, which is false when a message is refused.
    return dlg->OnSocketMessage(CMD_Command{lindrel::MDM_GAME, sub}, bytes.data(), static_cast<WORD>(bytes.size()));
  }
  template <class T>
  static std::vector<std::uint8_t> Bytes(const T& r) {
    // Copies the struct's memory as it lies, so the payload is exactly sizeof r bytes, the size a
    // message handler checks. T has to be a plain struct without pointers or owned data.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    return {p, p + sizeof r};
  }
  // A start where chairs 1 and 3 race on a board with a pair at (1, 1) and (2, 1).
  lindrel::tagGameStart Start() {
    lindrel::tagGameStart s{};
    // Zero is a valid tile code, so a zeroed board would be full of tiles; it has to be filled
    // with the empty code first.
    std::memset(s.cbBoard, lindrel::kEmptyCell, sizeof s.cbBoard);
    // A cell's index is row * 19 + column: 20 and 21 are (1, 1) and (2, 1), while 60 and 62 are
    // (3, 3) and (5, 3). This one board serves every racing chair.
    s.cbBoard[20] = s.cbBoard[21] = 5;
    s.cbBoard[60] = s.cbBoard[62] = 7;
    s.cbChairState[1] = s.cbChairState[3] = lindrel::CHAIR_RACING;
    s.cbItemCount[0] = 2;
    s.cbItemCount[1] = 1;
    s.cbItemCount[2] = 3;
    return s;
  }

  audio::VirtualStreamClock clock;
  audio::RecordingMidiSink midi{clock};
  CFakeKernel kernel;
  lindrel::CGlobalOptions options;
  std::unique_ptr<CGameClientDlg> dlg;
};

TEST_F(GameDialog, AnswersItsInterfacesByTheVersionRule) {
  const struct {
    std::uint32_t version;
    bool answers;
  } cases[] = {{0x05010000, true}, {0x05010100, true}, {0x05010200, false}, {0x05020100, false}, {0x06010100, false}};
  // The upper two bytes must match 5.1 exactly, and the rest may be at most 0x0100. So 0x05010000
  // is answered, 0x05010200 is too new, and 0x05020100 and 0x06010100 differ in the upper part.
  for (const auto& k : cases) {
    EXPECT_EQ(dlg->QueryInterface(tableframe::IID_ITableKernelSink, k.version) != nullptr, k.answers)
        << std::hex << k.version;
    EXPECT_EQ(dlg->QueryInterface(tableframe::IID_IUnknownEx, k.version) != nullptr, k.answers);
  }
  // The version is acceptable here, so the null comes from the interface: the dialog is the
  // kernel's sink, not a kernel.
  EXPECT_EQ(dlg->QueryInterface(tableframe::IID_ITableKernel, 0x05010100), nullptr);
  EXPECT_NE(Panel().QueryInterface(tableframe::IID_IMessageOutput, 0x05010100), nullptr);
  // Main command 401 is not the game's.
  const std::vector<std::uint8_t> start = Bytes(Start());
  // The bytes are a well-formed start, so the refusal cannot be blamed on the payload.
  EXPECT_FALSE(dlg->OnSocketMessage(CMD_Command{401, 100}, start.data(), static_cast<WORD>(start.size())));
  EXPECT_FALSE(Board().IsRunning());
}

// Set-up loads the user-face resource, then the kernel, by module name;
// the close procedure releases both. Without the face module set-up stops
// before the kernel is loaded; without the kernel module it stops there.
TEST_F(GameDialog, LoadsItsModulesByNameAndClosingReleasesThem) {
  // SetUp has already created one dialog, which accounts for the one kernel made and the one live
  // face.
  EXPECT_EQ(kernel.made, 1);
  EXPECT_TRUE(dlg->HoldsUserFace());
  EXPECT_EQ(glyphpad::LiveUserFaces(), 1);
  EXPECT_EQ(dlg->StartFailure(), "");
  dlg->CloseClient(0);
  EXPECT_FALSE(dlg->GetSafeHwnd());
  EXPECT_EQ(kernel.releases, 1);
  EXPECT_EQ(glyphpad::LiveUserFaces(), 0);

  const struct {
    bool face, kernelModule;
    const char* failure;
    // The count stays at 1, the kernel from SetUp, in both cases. In the first the kernel module
    // is linked and would raise it to 2 if set-up went on past the missing face.
    int made;
  } cases[] = {{false, true, "头像组件加载失败", 1}, {true, false, "游戏框架内核模块加载失败", 1}};
  for (const auto& c : cases) {
    lindreltest::LinkModules(c.kernelModule ? &kernel : nullptr, c.face);
    dlg = std::make_unique<CGameClientDlg>();
    dlg->Create(CGameClientDlg::IDD, nullptr);
    EXPECT_EQ(dlg->StartFailure(), c.failure);
    EXPECT_EQ(kernel.made, c.made);
    EXPECT_EQ(dlg->Kernel(), nullptr);
    dlg->DestroyWindow();
  }
}

TEST_F(GameDialog, AScreenOf1024IsFilledAndAWiderOneGets1024By748Centred) {
  // The two widths sit on either side of the limit. The screen and work area are set before the
  // dialog is made again, since its placement is checked straight after Create.
  for (int width : {1024, 1025}) {
    dlg->DestroyWindow();
    host->SetScreen(width, 768);
    host->SetWorkArea(RECT{0, 0, width, 768});
    dlg = std::make_unique<CGameClientDlg>();
    ASSERT_TRUE(dlg->Create(CGameClientDlg::IDD, nullptr));
    CRect rc;
    dlg->GetWindowRect(&rc);
    if (width == 1024) {
      EXPECT_EQ(rc, CRect(0, 0, 1024, 768));
    } else {
      EXPECT_EQ(rc.Width(), 1024);
      EXPECT_EQ(rc.Height(), 748);
      EXPECT_EQ(rc.left, 0);  // (1025 - 1024) / 2
      // (768 - 748) / 2
      EXPECT_EQ(rc.top, 10);
    }
  }
}

TEST_F(GameDialog, ViewSeatsFollowTheChairCountAndRefuseChairsItHasNot) {
  // The expected seats fit (2 + own chair - chair) mod 4. With the local player in chair 1, chair
  // 1 gives 2, chair 3 gives 0, chair 0 gives 3 and chair 2 gives 1; the game-start test reads its
  // boards by these seats.
  EXPECT_EQ(dlg->SwitchViewChair(1), 2);  // the local chair at four chairs
  EXPECT_EQ(dlg->SwitchViewChair(3), 0);
  // Changed in the kernel after the dialog was created, and the next call must already follow it,
  // so the seats cannot rest on values kept from set-up.
  kernel.attribute.wChairCount = 2;
  kernel.me.wChairID = 0;
  EXPECT_EQ(dlg->SwitchViewChair(0), 1);
  EXPECT_EQ(dlg->SwitchViewChair(1), 0);
  EXPECT_EQ(dlg->SwitchViewChair(2), 0xFFFF);
  // With no chairs at all even chair 0 is out of range and must get the invalid seat.
  kernel.attribute.wChairCount = 0;
  EXPECT_EQ(dlg->SwitchViewChair(0), 0xFFFF);
}

TEST_F(GameDialog, GameStartFillsOnlyTheRacingChairsBoardsAndRuns) {
  ASSERT_TRUE(Message(lindrel::SC_GAME_START, Bytes(Start())));
  EXPECT_TRUE(Board().IsRunning());
  EXPECT_EQ(Board().GetBoard(2)[20], 5);                    // chair 1, the local seat
  EXPECT_EQ(Board().GetBoard(0)[20], 5);                    // chair 3
  EXPECT_EQ(Board().GetBoard(3)[20], lindrel::kEmptyCell);  // chair 0
  EXPECT_EQ(Board().GetBoard(1)[20], lindrel::kEmptyCell);  // chair 2
  EXPECT_EQ(Panel().GetItemCount(0), 2);
  EXPECT_EQ(Panel().GetItemCount(2), 3);
  // A wrong size is refused and changes nothing.
  std::vector<std::uint8_t> shortStart = Bytes(Start());
  shortStart.pop_back();
  EXPECT_FALSE(Message(lindrel::SC_GAME_START, shortStart));
}

TEST_F(GameDialog, LocalLinksCompassShuffleAndCountdownGoOutAsRequests) {
  ASSERT_TRUE(Message(lindrel::SC_GAME_START, Bytes(Start())));
  // Cells are 42 by 47 pixels and the board starts at y 190, so this point lies 5 pixels inside
  // cell (1, 1) and the next one 5 pixels inside (2, 1).
  host->Click(Board().GetSafeHwnd(), 42 + 5, 190 + 47 + 5);
  host->Click(Board().GetSafeHwnd(), 84 + 5, 190 + 47 + 5);
  ASSERT_EQ(kernel.sent.size(), 1u);
  EXPECT_EQ(kernel.sent[0].sub, lindrel::CS_LINK);
  // The request carries the player's chair, 1, and not the view seat, 2, with the cells in the
  // order they were clicked.
  EXPECT_EQ(kernel.sent[0].data, lindrel::BuildLink(1, {1, 1}, {2, 1}).cbData);
  Board().UseCompass();
  EXPECT_EQ(kernel.sent.back().sub, lindrel::CS_USE_COMPASS);
  Board().ShuffleBoard();
  EXPECT_EQ(kernel.sent.back().sub, lindrel::CS_SHUFFLE);
  EXPECT_EQ(kernel.sent.back().data.size(), static_cast<std::size_t>(lindrel::kBoardCells));
  host->RunFor(510);
  EXPECT_EQ(kernel.sent.back().sub, lindrel::CS_COUNTDOWN);
  // The request carries the steps left, not the steps gone: 30 - 1 = 29 after the first half
  // second.
  EXPECT_EQ(kernel.sent.back().data, std::vector<std::uint8_t>{29});
  // The start button: ready goes out.
  Panel().SendMessage(WM_COMMAND, lindrel::panel::IDC_START);
  EXPECT_EQ(kernel.readies, 1);
}

TEST_F(GameDialog, APracticeLinkResetsTheCountdownButSendsNothing) {
  dlg->View().SendMessage(lindrel::panel::IDM_PRACTICE);
  ASSERT_TRUE(Board().IsPractice());
  // Just over two half-second steps. In a race they would go out as countdown requests, so the
  // final check that nothing was sent covers them too.
  host->RunFor(1010);
  EXPECT_EQ(Board().GetStep(), 2);
  Board().UseBomb();
  EXPECT_EQ(Board().GetStep(), 0);
  Board().UseCompass();
  Board().ShuffleBoard();
  EXPECT_TRUE(kernel.sent.empty());
}

TEST_F(GameDialog, ARacingSceneAtStepThirtyOrMoreMarksTheLocalSeatLost) {
  lindrel::tagSceneRacing scene{};
  std::memset(scene.cbBoard, lindrel::kEmptyCell, sizeof scene.cbBoard);
  // Unlike a game start, a scene holds a separate board for each chair, so the first index is the
  // chair.
  scene.cbBoard[1][20] = scene.cbBoard[1][21] = 4;
  scene.cbChairState[1] = 1;
  scene.nCountdownStep = 45;
  const auto bytes = Bytes(scene);
  ASSERT_TRUE(dlg->OnSceneMessage(lindrel::GS_RACING, false, bytes.data(), static_cast<WORD>(bytes.size())));
  EXPECT_TRUE(Board().IsLost(2));
  // The scene's 45 is held at 30, the last step.
  EXPECT_EQ(Board().GetStep(), 30);
  EXPECT_EQ(Board().GetBarFillWidth(), 55);
  // Two steps would fall due in this second if the clock still ran for a lost seat.
  host->RunFor(1000);
  EXPECT_EQ(Board().GetStep(), 30);
  EXPECT_TRUE(kernel.sent.empty());
  // A later scene replaces the state of the earlier one: step 4 must clear the lost mark and set
  // the board running again.
  scene.nCountdownStep = 4;
  const auto running = Bytes(scene);
  ASSERT_TRUE(dlg->OnSceneMessage(lindrel::GS_RACING, false, running.data(), static_cast<WORD>(running.size())));
  EXPECT_FALSE(Board().IsLost(2));
  EXPECT_TRUE(Board().IsRunning());
  EXPECT_EQ(Board().GetStep(), 4);
}

TEST_F(GameDialog, LinkMessagesSetCountersOnlyForNamedItemsAndEmptyOtherBoards) {
  ASSERT_TRUE(Message(lindrel::SC_GAME_START, Bytes(Start())));
  lindrel::tagLinkMade link{};
  link.wChair = 1;
  link.nFirstX = 1, link.nFirstY = 1, link.nSecondX = 2, link.nSecondY = 1;
  link.cbItemIndex = lindrel::ITEM_NONE;
  // A count that differs from all three counters, so that using it despite ITEM_NONE would show
  // up.
  link.cbItemCount = 9;
  ASSERT_TRUE(Message(lindrel::SC_LINK_MADE, Bytes(link)));
  EXPECT_EQ(Panel().GetItemCount(0), 2);
  EXPECT_EQ(Panel().GetItemCount(1), 1);
  EXPECT_EQ(Panel().GetItemCount(2), 3);
  link.cbItemIndex = 2;
  ASSERT_TRUE(Message(lindrel::SC_LINK_MADE, Bytes(link)));
  // The message's count replaces the counter: 3 becomes 9, not 12.
  EXPECT_EQ(Panel().GetItemCount(2), 9);
  // Another seat's link empties its cells.
  link.wChair = 3;
  ASSERT_TRUE(Message(lindrel::SC_LINK_MADE, Bytes(link)));
  EXPECT_EQ(Board().GetBoard(0)[20], lindrel::kEmptyCell);
  // Both messages for chair 1 named this cell, yet the tile is still there: the server's report of
  // the player's own link does not touch the local board, which is emptied by the link as it is
  // played.
  EXPECT_EQ(Board().GetBoard(2)[20], 5);  // the local board is the player's own
}

TEST_F(GameDialog, GameEndWritesTheHeadingOnceAndALinePerSeatedChair) {
  ASSERT_TRUE(Message(lindrel::SC_GAME_START, Bytes(Start())));
  const std::size_t before = Panel().GetChatLog().size();
  lindrel::tagGameEnd end{};
  end.cbRank[1] = 1;
  end.cbRank[3] = 2;
  end.lScore[1] = 30;
  end.lScore[3] = -5;
  ASSERT_TRUE(Message(lindrel::SC_GAME_END, Bytes(end)));
  const auto& log = Panel().GetChatLog();
  // The heading and one line each for chairs 1 and 3; chairs 0 and 2 have no user and get no line.
  ASSERT_EQ(log.size(), before + 3);
  // The log keeps GBK bytes, so they are converted before being compared with this file's UTF-8
  // text.
  EXPECT_EQ(textcodec::GbkToUtf8(log[before].text), "本局结束，成绩统计：");
  EXPECT_EQ(textcodec::GbkToUtf8(log[before + 1].text), "me : 名次: 1, 最后得分: 30");
  EXPECT_EQ(textcodec::GbkToUtf8(log[before + 2].text), "other : 名次: 2, 最后得分: -5");
  EXPECT_TRUE(Board().IsGameOver());
  EXPECT_FALSE(Board().IsRunning());
  EXPECT_FALSE(Board().IsLost(2));
  // Seat 0 is chair 3, which came second; the winner in seat 2 is not marked.
  EXPECT_TRUE(Board().IsLost(0));
  EXPECT_EQ(Panel().GetItemCount(0), 0);
  EXPECT_EQ(kernel.gameEnds, 1);
  EXPECT_EQ(kernel.wrongMain, 0);
}

// Each effect id plays its wave; 1200 plays nothing; with effects off none
// is heard.
TEST_F(GameDialog, EffectsAreHeardUnlessSwitchedOff) {
  const struct {
    UINT id;
    bool heard;
  } cases[] = {{1195, true}, {1196, true}, {1197, true}, {1198, true}, {1199, true}, {1201, true}, {1200, false}};
  for (bool effects : {true, false}) {
    dlg->View().m_OptionDlg.m_bSound = effects;
    for (const auto& c : cases) {
      // Silences what the previous case started, which could otherwise be heard as this case's
      // sound.
      audio::Mixer::Shared().StopAll();
      dlg->SendMessage(lindrel::IDM_PLAY_SOUND, c.id, 0);
      EXPECT_EQ(Heard(), effects && c.heard) << c.id << (effects ? " with effects" : " without effects");
    }
  }
}

// Unchecking music pauses the tune, checking it again goes on where it
// paused, effects off or on; without music or force the requests do nothing.
TEST_F(GameDialog, TheMusicBoxPausesTheTuneAndResumesItWhereItPaused) {
  // The tune as it plays through, for reference.
  std::vector<std::uint32_t> whole;
  {
    common::CMidiPlayer reference;
    ASSERT_TRUE(reference.CreateFromResourceId(418, nullptr));
    ASSERT_TRUE(reference.Play(false));
    // Longer than the two stretches of 1200 ms compared below, so the reference covers them.
    clock.AdvanceMs(3000);
    whole = TuneMessages();
    reference.Stop(false);
    // Throws away whatever stopping the reference sent, so that it is not counted as part of the
    // game's tune.
    midi.Take();
  }
  // Guards against a comparison that would pass on next to nothing.
  ASSERT_GT(whole.size(), 8u);

  ASSERT_TRUE(Message(lindrel::SC_GAME_START, Bytes(Start())));
  ASSERT_TRUE(dlg->Music().IsPlaying());
  clock.AdvanceMs(1200);
  std::vector<std::uint32_t> heard = TuneMessages();
  ASSERT_FALSE(heard.empty());

  ChooseOptions(false, false);
  EXPECT_TRUE(dlg->Music().IsPaused());
  clock.AdvanceMs(1000);
  // Taken together with the pause itself: neither pausing nor the second that follows may send a
  // message.
  EXPECT_TRUE(TuneMessages().empty());
  // Music off: a request to turn it on without force does nothing.
  dlg->SendMessage(lindrel::IDM_PLAY_SOUND, lindrel::COptionDialog::IDS_MUSIC_ON, 0);
  EXPECT_TRUE(dlg->Music().IsPaused());

  ChooseOptions(false, true);
  EXPECT_FALSE(dlg->Music().IsPaused());
  clock.AdvanceMs(1200);
  const std::vector<std::uint32_t> after = TuneMessages();
  heard.insert(heard.end(), after.begin(), after.end());
  // Checked first because the next line builds a range of this length from the reference and would
  // run past its end if more had been heard.
  ASSERT_LE(heard.size(), whole.size());
  // The clock moved 3400 ms, but the tune may have advanced just 2400: the messages must run on
  // across the pause with none skipped or repeated.
  EXPECT_EQ(heard, std::vector<std::uint32_t>(whole.begin(), whole.begin() + static_cast<long>(heard.size())));
}

TEST_F(GameDialog, UsersAndChatReachTheViewAndThePanel) {
  tagUserData other = User("other", 3);
  dlg->OnUserEnter(&other, 3, false);
  // The kernel already knows two users, yet the panel lists one: its list follows the enter and
  // leave calls.
  EXPECT_EQ(Panel().GetPlayers().size(), 1u);
  const char* hello = "hello";
  dlg->OnChatMessage(&other, 0, hello, RGB(1, 2, 3));
  EXPECT_EQ(Panel().GetChatLog().back().text, "hello");
  EXPECT_EQ(Panel().GetChatLog().back().sender, "other");
  dlg->OnUserLeave(&other, 3, false);
  EXPECT_TRUE(Panel().GetPlayers().empty());
  Panel().GetInput().SetWindowText("hi all");
  Panel().Send();
  // Chat reaches the kernel by a path of its own and is recorded apart from the game requests in
  // kernel.sent.
  ASSERT_EQ(kernel.chats.size(), 1u);
  EXPECT_EQ(kernel.chats[0], "hi all");
}

}  // namespace
