// The server messages and scenes of Sotterby's game dialog.
#include <cmath>
#include <cstdlib>

#include "common/client/RecordDispatch.h"
#include "sotterby/app/GameClientDlg.h"
#include "win/textcodec.h"

namespace sotterby {

namespace {

// A position from the server lies at most a ball's width outside the play
// area; the record layer lets far more through.
bool NearTable(const CBallTable& table, const tagBallEntry& e) {
  // Both limits are inclusive. A NaN coordinate fails the comparisons and is refused as well.
  return e.dPosX >= -kTwoRadii && e.dPosX <= table.m_nWidth + kTwoRadii && e.dPosY >= -kTwoRadii &&
         e.dPosY <= table.m_nHeight + kTwoRadii;
}

}  // namespace

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  // The generic lambda lets the record's type choose the Handle overload, so a new kind of record
  // needs an overload of its own.
  return common::DispatchRecord(ReadServerMessage(sub, data, size, record), record,
                                [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::Handle(const tagAimRecord& r) {
  CGameClientView& v = m_GameClientView;
  v.m_CueControl.SetPower(static_cast<int>(r.dPowerSwing));
  // The sender measured the offset from its table origin, so adding this view's origin gives a
  // point in this window, whatever its size.
  m_ptOpponentAim = v.Origin() + CPoint(r.nDx, r.nDy);
  Publish();
  return true;
}

bool CGameClientDlg::Handle(const tagShotRecord& r) {
  KillGameTimer(0);
  if (!m_bAllowShot) return true;  // the echo of the player's own shot
  // Cleared so that a repeated record cannot start the shot again; the next completed outcome,
  // cue-ball placement, game start or play scene sets it.
  m_bAllowShot = false;
  SetState(kStateRunning);
  StartShotFrom(r);
  return true;
}

bool CGameClientDlg::Handle(const tagShotOutcome& r) {
  // Positions are checked before anything changes, so a refused message leaves the table as it
  // was. Entries for balls already off the table are skipped, as they are not placed.
  for (int k = 0; k < kTableBalls; ++k)
    if (m_BallTable.m_Balls[k].bOnTable && !NearTable(m_BallTable, r.Balls[k])) return false;
  CGameClientView& v = m_GameClientView;
  CCueControl& cue = v.m_CueControl;
  // The sign marks a foul and is tested below; the texts show the amount without it.
  const int points = std::abs(r.nPoints);
  m_BallTable.m_cbLuckyPocket = kNoLuckyPocket;
  // With the cue ball gone the turn cannot begin: the named seat first has to place it, so the
  // message's score, target and positions are left unused.
  if (!m_BallTable.m_Balls[0].bOnTable) {
    m_BallTable.RemovePottedBall(BALL_CUE);
    if (IsMe(r.cbChair)) {
      SetState(kStatePlacing);
      Message("对手白球进袋，请你重新放置白球！", true);
    } else {
      SetState(kStateIdle);
      Message("白球进袋！", true);
    }
    SetGameTimer(r.cbChair, IDI_PLACE_CUE_BALL, kPlaceSeconds);
    return true;
  }
  ResetShotSettings();
  // For nPoints of -4, practice passes -4, a deduction for the player's own foul, while a match
  // passes 4 to the seat whose turn comes next.
  cue.SetSeatScore(Seat(r.cbChair), m_bPractice ? r.nPoints : points, true);
  cue.SetSeatTarget(Seat(r.cbChair), r.cbTargetValue);
  // One colour comes back per outcome: the balls after it and the rest of
  // the message wait for the next.
  const int due = ColourDueBack(m_BallTable, r.cbTargetValue);
  // A negative due means no colour is missing, and all balls still on the table take the server's
  // positions. If due were 18, balls 0 to 17 would be placed here and ball 18 re-spotted below.
  for (int k = 0; k < (due < 0 ? kTableBalls : due); ++k) {
    tagBall& ball = m_BallTable.m_Balls[k];
    if (ball.bOnTable) ball.PlaceBall(r.Balls[k].dPosX, r.Balls[k].dPosY);
  }
  // The spot where the colour landed is reported to the server. Returning here starts neither a
  // turn nor a countdown and keeps shots barred until the next outcome.
  if (due >= 0) {
    m_BallTable.RespotColour(due);
    const tagBall& ball = m_BallTable.m_Balls[due];
    const tagBallEntry entry{ball.dPosX, ball.dPosY, static_cast<std::uint8_t>(due)};
    Send(BuildRespotBalls({&entry, 1}));
    Publish();
    return true;
  }
  m_bAllowShot = true;
  if (IsMe(r.cbChair)) {
    ActiveGameFrame();
    SetState(kStateOwnTurn);
    // Above zero the shooter scored and goes on, zero passes the turn without points, and below
    // zero a foul was made. The lucky pocket, cleared above, is set again just for a score.
    if (r.nPoints > 0) {
      m_BallTable.m_cbLuckyPocket = r.cbLuckyPocket;
      Messagef(r.cbLuckyBonus ? "击中幸运星，获得额外奖励，继续击球，得 %d 分！" : "继续击球，得 %d 分！", points);
    } else if (r.nPoints == 0) {
      Message("轮到你击球！", true);
    } else if (m_bPractice) {
      Messagef("击球错误，扣 %d 分！", points);
    } else {
      Messagef("对方击球错误，轮到你击球，得 %d 分！", points);
      // Letting the opponent play again is offered after a foul in a match, not after a plain
      // miss; OnShoot withdraws it.
      v.m_btLetPlay.EnableWindow(TRUE);
    }
  } else {
    // Watchers take this branch too, because IsMe is false for them even at the shooter's chair.
    SetState(kStateOtherTurn);
    if (r.nPoints == 0) {
      Message("轮到其他玩家击球！");
    } else if (r.nPoints > 0) {
      m_BallTable.m_cbLuckyPocket = r.cbLuckyPocket;
      Messagef(r.cbLuckyBonus ? "其他玩家击中幸运星，获得额外奖励，继续击球，得 %d 分！"
                              : "其他玩家继续击球，对方得 %d 分！",
               points);
    } else {
      Messagef("击球错误，轮到其他玩家击球，对方得 %d 分！", points);
    }
  }
  m_cbTargetValue = r.cbTargetValue;
  // The countdown runs for the shooting seat on each client, but OnSeatTimer acts on it just for
  // the player who sits there.
  SetGameTimer(r.cbChair, IDI_SHOT, kShotSeconds);
  Publish();
  return true;
}

bool CGameClientDlg::Handle(const tagCueBallPotted& r) {
  CCueControl& cue = m_GameClientView.m_CueControl;
  const int points = std::abs(r.nPoints);
  ResetShotSettings();
  m_BallTable.RemovePottedBall(BALL_CUE);
  m_BallTable.m_cbLuckyPocket = kNoLuckyPocket;
  // In practice the player who potted the cue ball also places it, whichever chair the message
  // names; a watcher never gets to place.
  if (!IsLookonMode() && (r.cbChair == Me() || m_bPractice)) {
    SetState(kStatePlacing);
    if (m_bPractice && points == 0)
      Message("白球进袋，请你重新放置白球！");
    else if (m_bPractice)
      Messagef("白球进袋，扣 %d 分，请你重新放置白球！", points);
    else
      Messagef("对手白球进袋，得 %d 分，请你重新放置白球！", points);
    SetGameTimer(Me(), IDI_PLACE_CUE_BALL, kPlaceSeconds);
    // For 4 points practice passes -4 for the own seat, while a match passes 4, since there the
    // placing player gains from the opponent's foul.
    cue.SetSeatScore(Seat(Me()), m_bPractice ? -points : points, true);
  } else {
    SetState(kStateIdle);
    if (points == 0)
      Message("误进白球！");
    else
      Messagef("误进白球，对方得 %d 分！", points);
    // The seat after this one does the placing, wrapping round at the last chair.
    const WORD other = static_cast<WORD>((Me() + 1) % GAME_PLAYER);
    SetGameTimer(other, IDI_PLACE_CUE_BALL, kPlaceSeconds);
    cue.SetSeatScore(Seat(other), points, true);
  }
  Publish();
  return true;
}

bool CGameClientDlg::Handle(const tagCueBallPlaced& r) {
  // Ball 0 is checked even when it is off the table, because it is about to be put back. The
  // others matter just while they are on it.
  for (int k = 0; k < kTableBalls; ++k)
    if ((k == 0 || m_BallTable.m_Balls[k].bOnTable) && !NearTable(m_BallTable, r.Balls[k])) return false;
  CGameClientView& v = m_GameClientView;
  m_BallTable.m_Balls[0].PlaceBall(r.Balls[0].dPosX, r.Balls[0].dPosY);
  ResetShotSettings();
  m_BallTable.m_cbLuckyPocket = kNoLuckyPocket;
  v.m_CueControl.SetSeatTarget(Seat(r.cbChair), r.cbTargetValue);
  for (int k = 1; k < kTableBalls; ++k) {
    tagBall& ball = m_BallTable.m_Balls[k];
    // Potted balls are passed over, so the position list cannot bring them back.
    if (ball.bOnTable) ball.PlaceBall(r.Balls[k].dPosX, r.Balls[k].dPosY);
  }
  m_bAllowShot = true;
  if (IsMe(r.cbChair)) {
    SetState(kStateOwnTurn);
    // In a match a cue-ball placement gives the incoming player the choice to let the other play;
    // OnShoot disables the button again.
    if (!m_bPractice) v.m_btLetPlay.EnableWindow(TRUE);
    Message("轮到你击球！");
  } else {
    SetState(kStateOtherTurn);
    Message("轮到对手击球！");
  }
  SetGameTimer(r.cbChair, IDI_SHOT, kShotSeconds);
  Publish();
  return true;
}

bool CGameClientDlg::Handle(const tagFoulBalls& r) {
  const int points = std::abs(static_cast<int>(r.cPoints));
  // The announce flag controls the text and the let-play button; the balls below are handled
  // either way, for watchers too.
  if (!IsLookonMode() && r.cbAnnounce) {
    if (r.cbChair == Me()) {
      if (m_bPractice) {
        Messagef("误进球，扣 %d 分！", points);
      } else {
        Messagef("其他玩家误进球，得 %d 分！", points);
        m_GameClientView.m_btLetPlay.EnableWindow(TRUE);
      }
    } else {
      Messagef(m_bPractice ? "误进球，扣 %d 分！" : "自己误进球，对方得 %d 分！", points);
    }
  }
  m_BallTable.m_cbLuckyPocket = kNoLuckyPocket;
  tagBallEntry placed[kTableBalls] = {};
  std::size_t count = 0;
  for (int i = 0; i < r.cbCount; ++i) {
    const int index = r.cbBallIndex[i];
    // The ball leaves the potted list before it is re-spotted. For indices 0 and 17, ball 0 is
    // just removed, as placing it is a separate step, while ball 17 goes back on the table and
    // becomes the one entry in the reply.
    m_BallTable.RemovePottedBall(m_BallTable.m_Balls[index].cbBallValue);
    if (index == 0) continue;
    if (index >= 16) {
      m_BallTable.RespotColour(index);
      if (count < kTableBalls)
        placed[count++] = {m_BallTable.m_Balls[index].dPosX, m_BallTable.m_Balls[index].dPosY,
                           static_cast<std::uint8_t>(index)};
      continue;
    }
    ::MessageBox(GetSafeHwnd(), "出现错误!", kTitle, MB_OK);
    char text[64];
    std::snprintf(text, sizeof(text), "误进球的索引是：%d", index);
    ::MessageBox(GetSafeHwnd(), text, kTitle, MB_OK);
  }
  // The reply goes out even when no colour was put back, then with a count of zero.
  Send(BuildRespotBalls({placed, count}));
  Publish();
  return true;
}

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CGameClientView& v = m_GameClientView;
  CCueControl& cue = v.m_CueControl;
  SetGameStatus(GS_FREE);
  KillGameTimer(0);
  if (r.cbReason == END_LAST_BLACK) cue.SetSeatScore(Seat(r.cbBlackChair), m_BallTable.m_nLuckyHit ? 12 : 7, true);
  // A chair outside the table is read as 0, which keeps both indices into nScore in range.
  const WORD me = Me() < GAME_PLAYER ? Me() : 0;
  const WORD other = static_cast<WORD>((me + 1) % GAME_PLAYER);
  if (!m_bPractice) {
    v.m_ScoreWnd.Clear();
    const WORD chairs[2] = {me, other};
    for (int line = 0; line < 2; ++line) {
      const tagUserData* user = GetUserData(chairs[line]);
      // The buffer is one byte longer than the copy and starts zeroed, so the name ends properly
      // even if it fills NAME_LEN. A missing user leaves an empty name.
      char name[NAME_LEN + 1] = {};
      if (user) std::memcpy(name, user->szName, NAME_LEN);
      v.m_ScoreWnd.SetName(line, name);
      v.m_ScoreWnd.SetScore(line, r.nScore[chairs[line]]);
    }
    if (r.nScore[me] > r.nScore[other]) {
      if (r.cbReason == END_GIVE_UP) {
        InsertGeneralString("游戏结束，对方认输", RGB(250, 0, 0), true);
        Message("对方认输！");
      }
      Sound("GAME_WIN");
    } else {
      Sound("GAME_LOST");
    }
  }
  v.m_ScoreWnd.ShowWindow(SW_SHOW);
  // The start button returns just for the player in the chair that the server names.
  if (IsMe(r.cbStartChair)) v.m_btStart.ShowWindow(SW_SHOW);
  m_BallTable.ResetBalls();
  ResetShotSettings();
  cue.SetSeatTarget(0, TARGET_NONE);
  cue.SetSeatTarget(1, TARGET_NONE);
  m_BallTable.m_nPottedInShot = 0;
  SetState(kStateIdle);
  // Practice mode comes back until the next game start says otherwise. It is set this late because
  // the score window above still depends on the mode of the game that ended.
  m_bPractice = true;
  cue.SetPractice(true);
  if (!IsLookonMode()) {
    ActiveGameFrame();
    v.m_btOfferDraw.EnableWindow(FALSE);
  }
  Publish();
  return true;
}

bool CGameClientDlg::Handle(const tagDrawOffer&) {
  if (IsLookonMode()) return true;
  // The flag lets OnShoot answer the offer by itself: a shot made before the dialog is answered
  // sends the refusal.
  m_bDrawOfferOpen = true;
  m_GameClientView.m_PeaceDlg.ShowWindow(SW_SHOW);
  return true;
}

bool CGameClientDlg::Handle(const tagDrawRefused&) {
  if (!IsLookonMode()) InsertGeneralString("继续游戏，对方不同意求和", RGB(250, 0, 0), true);
  return true;
}

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CGameClientView& v = m_GameClientView;
  CCueControl& cue = v.m_CueControl;
  cue.SetSeatScore(0, 0, false);
  cue.SetSeatScore(1, 0, false);
  const bool watching = IsLookonMode();
  m_BallTable.ResetBalls();
  m_bDrawOfferOpen = false;
  m_BallTable.m_cbLuckyPocket = kNoLuckyPocket;
  SetState(kStateIdle);
  ResetShotSettings();
  // Both targets are cleared first, so none from the last game stays beside the opening player's
  // red.
  cue.SetSeatTarget(0, TARGET_NONE);
  cue.SetSeatTarget(1, TARGET_NONE);
  cue.SetSeatTarget(Seat(r.cbFirstChair), TARGET_RED);
  m_BallTable.m_nPottedInShot = 0;
  m_bPractice = r.cbPractice != 0;
  cue.SetPractice(m_bPractice);
  v.m_ScoreWnd.ShowWindow(SW_HIDE);
  // Allows the first shot record from the other side to run; if this player opens, OnShoot clears
  // it again.
  m_bAllowShot = true;
  // In practice there is no opponent to concede to or agree a draw with, so these buttons and the
  // game status are left alone.
  if (!m_bPractice) {
    v.m_btGiveUp.EnableWindow(TRUE);
    v.m_btOfferDraw.EnableWindow(TRUE);
    SetGameStatus(GS_PLAYING);
  }
  if (!watching && r.cbFirstChair == Me()) {
    SetState(kStateOwnTurn);
    Message("游戏开始了，请你先击球！");
    ActiveGameFrame();
  } else {
    SetState(kStateOtherTurn);
    Message("游戏开始了， 先由其他玩家击球！");
  }
  SetGameTimer(r.cbFirstChair, IDI_SHOT, kShotSeconds);
  cue.Invalidate(FALSE);
  Sound("GAME_BEGIN");
  Publish();
  return true;
}

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  const ReadResult read = ReadScene(status, data, size, record);
  // An ignored scene counts as handled and changes nothing; any other failed read is reported as
  // false.
  if (read == ReadResult::Ignored) return true;
  if (read != ReadResult::Ok) return false;
  if (const auto* play = std::get_if<tagScenePlay>(&record)) return OnScenePlay(*play, watching);
  // Any scene but one in play shows a fresh rack, and a player, not a watcher, gets the start
  // button.
  m_BallTable.ResetBalls();
  if (!watching) m_GameClientView.m_btStart.ShowWindow(SW_SHOW);
  Publish();
  return true;
}

bool CGameClientDlg::OnScenePlay(const tagScenePlay& r, bool watching) {
  // The scene says itself which balls are on the table, so its flags, not this table's, choose the
  // positions to check before anything is changed.
  for (int k = 0; k < kTableBalls; ++k)
    if (r.cbOnTable[k] && !NearTable(m_BallTable, r.Balls[k])) return false;
  CGameClientView& v = m_GameClientView;
  CCueControl& cue = v.m_CueControl;
  m_bPractice = false;
  cue.SetPractice(false);
  m_bAllowShot = true;
  m_BallTable.ResetBalls();
  // A watcher starts as if another player were shooting, a seated player as idle; the turn
  // handling at the end may replace either state.
  SetState(kStateOtherTurn);
  if (!watching) {
    v.m_btGiveUp.EnableWindow(TRUE);
    v.m_btOfferDraw.EnableWindow(TRUE);
    SetState(kStateIdle);
  }
  ResetShotSettings();
  // ResetBalls has just racked the full set, so each ball is either moved to its saved position or
  // handed to the potted balls.
  for (int k = 0; k < kTableBalls; ++k) {
    tagBall& ball = m_BallTable.m_Balls[k];
    if (!r.cbOnTable[k]) {
      m_BallTable.AddPottedBall(ball);
      continue;
    }
    ball.PlaceBall(r.Balls[k].dPosX, r.Balls[k].dPosY);
  }
  m_cbTargetValue = r.cbTargetValue;
  cue.SetSeatTarget(Seat(r.cbChair), r.cbTargetValue);
  // nScore is indexed by chair, while the cue control counts seats as this player sees them; Seat
  // translates between the two.
  cue.SetSeatScore(Seat(0), r.nScore[0], false);
  cue.SetSeatScore(Seat(1), r.nScore[1], false);
  m_BallTable.m_cbLuckyPocket = r.cbLuckyPocket;
  // Joining on the own turn resumes at the step the game had reached, placing or shooting, with a
  // full countdown for it. On another player's turn no countdown starts here.
  if (r.cbChair == Me() && !watching) {
    if (r.cbPlaceCueBall) {
      Message("对手白球进袋，请你重新放置白球！");
      SetGameTimer(Me(), IDI_PLACE_CUE_BALL, kPlaceSeconds);
      SetState(kStatePlacing);
    } else {
      SetState(kStateOwnTurn);
      Message("请击球！");
      SetGameTimer(Me(), IDI_SHOT, kShotSeconds);
    }
  } else if (r.cbPlaceCueBall) {
    Message("白球进袋，其他玩家放置白球！");
    SetState(kStateIdle);
  }
  SetGameStatus(GS_PLAYING);
  Publish();
  return true;
}

}  // namespace sotterby
