// The mill dialog driven through the frame on virtual time: records, the
// player's clicks, the opponent's steps, regrets, clocks, scenes, options
// and the record file. The demo table is played end to end in table_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "rivvel/app/OptionDialog.h"
#include "rivvel/rules/RecordFile.h"
#include "rivvel/tests/ClientHarness.h"
#include "win/textcodec.h"

namespace rivvel::apptest {
namespace {

// The player (black) has placed (0,0) and (3,0), white (1,1): the player's turn.
void PlayOpening(ClientHarness& t) {
  ASSERT_TRUE(t.Send(SC_GAME_START, Start()));
  t.ClickPoint(0, 0);
  // The server's echo of the click just made. The piece is already on the board, so the echo
  // confirms the step and adds none; the two clicks and the opponent's two placings give a history
  // of four steps, which later tests count on.
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(0, 0, kMe, kOther, 9, 8)));
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(1, 1, kOther, kMe, 8, 8)));
  t.ClickPoint(3, 0);
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(3, 0, kMe, kOther, 8, 7)));
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(1, 3, kOther, kMe, 7, 7)));
  t.TakeRequests();
}

TEST(RivvelDialog, RefusesBadRecordsWithNothingChanged) {
  ClientHarness t;
  PlayOpening(t);
  const std::size_t steps = t.dlg->m_GameRules.GetHistory().size();
  tagPlacePiece place = Placed(6, 0, kOther, kMe, 6, 7);
  EXPECT_FALSE(t.dlg->OnGameCommand(SC_PLACE_PIECE, &place, sizeof(place) - 1));
  place.cbX = 7;  // off the board
  EXPECT_FALSE(t.Send(SC_PLACE_PIECE, place));
  place.cbX = 3;
  place.cbY = 3;  // the centre is no point
  EXPECT_FALSE(t.Send(SC_PLACE_PIECE, place));
  tagMovePiece move{};
  move.cbFromX = 0;
  // The target (9,0) lies outside the seven columns. It has to be refused because cells are
  // indexed x * 7 + y, and 9 * 7 + 0 = 63 is past the last cell, 48.
  move.cbToX = 9;
  move.wNextChair = kMe;
  move.Lines = NoLines();
  EXPECT_FALSE(t.Send(SC_MOVE_PIECE, move));
  EXPECT_FALSE(t.dlg->OnGameCommand(99, nullptr, 0));
  // History: 0 bytes is no step; a size off the step size, or one bad step, refuses all.
  EXPECT_TRUE(t.dlg->OnGameCommand(SC_GAME_HISTORY, nullptr, 0));
  // The first step is a genuine one and only the second has an unknown kind, so the refusal shows
  // that all steps are checked before the current history is replaced.
  std::vector<tagStepRecord> history(2, t.dlg->m_GameRules.GetHistory()[0]);
  history[1].cbKind = 5;
  EXPECT_FALSE(t.dlg->OnGameCommand(SC_GAME_HISTORY, history.data(), sizeof(tagStepRecord) * 2));
  EXPECT_FALSE(t.dlg->OnGameCommand(SC_GAME_HISTORY, history.data(), sizeof(tagStepRecord) - 1));
  EXPECT_EQ(t.dlg->m_GameRules.GetHistory().size(), steps);
  EXPECT_EQ(t.dlg->m_wCurrentChair, kMe);
  EXPECT_EQ(t.Board().Cell(6, 0), 0);
  EXPECT_TRUE(t.TakeRequests().empty());
}

// The client acts on a click at once and closes the board until the server's echo. The test
// follows that cycle through a placing, an opponent's step, a refused click, a mill and the
// capture it allows.
TEST(RivvelDialog, PlacingCapturingAndRefusals) {
  ClientHarness t;
  ASSERT_TRUE(t.Send(SC_GAME_START, Start()));
  EXPECT_TRUE(t.Board().InputEnabled());
  t.ClickPoint(0, 0);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_PLACE_PIECE, {0, 0})}));
  EXPECT_EQ(t.Board().Cell(0, 0), kColorBlack);
  EXPECT_EQ(t.Board().Number(0, 0), 1);
  EXPECT_EQ(t.View().m_cbPiecesLeft[t.dlg->SwitchViewChairID(kMe)], 8);
  EXPECT_FALSE(t.Board().InputEnabled());
  // Calling the handler directly goes round the board's own input switch and shows that the dialog
  // refuses the click by itself.
  t.dlg->OnBoardClick(6, 6);  // no input until the echo
  EXPECT_TRUE(t.TakeRequests().empty());
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(0, 0, kMe, kOther, 9, 8)));
  // The opponent's step is applied and drawn, and the server's lines taken.
  tagPlacePiece white = Placed(1, 1, kOther, kMe, 8, 8);
  white.Lines.cbLineCount[1][9] = 1;
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, white));
  EXPECT_EQ(t.dlg->m_GameRules.GetCellColor(1, 1), kColorWhite);
  EXPECT_EQ(t.Board().Cell(1, 1), kColorWhite);
  EXPECT_EQ(t.dlg->m_GameRules.GetLineCount(kColorWhite, 9), 1);
  EXPECT_EQ(t.Board().LastMove().x, 1);
  // Refusals: a line, the sound, nothing sent, the board still open.
  const int invalid = t.Played("INVALID_PLACE");
  t.ClickPoint(1, 1);
  EXPECT_NE(t.Chat().find("不能在此点放棋"), std::string::npos);
  EXPECT_EQ(t.Played("INVALID_PLACE"), invalid + 1);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_TRUE(t.Board().InputEnabled());
  // A mill: the echo leaves the turn with the player, a capture pending.
  t.ClickPoint(3, 0);
  // The next chair is again the player's and the mill flag is 1: together they keep the turn here
  // and ask for a capture.
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(3, 0, kMe, kMe, 8, 7, 1)));
  EXPECT_TRUE(t.dlg->m_bCapturePending);
  EXPECT_TRUE(t.View().m_bCaptureImage);
  t.TakeRequests();
  t.ClickPoint(0, 0);  // the player's own piece
  EXPECT_NE(t.Chat().find("非法操作"), std::string::npos);
  EXPECT_TRUE(t.TakeRequests().empty());
  t.ClickPoint(1, 1);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_CAPTURE_PIECE, {1, 1})}));
  // The piece leaves the board as the request goes out, before any echo. Its mark stays behind
  // since the game is still in the placing phase, and the board closes until the server answers.
  EXPECT_EQ(t.Board().Cell(1, 1), 0);
  EXPECT_EQ(t.Board().CaptureMark(1, 1), kCaptureMark);
  EXPECT_FALSE(t.View().m_bCaptureImage);
  EXPECT_FALSE(t.Board().InputEnabled());
}

// A table in the moving phase with two pieces a side and `current` to move. Cells are indexed x *
// 7 + y, so (3,0) is 21 and (0,6) is 6. The counts of pieces still to place stay 0, as nothing is
// left to place in this phase.
tagScenePlay MovingScene(WORD current) {
  tagScenePlay r{};
  r.wTimePerSide = 600;
  r.wBlackChair = kMe;
  r.wCurrentChair = current;
  r.wClock[0] = r.wClock[1] = 300;
  r.cbPhase = PHASE_MOVING;
  r.Lines = NoLines();
  // Black on (0,0) and (6,6), white on (3,0) and (0,6).
  r.cbCellColor[0 * 7 + 0] = kColorBlack;
  r.cbCellColor[6 * 7 + 6] = kColorBlack;
  r.cbCellColor[3 * 7 + 0] = kColorWhite;
  r.cbCellColor[0 * 7 + 6] = kColorWhite;
  return r;
}

// A move takes two clicks: the first chooses an own piece, the second names the target. The
// request goes out only when the target passes the rules.
TEST(RivvelDialog, MovingSelectsThenGoesOnlyToANeighbouringEmptyPoint) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_PLAYING, MovingScene(kMe)));
  EXPECT_EQ(t.Board().Cell(6, 6), kColorBlack);
  EXPECT_EQ(t.View().m_cbPhaseImage, 2);
  t.ClickPoint(3, 6);  // nothing chosen yet
  EXPECT_NE(t.Chat().find("不能移动"), std::string::npos);
  t.ClickPoint(0, 0);
  EXPECT_EQ(t.Board().Selected().x, 0);
  t.ClickPoint(1, 1);  // not on a line with (0,0)
  t.ClickPoint(0, 0);
  t.ClickPoint(3, 0);  // a neighbour, but taken
  EXPECT_TRUE(t.TakeRequests().empty());
  // A refused target drops the choice, so the next try has to begin by choosing a piece.
  EXPECT_EQ(t.Board().Selected().x, CBoardControl::kNone);
  t.ClickPoint(0, 0);
  t.ClickPoint(6, 6);  // another own piece: chosen instead
  EXPECT_EQ(t.Board().Selected().x, 6);
  t.ClickPoint(6, 3);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_MOVE_PIECE, {6, 6, 6, 3})}));
  EXPECT_EQ(t.Board().Cell(6, 6), 0);
  EXPECT_EQ(t.Board().Cell(6, 3), kColorBlack);
  EXPECT_FALSE(t.Board().InputEnabled());
  // The opponent moves; the echo's mill flag for the player asks for a capture.
  tagMovePiece move{};
  // White goes from (3,0) to (3,1), its neighbour on the same column. No echo of the player's own
  // move was sent, yet this step opens the board again, as it names the player as next.
  move.cbFromX = 3;
  move.cbFromY = 0;
  move.cbToX = 3;
  move.cbToY = 1;
  move.wMoveChair = kOther;
  move.wNextChair = kMe;
  move.cbMillFlag = 1;
  move.Lines = NoLines();
  ASSERT_TRUE(t.Send(SC_MOVE_PIECE, move));
  EXPECT_EQ(t.Board().Cell(3, 1), kColorWhite);
  EXPECT_TRUE(t.dlg->m_bCapturePending);
  EXPECT_TRUE(t.Board().InputEnabled());
}

// After a scene with a capture pending, a click means a capture and not the choice of a piece to
// move, although the phase is moving.
TEST(RivvelDialog, ACapturePendingInTheMovingPhaseTakesOnlyAnOpponentsPiece) {
  ClientHarness t;
  tagScenePlay scene = MovingScene(kMe);
  scene.cbMillFlag = 1;
  scene.cbCapturePending = 1;
  ASSERT_TRUE(t.Scene(GS_PLAYING, scene));
  EXPECT_TRUE(t.dlg->m_bCapturePending);
  EXPECT_TRUE(t.View().m_bCaptureImage);
  t.ClickPoint(0, 0);  // the player's own piece
  t.ClickPoint(3, 3);  // no point
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_NE(t.Chat().find("非法操作"), std::string::npos);
  EXPECT_EQ(t.Board().Cell(0, 0), kColorBlack);
  t.ClickPoint(3, 0);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_CAPTURE_PIECE, {3, 0})}));
  EXPECT_EQ(t.Board().Cell(3, 0), 0);
  EXPECT_EQ(t.Board().CaptureMark(3, 0), 0);  // no capture marks in the moving phase
  EXPECT_FALSE(t.dlg->m_bCapturePending);
  EXPECT_FALSE(t.View().m_bCaptureImage);
  EXPECT_FALSE(t.Board().InputEnabled());
  // With the request sent it is nobody's turn until the server names the next chair, so the dialog
  // holds no valid chair here.
  EXPECT_EQ(t.dlg->m_wCurrentChair, INVALID_CHAIR);
}

// A scene gives the position and the history message the steps behind it. Another client's game
// serves as the server's copy, so the joined table can be compared with one that really played the
// steps.
TEST(RivvelDialog, AHistoryAfterASceneFillsTheStepsBehindThePosition) {
  ClientHarness played;
  PlayOpening(played);
  const std::vector<tagStepRecord> history = played.dlg->m_GameRules.GetHistory();
  ASSERT_EQ(history.size(), 4u);
  tagScenePlay scene{};
  scene.wTimePerSide = 600;
  scene.wBlackChair = kMe;
  scene.wCurrentChair = kMe;
  scene.wClock[0] = scene.wClock[1] = 300;
  scene.cbLeftCount[kMe] = scene.cbLeftCount[kOther] = 7;
  scene.cbPhase = PHASE_PLACING;
  scene.Lines = NoLines();
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) scene.cbCellColor[x * 7 + y] = played.dlg->m_GameRules.GetCellColor(x, y);

  ClientHarness t;
  ASSERT_TRUE(t.Scene(GS_PLAYING, scene));
  ASSERT_TRUE(t.dlg->OnGameCommand(SC_GAME_HISTORY, history.data(), sizeof(tagStepRecord) * history.size()));
  EXPECT_EQ(t.dlg->m_GameRules.GetHistory().size(), 4u);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(t.Board().Cell(x, y), scene.cbCellColor[x * 7 + y]) << x << "," << y;
      // The scene built above holds colours and no move numbers, so matching numbers must come
      // from the history.
      EXPECT_EQ(t.dlg->m_GameRules.GetMoveNumber(x, y), played.dlg->m_GameRules.GetMoveNumber(x, y)) << x << "," << y;
    }

  // Steps that do not lead to the scene's position leave the position standing.
  ClientHarness other;
  ASSERT_TRUE(other.Scene(GS_PLAYING, scene));
  // Two of the four steps lead to pieces on (0,0) and (1,1) alone. Taking that position over would
  // lose (3,0) and (1,3), which the scene has.
  ASSERT_TRUE(other.dlg->OnGameCommand(SC_GAME_HISTORY, history.data(), sizeof(tagStepRecord) * 2));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(other.Board().Cell(x, y), scene.cbCellColor[x * 7 + y]) << x << "," << y;
}

TEST(RivvelDialog, RegretsRefusalsAndSwap) {
  ClientHarness t;
  PlayOpening(t);
  t.ClickPoint(6, 0);  // unconfirmed when the regret comes
  t.TakeRequests();
  tagRegretResult regret{};
  regret.wRegretChair = kMe;
  regret.wNextChair = kMe;
  // The server counts only the steps it knows. The client has a fifth from the unconfirmed click,
  // drops that first and then takes back two: 5 - 1 - 2 = 2.
  regret.wStepCount = 2;
  regret.wClock[0] = regret.wClock[1] = 500;
  regret.cbLeftCount[0] = 8;
  regret.cbLeftCount[1] = 8;
  ASSERT_TRUE(t.Send(SC_REGRET_RESULT, regret));
  EXPECT_EQ(t.dlg->m_GameRules.GetHistory().size(), 2u) << "five steps less three";
  EXPECT_EQ(t.Board().Cell(3, 0), 0);
  EXPECT_EQ(t.Board().Cell(6, 0), 0);
  EXPECT_EQ(t.Board().Cell(0, 0), kColorBlack);
  EXPECT_TRUE(t.Board().InputEnabled());
  EXPECT_TRUE(t.View().m_btRegret.IsWindowEnabled());
  t.dlg->SendMessage(IDM_REGRET);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_REGRET_REQUEST, {})}));
  // The button stays off while a request is unanswered, so a second one cannot be sent from it; a
  // failure message turns it on again.
  EXPECT_FALSE(t.View().m_btRegret.IsWindowEnabled());
  ASSERT_TRUE(t.Send(SC_REGRET_FAILED, tagRegretFailed{REGRET_TOO_MANY}));
  EXPECT_NE(t.Chat().find("由于你的 [ 悔棋 ] 请求次数过多，悔棋失败"), std::string::npos);
  ASSERT_TRUE(t.Send(SC_REGRET_FAILED, tagRegretFailed{REGRET_REFUSED}));
  EXPECT_NE(t.Chat().find("对家不同意你 [ 悔棋 ]"), std::string::npos);
  EXPECT_TRUE(t.View().m_btRegret.IsWindowEnabled());
  ASSERT_TRUE(t.dlg->OnGameCommand(SC_SWAP_COLOR, nullptr, 0));
  EXPECT_NE(t.Chat().find("[ 黑棋方 ] 与 [ 白棋方 ] 对换了"), std::string::npos);
  EXPECT_EQ(t.dlg->m_wBlackChair, kOther);
  EXPECT_EQ(t.View().m_wBlackSeat, t.dlg->SwitchViewChairID(kOther));
}

TEST(RivvelDialog, ClockRunsOutIntoGivingUpAndTheStartCountdownCloses) {
  ClientHarness t;
  ASSERT_TRUE(t.Send(SC_GAME_START, Start(2)));
  t.host.RunFor(1000);
  EXPECT_EQ(t.dlg->m_wClock[kMe], 1);
  EXPECT_EQ(t.View().m_wClock[t.dlg->SwitchViewChairID(kMe)], 1);
  EXPECT_EQ(t.Played("GAME_WARN"), 1);
  EXPECT_TRUE(t.TakeRequests().empty());
  t.host.RunFor(2000);
  // One request goes out when the clock reaches 0 after two seconds and another a second later,
  // because no game end has arrived in the meantime.
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_GIVE_UP, {}), Data(CS_GIVE_UP, {})}));
  EXPECT_FALSE(t.Board().InputEnabled());
  EXPECT_FALSE(t.View().m_btGiveUp.IsWindowEnabled());
  // The end stops the clocks and starts the player's countdown.
  ASSERT_TRUE(t.Send(SC_GAME_END, tagGameEnd{kOther, {10, -10}}));
  t.host.RunFor(3000);
  // Three more seconds would bring further requests if the clocks were still running.
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_EQ(t.Played("GAME_LOST"), 1);
  EXPECT_TRUE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(t.View().m_ScoreWindow.Entry(0).lScore, -10) << "black's row first";
  const tagScoreEntry& black = t.View().m_ScoreWindow.Entry(0);
  EXPECT_EQ(textcodec::GbkFieldToUtf8(black.szName, sizeof(black.szName)), "玩家");
  const int warned = t.Played("GAME_WARN");
  // The handler is called by hand to reach the edge of the warning: 11 seconds left is silent, 10
  // plays the sound.
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 11, IDI_START_GAME));
  EXPECT_EQ(t.Played("GAME_WARN"), warned);
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 10, IDI_START_GAME));
  EXPECT_EQ(t.Played("GAME_WARN"), warned + 1);
  EXPECT_FALSE(t.dlg->OnSeatTimer(kOther, 0, IDI_START_GAME));
  // A close could be posted but not yet handled; pumping the queue first gives the check below its
  // meaning.
  t.host.Pump();
  ASSERT_NE(t.dlg->GetSafeHwnd(), nullptr) << "another chair's countdown closes nothing";
  t.host.RunFor(30000);
  t.host.Pump();
  EXPECT_EQ(t.dlg->GetSafeHwnd(), nullptr);
}

// Request flags are stored by the chair that asked. The opponent's draw needs the player's answer
// and opens a window, while the player's own regret only keeps its button off.
TEST(RivvelDialog, ASceneWithTheOpponentsDrawRequestReopensItsWindow) {
  ClientHarness t;
  tagScenePlay scene = MovingScene(kOther);
  scene.wRequestFlags[kOther] = REQUEST_DRAW;
  scene.wRequestFlags[kMe] = REQUEST_REGRET;
  ASSERT_TRUE(t.Scene(GS_PLAYING, scene));
  ASSERT_TRUE(t.View().m_DrawRequest.GetSafeHwnd());
  EXPECT_FALSE(t.View().m_RegretRequest.GetSafeHwnd());
  EXPECT_FALSE(t.View().m_btRegret.IsWindowEnabled());
  EXPECT_TRUE(t.View().m_btDraw.IsWindowEnabled());
  // Sixteen seconds outlast the window's wait; it closes itself and sends 0, a refusal.
  t.host.RunFor(16000);
  EXPECT_FALSE(t.View().m_DrawRequest.GetSafeHwnd());
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_DRAW_ANSWER, {0})}));
  // The regret window's own refusal answers the regret.
  ASSERT_TRUE(t.dlg->OnGameCommand(SC_REGRET_REQUEST, nullptr, 0));
  t.host.RunFor(16000);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_REGRET_ANSWER, {0})}));
}

TEST(RivvelDialog, AWatcherSendsNothingAndStaysOpen) {
  ClientHarness t(TwoChairs(true));
  ASSERT_TRUE(t.Scene(GS_FREE, tagSceneFree{kMe}, true));
  ASSERT_TRUE(t.Send(SC_GAME_START, Start()));
  ASSERT_TRUE(t.Send(SC_PLACE_PIECE, Placed(0, 0, kMe, kOther, 9, 8)));
  EXPECT_EQ(t.Board().Cell(0, 0), kColorBlack) << "a watcher sees both sides' steps";
  ASSERT_TRUE(t.dlg->OnGameCommand(SC_REGRET_REQUEST, nullptr, 0));
  ASSERT_TRUE(t.dlg->OnGameCommand(SC_DRAW_REQUEST, nullptr, 0));
  EXPECT_FALSE(t.View().m_RegretRequest.GetSafeHwnd());
  EXPECT_FALSE(t.View().m_DrawRequest.GetSafeHwnd());
  // These messages go straight to the dialog, past the windows and buttons, so its own handlers
  // must hold them back for a watcher.
  t.dlg->SendMessage(IDM_REGRET_ANSWER, 1, 1);
  t.dlg->SendMessage(IDM_DRAW_ANSWER, 1, 1);
  t.dlg->SendMessage(IDM_REGRET);
  t.dlg->OnBoardClick(3, 0);
  t.host.RunFor(700000);  // clocks run out; countdowns would have ended
  ASSERT_TRUE(t.Send(SC_GAME_END, tagGameEnd{kMe, {10, -10}}));
  // In the clock test above a player's dialog closed within 33 seconds of the game's end; 40
  // seconds show that a watcher's does not.
  t.host.RunFor(40000);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_NE(t.dlg->GetSafeHwnd(), nullptr);
  EXPECT_EQ(t.Played("GAME_END"), 1);
}

TEST(RivvelDialog, NumbersOptionSaveAndOptionDialog) {
  ClientHarness t;
  PlayOpening(t);
  t.View().SendMessage(WM_COMMAND, IDM_CMD_NUMBERS);  // the view's command reaches the dialog
  EXPECT_TRUE(t.Board().ShowNumbers());
  EXPECT_EQ(kShowNumbersOption.Read(), 1);
  EXPECT_NE(t.Chat().find("设置为显示棋子手数"), std::string::npos);
  t.dlg->SendMessage(IDM_SHOW_NUMBERS);
  EXPECT_EQ(kShowNumbersOption.Read(), 0);
  EXPECT_NE(t.Chat().find("设置为隐藏棋子手数"), std::string::npos);
  // The table's record: written, read back by the viewer's reader.
  const std::string path = std::filesystem::path(t.profile).parent_path().string() + "/game";
  t.host.AnswerNextFileDialog(path);
  t.dlg->SendMessage(IDM_SAVE_RECORD);
  std::vector<tagStepRecord> steps;
  ASSERT_EQ(ReadRecordFile(path + ".GBM", steps), RecordError::None);
  EXPECT_EQ(steps.size(), 4u);
  EXPECT_NE(t.Chat().find("Rivvel游戏“棋谱记录”保存成功"), std::string::npos);
  t.host.AnswerNextFileDialog(path + "/no/such/folder/game.GBM");
  t.dlg->SendMessage(IDM_SAVE_RECORD);
  ASSERT_FALSE(t.host.MessageBoxes().empty());
  EXPECT_EQ(t.host.MessageBoxes().back().text, "无法创建文件，棋谱保存失败！");
  // The viewer opens on the table's game.
  t.dlg->SendMessage(IDM_OPEN_VIEWER);
  ASSERT_TRUE(t.View().m_RecordViewer.GetSafeHwnd());
  EXPECT_EQ(t.View().m_RecordViewer.Position(), 4u);
  // Options: the music box shows the profile and OK writes it back.
  EXPECT_EQ(kMusicOption.Read(), 1);
  // The answer runs while the dialog is open: it reads the box, clears it and ends with OK, which
  // is the path that stores the choice.
  t.host.AnswerNextModal([](HWND dialog) {
    EXPECT_EQ(::IsDlgButtonChecked(dialog, IDC_BACK_MUSIC), BST_CHECKED);
    ::CheckDlgButton(dialog, IDC_BACK_MUSIC, BST_UNCHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(kMusicOption.Read(), 0);
  t.host.AnswerNextModal([](HWND dialog) {
    EXPECT_EQ(::IsDlgButtonChecked(dialog, IDC_BACK_MUSIC), BST_UNCHECKED);
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
}

}  // namespace
}  // namespace rivvel::apptest
