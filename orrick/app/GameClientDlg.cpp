/*
 * Runs one player's side of the card table: it rebuilds the table from a scene sent by the server
 * and turns the player's choices into requests. OnGameScene decodes the bytes and passes the
 * record to the Restore overload for its type; the opening and play overloads share RestoreHands.
 * Button and card messages reach the On... handlers through the message map. Game state is kept by
 * chair, and ViewSeat converts a chair to a screen seat before the view is touched. m_bPlayPhase
 * selects which operate command is sent, and m_cbActionMask holds choices still to be offered
 * after a declined win.
 */
#include "orrick/app/GameClientDlg.h"

#include <algorithm>
#include <cstring>

#include "orrick/app/OptionDialog.h"
#include "orrick/controls/CardImages.h"

namespace orrick {

namespace {

// Action voices by weave kind; other kinds say nothing.
const char* ActionWord(BYTE action) {
  // Only a single kind matches; a mask that combines several actions falls through to the default
  // and yields null.
  switch (action) {
    case ACT_MAO: return "毛";
    case ACT_KAI_MAO: return "开毛";
    case ACT_CHI: return "吃";
    case ACT_DUI: return "对";
    case ACT_HU: return "胡";
    default: return nullptr;
  }
}

}  // namespace

// The base is constructed before the member view, so its constructor may keep this pointer but
// must not use the view through it.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {kTitle, 128, 1440, 900}) {
  m_nBackMusic = 1;  // until InitGameClient reads the option
}

CGameClientDlg::~CGameClientDlg() = default;

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, from a copy of the base class's map and then shared by all
  // instances, so no entry may depend on a particular dialog.
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_GAME_TYPE_A, &CGameClientDlg::OnChooseTypeA)
                                    .On(IDM_GAME_TYPE_B, &CGameClientDlg::OnChooseTypeB)
                                    .On(IDM_AUTO_PLAY, &CGameClientDlg::OnAutoPlay)
                                    .On(IDM_OPERATE, &CGameClientDlg::OnOperate)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard);
  return &map;
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  // No tune is loaded: the player's calls are silent and harmless.
  StartMusic({}, kMusicOption);
  // This test has to stay after StartMusic, because until the option is read the flag is just the
  // constructor's default of 1.
  if (m_nBackMusic == 1) SetMusicVolume(76);
  ShowTitleAndIcon();
  g_CardResource.LoadCardFaces(kCardStrips);
  return true;
}

// Resets member state only and touches no window. CleanTable is the counterpart that also clears
// the view, but it leaves the banker, the music flag and the auto-play flag alone.
void CGameClientDlg::ResetGameClient() {
  m_wBankerUser = INVALID_CHAIR;
  std::fill(std::begin(m_cbCardCount), std::end(m_cbCardCount), BYTE{0});
  std::fill(std::begin(m_cbHuCount), std::end(m_cbHuCount), BYTE{0});
  m_wCurrentUser = INVALID_CHAIR;
  m_nBackMusic = 0;  // what the option dialog shows next; the profile keeps its value
  m_bPlayPhase = m_bAutoPlay = m_bNoOperate = 0;
  std::fill(std::begin(m_cbWeaveCount), std::end(m_cbWeaveCount), BYTE{0});
  std::memset(m_WeaveItem, 0, sizeof(m_WeaveItem));
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  std::memset(m_cbCardIndex, 0, sizeof(m_cbCardIndex));
}

void CGameClientDlg::ShowGameOptions() {
  common::CSoundMusicDialog dialog(kOptionIds, this);
  RunOptionDialog(dialog);
}

// ---- helpers -------------------------------------------------------------------------------

void CGameClientDlg::PlayEffect(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }

// Stores the gender that VoiceFile later puts in the path, so call it before playing a card or
// action voice for that chair. An empty chair gives 0.
void CGameClientDlg::VoiceFrom(WORD chair) {
  const tagUserData* user = GetUserData(chair);
  m_cbVoiceGender = user != nullptr ? user->cbGender : 0;
}

std::string CGameClientDlg::VoiceFile(const char* word) const {
  return common::VoicePath(kVoiceFolder, "", m_cbVoiceGender, word);
}

void CGameClientDlg::PlayCardVoice(BYTE card) {
  // A card without a name plays nothing.
  if (const char* name = CGameRules::GetCardName(card)) PlaySoundFile(VoiceFile(name));
}

void CGameClientDlg::PlayActionVoice(BYTE action) { PlaySoundFile(VoiceFile(ActionWord(action))); }

// Rebuilds the hand display from m_cbCardIndex, which must be up to date first. The columns are
// emptied before the lists are made, so if ArrangeHandLists fails they stay visible but empty
// rather than showing an old hand.
void CGameClientDlg::ArrangeHandColumns() {
  CGameClientView& view = m_GameClientView;
  for (CCardColumn& column : view.m_Columns) {
    column.m_cbShowFlag = 1;
    column.m_cbCursorFlag = 1;
    column.SetCards(nullptr, 0);
    if (column.GetSafeHwnd()) column.ShowWindow(SW_SHOW);
  }
  BYTE lists[kHandColumns][CCardColumn::kMaxCards];
  BYTE counts[kHandColumns];
  if (!ArrangeHandLists(m_cbCardIndex, lists, counts)) return;
  for (int i = 0; i < kHandColumns; ++i) view.m_Columns[i].SetCards(lists[i], counts[i]);
}

void CGameClientDlg::EnableOutCard() {
  for (CCardColumn& column : m_GameClientView.m_Columns) column.m_cbPlayFlag = 1;
}

void CGameClientDlg::DisableOutCard() {
  for (CCardColumn& column : m_GameClientView.m_Columns) column.m_cbPlayFlag = 0;
}

// Changes the display only; m_cbCardIndex and m_cbCardCount stay as they are. In the player's own
// hand each entry removes one copy, from the first column that has it, so a value listed twice
// removes two cards.
bool CGameClientDlg::RemoveCardsFromHand(WORD chair, const BYTE* cards, BYTE count) {
  if (IsMe(chair)) {
    for (BYTE i = 0; i < count; ++i)
      for (CCardColumn& column : m_GameClientView.m_Columns)
        if (column.RemoveCard(cards[i])) break;
  } else if (COpponentHand* hand = m_GameClientView.OpponentHand(ViewSeat(chair))) {
    // Opponents' cards are unknown here, so only the number drops. The subtraction is done in int
    // and held at 0: 2 cards less 3 gives 0, where a BYTE would wrap to 255.
    hand->SetCardCount(static_cast<BYTE>(std::max(0, hand->m_cbCardCount - count)));
  }
  Refresh();
  return true;
}

// Lists the cards the player holds four of and returns how many there are. Entries past that
// number are not written, so callers must use the returned count.
BYTE CGameClientDlg::FourList(BYTE cards[MAX_INDEX]) const {
  BYTE n = 0;
  for (BYTE i = 0; i < MAX_INDEX; ++i)
    if (m_cbCardIndex[i] == 4) cards[n++] = CGameRules::IndexToCard(i);
  return n;
}

void CGameClientDlg::ShowFourList() {
  BYTE cards[MAX_INDEX];
  const BYTE n = FourList(cards);
  m_GameClientView.m_ClaimWindow.ShowMaoChoices(cards, n);
}

void CGameClientDlg::ShowHuOffer(const tagHuOffer& offer) {
  BYTE cards[MAX_WEAVE][MAX_WEAVE_CARDS] = {};
  BYTE counts[MAX_WEAVE] = {};
  // The offer carries weave kinds and card indexes, while the window takes card values, so each
  // weave is expanded first and its length kept beside it.
  for (int i = 0; i < MAX_WEAVE; ++i)
    counts[i] = CGameRules::BuildWeaveCards(offer.cbWeaveKind[i], offer.cbWeaveIndex[i], cards[i]);
  const BYTE pair[2] = {CGameRules::IndexToCard(offer.cbPairIndex[0]), CGameRules::IndexToCard(offer.cbPairIndex[1])};
  m_GameClientView.m_HuWindow.ShowHuOffer(cards, counts, pair, offer.wHuCount, offer.cbScore);
}

void CGameClientDlg::UpdateSeatHuTotal(WORD chair) {
  if (!IsValidChair(chair)) return;
  int hu = 0;
  // The weave count can come straight from a scene, so it is capped at MAX_WEAVE to keep the loop
  // inside the array.
  for (BYTE i = 0; i < std::min<BYTE>(m_cbWeaveCount[chair], MAX_WEAVE); ++i)
    hu += CGameRules::GetWeaveHuCount(m_WeaveItem[chair][i]);
  // The sum is made in int and capped before narrowing: a total of 260 is shown as 255, where a
  // plain cast would give 4.
  m_cbHuCount[chair] = static_cast<BYTE>(std::min(hu, 255));
  m_GameClientView.SetHuCount(ViewSeat(chair), m_cbHuCount[chair]);
}

void CGameClientDlg::ShowSeatWeaves(WORD chair) {
  const WORD seat = ViewSeat(chair);
  if (seat >= kViewSeats) return;
  // All slots are set, not just those within the weave count, so that zeroed items replace weaves
  // left from an earlier hand.
  for (int i = 0; i < MAX_WEAVE; ++i) {
    m_GameClientView.m_WeaveCards[seat][i].SetShown(1);
    m_GameClientView.m_WeaveCards[seat][i].SetWeave(m_WeaveItem[chair][i]);
  }
}

// Empties both the state and the view before a new hand. The banker and the game type are kept.
void CGameClientDlg::CleanTable() {
  m_wCurrentUser = INVALID_CHAIR;
  std::fill(std::begin(m_cbCardCount), std::end(m_cbCardCount), BYTE{0});
  std::fill(std::begin(m_cbHuCount), std::end(m_cbHuCount), BYTE{0});
  std::fill(std::begin(m_cbWeaveCount), std::end(m_cbWeaveCount), BYTE{0});
  std::memset(m_WeaveItem, 0, sizeof(m_WeaveItem));
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  std::memset(m_cbCardIndex, 0, sizeof(m_cbCardIndex));
  m_bPlayPhase = 0;
  CGameClientView& view = m_GameClientView;
  // Windows are checked for a handle before they are shown or hidden, since this may run before
  // they are created.
  if (view.m_btStart.GetSafeHwnd()) view.m_btStart.ShowWindow(SW_HIDE);
  if (view.m_ScoreWindow.GetSafeHwnd()) {
    view.m_ScoreWindow.ShowWindow(SW_HIDE);
    view.m_ScoreWindow.EnableWindow(FALSE);
  }
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  if (view.m_HuWindow.GetSafeHwnd()) {
    view.m_HuWindow.ShowWindow(SW_HIDE);
    view.m_HuWindow.EnableWindow(FALSE);
  }
  view.SetDrawGame(0);
  view.SetStockCount(kStockHidden);
  view.SetPrompt(false, false);
  view.SetOutCardInfo(kNoSeat, 0);
  view.SetHuCount(kNoSeat, 0);
  view.SetUserAction(-1, 0);
  for (COpponentHand& hand : view.m_OpponentHand) {
    hand.SetCardCount(0);
    hand.SetDrawnCard(0);
  }
  for (CCardColumn& column : view.m_Columns) {
    column.SetCards(nullptr, 0);
    if (column.GetSafeHwnd()) column.ShowWindow(SW_HIDE);
    // ArrangeHandColumns sets these two flags back to 1 when the next hand is laid out.
    column.m_cbCursorFlag = 0;
    column.m_cbShowFlag = 0;
  }
  for (CDiscardCards& discards : view.m_DiscardCards) discards.SetCards(nullptr, 0);
  // Must come after m_WeaveItem is zeroed above, because this copies those items into the view.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) ShowSeatWeaves(chair);
}

void CGameClientDlg::ResetAutoPlay() {
  m_bAutoPlay = 0;
  m_GameClientView.SetAutoPlayButton(true, true, 0);
}

void CGameClientDlg::SendGameType(std::uint32_t type) {
  if (IsLookonMode()) return;  // a watcher sends no game request
  const tagGameTypeRequest request{type};
  SendData(CS_GAME_TYPE, &request, sizeof(request));
}

// ---- scenes ----------------------------------------------------------------------------------

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  // The lambda is generic, so the decoded type picks the Restore overload, and a new scene type
  // needs an overload of its own. The view is refreshed whether or not Restore succeeds.
  return common::DispatchRecord(result, record, [&](const auto& r) {
    const bool ok = Restore(r, watching);
    Refresh();
    return ok;
  });
}

// Restores the table between hands. A watcher only loses the type buttons; with auto-ready outside
// a match the player is readied at once; at a match table the banker gets the full game type and
// the others are readied. Otherwise the player decides while a countdown runs.
bool CGameClientDlg::Restore(const tagSceneFree& r, bool watching) {
  CGameClientView& view = m_GameClientView;
  m_wBankerUser = r.wBankerChair;
  // There may be no banker yet, in which case the marker is taken off the table.
  view.SetBankerUser(IsValidChair(m_wBankerUser) ? ViewSeat(m_wBankerUser) : kNoSeat);
  view.SetMultiplier(r.lRate);
  const auto hideTypeButtons = [&] {
    for (CSkinButton* button : {&view.m_btTypeA, &view.m_btTypeB}) {
      if (!button->GetSafeHwnd()) continue;
      button->ShowWindow(SW_HIDE);
      button->EnableWindow(FALSE);
    }
  };
  const bool banker = IsMe(m_wBankerUser);
  if (watching) {
    hideTypeButtons();
  } else if (IsAutoReady() && !IsMatchTable()) {
    OnStart();
  } else if (IsMatchTable()) {
    if (!banker) {
      view.m_btStart.ShowWindow(SW_SHOW);
      view.m_btStart.SetFocus();
      hideTypeButtons();
      OnStart();
    } else {
      SendGameType(GAME_TYPE_FULL);
      m_dwGameType = GAME_TYPE_FULL;
      view.ShowGameType(1);
      hideTypeButtons();
      view.ShowChooseTypePrompt(0);
    }
  } else {
    if (!banker) {
      view.m_btStart.ShowWindow(SW_SHOW);
      view.m_btStart.SetFocus();
      hideTypeButtons();
    }
    SetGameTimer(GetMeChairID(), IDI_START_GAME, kCountdownSeconds);
  }
  // Reached on each path above, so where OnStart ran, the ready request goes out before this one.
  // For a watcher SendGameType returns without sending.
  if (!banker) SendGameType(0);
  return true;
}

// Shared by the opening and play scenes, which must name these fields alike. The callers set the
// phase and turn members themselves.
template <class Scene>
void CGameClientDlg::RestoreHands(const Scene& r, bool watching) {
  CGameClientView& view = m_GameClientView;
  if (!watching) ResetAutoPlay();
  m_wBankerUser = r.wBankerChair;
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  // The lengths are those of the members, so the record's arrays must be at least as large.
  std::memcpy(m_cbCardIndex, r.cbCardIndex, sizeof(m_cbCardIndex));
  std::memcpy(m_cbCardCount, r.cbCardCount, sizeof(m_cbCardCount));
  std::memcpy(m_cbWeaveCount, r.cbWeaveCount, sizeof(m_cbWeaveCount));
  std::memcpy(m_WeaveItem, r.WeaveItem, sizeof(m_WeaveItem));
  view.SetMultiplier(r.lRate);
  view.SetStockCount(r.cbLeftCardCount);
  ArrangeHandColumns();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // Weaves are re-expanded from their kind and centre card.
    for (BYTE i = 0; i < std::min<BYTE>(m_cbWeaveCount[chair], MAX_WEAVE); ++i) {
      tagWeaveItem& weave = m_WeaveItem[chair][i];
      // Cleared first so that card bytes sent by the server cannot remain behind a weave that
      // expands to fewer cards.
      std::memset(weave.cbCardData, 0, sizeof(weave.cbCardData));
      CGameRules::GetWeaveCards(weave.cbWeaveKind, weave.cbCenterCard, weave.cbCardData);
    }
    // Both calls read m_WeaveItem, so they have to follow the expansion above.
    UpdateSeatHuTotal(chair);
    ShowSeatWeaves(chair);
  }
}

bool CGameClientDlg::Restore(const tagSceneOpening& r, bool watching) {
  CGameClientView& view = m_GameClientView;
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  // With the phase at 0, OnOperate answers with the opening command and never holds back a pass.
  m_bPlayPhase = 0;
  SetGameStatus(GS_OPENING);
  RestoreHands(r, watching);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    if (COpponentHand* hand = view.OpponentHand(seat)) {
      hand->SetCardCount(m_cbCardCount[chair]);
      hand->SetDrawnCard(0);
    }
    if (seat < kViewSeats) view.m_DiscardCards[seat].SetCards(nullptr, 0);
  }
  const WORD asked = r.wAskedChair;
  if (IsMe(asked)) {
    if (watching) return true;
    // The win comes first: if both bits are set, only the win offer is shown.
    if (r.cbActionMask & ACT_HU) {
      ShowHuOffer(r.HuOffer);
      SetGameTimer(asked, IDI_OPERATE, kCountdownSeconds);
    } else if (r.cbActionMask & ACT_MAO) {
      view.SetPrompt(false, false);
      ShowFourList();
      SetGameTimer(asked, IDI_OPERATE, kCountdownSeconds);
    }
  } else if (IsValidChair(asked)) {
    view.SetPrompt(false, true);
    SetGameTimer(asked, IDI_OPERATE, kCountdownSeconds);
  }
  return true;
}

bool CGameClientDlg::Restore(const tagScenePlay& r, bool watching) {
  CGameClientView& view = m_GameClientView;
  m_wCurrentUser = r.wCurrentChair;
  m_wOutCardUser = r.wOutCardChair;
  m_cbOutCardData = r.cbOutCard;
  m_bPlayPhase = 1;
  SetGameStatus(GS_PLAYING);
  RestoreHands(r, watching);
  m_dwGameType = r.dwGameType;
  view.SetGameType(m_dwGameType);
  view.ShowGameType(1);
  if (IsValidChair(m_wOutCardUser)) view.SetOutCardInfo(ViewSeat(m_wOutCardUser), m_cbOutCardData);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    if (COpponentHand* hand = view.OpponentHand(seat)) {
      const bool drawing = chair == m_wCurrentUser;
      const BYTE count = m_cbCardCount[chair];
      // The drawing seat's count includes the card just drawn, which is shown apart: 15 cards
      // become 14 in the row plus one drawn. A count of 0 is left alone, as taking one off would
      // wrap to 255.
      hand->SetCardCount(drawing && count > 0 ? static_cast<BYTE>(count - 1) : count);
      hand->SetDrawnCard(drawing ? 1 : 0);
    }
    // Up to 20 discards a seat come with the scene; the display keeps the
    // newest 16, as live play does.
    if (seat < kViewSeats) view.m_DiscardCards[seat].SetNewestCards(r.cbDiscardCard[chair], r.cbDiscardCount[chair]);
  }
  if (!watching && r.cbActionMask != 0) {
    view.SetPrompt(false, false);
    m_cbActionMask = r.cbActionMask;
    m_cbActionCard = r.cbActionCard;
    // A win is offered alone and its bit removed, so the other choices wait in m_cbActionMask.
    // With ACT_HU and ACT_CHI set, the win window opens first, and passing it makes OnOperate
    // offer the chi.
    if (m_cbActionMask & ACT_HU) {
      ShowHuOffer(r.HuOffer);
      m_cbActionMask &= static_cast<BYTE>(~ACT_HU);
    } else {
      view.m_ClaimWindow.ShowClaimChoices(m_cbActionCard, m_cbActionMask);
      // Everything is on offer already, so the mask is cleared; a pass then goes to the server
      // instead of opening the choices again.
      m_cbActionMask = m_cbActionCard = 0;
    }
    ActiveGameFrame();
    SetGameTimer(GetMeChairID(), IDI_OPERATE, kCountdownSeconds);
  } else {
    view.SetPrompt(false, true);
    // Watchers come here even when an action is pending, and see the countdown of the chair whose
    // turn it is.
    if (IsValidChair(m_wCurrentUser)) SetGameTimer(m_wCurrentUser, IDI_SCENE_TURN, kCountdownSeconds);
  }
  return true;
}

// ---- requests ------------------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;
  // Cleaning comes before the ready request, so nothing of the last hand is left on the table when
  // the server answers.
  CleanTable();
  KillGameTimer(IDI_START_GAME);
  Refresh();
  SendUserReady(nullptr, 0);
  return 0;
}

// Serves both type buttons. The choice is recorded and shown without waiting for a reply, and both
// buttons are then hidden and disabled so that it cannot be made twice.
void CGameClientDlg::ChooseType(std::uint32_t type) {
  CGameClientView& view = m_GameClientView;
  KillTimer(IDI_START_GAME);
  SendGameType(type);
  m_dwGameType = type;
  view.ShowGameType(1);
  for (CSkinButton* button : {&view.m_btTypeA, &view.m_btTypeB}) {
    if (!button->GetSafeHwnd()) continue;
    button->ShowWindow(SW_HIDE);
    button->EnableWindow(FALSE);
  }
  view.ShowChooseTypePrompt(0);
}

LRESULT CGameClientDlg::OnChooseTypeA(WPARAM, LPARAM) {
  ChooseType(GAME_TYPE_PLAIN);
  return 0;
}

LRESULT CGameClientDlg::OnChooseTypeB(WPARAM, LPARAM) {
  ChooseType(GAME_TYPE_FULL);
  return 0;
}

LRESULT CGameClientDlg::OnAutoPlay(WPARAM, LPARAM) {
  // Only the local flag flips; nothing is sent to the server.
  m_bAutoPlay = m_bAutoPlay ? 0 : 1;
  return 0;
}

LRESULT CGameClientDlg::OnOutCard(WPARAM wp, LPARAM) {
  const BYTE card = static_cast<BYTE>(wp);
  CGameClientView& view = m_GameClientView;
  if (IsLookonMode() || !IsMe(m_wCurrentUser)) {
    // The column gave the card up before asking: the columns keep the hand.
    zipai::PutBackRefusedCard(view.m_Columns, card);
    return 0;
  }
  for (CCardColumn& column : view.m_Columns) column.ForgetGivenUp();
  // Giving up the turn at once means that a second card, played before the server replies, takes
  // the refusal branch above and returns to its column.
  m_wCurrentUser = INVALID_CHAIR;
  // Playing a card also drops any choices still waiting, so a later pass does not bring them back.
  m_cbActionMask = m_cbActionCard = 0;
  KillGameTimer(IDI_OPERATE);
  DisableOutCard();
  view.SetPrompt(false, false);
  view.SetUserAction(-1, 0);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  Refresh();
  const tagOutCardRequest request{card};
  SendData(CS_OUT_CARD, &request, sizeof(request));
  return 0;
}

LRESULT CGameClientDlg::OnOperate(WPARAM action, LPARAM card) {
  if (IsLookonMode()) return 0;
  CGameClientView& view = m_GameClientView;
  KillGameTimer(IDI_OPERATE);
  view.SetPrompt(false, true);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  if (view.m_HuWindow.GetSafeHwnd()) {
    view.m_HuWindow.ShowWindow(SW_HIDE);
    view.m_HuWindow.EnableWindow(FALSE);
  }
  const tagOperateRequest request{static_cast<BYTE>(action), static_cast<BYTE>(card)};
  // The opening has its own command, and its answers are sent straight away, a pass included.
  if (m_bPlayPhase == 0) {
    SendData(CS_OPENING_OPERATE, &request, sizeof(request));
    return 0;
  }
  // This pass is not sent. Clearing the mask after the offer makes a second pass fall through to
  // CS_OPERATE with action 0, so the server hears only the final answer.
  if (action == 0 && m_cbActionMask != 0) {
    // A pass while choices remain (a declined win): the rest is offered.
    if (m_cbActionMask & ACT_MAO)
      ShowFourList();
    else
      view.m_ClaimWindow.ShowClaimChoices(m_cbActionCard, m_cbActionMask);
    m_cbActionMask = m_cbActionCard = 0;
    ActiveGameFrame();
    // The countdown was stopped on entry, so the second offer needs a new one.
    SetGameTimer(GetMeChairID(), IDI_OPERATE, kCountdownSeconds);
    return 1;
  }
  SendData(CS_OPERATE, &request, sizeof(request));
  return 0;
}

}  // namespace orrick
