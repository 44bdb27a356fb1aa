// The game controller: scenes, server messages, requests, countdowns,
// trustee mode and the automatic discard.

#include "pallowe/app/GameController.h"

#include <algorithm>
#include <cstring>

#include "common/client/RecordDispatch.h"
#include "pallowe/app/GameClientDlg.h"
#include "pallowe/rules/HuDisplay.h"
#include "win/textcodec.h"

namespace pallowe {

namespace {

// Turns decoded server records into changes of the local hand and the table scene, and the
// player's choices into requests. Snapshots and messages enter through OnGameScene and
// OnGameMessage, which pick a Handle overload by record type. m_bPlayPhase separates the
// declaration round from normal play, and m_wCurrentChair names who may discard, or nobody. The
// hand is kept twice, as counts per kind here and as columns in the scene, and both have to follow
// each other. OutCard and OnOperate carry the player's answers, and timeouts and trustee mode go
// through the same two.
constexpr std::uint8_t kClaims = ACTION_PENG | ACTION_ZHAO | ACTION_HUA;
// Choices made from the own hand, shown by OfferOwnDeclarations, while kClaims holds those that
// take a discard. ACTION_HU and ACTION_CHI are in neither mask and are tested separately.
constexpr std::uint8_t kDeclarations = ACTION_GUANGSHENG | ACTION_HUA_HAND;
// COLORREF keeps red in its lowest byte, so 0xFF is pure red.
constexpr COLORREF kChatColour = 0xFF;

// The result can be null, so it is tested before use.
CGameClientDlg* Dlg() { return GetGameClientDlg(); }
CTableScene& Scene() { return g_TableScene; }

// The flower slot of a card's odd number, -1 for other cards.
int OddSlot(std::uint8_t card) {
  // The range test runs first, so the odd test and the slot lookup see valid kinds only.
  const std::uint8_t kind = CGameRules::CardToIndex(card);
  return CGameRules::IsValidKind(kind) && CGameRules::IsOddKind(kind) ? CGameRules::JingSlot(kind) : -1;
}

// Bit 0x10 is the flower mark: 0x13 becomes 0x03, and 0x03 stays 0x03.
std::uint8_t Plain(std::uint8_t card) { return static_cast<std::uint8_t>(card & ~0x10); }

}  // namespace

// The text itself names 3 as the limit, which has to match the comparison in OnTimer.
std::string CGameController::TimeoutWarning(std::uint32_t count) {
  return "请注意，您已超时" + std::to_string(count) + "次，超时3次将自动强制托管!";
}

// Takes the place of TimeoutWarning when OnTimer's count reaches the limit and trustee mode is
// forced on.
std::string CGameController::TrusteeNotice(std::uint32_t count) {
  return "您已超时" + std::to_string(count) + "次，系统自动强制托管!";
}

// Without a dialog the answer is false, so a false result does not prove that a dialog exists.
bool CGameController::IsWatching() const { return Dlg() && Dlg()->IsLookonMode(); }

// Without a dialog this is INVALID_CHAIR, which equals m_wCurrentChair whenever nobody has the
// turn. Code that acts on such a match therefore also asks IsChair.
std::uint16_t CGameController::GetMyChair() const { return Dlg() ? Dlg()->GetMeChairID() : INVALID_CHAIR; }

// Maps a table seat to its place on this screen. Since the result may be INVALID_CHAIR, code that
// indexes the scene's weaves by it first checks that it is below 4.
std::uint16_t CGameController::View(std::uint16_t chair) const {
  return Dlg() && IsChair(chair) ? Dlg()->SwitchViewChairID(chair) : INVALID_CHAIR;
}

std::uint8_t CGameController::Gender(std::uint16_t chair) const {
  const tagUserData* user = Dlg() && IsChair(chair) ? Dlg()->GetUserData(chair) : nullptr;
  return user ? user->cbGender : 0;
}

// The one gate for game requests: a watcher's are dropped silently here, so callers may build and
// pass one without asking first.
void CGameController::SendRequest(std::uint16_t sub, const Request& request) {
  if (!Dlg() || IsWatching()) return;
  Dlg()->SendData(sub, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

// Trustee mode overrides the requested time for whichever chair is timed, not just the own one. A
// chi offer asking for CHI_SECONDS then runs TRUSTEE_SECONDS. An invalid chair leaves the timers
// as they are.
void CGameController::SetTurnTimer(std::uint16_t chair, UINT id, UINT seconds) {
  if (Dlg() && IsChair(chair)) Dlg()->SetGameTimer(chair, id, m_bTrustee ? TRUSTEE_SECONDS : seconds);
}

void CGameController::StartTurnTimer(std::uint16_t chair, UINT seconds) { SetTurnTimer(chair, IDI_TURN, seconds); }

// ---- state ----------------------------------------------------------------------------------

void CGameController::ResetGameState() {
  // Goes further than ResetHandFields, which OnStart calls on its own: the timeouts, the
  // multiplier, the card counts and the open offer are cleared only here.
  m_bTrustee = false;
  m_dwTimeouts = 0;
  m_lMultiplier = 0;
  ResetHandFields();
  std::memset(m_cbCardCount, 0, sizeof m_cbCardCount);
  m_cbOfferedActions = m_cbOfferedCard = m_cbPendingOffer = 0;
}

// Resets what belongs to one hand and leaves the scene alone; ClearTable is the counterpart for
// the drawing. Unused guangsheng entries hold INVALID_KIND, the same filler RemoveGuangshengKind
// leaves behind.
void CGameController::ResetHandFields() {
  m_wBanker = m_wCurrentChair = INVALID_CHAIR;
  m_cbGuangshengCount = 0;
  std::memset(m_cbGuangshengKinds, INVALID_KIND, sizeof m_cbGuangshengKinds);
  std::memset(m_cbShownFlower, 0, sizeof m_cbShownFlower);
  std::memset(m_cbHandFlower, 0, sizeof m_cbHandFlower);
  std::memset(m_cbLockedCounts, 0, sizeof m_cbLockedCounts);
  std::memset(m_cbLockedFlower, 0, sizeof m_cbLockedFlower);
  std::memset(m_Weaves, 0, sizeof m_Weaves);
  std::memset(m_cbWeaveCount, 0, sizeof m_cbWeaveCount);
  std::memset(m_cbHandCounts, 0, sizeof m_cbHandCounts);
  m_bPlayPhase = false;
  m_cbStockCount = 0;
  m_wLastDiscardChair = INVALID_CHAIR;
  m_cbLastDiscardCard = 0;
}

// Clears the drawing only, not the members behind it. Seat 0xFFFF means no seat, and card or
// action 0 means nothing to show.
void CGameController::ClearTable() {
  CTableScene& s = Scene();
  s.SetDrawGame(false);
  s.SetTurnFlags(false, false);
  s.SetBankerViewChair(0xFFFF);
  s.SetActionMark(0xFFFF, 0);
  s.SetLastDiscard(0xFFFF, 0);
  s.SetStockCount(0);
  s.m_Discards.Clear();
  s.ClearWeaves();
  s.ClearColumns();
}

// Keeps exactly one of the two buttons visible and enabled. It does not touch m_bTrustee, so
// callers set the flag themselves.
void CGameController::SetTrusteeButtons(bool on) {
  CTableScene& s = Scene();
  s.GetButton(CTableScene::BTN_TRUSTEE_ON).Show(!on);
  s.GetButton(CTableScene::BTN_TRUSTEE_ON).Enable(!on);
  s.GetButton(CTableScene::BTN_TRUSTEE_OFF).Show(on);
  s.GetButton(CTableScene::BTN_TRUSTEE_OFF).Enable(on);
}

// ---- the hand and its columns ---------------------------------------------------------------

void CGameController::ArrangeColumns() {
  // Lays the hand out anew from the counts, so both count arrays must be up to date before the
  // call. Reading the columns first means that whatever ArrangeHand leaves alone is written back
  // unchanged.
  HandColumns columns;
  Scene().ReadColumns(columns);
  ArrangeHand(m_cbHandCounts, m_cbHandFlower, columns);
  Scene().WriteColumns(columns);
}

// Puts one card in without a new layout from the counts, so the counts have to be raised
// separately, as AddToHand does.
void CGameController::AddToColumns(std::uint8_t card) {
  HandColumns columns;
  Scene().ReadColumns(columns);
  AddCardToColumns(columns, card, 1);
  Scene().WriteColumns(columns);
}

// The automatic discard passes over cards of their column's locked kind, so the locks written here
// limit what AutoOutCard can play.
void CGameController::LockColumns(std::uint8_t card) {
  HandColumns columns;
  Scene().ReadColumns(columns);
  LockKindInColumns(columns, card);
  Scene().WriteColumns(columns);
}

// A flower-marked card of an odd kind counts twice, once under its kind and once in its flower
// slot. The flower count is thus a part of the kind count, not an addition to it. An invalid card
// changes neither the counts nor the columns.
void CGameController::AddToHand(std::uint8_t card) {
  const std::uint8_t kind = CGameRules::CardToIndex(card);
  if (!CGameRules::IsValidKind(kind)) return;
  ++m_cbHandCounts[kind];
  if (CGameRules::IsJingCard(card) && OddSlot(card) >= 0) ++m_cbHandFlower[OddSlot(card)];
  AddToColumns(card);
}

// Lowers the kind counts and the columns but not m_cbHandFlower, which the weave handling adjusts
// on its own.
void CGameController::RemoveFromHand(const std::uint8_t* cards, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint8_t card = cards[i];
    CGameRules::RemoveCard(m_cbHandCounts, card);
    // The columns hold the card as marked or plain, whichever the hand had.
    if (!Scene().RemoveFromColumns(card)) {
      // The second try flips the flower mark: 0x13 is looked for again as 0x03, and 0x03 as 0x13.
      const std::uint8_t other = CGameRules::IsJingCard(card) ? Plain(card) : static_cast<std::uint8_t>(card | 0x10);
      Scene().RemoveFromColumns(other);
    }
  }
}

void CGameController::RemoveGuangshengKind(std::uint8_t kind) {
  for (int i = 0; i < m_cbGuangshengCount && i < MAX_DECLARATIONS; ++i)
    if (m_cbGuangshengKinds[i] == kind) {
      // Closes the gap so that the first m_cbGuangshengCount entries stay in use. With three
      // entries and the second removed, the third moves to index 1, the count drops to 2 and index
      // 2 gets INVALID_KIND.
      for (int k = i; k + 1 < m_cbGuangshengCount; ++k) m_cbGuangshengKinds[k] = m_cbGuangshengKinds[k + 1];
      m_cbGuangshengKinds[--m_cbGuangshengCount] = INVALID_KIND;
      return;
    }
}

// Appends the record and draws it. A bad chair or a full row returns false before anything
// changes, so callers can use the result to stop their own updates. The cards serve the drawing
// only; the record keeps the action, card and provider.
bool CGameController::AddWeave(std::uint16_t chair, std::uint8_t action, std::uint8_t card, std::uint16_t provider,
                               const std::uint8_t* cards, int count) {
  if (!IsChair(chair) || m_cbWeaveCount[chair] >= MAX_WEAVES) return false;
  const int index = m_cbWeaveCount[chair]++;
  m_Weaves[chair][index] = tagWeaveRecord{action, card, 1, provider};
  const std::uint16_t view = View(chair);
  if (view < 4) {
    Scene().Weave(view, index).SetWeave(cards, count);
    Scene().Weave(view, index).SetVisible(true);
  }
  return true;
}

// Draws from the own hand as it stands now, so a newly drawn card must already be in the counts.
// HU_FLAG_SHOW_HAND picks the whole hand; otherwise the display is built from the offer's kinds
// and the flower counts.
void CGameController::ShowHuPanel(const tagHuOffer& offer) {
  if (IsWatching()) return;
  const std::uint16_t me = GetMyChair();
  if (offer.cbFlags & HU_FLAG_SHOW_HAND) {
    Scene().m_HuPanel.ShowHand(m_cbHandCounts, m_cbHandFlower, m_bTrustee);
    return;
  }
  tagHuDisplay display{};
  // Without a valid own chair the weave count is taken as 0 instead of indexing the array.
  BuildWinnerDisplay(offer.cbKind, offer.cbAction, offer.cbPairKind, m_cbShownFlower, m_cbHandFlower,
                     IsChair(me) ? m_cbWeaveCount[me] : 0, display);
  Scene().m_HuPanel.ShowDisplay(display, offer.cbValue, offer.cbFlags, m_bTrustee);
}

// ---- scenes ---------------------------------------------------------------------------------

bool CGameController::OnGameScene(std::uint8_t status, bool watching, const void* data, std::uint16_t size) {
  // ReadScene decodes by status into one of several record types, and the generic lambda lets
  // overload resolution choose the matching Handle. A new scene type therefore needs its own
  // Handle overload.
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

// No hand is running, so the player gets the start button and a countdown on the own chair. If
// that runs out, OnTimer posts WM_CLOSE. A watcher gets neither.
bool CGameController::Handle(const tagStatusFree&) {
  CTableScene& s = Scene();
  m_lMultiplier = 0;
  s.SetMultiplier(0);
  const bool watching = IsWatching();
  s.GetButton(CTableScene::BTN_START).Show(!watching);
  s.GetButton(CTableScene::BTN_START).Enable(!watching);
  if (!watching) SetTurnTimer(GetMyChair(), IDI_START_GAME, START_SECONDS);
  ClearTable();
  // A watcher sends nothing.
  SendRequest(CS_FREE_SCENE, MakeFreeSceneRequest());
  return true;
}

// Rebuilds everything from one snapshot: first the members, then the scene drawn from them, and
// last the turn or offer that is still open. The last part relies on the hand counts set at the
// top.
bool CGameController::Handle(const tagStatusPlay& r) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  const std::uint16_t me = GetMyChair();
  m_lMultiplier = r.lMultiplier;
  m_wBanker = r.wBankerUser;
  m_wCurrentChair = r.wCurrentUser;
  m_cbOfferedActions = r.cbOfferActions;
  m_cbOfferedCard = r.cbOfferCard;
  m_wLastDiscardChair = r.wLastDiscardUser;
  m_cbLastDiscardCard = r.cbLastDiscardCard;
  // The lengths come from the members, so the record's arrays must be at least as large.
  std::memcpy(m_cbCardCount, r.cbCardCount, sizeof m_cbCardCount);
  std::memcpy(m_cbWeaveCount, r.cbWeaveCount, sizeof m_cbWeaveCount);
  std::memcpy(m_Weaves, r.WeaveArray, sizeof m_Weaves);
  std::memset(m_cbShownFlower, 0, sizeof m_cbShownFlower);
  // Only the own row is kept. The other seats' rows are read straight from the record when their
  // weaves are built below.
  if (IsChair(me)) std::memcpy(m_cbShownFlower, r.cbShownFlower[me], sizeof m_cbShownFlower);
  // Clamped because the count later bounds loops over the fixed-size array of kinds.
  m_cbGuangshengCount = std::min<std::uint8_t>(r.cbGuangshengCount, MAX_DECLARATIONS);
  std::memcpy(m_cbGuangshengKinds, r.cbGuangshengKind, sizeof m_cbGuangshengKinds);
  m_cbStockCount = r.cbStockCount;
  // The clamp keeps both readers below inside the record's card array, whatever count was
  // received.
  const int myCount = std::min<int>(r.cbMyCardCount, MAX_SCENE_CARDS);
  CGameRules::CardsToHistogram(r.cbMyCards, static_cast<std::size_t>(myCount), m_cbHandCounts);
  std::memset(m_cbHandFlower, 0, sizeof m_cbHandFlower);
  CGameRules::CountJingCards(r.cbMyCards, static_cast<std::size_t>(myCount), m_cbHandFlower);
  std::memset(m_cbLockedCounts, 0, sizeof m_cbLockedCounts);
  std::memset(m_cbLockedFlower, 0, sizeof m_cbLockedFlower);
  s.SetMultiplier(m_lMultiplier);
  s.SetBankerViewChair(View(m_wBanker));
  s.SetStockCount(m_cbStockCount);
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    s.m_RecordPanel.SetEntry(View(chair), r.lFirstValue[chair], r.lSecondValue[chair]);
  s.m_Result.Show(false);
  s.SetDrawGame(false);
  s.ClearWeaves();
  s.ShowWeaves(true);
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) {
    const std::uint16_t view = View(chair);
    for (int i = 0; i < m_cbWeaveCount[chair] && i < MAX_WEAVES; ++i) {
      const tagWeaveRecord& w = m_Weaves[chair][i];
      const int slot = OddSlot(w.cbCard);
      GroupCards cards{};
      // For an odd kind the builder is told how many flower cards this seat shows of it. Other
      // kinds have no slot, so the row is not indexed and 0 is passed.
      const std::uint8_t n =
          CGameRules::BuildWeaveCards(w.cbAction, w.cbCard, slot >= 0 ? r.cbShownFlower[chair][slot] : 0, cards);
      if (view < 4) s.Weave(view, i).SetWeave(cards, n);
    }
  }
  s.m_Discards.Clear();
  // The pile is refilled seat by seat, each in its stored order, so it does not reflect the order
  // of play between seats.
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    for (int i = 0; i < r.cbDiscardCount[chair] && i < MAX_DISCARDS; ++i)
      s.m_Discards.AddDiscard(r.cbDiscardCard[chair][i], chair, View(chair));
  // The latest discard is kept out of the pile until the next draw, when Handle for CMD_S_Draw
  // moves it there. Card 0 means there is none, shown as seat 0xFFFF.
  s.SetLastDiscard(m_cbLastDiscardCard ? View(m_wLastDiscardChair) : 0xFFFF, m_cbLastDiscardCard);
  // Trustee mode does not survive a snapshot. The buttons are set one by one because
  // SetTrusteeButtons(false) would show the switch to a watcher as well.
  m_bTrustee = false;
  s.GetButton(CTableScene::BTN_TRUSTEE_ON).Show(!watching);
  s.GetButton(CTableScene::BTN_TRUSTEE_ON).Enable(!watching);
  s.GetButton(CTableScene::BTN_TRUSTEE_OFF).Show(false);
  s.GetButton(CTableScene::BTN_TRUSTEE_OFF).Enable(false);
  s.GetButton(CTableScene::BTN_START).Show(false);
  s.GetButton(CTableScene::BTN_START).Enable(false);
  ArrangeColumns();
  // Closed for everyone first; the branches below open the columns again only where this player
  // may discard.
  s.EnableColumns(false);

  if (!r.cbPlayPhase) {
    // The declaration round is over when the banker is next and has nothing offered. If the banker
    // is next with ACTION_HUA_HAND offered, the round is still open.
    const bool starts = r.wNextUser == m_wBanker && r.cbNextOffer == 0;
    m_bPlayPhase = starts;
    // Replaces the chair copied from the record. During declarations nobody has the turn, which
    // makes OutCard refuse a card.
    m_wCurrentChair = starts ? m_wBanker : INVALID_CHAIR;
    if (!starts) {
      if (r.wNextUser == me) {
        // Before play a hu is shown to the banker alone, and it goes ahead of any declaration in
        // the same offer.
        if (me == m_wBanker && (r.cbNextOffer & ACTION_HU)) {
          m_cbOfferedActions = r.cbNextOffer;
          ShowHuPanel(r.HuOffer);
        } else if (r.cbNextOffer & kDeclarations) {
          m_cbOfferedActions = r.cbNextOffer;
          OfferOwnDeclarations(r.cbNextOffer, 0);
        }
        StartTurnTimer(me);
      } else {
        StartTurnTimer(r.wNextUser);
        s.SetTurnFlags(false, true);
      }
    }
    s.PlayGameSound(SOUND_START);
    if (starts) {
      const bool mine = m_wBanker == me;
      s.SetTurnFlags(mine, !mine);
      // A watcher at the banker's seat sees the turn mark but cannot move cards.
      if (mine && !watching) s.EnableColumns(true);
      StartTurnTimer(m_wBanker);
    }
    return true;
  }
  m_bPlayPhase = true;
  // In play, no current chair means that a discard is waiting for answers. Otherwise the chair is
  // on its turn and any offer concerns its own hand.
  if (!IsChair(m_wCurrentChair)) {
    if (!watching && m_cbOfferedActions) {
      if (Dlg()) Dlg()->ActiveGameFrame();
      if (m_cbOfferedActions & ACTION_HU) {
        m_cbPendingOffer = m_cbOfferedActions;
        ShowHuPanel(r.HuOffer);
      } else {
        if (m_cbOfferedActions & kClaims)
          s.m_OperatePanel.ShowClaims(m_cbOfferedCard, m_cbOfferedActions, m_cbHandFlower, m_cbLockedFlower,
                                      m_bTrustee, false, watching);
        // Cleared because the claims are now on show. If they stayed set, a pass would make
        // OnOperate open the same panel again instead of sending the answer.
        m_cbOfferedActions = m_cbOfferedCard = 0;
      }
      StartTurnTimer(me);
    }
  } else if (m_wCurrentChair == me && !watching) {
    // The columns open even beside an offer, so the player may discard instead; OutCard then drops
    // the offer.
    s.EnableColumns(true);
    if (m_cbOfferedActions & ACTION_HU) {
      ShowHuPanel(r.HuOffer);
    } else if (m_cbOfferedActions) {
      OfferOwnDeclarations(m_cbOfferedActions, 0);
      m_cbOfferedActions = 0;
    } else {
      s.SetTurnFlags(true, false);
    }
    StartTurnTimer(me);
  } else {
    StartTurnTimer(m_wCurrentChair);
    s.SetTurnFlags(false, true);
  }
  return true;
}

// ---- server messages ------------------------------------------------------------------------

bool CGameController::OnGameMessage(std::uint16_t sub, const void* data, std::uint16_t size) {
  // Works like OnGameScene, with the message number instead of the status choosing the record
  // type.
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

// Deals the hand into the members and the scene, then starts either the declaration round or play
// itself.
bool CGameController::Handle(const CMD_S_GameStart& r) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  const std::uint16_t me = GetMyChair();
  if (Dlg()) Dlg()->SetGameStatus(GS_PLAYING);
  // OnStart does nothing for a watcher, so the last hand is still on the table and has to be
  // cleared here.
  if (watching) {
    s.m_Discards.Clear();
    s.ClearWeaves();
    s.SetActionMark(0xFFFF, 0);
    s.SetTurnFlags(false, false);
    s.SetLastDiscard(0xFFFF, 0);
    s.m_Result.Show(false);
    s.m_HuPanel.Show(false);
    s.GetButton(CTableScene::BTN_TRUSTEE_ON).Show(false);
    s.ClearColumns();
    s.SetStockCount(0);
    ResetHandFields();
  }
  m_wBanker = r.wBankerUser;
  m_lMultiplier = r.lMultiplier;
  m_cbStockCount = STOCK_CARDS;
  // A banker who is first and has nothing offered skips the declaration round, so the first turn
  // opens at once.
  m_bPlayPhase = r.wFirstUser == m_wBanker && r.cbFirstOffer == 0;
  m_wCurrentChair = m_bPlayPhase ? m_wBanker : INVALID_CHAIR;
  // The banker gets one card more than the others and so opens play with a discard, without
  // drawing first.
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    m_cbCardCount[chair] = chair == m_wBanker ? DEAL_CARDS : DEAL_CARDS - 1;
  m_wLastDiscardChair = INVALID_CHAIR;
  m_cbLastDiscardCard = 0;
  // cbCardData is read as the own hand only, so the last of its DEAL_CARDS entries counts only
  // when this seat is the banker.
  const std::size_t count = me == m_wBanker ? DEAL_CARDS : DEAL_CARDS - 1;
  CGameRules::CardsToHistogram(r.cbCardData, count, m_cbHandCounts);
  std::memset(m_cbHandFlower, 0, sizeof m_cbHandFlower);
  CGameRules::CountJingCards(r.cbCardData, count, m_cbHandFlower);
  s.m_Result.Show(false);
  s.m_HuPanel.Show(false);
  s.SetMultiplier(m_lMultiplier);
  s.SetBankerViewChair(View(m_wBanker));
  s.SetStockCount(m_cbStockCount);
  s.ShowWeaves(true);
  ArrangeColumns();
  s.EnableColumns(false);
  if (!m_bPlayPhase) {
    if (r.wFirstUser == me) {
      if (me != m_wBanker || !(r.cbFirstOffer & ACTION_HU)) {
        if (r.cbFirstOffer & kDeclarations) {
          m_cbOfferedActions = r.cbFirstOffer;
          // A declaration comes from the hand, so there is no offered card and 0 is stored.
          m_cbOfferedCard = 0;
          OfferOwnDeclarations(r.cbFirstOffer, 0);
        }
      } else {
        m_cbOfferedActions = r.cbFirstOffer;
        ShowHuPanel(r.HuOffer);
      }
      StartTurnTimer(me);
    } else {
      StartTurnTimer(r.wFirstUser);
      s.SetTurnFlags(false, true);
    }
  }
  if (watching) s.EnableColumns(false);
  if (Dlg()) Dlg()->ActiveGameFrame();
  s.PlayGameSound(SOUND_START);
  // Comes after the general closing of the columns above, which would otherwise undo the opening
  // for the banker.
  if (m_bPlayPhase) {
    const bool mine = m_wBanker == me;
    s.SetTurnFlags(mine, !mine);
    if (mine && !watching) s.EnableColumns(true);
    StartTurnTimer(m_wBanker);
  }
  return true;
}

bool CGameController::Handle(const CMD_S_Discard& r) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  // Nobody has the turn from here until a draw or an action result names the next chair.
  m_wCurrentChair = INVALID_CHAIR;
  m_wLastDiscardChair = r.wDiscardUser;
  m_cbLastDiscardCard = r.cbCard;
  // The test stops the unsigned count from wrapping from 0 to 255.
  if (m_cbCardCount[r.wDiscardUser] > 0) --m_cbCardCount[r.wDiscardUser];
  // OutCard has already updated the hand, sound and table for the own card, so the server's echo
  // supplies just the card count and the last-discard members. A watcher's client ran no OutCard
  // and goes on.
  if (r.wDiscardUser == GetMyChair() && !watching) return true;
  if (Dlg()) Dlg()->KillGameTimer(IDI_TURN);
  s.PlayCardVoice(Gender(r.wDiscardUser), r.cbCard);
  s.SetActionMark(0xFFFF, 0);
  s.SetLastDiscard(View(r.wDiscardUser), r.cbCard);
  if (watching && r.wDiscardUser == GetMyChair()) RemoveFromHand(&r.cbCard, 1);
  s.SetTurnFlags(false, true);
  return true;
}

bool CGameController::Handle(const CMD_S_Draw& r) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  const std::uint16_t me = GetMyChair();
  m_wCurrentChair = r.wDrawUser;
  // A draw shows that nobody took the last discard, so only now does it go into the pile. A claim
  // clears these members instead, and the card never lands there.
  if (IsChair(m_wLastDiscardChair) && m_cbLastDiscardCard) {
    s.m_Discards.AddDiscard(m_cbLastDiscardCard, m_wLastDiscardChair, View(m_wLastDiscardChair));
    s.SetLastDiscard(0xFFFF, 0);
    m_wLastDiscardChair = INVALID_CHAIR;
    m_cbLastDiscardCard = 0;
  }
  if (watching) s.EnableColumns(false);
  if (m_cbCardCount[r.wDrawUser] < 0xFF) ++m_cbCardCount[r.wDrawUser];
  // Must come before the offers below, since both the hu panel and the declarations are worked out
  // from the hand counts.
  if (r.wDrawUser == me) AddToHand(r.cbCard);
  // The stock is counted locally, down by one with each draw and never below 0.
  if (m_cbStockCount > 0) --m_cbStockCount;
  s.SetStockCount(m_cbStockCount);
  if (!m_bPlayPhase) {
    if (r.wDrawUser == me) {
      m_cbOfferedCard = 0;
      m_cbOfferedActions = r.cbOffer;
      if (me == m_wBanker && (r.cbOffer & ACTION_HU)) {
        m_cbOfferedActions = static_cast<std::uint8_t>(r.cbOffer & ~ACTION_HU);
        ShowHuPanel(r.HuOffer);
        StartTurnTimer(me);
      }
    } else if (r.cbOffer & ACTION_HU) {
      StartTurnTimer(r.wDrawUser);
    }
    // Even the chair that drew does not hold the turn before play begins, so no discard is
    // accepted yet.
    m_wCurrentChair = INVALID_CHAIR;
    StartTurnTimer(me);
  } else {
    if (!watching && r.wDrawUser == me) {
      if (Dlg()) Dlg()->ActiveGameFrame();
      // In trustee mode the columns stay closed and the card is played when the short timer runs
      // out.
      if (!m_bTrustee) s.EnableColumns(true);
      if (r.cbOffer) {
        m_cbOfferedCard = 0;
        m_cbOfferedActions = m_cbPendingOffer = r.cbOffer;
        if (r.cbOffer & ACTION_HU) {
          // The hu is put to the player first, and what remains is kept for a refusal. HU with
          // GUANGSHENG leaves GUANGSHENG for OnOperate to show next; HU alone leaves 0, so the
          // refusal goes to the server.
          m_cbOfferedActions = static_cast<std::uint8_t>(r.cbOffer & ~ACTION_HU);
          ShowHuPanel(r.HuOffer);
        } else {
          OfferOwnDeclarations(r.cbOffer, 0);
          // The declarations are already on the panel, so a pass must not bring them up again.
          m_cbOfferedActions = 0;
        }
        // The drawing chair has the turn, so if this runs out OnTimer discards a card rather than
        // answering the offer.
        StartTurnTimer(me);
        s.SetTurnFlags(false, false);
      } else if (!r.cbHold) {
        s.SetTurnFlags(true, false);
        StartTurnTimer(me);
      }
    } else if (r.wDrawUser != me && !r.cbHold) {
      StartTurnTimer(r.wDrawUser);
    }
  }
  LockColumns(0);
  return true;
}

bool CGameController::Handle(const CMD_S_Offer& r) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  // An offer of 0 leaves panels, members and timers alone and only plays the sound.
  if (r.cbOffer != 0) {
    m_cbOfferedActions = m_cbPendingOffer = r.cbOffer;
    m_cbOfferedCard = r.cbCard;
    if (r.cbOffer & ACTION_HU) {
      if (!r.cbHold) {
        m_cbOfferedActions = static_cast<std::uint8_t>(r.cbOffer & ~ACTION_HU);
        ShowHuPanel(r.HuOffer);
      }
    } else {
      if (r.cbOffer & kClaims)
        s.m_OperatePanel.ShowClaims(r.cbCard, r.cbOffer, m_cbHandFlower, m_cbLockedFlower, m_bTrustee, r.cbHold != 0,
                                    watching);
      // The third argument tells whether chi is the only choice, in which case no claims were put
      // on the panel just before.
      if (r.cbOffer & ACTION_CHI) s.m_OperatePanel.AddChi(ACTION_CHI, r.cbCard, !(r.cbOffer & kClaims), m_bTrustee, watching);
      m_cbOfferedActions = m_cbOfferedCard = 0;
    }
    if (!watching && Dlg()) Dlg()->ActiveGameFrame();
    // Chi by itself gets CHI_SECONDS, while CHI with PENG gets TURN_SECONDS. Trustee mode
    // overrides either in SetTurnTimer.
    const bool chiAlone = (r.cbOffer & ACTION_CHI) && !(r.cbOffer & kClaims) && !(r.cbOffer & ACTION_HU);
    StartTurnTimer(GetMyChair(), chiAlone ? CHI_SECONDS : TURN_SECONDS);
    s.SetTurnFlags(false, false);
  }
  s.PlayGameSound(SOUND_CALL);
  return true;
}

// Serves the paths of the action handler that return early; its common ending sets the same mark
// and voice itself.
void CGameController::ActionShown(const CMD_S_ActionResult& r) {
  CTableScene& s = Scene();
  s.SetActionMark(View(r.wActionUser), r.cbAction);
  s.PlayActionVoice(Gender(r.wActionUser), r.cbAction);
}

// A guangsheng only notes the kind for the own seat and moves no cards. A hua from the hand lays
// down five cards as a weave and takes them out of the hand.
void CGameController::HandDeclaration(const CMD_S_ActionResult& r) {
  const std::uint16_t me = GetMyChair();
  const std::uint8_t kind = CGameRules::CardToIndex(r.cbCard);
  if (!CGameRules::IsValidKind(kind)) return;
  if (r.cbAction == ACTION_GUANGSHENG) {
    if (r.wActionUser == me && m_cbGuangshengCount < MAX_DECLARATIONS) m_cbGuangshengKinds[m_cbGuangshengCount++] = kind;
    return;
  }
  if (r.cbAction != ACTION_HUA_HAND) return;
  const std::uint8_t plain = Plain(r.cbCard);
  const int slot = OddSlot(plain);
  std::uint8_t cards[5] = {plain, plain, plain, plain, plain};
  // An odd kind has two flower-marked copies among the five. If 0x03 has a slot, the weave is
  // 0x13, 0x13, 0x03, 0x03, 0x03.
  if (slot >= 0) cards[0] = cards[1] = static_cast<std::uint8_t>(plain | 0x10);
  // Done first, so with no room for the weave neither the counts nor the hand change.
  if (!AddWeave(r.wActionUser, r.cbAction, r.cbCard, r.wProvideUser, cards, 5)) return;
  // Stops at 0 instead of wrapping when fewer than five cards are on record.
  m_cbCardCount[r.wActionUser] = m_cbCardCount[r.wActionUser] >= 5 ? m_cbCardCount[r.wActionUser] - 5 : 0;
  if (r.wActionUser != me) return;
  // The kind now lies on the table, so it must no longer be listed as a guangsheng.
  RemoveGuangshengKind(kind);
  if (slot >= 0) {
    // Both flower copies move from hand to table, which leaves none of this kind in the hand.
    m_cbShownFlower[slot] = static_cast<std::uint8_t>(m_cbShownFlower[slot] + 2);
    m_cbHandFlower[slot] = 0;
  }
  RemoveFromHand(cards, 5);
}

// Applies the outcome of an offer. Before play it runs the declaration round and returns; in play
// the switch moves the cards and most cases meet in a common ending that closes the panels and
// starts the next timer.
bool CGameController::Handle(const CMD_S_ActionResult& r) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  const std::uint16_t me = GetMyChair();
  const std::uint16_t actor = r.wActionUser;
  // A real action settles the last discard, so the next draw must not add it to the pile. Action 0
  // leaves the members set for exactly that.
  if (r.cbAction != 0) {
    m_wLastDiscardChair = INVALID_CHAIR;
    m_cbLastDiscardCard = 0;
  }
  if (watching) s.EnableColumns(false);
  if (!m_bPlayPhase) {
    if (r.cbAction == ACTION_GUANGSHENG || (r.cbAction == ACTION_HUA_HAND && actor == me)) HandDeclaration(r);
    if (Dlg()) Dlg()->KillGameTimer(IDI_TURN);
    if (r.wNextUser == m_wBanker && r.cbNextOffer == 0) {
      // The banker being next with nothing offered ends the round, and from here OutCard accepts
      // the banker's discard.
      m_bPlayPhase = true;
      m_wCurrentChair = m_wBanker;
      if (m_wBanker == me && !watching) {
        if (!m_bTrustee) s.EnableColumns(true);
        s.SetTurnFlags(true, false);
      }
      s.m_OperatePanel.Show(false);
      s.m_HuPanel.Show(false);
      ActionShown(r);
      StartTurnTimer(m_wBanker);
      return true;
    }
    ActionShown(r);
    if (r.cbNextOffer & kDeclarations) {
      if (r.wNextUser == me) {
        m_cbOfferedActions = r.cbNextOffer;
        s.SetTurnFlags(false, false);
        OfferOwnDeclarations(r.cbNextOffer, 0);
      } else {
        s.SetTurnFlags(false, true);
      }
      StartTurnTimer(r.wNextUser);
    }
    return true;
  }
  switch (r.cbAction) {
    case ACTION_PENG:
    case ACTION_ZHAO:
    case ACTION_HUA: {
      if (!r.cbUpgrade) {
        GroupCards cards{};
        // The plain card is passed because the number of flower copies is given separately by
        // cbFlowerUsed.
        const std::uint8_t n = CGameRules::BuildWeaveCards(r.cbAction, Plain(r.cbCard), r.cbFlowerUsed, cards);
        // A seventh weave has no place: the claim is refused before anything changes.
        if (m_cbWeaveCount[actor] >= MAX_WEAVES || n == 0) return false;
        m_wCurrentChair = actor;
        AddWeave(actor, r.cbAction, r.cbCard, r.wProvideUser, cards, n);
        // One of the n cards came from the discard, so only n - 1 leave the hand: 13 cards and a
        // weave of 3 give 13 + 1 - 3 = 11. The sum is an int, so max can catch a negative result
        // before the cast.
        m_cbCardCount[actor] = static_cast<std::uint8_t>(std::max(0, m_cbCardCount[actor] + 1 - n));
        if (actor == me) {
          if (!watching && !m_bTrustee) s.EnableColumns(true);
          LockColumns(0);
          // The claimed card came from the discard: the rest leave the hand.
          bool skipped = false;
          std::uint8_t fromHand[MAX_GROUP_CARDS];
          int k = 0;
          for (int i = 0; i < n; ++i) {
            // The skipped copy must match in its flower mark too. If 0x03 is claimed for 0x13,
            // 0x03, 0x03, the first 0x03 is skipped and 0x13 and 0x03 leave the hand.
            if (!skipped && Plain(cards[i]) == Plain(r.cbCard) && cards[i] == r.cbCard) {
              skipped = true;
              continue;
            }
            fromHand[k++] = cards[i];
          }
          // With no exact match the last card is dropped instead, so n - 1 cards still leave the
          // hand.
          if (!skipped) --k;
          RemoveFromHand(fromHand, std::max(k, 0));
          const int slot = OddSlot(r.cbCard);
          if (slot >= 0) {
            // Limited to what the hand holds so that the subtraction cannot wrap. With 2 used and
            // 1 in the hand, the hand count falls by 1 while the shown count rises by 2.
            const std::uint8_t used = std::min(r.cbFlowerUsed, m_cbHandFlower[slot]);
            m_cbHandFlower[slot] = static_cast<std::uint8_t>(m_cbHandFlower[slot] - used);
            m_cbShownFlower[slot] = static_cast<std::uint8_t>(m_cbShownFlower[slot] + r.cbFlowerUsed);
          }
          // A hua uses up the kind, so its guangsheng entry goes, as in HandDeclaration.
          if (r.cbAction == ACTION_HUA) RemoveGuangshengKind(CGameRules::CardToIndex(r.cbCard));
        }
        break;
      }
      // The upgrade of a zhao weave into a hua.
      m_wCurrentChair = actor;
      const std::uint8_t kind = CGameRules::CardToIndex(r.cbCard);
      for (int i = 0; i < m_cbWeaveCount[actor] && i < MAX_WEAVES; ++i) {
        tagWeaveRecord& w = m_Weaves[actor][i];
        if (w.cbAction != ACTION_ZHAO || CGameRules::CardToIndex(w.cbCard) != kind) continue;
        // Overwritten in place, so the weave keeps its position on the table and the weave count
        // does not change.
        w = tagWeaveRecord{ACTION_HUA, r.cbCard, 1, r.wProvideUser};
        const std::uint8_t plain = Plain(r.cbCard);
        const int slot = OddSlot(plain);
        std::uint8_t cards[5] = {plain, plain, plain, plain, plain};
        if (slot >= 0) {
          cards[0] = cards[1] = static_cast<std::uint8_t>(plain | 0x10);
          if (actor == me) {
            // Flower copies still in the hand are counted as shown, because the finished weave
            // displays both.
            m_cbShownFlower[slot] = static_cast<std::uint8_t>(m_cbShownFlower[slot] + m_cbHandFlower[slot]);
            m_cbHandFlower[slot] = 0;
          }
        }
        const std::uint16_t view = View(actor);
        if (view < 4) s.Weave(view, i).SetWeave(cards, 5);
        break;
      }
      if (m_cbCardCount[actor] > 0) --m_cbCardCount[actor];
      if (actor == me) {
        // One card is enough, as the others already lie in the weave. It is asked for in plain
        // form; if the column holds it flower-marked, RemoveFromHand finds it on its second try.
        const std::uint8_t card = Plain(r.cbCard);
        RemoveFromHand(&card, 1);
      }
      if (r.cbNextOffer & kDeclarations) {
        if (r.wNextUser == me) {
          m_cbOfferedActions = r.cbNextOffer;
          s.SetTurnFlags(false, false);
          OfferOwnDeclarations(r.cbNextOffer, 0);
        } else {
          s.SetTurnFlags(false, true);
        }
        s.SetLastDiscard(0xFFFF, 0);
        ActionShown(r);
        StartTurnTimer(r.wNextUser);
        // Leaves before the common ending, which would close the declaration panel that was just
        // opened.
        return true;
      }
      break;
    }
    case ACTION_GUANGSHENG: HandDeclaration(r); break;
    case ACTION_HUA_HAND: HandDeclaration(r); break;
    case ACTION_CHI:
      m_wCurrentChair = actor;
      if (actor == me) {
        if (!m_bTrustee && !watching) s.EnableColumns(true);
        const std::uint8_t kind = CGameRules::CardToIndex(r.cbCard);
        if (CGameRules::IsValidKind(kind)) {
          // A chi card joins the hand instead of forming a weave and is also counted as locked.
          // OutCard lowers that count when a matching copy is played.
          ++m_cbLockedCounts[kind];
          if (CGameRules::IsJingCard(r.cbCard) && OddSlot(r.cbCard) >= 0) ++m_cbLockedFlower[OddSlot(r.cbCard)];
        }
        LockColumns(r.cbCard);
        AddToHand(r.cbCard);
      }
      break;
    default: break;
  }
  // The scene drops the last discard in any case, but after action 0 the members still hold it for
  // the next draw.
  s.SetLastDiscard(0xFFFF, 0);
  s.m_OperatePanel.Show(false);
  s.m_HuPanel.Show(false);
  s.SetActionMark(View(actor), r.cbAction);
  s.SetTurnFlags(m_wCurrentChair == me, m_wCurrentChair != me);
  s.PlayActionVoice(Gender(actor), r.cbAction);
  if (IsChair(m_wCurrentChair)) StartTurnTimer(m_wCurrentChair);
  return true;
}

// Stores one winner's hand for the result panel. The kinds and flower counts come from the record,
// because this client knows only the hand of its own seat.
bool CGameController::Handle(const CMD_S_WinningHand& r) {
  tagWinningHandRecord record{};
  record.cbFlags = r.cbFlags;
  record.dwValue = r.dwValue;
  const tagUserData* user = Dlg() ? Dlg()->GetUserData(r.wWinUser) : nullptr;
  if (user) std::memcpy(record.szWinner, user->szName, std::min(sizeof record.szWinner, sizeof user->szName));
  // The copy may fill the field to its end, so the last byte is set to 0 to end the name.
  record.szWinner[sizeof record.szWinner - 1] = 0;
  if (r.cbFlags & HU_FLAG_SHOW_HAND) {
    std::memcpy(record.cbShownHand, r.cbShownHand, sizeof record.cbShownHand);
  } else {
    BuildWinnerDisplay(r.cbKind, r.cbAction, r.cbPairKind, r.cbShownFlower, r.cbHandFlower,
                       m_cbWeaveCount[r.wWinUser], record.Display);
  }
  Scene().m_Result.AddWinningHand(record);
  Scene().PlayActionVoice(Gender(r.wWinUser), ACTION_HU);
  return true;
}

// Shared by both end messages. withWinner is false for CMD_S_HandEndNoWinner, and the self-draw,
// draw-game and display-mode fields are then ignored.
void CGameController::HandEnd(const CMD_S_HandEnd& r, bool withWinner) {
  CTableScene& s = Scene();
  const bool watching = IsWatching();
  if (Dlg()) Dlg()->SetGameStatus(GS_FREE);
  s.SetTurnFlags(false, false);
  if (Dlg()) Dlg()->KillGameTimer(IDI_TURN);
  // Saved because the flag is cleared below while the countdown still depends on it.
  const bool wasTrustee = m_bTrustee;
  if (!watching) {
    s.GetButton(CTableScene::BTN_START).Show(true);
    s.GetButton(CTableScene::BTN_START).Enable(true);
    // A watcher's client never counts down to its own close.
    const UINT seconds = !withWinner && wasTrustee ? TRUSTEE_SECONDS : START_SECONDS;
    // Calls the dialog directly: m_bTrustee is still set here, and SetTurnTimer would cut
    // START_SECONDS to the trustee time even after a win.
    if (Dlg()) Dlg()->SetGameTimer(GetMyChair(), IDI_START_GAME, seconds);
  }
  m_bTrustee = false;
  m_dwTimeouts = 0;
  // Without a winner the multiplier is kept instead of going back to 0.
  if (withWinner) {
    m_lMultiplier = 0;
    s.SetMultiplier(0);
  }
  for (CTableScene::Button b : {CTableScene::BTN_TRUSTEE_ON, CTableScene::BTN_TRUSTEE_OFF}) {
    s.GetButton(b).Show(false);
    s.GetButton(b).Enable(false);
  }
  s.EnableColumns(false);
  s.m_OperatePanel.Show(false);
  s.m_HuPanel.Show(false);
  auto chatLines = [&](CGameClientDlg* dlg) {
    if (!dlg) return;
    for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) {
      const tagUserData* user = dlg->GetUserData(chair);
      // The name field holds GBK bytes and the chat line is built as UTF-8, so it is converted
      // first. An empty seat gives an empty name.
      const std::string name = user ? textcodec::GbkFieldToUtf8(user->szName, sizeof user->szName) : std::string();
      dlg->InsertShtickString((" " + name + " ：" + std::to_string(r.lGameScore[chair])).c_str(), kChatColour);
    }
  };
  // A drawn hand ends here with its chat lines, and neither the result panel nor the record panel
  // gets an entry.
  if (withWinner && r.cbDrawGame) {
    m_cbStockCount = 0;
    s.SetDrawGame(true);
    if (Dlg()) Dlg()->InsertShtickString(" 本局结束，成绩统计：", kChatColour);
    chatLines(Dlg());
    return;
  }
  tagResultRecord result{};
  result.cbSelfDraw = withWinner ? r.cbSelfDraw : 0;
  result.cbWinCard = r.cbWinCard;
  std::memcpy(result.dwEndKind, r.dwEndKind, sizeof result.dwEndKind);
  std::memcpy(result.lScore, r.lGameScore, sizeof result.lScore);
  result.dwDisplayMode = withWinner ? r.dwDisplayMode : 0;
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) {
    const tagUserData* user = Dlg() ? Dlg()->GetUserData(chair) : nullptr;
    if (user) std::memcpy(result.szName[chair], user->szName, std::min(sizeof result.szName[chair], sizeof user->szName));
    // Names stay in their original bytes here, and the last byte is forced to 0 in case the copy
    // filled the field.
    result.szName[chair][kNameBytes - 1] = 0;
  }
  s.m_Result.Show(true);
  if (withWinner && Dlg()) Dlg()->InsertShtickString(" 本局结束，成绩统计：", kChatColour);
  chatLines(Dlg());
  s.m_Result.SetEndResult(result);
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) {
    if (withWinner && (r.dwEndKind[chair] == 4 || r.dwEndKind[chair] == 5)) s.SetActionMark(View(chair), ACTION_HU);
    s.m_RecordPanel.AddResult(View(chair), r.lGameScore[chair]);
  }
  // With a winner the hu voice has its own message, so the end sound is kept for hands without
  // one.
  if (!withWinner) s.PlayGameSound(SOUND_END);
}

bool CGameController::Handle(const CMD_S_HandEnd& r) {
  HandEnd(r, true);
  return true;
}

bool CGameController::Handle(const CMD_S_HandEndNoWinner& r) {
  HandEnd(r, false);
  return true;
}

// ---- requests -------------------------------------------------------------------------------

bool CGameController::OutCard(std::uint8_t card) {
  const std::uint16_t me = GetMyChair();
  // The checks come before the first change, so a refused card leaves hand and turn untouched. The
  // card is not taken out of the columns here; AutoOutCard does that itself after success.
  if (IsWatching() || !Dlg() || m_wCurrentChair != me || !IsChair(me)) return false;
  const std::uint8_t kind = CGameRules::CardToIndex(card);
  if (!CGameRules::IsValidCard(card) || !CGameRules::IsValidKind(kind) || m_cbHandCounts[kind] == 0) return false;
  // A flower-marked card needs a flower-marked copy in the hand; checked
  // before the turn is given up, so a refused card leaves the turn as it was.
  const int slot = OddSlot(card);
  if (CGameRules::IsJingCard(card) && (slot < 0 || m_cbHandFlower[slot] == 0)) return false;
  // The turn is given up before the server answers, so a second card played meanwhile is refused.
  m_wCurrentChair = INVALID_CHAIR;
  m_cbOfferedActions = m_cbOfferedCard = m_cbPendingOffer = 0;
  if (CGameRules::IsJingCard(card)) --m_cbHandFlower[slot];
  --m_cbHandCounts[kind];
  if (m_cbLockedCounts[kind] != 0) {
    // A marked card lifts a lock only if a marked copy is locked. With one plain copy locked,
    // playing the marked one leaves the lock in place.
    if (CGameRules::IsJingCard(card)) {
      if (m_cbLockedFlower[slot] != 0) {
        --m_cbLockedCounts[kind];
        --m_cbLockedFlower[slot];
      }
    } else {
      --m_cbLockedCounts[kind];
    }
  }
  CTableScene& s = Scene();
  s.EnableColumns(false);
  Dlg()->KillGameTimer(IDI_TURN);
  s.SetTurnFlags(false, false);
  s.SetActionMark(0xFFFF, 0);
  // View 2 is the own seat on the screen.
  s.SetLastDiscard(2, card);
  s.m_OperatePanel.Show(false);
  s.m_HuPanel.Show(false);
  s.PlayCardVoice(Gender(me), card);
  if (const auto request = MakeOutCard(card)) SendRequest(CS_OUT_CARD, *request);
  return true;
}

// Action 0 is a pass. In play, passing on a hu may first bring up the other choices of the same
// offer, and nothing is sent until those are answered too.
void CGameController::OnOperate(std::uint8_t action, std::uint8_t card) {
  CTableScene& s = Scene();
  const std::uint16_t me = GetMyChair();
  if (IsWatching()) return;
  if (action == 0 && m_bPlayPhase) {
    // On the own turn what is left can only be declarations from the hand, so they are shown
    // without asking the server.
    if (m_wCurrentChair == me && m_cbOfferedActions) {
      s.m_HuPanel.Show(false);
      OfferOwnDeclarations(m_cbOfferedActions, 0);
      m_cbOfferedActions = 0;
      return;
    }
    if (m_wCurrentChair != me && (m_cbOfferedActions & (kClaims | ACTION_CHI))) {
      // The hu was declined: the claims of the same offer are still open.
      s.m_HuPanel.Show(false);
      if (m_cbOfferedActions & kClaims)
        s.m_OperatePanel.ShowClaims(m_cbOfferedCard, m_cbOfferedActions, m_cbHandFlower, m_cbLockedFlower, m_bTrustee,
                                    false, false);
      if (m_cbOfferedActions & ACTION_CHI)
        s.m_OperatePanel.AddChi(ACTION_CHI, m_cbOfferedCard, !(m_cbOfferedActions & kClaims), m_bTrustee, false);
      m_cbOfferedActions = m_cbOfferedCard = 0;
      // The turn timer is not restarted, so the second choice has to be made in the time left from
      // the first.
      return;
    }
    s.m_OperatePanel.Show(false);
    s.m_HuPanel.Show(false);
  }
  // From here on the answer is final, so the offer is cleared before the request goes out.
  m_cbPendingOffer = 0;
  m_cbOfferedActions = m_cbOfferedCard = 0;
  if (Dlg()) Dlg()->KillGameTimer(IDI_TURN);
  s.SetTurnFlags(false, true);
  s.m_OperatePanel.Show(false);
  s.m_HuPanel.Show(false);
  if (const auto request = MakeOperate(action, card)) SendRequest(CS_OPERATE, *request);
}

void CGameController::OfferOwnDeclarations(std::uint8_t actions, std::uint8_t card) {
  KindCounts counts;
  // The analysis gets a copy, so the real hand counts stay as they are whatever it does with them.
  std::memcpy(counts, m_cbHandCounts, sizeof counts);
  tagCardList guangsheng{}, hua{};
  const std::uint8_t found =
      CGameRules::AnalyseDeclarations(counts, m_cbGuangshengKinds, m_cbGuangshengCount, m_cbLockedCounts, guangsheng, hua);
  // With nothing found in the hand no panel opens.
  if (IsWatching() || found == 0) return;
  Scene().m_OperatePanel.ShowDeclarations(card, found, guangsheng, hua, m_cbHandFlower, m_bTrustee);
}

// Clears the panels, the table and the hand members left from the last hand before reporting
// ready.
void CGameController::OnStart() {
  if (IsWatching()) return;
  CTableScene& s = Scene();
  if (Dlg()) Dlg()->KillGameTimer(IDI_START_GAME);
  s.ClearColumns();
  s.GetButton(CTableScene::BTN_START).Show(false);
  s.GetButton(CTableScene::BTN_START).Enable(false);
  s.m_HuPanel.Show(false);
  SetTrusteeButtons(false);
  s.m_OperatePanel.Show(false);
  s.m_Result.Show(false);
  s.m_Result.Reset();
  m_bTrustee = false;
  ClearTable();
  ResetHandFields();
  // Sent last, so that a start message finds the table and members already cleared.
  if (Dlg()) Dlg()->SendUserReady(nullptr, 0);
}

// Acts at once instead of waiting for the timer: on the own turn a card is played, otherwise an
// open offer is put to OnOperate as a pass.
void CGameController::TrusteeOn() {
  if (IsWatching()) return;
  SetTrusteeButtons(true);
  m_bTrustee = true;
  if (m_wCurrentChair == GetMyChair() && IsChair(m_wCurrentChair)) AutoOutCard();
  else if (m_cbPendingOffer) OnOperate(0, 0);
  Scene().EnableColumns(false);
}

// The timeout count is kept until the hand ends. After a forced switch at 3, one more timeout
// makes it 4, which is still at least 3, and trustee mode comes back at once.
void CGameController::TrusteeOff() {
  SetTrusteeButtons(false);
  m_bTrustee = false;
  if (m_wCurrentChair == GetMyChair() && IsChair(m_wCurrentChair) && !IsWatching()) Scene().EnableColumns(true);
  Scene().m_OperatePanel.SetTrustee(false);
  Scene().m_HuPanel.SetTrustee(false);
}

bool CGameController::AutoOutCard() {
  if (IsWatching() || m_wCurrentChair != GetMyChair() || !IsChair(m_wCurrentChair)) return false;
  int column = 0, index = 0;
  // The column and index say where the card lies and are used only if a card was found.
  const std::uint8_t card = Scene().FindPlayableCard(&column, &index);
  // Every card left is of its column's locked kind: nothing is played.
  if (card == 0) return false;
  if (!OutCard(card)) return false;
  // Removed by position after OutCard has accepted it, so a refused card stays in its column.
  Scene().m_Columns[column].RemoveAt(index);
  return true;
}

// Returns false only when the start countdown has run out and the window is about to close.
bool CGameController::OnTimer(std::uint16_t chair, UINT id, UINT secondsLeft) {
  const bool watching = IsWatching();
  const std::uint16_t me = GetMyChair();
  if (id == IDI_START_GAME) {
    if (watching) return true;
    if (secondsLeft == 0) {
      // Posted rather than sent, so the window closes after this handler has returned.
      if (Dlg()) Dlg()->PostMessage(WM_CLOSE, 0, 0);
      return false;
    }
    if (secondsLeft <= 5) Scene().PlayGameSound(SOUND_WARN);
    Scene().EnableColumns(false);
    return true;
  }
  if (id != IDI_TURN || watching) return true;
  if (secondsLeft == 0) {
    // When another seat's time runs out, nothing is played or sent for it.
    if (chair == me) {
      if (m_wCurrentChair == me) {
        // Ends a drag in progress before the automatic discard picks a card by column and index.
        Scene().CancelDrag();
        // With only locked cards left nothing is played, and nothing counts.
        if (AutoOutCard() && !m_bTrustee) {
          ++m_dwTimeouts;
          // Timeouts 1 and 2 bring a warning, and the third switches trustee mode on. Timeouts
          // that occur while it is on are not counted.
          if (m_dwTimeouts >= 3) {
            if (Dlg()) Dlg()->InsertGeneralString(TrusteeNotice(m_dwTimeouts).c_str(), kChatColour);
            m_bTrustee = true;
            SetTrusteeButtons(true);
          } else if (Dlg()) {
            Dlg()->InsertGeneralString(TimeoutWarning(m_dwTimeouts).c_str(), kChatColour);
          }
        }
      } else {
        // Without the turn the timer stood for an offer, so action 0 is given as the answer.
        OnOperate(0, 0);
      }
    }
    Scene().EnableColumns(false);
    return true;
  }
  // The warning sounds in the last five seconds of the own time only.
  if (chair == me && secondsLeft <= 5) Scene().PlayGameSound(SOUND_WARN);
  return true;
}

// Slides the record panel by 4 per tick. Going out from 4 it stops at -192, the first step below
// -190; coming back it stops at 4, the first step above 0. The shown flag changes on the tick
// after the last step, when the timer is also stopped.
void CGameController::OnWindowTimer(UINT id) {
  CRecordPanel& panel = Scene().m_RecordPanel;
  CGameClientDlg* dlg = Dlg();
  if (id == IDI_RECORD_IN) {
    if (panel.Offset() <= 0) {
      panel.AddOffset(4.0f);
    } else {
      panel.SetShown(true);
      if (dlg) dlg->KillTimer(IDI_RECORD_IN);
    }
  } else if (id == IDI_RECORD_OUT) {
    if (panel.Offset() >= -190.0f) {
      panel.AddOffset(-4.0f);
    } else {
      panel.SetShown(false);
      if (dlg) dlg->KillTimer(IDI_RECORD_OUT);
    }
  }
}

}  // namespace pallowe
