// The game controller: scenes, server messages, requests, countdowns,
// trustee and automatic play.

#include "tessik/app/GameController.h"

#include <algorithm>
#include <cstring>

#include "tessik/app/GameClientDlg.h"

namespace tessik {

namespace {

// The controls live in the scene, and this class keeps the game record beside them, so a handler
// that changes one usually has to change the other in the same call.
CTableScene& Scene() { return g_TableScene; }

// The side hand that shows a view seat's concealed cards (seats 0 and 2).
CSideHandControl* SideHand(WORD view) {
  if (view == 0) return &g_TableScene.m_SideHand[0];
  if (view == 2) return &g_TableScene.m_SideHand[1];
  return nullptr;
}

void ShowButton(CTableScene::Button b, bool show, bool enable) {
  Scene().GetButton(b).Show(show);
  Scene().GetButton(b).Enable(enable);
}

// Builds a group of equal cards, with the unused places left zero. Chi groups hold different
// cards, so OnChi fills its own.
tagCardWeave MakeWeave(BYTE kind, BYTE card, int count) {
  tagCardWeave w{};
  w.cbWeaveKind = kind;
  w.cbCardCount = static_cast<BYTE>(count);
  w.cbCenterCard = card;
  for (int i = 0; i < count; ++i) w.cbCardData[i] = card;
  return w;
}

}  // namespace

CGameController::CGameController() {
  // The level tells OnChiChoice which step of a chained chi the player has answered. The handler
  // captures this, so the panels may call it only while the controller lives.
  for (int level = 0; level < 3; ++level) {
    g_TableScene.m_ChoicePanel[level].SetLevel(level);
    g_TableScene.m_ChoicePanel[level].SetChoiceHandler([this](int lv, std::uint8_t code) { OnChiChoice(lv, code); });
  }
}

// ---- the frame ------------------------------------------------------------------------------

WORD CGameController::GetMeChairID() {
  // The controller is constructed before the dialog, so the pointer is fetched on each call and
  // may be null. NO_CHAIR then makes the chair checks in the handlers fail quietly.
  CGameClientDlg* dlg = GetGameClientDlg();
  return dlg ? dlg->GetMeChairID() : NO_CHAIR;
}

WORD CGameController::SwitchViewChairID(WORD chair) {
  CGameClientDlg* dlg = GetGameClientDlg();
  return dlg && chair < GAME_PLAYER ? dlg->SwitchViewChairID(chair) : NO_CHAIR;
}

BYTE CGameController::GetUserGender(WORD chair) {
  CGameClientDlg* dlg = GetGameClientDlg();
  const tagUserData* user = dlg && chair < GAME_PLAYER ? dlg->GetUserData(chair) : nullptr;
  return user ? user->cbGender : 0;
}

bool CGameController::IsLookonMode() {
  CGameClientDlg* dlg = GetGameClientDlg();
  return dlg && dlg->IsLookonMode();
}

void CGameController::Send(const Request& request) {
  // The requests to the server in this class pass through here, apart from the ready message in
  // OnStart, so this one test keeps a watcher silent even where a handler does not check.
  CGameClientDlg* dlg = GetGameClientDlg();
  if (!dlg || dlg->IsLookonMode()) return;  // a watcher sends nothing
  dlg->SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

void CGameController::SetGameTimer(WORD chair, UINT id, UINT seconds) {
  // A chair out of range starts no countdown, so callers may pass m_wCurrentUser even while it is
  // NO_CHAIR.
  if (CGameClientDlg* dlg = GetGameClientDlg(); dlg && chair < GAME_PLAYER) dlg->SetGameTimer(chair, id, seconds);
}

void CGameController::KillGameTimer(UINT id) {
  if (CGameClientDlg* dlg = GetGameClientDlg()) dlg->KillGameTimer(id);
}

void CGameController::StartWindowTimer(UINT id) {
  // A Windows timer repeats until it is killed; OnWindowTimer kills it at its first tick. Starting
  // the same id again restarts the wait, so a new banner gets its full time.
  if (CGameClientDlg* dlg = GetGameClientDlg(); dlg && dlg->GetSafeHwnd()) dlg->SetTimer(id, WINDOW_TIMER_MS, nullptr);
}

// ---- shared operations ----------------------------------------------------------------------

void CGameController::CopyNames() {
  CGameClientDlg* dlg = GetGameClientDlg();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // The whole field is zeroed and at most NAME_LEN - 1 bytes are copied, so a name cut to fit
    // still ends in a zero. An empty chair keeps an empty name.
    std::memset(m_szNames[chair], 0, NAME_LEN);
    const tagUserData* user = dlg ? dlg->GetUserData(chair) : nullptr;
    if (!user) continue;
    const std::string name = CTableScene::DisplayName(user->szName);
    std::memcpy(m_szNames[chair], name.data(), std::min<std::size_t>(name.size(), NAME_LEN - 1));
  }
}

// Takes cards off the drawn hand only; callers that own a change to m_cbCardIndex make it
// themselves. For the other seats the card values do not matter, because a side hand keeps just a
// count during play.
bool CGameController::RemoveSeatCards(WORD chair, const BYTE* cards, int count) {
  if (IsMe(chair)) {
    BYTE list[MAX_HAND_CARDS];
    const WORD n = Scene().m_HandCard.GetHandCards(list, MAX_HAND_CARDS);
    CGameRules::RemoveCardsFromList(list, n, cards, static_cast<std::size_t>(count));
    Scene().m_HandCard.RemoveCards(cards, static_cast<std::uint16_t>(count));
  } else if (CSideHandControl* side = SideHand(SwitchViewChairID(chair))) {
    // The count stops at zero: 1 card less 2 would be -1, which the cast would turn into 65535.
    const int left = std::max(0, side->GetCardCount() - count);
    side->SetCardCount(static_cast<std::uint16_t>(left));
  }
  return true;
}

bool CGameController::RemoveSeatCardAt(WORD chair, BYTE card, WORD position) {
  // The position picks the very card that was clicked among equal ones. It has no meaning for a
  // side hand, where one card is simply counted off.
  if (IsMe(chair)) return Scene().m_HandCard.RemoveCard(position);
  return RemoveSeatCards(chair, &card, 1);
}

void CGameController::UpdateHuPoints(WORD chair) {
  // The sum is built from all the groups each time instead of being added to, so calling this
  // twice does no harm. It must run after AppendWeave, or the new group is missing from the
  // points.
  BYTE points = 0;
  for (int k = 0; k < m_cbWeaveCount[chair]; ++k) points = static_cast<BYTE>(points + m_GameRules.GetWeavePoints(m_WeaveArray[chair][k]));
  m_cbHuPoints[chair] = points;
}

void CGameController::AppendWeave(WORD chair, const tagCardWeave& weave) {
  // Callers check the room first: a message that would pass seven groups is refused whole.
  const BYTE index = m_cbWeaveCount[chair]++;
  // The record and the drawing use the same index within a seat, but the record goes by chair and
  // the drawing by view seat. Group 1 at view seat 2 is drawn at 2 * WEAVES_PER_SEAT + 1.
  m_WeaveArray[chair][index] = weave;
  const WORD view = SwitchViewChairID(chair);
  if (view < GAME_PLAYER) Scene().m_Weaves[view * CTableScene::WEAVES_PER_SEAT + index].SetWeave(weave);
}

void CGameController::ClearShownCard() {
  // Must be called when a card is claimed into a group. OnTurnCard and OnOutCardMessage put a card
  // that is still shown among its owner's discards, so a claimed card would otherwise appear
  // twice.
  m_cbShownCard = 0;
  m_wShownCardUser = NO_CHAIR;
}

void CGameController::HidePanels() {
  for (CChoicePanel& panel : Scene().m_ChoicePanel) panel.Show(false);
  Scene().m_OperatePanel.Show(0);
}

void CGameController::ClearBarred() {
  // Forgetting the chosen chi matters as much as lifting the bar: SendOperate works out the barred
  // card from m_ChosenChi.
  m_ChosenChi = tagChiOption{};
  m_cbBarredCard = BARRED_NONE;
  m_cbBarredBelow = m_cbBarredAbove = 0;
}

// ---- state and scenes -----------------------------------------------------------------------

void CGameController::ResetGameState() {
  // Resets the controller's record alone and leaves the scene's controls as they are; ClearTable
  // is the one that clears the drawn table as well.
  m_wBanker = m_wCurrentUser = m_wShownCardUser = NO_CHAIR;
  m_cbShownCard = 0;
  m_cbMayPlay = 0;
  std::memset(m_cbHuPoints, 0, sizeof m_cbHuPoints);
  std::memset(m_cbCardIndex, 0, sizeof m_cbCardIndex);
  std::memset(m_WeaveArray, 0, sizeof m_WeaveArray);
  std::memset(m_cbWeaveCount, 0, sizeof m_cbWeaveCount);
  std::memset(m_OpeningFours, 0, sizeof m_OpeningFours);
  std::memset(m_szNames, 0, sizeof m_szNames);
  m_FirstChoice = m_SecondChoice = tagChiOption{};
  std::memset(m_cbEightBlocks, 0, sizeof m_cbEightBlocks);
  ClearBarred();
}

bool CGameController::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  // A record that cannot be read is refused before any member or control has changed.
  if (ReadScene(status, data, size, record) != ReadResult::Ok) return false;
  CTableScene& scene = Scene();
  // Between games there is only the base score and the banker to show. A player also gets the
  // start buttons and the countdown that leads to OnStart; a watcher gets neither.
  if (const auto* free = std::get_if<tagStatusFree>(&record)) {
    m_wBanker = free->wBankerUser;
    scene.SetBankerViewChair(SwitchViewChairID(m_wBanker));
    scene.SetBaseScore(free->lBaseScore);
    scene.SetRoundCount(0);
    scene.m_HandCard.SetShow(true);
    if (!watching) {
      ShowButton(CTableScene::BTN_START, true, true);
      ShowButton(CTableScene::BTN_QUIT, true, true);
      SetGameTimer(GetMeChairID(), IDI_START_GAME, COUNTDOWN_SECONDS);
    }
    return true;
  }
  const tagStatusPlay& play = std::get<tagStatusPlay>(record);
  const WORD me = GetMeChairID();
  CopyNames();
  std::memcpy(m_cbEightBlocks, play.cbEightBlocks, sizeof m_cbEightBlocks);
  m_wBanker = play.wBankerUser;
  m_wCurrentUser = play.wCurrentUser;
  m_cbShownCard = play.cbShownCard;
  m_wShownCardUser = play.wShownCardUser;
  // Later code tests this as a flag, so any value but 1 counts as no.
  m_cbMayPlay = play.cbMayPlay == 1 ? 1 : 0;
  std::memcpy(m_cbCardIndex, play.cbCardIndex, sizeof m_cbCardIndex);
  std::memcpy(m_WeaveArray, play.WeaveArray, sizeof m_WeaveArray);
  std::memcpy(m_cbWeaveCount, play.cbWeaveCount, sizeof m_cbWeaveCount);
  // Points are worked out from the groups, so this has to follow the copying of both the groups
  // and their counts.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) UpdateHuPoints(chair);

  scene.SetBaseScore(play.lBaseScore);
  scene.SetStockCount(play.cbStockCount);
  scene.SetBankerViewChair(SwitchViewChairID(m_wBanker));
  BYTE cards[MAX_HAND_CARDS];
  // The record holds the own hand as a count per kind; the drawn hand wants single cards, so the
  // counts are spread out into a list first.
  const std::size_t n = CGameRules::CountsToCards(m_cbCardIndex, cards);
  scene.m_HandCard.SetHandCards(cards, static_cast<std::uint16_t>(n));
  scene.SetRoundCount(play.dwRoundCount);
  if (me < GAME_PLAYER) scene.SetJiaBaKuai(me, m_cbEightBlocks[me]);
  if (m_wShownCardUser != NO_CHAIR) scene.SetCurrentCard(SwitchViewChairID(m_wShownCardUser), m_cbShownCard);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD v = SwitchViewChairID(chair);
    // Without a valid view seat there is no place to draw, and the indexes below would leave the
    // arrays.
    if (v >= GAME_PLAYER) continue;
    scene.SetHuPoints(v, m_cbHuPoints[chair]);
    if (chair != me)
      if (CSideHandControl* side = SideHand(v)) side->SetCardCount(play.cbCardCount[chair]);
    // Places past the seat's count get an empty group, so that nothing from an earlier table stays
    // drawn. With two groups laid, places 2 and up are cleared.
    for (int k = 0; k < MAX_WEAVES; ++k)
      scene.m_Weaves[v * CTableScene::WEAVES_PER_SEAT + k].SetWeave(k < m_cbWeaveCount[chair] ? m_WeaveArray[chair][k]
                                                                                               : tagCardWeave{});
    scene.m_OutCards[v].SetCards(play.cbPlayedCard[chair], play.cbPlayedCount[chair]);
  }
  // A pending offer is restored as OnOperateNotify would have set it, and its mask is kept because
  // SendOperate sends it back. The panel stays hidden for a watcher.
  if (play.cbActionMask != 0 && play.cbHideOffer == 0) {
    m_cbOfferedActions = play.cbActionMask;
    SetGameTimer(me, IDI_OPERATE, COUNTDOWN_SECONDS);
    scene.m_OperatePanel.SetActions(m_cbShownCard, play.cbActionMask);
    scene.m_OperatePanel.Show(m_cbTrustee || watching ? 0 : 1);
  }
  scene.m_HandCard.SetActive(true);
  scene.m_HandCard.SetShow(true);
  if (m_wCurrentUser != NO_CHAIR) {
    if (m_cbMayPlay) {
      SetGameTimer(m_wCurrentUser, IDI_OUT_CARD, COUNTDOWN_SECONDS);
      if (m_wCurrentUser == me && !watching) scene.SetPrompt(1, 0);
    } else if (m_wCurrentUser == me && !watching) {
      // It is this player's turn but not to play from the hand, so the request that OnTurnNotify
      // normally sends goes out now; the game would otherwise wait for it.
      Send(MakeTurnCard());
    }
  }
  if (!watching) {
    m_cbTrustee = 1;  // a re-entered player goes on in trustee mode
    ShowButton(CTableScene::BTN_START_TRUSTEE, false, false);
    ShowButton(CTableScene::BTN_STOP_TRUSTEE, true, true);
  } else {
    ShowButton(CTableScene::BTN_START_TRUSTEE, false, false);
    ShowButton(CTableScene::BTN_STOP_TRUSTEE, false, false);
  }
  return true;
}

// ---- server messages ------------------------------------------------------------------------

bool CGameController::OnGameMessage(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  if (ReadServerMessage(sub, data, size, record) != ReadResult::Ok) return false;
  // The reader yields one typed record and the type picks the handler, so a handler never sees raw
  // bytes or a size. A false result means that the message was refused; a record type without a
  // handler is refused too.
  return std::visit(
      [this](const auto& r) -> bool {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, CMD_S_GameStart>) return OnGameStart(r);
        else if constexpr (std::is_same_v<T, CMD_S_TurnCard>) return OnTurnCard(r);
        else if constexpr (std::is_same_v<T, CMD_S_OutCard>) return OnOutCardMessage(r);
        else if constexpr (std::is_same_v<T, CMD_S_OperateNotify>) return OnOperateNotify(r);
        else if constexpr (std::is_same_v<T, CMD_S_OpeningFours>) return OnOpeningFours(r);
        else if constexpr (std::is_same_v<T, CMD_S_Kai>) return OnKai(r);
        else if constexpr (std::is_same_v<T, CMD_S_Dui>) return OnDui(r);
        else if constexpr (std::is_same_v<T, CMD_S_Chi>) return OnChi(r);
        else if constexpr (std::is_same_v<T, CMD_S_TurnNotify>) return OnTurnNotify(r);
        else if constexpr (std::is_same_v<T, CMD_S_BlockLevel>) return OnBlockLevel(r);
        else if constexpr (std::is_same_v<T, CMD_S_SendCard>) return OnSendCard(r);
        else if constexpr (std::is_same_v<T, CMD_S_GameEnd>) return OnGameEnd(r);
        else return false;
      },
      record);
}

bool CGameController::OnGameStart(const CMD_S_GameStart& r) {
  CTableScene& scene = Scene();
  const WORD me = GetMeChairID();
  const bool watching = IsLookonMode();
  // The deck holds four of each kind: a hand with more is refused before anything changes.
  const int mine = me == r.wBankerUser ? MAX_HAND_CARDS : MAX_HAND_CARDS - 1;
  BYTE cards[MAX_HAND_CARDS];
  int n = 0;
  for (int i = 0; i < mine; ++i)
    if (CGameRules::IsValidCard(r.cbCardData[i])) cards[n++] = r.cbCardData[i];
  KindCounts counts;
  CGameRules::CardsToCounts(cards, static_cast<std::size_t>(n), counts);
  for (BYTE count : counts)
    if (count > KIND_COPIES) return false;
  scene.PlayGameSound(SOUND_START);
  for (auto b : {CTableScene::BTN_START, CTableScene::BTN_QUIT, CTableScene::BTN_JIABAKUAI,
                 CTableScene::BTN_START_TRUSTEE, CTableScene::BTN_STOP_TRUSTEE})
    ShowButton(b, false, false);
  CopyNames();
  m_wBanker = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  scene.SetBaseScore(r.lBaseScore);
  scene.SetRoundCount(r.dwRoundCount);
  std::memset(m_WeaveArray, 0, sizeof m_WeaveArray);
  std::memset(m_cbWeaveCount, 0, sizeof m_cbWeaveCount);
  std::memset(m_cbHuPoints, 0, sizeof m_cbHuPoints);
  m_cbTimeOutCount = 0;
  // The counts that were checked above become the record of the own hand, and the drawn hand below
  // is set from the same cards, so the two start out equal.
  std::memcpy(m_cbCardIndex, counts, sizeof m_cbCardIndex);
  scene.m_ScoreView.Show(false);
  scene.m_HandCard.SetActive(true);
  scene.m_HandCard.SetShow(true);
  scene.SetStockCount(19);
  scene.m_StockPile.SetCardCount(19);
  scene.SetHuPoints(NO_CHAIR, 0);
  scene.SetBankerViewChair(SwitchViewChairID(m_wBanker));
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD v = SwitchViewChairID(chair);
    if (chair == me) scene.m_HandCard.SetHandCards(cards, static_cast<std::uint16_t>(n));
    else if (CSideHandControl* side = SideHand(v)) side->SetCardCount(chair == m_wBanker ? 21 : 20);
  }
  // Moves the current-card mark to the seat that begins and keeps the card it shows.
  scene.SetCurrentCard(SwitchViewChairID(r.wCurrentUser), scene.GetCurrentCard());
  if (!watching) {
    ShowButton(CTableScene::BTN_START_TRUSTEE, true, true);
    ShowButton(CTableScene::BTN_STOP_TRUSTEE, false, false);
  }
  return true;
}

bool CGameController::OnTurnCard(const CMD_S_TurnCard& r) {
  CTableScene& scene = Scene();
  // A card still shown here was claimed by nobody, so it goes to the discards of the seat that
  // showed it. This must happen before the two members are overwritten with the new card.
  if (m_cbShownCard != 0) {
    const WORD v = SwitchViewChairID(m_wShownCardUser);
    if (v < GAME_PLAYER) scene.m_OutCards[v].AddCard(m_cbShownCard);
  }
  m_cbShownCard = r.cbCardData;
  m_wShownCardUser = r.wTurnUser;
  scene.SetCurrentCard(SwitchViewChairID(r.wTurnUser), r.cbCardData);
  scene.PlayCardVoice(GetUserGender(r.wTurnUser), r.cbCardData);
  const BYTE stock = scene.GetStockCount();
  // 0 has nothing left to take and 0xFF is the value ClearTable sets for no count. Taking one from
  // them would give 255 and 254.
  if (stock != 0 && stock != 0xFF) {
    scene.SetStockCount(static_cast<BYTE>(stock - 1));
    scene.m_StockPile.SetCardCount(static_cast<std::uint16_t>(stock - 1));
  }
  return true;
}

bool CGameController::OnOutCardMessage(const CMD_S_OutCard& r) {
  CTableScene& scene = Scene();
  const bool watching = IsLookonMode();
  KillGameTimer(IDI_OUT_CARD);
  const bool mine = IsMe(r.wOutCardUser);
  // A player's own count was already lowered in PlayCard when the card was sent. A watcher sent
  // nothing, so the watched hand's count is lowered here.
  if (mine && watching) CGameRules::RemoveCard(m_cbCardIndex, r.cbOutCardData);
  if (m_cbShownCard != 0) {
    const WORD v = SwitchViewChairID(m_wShownCardUser);
    if (v < GAME_PLAYER) scene.m_OutCards[v].AddCard(m_cbShownCard);
  }
  m_cbMayPlay = 0;
  m_wCurrentUser = NO_CHAIR;
  m_cbShownCard = r.cbOutCardData;
  m_wShownCardUser = r.wOutCardUser;
  // For the player who made this play, PlayCard has already moved the card, set the mark and
  // played the voice. Doing it again would take a second card from the hand.
  if (!(mine && !watching)) {
    RemoveSeatCards(r.wOutCardUser, &r.cbOutCardData, 1);
    scene.SetUserAction(NO_CHAIR, 0);
    scene.SetCurrentCard(SwitchViewChairID(r.wOutCardUser), r.cbOutCardData);
    scene.PlayCardVoice(GetUserGender(r.wOutCardUser), r.cbOutCardData);
  }
  return true;
}

bool CGameController::OnOperateNotify(const CMD_S_OperateNotify& r) {
  CTableScene& scene = Scene();
  m_wCurrentUser = r.wActionUser;
  // For an offer to another seat only the current user is noted; the panel and the countdown
  // belong to the seat that has to answer.
  if (!IsMe(r.wActionUser)) return true;
  m_cbMayPlay = 0;
  m_wCurrentUser = NO_CHAIR;
  KillGameTimer(IDI_OPERATE);
  if (!IsLookonMode() && r.cbActionMask != 0) {
    scene.SetPrompt(0, 0);
    // Kept because SendOperate returns this mask with a chi answer; OnOperate clears it once an
    // answer has gone out.
    m_cbOfferedActions = r.cbActionMask;
    scene.m_OperatePanel.Show(1);
    scene.m_OperatePanel.SetActions(r.cbActionCard, r.cbActionMask);
    // In trustee mode nobody has to think, so a one-second countdown is enough for OnTimer to
    // answer, and the panel stays hidden.
    SetGameTimer(GetMeChairID(), IDI_OPERATE, m_cbTrustee ? 1 : COUNTDOWN_SECONDS);
    scene.m_OperatePanel.Show(m_cbTrustee ? 0 : 1);
  }
  return true;
}

bool CGameController::OnOpeningFours(const CMD_S_OpeningFours& r) {
  for (int k = 0; k < OPENING_FOURS; ++k) {
    // The groups are only noted here: nothing enters m_WeaveArray and no card leaves a hand.
    tagCardWeave& four = m_OpeningFours[r.wChairID][k];
    four = tagCardWeave{};
    four.cbWeaveKind = WEAVE_FOUR;
    four.cbCardCount = 4;
    four.cbCenterCard = r.Groups[k].cbCenterCard;
    std::memcpy(four.cbCardData, r.Groups[k].cbCardData, 4);
  }
  return true;
}

bool CGameController::OnKai(const CMD_S_Kai& r) {
  // The room is tested before the first change, so a refused message leaves hand, groups and
  // countdown untouched.
  if (m_cbWeaveCount[r.wChairID] >= MAX_WEAVES) return false;
  CTableScene& scene = Scene();
  const WORD v = SwitchViewChairID(r.wChairID);
  KillGameTimer(IDI_OPERATE);
  const BYTE given[KIND_COPIES] = {r.cbCardData, r.cbCardData, r.cbCardData, r.cbCardData};
  // cbHandCount says how many of the four equal cards leave the hand. With 3, three are taken and
  // the fourth is a card that was not in it. The same number is later taken from the drawn hand.
  if (IsMe(r.wChairID)) CGameRules::RemoveCards(m_cbCardIndex, given, r.cbHandCount);
  AppendWeave(r.wChairID, MakeWeave(WEAVE_KAI, r.cbCardData, 4));
  UpdateHuPoints(r.wChairID);
  ClearShownCard();
  RemoveSeatCards(r.wChairID, given, r.cbHandCount);
  scene.SetPrompt(0, 0);
  scene.SetCurrentCard(NO_CHAIR, 0);
  StartWindowTimer(IDI_CLEAR_ACTIONS);
  scene.SetHuPoints(v, m_cbHuPoints[r.wChairID]);
  // A silent group changes the table as any other does, but shows no banner and plays no voice.
  if (r.cbSilent == 0) {
    scene.SetUserAction(v, ACTION_KAI);
    scene.PlayActionVoice(GetUserGender(r.wChairID), ACTION_KAI);
    if (m_cbTrustee) SetGameTimer(m_wCurrentUser, IDI_OUT_CARD, COUNTDOWN_SECONDS);
  }
  return true;
}

bool CGameController::OnDui(const CMD_S_Dui& r) {
  if (m_cbWeaveCount[r.wChairID] >= MAX_WEAVES) return false;
  CTableScene& scene = Scene();
  const WORD v = SwitchViewChairID(r.wChairID);
  KillGameTimer(IDI_OPERATE);
  HidePanels();
  // The group has three cards but the hand gives two; the third is the claimed one.
  const BYTE pair[2] = {r.cbCardData, r.cbCardData};
  if (IsMe(r.wChairID)) CGameRules::RemoveCards(m_cbCardIndex, pair, 2);
  AppendWeave(r.wChairID, MakeWeave(WEAVE_DUI, r.cbCardData, 3));
  UpdateHuPoints(r.wChairID);
  ClearShownCard();
  RemoveSeatCards(r.wChairID, pair, 2);
  scene.SetPrompt(0, 0);
  scene.SetCurrentCard(NO_CHAIR, 0);
  StartWindowTimer(IDI_CLEAR_ACTIONS);
  scene.SetHuPoints(v, m_cbHuPoints[r.wChairID]);
  scene.SetUserAction(v, ACTION_DUI);
  scene.PlayActionVoice(GetUserGender(r.wChairID), ACTION_DUI);
  return true;
}

bool CGameController::OnChi(const CMD_S_Chi& r) {
  const int n = r.cbResultCount;
  const WORD chair = r.wChairID;
  // The whole set of groups must fit: with six laid and two claimed, 8 is over the seven places
  // and nothing is laid, not even the first.
  if (m_cbWeaveCount[chair] + n > MAX_WEAVES) return false;
  CTableScene& scene = Scene();
  const WORD v = SwitchViewChairID(chair);
  KillGameTimer(IDI_OPERATE);
  HidePanels();
  const BYTE first = m_cbWeaveCount[chair];
  for (int k = 0; k < n; ++k) {
    tagCardWeave w{};
    w.cbWeaveKind = WEAVE_CHI;
    w.cbCardCount = 3;
    w.cbCenterCard = r.cbCardData;
    std::memcpy(w.cbCardData, r.cbResultCard[k], 3);
    AppendWeave(chair, w);
  }
  UpdateHuPoints(chair);
  // The hand gives every card but one copy of the claimed card.
  BYTE given[MAX_CHI_COMBINATIONS * 3];
  // Take claimed card 5 with groups 5-3-4 and 5-6-7. The first 5 is skipped as the claimed card
  // and the second is kept, so 3, 4, 6, 7 and one 5 leave the hand: five cards for two groups.
  int count = 0;
  bool skipped = false;
  for (int i = 0; i < 3 * n; ++i) {
    const BYTE card = r.cbResultCard[i / 3][i % 3];
    if (!skipped && card == r.cbCardData) {
      skipped = true;
      continue;
    }
    given[count++] = card;
  }
  if (IsMe(chair))
    for (int i = 0; i < count; ++i) CGameRules::RemoveCard(m_cbCardIndex, given[i]);
  if (n == 0) return false;
  ClearShownCard();
  for (int k = 0; k < n; ++k)
    if (v < GAME_PLAYER) scene.m_Weaves[v * CTableScene::WEAVES_PER_SEAT + first + k].SetWeave(m_WeaveArray[chair][first + k]);
  RemoveSeatCards(chair, given, count);
  scene.SetPrompt(0, 0);
  scene.SetCurrentCard(NO_CHAIR, 0);
  StartWindowTimer(IDI_CLEAR_ACTIONS);
  scene.SetHuPoints(v, m_cbHuPoints[chair]);
  // Several groups laid at once are announced as one action of their own, and the banner and the
  // voice must agree on it.
  const WORD action = n > 1 ? ACTION_BAI : ACTION_CHI;
  scene.SetUserAction(v, action);
  scene.PlayActionVoice(GetUserGender(chair), action);
  return true;
}

bool CGameController::OnTurnNotify(const CMD_S_TurnNotify& r) {
  CTableScene& scene = Scene();
  const bool watching = IsLookonMode();
  const bool mine = IsMe(r.wCurrentUser);
  KillGameTimer(IDI_OPERATE);
  m_cbMayPlay = 0;
  m_wCurrentUser = r.wCurrentUser;
  // Only this branch opens the hand for playing; PlayCard refuses every card while m_cbMayPlay is
  // 0. A watcher of this seat does not get the flag.
  if (r.cbPlayFromHand == 1 && mine && !watching) {
    m_cbMayPlay = 1;
    scene.SetPrompt(1, 0);
  } else {
    if (!watching) scene.SetPrompt(0, 1);
    scene.m_OperatePanel.Show(0);
  }
  // A turn that does not play from the hand needs no decision: the client of that seat asks for
  // the next card at once, and no countdown starts.
  if (r.cbPlayFromHand == 0) {
    if (mine && !watching) Send(MakeTurnCard());
    return true;
  }
  const WORD me = GetMeChairID();
  // The button is offered only while this chair has not used it in the game; m_cbEightBlocks
  // remembers that.
  const bool canAdd = mine && !watching && me < GAME_PLAYER && !m_cbEightBlocks[me];
  ShowButton(CTableScene::BTN_JIABAKUAI, canAdd, canAdd);
  SetGameTimer(r.wCurrentUser, IDI_OUT_CARD, COUNTDOWN_SECONDS);
  return true;
}

bool CGameController::OnBlockLevel(const CMD_S_BlockLevel& r) {
  const WORD chair = r.wChairID;
  int fours = 0;
  // The groups of four are counted first, so that the message can be refused whole before the loop
  // below lays any of them.
  for (int k = 0; k < BLOCK_GROUPS; ++k) fours += r.cbWeaveKind[k] == WEAVE_FOUR;
  if (m_cbWeaveCount[chair] + fours > MAX_WEAVES) return false;
  CTableScene& scene = Scene();
  const WORD v = SwitchViewChairID(chair);
  KillGameTimer(IDI_OPERATE);
  for (int k = 0; k < BLOCK_GROUPS; ++k) {
    if (r.cbWeaveKind[k] != WEAVE_FOUR) continue;
    const BYTE card = r.cbCardData[k];
    // All four cards come from the hand here, with no claimed card among them, so both the drawn
    // hand and the counts give up four.
    const BYTE four[4] = {card, card, card, card};
    AppendWeave(chair, MakeWeave(WEAVE_FOUR, card, 4));
    RemoveSeatCards(chair, four, 4);
    if (IsMe(chair)) CGameRules::RemoveCards(m_cbCardIndex, four, 4);
    UpdateHuPoints(chair);
  }
  // Only these codes announce a level and take the shown card off the table. With any other code
  // the groups are still laid, but the shown card and the banner stay as they are.
  switch (r.wBlockCode) {
    case ACTION_BLOCKS_8:
    case ACTION_BLOCKS_12:
    case ACTION_BLOCKS_16:
    case ACTION_BLOCKS_20:
    case ACTION_BLOCKS_24:
      ClearShownCard();
      scene.SetHuPoints(v, m_cbHuPoints[chair]);
      scene.SetPrompt(0, 0);
      scene.SetCurrentCard(NO_CHAIR, 0);
      StartWindowTimer(IDI_CLEAR_ACTIONS);
      scene.SetUserAction(v, r.wBlockCode);
      scene.PlayActionVoice(GetUserGender(chair), r.wBlockCode);
      break;
    default: break;
  }
  return true;
}

bool CGameController::OnSendCard(const CMD_S_SendCard& r) {
  CTableScene& scene = Scene();
  const WORD me = GetMeChairID();
  const BYTE kind = CGameRules::CardToIndex(r.cbCardData);
  // The test keeps a count from passing KIND_COPIES and an invalid card from indexing the array.
  if (IsMe(r.wChairID) && kind != INVALID_KIND && m_cbCardIndex[kind] < KIND_COPIES) ++m_cbCardIndex[kind];
  scene.m_HandCard.SetActive(true);
  scene.m_HandCard.SetShow(true);
  const BYTE stock = scene.GetStockCount();
  if (stock != 0 && stock != 0xFF) scene.SetStockCount(static_cast<BYTE>(stock - 1));
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (chair == me) continue;
    if (CSideHandControl* side = SideHand(SwitchViewChairID(chair)))
      side->SetCardCount(chair == r.wChairID || chair == m_wBanker ? 21 : 20);
  }
  if (IsMe(r.wChairID)) {
    // The drawn hand is rebuilt from the counts, so it takes in the new card and cannot drift from
    // them.
    BYTE cards[MAX_HAND_CARDS];
    const std::size_t n = CGameRules::CountsToCards(m_cbCardIndex, cards);
    scene.m_HandCard.SetHandCards(cards, static_cast<std::uint16_t>(n));
  }
  return true;
}

bool CGameController::OnGameEnd(const CMD_S_GameEnd& r) {
  CTableScene& scene = Scene();
  const bool watching = IsLookonMode();
  const WORD me = GetMeChairID();
  // Kept whole as the record of the finished game; the handler itself goes on reading r.
  m_GameEnd = r;
  KillGameTimer(IDI_OUT_CARD);
  KillGameTimer(IDI_OPERATE);
  scene.SetUserAction(NO_CHAIR, 0);
  m_cbMayPlay = 0;
  m_wBanker = NO_CHAIR;
  scene.SetPrompt(0, 0);
  HidePanels();
  ClearBarred();

  scene.LowerSideWeaves();
  // The hands of the other seats are laid open: from here on their controls hold real cards
  // instead of a count.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (CSideHandControl* side = SideHand(SwitchViewChairID(chair)))
      side->SetCardData(r.cbCardData[chair], r.cbCardCount[chair]);

  const bool winner = r.wWinUser < GAME_PLAYER;
  // Scores are shown for a win and also when the message carries scores alone. Only an end with
  // neither is shown as a drawn game.
  if (r.cbScoresOnly != 0 || winner) {
    tagScoreInfo info{};
    std::memcpy(reinterpret_cast<BYTE*>(&info) + 1, reinterpret_cast<const BYTE*>(&r) + 1, 12);
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      info.lGameScore[chair] = r.lGameScore[chair];
      std::memcpy(info.szUserName[chair], m_szNames[chair], NAME_LEN);
    }
    // The winning layout needs a winner's hand, so a message with scores alone leaves this part of
    // the sheet zero.
    if (r.cbScoresOnly == 0) {
      info.cbHuCard = r.cbHuCard;
      KindCounts counts;
      CGameRules::CardsToCounts(r.cbCardData[r.wWinUser], r.cbCardCount[r.wWinUser], counts);
      tagHuAnalysis& layout = info.HuAnalysis;
      CGameRules::AnalyseHuLayout(counts, r.cbHuCard, m_cbHuPoints[r.wWinUser], layout);
      // The analysis covers the cards still in the hand; the groups already laid are put behind
      // its own, as far as MAX_HU_GROUPS allows. This reads m_WeaveArray, so it must come before
      // ClearTable empties it for a watcher.
      for (int k = 0; k < m_cbWeaveCount[r.wWinUser] && layout.cbWeaveCount < MAX_HU_GROUPS; ++k) {
        layout.WeaveArray[layout.cbWeaveCount++] = m_WeaveArray[r.wWinUser][k];
        layout.cbHuPoints = static_cast<BYTE>(layout.cbHuPoints + m_GameRules.GetWeavePoints(m_WeaveArray[r.wWinUser][k]));
      }
      info.cbShowMulti = r.cbTwoDigits;
      info.cbShowSingle = r.cbOneDigit;
      std::memcpy(info.wHuKind, r.wHuKind, sizeof info.wHuKind);
    }
    const std::size_t left = StockCardCount(r);
    for (std::size_t i = 0; i < left; ++i) scene.m_StockPile.AddCard(r.cbStockCard[i]);
    scene.m_StockPile.SetCardData(r.cbStockCard, static_cast<std::uint16_t>(left));
    // With no cards left the count becomes 0xFF, the value for no count, rather than a shown zero.
    scene.SetStockCount(left > 0 ? static_cast<BYTE>(left) : 0xFF);
    scene.m_ScoreView.Show(true);
    scene.m_ScoreView.SetScoreInfo(info);
  } else {
    scene.SetDrawGame(1);
  }
  scene.m_HandCard.SetActive(false);
  if (winner && me < GAME_PLAYER && r.lGameScore[me] != 0) scene.PlayActionVoice(GetUserGender(r.wWinUser), ACTION_HU);
  else scene.PlayGameSound(SOUND_END);
  if (!watching) {
    ShowButton(CTableScene::BTN_START, true, true);
    ShowButton(CTableScene::BTN_QUIT, true, true);
    SetGameTimer(me, IDI_START_GAME, COUNTDOWN_SECONDS);
    ShowButton(CTableScene::BTN_START_TRUSTEE, false, false);
    ShowButton(CTableScene::BTN_STOP_TRUSTEE, false, false);
    // Trustee mode ends with the game, so the next one starts with the player in charge.
    m_cbTrustee = 0;
  } else {
    ShowButton(CTableScene::BTN_START, true, false);
    ShowButton(CTableScene::BTN_QUIT, true, true);
    ShowButton(CTableScene::BTN_START_TRUSTEE, false, false);
    ShowButton(CTableScene::BTN_STOP_TRUSTEE, false, false);
    ClearTable();
  }
  if (winner) {
    // The win banner stands where the start clock counts down: it goes as other actions do.
    scene.SetUserAction(SwitchViewChairID(r.wWinUser), ACTION_HU);
    StartWindowTimer(IDI_CLEAR_ACTIONS);
  }
  return true;
}

// ---- requests -------------------------------------------------------------------------------

void CGameController::OnOperate(WORD action) {
  CTableScene& scene = Scene();
  // On the own turn a pass answers nobody: the panels close, nothing is sent and the play
  // countdown runs on.
  if (action == ACTION_PASS && IsMe(m_wCurrentUser)) {
    HidePanels();
    return;
  }
  if (action == ACTION_CHI) {
    tagChiOption options[MAX_CHI_OPTIONS];
    // A chi is not sent yet, since it may need up to three choices. The first panel opens with the
    // groups this hand can make, the second gets its place beside it, and OnChiChoice goes on from
    // there.
    const std::size_t n = CGameRules::AnalyseChi(m_cbCardIndex, m_cbShownCard, options);
    if (n == 0) return;
    scene.m_ChoicePanel[0].SetChoices(options, static_cast<std::uint8_t>(n));
    scene.m_ChoicePanel[0].Show(true);
    float x, y;
    scene.m_ChoicePanel[0].GetNextPanelPos(&x, &y);
    scene.m_ChoicePanel[1].SetPosition(x, y);
    return;
  }
  HidePanels();
  if (action != 0 && !IsLookonMode()) scene.SetPrompt(0, 1);
  KillGameTimer(IDI_OPERATE);
  // The other actions need no chi codes, so those stay zero. The mask is cleared after the answer,
  // so that it cannot serve a later offer.
  Send(MakeOperate(CMD_C_Operate{0, static_cast<BYTE>(action), 0, 0}));
  m_cbOfferedActions = 0;
}

BYTE CGameController::NextChiOptions(KindCounts& counts, const tagChiOption& option, tagChiOption* out) const {
  const BYTE card = option.cbCenterCard;
  // Lays one chosen group in the caller's counts and looks for the next. The hand gives the two
  // cards after the claimed one, and a further group is needed only if the hand has another copy.
  // With 3, 4, 5, 6, 7 in hand and 5 claimed, choosing 3 and 4 leaves a 5; that is taken out too,
  // and 6 and 7 remain to go with it.
  CGameRules::RemoveCards(counts, &option.cbCardData[0][1], 2);
  const BYTE kind = CGameRules::CardToIndex(card);
  if (kind == INVALID_KIND || counts[kind] == 0) return 0;
  --counts[kind];
  return static_cast<BYTE>(CGameRules::AnalyseChi(counts, card, out));
}

void CGameController::OnChiChoice(int level, BYTE code) {
  CTableScene& scene = Scene();
  const BYTE card = m_cbShownCard;
  auto find = [code](const tagChiOption* options, std::size_t n) -> const tagChiOption* {
    // A code is matched against options worked out anew from the hand, so a code that does not fit
    // the hand now leads to no answer.
    for (std::size_t i = 0; i < n; ++i)
      if (options[i].cbChiKind == code) return &options[i];
    return nullptr;
  };
  CMD_C_Operate answer{};
  if (level == 0) {
    // A new first choice starts the chain again, so what an earlier choice left behind must not
    // reach SendOperate.
    ClearBarred();
    tagChiOption options[MAX_CHI_OPTIONS];
    const tagChiOption* chosen = find(options, CGameRules::AnalyseChi(m_cbCardIndex, card, options));
    if (!chosen) return;
    m_ChosenChi = m_FirstChoice = *chosen;
    answer.cbFirstCode = code;
    KindCounts counts;
    // The work goes on in a copy, since the real counts change only when the server confirms the
    // claim in OnChi.
    std::memcpy(counts, m_cbCardIndex, sizeof counts);
    tagChiOption next[MAX_CHI_OPTIONS];
    const BYTE n = NextChiOptions(counts, m_FirstChoice, next);
    // Another copy of the card still has to be placed, so the next panel opens and nothing is sent
    // until it is answered.
    if (n > 0) {
      scene.m_ChoicePanel[1].SetChoices(next, n);
      scene.m_ChoicePanel[1].Show(true);
      float x, y;
      scene.m_ChoicePanel[1].GetNextPanelPos(&x, &y);
      scene.m_ChoicePanel[2].SetPosition(x, y);
      return;
    }
  } else if (level == 1) {
    KindCounts counts;
    std::memcpy(counts, m_cbCardIndex, sizeof counts);
    tagChiOption options[MAX_CHI_OPTIONS];
    // This call also lowers counts by the first group. The later call for the second choice builds
    // on that, so the two must share the same array and stay in this order.
    const tagChiOption* chosen = find(options, NextChiOptions(counts, m_FirstChoice, options));
    if (!chosen) return;
    m_SecondChoice = *chosen;
    answer.cbFirstCode = m_FirstChoice.cbChiKind;
    answer.cbSecondCode = code;
    tagChiOption next[MAX_CHI_OPTIONS];
    const BYTE n = NextChiOptions(counts, m_SecondChoice, next);
    if (n > 0) {
      scene.m_ChoicePanel[2].SetChoices(next, n);
      scene.m_ChoicePanel[2].Show(true);
      return;
    }
  } else if (level == 2) {
    // There is no fourth panel, so this level always completes the answer.
    answer.cbFirstCode = m_FirstChoice.cbChiKind;
    answer.cbSecondCode = m_SecondChoice.cbChiKind;
    answer.cbThirdCode = code;
  } else {
    return;
  }
  SendOperate(answer);
}

void CGameController::SendOperate(const CMD_C_Operate& chosen) {
  CTableScene& scene = Scene();
  // A run taken with the card lowest bars the card three above it, with the
  // card highest the card three below.
  const BYTE kind = CGameRules::CardToIndex(m_ChosenChi.cbCenterCard);
  if (kind != INVALID_KIND) {
    // Kinds run in tens, and the limits keep the barred card in the same ten. Kind 14 has value 4,
    // so it bars 17 above or 11 below. Kind 17 has value 7: 17 + 3 = 20 would be in the next ten,
    // so nothing is barred.
    const int value = kind % 10;
    if (m_ChosenChi.cbChiKind == COMB_RUN_LOW && value <= 6) {
      m_cbBarredCard = CGameRules::IndexToCard(static_cast<BYTE>(kind + 3));
      m_cbBarredAbove = 1;
    } else if (m_ChosenChi.cbChiKind == COMB_RUN_HIGH && value >= 3) {
      m_cbBarredCard = CGameRules::IndexToCard(static_cast<BYTE>(kind - 3));
      m_cbBarredBelow = 1;
    }
    // The bar is reported before the answer itself goes out further down.
    if (m_cbBarredCard != BARRED_NONE)
      if (auto request = MakeBarredCard(m_cbBarredCard)) Send(*request);
  }
  if (!IsLookonMode()) scene.SetPrompt(0, 1);
  HidePanels();
  // On the own turn the play countdown is the one that runs, otherwise the answer countdown.
  KillGameTimer(IsMe(m_wCurrentUser) ? IDI_OUT_CARD : IDI_OPERATE);
  CMD_C_Operate answer = chosen;
  // A chi answer carries the whole mask that was offered; the codes tell which groups were chosen.
  answer.cbAction = m_cbOfferedActions;
  Send(MakeOperate(answer));
}

void CGameController::OnHandCardClicked(BYTE card, WORD position) { PlayCard(card, position); }

void CGameController::OnOutCard(BYTE card) { PlayCard(card, std::nullopt); }

void CGameController::PlayCard(BYTE card, std::optional<WORD> position) {
  CTableScene& scene = Scene();
  // The flag and the current user must both allow the play. Clicks and automatic play come through
  // here alike, so neither can play out of turn.
  if (IsLookonMode() || !m_cbMayPlay || !IsMe(m_wCurrentUser)) return;
  const BYTE kind = CGameRules::CardToIndex(card);
  if (kind == INVALID_KIND) return;  // no card: nothing indexes the counts with it
  // Three or four of a kind stay together in the hand; only singles and cards of a pair can be
  // played.
  if (m_cbCardIndex[kind] >= 3) return;
  if (card == m_cbBarredCard) {
    // The flag tells from which side of the claimed card the bar came, and so which tip to show.
    // The turn stays open, and the tip goes when its timer runs out.
    if (m_cbBarredAbove) scene.ShowDownUpTip(1);
    else if (m_cbBarredBelow) scene.ShowUpDownTip(1);
    StartWindowTimer(IDI_HIDE_TIPS);
    return;
  }
  const WORD me = GetMeChairID();
  ShowButton(CTableScene::BTN_JIABAKUAI, false, false);
  // The turn is closed before anything is sent, so a second click on the way is turned away at the
  // top. The server's echo does not open it again.
  m_cbMayPlay = 0;
  m_wCurrentUser = NO_CHAIR;
  CGameRules::RemoveCard(m_cbCardIndex, card);
  // A click names the exact card; automatic play has no position and takes any card of that kind.
  if (position) RemoveSeatCardAt(me, card, *position);
  else RemoveSeatCards(me, &card, 1);
  scene.SetCurrentCard(SwitchViewChairID(me), card);
  KillGameTimer(IDI_OUT_CARD);
  scene.SetPrompt(0, 0);
  scene.SetUserAction(NO_CHAIR, 0);
  scene.m_OperatePanel.Show(0);
  scene.PlayCardVoice(GetUserGender(me), card);
  if (auto request = MakeOutCard(card, me)) Send(*request);
  // A bar lasts for one play. It is lifted here and reported as lifted, after the play itself has
  // been sent.
  m_cbBarredCard = BARRED_NONE;
  m_cbBarredBelow = m_cbBarredAbove = 0;
  if (auto request = MakeBarredCard(BARRED_NONE)) Send(*request);
}

void CGameController::OnAddEightBlocks() {
  KillGameTimer(IDI_OUT_CARD);
  ShowButton(CTableScene::BTN_JIABAKUAI, false, false);
  // Still shown after the turn moved on: with no current chair there is nobody to mark.
  if (m_wCurrentUser >= GAME_PLAYER) return;
  m_cbEightBlocks[m_wCurrentUser] = 1;
  Scene().SetJiaBaKuai(m_wCurrentUser, 1);
  if (IsMe(m_wCurrentUser)) Send(MakeAddEightBlocks());
}

void CGameController::ClearTable() {
  CTableScene& scene = Scene();
  // Empties both the record and the drawn table, for a new start and for a watcher when a game
  // ends. Names, trustee mode and the count of missed turns are kept.
  m_cbMayPlay = 0;
  m_wCurrentUser = NO_CHAIR;
  ClearBarred();
  std::memset(m_cbHuPoints, 0, sizeof m_cbHuPoints);
  std::memset(m_WeaveArray, 0, sizeof m_WeaveArray);
  std::memset(m_cbWeaveCount, 0, sizeof m_cbWeaveCount);
  ClearShownCard();
  std::memset(m_cbCardIndex, 0, sizeof m_cbCardIndex);
  HidePanels();
  scene.m_ScoreView.Show(false);
  scene.SetRoundCount(0);
  scene.SetBaseScore(0);
  scene.SetDrawGame(0);
  scene.SetStockCount(0xFF);
  scene.SetPrompt(0, 0);
  scene.SetCurrentCard(NO_CHAIR, 0);
  scene.SetHuPoints(NO_CHAIR, 0);
  scene.SetUserAction(NO_CHAIR, 0);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) scene.SetJiaBaKuai(chair, 0);
  scene.m_SideHand[0].SetCardCount(0);
  scene.m_SideHand[1].SetCardCount(0);
  scene.m_HandCard.SetHandCards(nullptr, 0);
  scene.m_StockPile.SetCardData(nullptr, 0);
  for (COutCardQueue& row : scene.m_OutCards) row.SetCards(nullptr, 0);
  for (CWeaveCardControl& weave : scene.m_Weaves) weave.SetWeave(tagCardWeave{});
  std::memset(m_cbEightBlocks, 0, sizeof m_cbEightBlocks);
}

void CGameController::OnStart() {
  ShowButton(CTableScene::BTN_START, false, false);
  ShowButton(CTableScene::BTN_QUIT, false, false);
  // Undoes the lowering of the side groups that OnGameEnd did to make room for the open hands.
  Scene().RestoreSideWeaves();
  ClearTable();
  KillGameTimer(IDI_START_GAME);
  CGameClientDlg* dlg = GetGameClientDlg();
  // The ready message goes out last, when the old table is already cleared, so nothing of the new
  // game can be wiped.
  if (dlg && !dlg->IsLookonMode()) dlg->SendUserReady(nullptr, 0);
}

void CGameController::SetTrustee(BYTE on, BYTE) {
  // The server is told and the flag is set from the same test, so both agree that only 1 means on.
  Send(MakeTrustee(on == 1));
  m_cbTrustee = on == 1 ? 1 : 0;
}

void CGameController::OnQuit() {
  // The close message is posted, not sent, so the handler that called this finishes before the
  // window begins to close.
  if (CGameClientDlg* dlg = GetGameClientDlg(); dlg && dlg->GetSafeHwnd()) dlg->PostMessage(WM_CLOSE, 0, 0);
}

// ---- countdowns and window timers -----------------------------------------------------------

void CGameController::CountTimeOut(BYTE trusteeAt, bool reset) {
  // Missed plays and missed answers share one count. Two missed plays in a row take it from 0 to
  // 2, which starts trustee mode, and the reset then lets it count afresh.
  if (++m_cbTimeOutCount == trusteeAt) {
    Scene().StartTrustee();
    if (reset) m_cbTimeOutCount = 0;
  }
}

void CGameController::AutoPlay() {
  // Singles go before pairs, each in order of kind, so that pairs are broken last. With counts 2,
  // 0, 1 for the first three kinds, the third is played. Kinds with three or more are passed over
  // because PlayCard would refuse them, and the barred card likewise.
  for (BYTE wanted : {BYTE{1}, BYTE{2}}) {
    for (BYTE kind = 0; kind < KIND_COUNT; ++kind) {
      const BYTE card = CGameRules::IndexToCard(kind);
      if (m_cbCardIndex[kind] == wanted && card != m_cbBarredCard) {
        OnOutCard(card);
        return;
      }
    }
  }
  OnAddEightBlocks();
  m_cbBarredCard = BARRED_NONE;
  m_cbBarredBelow = m_cbBarredAbove = 0;
  if (auto request = MakeBarredCard(BARRED_NONE)) Send(*request);
}

void CGameController::AutoAnswer() {
  // A win is taken whenever the panel offers it; anything else that is offered is passed.
  OnOperate((Scene().m_OperatePanel.GetActionFlags() & ACTION_HU) ? ACTION_HU : ACTION_PASS);
}

bool CGameController::OnTimer(WORD chair, UINT timerId, UINT secondsLeft) {
  // Returns false exactly where it has dealt with the countdown by acting for the player, and true
  // where the countdown just goes on.
  CTableScene& scene = Scene();
  const bool watching = IsLookonMode();
  switch (timerId) {
    case IDI_START_GAME:
      if (secondsLeft <= 5) scene.PlayGameSound(SOUND_WARN);
      if (secondsLeft == 0) {
        OnStart();  // the player is made ready rather than sent away
        return false;
      }
      return true;
    case IDI_OUT_CARD:
      if (secondsLeft <= 5) scene.PlayGameSound(SOUND_WARN);
      // Only the player whose turn ran out acts; a watcher and the other seats see the same
      // countdown reach zero and do nothing.
      if (secondsLeft == 0 && IsMe(m_wCurrentUser) && !watching) {
        CountTimeOut(2, true);
        AutoPlay();
        return false;
      }
      // In trustee mode the card is played at the first tick and does not count as a missed turn.
      if (IsMe(m_wCurrentUser) && m_cbTrustee && secondsLeft != 0) {
        AutoPlay();
        return false;
      }
      return true;
    case IDI_OPERATE:
      if (!m_cbTrustee && secondsLeft <= 5) scene.PlayGameSound(SOUND_WARN);
      if (secondsLeft == 0 && !watching) {
        CountTimeOut(3, false);
        AutoAnswer();
        return false;
      }
      // A trustee answers once 14 seconds or fewer are left, which the one-second countdown from
      // OnOperateNotify meets at once. This is not counted as a missed answer.
      if (m_cbTrustee && secondsLeft <= 14) {
        AutoAnswer();
        return false;
      }
      return true;
    default: return true;
  }
}

void CGameController::OnWindowTimer(UINT timerId) {
  CGameClientDlg* dlg = GetGameClientDlg();
  if (timerId == IDI_CLEAR_ACTIONS) {
    // The timer is killed at its first tick, since it would otherwise keep firing and wipe the
    // banners of later actions.
    if (dlg && dlg->GetSafeHwnd()) dlg->KillTimer(IDI_CLEAR_ACTIONS);
    Scene().SetUserAction(NO_CHAIR, 0);
  } else if (timerId == IDI_HIDE_TIPS) {
    if (dlg && dlg->GetSafeHwnd()) dlg->KillTimer(IDI_HIDE_TIPS);
    Scene().ShowUpDownTip(0);
    Scene().ShowDownUpTip(0);
  }
}

}  // namespace tessik
