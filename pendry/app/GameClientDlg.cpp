/*
 * Runs the player's side of a five-chair card betting game: it turns button commands into stakes
 * and requests to the server and decides which buttons are offered. Commands arrive through the
 * message map; a betting handler stops the countdown, works out its amount from StakeL and passes
 * it to AddOwnStake, which updates the table total, the view and the server together. OnTurnReady
 * and OnFlashEnd open the next choice through OfferActions, while OnSeatTimer acts for a player
 * who lets the time run out. Watchers share the same state and view, but Send drops their
 * requests.
 */
#include "pendry/app/GameClientDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/records/Saturating.h"
#include "pendry/app/OptionDialog.h"
#include "win/textcodec.h"

namespace pendry {

namespace {

// Returns true when the product fits. On overflow the builtin still stores the wrapped value in
// out, so a caller must test the result before using it. The operands are passed by value, so out
// may point at one of them, as OnAddScore does.
bool Mul(std::int64_t a, std::int64_t b, std::int64_t* out) { return !__builtin_mul_overflow(a, b, out); }
bool Add(std::int64_t a, std::int64_t b, std::int64_t* out) { return !__builtin_add_overflow(a, b, out); }

}  // namespace

// The base class is constructed before m_GameClientView, so the address it is given here belongs
// to a member whose own constructor has not run yet.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {kTitle, 128, 1440, 900}) {
  // Both callbacks capture this. They are held by a view that is itself a member, so they go away
  // with the dialog.
  m_GameClientView.m_PlaySound = [this](const char* name) { Sound(name); };
  m_GameClientView.m_PlayVoice = [this](const char* word, WORD viewSeat) {
    // The view names a seat on screen but Voice wants a chair, so the chair-to-seat table is
    // searched backwards. The first match wins, and without a match nothing is played.
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
      if (m_wViewSeat[chair] == viewSeat) return Voice(word, chair);
  };
}
CGameClientDlg::~CGameClientDlg() = default;

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, and shared afterwards. It starts from the base class's map so
  // that the base's commands stay in it.
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_RAISE_PANEL, &CGameClientDlg::OnRaisePanel)
                                    .On(IDM_RAISE_CLEAR, &CGameClientDlg::OnRaiseClear)
                                    .On(IDM_RAISE_MAX, &CGameClientDlg::OnRaiseMax)
                                    .On(IDM_RAISE_CANCEL, &CGameClientDlg::OnRaiseCancel)
                                    .On(IDM_ADD_SCORE, &CGameClientDlg::OnAddScore)
                                    .On(IDM_LOOK_CARD, &CGameClientDlg::OnLookCard)
                                    .On(IDM_COMPARE_CARD, &CGameClientDlg::OnCompareCard)
                                    .On(IDM_COMPARE_CHAIR, &CGameClientDlg::OnCompareChair)
                                    .On(IDM_OPEN_CARD, &CGameClientDlg::OnOpenCard)
                                    .On(IDM_GIVE_UP, &CGameClientDlg::OnGiveUp)
                                    .On(IDM_AUTO_FOLLOW, &CGameClientDlg::OnAutoFollow)
                                    .On(IDM_VOICE_ON, &CGameClientDlg::OnVoiceOn)
                                    .On(IDM_VOICE_OFF, &CGameClientDlg::OnVoiceOff)
                                    .On(IDM_TURN_READY, &CGameClientDlg::OnTurnReady)
                                    .On(IDM_FLASH_END, &CGameClientDlg::OnFlashEnd);
  return &map;
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  m_nCardSpace = kCardSpaceOption.Read();
  // A stored spacing outside the allowed range is replaced by the default, not clamped to the
  // nearest limit.
  if (m_nCardSpace < kMinCardSpace || m_nCardSpace > kMaxCardSpace) m_nCardSpace = kDefaultCardSpace;
  for (CCardControl& cards : m_GameClientView.m_Cards) cards.SetSpacing(m_nCardSpace);
  m_bVoice = kVoiceOption.Read() != 0;
  // Only one of the two buttons is visible at a time, and it is the one that switches to the
  // opposite setting.
  m_GameClientView.m_btVoiceOn.ShowWindow(m_bVoice ? SW_HIDE : SW_SHOW);
  m_GameClientView.m_btVoiceOff.ShowWindow(m_bVoice ? SW_SHOW : SW_HIDE);
  return true;
}

// Resets members only and leaves the view alone, unlike ClearTable. The multiplier goes back to 1,
// not 0, because StakeL multiplies by it and zero would make every stake zero.
void CGameClientDlg::ResetGameClient() {
  m_lMaxCellScore = m_lCellScore = m_lUserMaxScore = 0;
  m_lCurrentTimes = 1;
  m_wLookCount = m_wActionsSinceLook = 0;
  std::fill(std::begin(m_wLookRound), std::end(m_wLookRound), WORD{0});
  std::fill(std::begin(m_wAddsSinceLook), std::end(m_wAddsSinceLook), WORD{0});
  for (std::string& name : m_strNames) name.clear();
  std::memset(m_cbPlaying, 0, sizeof(m_cbPlaying));
  std::memset(m_lTableScore, 0, sizeof(m_lTableScore));
  std::memset(m_cbLooked, 0, sizeof(m_cbLooked));
  std::memset(m_cbCards, 0, sizeof(m_cbCards));
  m_wCurrentUser = m_wBankerUser = INVALID_CHAIR;
}

void CGameClientDlg::ShowGameOptions() {
  COptionDialog dialog(this);
  dialog.m_nCardSpace = m_nCardSpace;
  dialog.m_bAllowWatch = IsAllowUserLookon();
  // When this returns false, nothing is applied or stored.
  if (!RunOptionDialog(dialog)) return;
  m_nCardSpace = dialog.m_nCardSpace;
  for (CCardControl& cards : m_GameClientView.m_Cards) cards.SetSpacing(m_nCardSpace);
  kCardSpaceOption.Write(m_nCardSpace);
  AllowUserLookon(0, dialog.m_bAllowWatch);
}

void CGameClientDlg::OnWatchModeChanged() {
  if (!IsLookonMode() || Me() >= GAME_PLAYER) return;
  CCardControl& own = m_GameClientView.m_Cards[View(Me())];
  // A watcher sees the hand face up only if watching is allowed and that chair has looked at its
  // cards itself.
  own.ShowFace(IsAllowLookon() && m_cbLooked[Me()] == 1);
}

// Returns true while a known countdown still has seconds left, and false at zero or for an unknown
// timer. Whose turn it is comes from m_wCurrentUser, not from the chair argument.
bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  const bool myTurn = m_wCurrentUser == Me() && !IsLookonMode();
  switch (timerId) {
    case IDI_START_GAME:
      if (secondsLeft == 0) {
        // The close is posted, not carried out here, so this tick finishes before the window goes.
        // Watchers are left in place.
        if (!IsLookonMode()) PostMessage(WM_CLOSE);
        return false;
      }
      if (secondsLeft <= 5 && !IsLookonMode()) Sound("GAME_WARN");
      return true;
    case IDI_USER_ACTION:
      if (secondsLeft == 0) {
        // Running out of time on one's own turn counts as giving up; for another player's turn the
        // countdown merely ends.
        if (myTurn) OnGiveUp();
        return false;
      }
      if (secondsLeft <= 5 && myTurn) Sound("GAME_WARN");
      return true;
    case IDI_CHOOSE_COMPARE:
      if (secondsLeft == 0) {
        KillGameTimer(IDI_CHOOSE_COMPARE);
        // With no opponent picked in time, the choice falls to the nearest playing chair counting
        // down. For chair 2 with 0 and 4 also in play, chair 1 is skipped and 0 is chosen.
        if (!IsLookonMode()) SendCompareWith(PreviousPlaying(Me()));
        return false;
      }
      if (secondsLeft <= 5 && myTurn) Sound("GAME_WARN");
      return true;
    case IDI_WAIT_COMPARE:
      if (secondsLeft == 0) KillGameTimer(IDI_WAIT_COMPARE);
      return secondsLeft != 0;
    default:
      (void)chair;
      return false;
  }
}

// ---- helpers -----------------------------------------------------------------------------

void CGameClientDlg::Send(const Request& request) {
  if (IsLookonMode()) return;  // a watcher never sends a game request
  // A request without data uses the one-argument overload. Otherwise the size is narrowed to WORD,
  // so a payload has to stay below 65536 bytes.
  if (request.cbData.empty())
    SendData(request.wSubCmd);
  else
    SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

void CGameClientDlg::Sound(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }

void CGameClientDlg::Voice(const char* word, WORD chair) {
  if (!m_bVoice || chair >= GAME_PLAYER) return;
  const tagUserData* user = GetUserData(chair);
  // Any gender value other than 1, and also a missing user record, selects the girl folder.
  const bool boy = user && user->cbGender == 1;
  // The folders are written "boy" and "girl", as the program's voices are laid out.
  m_strLastVoice = std::string(kVoiceFolder) + (boy ? "\\boy\\B_" : "\\girl\\G_") + word + ".mp3";
  PlaySoundFile(m_strLastVoice);
}

// The unit that every other stake is built from: with a multiplier of 3 and a cell score of 100 it
// gives 300.
bool CGameClientDlg::StakeL(std::int64_t* out) const { return Mul(m_lCurrentTimes, m_lCellScore, out); }

// Looking at one's cards doubles the price of following, but only in the first phase: a unit of
// 300 costs 300 unlooked and 600 looked. In the second phase it stays 300.
bool CGameClientDlg::FollowStake(std::int64_t* out) const {
  std::int64_t l = 0;
  if (!StakeL(&l)) return false;
  const bool doubled = Me() < GAME_PLAYER && m_cbLooked[Me()] == 1 && m_wSecondPhase == 0;
  return doubled ? Mul(l, 2, out) : (*out = l, true);
}

// With a unit of 300, comparing costs 600 unlooked or 1200 looked in the first phase. In the
// second phase looking no longer matters: it costs 600, or 300 when m_wCompareAll is set.
bool CGameClientDlg::CompareStake(std::int64_t* out) const {
  std::int64_t l = 0;
  if (!StakeL(&l)) return false;
  if (m_wSecondPhase != 0) return m_wCompareAll != 0 ? (*out = l, true) : Mul(l, 2, out);
  return Mul(l, Me() < GAME_PLAYER && m_cbLooked[Me()] == 1 ? 4 : 2, out);
}

// Matches CompareStake except that m_wCompareAll has no influence, so the second phase always
// costs two units.
bool CGameClientDlg::OpenStake(std::int64_t* out) const {
  std::int64_t l = 0;
  if (!StakeL(&l)) return false;
  const bool four = Me() < GAME_PLAYER && m_cbLooked[Me()] == 1 && m_wSecondPhase == 0;
  return Mul(l, four ? 4 : 2, out);
}

WORD CGameClientDlg::PreviousPlaying(WORD chair) const {
  if (chair >= GAME_PLAYER) return INVALID_CHAIR;
  for (int k = 1; k < GAME_PLAYER; ++k) {
    // Adding GAME_PLAYER before subtracting keeps the left operand positive: from chair 1 with k
    // at 3, (1 + 5 - 3) % 5 gives 3. As k stops short of GAME_PLAYER, the starting chair itself is
    // never returned.
    const WORD c = static_cast<WORD>((chair + GAME_PLAYER - k) % GAME_PLAYER);
    if (m_cbPlaying[c]) return c;
  }
  return INVALID_CHAIR;
}

int CGameClientDlg::PlayingCount() const {
  return static_cast<int>(std::count_if(std::begin(m_cbPlaying), std::end(m_cbPlaying), [](BYTE b) { return b != 0; }));
}

void CGameClientDlg::ShowSeatBet(WORD chair, std::int64_t added) {
  m_GameClientView.SetSeatBet(View(chair), m_lTableScore[chair], added);
}

// Me() must be a valid chair, since it indexes the table; the callers check that first. If the new
// total would overflow, the stake is dropped as a whole: no change to the table, nothing drawn and
// nothing sent.
void CGameClientDlg::AddOwnStake(std::int64_t amount, std::uint16_t state) {
  std::int64_t total = 0;
  if (!Add(m_lTableScore[Me()], amount, &total)) return;
  m_lTableScore[Me()] = total;
  ShowSeatBet(Me(), amount);
  Send(BuildAddScore(amount, state));
}

// Hides every action button, including the auto-follow pair, and closes the raise panel. Whether a
// button is enabled is not changed.
void CGameClientDlg::HideActions() {
  CGameClientView& v = m_GameClientView;
  for (CSkinButton* b : {&v.m_btRaise, &v.m_btRaiseSecond, &v.m_btLook, &v.m_btCompare, &v.m_btFollow, &v.m_btGiveUp,
                         &v.m_btOpen, &v.m_btAutoOn, &v.m_btAutoOff})
    b->ShowWindow(SW_HIDE);
  ShowRaisePanel(false);
}

// Leaves out the two auto-follow buttons, so that setting remains usable while no action can be
// taken.
void CGameClientDlg::DisableActions() {
  CGameClientView& v = m_GameClientView;
  for (CSkinButton* b : {&v.m_btRaise, &v.m_btRaiseSecond, &v.m_btLook, &v.m_btCompare, &v.m_btFollow, &v.m_btGiveUp,
                         &v.m_btOpen})
    b->EnableWindow(FALSE);
  ShowRaisePanel(false);
}

void CGameClientDlg::ShowRaisePanel(bool show) {
  CGameClientView& v = m_GameClientView;
  const int cmd = show ? SW_SHOW : SW_HIDE;
  // The list type is spelled out because the buttons and the chooser have different classes, and a
  // plain braced list could not settle on one pointer type.
  for (CWnd* w : std::initializer_list<CWnd*>{&v.m_btRaiseMax, &v.m_btRaiseClear, &v.m_btRaiseOk, &v.m_btRaiseCancel,
                                              &v.m_Chooser})
    w->ShowWindow(cmd);
}

// Sets the buttons from the phase, whether the player has looked, and the money left. It checks
// that the player is seated and still in the hand, but not whose turn it is, which is up to the
// caller. If the unit stake overflows, the buttons stay as they were.
void CGameClientDlg::OfferActions() {
  if (IsLookonMode() || Me() >= GAME_PLAYER || !m_cbPlaying[Me()]) return;
  CGameClientView& v = m_GameClientView;
  ActiveGameFrame();
  std::int64_t l = 0;
  if (!StakeL(&l)) return;
  const bool looked = m_cbLooked[Me()] == 1;
  // How much more the player can stake before the table total reaches m_lUserMaxScore.
  const std::int64_t left = tc::SaturatingSub(m_lUserMaxScore, m_lTableScore[Me()]);
  for (CSkinButton* b : {&v.m_btGiveUp, &v.m_btLook, &v.m_btCompare, &v.m_btFollow}) b->ShowWindow(SW_SHOW);
  v.m_btOpen.ShowWindow(SW_HIDE);
  v.m_btAutoOn.ShowWindow(m_bAutoFollow ? SW_HIDE : SW_SHOW);
  v.m_btAutoOff.ShowWindow(m_bAutoFollow ? SW_SHOW : SW_HIDE);
  v.m_btGiveUp.EnableWindow(TRUE);
  if (m_wSecondPhase != 0) {
    v.m_btRaise.ShowWindow(SW_HIDE);
    v.m_btRaiseSecond.ShowWindow(SW_SHOW);
    // The comparison with INT64_MAX / 2 comes first so that the doubling cannot overflow.
    if (m_lMaxAddGold > m_lMaxCellScore && m_lMaxAddGold <= INT64_MAX / 2) v.m_Chooser.SetMaximum(2 * m_lMaxAddGold);
    v.m_btLook.EnableWindow(!looked);
    if (!looked) {
      // In the second phase a player must look before betting, so only looking and giving up stay
      // enabled until then.
      v.m_btFollow.EnableWindow(FALSE);
      v.m_btRaiseSecond.EnableWindow(FALSE);
      v.m_btCompare.EnableWindow(FALSE);
    } else if (m_lMaxAddGold >= l / 2 && left > m_lMaxCellScore) {
      // The raise limit is twice m_lMaxAddGold and has to reach the unit stake, which is the
      // chooser's minimum. A unit of 300 needs at least 150, giving a limit of 300.
      v.m_btRaiseSecond.EnableWindow(TRUE);
      v.m_btCompare.EnableWindow(TRUE);
      v.m_btFollow.EnableWindow(FALSE);
    } else {
      // The player cannot raise any more, which leaves comparing or giving up.
      v.m_btRaiseSecond.EnableWindow(FALSE);
      v.m_btFollow.EnableWindow(FALSE);
      v.m_btCompare.EnableWindow(TRUE);
    }
    return;
  }
  v.m_btLook.EnableWindow(!looked);
  v.m_btRaiseSecond.ShowWindow(SW_HIDE);
  v.m_btRaise.ShowWindow(SW_SHOW);
  std::int64_t limit = 0;
  // With m_lMaxCellScore at 1000, a player who has looked needs 6000 left to keep the normal
  // buttons, and one who has not needs 5000. If the product overflows, the limit becomes the
  // largest value, so nearly every amount counts as too little.
  if (!Mul(m_lMaxCellScore, looked ? 6 : 5, &limit)) limit = INT64_MAX;
  if (left < limit) {
    v.m_btFollow.EnableWindow(FALSE);
    v.m_btRaise.EnableWindow(FALSE);
    v.m_btCompare.EnableWindow(FALSE);
    // A player short of the limit gets the open button instead of compare, next to giving up and,
    // if not yet done, looking.
    v.m_btCompare.ShowWindow(SW_HIDE);
    v.m_btOpen.ShowWindow(SW_SHOW);
    v.m_btOpen.EnableWindow(TRUE);
    return;
  }
  const WORD previous = PreviousPlaying(Me());
  // A previous chair whose total equals the cell score has staked nothing beyond it, so there is
  // no bet to follow yet.
  const bool previousOnlyCell = previous != INVALID_CHAIR && m_lTableScore[previous] == m_lCellScore;
  v.m_btFollow.EnableWindow(!previousOnlyCell);
  // Once the unit stake reaches the maximum, the chooser's minimum would leave no room for a
  // raise.
  v.m_btRaise.EnableWindow(l < m_lMaxCellScore);
  std::int64_t twice = 0;
  // Except for the banker, comparing requires two cell scores on the table: with a cell score of
  // 100, a total of 200. An overflow counts as not enough.
  const bool enough = Mul(m_lCellScore, 2, &twice) && m_lTableScore[Me()] >= twice;
  v.m_btCompare.EnableWindow(Me() == m_wBankerUser || enough);
  // Comes last because OnAddScore hides the buttons again; anything shown after it would reappear
  // following the bet. The second phase and the short-of-money case have returned earlier, so
  // auto-follow never bets there.
  if (m_bAutoFollow && previous != INVALID_CHAIR && m_lTableScore[previous] > m_lCellScore) OnAddScore(1);
}

// Empties the view and the hand state together before a new hand. The chair-to-seat table is kept,
// so the players stay where they are drawn.
void CGameClientDlg::ClearTable() {
  CGameClientView& v = m_GameClientView;
  v.SetBanker(kNoSeat);
  v.SetStakeLimits(0, 0);
  v.m_btStart.ShowWindow(SW_HIDE);
  v.m_ScoreWindow.ShowWindow(SW_HIDE);
  v.SetSeatBet(kNoSeat, 0, 0);
  v.FreezeMoney(false);
  for (CCardControl& cards : v.m_Cards) {
    cards.SetCardData(nullptr, 0);
    cards.ShowFace(false);
    cards.SetState(CCardControl::kNone);
    cards.SetLookedBack(false);
    cards.SetChoosingMark(false);
    cards.SetClickable(false);
  }
  m_wCurrentUser = m_wBankerUser = INVALID_CHAIR;
  for (std::string& name : m_strNames) name.clear();
  std::memset(m_cbPlaying, 0, sizeof(m_cbPlaying));
  std::memset(m_lTableScore, 0, sizeof(m_lTableScore));
  m_lMaxCellScore = m_lCellScore = m_lUserMaxScore = 0;
  m_lCurrentTimes = 1;
}

void CGameClientDlg::SendCompareWith(WORD chair) {
  // Choosing mode ends even when the chair turns out invalid, as happens when PreviousPlaying
  // finds no one; in that case no request goes out.
  m_bChoosing = false;
  m_GameClientView.SetCompareChoice(false, nullptr);
  m_GameClientView.SetWaitPrompt(kNoSeat);
  if (chair < GAME_PLAYER) Send(BuildCompareCard(chair));
}

void CGameClientDlg::StartChoice() {
  // Indexed by seat on screen, not by chair, so m_wViewSeat must hold a value below kViewSeats for
  // each playing chair.
  BYTE flags[kViewSeats] = {};
  for (WORD c = 0; c < GAME_PLAYER; ++c)
    if (m_cbPlaying[c] && c != Me()) flags[View(c)] = 1;
  m_bChoosing = true;
  m_GameClientView.SetCompareChoice(true, flags);
  m_GameClientView.SetWaitPrompt(0);
}

// ---- player actions ----------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  // Stopped at once, because this countdown closes the window when it reaches zero.
  KillGameTimer(IDI_START_GAME);
  ClearTable();
  if (!IsLookonMode()) SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnRaisePanel(WPARAM, LPARAM) {
  std::int64_t l = 0;
  if (!StakeL(&l)) return 0;
  CChipChooser& chooser = m_GameClientView.m_Chooser;
  std::int64_t maximum = m_lMaxCellScore;
  // The second phase has its own upper limit of twice m_lMaxAddGold; if that overflows, the panel
  // does not open.
  if (m_wSecondPhase != 0 && !Mul(m_lMaxAddGold, 2, &maximum)) return 0;
  chooser.SetMaximum(maximum);
  chooser.SetMinimum(l);
  chooser.SetValue(l);
  // HideActions also closes the raise panel, so the panel can only be shown after it.
  HideActions();
  ShowRaisePanel(true);
  return 0;
}

LRESULT CGameClientDlg::OnRaiseClear(WPARAM, LPARAM) {
  std::int64_t l = 0;
  // Clearing goes back to the smallest allowed raise, the unit stake, and not to zero.
  if (StakeL(&l)) m_GameClientView.m_Chooser.SetValue(l);
  return 0;
}

LRESULT CGameClientDlg::OnRaiseMax(WPARAM, LPARAM) {
  std::int64_t maximum = m_lMaxCellScore;
  if (m_wSecondPhase != 0 && !Mul(m_lMaxAddGold, 2, &maximum)) return 0;
  if (maximum > 0) m_GameClientView.m_Chooser.SetValue(maximum);
  return 0;
}

LRESULT CGameClientDlg::OnRaiseCancel(WPARAM, LPARAM) {
  ShowRaisePanel(false);
  // Opening the panel hid all the action buttons, so they have to be worked out again here.
  OfferActions();
  return 0;
}

LRESULT CGameClientDlg::OnAddScore(WPARAM follow, LPARAM) {
  if (IsLookonMode() || Me() >= GAME_PLAYER) return 0;
  KillGameTimer(IDI_USER_ACTION);
  std::int64_t amount = 0;
  if (follow == 1) {
    if (!FollowStake(&amount)) return 0;
  } else {
    amount = m_GameClientView.m_Chooser.GetValue();
    // The chooser holds the amount before doubling. A player who has looked in the first phase
    // pays twice the chosen value, so 500 is staked as 1000.
    if (m_cbLooked[Me()] == 1 && m_wSecondPhase == 0 && !Mul(amount, 2, &amount)) return 0;
  }
  HideActions();
  DisableActions();
  Sound("ADD_SCORE");
  // A raise is sent with the same state as a follow, so the amount is what tells them apart.
  AddOwnStake(amount, ADD_STATE_FOLLOW);
  return 0;
}

LRESULT CGameClientDlg::OnLookCard(WPARAM, LPARAM) {
  if (IsLookonMode() || Me() >= GAME_PLAYER) return 0;
  SetGameTimer(Me(), IDI_USER_ACTION, kCountdownSeconds);
  // Must be set before OfferActions, which may auto-follow immediately and then needs the doubled
  // stake.
  m_cbLooked[Me()] = 1;
  // Sent ahead of OfferActions, so that the look goes out before any bet it triggers.
  Send(BuildLookCard());
  OfferActions();
  Sound("CENTER_SEND_CARD");
  return 0;
}

LRESULT CGameClientDlg::OnCompareCard(WPARAM, LPARAM) {
  if (IsLookonMode() || Me() >= GAME_PLAYER) return 0;
  KillGameTimer(IDI_USER_ACTION);
  HideActions();
  DisableActions();
  std::int64_t amount = 0;
  if (!CompareStake(&amount)) return 0;
  // Taken before the stake is added. A banker holding just the cell score of 100 would otherwise
  // show 300 after a 200 stake and miss the test below.
  const std::int64_t before = m_lTableScore[Me()];
  AddOwnStake(amount, ADD_STATE_COMPARE);
  // In these cases the opponent is fixed as the previous playing chair; otherwise the player picks
  // one, and a countdown limits the choice.
  if (m_wCompareAll != 0 || PlayingCount() == 2 || (Me() == m_wBankerUser && before == m_lCellScore)) {
    SendCompareWith(PreviousPlaying(Me()));
    return 0;
  }
  StartChoice();
  Send(BuildWaitCompare());
  SetGameTimer(Me(), IDI_CHOOSE_COMPARE, kCountdownSeconds);
  return 0;
}

LRESULT CGameClientDlg::OnCompareChair(WPARAM viewSeat, LPARAM) {
  KillGameTimer(IDI_CHOOSE_COMPARE);
  // The click names a seat on screen, so it is translated back to a chair, and only another chair
  // still in the hand is accepted.
  for (WORD c = 0; c < GAME_PLAYER; ++c)
    if (m_wViewSeat[c] == viewSeat && m_cbPlaying[c] && c != Me()) return SendCompareWith(c), 0;
  return 0;
}

LRESULT CGameClientDlg::OnOpenCard(WPARAM, LPARAM) {
  if (IsLookonMode() || Me() >= GAME_PLAYER) return 0;
  KillGameTimer(IDI_USER_ACTION);
  m_GameClientView.m_btGiveUp.EnableWindow(FALSE);
  m_GameClientView.m_btOpen.ShowWindow(SW_HIDE);
  // With a single opponent left, opening is handled as a comparison and charged by CompareStake.
  if (PlayingCount() == 2) return OnCompareCard();
  std::int64_t amount = 0;
  if (!OpenStake(&amount)) return 0;
  HideActions();
  AddOwnStake(amount, ADD_STATE_OPEN);
  Send(BuildOpenCard());
  return 0;
}

LRESULT CGameClientDlg::OnGiveUp(WPARAM, LPARAM) {
  if (IsLookonMode() || Me() >= GAME_PLAYER) return 0;
  KillGameTimer(IDI_USER_ACTION);
  Sound("GIVE_UP");
  HideActions();
  DisableActions();
  // The player's own seat changes straight away, without waiting for an answer from the server.
  m_GameClientView.m_Cards[View(Me())].SetState(1);
  m_GameClientView.FreezeSeatMoney(View(Me()));
  Send(BuildGiveUp());
  return 0;
}

LRESULT CGameClientDlg::OnAutoFollow(WPARAM on, LPARAM) {
  // Only records the setting; the next OfferActions is what acts on it.
  m_bAutoFollow = on == 1;
  m_GameClientView.m_btAutoOn.ShowWindow(m_bAutoFollow ? SW_HIDE : SW_SHOW);
  m_GameClientView.m_btAutoOff.ShowWindow(m_bAutoFollow ? SW_SHOW : SW_HIDE);
  return 0;
}

LRESULT CGameClientDlg::OnVoiceOn(WPARAM, LPARAM) {
  m_bVoice = true;
  m_GameClientView.m_btVoiceOn.ShowWindow(SW_HIDE);
  m_GameClientView.m_btVoiceOff.ShowWindow(SW_SHOW);
  // Stored so that InitGameClient starts with the same choice next time.
  kVoiceOption.Write(1);
  return 0;
}

LRESULT CGameClientDlg::OnVoiceOff(WPARAM, LPARAM) {
  m_bVoice = false;
  m_GameClientView.m_btVoiceOn.ShowWindow(SW_SHOW);
  m_GameClientView.m_btVoiceOff.ShowWindow(SW_HIDE);
  kVoiceOption.Write(0);
  return 0;
}

LRESULT CGameClientDlg::OnTurnReady(WPARAM, LPARAM) {
  if (m_wCurrentUser >= GAME_PLAYER) return 0;
  // Started before OfferActions, because an auto-follow in there stops this same timer. In the
  // reverse order the countdown would keep running after the bet.
  SetGameTimer(m_wCurrentUser, IDI_USER_ACTION, kCountdownSeconds);
  if (IsMe(m_wCurrentUser)) OfferActions();
  return 0;
}

// Finishes whichever result was waiting for the animation. An open-card winner is dealt with first
// and ends the call; otherwise a comparison's loser is announced and play continues if more than
// one chair remains. Each pending chair is set back to INVALID_CHAIR so it is handled once.
LRESULT CGameClientDlg::OnFlashEnd(WPARAM, LPARAM) {
  CGameClientView& v = m_GameClientView;
  if (m_wOpenWinner < GAME_PLAYER) {
    for (WORD c = 0; c < GAME_PLAYER; ++c)
      if (m_cbPlaying[c] && c != m_wOpenWinner) {
        v.m_Cards[View(c)].SetState(2);
        if (IsMe(c)) {
          SetGameStatus(GS_FREE);
          Sound("GAME_LOST");
        }
      }
    m_wOpenWinner = INVALID_CHAIR;
    Send(BuildFinishFlash());
    return 0;
  }
  if (m_wCompareLoser < GAME_PLAYER) {
    // A zero first card means the player's own cards are not known, and then nothing is turned
    // over.
    if (Me() < GAME_PLAYER && (m_cbCards[Me()][0] != 0)) {
      v.m_Cards[View(Me())].SetCardData(m_cbCards[Me()], HAND_CARDS);
      v.m_Cards[View(Me())].ShowFace(true);
    }
    if (IsMe(m_wCompareLoser)) Sound("GAME_LOST");
    m_wCompareLoser = INVALID_CHAIR;
  }
  if (PlayingCount() > 1) {
    if (IsMe(m_wCurrentUser)) OfferActions();
    Send(BuildFinishFlash());
    if (m_wCurrentUser < GAME_PLAYER) SetGameTimer(m_wCurrentUser, IDI_USER_ACTION, kCountdownSeconds);
    // PreviousPlaying may return INVALID_CHAIR, which View turns into kNoSeat.
    if (m_wCompareAll != 0) v.SetCompareAll(View(PreviousPlaying(m_wCurrentUser)));
  } else {
    Send(BuildFinishFlash());
  }
  return 0;
}

}  // namespace pendry
