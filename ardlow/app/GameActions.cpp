// Ardlow's player actions, the seat countdowns and automatic play.

#include <algorithm>
#include <cstring>

#include "ardlow/app/GameClientDlg.h"
#include "ardlow/controls/ControlMessages.h"

namespace ardlow {

// Turns the player's clicks, and countdowns that run out, into requests to the server. A play
// travels from the selection in Hand(1) through the rules check against m_cbTurnCards to the play
// button, whose state then decides whether OnOutCard goes ahead. Playing and passing change the
// player's own table at once, without waiting for the server's message, so the message handlers
// skip those steps for the acting player. OnSeatTimer feeds the same handlers, which keeps
// automatic play under the same button checks as a click.
bool CGameClientDlg::CanPlaySelection() const {
  const CHgeTableScene& s = g_TableScene;
  if (!s.IsButtonVisible(BTN_OUT_CARD) || !s.Hand(1)) return false;
  BYTE cards[kMaxHandCards];
  const int n = s.Hand(1)->GetShootCards(cards, kMaxHandCards);
  if (n == 0) return false;
  const BYTE count = static_cast<BYTE>(n);
  m_GameRules.SortCards(cards, count, 0);
  if (m_GameRules.GetCardType(cards, count) == HAND_INVALID) return false;
  if (m_cbTurnCount == 0) return true;
  return m_GameRules.CompareCards(m_cbTurnCards, cards, m_cbTurnCount, count);
}

void CGameClientDlg::RefreshPlayButton() { g_TableScene.EnableButton(BTN_OUT_CARD, CanPlaySelection()); }

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  CHgeTableScene& s = g_TableScene;
  m_wTimes = 1;
  m_wMostUser = INVALID_CHAIR;
  m_cbHandCount = m_cbTurnCount = m_cbTurnType = 0;
  KillGameTimer(IDI_START_GAME);
  s.SetTimes(1);
  s.SetCardCount(kAllSeats, 0);
  s.SetBanker(kNoSeat, 0);
  s.SetCallScore(kAllSeats, 0);
  s.SetPassFlag(kAllSeats, false);
  s.SetNoBiggerTip(false);
  s.SetBaseScore(0);
  s.ShowButton(BTN_START, false);
  if (s.GameEnd()) s.GameEnd()->SetVisible(false);
  if (s.BackCards()) s.BackCards()->SetCards(nullptr, 0);
  for (WORD seat = 0; seat < 3; ++seat) {
    s.Played(seat)->SetCards(nullptr, 0);
    s.Hand(seat)->SetCards(nullptr, 0);
    // Hands are addressed by view seat here, and 1 is the player's own, so the other two show
    // backs.
    s.Hand(seat)->SetShowFaces(seat == 1);
    s.Hand(seat)->SetHorizontal(true);
  }
  s.Hand(1)->SetAllowSelect(false);
  s.Relayout();
  // Sent last, so that the old round is off the table before the server can answer. A watcher
  // clears his view but reports nothing.
  if (!Watching()) SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnOutCard(WPARAM, LPARAM) {
  CHgeTableScene& s = g_TableScene;
  // AutoPlay calls this straight after OnHint. If the hint ended in a pass, the button is hidden
  // by then and this return keeps the turn from being answered twice.
  if (!s.IsButtonVisible(BTN_OUT_CARD) || !s.IsButtonEnabled(BTN_OUT_CARD)) return 0;
  KillGameTimer(IDI_OUT_CARD);
  s.TurnClock().Stop();
  for (SceneButton b : {BTN_OUT_CARD, BTN_PASS, BTN_PROMPT}) s.ShowButton(b, false);
  s.SetNoBiggerTip(false);
  BYTE cards[kMaxHandCards];
  const BYTE n = static_cast<BYTE>(s.Hand(1)->GetShootCards(cards, kMaxHandCards));
  m_GameRules.SortCards(cards, n, 0);
  if (auto request = MakeOutCard(cards, n)) Send(*request);
  s.Played(1)->SetCards(cards, n);
  // The count drops only when the rules report the cards as removed. From 5 cards, a played triple
  // leaves 2 and the branch below speaks the two-card warning; after the last card no voice is
  // heard.
  if (m_GameRules.RemoveCards(cards, n, m_cbHandCards, m_cbHandCount)) m_cbHandCount -= n;
  ShowHand();
  Sound("OUT_CARD");
  const BYTE type = m_GameRules.GetCardType(cards, n);
  if (m_cbHandCount == 2) PlayVoice(Me(), nullptr, 0, 4);
  else if (m_cbHandCount == 1) PlayVoice(Me(), nullptr, 0, 5);
  else if (m_cbHandCount > 2) PlayVoice(Me(), cards, n, 6);
  if (type == HAND_BOMB || type == HAND_ROCKET) Sound("BOMB_CARD");
  return 0;
}

LRESULT CGameClientDlg::OnPassCard(WPARAM, LPARAM) {
  CHgeTableScene& s = g_TableScene;
  if (!s.IsButtonVisible(BTN_PASS) || !s.IsButtonEnabled(BTN_PASS)) return 0;
  KillGameTimer(IDI_OUT_CARD);
  s.TurnClock().Stop();
  for (SceneButton b : {BTN_OUT_CARD, BTN_PASS, BTN_PROMPT}) s.ShowButton(b, false);
  s.SetNoBiggerTip(false);
  s.SetPassFlag(1, true);
  ShowHand();
  Send(MakePassCard());
  return 0;
}

LRESULT CGameClientDlg::OnCallScore(WPARAM score, LPARAM) {
  KillGameTimer(IDI_CALL_SCORE);
  for (SceneButton b : {BTN_CALL1, BTN_CALL2, BTN_CALL3, BTN_CALL_NONE}) g_TableScene.ShowButton(b, false);
  if (auto request = MakeCallScore(static_cast<BYTE>(score))) Send(*request);
  return 0;
}

LRESULT CGameClientDlg::OnHint(WPARAM, LPARAM) {
  // Counts hints from 1, so repeated clicks walk through the list; with 3 hints the fourth click
  // goes back to 1. The server's play and pass messages set it to 0 for the next turn.
  ++m_cbHintIndex;
  doudizhu::tagHintList hints{};
  m_GameRules.SearchHints(m_cbHandCards, m_cbHandCount, m_cbTurnCards, m_cbTurnCount, hints);
  if (hints.cbHintCount == 0) {
    m_cbHintIndex = 0;
    return OnPassCard();
  }
  if (m_cbHintIndex > hints.cbHintCount) m_cbHintIndex = 1;
  int offset = 0;
  // The hints lie end to end in cbCardData. With counts 2, 3 and 4, the third hint starts at 2 + 3
  // = 5 and takes 4 cards.
  for (int k = 0; k + 1 < m_cbHintIndex; ++k) offset += hints.cbCardCount[k];
  g_TableScene.Hand(1)->SetShootCards(hints.cbCardData + offset, hints.cbCardCount[m_cbHintIndex - 1]);
  RefreshPlayButton();
  return 0;
}

LRESULT CGameClientDlg::OnTrustee(WPARAM on, LPARAM) {
  const bool want = on == 1;
  if (want == (m_cbTrustee != 0)) return 0;
  m_cbTrustee = want ? 1 : 0;
  ChatLine(want ? "使用托管功能, 程序进入自动代打状态!" : "取消托管功能. ");
  if (auto request = MakeTrustee(Me(), want)) Send(*request);
  return 0;
}

LRESULT CGameClientDlg::OnSortCards(WPARAM, LPARAM) {
  // A reset leaves mode 1 while dealt hands are sorted by mode 0, so the first click changes the
  // order and the next one changes it back.
  m_GameRules.SortCards(m_cbHandCards, m_cbHandCount, m_cbSortMode);
  ShowHand();
  m_cbSortMode = m_cbSortMode ? 0 : 1;
  RefreshPlayButton();
  return 0;
}

LRESULT CGameClientDlg::OnQuickPick(WPARAM kind, LPARAM) {
  BYTE picked[kMaxHandCards] = {};
  BYTE count = 0;
  switch (kind) {
    case 1: m_GameRules.PickStraights(m_cbHandCards, m_cbHandCount, picked, count); break;
    case 2: m_GameRules.PickPairs(m_cbHandCards, m_cbHandCount, picked, count); break;
    case 3: m_GameRules.PickThrees(m_cbHandCards, m_cbHandCount, picked, count); break;
    case 4: m_GameRules.PickBombs(m_cbHandCards, m_cbHandCount, picked, count); break;
    default: return 0;
  }
  if (count == 0) return 0;
  CHgeCardControl* hand = g_TableScene.Hand(1);
  BYTE selected[kMaxHandCards];
  const int n = hand->GetShootCards(selected, kMaxHandCards);
  // A repeated click on the same kind lowers the cards again. The comparison is byte by byte, so
  // both lists must also agree in order.
  if (n == count && std::memcmp(selected, picked, count) == 0)
    hand->ShootAll(false);
  else
    hand->SetShootCards(picked, count);
  RefreshPlayButton();
  return 0;
}

LRESULT CGameClientDlg::OnSwitchTable(WPARAM, LPARAM) {
  if (!Watching()) SendSwitchTable(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnDouble(WPARAM answer, LPARAM) {
  g_TableScene.ShowButton(BTN_DOUBLE, false);
  g_TableScene.ShowButton(BTN_NO_DOUBLE, false);
  // Zero means yes here; the countdown sends 1 to decline.
  Send(MakeDouble(answer == 0));
  KillGameTimer(IDI_DOUBLE);
  return 0;
}

LRESULT CGameClientDlg::OnAfterEnd(WPARAM goOn, LPARAM) {
  KillGameTimer(IDI_AFTER_END);
  g_TableScene.ShowButton(BTN_GO_ON, false);
  g_TableScene.ShowButton(BTN_QUIT, false);
  if (goOn == 1) OnSwitchTable();
  else if (!Watching()) OnCancel();
  return 0;
}

LRESULT CGameClientDlg::OnCardSelected(WPARAM, LPARAM) {
  RefreshPlayButton();
  return 0;
}

// ---- countdowns ---------------------------------------------------------------------------------

void CGameClientDlg::AutoPlay() {
  if (!Watching() && !m_cbTrustee) {
    // The first timeout raises the count to 1; the second reaches 2, switches trustee mode on and
    // starts the count again.
    if (++m_cbTimeOuts >= 2) {
      m_cbTimeOuts = 0;
      SetTrusteeMode(true, "由于您多次超时，程序进入自动代打状态!");
    }
  }
  if (!g_TableScene.IsButtonVisible(BTN_START)) {
    // The hint must come first: it raises the cards that OnOutCard reads, or passes when it finds
    // none.
    OnHint();
    OnOutCard();
  } else {
    OnStart();
  }
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  if (timerId < IDI_OUT_CARD || timerId > IDI_AFTER_END || timerId == IDI_MOST_CARD || timerId == IDI_DEAL)
    return false;
  const bool mine = chair == Me();
  const bool acts = mine && (timerId == IDI_OUT_CARD || !Watching());
  const bool trustee = m_cbTrustee != 0 && acts;
  switch (timerId) {
    case IDI_OUT_CARD:
      // In trustee mode a 20 second turn is played once the clock shows 19; a 3 second turn meets
      // the limit from the start.
      if (acts && (secondsLeft == 0 || (trustee && secondsLeft <= 19))) {
        AutoPlay();
        return true;
      }
      break;
    case IDI_START_GAME:
      if (acts && secondsLeft == 0) {
        // Posted rather than sent, so the window closes after this callback has returned.
        PostMessage(WM_CLOSE);
        return false;
      }
      break;
    case IDI_CALL_SCORE:
      if (acts && (secondsLeft == 0 || (trustee && secondsLeft <= 17))) {
        OnCallScore(CALL_NONE);
        return false;
      }
      break;
    case IDI_DOUBLE:
      if (acts && (secondsLeft == 0 || (trustee && secondsLeft <= 17))) {
        SendMessage(IDM_DOUBLE, 1, 0);
        return false;
      }
      break;
    case IDI_AFTER_END:
      if (acts && secondsLeft == 0) {
        OnSwitchTable();
        return true;
      }
      break;
    default: break;
  }
  if (mine && !Watching() && secondsLeft <= 10) {
    // A hand too small to answer gets no warning: 3 cards against 5 on the table stay silent. On a
    // lead the turn count is 0, so the test holds.
    const bool turn = timerId == IDI_OUT_CARD && m_cbHandCount >= m_cbTurnCount;
    if (timerId == IDI_START_GAME || timerId == IDI_CALL_SCORE || timerId == IDI_DOUBLE || turn)
      Sound("GAME_WARN");
  }
  return true;
}

}  // namespace ardlow
