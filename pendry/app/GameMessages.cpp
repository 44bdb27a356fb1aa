// The server messages and scenes of Pendry's game dialog.
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "common/client/RecordDispatch.h"
#include "common/records/Saturating.h"
#include "pendry/app/GameClientDlg.h"
#include "win/textcodec.h"

namespace pendry {

namespace {

// True when the sum fits. The builtin returns true on overflow, hence the negation; on false, *out
// holds a wrapped value that callers must not use.
bool Add(std::int64_t a, std::int64_t b, std::int64_t* out) { return !__builtin_add_overflow(a, b, out); }

// Merges the call operators of several lambdas into one overload set, so the type of the record
// passed in picks the handler.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Deduction guide: lets Overloaded{...} take its template arguments from the lambdas, whose types
// can't be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Decodes one server message into a typed record and routes it by type to the matching OnSub
// method. Those methods index per-chair arrays directly with the record's chair numbers, so a
// chair they use that way must be below GAME_PLAYER by then.
bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  return common::DispatchRecord(ReadServerMessage(sub, data, size, record), record,
                                Overloaded{[this](const tagGameStart& r) { return OnSubGameStart(r); },
                                           [this](const tagAddScore& r) { return OnSubAddScore(r); },
                                           [this](const tagGiveUp& r) { return OnSubGiveUp(r); },
                                           [this](const tagGameEnd& r) { return OnSubGameEnd(r); },
                                           [this](const tagCompareCard& r) { return OnSubCompareCard(r); },
                                           [this](const tagLookCard& r) { return OnSubLookCard(r); },
                                           [this](const tagPlayerExit& r) { return OnSubPlayerExit(r); },
                                           [this](const tagOpenCard& r) { return OnSubOpenCard(r); },
                                           [this](const tagWaitCompare& r) { return OnSubWaitCompare(r); },
                                           [this](const tagShowCards& r) { return OnSubShowCards(r); }});
}

// Restores the table on entry. A failed read returns false before any member changes; a play scene
// goes on to OnScenePlay, and every other scene is handled as a table waiting for a start.
bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  if (ReadScene(status, data, size, record) != ReadResult::Ok) return false;
  if (const auto* play = std::get_if<tagScenePlay>(&record)) return OnScenePlay(*play, watching);
  m_wSecondPhase = 0;
  m_lMaxAddGold = 0;
  m_wCompareAll = 0;
  // Only a seated player gets the start button and its countdown; a watcher has nothing to start.
  if (!watching) {
    m_GameClientView.m_btStart.ShowWindow(SW_SHOW);
    m_GameClientView.m_btStart.SetFocus();
    SetGameTimer(Me(), IDI_START_GAME, kCountdownSeconds);
  }
  return true;
}

// Rebuilds a round already in progress from one snapshot: stakes first, then each chair, then
// whatever the current chair is doing, be it choosing an opponent or taking a normal turn.
bool CGameClientDlg::OnScenePlay(const tagScenePlay& r, bool watching) {
  std::int64_t check = 0;
  // The product itself is dropped. The test refuses a scene whose times multiplied by cell score
  // would overflow 64 bits, before any state is touched.
  if (__builtin_mul_overflow(r.lCurrentTimes, r.lCellScore, &check)) return false;
  CGameClientView& v = m_GameClientView;
  for (WORD c = 0; c < GAME_PLAYER; ++c) m_wViewSeat[c] = SwitchViewChairID(c);
  m_lMaxCellScore = r.lMaxCellScore;
  m_lCellScore = r.lCellScore;
  m_lCurrentTimes = r.lCurrentTimes;
  m_lUserMaxScore = r.lUserMaxScore;
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  // The comparisons bind tighter than ?:, so either condition gives 1. A scene with wSecondPhase 0
  // and wCompareAll 1 still lands in the second phase.
  m_wSecondPhase = r.wSecondPhase != 0 || r.wCompareAll == 1 ? 1 : 0;
  m_lMaxAddGold = r.lMaxAddGold;
  m_wCompareAll = r.wCompareAll;
  v.m_Chooser.SetCellScore(m_lCellScore);
  v.SetBanker(View(m_wBankerUser));
  v.SetStakeLimits(m_lMaxCellScore, m_lCellScore);
  v.m_btStart.ShowWindow(SW_HIDE);
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    m_cbPlaying[c] = r.cbPlayStatus[c];
    m_cbLooked[c] = r.cbLooked[c];
    m_lTableScore[c] = r.lTableScore[c];
    v.SetSeatBet(View(c), m_lTableScore[c], m_lTableScore[c]);
    const tagUserData* user = GetUserData(c);
    m_strNames[c] = user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : "";
    CCardControl& cards = v.m_Cards[View(c)];
    cards.ShowFace(false);
    // A chair out of the round still gets its name and bet shown above, but no hand.
    if (!m_cbPlaying[c]) continue;
    // Only the hand at Me() is taken from the record; the other chairs use what m_cbCards already
    // holds and are drawn as backs.
    if (c == Me()) std::memcpy(m_cbCards[c], r.cbHandCardData, HAND_CARDS);
    cards.SetCardData(m_cbCards[c], HAND_CARDS);
    if (c == Me()) {
      // A looked hand is face up for its player, while a watcher also needs IsAllowLookon().
      cards.ShowFace(m_cbLooked[c] == 1 && (!watching || IsAllowLookon()));
    } else {
      cards.SetLookedBack(m_cbLooked[c] == 1);
    }
  }
  // Without a valid current chair there is no turn to time, so the restored table is already
  // complete.
  if (m_wCurrentUser >= GAME_PLAYER) return true;
  if (r.cbChoosing) {
    // Someone else's choice, or any choice seen by a watcher, is shown as a mark, a prompt and a
    // waiting countdown. In the other branch the player's own choice is opened again and the
    // server is told.
    if (watching || m_wCurrentUser != Me()) {
      v.m_Cards[View(m_wCurrentUser)].SetChoosingMark(true);
      SetGameTimer(m_wCurrentUser, IDI_WAIT_COMPARE, kCountdownSeconds);
      v.SetWaitPrompt(1);
    } else {
      StartChoice();
      Send(BuildWaitCompare());
      SetGameTimer(Me(), IDI_CHOOSE_COMPARE, kCountdownSeconds);
    }
    return true;
  }
  // The countdown runs for whichever chair is to act, but the actions are offered only if that
  // chair is the player's own.
  SetGameTimer(m_wCurrentUser, IDI_USER_ACTION, kCountdownSeconds);
  if (IsMe(m_wCurrentUser)) OfferActions();
  return true;
}

// Resets everything left from the last round, takes the new stakes and puts the opening bet on the
// table for each seated chair, then deals. The overflow test comes first, so a refused message
// leaves the old state whole.
bool CGameClientDlg::OnSubGameStart(const tagGameStart& r) {
  std::int64_t check = 0;
  if (__builtin_mul_overflow(r.lCurrentTimes, r.lCellScore, &check)) return false;
  CGameClientView& v = m_GameClientView;
  m_wSecondPhase = 0;
  m_lMaxAddGold = 0;
  m_wCompareAll = 0;
  m_wLookCount = m_wActionsSinceLook = 0;
  std::fill(std::begin(m_wLookRound), std::end(m_wLookRound), WORD{0});
  std::fill(std::begin(m_wAddsSinceLook), std::end(m_wAddsSinceLook), WORD{0});
  // Chair 0 is valid, so empty slots hold INVALID_CHAIR; OnSubCompareCard looks for that value to
  // find the next free one.
  std::fill(std::begin(m_wLostChairs), std::end(m_wLostChairs), INVALID_CHAIR);
  std::memset(m_cbLooked, 0, sizeof(m_cbLooked));
  std::memset(m_cbCards, 0, sizeof(m_cbCards));
  if (IsLookonMode()) ClearTable();
  v.m_ScoreWindow.ShowWindow(SW_HIDE);
  v.m_btStart.ShowWindow(SW_HIDE);
  m_lMaxCellScore = r.lMaxCellScore;
  m_lCellScore = r.lCellScore;
  m_lCurrentTimes = r.lCurrentTimes;
  m_lUserMaxScore = r.lUserMaxScore;
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  v.m_Chooser.SetCellScore(m_lCellScore);
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    m_wViewSeat[c] = SwitchViewChairID(c);
    const tagUserData* user = GetUserData(c);
    m_cbPlaying[c] = user ? 1 : 0;
    // Every seated chair opens with one cell score: at a cell score of 100, three users start with
    // 100 each and empty chairs with 0.
    m_lTableScore[c] = user ? m_lCellScore : 0;
    m_strNames[c] = user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : "";
    if (m_strNames[c].size() > 31) m_strNames[c].resize(31);
    ShowSeatBet(c, m_lTableScore[c]);
    CCardControl& cards = v.m_Cards[View(c)];
    // A count of 0 empties the hand, so no pointer is needed.
    cards.SetCardData(nullptr, 0);
    cards.ShowFace(false);
    cards.SetState(CCardControl::kNone);
    cards.SetLookedBack(false);
  }
  v.SetBanker(View(m_wBankerUser));
  v.SetStakeLimits(m_lMaxCellScore, m_lCellScore);
  // Deals one card per chair in each of three rounds, starting at the banker. With five chairs and
  // banker 3 the order is 3, 4, 0, 1, 2. It relies on m_cbPlaying and the emptied hands from the
  // loop above.
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < GAME_PLAYER; ++k) {
      const WORD c = static_cast<WORD>((m_wBankerUser + k) % GAME_PLAYER);
      if (m_cbPlaying[c]) v.StartDeal(View(c), 0);
    }
  Sound("GAME_START");
  return true;
}

bool CGameClientDlg::OnSubAddScore(const tagAddScore& r) {
  const WORD adder = r.wAddScoreUser;
  std::int64_t total = 0;
  // The new total is worked out before anything changes, so an overflow refuses the message with
  // the table intact.
  if (!Add(m_lTableScore[adder], r.lAddScoreCount, &total)) return false;
  CGameClientView& v = m_GameClientView;
  // Only another chair's bet is booked here; for the player's own chair neither the total nor the
  // shown bet changes in this handler.
  if (!IsMe(adder)) {
    KillGameTimer(IDI_USER_ACTION);
    m_lTableScore[adder] = total;
    ShowSeatBet(adder, r.lAddScoreCount);
    if (m_cbPlaying[adder]) Sound("ADD_SCORE");
  }
  m_lCurrentTimes = r.lCurrentTimes;
  // Once set, the phase stays until a new round or scene resets it; a later 0 from the server
  // doesn't clear it.
  if (m_wSecondPhase == 0) m_wSecondPhase = r.wSecondPhase;
  m_lMaxAddGold = r.lMaxAddGold;
  // Only a nonzero value is taken over here, whereas OnSubCompareCard overwrites the field
  // outright.
  if (r.wCompareAll != 0) m_wCompareAll = r.wCompareAll;
  m_wCurrentUser = r.wCurrentUser;
  // With a compare state set, no turn begins here: no actions are offered and no countdown starts.
  if (r.wCompareState == 0) {
    if (IsMe(m_wCurrentUser)) OfferActions();
    if (m_wCurrentUser < GAME_PLAYER) SetGameTimer(m_wCurrentUser, IDI_USER_ACTION, kCountdownSeconds);
  }
  // Voices.
  int seated = 0;
  for (WORD c = 0; c < GAME_PLAYER; ++c) seated += GetUserData(c) ? 1 : 0;
  // Plays on the first add after a look, provided that look was the first of the round or brought
  // the look count up to the number of seated users.
  if ((m_wLookCount == 1 || m_wLookCount == seated) && m_wActionsSinceLook == 0) Voice("HAO_PAI", adder);
  // The increment sits behind &&, so adds are counted only once the look count equals the seated
  // users. An adder whose m_wLookRound is 2 triggers the voice on its second such add.
  if (m_wLookCount == seated && seated > 0 && ++m_wAddsSinceLook[adder] == m_wLookRound[adder]) Voice("PAI_HAO", adder);
  ++m_wActionsSinceLook;
  (void)v;
  return true;
}

// Takes the chair out of the round. Its playing flag is cleared before an open choice is started
// again, so the restart works from the reduced set of players.
bool CGameClientDlg::OnSubGiveUp(const tagGiveUp& r) {
  const WORD chair = r.wGiveUpUser;
  if (!IsMe(chair)) KillGameTimer(IDI_USER_ACTION);
  m_cbPlaying[chair] = 0;
  // A state other than kNone overrides faces and backs, so the whole hand now shows the picture
  // for state 1.
  m_GameClientView.m_Cards[View(chair)].SetState(1);
  if (m_bChoosing && IsMe(m_wCurrentUser)) StartChoice();
  if (IsMe(chair)) SetGameStatus(GS_FREE);
  if (!IsMe(chair)) Sound("GIVE_UP");
  // The first voice needs exactly one look so far and no add or give-up since; every other case
  // gets the second.
  Voice(m_wLookCount == 1 && m_wActionsSinceLook == 0 ? "PAI_LAN" : "NA_QU", chair);
  ++m_wActionsSinceLook;
  return true;
}

// Records the result of a comparison, puts the loser out and starts the animation. It stores the
// next chair but neither offers actions nor starts a countdown for it.
bool CGameClientDlg::OnSubCompareCard(const tagCompareCard& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(IDI_WAIT_COMPARE);
  m_wCurrentUser = r.wCurrentUser;
  if (m_wSecondPhase == 0) m_wSecondPhase = r.wSecondPhase;
  m_lMaxAddGold = r.lMaxAddGold;
  m_wCompareAll = r.wCompareAll;
  m_wCompareLoser = r.wLostUser;
  // The loser goes into the first free slot, which keeps the losers in the order they fell; with
  // no slot free the list stays as it is.
  for (WORD& lost : m_wLostChairs)
    if (lost == INVALID_CHAIR) {
      lost = r.wLostUser;
      break;
    }
  m_cbPlaying[r.wLostUser] = 0;
  if (IsMe(r.wLostUser)) SetGameStatus(GS_FREE);
  v.m_Cards[View(r.wCompareUser[0])].SetChoosingMark(false);
  v.m_Cards[View(r.wCompareUser[1])].SetChoosingMark(false);
  v.SetWaitPrompt(kNoSeat);
  v.FreezeSeatMoney(View(r.wLostUser));
  // No valid next chair means nobody is left to act, so all money is frozen, not just the loser's.
  if (m_wCurrentUser >= GAME_PLAYER) v.FreezeMoney(true);
  HideActions();
  const WORD seats[2] = {View(r.wCompareUser[0]), View(r.wCompareUser[1])};
  v.StartCompare(seats, View(r.wLostUser));
  // Heard only when the player took part and won; the voice is that of the losing chair.
  if (IsMe(r.wCompareUser[0]) || IsMe(r.wCompareUser[1]))
    if (!IsMe(r.wLostUser)) Voice("NI_HEN", r.wLostUser);
  return true;
}

// Marks a hand as looked at and restarts the count of actions since the last look, which the
// voices in OnSubAddScore and OnSubGiveUp depend on.
bool CGameClientDlg::OnSubLookCard(const tagLookCard& r) {
  ++m_wLookCount;
  if (m_wCurrentUser < GAME_PLAYER) m_wLookRound[m_wCurrentUser] = m_wLookCount;
  m_wActionsSinceLook = 0;
  if (m_wSecondPhase == 0) m_wSecondPhase = r.wSecondPhase;
  m_lMaxAddGold = r.lMaxAddGold;
  const WORD chair = r.wLookCardUser;
  m_cbLooked[chair] = 1;
  CCardControl& cards = m_GameClientView.m_Cards[View(chair)];
  if (IsMe(chair)) {
    std::memcpy(m_cbCards[chair], r.cbCardData, HAND_CARDS);
    cards.SetCardData(m_cbCards[chair], HAND_CARDS);
    cards.ShowFace(true);
    // Doubles the player's own times, for example 2 to 4, and stops at the type's limit instead of
    // overflowing. It must follow the phase update above and precede OfferActions, which then
    // works with the new value.
    if (m_wSecondPhase != 0) m_lCurrentTimes = tc::SaturatingAdd(m_lCurrentTimes, m_lCurrentTimes);
    OfferActions();
  } else {
    if (m_wCurrentUser < GAME_PLAYER) SetGameTimer(m_wCurrentUser, IDI_USER_ACTION, kCountdownSeconds);
    cards.SetLookedBack(true);
    // IsMe has already failed, so a match with Me() here is someone looking on from that chair;
    // the faces need permission.
    if (chair == Me() && IsAllowLookon()) {
      std::memcpy(m_cbCards[chair], r.cbCardData, HAND_CARDS);
      cards.SetCardData(m_cbCards[chair], HAND_CARDS);
      cards.ShowFace(true);
    }
    Sound("CENTER_SEND_CARD");
  }
  return true;
}

// Clearing the name is what makes OnSubGameEnd show the chair as departed and leave it out of the
// chat summary.
bool CGameClientDlg::OnSubPlayerExit(const tagPlayerExit& r) {
  m_cbPlaying[r.wPlayerChair] = 0;
  m_strNames[r.wPlayerChair].clear();
  return true;
}

bool CGameClientDlg::OnSubOpenCard(const tagOpenCard& r) {
  CGameClientView& v = m_GameClientView;
  m_wOpenWinner = r.wWinner;
  HideActions();
  v.FreezeMoney(true);
  // Playing seats are packed to the front in chair order and the rest stay kNoSeat. If only chairs
  // 0 and 3 play, the list is View(0), View(3), then three kNoSeat.
  WORD seats[kViewSeats] = {kNoSeat, kNoSeat, kNoSeat, kNoSeat, kNoSeat};
  int n = 0;
  for (WORD c = 0; c < GAME_PLAYER; ++c)
    if (m_cbPlaying[c]) seats[n++] = View(c);
  v.StartOpen(seats);
  return true;
}

bool CGameClientDlg::OnSubWaitCompare(const tagWaitCompare&) {
  // The message carries nothing that is used; the choosing chair is m_wCurrentUser. The player's
  // own choice needs no waiting mark.
  if (m_wCurrentUser >= GAME_PLAYER || IsMe(m_wCurrentUser)) return true;
  m_GameClientView.m_Cards[View(m_wCurrentUser)].SetChoosingMark(true);
  SetGameTimer(m_wCurrentUser, IDI_WAIT_COMPARE, kCountdownSeconds);
  if (!m_bChoosing) m_GameClientView.SetWaitPrompt(1);
  return true;
}

bool CGameClientDlg::OnSubShowCards(const tagShowCards& r) {
  CGameClientView& v = m_GameClientView;
  BYTE flags[kViewSeats] = {};
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    if (r.wShowFlag[c] != 1) continue;
    // The record is indexed by chair but the view by seat, so the flag moves to View(c).
    flags[View(c)] = 1;
    CCardControl& cards = v.m_Cards[View(c)];
    cards.SetLookedBack(false);
    // The state must be cleared, because CCardControl draws a state picture in preference to the
    // faces.
    cards.SetState(CCardControl::kNone);
    cards.SetCardData(r.cbCardData[c], HAND_CARDS);
    cards.ShowFace(true);
  }
  v.ShowEndCards(View(r.wShowUser), flags);
  v.SetCompareAll(kNoSeat);
  return true;
}

// Closes the round: stops prompts and actions, fills the score window and chat, reveals the hands
// this player may see, then prepares the next start. The reveals read m_cbPlaying, so it is
// cleared only at the end.
bool CGameClientDlg::OnSubGameEnd(const tagGameEnd& r) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(IDI_USER_ACTION);
  SetGameStatus(GS_FREE);
  v.ShowEndCards(kNoSeat, nullptr);
  v.SetCompareAll(kNoSeat);
  v.SetWaitPrompt(kNoSeat);
  v.SetCompareChoice(false, nullptr);
  HideActions();
  DisableActions();
  v.m_Chooser.SetCellScore(0);
  v.m_ScoreWindow.Clear();
  InsertGeneralString("\n本局结束,成绩统计:", RGB(0, 0, 255));
  bool anyShown = false;
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    // A score of 0 keeps a chair out of the score window, though the chat loop below still lists
    // it if it has a name.
    if (r.lGameScore[c] == 0) continue;
    if (r.lServiceFee[c] > 0) v.m_ScoreWindow.SetFee(c, r.lServiceFee[c]);
    const std::string name = m_strNames[c].empty() ? "已离开" : m_strNames[c];
    v.m_ScoreWindow.SetLine(c, name.c_str(), r.lGameScore[c], r.lBonus[c]);
  }
  for (WORD c = 0; c < GAME_PLAYER; ++c) {
    if (m_strNames[c].empty()) continue;
    char line[96];
    std::snprintf(line, sizeof(line), "%s：%lld", m_strNames[c].c_str(), static_cast<long long>(r.lGameScore[c]));
    InsertGeneralString(line, RGB(0, 123, 183));
  }
  v.m_ScoreWindow.ShowWindow(SW_SHOW);
  // Turns up one chair's final hand. Chair numbers out of range are skipped, so unused entries in
  // the compare list do no harm, and showing a hand twice changes nothing.
  auto show = [&](WORD c) {
    if (c >= GAME_PLAYER) return;
    CCardControl& cards = v.m_Cards[View(c)];
    cards.SetCardData(r.cbCardData[c], HAND_CARDS);
    cards.ShowFace(true);
    anyShown = true;
  };
  if (Me() < GAME_PLAYER) {
    // Packed record: read by index, never through a reference to the row.
    for (std::size_t i = 0; i < std::extent_v<decltype(r.wCompareUser), 1>; ++i) show(r.wCompareUser[Me()][i]);
    if (r.cbCardData[Me()][0] != 0) show(Me());
  }
  // A general reveal reaches only a chair that is still in the round, and covers only the others
  // still in it.
  if (r.wShowAll == 1 && Me() < GAME_PLAYER && m_cbPlaying[Me()])
    for (WORD c = 0; c < GAME_PLAYER; ++c)
      if (m_cbPlaying[c]) show(c);
  for (WORD c = 0; c < GAME_PLAYER; ++c)
    if (r.wShowCards[c] == 1) show(c);
  if (IsLookonMode()) {
    Sound("GAME_END");
  } else if (Me() < GAME_PLAYER && r.lGameScore[Me()] > 0) {
    // The first win plays the win sound; from the second in a row, the other seated users' voices
    // are heard instead. A score of 0 or less ends the streak.
    ++m_wWinStreak;
    if (m_wWinStreak == 1) Sound("GAME_WIN");
    if (m_wWinStreak >= 2)
      for (WORD c = 0; c < GAME_PLAYER; ++c)
        if (c != Me() && GetUserData(c)) Voice("NIU", c);
  } else if (Me() < GAME_PLAYER) {
    m_wWinStreak = 0;
    if (!anyShown) Voice("ZAI_LAI", Me());
  }
  if (!IsLookonMode()) {
    v.m_btStart.ShowWindow(SW_SHOW);
    SetGameTimer(Me(), IDI_START_GAME, kCountdownSeconds);
  }
  // With no current chair, a late wait message is ignored by OnSubWaitCompare.
  m_wCurrentUser = INVALID_CHAIR;
  std::memset(m_cbPlaying, 0, sizeof(m_cbPlaying));
  return true;
}

}  // namespace pendry
