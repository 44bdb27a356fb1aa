// The server messages and scenes of Joskar's game dialog.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/client/RecordDispatch.h"
#include "joskar/app/GameClientDlg.h"
#include "win/textcodec.h"

namespace joskar {

namespace {

// Gives an empty string for a null user, so callers can format an absent chair's name without a
// test. The name field is an array of fixed size, so sizeof passes its whole length to the
// conversion.
std::string NameOf(const tagUserData* user) {
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : std::string();
}

}  // namespace

// Parses the raw bytes into a typed record first, then picks the handler at compile time from the
// record's type. The final return false answers for a type without a branch, so a new message
// needs a line here as well as its handler.
bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this, sub](const auto& r) -> bool {
    using T = std::decay_t<decltype(r)>;
    if constexpr (std::is_same_v<T, CMD_S_Trustee>) return OnSubTrustee(r);
    if constexpr (std::is_same_v<T, CMD_S_GameStart>) return OnSubGameStart(r);
    if constexpr (std::is_same_v<T, CMD_S_CallScore>) return OnSubCallScore(r);
    if constexpr (std::is_same_v<T, CMD_S_BankerInfo>) return OnSubBankerInfo(r);
    if constexpr (std::is_same_v<T, CMD_S_OutCard>) return OnSubOutCard(r);
    if constexpr (std::is_same_v<T, CMD_S_PassCard>) return OnSubPassCard(r);
    if constexpr (std::is_same_v<T, CMD_S_GameEnd>) return OnSubGameEnd(r);
    // CMD_S_ShowCard and CMD_S_ShowCardNow share one handler. The flag tells it whether to redraw
    // the hand at once: true for the sub-command SC_SHOW_CARD_NOW and for the second type whatever
    // its sub-command.
    if constexpr (std::is_same_v<T, CMD_S_ShowCard>) return OnSubShowCard(r, sub == SC_SHOW_CARD_NOW);
    if constexpr (std::is_same_v<T, CMD_S_ShowCardNow>) return OnSubShowCard(r, true);
    if constexpr (std::is_same_v<T, CMD_S_RobBanker>) return OnSubRobBanker(r);
    if constexpr (std::is_same_v<T, CMD_S_Double>) return OnSubDouble(r);
    return false;
  });
}

// Restores the table for someone who joins or returns. The status byte selects the record layout,
// and the record's type then selects the scene handler.
bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  // The status changes only after a successful read, so a record that fails to parse leaves the
  // old status standing. It is set before the dispatch, so the scene handler already runs under
  // the new status.
  if (result == ReadResult::Ok) SetGameStatus(status);
  return common::DispatchRecord(result, record, [this, watching](const auto& r) -> bool {
    using T = std::decay_t<decltype(r)>;
    if constexpr (std::is_same_v<T, tagStatusFree>) return OnSceneFree(r, watching);
    if constexpr (std::is_same_v<T, tagStatusCall>) return OnSceneCall(r, watching);
    if constexpr (std::is_same_v<T, tagStatusRob>) return OnSceneRob(r, watching);
    if constexpr (std::is_same_v<T, tagStatusDouble>) return OnSceneDouble(r, watching);
    if constexpr (std::is_same_v<T, tagStatusPlay>) return OnScenePlay(r, watching);
    return false;
  });
}

// ---- scenes ------------------------------------------------------------------------------

// The base values come by value: a scene's packed record may hold them at
// any address.
void CGameClientDlg::SceneCommon(std::int32_t base0, std::int32_t base1, WORD times, const tagHistoryScores& scores,
                                 const BYTE trustee[3], bool watching) {
  // The part of the restore shared by the scene handlers: base values, multiple, score history,
  // trustee marks and the tools a watcher may not use. Each scene calls it first, then fills in
  // its own cards and turn.
  CGameClientView& v = m_GameClientView;
  v.SetBaseValues(base0, base1);
  m_wTimes = times;
  v.SetTimes(times);
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    // The scores are written into the entry held by m_HistoryScore and the view is given a pointer
    // to that entry, not a copy of its own making. A chair without an entry is skipped.
    if (doudizhu::tagHistoryScore* entry = m_HistoryScore.GetHistoryScore(c)) {
      entry->lTurnScore = scores.lLastScore[c];
      entry->lCollectScore = scores.lTotalScore[c];
      v.SetHistory(View(c), entry);
    }
  }
  v.m_btPanel.ShowWindow(SW_SHOW);
  if (watching) {
    v.m_btTrusteeOn.ShowWindow(SW_HIDE);
    v.m_btTrusteeOff.ShowWindow(SW_HIDE);
    v.m_btSort.EnableWindow(FALSE);
  } else {
    v.m_btSort.EnableWindow(TRUE);
  }
  // The free scene passes null because it has no trustee flags to restore. For a seated player
  // whose own flag is set, the local trustee mode is started again, unless m_bTrustee says it is
  // already running.
  if (trustee) {
    for (WORD c = 0; c < GAME_PLAYER; ++c) v.SetTrustee(View(c), trustee[c] != 0);
    if (!watching && Me() < GAME_PLAYER && trustee[Me()] && !m_bTrustee) StartTrustee(true, true);
  }
}

// Between games the multiple is 1. A watcher gets the common state and nothing to press.
bool CGameClientDlg::OnSceneFree(const tagStatusFree& r, bool watching) {
  SceneCommon(r.lBaseValue[0], r.lBaseValue[1], 1, r.Scores, nullptr, watching);
  if (watching) return true;
  CGameClientView& v = m_GameClientView;
  // At a match table the player is started at once, without the start buttons or their countdown.
  if (IsMatchTable()) {
    OnStart();
    return true;
  }
  v.m_btStart.ShowWindow(SW_SHOW);
  v.m_btStart.SetFocus();
  v.m_btStartShown.ShowWindow(SW_SHOW);
  v.m_btSwitchTable.ShowWindow(SW_HIDE);
  v.m_btLeave.ShowWindow(SW_HIDE);
  SetSeatCountdown(Me(), IDI_START_GAME, kCountdown);
  return true;
}

// Restores the hands for the call and rob scenes, where each chair still holds DEAL_CARDS cards.
// It also sets m_wCurrentUser, which both callers read straight afterwards to decide on buttons
// and countdown, so it must run before those steps.
void CGameClientDlg::RestoreCallRound(const tagCallRound& round, const BYTE shown[GAME_PLAYER], bool watching) {
  CGameClientView& v = m_GameClientView;
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    m_cbCardCount[c] = DEAL_CARDS;
    m_cbShown[c] = shown[c];
    v.SetShownMark(View(c), m_cbShown[c] != 0);
    v.SetCallState(View(c), round.cbCallState[c]);
    // The cards of chair Me() live in m_cbHandCards with their count in m_cbHandCount, those of
    // the other chairs in m_cbSeatCards. Code that changes a hand has to follow the same split.
    if (c == Me()) {
      m_cbHandCount = DEAL_CARDS;
      std::memcpy(m_cbHandCards, round.cbCardData[c], DEAL_CARDS);
    } else {
      std::memcpy(m_cbSeatCards[c], round.cbCardData[c], DEAL_CARDS);
    }
    SortHand(c);
  }
  v.m_HandCards[kMeSeat].SetSelectable(!watching);
  m_wCurrentUser = round.wCurrentChair;
}

// The call buttons appear only on the player's own turn and depend on the highest call so far, but
// the countdown runs for whichever chair is to call.
bool CGameClientDlg::OnSceneCall(const tagStatusCall& r, bool watching) {
  SceneCommon(r.Round.lBaseValue[0], r.Round.lBaseValue[1], r.Round.wTimes, r.Scores, r.Round.cbTrustee, watching);
  RestoreCallRound(r.Round, r.cbShowCard, watching);
  if (IsMe(m_wCurrentUser)) ShowCallButtons(r.cbHighestScore);
  SetSeatCountdown(m_wCurrentUser, IDI_CALL_SCORE, kCountdown);
  return true;
}

// Same restore as the call scene, with the rob buttons and the rob timer in place of the call
// ones.
bool CGameClientDlg::OnSceneRob(const tagStatusRob& r, bool watching) {
  SceneCommon(r.Round.lBaseValue[0], r.Round.lBaseValue[1], r.Round.wTimes, r.Scores, r.Round.cbTrustee, watching);
  RestoreCallRound(r.Round, r.cbShowCard, watching);
  if (IsMe(m_wCurrentUser)) {
    m_GameClientView.m_btRob.ShowWindow(SW_SHOW);
    m_GameClientView.m_btNoRob.ShowWindow(SW_SHOW);
  }
  SetSeatCountdown(m_wCurrentUser, IDI_ROB_BANKER, kCountdown);
  return true;
}

// Not numbered work for one scene: the doubling and play scenes both come here once a banker
// exists. The callers supply the counts, which must be final, since they set how many bytes are
// copied from each row.
void CGameClientDlg::RestoreBankerHands(WORD banker, BYTE call, const BYTE counts[GAME_PLAYER],
                                        const BYTE shown[GAME_PLAYER], const BYTE doubles[GAME_PLAYER],
                                        const doudizhu::HandRows& cards, const BYTE back[3], BYTE wild,
                                        bool watching) {
  CGameClientView& v = m_GameClientView;
  m_wBankerUser = banker;
  v.SetBanker(View(m_wBankerUser), call);
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    m_cbCardCount[c] = counts[c];
    m_cbShown[c] = shown[c];
    m_cbDoubleState[c] = doubles[c];
    v.SetShownMark(View(c), m_cbShown[c] != 0);
    v.SetDoubleMark(View(c), m_cbDoubleState[c]);
    if (c == Me()) {
      m_cbHandCount = m_cbCardCount[c];
      std::memcpy(m_cbHandCards, cards[c], m_cbHandCount);
    } else {
      std::memcpy(m_cbSeatCards[c], cards[c], m_cbCardCount[c]);
    }
  }
  // The back cards are public once there is a banker, so they are laid face up here.
  v.m_BackCards.SetCards(back, 3);
  v.m_BackCards.SetFaceUp(true);
  RestoreWild(wild);
  // Sorting is a second loop because it waits for the wild card to be restored and for all the
  // hands to be in place.
  for (WORD c = 0; c < GAME_PLAYER; ++c) SortHand(c);
  v.m_HandCards[kMeSeat].SetSelectable(!watching);
}

// This record carries no card counts, so they are derived: nobody has played yet, so the banker
// holds kMaxHandCards and the others DEAL_CARDS. The banker's call is passed as 0.
bool CGameClientDlg::OnSceneDouble(const tagStatusDouble& r, bool watching) {
  SceneCommon(r.lBaseValue[0], r.lBaseValue[1], r.wTimes, r.Scores, r.cbTrustee, watching);
  CGameClientView& v = m_GameClientView;
  BYTE counts[GAME_PLAYER];
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    counts[c] = c == r.wBankerChair ? kMaxHandCards : DEAL_CARDS;
    m_cbMayDouble[c] = r.cbCanDouble[c];
  }
  RestoreBankerHands(r.wBankerChair, 0, counts, r.cbShowCard, r.cbDoubleState, r.cbCardData, r.cbBackCard,
                     r.cbWildCard, watching);
  m_bDoubleRound = true;
  m_wCurrentUser = r.wCurrentChair;
  // The buttons need both the turn and the right to double. The countdown below runs even when the
  // chair to answer is another one.
  if (IsMe(m_wCurrentUser) && m_cbMayDouble[m_wCurrentUser] == 1) {
    v.m_btDouble.ShowWindow(SW_SHOW);
    v.m_btNoDouble.ShowWindow(SW_SHOW);
  }
  SetSeatCountdown(m_wCurrentUser, IDI_DOUBLE, kCountdown);
  return true;
}

// Rebuilds the hands first and then the hand lying on the table, because the player's buttons
// depend on whether there is something to beat.
bool CGameClientDlg::OnScenePlay(const tagStatusPlay& r, bool watching) {
  SceneCommon(r.lBaseValue[0], r.lBaseValue[1], r.wTimes, r.Scores, r.cbTrustee, watching);
  CGameClientView& v = m_GameClientView;
  RestoreBankerHands(r.wBankerChair, r.cbBankerCall, r.cbCardCount, r.cbShowCard, r.cbDoubleState, r.cbCardData,
                     r.cbBackCard, r.cbWildCard, watching);
  // The table's hand and the type it was played as.
  m_cbTableCount = r.cbTurnCardCount;
  std::memcpy(m_cbTableCards, r.cbTurnCardData, m_cbTableCount);
  // An empty table is count 0 with mask 0. Otherwise the type mask is worked out from the cards,
  // and MaskToCards then fills m_cbTableConcrete, which later searches for a beating hand take as
  // input.
  m_dwTableMask = m_cbTableCount ? TypeMaskOf(m_cbTableCards, m_cbTableCount) : 0;
  if (m_cbTableCount)
    m_GameRules.MaskToCards(m_dwTableMask, m_cbTableCards, m_cbTableCount, m_cbTableConcrete);
  if (m_cbTableCount && r.wTurnChair < GAME_PLAYER) Played(r.wTurnChair).SetCards(m_cbTableCards, m_cbTableCount);
  m_wCurrentUser = r.wCurrentChair;
  if (IsMe(m_wCurrentUser)) {
    // The first argument says whether there is a hand to beat: false means the player leads.
    ShowPlayButtons(m_cbTableCount > 0, true);
    // A full hand of kMaxHandCards means this player has not played a card yet, so he may still
    // show his hand with the first play.
    if (m_cbHandCount == kMaxHandCards && !m_cbShown[Me()]) v.m_btShowAtPlay.ShowWindow(SW_SHOW);
  }
  SetSeatCountdown(m_wCurrentUser, IDI_OUT_CARD, kCountdown);
  return true;
}

// ---- messages ----------------------------------------------------------------------------

bool CGameClientDlg::OnSubTrustee(const CMD_S_Trustee& r) {
  m_GameClientView.SetTrustee(View(r.wChairID), r.cbTrustee != 0);
  // The player's own change is not announced to him. A watcher gets the line for the watched chair
  // too, since that chair is also Me() for him.
  if (r.wChairID != Me() || IsLookonMode()) {
    char line[96];
    std::snprintf(line, sizeof(line), r.cbTrustee ? "[ %s ] 玩家选择了托管" : "[ %s ] 玩家取消了托管",
                  NameOf(GetUserData(r.wChairID)).c_str());
    InsertSystemString(line);
  }
  return true;
}

// Clears what the last game left on the table, stores the new hands and starts the deal animation.
// The full hands are known from here on, but the card controls start empty and the IDI_DEAL timer
// takes over.
bool CGameClientDlg::OnSubGameStart(const CMD_S_GameStart& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(0);
  v.m_ScoreView.ShowWindow(SW_HIDE);
  HideGameButtons();
  m_cbWildCard = r.cbWildCard;
  m_GameRules.SetWildCard(0);  // the wild shows with the banker
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    m_cbCardCount[c] = DEAL_CARDS;
    m_cbShown[c] = r.cbShowCard[c];
    v.SetShownMark(View(c), m_cbShown[c] != 0);
    std::memcpy(m_cbDealBuffer[c], r.cbCardData[c], DEAL_CARDS);
    if (c == Me()) {
      m_cbHandCount = DEAL_CARDS;
      std::memcpy(m_cbHandCards, r.cbCardData[c], DEAL_CARDS);
    } else {
      std::memcpy(m_cbSeatCards[c], r.cbCardData[c], DEAL_CARDS);
    }
    // Each control is emptied before its face is set: the own hand is face up if MayWatchCards
    // allows it, another chair's only if that chair has shown its cards.
    Hand(c).SetCards(nullptr, 0);
    Hand(c).SetFaceUp(c == Me() ? MayWatchCards() : m_cbShown[c] != 0);
  }
  m_wTimes = r.wTimes;
  v.SetTimes(m_wTimes);
  v.SetBaseValues(r.lBaseValue[0], r.lBaseValue[1]);
  for (WORD c = 0; c < GAME_PLAYER; ++c) v.SetHistory(View(c), m_HistoryScore.GetHistoryScore(c));
  m_wFirstCaller = m_wCurrentUser = r.wFirstCaller;
  v.SetCallState(-1, 0);
  v.SetPassMark(-1, false);
  v.SetBanker(kNoSeat, 0);
  v.SetWildPanel(false, 0);
  v.SetWildCard(0, 0);
  ClearPlayed();
  // Three zero bytes, face down, stand in for the back cards until the banker is known.
  const BYTE backs[3] = {0, 0, 0};
  v.m_BackCards.SetCards(backs, 3);
  v.m_BackCards.SetFaceUp(false);
  v.m_HandCards[kMeSeat].SetSelectable(false);
  // The player may still show his cards while they are dealt.
  if (!IsLookonMode() && Me() < GAME_PLAYER && !m_cbShown[Me()]) v.m_btShowNow.ShowWindow(SW_SHOW);
  // These two counters describe the deal in progress. Handlers for later messages test them to
  // find out whether the deal must be completed first, so they have to be set before the timer
  // starts.
  m_cbDealShown = 0;
  m_cbDealRemaining = DEAL_CARDS;
  SetGameStatus(GS_CALL);
  SetTimer(IDI_DEAL, kDealTick, nullptr);
  return true;
}

// Records one chair's answer to the call and passes the turn to the next chair.
bool CGameClientDlg::OnSubCallScore(const CMD_S_CallScore& r) {
  // The message may arrive while cards are still being dealt. The deal is then completed at once,
  // before any call buttons appear, and m_cbDealShown is cleared so that it does not trigger this
  // branch again.
  if (m_cbDealRemaining > 0 || m_cbDealShown > 0) {
    FinishDeal();
    m_cbDealShown = 0;
  }
  CGameClientView& v = m_GameClientView;
  KillGameTimer(IDI_CALL_SCORE);
  m_wCurrentUser = r.wNextChair;
  if (IsMe(r.wNextChair)) ShowCallButtons(r.cbHighestScore);
  // An answer of 3 is a call and anything else a refusal, matching the view's buttons, which send
  // 3 and 255. For example 255 gives call state 1 and VOICE_NO_CALL, while 3 gives state 2 and
  // VOICE_CALL.
  const bool called = r.cbAnswer == 3;
  v.SetCallState(View(r.wCallChair), called ? 2 : 1);
  PlayVoice(r.wCallChair, nullptr, 0, called ? VOICE_CALL : VOICE_NO_CALL);
  SetSeatCountdown(r.wNextChair, IDI_CALL_SCORE, kCountdown);
  return true;
}

// Moves the game from calling to robbing, so both the call buttons and the call timer are cleared,
// whichever of the two stages the table was in.
bool CGameClientDlg::OnSubRobBanker(const CMD_S_RobBanker& r) {
  CGameClientView& v = m_GameClientView;
  v.m_btCallThree.ShowWindow(SW_HIDE);
  v.m_btCallNone.ShowWindow(SW_HIDE);
  m_wTimes = r.wTimes;
  v.SetTimes(m_wTimes);
  KillGameTimer(IDI_CALL_SCORE);
  KillGameTimer(IDI_ROB_BANKER);
  SetGameStatus(GS_ROB);
  m_wCurrentUser = r.wNextChair;
  if (IsMe(r.wNextChair)) {
    ActiveGameFrame();
    v.m_btRob.ShowWindow(SW_SHOW);
    v.m_btNoRob.ShowWindow(SW_SHOW);
  }
  // With cbNoVoice at 1 there is no answer to report: both mark and voice are skipped and only the
  // turn moves. Otherwise kind 2 gives call state 4, robbed, and any other kind state 3, declined;
  // 1 and 2 belong to the calls.
  if (r.cbNoVoice != 1) {
    const bool robbed = r.cbKind == 2;
    v.SetCallState(View(r.wAnswerChair), robbed ? 4 : 3);
    PlayVoice(r.wAnswerChair, nullptr, 0, robbed ? VOICE_ROB : VOICE_NO_ROB);
  }
  SetSeatCountdown(r.wNextChair, IDI_ROB_BANKER, kCountdown);
  return true;
}

// Ends the bidding: the banker takes the back cards and the game goes on to doubling or to play.
// No doubling or play buttons are shown here and no seat countdown starts; the handler ends by
// starting the IDI_WILD timer.
bool CGameClientDlg::OnSubBankerInfo(const CMD_S_BankerInfo& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(IDI_ROB_BANKER);
  // A deal still running is completed before the back cards join the banker's hand.
  if (m_cbDealRemaining > 0 || m_cbDealShown > 0) {
    FinishDeal();
    m_cbDealShown = 0;
  }
  m_cbTableCount = 0;
  m_dwTableMask = 0;
  std::memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
  m_wCurrentUser = r.wFirstChair;
  v.m_ScoreView.ShowWindow(SW_HIDE);
  v.m_btCallThree.ShowWindow(SW_HIDE);
  v.m_btCallNone.ShowWindow(SW_HIDE);
  v.m_btRob.ShowWindow(SW_HIDE);
  v.m_btNoRob.ShowWindow(SW_HIDE);
  v.SetCallState(-1, 0);
  m_wBankerUser = r.wBankerChair;
  m_cbCardCount[m_wBankerUser] = kMaxHandCards;
  m_wTimes = r.wTimes;
  v.SetTimes(m_wTimes);
  v.m_BackCards.SetCards(r.cbBackCard, 3);
  v.m_BackCards.SetFaceUp(true);
  // The three back cards are appended after the DEAL_CARDS already held, in whichever array holds
  // the banker's hand, and only then is that hand sorted. Sorting earlier would leave them at the
  // end.
  if (m_wBankerUser == Me()) {
    std::memcpy(m_cbHandCards + DEAL_CARDS, r.cbBackCard, 3);
    m_cbHandCount = kMaxHandCards;
  } else {
    std::memcpy(m_cbSeatCards[m_wBankerUser] + DEAL_CARDS, r.cbBackCard, 3);
  }
  SortHand(m_wBankerUser);
  v.SetBanker(View(m_wBankerUser), r.cbBankerCall);
  std::memcpy(m_cbMayDouble, r.cbCanDouble, sizeof(m_cbMayDouble));
  m_bDoubleRound = r.cbDoubleRound != 0;
  SetGameStatus(m_bDoubleRound ? GS_DOUBLE : GS_PLAYING);
  if (r.cbNoVoice != 1) PlayVoice(r.wFirstChair, nullptr, 0, r.cbLastRob == 2 ? VOICE_ROB : VOICE_NO_ROB);
  m_cbWildTicks = 0;
  SetTimer(IDI_WILD, kWildTick, nullptr);
  return true;
}

// Marks one chair's answer, then either asks the next chair or, when the next chair is
// INVALID_CHAIR, closes the round and gives the banker the lead.
bool CGameClientDlg::OnSubDouble(const CMD_S_Double& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(IDI_DOUBLE);
  const WORD next = r.wNextChair;
  // The bound test keeps INVALID_CHAIR from being used as an index.
  if (next < GAME_PLAYER) m_cbMayDouble[next] = r.cbNextCanDouble;
  if (IsMe(next)) {
    v.m_btDouble.ShowWindow(SW_SHOW);
    v.m_btNoDouble.ShowWindow(SW_SHOW);
    // A player who may not double still gets both buttons, with the double one disabled, so that
    // he can answer by declining.
    v.m_btDouble.EnableWindow(r.cbNextCanDouble != 0);
    v.m_btNoDouble.EnableWindow(TRUE);
  }
  if (next == INVALID_CHAIR) {
    m_bDoubleRound = false;
    SetGameStatus(GS_PLAYING);
    m_wCurrentUser = m_wBankerUser;
    if (IsMe(m_wBankerUser)) {
      ShowPlayButtons(false, true);
      if (!m_cbShown[m_wBankerUser]) v.m_btShowAtPlay.ShowWindow(SW_SHOW);
    }
  }
  // The stored state is 2 for doubled and 1 for declined; 0 remains for a chair that has not
  // answered.
  m_cbDoubleState[r.wAnswerChair] = r.cbDoubled ? 2 : 1;
  v.SetDoubleMark(View(r.wAnswerChair), m_cbDoubleState[r.wAnswerChair]);
  PlayVoice(r.wAnswerChair, nullptr, 0, r.cbDoubled ? VOICE_DOUBLE : VOICE_NO_DOUBLE);
  if (next == INVALID_CHAIR)
    SetSeatCountdown(m_wBankerUser, IDI_OUT_CARD, kCountdown);
  else
    SetSeatCountdown(next, IDI_DOUBLE, r.cbNextCanDouble ? kCountdown : kShortCountdown);
  return true;
}

// Without the now flag only the mark, the multiple and the voice change; the hand itself is not
// redrawn here.
bool CGameClientDlg::OnSubShowCard(const CMD_S_ShowCard& r, bool now) {
  CGameClientView& v = m_GameClientView;
  m_cbShown[r.wChairID] = r.cbShowCard;
  v.SetShownMark(View(r.wChairID), r.cbShowCard != 0);
  if (now) ShowHand(r.wChairID);
  m_wTimes = r.wTimes;
  v.SetTimes(m_wTimes);
  PlayVoice(r.wChairID, nullptr, 0, VOICE_SHOW);
  return true;
}

// Puts a play on the table, takes the cards from the chair that made it and passes the turn. For
// the player's own play the hand, the laid cards and the sound are left alone, and only the shared
// table state is updated.
bool CGameClientDlg::OnSubOutCard(const CMD_S_OutCard& r) {
  const WORD chair = r.head.wOutCardChair;
  const BYTE n = r.head.cbCardCount;
  // The player's own count was lowered when he sent the play; any other
  // chair's must hold the cards it plays.
  const bool lower = !IsMe(chair);
  // This test comes before any change, so a rejected play leaves the table as it was. A chair with
  // 2 cards left that claims to play 3 is refused; without the test the subtraction below would
  // wrap round in a BYTE.
  if (lower && n > m_cbCardCount[chair]) return false;
  CGameClientView& v = m_GameClientView;
  KillTimer(IDI_LEAD_AGAIN);
  KillGameTimer(IDI_OUT_CARD);
  // Read now because m_cbTableCount is overwritten below. An empty table means this play opens a
  // round, and the other seats' old cards and pass marks must go.
  const bool tableWasEmpty = m_cbTableCount == 0;
  if (!IsMe(chair)) {
    Played(chair).SetCards(r.head.cbCardData, n);
    if (tableWasEmpty)
      for (WORD c = 0; c < GAME_PLAYER; ++c)
        if (c != chair) {
          Played(c).SetCards(nullptr, 0);
          v.SetPassMark(View(c), false);
        }
  }
  // The table is kept in several forms that must change together: the cards as played, the
  // concrete cards sent along with them, and the type mask worked out from the former. The arrays
  // are zeroed first so that a shorter play leaves no old cards behind.
  m_cbTableCount = n;
  std::memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
  std::memcpy(m_cbTableCards, r.head.cbCardData, n);
  std::memset(m_cbTableConcrete, 0, sizeof(m_cbTableConcrete));
  std::memcpy(m_cbTableConcrete, r.cbConcreteCard, n);
  m_dwTableMask = TypeMaskOf(m_cbTableCards, n);
  constexpr std::uint32_t kBombBits =
      (1u << HAND_SOFT_BOMB) | (1u << HAND_HARD_BOMB) | (1u << HAND_WILD_BOMB) | (1u << HAND_ROCKET);
  // The mask has one bit per hand type, so a single test covers all four bombs. The multiple is
  // raised by one here, for example from 3 to 4, as this message is not read for a new multiple.
  if (m_dwTableMask & kBombBits) {
    ++m_wTimes;
    v.SetTimes(m_wTimes);
    v.SetBombAnimation(true);
  }
  if (lower) {
    // The count is lowered first, so the removal below rebuilds the old one by adding n back: 9
    // cards less a play of 4 leaves 5, and 5 + 4 gives RemoveCards the 9 it has to search.
    m_cbCardCount[chair] = static_cast<BYTE>(m_cbCardCount[chair] - n);
    if (chair == Me()) {
      // A watcher's view of the watched chair's hand.
      if (m_GameRules.RemoveCards(r.head.cbCardData, n, m_cbHandCards, m_cbHandCount))
        m_cbHandCount = static_cast<BYTE>(m_cbHandCount - n);
      else
        m_cbHandCount = m_cbCardCount[chair];
    } else if (m_cbShown[chair] && m_GameRules.RemoveCards(r.head.cbCardData, n, m_cbSeatCards[chair],
                                                           static_cast<BYTE>(m_cbCardCount[chair] + n))) {
    } else {
      // When the hand is not shown, or the cards are not found in it, the stored cards are zeroed
      // and only the count is kept. If the removal in the condition succeeded, there is nothing
      // left to do.
      std::memset(m_cbSeatCards[chair], 0, sizeof(m_cbSeatCards[chair]));
    }
    ShowHand(chair);
  }
  const WORD next = r.head.wNextChair;
  if (next == chair) {
    // Nobody can beat it: the same chair leads again on an empty table.
    m_cbTableCount = 0;
    // The table is emptied and the other seats are marked as having passed, but the turn is not
    // handed over yet. The leader is kept in m_wPendingLeader while the IDI_LEAD_AGAIN timer runs,
    // and the handler returns before any buttons or countdown.
    m_dwTableMask = 0;
    std::memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
    m_wPendingLeader = chair;
    for (WORD c = 0; c < GAME_PLAYER; ++c)
      if (c != chair) {
        v.SetPassMark(View(c), true);
        Played(c).SetCards(nullptr, 0);
      }
    if (!IsMe(chair)) PlayOutCardSounds(chair, r.head.cbCardData, n);
    SetTimer(IDI_LEAD_AGAIN, kLeadDelay, nullptr);
    return true;
  }
  if (!IsMe(chair)) PlayOutCardSounds(chair, r.head.cbCardData, n);
  m_wCurrentUser = next;
  // The next chair's old play and pass mark are removed because it is about to act again. The
  // bound test skips this, and the countdown below, when no valid chair follows.
  if (next < GAME_PLAYER) {
    v.SetPassMark(View(next), false);
    Played(next).SetCards(nullptr, 0);
  }
  if (IsMe(next)) {
    ShowPlayButtons(true, true);
    // The rules are searched for any answer to the table's hand. If the search fails or finds no
    // cards, the player is told that he has nothing bigger, though his buttons stay up.
    tagCardSearchResult result{};
    if (!m_GameRules.SearchOutCard(m_cbHandCards, m_cbHandCount, m_cbTableCards, m_cbTableCount, result,
                                   m_cbTableConcrete) ||
        result.cbCardCount == 0)
      v.SetNoBiggerTip(true);
  }
  if (next < GAME_PLAYER)
    SetSeatCountdown(next, IDI_OUT_CARD, m_cbCardCount[next] < m_cbTableCount ? kShortCountdown : kCountdown);
  return true;
}

// Marks the pass and moves the turn. The player's own pass gets no mark here, only those of other
// chairs.
bool CGameClientDlg::OnSubPassCard(const CMD_S_PassCard& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(IDI_OUT_CARD);
  if (!IsMe(r.wPassChair)) v.SetPassMark(View(r.wPassChair), true);
  // A new round empties the table before the buttons are chosen, so the next chair is offered a
  // lead and not an answer. m_cbTableConcrete may keep old cards, which is harmless to the search
  // below because that runs only with a count above 0.
  if (r.cbNewRound) {
    m_dwTableMask = 0;
    m_cbTableCount = 0;
    std::memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
  }
  const WORD next = r.wNextChair;
  m_wCurrentUser = next;
  v.SetPassMark(View(next), false);
  if (IsMe(next)) {
    ShowPlayButtons(m_cbTableCount > 0, true);
    tagCardSearchResult result{};
    if (m_cbTableCount > 0 &&
        (!m_GameRules.SearchOutCard(m_cbHandCards, m_cbHandCount, m_cbTableCards, m_cbTableCount, result,
                                    m_cbTableConcrete) ||
         result.cbCardCount == 0))
      v.SetNoBiggerTip(true);
  }
  Sound("PASS_CARD");
  // A pass is voiced as VOICE_CARDS with no cards.
  PlayVoice(r.wPassChair, nullptr, 0, VOICE_CARDS);
  const bool shortWait = m_cbTableCount > 0 && m_cbCardCount[next] < m_cbTableCount;
  SetSeatCountdown(next, IDI_OUT_CARD, shortWait ? kShortCountdown : kCountdown);
  return true;
}

// Stops whatever was still running, shows the result panel and the remaining cards, and offers the
// next game. The order matters at the start: timers are killed and an unfinished deal completed
// before the final hands are laid out, so neither can disturb them.
bool CGameClientDlg::OnSubGameEnd(const CMD_S_GameEnd& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(0);
  KillTimer(IDI_LEAD_AGAIN);
  KillTimer(IDI_WILD);
  if (m_cbDealRemaining > 0 || m_cbDealShown > 0) {
    FinishDeal();
    m_cbDealShown = 0;
  }
  HideGameButtons();
  v.SetNoBiggerTip(false);
  v.m_btSort.EnableWindow(FALSE);
  CScoreView& panel = v.m_ScoreView;
  panel.CreatePanel(&v);
  panel.ResetScore();
  // Falls back to chair 0 when there is no own chair, so the two lookups by me stay in range.
  const WORD me = Me() < GAME_PLAYER ? Me() : 0;
  // Copied out of the packed record, where they may lie at any address.
  std::int32_t values[std::size(r.lPanelValue)];
  std::memcpy(values, r.lPanelValue, sizeof values);
  for (WORD c = 0; c < GAME_PLAYER; ++c)
    panel.SetResult(c, NameOf(GetUserData(c)).c_str(), r.lGameScore[c], r.cbPanelByte, values, r.wOwnValue[me],
                    r.lOwnValue[me]);
  CRect client, own;
  v.GetClientRect(&client);
  panel.GetWindowRect(&own);
  // Centres the panel in the view and lifts it by 80 pixels. In a client area of 800 by 600, a
  // panel of 400 by 300 goes to x 200 and y 150 - 80 = 70. The flags make the call ignore the zero
  // size and the null window order.
  panel.SetWindowPos(nullptr, (client.Width() - own.Width()) / 2, (client.Height() - own.Height()) / 2 - 80, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
  panel.ShowWindow(SW_SHOW);
  panel.BringWindowToTop();
  InsertSystemString(" \n本局结束，成绩统计：");
  char line[96];
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    std::snprintf(line, sizeof(line), " \n%s ：%lld", NameOf(GetUserData(c)).c_str(),
                  static_cast<long long>(r.lGameScore[c]));
    InsertSystemString(line);
  }
  InsertSystemString("\n");
  // The cards left, face up.
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    // The remaining cards of all chairs share one array, so each chair's start has to be worked
    // out. They are copied to a local buffer because sorting changes the order and the record is
    // const.
    const std::size_t at = EndCardsOffset(r, c);
    const BYTE n = r.cbCardCount[c];
    BYTE left[kMaxHandCards] = {};
    std::copy(r.cbCardData + at, r.cbCardData + at + n, left);
    m_GameRules.SortHandCards(left, n, 0);
    Hand(c).SetCards(left, n);
    Hand(c).SetFaceUp(true);
    Hand(c).SetSelectable(false);
    m_cbCardCount[c] = n;
    v.SetCardCount(View(c), n);
  }
  if (Me() < GAME_PLAYER) {
    const std::int64_t score = r.lGameScore[Me()];
    // The sound follows the score of chair Me(), so a watcher hears the watched chair's result.
    // Exactly 0 is neither won nor lost and plays GAME_END.
    Sound(score < 0 ? "GAME_LOST" : score > 0 ? "GAME_WIN" : "GAME_END");
  }
  if (!IsLookonMode()) {
    // Trustee mode does not carry over into the next game. It is switched off first, and then the
    // button to turn it on is shown again.
    if (m_bTrustee) StartTrustee(false, true);
    v.m_btTrusteeOn.ShowWindow(SW_SHOW);
    v.m_btTrusteeOff.ShowWindow(SW_HIDE);
    // At a match table the choice is to switch or leave, elsewhere to start again, and each has
    // its own countdown.
    if (IsMatchTable()) {
      v.m_btSwitchTable.ShowWindow(SW_SHOW);
      v.m_btLeave.ShowWindow(SW_SHOW);
      SetSeatCountdown(Me(), IDI_MATCH_END, kCountdown);
    } else {
      v.m_btStart.ShowWindow(SW_SHOW);
      v.m_btStartShown.ShowWindow(SW_SHOW);
      SetSeatCountdown(Me(), IDI_START_GAME, kCountdown);
    }
  }
  // Scores are added for occupied chairs before the view is given the entries again, so the
  // history panel shows totals that include this game.
  for (WORD c = 0; c < GAME_PLAYER; ++c)
    if (GetUserData(c)) m_HistoryScore.AddScore(c, r.lGameScore[c]);
  for (WORD c = 0; c < GAME_PLAYER; ++c) v.SetHistory(View(c), m_HistoryScore.GetHistoryScore(c));
  SetGameStatus(GS_FREE);
  return true;
}

}  // namespace joskar
