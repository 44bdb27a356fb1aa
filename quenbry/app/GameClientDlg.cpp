/*
 * Runs one player's side of a card game: it keeps the hand, the weaves and the turn state, mirrors
 * them into the view, and turns the player's choices into requests. A scene record from the server
 * rebuilds everything through Restore. Commands from the view arrive through the message map and
 * end in OnOutCard, OnOperate and their neighbours, which stop the countdowns, close the input and
 * send. When a countdown runs down, OnSeatTimer calls the same handlers on the player's behalf.
 * Data is held by chair but the view by seat, so ViewSeat has to convert on the way to the view.
 */
#include "quenbry/app/GameClientDlg.h"

#include <algorithm>
#include <cstring>

#include "quenbry/app/OptionDialog.h"
#include "quenbry/controls/CardImages.h"

namespace quenbry {

// The base constructor runs before the view is constructed, so at that point the pointer is good
// only as an address.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {kTitle, 128, 1440, 900, 800}) {}

CGameClientDlg::~CGameClientDlg() = default;

// Extends the base map, built on the first call. The first three game type ids must stay
// consecutive, since the second and third are written as offsets from IDM_GAME_TYPE_1; the fourth
// has an id of its own.
const MessageMap* CGameClientDlg::GetMessageMap() const {
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_TRUSTEE, &CGameClientDlg::OnTrustee)
                                    .On(IDM_GAME_TYPE_1, &CGameClientDlg::OnChooseType1)
                                    .On(IDM_GAME_TYPE_1 + 1, &CGameClientDlg::OnChooseType2)
                                    .On(IDM_GAME_TYPE_1 + 2, &CGameClientDlg::OnChooseType3)
                                    .On(IDM_GAME_TYPE_4, &CGameClientDlg::OnChooseType4)
                                    .On(IDM_OPERATE, &CGameClientDlg::OnOperate)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard);
  return &map;
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  // The settings are brought to exactly 0 or 1, whatever nonzero value was stored.
  m_bEnableSound = IsEnableSound() ? 1 : 0;
  m_bAllowLookon = kAllowLookOnKey.Read() != 0 ? 1 : 0;
  m_bLocalism = kLocalismKey.Read() != 0 ? 1 : 0;
  m_bMandarin = kMandarinKey.Read() != 0 ? 1 : 0;
  LoadCardFaces();
  return true;
}

// Resets state only and touches no window; ClearTable empties the view. Unlike ClearTable it also
// resets the banker, the pending action, the trustee state and the time-out count.
void CGameClientDlg::ResetGameClient() {
  m_wBankerUser = m_wCurrentUser = INVALID_CHAIR;
  std::fill(std::begin(m_cbCardCount), std::end(m_cbCardCount), BYTE{0});
  std::fill(std::begin(m_cbHuCount), std::end(m_cbHuCount), BYTE{0});
  // The whole hand object is replaced below, so the player's own chair is saved and put back; it
  // belongs to the seat at the table, not to one hand.
  const WORD me = m_Hand.m_wMeChairID;
  m_Hand = CHandAnalysis{};
  m_Hand.m_wMeChairID = me;
  m_wActionMask = 0;
  m_cbActionCard = 0;
  m_cbVoiceGender = 0;
  m_bPlayPhase = m_bNoOperate = 0;
  m_cbTurnedCard = 0;
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  m_ZhaoOption = {};
  m_ChiOption = {};
  m_StartOption = {};
  m_bShaoVoice = 0;
  m_bTrustee = 0;
  m_wTimeOutCount = 0;
  // Stays set until OnOutCard sends a card in the opening phase.
  m_bOpeningFirstPlay = 1;
}

void CGameClientDlg::ShowGameOptions() {
  COptionDialog dialog(this);
  // Taken afresh from the frame, so the dialog opens with the setting now in force and not with
  // the value read at startup.
  m_bAllowLookon = IsAllowUserLookon() ? 1 : 0;
  dialog.m_bAllowLookon = m_bAllowLookon;
  dialog.m_bLocalism = m_bLocalism;
  dialog.m_bMandarin = m_bMandarin;
  // Each row ties a member to the dialog's value and to the key it is stored under. A new option
  // needs a row here as well as a line above that fills the dialog. On false the sound and look-on
  // settings are not applied.
  if (!RunOptionDialog(dialog, {{m_bAllowLookon, dialog.m_bAllowLookon, kAllowLookOnKey},
                                {m_bLocalism, dialog.m_bLocalism, kLocalismKey},
                                {m_bMandarin, dialog.m_bMandarin, kMandarinKey}}))
    return;
  m_bEnableSound = IsEnableSound() ? 1 : 0;
  AllowUserLookon(0, m_bAllowLookon != 0);
}

// ---- operations ------------------------------------------------------------------------------

void CGameClientDlg::PlayEffect(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }

// Picks the voice for the clips that follow: VoiceFile builds its path from m_cbVoiceGender, so
// call this before playing a card or action voice. A chair out of range, such as INVALID_CHAIR, or
// one with no user gives 0.
void CGameClientDlg::VoiceFrom(WORD chair) {
  const tagUserData* user = chair < GAME_PLAYER ? GetUserData(chair) : nullptr;
  m_cbVoiceGender = user != nullptr ? user->cbGender : 0;
}

std::string CGameClientDlg::VoiceFile(const char* word) const {
  return common::VoicePath(kVoiceFolder, "", m_cbVoiceGender, word);
}

void CGameClientDlg::PlayCardVoice(BYTE card) {
  if (m_bEnableSound == 0) return;
  // A value without a card name plays nothing.
  if (const char* name = CGameRules::GetCardName(card)) PlaySoundFile(VoiceFile(name));
}

void CGameClientDlg::PlayActionVoice(std::uint16_t action) {
  // The switch below matches the value as a whole, not bit by bit, so a mask of several actions
  // that is not a case of its own stays silent.
  if (m_bEnableSound == 0 || action == 0 || action > 128) return;
  const char* word = nullptr;
  switch (action) {
    case ACT_ZHAO: word = "招"; break;
    // The same action has two spoken words; m_bShaoVoice chooses between them, so it must be set
    // before the call.
    case ACT_DUI: word = m_bShaoVoice == 1 ? "绍" : "对"; break;
    case ACT_CHI: word = "吃"; break;
    case ACT_HU: word = "胡"; break;
    case ACT_KUA:
    case ACT_KUA_LOW:
    case ACT_KUA_HIGH:
    case ACT_KUA_FULL: word = "挎"; break;
    default: return;
  }
  PlaySoundFile(VoiceFile(word));
}

// Rebuilds the columns from the card index table, which holds a count for each kind of card. Any
// change made only in the columns is lost here.
void CGameClientDlg::ArrangeHandColumns() {
  CGameClientView& view = m_GameClientView;
  for (int k = 0; k < kHandColumns; ++k) {
    CHandColumn& column = view.m_Columns[k];
    column.m_cbShowFlag = 1;
    column.m_cbCursorFlag = 1;
    if (column.GetSafeHwnd()) column.ShowWindow(SW_SHOW);
    BYTE cards[CCardColumn::kMaxCards];
    BYTE n = 0;
    for (int colour = 0; colour < 3; ++colour) {
      // The table has three runs of eight, one for each colour, and a column gathers the same
      // place from each run: column 2 takes indices 2, 10 and 18.
      const int index = colour * 8 + k;
      // The second condition guards the fixed array: counts beyond kMaxCards are left out of the
      // column instead of written past its end.
      for (int c = 0; c < CardIndex()[index] && n < CCardColumn::kMaxCards; ++c)
        cards[n++] = CGameRules::IndexToCard(static_cast<std::uint8_t>(index));
    }
    column.SetCards(cards, n);
  }
}

// Changes the display only. For the player each listed card is taken once, from the first column
// that has it; for an opponent the faces are unknown, so cards is not read and just the number
// shown goes down.
void CGameClientDlg::RemoveHandCards(WORD chair, const BYTE* cards, BYTE count) {
  if (IsMe(chair)) {
    for (BYTE i = 0; i < count; ++i)
      for (CHandColumn& column : m_GameClientView.m_Columns)
        if (column.RemoveCard(cards[i])) break;
  } else if (COpponentHand* hand = m_GameClientView.OpponentHand(ViewSeat(chair))) {
    // Held at 0, since a negative result would turn into a large BYTE.
    hand->SetCardCount(static_cast<BYTE>(std::max(0, hand->m_cbCardCount - count)));
  }
  Refresh();
}

void CGameClientDlg::DropCard(BYTE card) {
  const std::uint8_t index = CGameRules::CardToIndex(card);
  // The index is checked before it is used, and a count of zero is left alone so that it cannot
  // wrap round.
  if (IsValidIndex(index) && CardIndex()[index] > 0) --CardIndex()[index];
}

// Keeps the three records of a hand in step: the chair's card count, the cards on show and, for
// the player, the index table. Changing one without the others would make the next
// ArrangeHandColumns disagree with the screen.
void CGameClientDlg::LoseCards(WORD chair, const BYTE* cards, int count) {
  if (chair >= GAME_PLAYER || count <= 0) return;
  m_cbCardCount[chair] = static_cast<BYTE>(std::max(0, m_cbCardCount[chair] - count));
  RemoveHandCards(chair, cards, static_cast<BYTE>(count));
  if (IsMe(chair))
    for (int i = 0; i < count; ++i) DropCard(cards[i]);
}

// Sets just the flag that lets a column give up a card; whether a card is accepted is decided
// again in OnOutCard.
void CGameClientDlg::EnableCardPlay() {
  for (CHandColumn& column : m_GameClientView.m_Columns) column.m_cbPlayFlag = 1;
}

void CGameClientDlg::DisableCardPlay() {
  for (CHandColumn& column : m_GameClientView.m_Columns) column.m_cbPlayFlag = 0;
}

// Adds up the weaves anew each time instead of adjusting the old total, so it can be repeated
// without harm, but the weaves must be updated first.
void CGameClientDlg::UpdateHuCount(WORD chair) {
  if (chair >= GAME_PLAYER) return;
  int hu = 0;
  for (int i = 0; i < std::min<int>(WeaveCount(chair), MAX_WEAVE); ++i) hu += CGameRules::GetWeaveHuCount(Weaves(chair)[i]);
  // Capped before narrowing: a sum of 300 is kept as 255, where a plain cast would leave 44.
  m_cbHuCount[chair] = static_cast<BYTE>(std::min(hu, 255));
  m_GameClientView.SetHuCount(ViewSeat(chair), m_cbHuCount[chair]);
}

void CGameClientDlg::ShowWeave(WORD chair, int index) {
  const WORD seat = ViewSeat(chair);
  // ViewSeat may give a value that is no seat, so both indices are checked before they reach the
  // view's arrays.
  if (seat >= kViewSeats || index < 0 || index >= MAX_WEAVE) return;
  m_GameClientView.m_WeaveCards[seat][index].SetWeave(Weaves(chair)[index]);
}

void CGameClientDlg::ShowSeatWeaves(WORD chair) {
  // Goes over all the slots and not just those in use, so slots emptied in the data are passed to
  // the view too.
  for (int i = 0; i < MAX_WEAVE; ++i) ShowWeave(chair, i);
}

// Opens the player's turn. With countdown false no timer is started, and a countdown that is
// already running is left as it is.
void CGameClientDlg::OpenColumns(bool countdown) {
  EnableCardPlay();
  ActiveGameFrame();
  m_GameClientView.SetPrompt(true, false);
  if (countdown) SetGameTimer(GetMeChairID(), IDI_OUT_CARD, kCountdownSeconds);
}

void CGameClientDlg::CloseColumns() {
  DisableCardPlay();
  m_GameClientView.SetPrompt(false, true);
}

void CGameClientDlg::HideWindows() {
  CGameClientView& view = m_GameClientView;
  // The child windows may not exist yet, so each is tested before it is used.
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  if (view.m_HuWindow.GetSafeHwnd()) {
    view.m_HuWindow.ShowWindow(SW_HIDE);
    // Disabled as well as hidden, so it cannot take input while out of sight.
    view.m_HuWindow.EnableWindow(FALSE);
  }
  if (view.m_btPass.GetSafeHwnd()) view.m_btPass.ShowWindow(SW_HIDE);
}

// A zero byte means no card, so each row's count is its number of nonzero bytes: a row with three
// cards and zeros after them gives 3. kHuGroups must not exceed HU_ROWS, as it indexes rows.
void CGameClientDlg::ShowHuOffer(const BYTE rows[HU_ROWS][MAX_WEAVE_CARDS], BYTE special, BYTE score) {
  BYTE counts[kHuGroups] = {};
  for (int g = 0; g < kHuGroups; ++g)
    counts[g] = static_cast<BYTE>(std::count_if(rows[g], rows[g] + MAX_WEAVE_CARDS, [](BYTE c) { return c != 0; }));
  m_GameClientView.m_HuWindow.ShowHuOffer(rows, counts, special, score);
}

// Everything of the last hand off the table.
void CGameClientDlg::ClearTable() {
  CGameClientView& view = m_GameClientView;
  m_wCurrentUser = INVALID_CHAIR;
  std::fill(std::begin(m_cbCardCount), std::end(m_cbCardCount), BYTE{0});
  std::fill(std::begin(m_cbHuCount), std::end(m_cbHuCount), BYTE{0});
  // The fields of m_Hand are cleared one by one, which leaves the player's chair in it untouched.
  std::memset(m_Hand.m_WeaveItem, 0, sizeof(m_Hand.m_WeaveItem));
  std::fill(std::begin(m_Hand.m_cbWeaveCount), std::end(m_Hand.m_cbWeaveCount), BYTE{0});
  std::memset(m_Hand.m_cbCardIndex, 0, sizeof(m_Hand.m_cbCardIndex));
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  m_bPlayPhase = 0;
  if (view.m_btStart.GetSafeHwnd()) view.m_btStart.ShowWindow(SW_HIDE);
  if (view.m_ScoreWindow.GetSafeHwnd()) {
    view.m_ScoreWindow.ShowWindow(SW_HIDE);
    view.m_ScoreWindow.EnableWindow(FALSE);
  }
  HideWindows();
  view.SetDrawGame(0);
  view.SetStockCount(kStockHidden);
  view.SetPrompt(false, false);
  view.SetPassPrompt(0);
  // kNoSeat takes the mark away from whichever seat had it.
  view.SetOutCardInfo(kNoSeat, 0);
  view.SetHuCount(kNoSeat, 0);
  view.SetUserAction(kNoSeat, 0);
  view.SetTurnedCard(0, 0);
  view.SetTurnedCardUser(kNoSeat);
  view.ShowGameType(0);
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetCardCount(0);
  for (CHandColumn& column : view.m_Columns) {
    column.SetCards(nullptr, 0);
    if (column.GetSafeHwnd()) column.ShowWindow(SW_HIDE);
    // The flags go with the window: a hidden column must not stay open for play.
    // ArrangeHandColumns sets the show and cursor flags again, EnableCardPlay the play flag.
    column.m_cbShowFlag = column.m_cbCursorFlag = column.m_cbPlayFlag = 0;
  }
  for (int k = 0; k < kViewSeats; ++k) {
    view.m_DiscardCards[k].SetCards(nullptr, 0);
    view.m_TurnedCards[k].SetCards(nullptr, 0);
    for (CWeaveCards& weave : view.m_WeaveCards[k]) weave.SetWeave(tagWeaveItem{});
  }
}

void CGameClientDlg::SendGameType(std::uint16_t type) {
  if (IsLookonMode()) return;  // a watcher sends no game request
  const tagGameTypeRequest request{type};
  SendData(CS_GAME_TYPE, &request, sizeof(request));
}

// ---- scenes ----------------------------------------------------------------------------------

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  // ReadScene fills the record according to the game status, and the generic lambda then picks the
  // Restore overload that matches the record's type. A new kind of scene needs a Restore of its
  // own.
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  return common::DispatchRecord(result, record, [&](const auto& r) {
    // Set before Restore, which fills the rest of m_Hand around it.
    m_Hand.m_wMeChairID = GetMeChairID();
    const bool ok = Restore(r, watching);
    Refresh();
    return ok;
  });
}

bool CGameClientDlg::Restore(const tagSceneFree& r, bool watching) {
  CGameClientView& view = m_GameClientView;
  m_wBankerUser = r.wBankerChair;
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  view.SetMultiplier(r.lRate);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewSeat(chair), r.cbTrustee[chair]);
  if (watching) {
    view.ShowTypeButtons(false);
  } else {
    // Only a player who is not the banker gets the start button; for the banker the type buttons
    // are not hidden here.
    if (!IsMe(m_wBankerUser)) {
      view.m_btStart.ShowWindow(SW_SHOW);
      view.m_btStart.SetFocus();
      view.ShowTypeButtons(false);
    }
    view.m_btTrustee.EnableWindow(TRUE);
    // Running out closes the window, see IDI_START_GAME in OnSeatTimer; OnStart stops this
    // countdown.
    SetGameTimer(GetMeChairID(), IDI_START_GAME, kCountdownSeconds);
  }
  if (!IsMe(m_wBankerUser)) SendGameType(0);
  // No hand is being played in this scene, so the columns are emptied, hidden and closed for play.
  for (CHandColumn& column : view.m_Columns) {
    column.SetCards(nullptr, 0);
    if (column.GetSafeHwnd()) column.ShowWindow(SW_HIDE);
    column.m_cbShowFlag = column.m_cbCursorFlag = column.m_cbPlayFlag = 0;
  }
  return true;
}

bool CGameClientDlg::Restore(const tagScenePlay& r, bool watching) {
  CGameClientView& view = m_GameClientView;
  const WORD me = GetMeChairID();
  // 1. Chairs, trustee and the phase.
  m_wBankerUser = r.wBankerChair;
  // The turn and the card counts must be in place before step 5, which uses both to work out how
  // many cards each opponent shows.
  m_wCurrentUser = r.wCurrentChair;
  m_wOutCardUser = r.wOutCardChair;
  m_cbOutCardData = r.cbOutCard;
  // The player's chair may be invalid, so it is checked before it indexes the record.
  m_bTrustee = me < GAME_PLAYER ? r.cbTrustee[me] : 0;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewSeat(chair), r.cbTrustee[chair]);
  m_wTimeOutCount = 0;
  // The button shows what a press would do, not the present state: the "off" picture while trustee
  // mode is on. OnTrustee keeps the same rule.
  view.SetTrusteeImage(m_bTrustee ? IDB_TRUSTEE_OFF : IDB_TRUSTEE_ON);
  m_bPlayPhase = 1;
  SetGameStatus(GS_PLAYING);
  // 2. Hand, counts and weaves.
  std::memcpy(m_Hand.m_cbCardIndex, r.cbCardIndex, sizeof(m_Hand.m_cbCardIndex));
  // The copies take their size from the destination, so the arrays in the record must have the
  // same layout as these members.
  std::memcpy(m_cbCardCount, r.cbCardCount, sizeof(m_cbCardCount));
  std::memcpy(m_Hand.m_cbWeaveCount, r.cbWeaveCount, sizeof(m_Hand.m_cbWeaveCount));
  std::memcpy(m_Hand.m_WeaveItem, r.WeaveItem, sizeof(m_Hand.m_WeaveItem));
  // 3. The table.
  view.SetMultiplier(r.lRate);
  view.SetStockCount(r.cbLeftCardCount);
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  if (!watching) view.m_btTrustee.EnableWindow(TRUE);
  if (watching) view.ShowTypeButtons(false);
  // 4. The last played card, the game type and the hand.
  if (m_wOutCardUser < GAME_PLAYER && m_cbOutCardData != 0) view.SetOutCardInfo(ViewSeat(m_wOutCardUser), m_cbOutCardData);
  m_wGameType = r.wGameType;
  view.SetGameType(m_wGameType);
  view.ShowGameType(0);
  ArrangeHandColumns();
  // 5. Each chair's seat.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    // Needs the weaves copied in step 2.
    UpdateHuCount(chair);
    if (COpponentHand* hand = view.OpponentHand(seat)) {
      const BYTE count = m_cbCardCount[chair];
      // The chair whose turn it is shows one card fewer than its count: 15 are drawn as 14. A
      // count of 0 stays 0 instead of wrapping to 255.
      hand->SetCardCount(chair == m_wCurrentUser && count > 0 ? static_cast<BYTE>(count - 1) : count);
    }
    ShowSeatWeaves(chair);
    // Up to 22 played cards a seat come with the scene; the row keeps the newest 16.
    if (seat < kViewSeats) view.m_DiscardCards[seat].SetNewestCards(r.cbPlayedCard[chair], r.cbPlayedCount[chair]);
  }
  // 6. A pending offer; 7. else whose turn it is.
  if (!watching && r.cbActionMask != 0) {
    // An offer replaces the turn prompt, and its data is stored because a time-out in OnSeatTimer
    // answers from m_wActionMask and m_cbActionCard.
    view.SetPrompt(false, false);
    view.SetPassPrompt(0);
    m_wActionMask = r.cbActionMask;
    m_cbActionCard = r.cbActionCard;
    if (m_wActionMask & ACT_HU) {
      // The scene brings the count and the score of the offer but not its cards, so the window
      // gets empty rows and every group counts 0.
      const BYTE empty[HU_ROWS][MAX_WEAVE_CARDS] = {};
      ShowHuOffer(empty, r.cbHuCount, r.cbHuScore);
      // Taken out after the test above, so a later reply built from the mask does not carry this
      // bit.
      m_wActionMask &= static_cast<std::uint16_t>(~0x40);
      ActiveGameFrame();
      SetGameTimer(me, IDI_OPERATE, kCountdownSeconds);
    }
  } else {
    view.SetPrompt(false, true);
    if (m_wCurrentUser < GAME_PLAYER) SetGameTimer(m_wCurrentUser, IDI_OUT_CARD, kCountdownSeconds);
  }
  return true;
}

// ---- requests ------------------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  // A watcher must not ready up. For a player the old table is cleared and the countdown stopped
  // before the request goes out, so it cannot close the window afterwards.
  if (IsLookonMode()) return 0;
  ClearTable();
  KillGameTimer(IDI_START_GAME);
  Refresh();
  SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnTrustee(WPARAM, LPARAM) {
  const tagUserData* me = GetUserData(GetMeChairID());
  // Trustee mode can be switched only by a seated player during play; the null test has to come
  // before the status is read.
  if (IsLookonMode() || me == nullptr || me->cbUserStatus != US_PLAYING) return 0;
  // Either direction starts the time-out count afresh, so after switching back the player has the
  // full allowance again.
  m_wTimeOutCount = 0;
  tagTrusteeRequest request{};
  // Flips the state at once, without waiting for an answer, and the request carries the new state.
  if (m_bTrustee) {
    m_bTrustee = 0;
    m_GameClientView.SetTrusteeImage(IDB_TRUSTEE_ON);
    InsertSystemString("您取消了托管功能.");
    request.cbTrustee = 0;
  } else {
    m_bTrustee = 1;
    m_GameClientView.SetTrusteeImage(IDB_TRUSTEE_OFF);
    InsertSystemString("您选择了托管功能.");
    request.cbTrustee = 1;
  }
  SendData(CS_TRUSTEE, &request, sizeof(request));
  return 0;
}

LRESULT CGameClientDlg::OnChooseType(std::uint16_t type) {
  CGameClientView& view = m_GameClientView;
  KillTimer(IDI_START_GAME);
  SendGameType(type);
  // The choice is shown straight away instead of waiting for a reply.
  m_wGameType = type;
  view.SetGameType(type);
  view.ShowGameType(1);
  view.ShowTypeButtons(false);
  view.ShowChooseTypePrompt(0);
  Refresh();
  return 0;
}

// The one way out for a played card, from a click or from a time-out. The caller has already taken
// the card out of its column, and neither m_Hand nor the card count is changed here.
LRESULT CGameClientDlg::OnOutCard(WPARAM wp, LPARAM) {
  const BYTE card = static_cast<BYTE>(wp);
  CGameClientView& view = m_GameClientView;
  if (IsLookonMode() || !IsMe(m_wCurrentUser)) {
    // The column gave the card up before asking: the columns keep the hand.
    zipai::PutBackRefusedCard(view.m_Columns, card);
    return 0;
  }
  // The card is accepted, so the columns drop their note of it and cannot put it back later.
  for (CHandColumn& column : view.m_Columns) column.ForgetGivenUp();
  m_wActionMask = 0;
  m_cbActionCard = 0;
  for (UINT id : {IDI_OUT_CARD, IDI_OPERATE, IDI_OTHER}) KillGameTimer(id);
  // Closed before sending, so that a second card cannot follow the first.
  DisableCardPlay();
  view.SetPrompt(false, false);
  view.SetPassPrompt(0);
  view.SetUserAction(kNoSeat, 0);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  Refresh();
  const tagOutCardRequest request{card};
  // The opening phase has its own request, and the first card sent there clears
  // m_bOpeningFirstPlay.
  if (m_bPlayPhase) {
    SendData(CS_OUT_CARD, &request, sizeof(request));
  } else {
    SendData(CS_OPENING_OUT_CARD, &request, sizeof(request));
    m_bOpeningFirstPlay = 0;
  }
  return 0;
}

// Answers an offer; action 0 declines it. The countdowns stop first, so the same offer is not
// answered a second time by a time-out.
LRESULT CGameClientDlg::OnOperate(WPARAM action, LPARAM card) {
  if (IsLookonMode()) return 0;
  CGameClientView& view = m_GameClientView;
  for (UINT id : {IDI_OPERATE, IDI_OTHER, IDI_PASS}) KillGameTimer(id);
  view.SetPrompt(false, true);
  view.SetPassPrompt(0);
  HideWindows();
  const tagOperateRequest request{static_cast<std::uint16_t>(action), static_cast<std::uint8_t>(card)};
  SendData(m_bPlayPhase ? CS_OPERATE : CS_OPENING_OPERATE, &request, sizeof(request));
  return 0;
}

// ---- countdowns ------------------------------------------------------------------------------

void CGameClientDlg::CountTimeOut() {
  // Moves made by trustee mode are not the player's time-outs. Once the limit is reached OnTrustee
  // turns the mode on and sets the count back to 0.
  if (m_bTrustee) return;
  if (++m_wTimeOutCount >= kTimeOutsToTrustee) {
    InsertSystemString("由于您多次超时，切换为“系统托管”模式.");
    OnTrustee();
  }
}

// Called with the seconds left on a countdown. Acting means calling the same handlers as a click,
// and those stop the timer, so a later tick does not act again.
bool CGameClientDlg::OnSeatTimer(WORD chair, UINT seconds, UINT id) {
  const bool watching = IsLookonMode();
  // A countdown acts only for the chair it runs for, and only when that is the player's.
  const bool mine = !watching && IsMe(chair);
  switch (id) {
    case IDI_START_GAME:
      if (seconds == 0) {
        // Posted, so the window closes after this handler has returned.
        if (mine) PostMessage(WM_CLOSE, 0, 0);
        return false;
      }
      if (seconds <= 5) PlayEffect("GAME_WARN");
      return true;
    case IDI_OUT_CARD: {
      if (watching) DisableCardPlay();
      // The player has until 0; trustee mode does not wait that long and moves once 17 seconds or
      // fewer are left.
      if (mine && (seconds == 0 || (m_bTrustee && seconds <= 17))) {
        CountTimeOut();
        // A drag in progress ends here, because the code below takes cards out of the columns
        // itself.
        m_GameClientView.m_ColumnDrag.m_cbDragFlag = 0;
        CGameClientView& view = m_GameClientView;
        // Tested after CountTimeOut, which may just have turned trustee mode on; in that case this
        // very move is already chosen by ChooseAutoDiscard.
        if (!m_bTrustee) {
          BYTE card = 0;
          // Takes the last card of the rightmost column that has one: if the last two are empty,
          // the third from the end gives it up. With no cards left, 0 is passed on.
          for (int i = kHandColumns - 1; i >= 0 && card == 0; --i) {
            CHandColumn& column = view.m_Columns[i];
            if (column.GetCardCount() == 0) continue;
            const BYTE row = static_cast<BYTE>(column.GetCardCount() - 1);
            card = column.GetCard(row);
            column.RemoveCardAt(row);
          }
          OnOutCard(card);
        } else {
          const BYTE card = ChooseAutoDiscard();
          // The choice is only a card value, so one copy is taken from the first column that holds
          // it, as OnOutCard expects.
          for (CHandColumn& column : view.m_Columns)
            if (column.RemoveCard(card)) break;
          OnOutCard(card);
        }
        return true;
      }
      if (mine && seconds >= 1 && seconds <= 3) PlayEffect("GAME_WARN");
      return true;
    }
    case IDI_OPERATE: {
      if (mine && (seconds <= 10 || (m_bTrustee && seconds <= 17))) {
        CountTimeOut();
        // The order decides the automatic answer. 0xF3 leaves out bits 0x04 and 0x08, so a mask of
        // 0x0C falls through to the later tests. Next comes a chi that must be answered, with its
        // own reply card; then, if no hu is on offer, a decline. A hu still open at the end is
        // accepted.
        if (m_cbActionCard != 0 && (m_wActionMask & 0xF3) != 0)
          OnOperate(m_wActionMask, m_cbActionCard);
        else if ((m_wActionMask & ACT_CHI) && m_ChiOption.cbMustAnswer)
          OnOperate(m_wActionMask, m_ChiOption.cbReplyCard);
        else if ((m_wActionMask & ACT_HU) == 0)
          OnOperate(0, 0);
        else
          OnOperate(ACT_HU, 0);
        DisableCardPlay();
        return true;
      }
      if (mine && seconds >= 1 && seconds <= 3) PlayEffect("GAME_WARN");
      return true;
    }
    case IDI_OTHER: return true;
    case IDI_PASS:
      if (mine && seconds <= 17) {
        CountTimeOut();
        // Card 0xFF marks this reply, while the decline under IDI_OPERATE sends card 0.
        OnOperate(0, 0xFF);
      }
      return true;
    case IDI_DECLARED:
      if (watching) DisableCardPlay();
      // Card 0 stands for no card here. This does not count as a time-out, so it never leads to
      // trustee mode.
      if (mine && seconds == 0) OnOutCard(0);
      return true;
    default: return false;
  }
}

}  // namespace quenbry
