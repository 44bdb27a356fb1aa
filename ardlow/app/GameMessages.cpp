// Ardlow's server messages and scenes, read through the record layer and
// dispatched once by record type.

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ardlow/app/GameClientDlg.h"
#include "common/client/RecordDispatch.h"
#include "win/textcodec.h"

namespace ardlow {

namespace {

// Applies what the server reports to the dialog's state and the table scene. A message or scene is
// read into a typed record and dispatched by that type; the handler updates the counts, the hand
// and the turn, then the scene, and last the countdown of the chair to act. Chairs are the
// server's numbering and Seat turns them into view seats, where 1 is the player's own. A deal runs
// over many timer ticks, so handlers that may interrupt it call FinishDeal first. Scene handlers
// rebuild the same state in one go for someone who joins a running game.
std::string UserName(const tagUserData* user) {
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof user->szName) : std::string();
}

}  // namespace

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) -> bool {
    using T = std::decay_t<decltype(r)>;
    // The constexpr branches compile a handler call just for its matching record type. The last
    // branch has no test, so a type added to the record needs its own branch before it.
    if constexpr (std::is_same_v<T, CMD_S_Trustee>) return OnSubTrustee(r);
    else if constexpr (std::is_same_v<T, CMD_S_GameStart>) return OnSubGameStart(r);
    else if constexpr (std::is_same_v<T, CMD_S_CallScore>) return OnSubCallScore(r);
    else if constexpr (std::is_same_v<T, CMD_S_BankerInfo>) return OnSubBankerInfo(r);
    else if constexpr (std::is_same_v<T, CMD_S_OutCard>) return OnSubOutCard(r);
    else if constexpr (std::is_same_v<T, CMD_S_PassCard>) return OnSubPassCard(r);
    else if constexpr (std::is_same_v<T, CMD_S_GameEnd>) return OnSubGameEnd(r);
    else if constexpr (std::is_same_v<T, CMD_S_DoubleStart>) return OnSubDoubleStart(r);
    else if constexpr (std::is_same_v<T, CMD_S_DoubleResult>) return OnSubDoubleResult(r);
    else return OnSubFacaiVoice(r);
  });
}

// The watching flag is left unnamed because the handlers ask Watching() themselves.
bool CGameClientDlg::OnGameScene(BYTE status, bool, const void* data, WORD size) {
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) -> bool {
    using T = std::decay_t<decltype(r)>;
    if constexpr (std::is_same_v<T, tagStatusFree>) return OnSceneFree(r);
    else if constexpr (std::is_same_v<T, tagStatusCall>) return OnSceneCall(r);
    else if constexpr (std::is_same_v<T, tagStatusDouble>) return OnSceneDouble(r);
    else return OnScenePlay(r);
  });
}

// ---- shared steps -------------------------------------------------------------------------------

void CGameClientDlg::ShowHand() {
  if (CHgeCardControl* hand = g_TableScene.Hand(1)) hand->SetCards(m_cbHandCards, m_cbHandCount);
}

void CGameClientDlg::ShowSeatHidden(WORD chair, BYTE count) {
  const WORD seat = Seat(chair);
  // The player's own hand is drawn by ShowHand, and a chair without a seat has no hand control, so
  // both leave here. Callers can therefore loop over the chairs without a test.
  if (seat == 1 || seat >= 3) return;
  CHgeCardControl* hand = g_TableScene.Hand(seat);
  // Zero bytes are enough because the faces are switched off. The count must not exceed
  // kMaxHandCards, the length of this array.
  const BYTE backs[kMaxHandCards] = {};
  hand->SetCards(backs, count);
  hand->SetShowFaces(false);
  // The end of a game stands these hands upright, so the direction is set again before the spacing
  // is fitted.
  hand->SetHorizontal(true);
  hand->FitSpacing(120, count);
  hand->SetVisible(true);
}

void CGameClientDlg::StartCountdown(WORD chair, UINT id, UINT seconds) {
  // Messages may name no next chair; such a value ends here and no clock starts.
  if (chair >= GAME_PLAYER) return;
  SetGameTimer(chair, id, seconds);
  g_TableScene.TurnClock().Play();
}

void CGameClientDlg::ShowCallButtons(BYTE highest) {
  CHgeTableScene& s = g_TableScene;
  // A bid must beat the highest so far. At 0 the three bids are open, at 1 the bids 2 and 3, at 2
  // only 3; declining stays possible.
  s.ShowButton(BTN_CALL1, true, highest == 0);
  s.ShowButton(BTN_CALL2, true, highest < 2);
  s.ShowButton(BTN_CALL3, true, highest < 3);
  s.ShowButton(BTN_CALL_NONE, true, true);
}

void CGameClientDlg::ShowTurnButtons(bool passEnabled, bool hintEnabled) {
  CHgeTableScene& s = g_TableScene;
  s.ShowButton(BTN_OUT_CARD, true, false);
  s.ShowButton(BTN_PASS, true, passEnabled);
  s.ShowButton(BTN_PROMPT, true, hintEnabled);
  // Must follow the ShowButton calls, since CanPlaySelection refuses while the play button is
  // hidden. The button starts disabled and is enabled here if the cards already raised can be
  // played.
  RefreshPlayButton();
}

void CGameClientDlg::FinishDeal() {
  // Both counters at 0 mean that no deal is running. Before the first tick m_cbDealLeft is already
  // set, so an early message is caught as well.
  if (m_cbDealLeft == 0 && m_cbDealShown == 0) return;
  KillTimer(IDI_DEAL);
  g_TableScene.DealAnimation().Stop();
  // Jumps to the end of the deal: the sorted hand and the full counts replace the part shown so
  // far. Without this a later tick would draw the partial hand over newer cards.
  ShowHand();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    g_TableScene.SetCardCount(Seat(chair), m_cbCardCount[chair]);
    ShowSeatHidden(chair, m_cbCardCount[chair]);
  }
  m_cbDealLeft = m_cbDealShown = 0;
}

void CGameClientDlg::LoadScores(const tagHistoryScores& scores) {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // The server's figures replace the local ones, so rejoining does not add a score twice.
    if (tagHistoryScore* entry = m_HistoryScore.GetHistoryScore(chair)) {
      entry->lTurnScore = scores.lLastScore[chair];
      entry->lCollectScore = scores.lTotalScore[chair];
    }
    RefreshTips(chair);
  }
}

// Switches the flag, the two buttons and the server together. A null chat text makes the change
// without a line.
void CGameClientDlg::SetTrusteeMode(bool on, const char* chat) {
  m_cbTrustee = on ? 1 : 0;
  g_TableScene.ShowButton(BTN_TRUSTEE_ON, !on);
  g_TableScene.ShowButton(BTN_TRUSTEE_OFF, on);
  if (chat) ChatLine(chat);
  if (auto request = MakeTrustee(Me(), on)) Send(*request);
}

// ---- messages -----------------------------------------------------------------------------------

bool CGameClientDlg::OnSubTrustee(const CMD_S_Trustee& r) {
  g_TableScene.SetTrusteeFlag(Seat(r.wChairID), r.cbTrustee != 0);
  // The acting player's own change was announced when he made it. A watcher acts for no chair, so
  // he sees the line for each of them.
  if (ActsFor(r.wChairID)) return true;
  char line[128];
  std::snprintf(line, sizeof line, r.cbTrustee ? "[ %s ] 玩家选择了托管" : "[ %s ] 玩家取消了托管",
                UserName(GetUserData(r.wChairID)).c_str());
  ChatLine(line);
  return true;
}

bool CGameClientDlg::OnSubGameStart(const CMD_S_GameStart& r) {
  CHgeTableScene& s = g_TableScene;
  if (s.GameEnd()) s.GameEnd()->SetVisible(false);
  m_wFirstCaller = r.wFirstCaller;
  // Falls back to chair 0 when the own chair is out of range, which keeps the index into the card
  // rows valid.
  const WORD me = Me() < GAME_PLAYER ? Me() : 0;
  std::memcpy(m_cbHandCards, r.cbCardData[me], sizeof m_cbHandCards);
  m_cbHandCount = DEAL_CARDS;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_cbCardCount[chair] = DEAL_CARDS;
    const WORD seat = Seat(chair);
    s.SetCallScore(seat, 0);
    s.SetPassFlag(seat, false);
    if (s.Played(seat)) s.Played(seat)->SetCards(nullptr, 0);
    if (s.Hand(seat)) s.Hand(seat)->SetCards(nullptr, 0);
  }
  m_wTimes = 1;
  s.SetTimes(1);
  m_wBankerUser = INVALID_CHAIR;
  s.SetBanker(kNoSeat, 0);
  s.SetBaseScore(r.lBaseScore);
  const BYTE backs[3] = {};
  if (CHgeBackCardControl* back = s.BackCards()) {
    back->SetCards(backs, 3);
    back->SetShowFaces(false);
    back->SetRevealStep(CHgeBackCardControl::kRevealDone);
    back->SetVisible(false);
  }
  // Seat 1 is turned face up here only for a player, or for a watcher who has leave to see the
  // cards.
  s.Hand(1)->SetShowFaces(ShowsOwnFaces());
  s.Hand(0)->SetVisible(false);
  s.Hand(2)->SetVisible(false);
  s.DealAnimation().Play();
  Sound("REVERSAL_CARD");
  m_cbDealLeft = DEAL_CARDS;
  m_cbDealShown = 0;
  // Copied before the hand is sorted below, because the animation reveals the cards in the order
  // they were dealt.
  std::memcpy(m_cbDealCards, m_cbHandCards, sizeof m_cbDealCards);
  SetTimer(IDI_DEAL, 100, nullptr);
  m_GameRules.SortCards(m_cbHandCards, m_cbHandCount, 0);
  return true;
}

void CGameClientDlg::OnDealTick() {
  CHgeTableScene& s = g_TableScene;
  if (m_cbDealLeft > 0) {
    // An engine that runs no frames never ends the animation: deal at once.
    if (s.DealAnimation().IsPlaying() && m_GameClientView.EngineStarted()) return;
    --m_cbDealLeft;
    ++m_cbDealShown;
    BYTE shown[kMaxHandCards];
    // Each step shows the first m_cbDealShown cards, sorted among themselves. At step 5 the first
    // five dealt cards stand in order, and the sixth then slips into its place.
    std::memcpy(shown, m_cbDealCards, m_cbDealShown);
    m_GameRules.SortCards(shown, m_cbDealShown, 0);
    s.Hand(1)->SetCards(shown, m_cbDealShown);
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      if (Seat(chair) == 1) continue;
      s.SetCardCount(Seat(chair), m_cbDealShown);
      ShowSeatHidden(chair, m_cbDealShown);
    }
    Sound("DISPATCH_CARD");
    // The step that brings m_cbDealLeft to 0 runs on into the end of the deal below, within the
    // same tick.
    if (m_cbDealLeft > 0) return;
  }
  KillTimer(IDI_DEAL);
  // Together with m_cbDealLeft at 0 this marks the deal as over, so a later FinishDeal does
  // nothing.
  m_cbDealShown = 0;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) s.SetCardCount(Seat(chair), m_cbCardCount[chair]);
  // The bid buttons wait for the end of the deal, so the first caller sees his whole hand before
  // he bids.
  if (ActsFor(m_wFirstCaller)) {
    ActiveGameFrame();
    ShowCallButtons(0);
  }
  if (!Watching()) {
    for (SceneButton b : {BTN_STRAIGHTS, BTN_PAIRS, BTN_THREES, BTN_BOMBS}) s.ShowButton(b, true);
    s.RefreshTaskLines(GetTaskList());
  }
  ShowHand();
  s.Hand(1)->SetShowFaces(ShowsOwnFaces());
  s.Hand(1)->SetAllowSelect(!Watching());
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) ShowSeatHidden(chair, DEAL_CARDS);
  if (s.BackCards()) s.BackCards()->SetVisible(true);
  if (!Watching()) s.ShowButton(BTN_SORT, true);
  Sound("GAME_START");
  if (m_wFirstCaller != INVALID_CHAIR) StartCountdown(m_wFirstCaller, IDI_CALL_SCORE, kTurnSeconds);
}

bool CGameClientDlg::OnSubCallScore(const CMD_S_CallScore& r) {
  // A bid can arrive while cards are still being dealt on this screen.
  FinishDeal();
  CHgeTableScene& s = g_TableScene;
  s.SetCallScore(Seat(r.wCallChair), r.cbCallScore);
  if (ActsFor(r.wNextChair)) {
    ActiveGameFrame();
    ShowCallButtons(r.cbHighestScore);
  }
  Sound("CALL_CARD");
  // CALL_NONE is turned into voice kind 0; the bids 1 to 3 are their own kinds.
  PlayVoice(r.wCallChair, nullptr, 0, r.cbCallScore == CALL_NONE ? 0 : r.cbCallScore);
  StartCountdown(r.wNextChair, IDI_CALL_SCORE, kTurnSeconds);
  return true;
}

bool CGameClientDlg::OnSubDoubleStart(const CMD_S_DoubleStart& r) {
  CHgeTableScene& s = g_TableScene;
  FinishDeal();
  for (SceneButton b : {BTN_CALL1, BTN_CALL2, BTN_CALL3, BTN_CALL_NONE}) s.ShowButton(b, false);
  KillGameTimer(IDI_CALL_SCORE);
  if (Watching()) {
    s.ShowButton(BTN_DOUBLE, false);
    s.ShowButton(BTN_NO_DOUBLE, false);
  } else if (r.cbCanDouble) {
    s.ShowButton(BTN_DOUBLE, true);
    s.ShowButton(BTN_NO_DOUBLE, true);
    StartCountdown(Me(), IDI_DOUBLE, kTurnSeconds);
  } else {
    s.ShowButton(BTN_DOUBLE, false);
    s.ShowButton(BTN_NO_DOUBLE, false);
    // A player who may not double is not asked: the refusal goes out at once and no countdown
    // starts.
    Send(MakeDouble(false));
  }
  // The scene receives the real cards, while the control starts with three zeros at reveal step 0.
  // The first reveal animation plays and the other two are held at frame 1.
  s.SetBackCards(r.cbBackCard);
  if (CHgeBackCardControl* back = s.BackCards()) {
    const BYTE hidden[3] = {};
    back->SetCards(hidden, 3);
    back->SetRevealStep(0);
    back->SetShowFaces(true);
    back->SetVisible(true);
  }
  s.Reveal(0).Play();
  s.Reveal(1).SetFrame(1);
  s.Reveal(2).SetFrame(1);
  s.SetDoubleRound(true);
  m_wBankerUser = r.wBankerChair;
  m_cbCardCount[r.wBankerChair] = kMaxHandCards;
  s.SetCallScore(kAllSeats, 0);
  const WORD seat = Seat(r.wBankerChair);
  s.SetCardCount(seat, kMaxHandCards);
  ShowSeatHidden(r.wBankerChair, kMaxHandCards);
  s.SetBanker(seat, r.cbBankerScore);
  // Tests the chair alone, not ActsFor, so a watcher's copy of the banker's hand grows too. The
  // size test keeps the three added cards inside m_cbHandCards.
  if (r.wBankerChair == Me() && m_cbHandCount + 3 <= kMaxHandCards) {
    std::memcpy(m_cbHandCards + m_cbHandCount, r.cbBackCard, 3);
    m_cbHandCount += 3;
    // The new cards were appended at the end, so the hand is sorted again before it is shown.
    m_GameRules.SortCards(m_cbHandCards, m_cbHandCount, 0);
    ShowHand();
  }
  return true;
}

bool CGameClientDlg::OnSubDoubleResult(const CMD_S_DoubleResult& r) {
  CHgeTableScene& s = g_TableScene;
  s.SetBanker(Seat(m_wBankerUser), r.cbBankerScore);
  s.SetDoubleFlag(Seat(r.wChairID), r.cbDouble ? 1 : 0);
  s.SetDoubleAnswered(Seat(r.wChairID), true);
  PlayVoice(r.wChairID, nullptr, 0, r.cbDouble ? 7 : 8);
  return true;
}

bool CGameClientDlg::OnSubBankerInfo(const CMD_S_BankerInfo& r) {
  CHgeTableScene& s = g_TableScene;
  // With a turn count of 0 the leader has nothing to beat, and CanPlaySelection accepts any valid
  // hand.
  m_cbTurnCount = m_cbTurnType = 0;
  std::memset(m_cbTurnCards, 0, sizeof m_cbTurnCards);
  m_wTimes = 1;
  if (s.GameEnd()) s.GameEnd()->SetVisible(false);
  FinishDeal();
  s.SetNoBiggerTip(false);
  s.SetDoubleAnswered(kAllSeats, false);
  s.ShowButton(BTN_DOUBLE, false);
  s.ShowButton(BTN_NO_DOUBLE, false);
  // After a double round the banker is already known. Skipping this keeps the score that
  // OnSubDoubleResult last showed.
  if (m_wBankerUser == INVALID_CHAIR) {
    m_wBankerUser = r.wBankerChair;
    s.SetBanker(Seat(r.wBankerChair), r.cbBankerScore);
  }
  if (CHgeBackCardControl* back = s.BackCards()) {
    back->SetCards(r.cbBackCard, 3);
    back->SetShowFaces(true);
    back->SetRevealStep(CHgeBackCardControl::kRevealDone);
    back->SetVisible(true);
  }
  s.Hand(1)->SetAllowSelect(ShowsOwnFaces() && !Watching());
  if (ActsFor(r.wFirstChair)) {
    ActiveGameFrame();
    // The leader has to play, so passing is disabled while hints stay available.
    ShowTurnButtons(false, true);
    for (SceneButton b : {BTN_STRAIGHTS, BTN_PAIRS, BTN_THREES, BTN_BOMBS}) s.ShowButton(b, true);
  }
  Sound("GAME_START");
  StartCountdown(r.wFirstChair, IDI_OUT_CARD, kTurnSeconds);
  return true;
}

bool CGameClientDlg::OnSubOutCard(const CMD_S_OutCard& r) {
  const BYTE n = r.head.cbCardCount;
  const WORD chair = r.head.wOutCardChair, next = r.head.wNextChair;
  // More cards than the chair holds: refused before anything changes.
  if (n > m_cbCardCount[chair]) return false;
  CHgeTableScene& s = g_TableScene;
  // A play within the 3 seconds after a won round must stop the pending OnRoundWon, which would
  // clear the new cards from the table.
  KillTimer(IDI_MOST_CARD);
  KillGameTimer(IDI_OUT_CARD);
  m_cbHintIndex = 0;
  const WORD seat = Seat(chair);
  // The acting player's cards were laid down by OnOutCard already.
  if (!ActsFor(chair)) s.Played(seat)->SetCards(r.cbCardData, n);
  // A count of 0 means this play opens a round, so the other seats lose their old cards and pass
  // marks. The test has to come before the count is overwritten below.
  if (m_cbTurnCount == 0) {
    for (WORD other = 0; other < GAME_PLAYER; ++other)
      if (other != chair) s.Played(Seat(other))->SetCards(nullptr, 0);
    s.SetPassFlag(kAllSeats, false);
  }
  BYTE sorted[kMaxHandCards];
  // Sorts a copy, because the record is read-only and the rules expect sorted cards.
  std::memcpy(sorted, r.cbCardData, n);
  m_GameRules.SortCards(sorted, n, 0);
  m_cbTurnCount = n;
  m_cbTurnType = m_GameRules.GetCardType(sorted, n);
  std::memcpy(m_cbTurnCards, sorted, n);
  // A player's hand was reduced in OnOutCard, and doing it again would remove the cards twice. A
  // watcher sent no play, so his copy is reduced here.
  if (Watching() && chair == Me()) {
    if (m_GameRules.RemoveCards(r.cbCardData, n, m_cbHandCards, m_cbHandCount)) m_cbHandCount -= n;
    ShowHand();
  }
  // Cannot wrap below zero, since a larger n was refused at the top. The hidden hand, the warning
  // and the sounds below rely on the new count.
  m_cbCardCount[chair] -= n;
  s.SetCardCount(seat, m_cbCardCount[chair]);
  if (seat != 1) ShowSeatHidden(chair, m_cbCardCount[chair]);
  if (m_cbTurnType == HAND_BOMB || m_cbTurnType == HAND_ROCKET) {
    // Each bomb or rocket doubles the factor: two of them in a game take it from 1 to 4.
    m_wTimes = static_cast<WORD>(m_wTimes * 2);
    s.SetTimes(m_wTimes);
  }
  // The warning starts at 2 or 1 cards left; going from 2 to 1 does not restart one that is still
  // playing.
  if ((m_cbCardCount[chair] == 1 || m_cbCardCount[chair] == 2) && !s.Warning(seat).IsPlaying())
    s.Warning(seat).Play();
  s.PlayHandAnimation(seat, m_cbTurnType, n);
  // The acting player heard his sounds in OnOutCard.
  const bool sounds = !ActsFor(chair);
  if (next == chair) {
    // Nobody could answer: the table clears and the lead returns after 3 s.
    m_cbTurnCount = 0;
    m_cbTurnType = HAND_INVALID;
    // OnTimer acts on timer 201 only while this is set, so it must be in place when the tick
    // comes. No seat countdown runs until OnRoundWon starts the winner's.
    m_wMostUser = chair;
    for (WORD other = 0; other < GAME_PLAYER; ++other) {
      if (other == chair) continue;
      s.SetPassFlag(Seat(other), true);
      s.Played(Seat(other))->SetCards(nullptr, 0);
    }
    if (sounds) PlayHandSounds(chair, sorted, n);
    SetTimer(IDI_MOST_CARD, 3000, nullptr);
    return true;
  }
  if (sounds) PlayHandSounds(chair, sorted, n);
  if (next < GAME_PLAYER) {
    // The next chair's earlier answer is cleared, so its seat is empty while it thinks.
    s.SetPassFlag(Seat(next), false);
    s.Played(Seat(next))->SetCards(nullptr, 0);
  }
  if (ActsFor(next)) {
    ActiveGameFrame();
    ShowTurnButtons(true, true);
    tagCardSearchResult found{};
    // The search serves only to learn whether an answer exists; the cards it finds are not used
    // here.
    if (!m_GameRules.SearchOutCard(m_cbHandCards, m_cbHandCount, m_cbTurnCards, m_cbTurnCount, found))
      s.SetNoBiggerTip(true);
  }
  // A hand smaller than the play gets the short clock: 4 cards against 5 give 3 seconds, while 5
  // against 5 give 20.
  if (next < GAME_PLAYER)
    StartCountdown(next, IDI_OUT_CARD, m_cbCardCount[next] < m_cbTurnCount ? kShortTurnSeconds : kTurnSeconds);
  return true;
}

void CGameClientDlg::OnRoundWon() {
  CHgeTableScene& s = g_TableScene;
  const WORD winner = m_wMostUser;
  // Cleared before the turn starts, after a copy is kept for the calls below, so a further tick is
  // not taken for a second win.
  m_wMostUser = INVALID_CHAIR;
  KillTimer(IDI_MOST_CARD);
  s.SetPassFlag(kAllSeats, false);
  for (WORD seat = 0; seat < 3; ++seat) s.Played(seat)->SetCards(nullptr, 0);
  if (ActsFor(winner)) {
    ActiveGameFrame();
    // Neither passing nor a hint is offered on this lead; the play button follows the selection.
    ShowTurnButtons(false, false);
  }
  StartCountdown(winner, IDI_OUT_CARD, kTurnSeconds);
}

bool CGameClientDlg::OnSubPassCard(const CMD_S_PassCard& r) {
  CHgeTableScene& s = g_TableScene;
  KillGameTimer(IDI_OUT_CARD);
  s.TurnClock().Stop();
  m_cbHintIndex = 0;
  // The acting player's pass mark was set in OnPassCard.
  if (!ActsFor(r.wPassChair)) {
    s.SetPassFlag(Seat(r.wPassChair), true);
    s.Played(Seat(r.wPassChair))->SetCards(nullptr, 0);
  }
  // Emptying the turn has to come before the buttons, the search and the countdown below, which
  // all read m_cbTurnCount.
  if (r.cbNewRound == 1) {
    m_cbTurnCount = 0;
    m_cbTurnType = HAND_INVALID;
    std::memset(m_cbTurnCards, 0, sizeof m_cbTurnCards);
  }
  if (r.wNextChair < GAME_PLAYER) {
    s.SetPassFlag(Seat(r.wNextChair), false);
    s.Played(Seat(r.wNextChair))->SetCards(nullptr, 0);
  }
  if (ActsFor(r.wNextChair)) {
    ActiveGameFrame();
    // Passing is possible only while there are cards to beat; on a new round the next chair must
    // lead.
    ShowTurnButtons(m_cbTurnCount != 0, true);
    tagCardSearchResult found{};
    if (m_cbTurnCount != 0 &&
        !m_GameRules.SearchOutCard(m_cbHandCards, m_cbHandCount, m_cbTurnCards, m_cbTurnCount, found))
      s.SetNoBiggerTip(true);
  }
  Sound("PASS_CARD");
  // Kind 6 with no cards speaks the pass.
  PlayVoice(r.wPassChair, nullptr, 0, 6);
  if (r.wNextChair < GAME_PLAYER) {
    UINT seconds = kTurnSeconds;
    if (m_cbTurnCount != 0 && m_cbCardCount[r.wNextChair] < m_cbTurnCount) seconds = kShortTurnSeconds;
    StartCountdown(r.wNextChair, IDI_OUT_CARD, seconds);
  }
  return true;
}

bool CGameClientDlg::OnSubGameEnd(const CMD_S_GameEnd& r) {
  CHgeTableScene& s = g_TableScene;
  KillTimer(IDI_MOST_CARD);
  // Forgets a winner still waiting for his lead, so no turn begins after the end of the game.
  m_wMostUser = INVALID_CHAIR;
  KillGameTimer(0);
  KillTimer(IDI_DEAL);
  s.TurnClock().Stop();
  for (WORD seat = 0; seat < 3; ++seat) s.Warning(seat).Stop();
  // Has to run before the final hands go up, because its ShowSeatHidden would cover them with
  // backs.
  FinishDeal();
  for (SceneButton b : {BTN_OUT_CARD, BTN_PASS, BTN_PROMPT, BTN_DOUBLE, BTN_NO_DOUBLE}) s.ShowButton(b, false);
  for (SceneButton b : {BTN_CALL1, BTN_CALL2, BTN_CALL3, BTN_CALL_NONE}) s.ShowButton(b, false);
  for (SceneButton b : {BTN_STRAIGHTS, BTN_PAIRS, BTN_THREES, BTN_BOMBS}) s.ShowButton(b, false);
  s.EnableButton(BTN_SORT, false);
  s.SetNoBiggerTip(false);
  InsertShtickString(" 本局结束，成绩统计：", RGB(255, 0, 0));
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const tagUserData* user = GetUserData(chair);
    char line[160];
    std::snprintf(line, sizeof line, " %s ：%" PRId64, UserName(user).c_str(), r.lGameScore[chair]);
    InsertShtickString(line, RGB(255, 0, 0));
    if (s.GameEnd()) s.GameEnd()->SetSeat(chair, user ? user->szName : nullptr, r.lGameScore[chair]);
  }
  if (s.GameEnd()) s.GameEnd()->SetVisible(true);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = Seat(chair);
    CHgeCardControl* hand = s.Hand(seat);
    // The other two hands stand upright with their own spacing to show what was left. OnStart and
    // ShowSeatHidden lay them flat again.
    if (seat != 1) {
      hand->SetHorizontal(false);
      hand->SetSpacing(5, 20, 0);
    }
    // The chairs share one card array, so EndCardsOffset gives the place where this chair's cards
    // begin.
    hand->SetCards(r.cbCardData + EndCardsOffset(r, chair), r.cbCardCount[chair]);
    hand->SetShowFaces(true);
    hand->SetAllowSelect(false);
    hand->SetVisible(true);
    m_cbCardCount[chair] = r.cbCardCount[chair];
    s.SetCardCount(seat, r.cbCardCount[chair]);
  }
  // Follows the loop because the direction, spacing and card counts of the hands have just
  // changed.
  s.Relayout();
  // Without a valid chair the score counts as 0, which plays the neutral sound. A score of 20
  // plays the win and -20 the loss.
  const std::int64_t mine = Me() < GAME_PLAYER ? r.lGameScore[Me()] : 0;
  Sound(mine > 0 ? "GAME_WIN" : mine < 0 ? "GAME_LOST" : "GAME_END");
  if (!Watching()) {
    // The choice of countdown decides what happens when the player does nothing: after a match
    // game OnSeatTimer switches the table, otherwise it closes the window.
    if (IsMatchTable()) {
      s.ShowButton(BTN_GO_ON, true);
      s.ShowButton(BTN_QUIT, true);
      StartCountdown(Me(), IDI_AFTER_END, kTurnSeconds);
    } else {
      s.ShowButton(BTN_START, true);
      StartCountdown(Me(), IDI_START_GAME, kTurnSeconds);
    }
    s.ShowButton(BTN_TRUSTEE_ON, true);
    s.ShowButton(BTN_TRUSTEE_OFF, false);
    // Asked only when the mode is on, so the server is not told to end a mode that was not
    // running.
    if (m_cbTrustee) SetTrusteeMode(false, "取消托管功能. ");
    s.RefreshTaskLines(GetTaskList());
  }
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // An empty chair gets no entry. For the others the score is added first, because the tips read
    // the history.
    if (!GetUserData(chair)) continue;
    m_HistoryScore.AddScore(chair, r.lGameScore[chair]);
    RefreshTips(chair);
  }
  // OnSubBankerInfo takes INVALID_CHAIR to mean that no double round has named a banker. An old
  // value left here would be kept as the banker.
  m_wBankerUser = INVALID_CHAIR;
  s.SetBanker(kNoSeat, 0);
  s.SetDoubleFlag(kAllSeats, 0);
  s.SetDoubleAnswered(kAllSeats, false);
  m_cbHandCount = 0;
  return true;
}

bool CGameClientDlg::OnSubFacaiVoice(const CMD_S_FacaiVoice& r) {
  if (r.wChairID != Me()) return true;
  const tagUserData* user = GetUserData(Me());
  // There are recordings for genders 1 and 2 alone; other values stay silent.
  if (!user || (user->cbGender != 1 && user->cbGender != 2)) return true;
  PlaySoundFile(std::string(kSoundFolder) + (user->cbGender == 1 ? "\\B_FA_CAI.mp3" : "\\G_FA_CAI.mp3"));
  return true;
}

// ---- scenes -------------------------------------------------------------------------------------

bool CGameClientDlg::OnSceneFree(const tagStatusFree& r) {
  CHgeTableScene& s = g_TableScene;
  s.SetBaseScore(0);
  if (Watching()) {
    for (SceneButton b : {BTN_START, BTN_TRUSTEE_ON, BTN_TRUSTEE_OFF, BTN_SORT}) s.ShowButton(b, false);
  } else if (IsMatchTable() || IsAutoReady()) {
    OnStart();
  } else {
    s.ShowButton(BTN_START, true);
    StartCountdown(Me(), IDI_START_GAME, 30);
  }
  s.Hand(1)->SetShowFaces(ShowsOwnFaces());
  LoadScores(r.Scores);
  ChatLine("您可以通过设置来选择音效");
  return true;
}

bool CGameClientDlg::OnSceneCall(const tagStatusCall& r) {
  CHgeTableScene& s = g_TableScene;
  const WORD me = Me() < GAME_PLAYER ? Me() : 0;
  std::memcpy(m_cbHandCards, r.cbCardData[me], sizeof m_cbHandCards);
  // Someone who joins during the bidding gets the whole hand at once, so the deal counters stay
  // untouched and no animation runs.
  m_cbHandCount = DEAL_CARDS;
  m_GameRules.SortCards(m_cbHandCards, m_cbHandCount, 0);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_cbCardCount[chair] = DEAL_CARDS;
    s.SetCardCount(Seat(chair), DEAL_CARDS);
    s.SetCallScore(Seat(chair), r.cbCallScore[chair]);
    s.SetTrusteeFlag(Seat(chair), r.cbTrustee[chair] != 0);
  }
  s.SetBaseScore(r.lBaseScore);
  if (ActsFor(r.wCurrentChair)) ShowCallButtons(r.cbHighestScore);
  if (Watching()) {
    for (SceneButton b : {BTN_START, BTN_TRUSTEE_ON, BTN_TRUSTEE_OFF, BTN_SORT}) s.ShowButton(b, false);
  } else {
    s.ShowButton(BTN_SORT, true);
  }
  const BYTE hidden[3] = {};
  if (s.BackCards()) s.BackCards()->SetCards(hidden, 3);
  ShowHand();
  s.Hand(1)->SetShowFaces(ShowsOwnFaces());
  // The server remembers the mode across a rejoin. The test of m_cbTrustee prevents a second
  // switch when this client already has it on.
  if (!Watching() && me < GAME_PLAYER && r.cbTrustee[me] && !m_cbTrustee)
    SetTrusteeMode(true, "使用托管功能, 程序进入自动代打状态!");
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) ShowSeatHidden(chair, DEAL_CARDS);
  StartCountdown(r.wCurrentChair, IDI_CALL_SCORE, kTurnSeconds);
  LoadScores(r.Scores);
  return true;
}

bool CGameClientDlg::OnSceneDouble(const tagStatusDouble& r) {
  CHgeTableScene& s = g_TableScene;
  const WORD me = Me() < GAME_PLAYER ? Me() : 0;
  // The count is limited to the size of the array before sorting and drawing rely on it.
  m_cbHandCount = std::min<BYTE>(r.cbCardCount[me], kMaxHandCards);
  std::memcpy(m_cbHandCards, r.cbCardData[me], sizeof m_cbHandCards);
  m_GameRules.SortCards(m_cbHandCards, m_cbHandCount, 0);
  s.ShowButton(BTN_START, false);
  if (Watching()) {
    for (SceneButton b : {BTN_DOUBLE, BTN_NO_DOUBLE, BTN_TRUSTEE_ON, BTN_TRUSTEE_OFF, BTN_SORT, BTN_START})
      s.ShowButton(b, false);
  } else {
    // A player who may not double still sees the button, but disabled.
    s.ShowButton(BTN_DOUBLE, true, r.cbCanDouble != 0);
    s.ShowButton(BTN_NO_DOUBLE, true);
  }
  m_wBankerUser = r.wBankerChair;
  s.SetBanker(Seat(r.wBankerChair), r.cbBankerScore);
  s.SetCallScore(kAllSeats, 0);
  s.SetBaseScore(r.lBaseScore);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_cbCardCount[chair] = r.cbCardCount[chair];
    const WORD seat = Seat(chair);
    s.SetCardCount(seat, r.cbCardCount[chair]);
    ShowSeatHidden(chair, r.cbCardCount[chair]);
    // The answer has three states: 0 is still open, 1 is doubled, and another value is answered
    // without doubling. So 1 sets both marks and 2 sets only the answered one.
    s.SetDoubleFlag(seat, r.cbDoubleAnswer[chair] == 1 ? 1 : 0);
    s.SetDoubleAnswered(seat, r.cbDoubleAnswer[chair] != 0);
    s.SetTrusteeFlag(seat, r.cbTrustee[chair] != 0);
  }
  if (CHgeBackCardControl* back = s.BackCards()) {
    back->SetCards(r.cbBackCard, 3);
    back->SetShowFaces(true);
    back->SetVisible(true);
  }
  ShowHand();
  s.Hand(1)->SetShowFaces(!Watching());
  s.Hand(1)->SetAllowSelect(!Watching());
  if (!Watching() && r.cbTrustee[me] && !m_cbTrustee) SetTrusteeMode(true, "使用托管功能, 程序进入自动代打状态!");
  if (!Watching()) StartCountdown(Me(), IDI_DOUBLE, kTurnSeconds);
  return true;
}

bool CGameClientDlg::OnScenePlay(const tagStatusPlay& r) {
  CHgeTableScene& s = g_TableScene;
  const WORD me = Me() < GAME_PLAYER ? Me() : 0;
  // The turn is restored before the buttons are shown, since both the pass button and the play
  // check depend on it.
  m_cbTurnCount = r.cbTurnCardCount;
  std::memcpy(m_cbTurnCards, r.cbTurnCardData, sizeof m_cbTurnCards);
  m_GameRules.SortCards(m_cbTurnCards, m_cbTurnCount, 0);
  m_cbTurnType = m_GameRules.GetCardType(m_cbTurnCards, m_cbTurnCount);
  m_cbHandCount = std::min<BYTE>(r.cbCardCount[me], kMaxHandCards);
  std::memcpy(m_cbHandCards, r.cbCardData[me], sizeof m_cbHandCards);
  m_GameRules.SortCards(m_cbHandCards, m_cbHandCount, 0);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_cbCardCount[chair] = r.cbCardCount[chair];
    const WORD seat = Seat(chair);
    s.SetCardCount(seat, r.cbCardCount[chair]);
    s.SetDoubleFlag(seat, r.cbDoubleAnswer[chair] == 1 ? 1 : 0);
    // The answers are settled once play has begun, so this mark goes off while the double flag
    // above stays.
    s.SetDoubleAnswered(seat, false);
    s.SetTrusteeFlag(seat, r.cbTrustee[chair] != 0);
    ShowSeatHidden(chair, r.cbCardCount[chair]);
  }
  m_wTimes = r.wTimes;
  s.SetTimes(r.wTimes);
  s.SetBaseScore(r.lBaseScore);
  if (CHgeBackCardControl* back = s.BackCards()) {
    back->SetCards(r.cbBackCard, 3);
    back->SetShowFaces(true);
    back->SetVisible(true);
  }
  ShowHand();
  m_wBankerUser = r.wBankerChair;
  s.SetBanker(Seat(r.wBankerChair), r.cbBankerScore);
  if (ActsFor(r.wCurrentChair)) {
    ShowTurnButtons(m_cbTurnCount != 0, true);
    for (SceneButton b : {BTN_STRAIGHTS, BTN_PAIRS, BTN_THREES, BTN_BOMBS}) s.ShowButton(b, true);
  }
  // Laid before the chair that played them and in the order received; the sorted copy in
  // m_cbTurnCards serves the rules.
  if (r.wTurnChair < GAME_PLAYER) s.Played(Seat(r.wTurnChair))->SetCards(r.cbTurnCardData, r.cbTurnCardCount);
  if (Watching()) {
    for (SceneButton b : {BTN_START, BTN_TRUSTEE_ON, BTN_TRUSTEE_OFF, BTN_SORT}) s.ShowButton(b, false);
  } else {
    s.ShowButton(BTN_SORT, true);
    if (r.cbTrustee[me] && !m_cbTrustee) SetTrusteeMode(true, "使用托管功能, 程序进入自动代打状态!");
  }
  // Starts at the full 20 seconds on this client.
  StartCountdown(r.wCurrentChair, IDI_OUT_CARD, kTurnSeconds);
  s.Hand(1)->SetAllowSelect(!Watching());
  s.Hand(1)->SetShowFaces(ShowsOwnFaces());
  LoadScores(r.Scores);
  // Comes last, when the hands, the back cards and the played cards have their final contents.
  s.Relayout();
  return true;
}

}  // namespace ardlow
