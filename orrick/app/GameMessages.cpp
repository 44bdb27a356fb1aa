// The character-card dialog's server message handlers, its countdowns and
// the automatic play.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "orrick/app/GameClientDlg.h"

namespace orrick {

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  // The reader fills one typed record, and the generic lambda lets overload resolution pick the
  // Handle for that type. Handlers index arrays by the record's chairs without testing them first,
  // so range checks on those chairs belong in the reader.
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

// ---- the player's hand ---------------------------------------------------------------------

void CGameClientDlg::TakeCard(BYTE card) {
  const BYTE index = CGameRules::CardToIndex(card);
  if (!IsValidIndex(index)) return;
  // The histogram holds at most four of a kind; a further copy leaves the count at 4. A card
  // without a valid index has already been turned away, so it reaches neither the histogram nor a
  // column.
  if (m_cbCardIndex[index] < 4) ++m_cbCardIndex[index];
  // The last column with room; with every column full the card is counted only.
  for (int i = kHandColumns - 1; i >= 0; --i) {
    CCardColumn& column = m_GameClientView.m_Columns[i];
    // The search runs from the right, so an empty last column is taken before a partly filled one
    // further left. If column 8 is full and column 7 has room, the card goes to column 7.
    if (column.GetCardCount() < CCardColumn::kMaxCards) {
      column.AddCard(card);
      break;
    }
  }
}

void CGameClientDlg::DropCard(BYTE card) {
  // This touches the histogram alone. Taking the card out of the columns is a separate step, done
  // by RemoveCardsFromHand or by the code that plays the card.
  const BYTE index = CGameRules::CardToIndex(card);
  if (IsValidIndex(index) && m_cbCardIndex[index] > 0) --m_cbCardIndex[index];
}

void CGameClientDlg::StartHand(std::int64_t rate, WORD banker, const BYTE* cards) {
  CGameClientView& view = m_GameClientView;
  // A watcher's table is emptied here, before the new values are stored, so that CleanTable cannot
  // wipe them. For a player just the automatic play is reset.
  if (IsLookonMode()) {
    CleanTable();
    KillGameTimer(IDI_START_GAME);
    Refresh();
  } else {
    ResetAutoPlay();
  }
  m_wBankerUser = banker;
  view.SetMultiplier(rate);
  // The banker holds one card more than the others. The counts must be set before the loop below,
  // which passes the player's count to CardsToHistogram as the number of cards to read.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) m_cbCardCount[chair] = chair == banker ? MAX_DEAL : MAX_DEAL - 1;
  DisableOutCard();
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  std::memset(m_cbCardIndex, 0, sizeof(m_cbCardIndex));
  std::fill(std::begin(m_cbWeaveCount), std::end(m_cbWeaveCount), BYTE{0});
  std::memset(m_WeaveItem, 0, sizeof(m_WeaveItem));
  // This is the starting count of the stock; the handler of tagSendCard lowers it by one for each
  // card drawn.
  view.SetStockCount(38);
  view.SetBankerUser(ViewSeat(banker));
  // The casts give both pointers the same type, which the braced list needs. The windows are
  // disabled as well as hidden, so whoever shows one again has to enable it too.
  for (CWnd* window : {static_cast<CWnd*>(&view.m_ScoreWindow), static_cast<CWnd*>(&view.m_HuWindow)}) {
    if (!window->GetSafeHwnd()) continue;
    window->ShowWindow(SW_HIDE);
    window->EnableWindow(FALSE);
  }
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (IsMe(chair)) {
      CGameRules::CardsToHistogram(cards, m_cbCardCount[chair], m_cbCardIndex);
      ArrangeHandColumns();
    } else if (COpponentHand* hand = view.OpponentHand(ViewSeat(chair))) {
      // The banker's extra card is shown as a drawn card beside the hand, so the hand itself has
      // MAX_DEAL - 1 cards for both opponents and the total still agrees with m_cbCardCount.
      hand->SetCardCount(MAX_DEAL - 1);
      hand->SetDrawnCard(chair == banker ? 1 : 0);
    }
  }
  if (IsLookonMode()) {
    // A watcher sees the player's seat afresh.
    view.m_DiscardCards[1].SetCards(nullptr, 0);
    view.SetDrawGame(0);
    view.SetUserAction(-1, 0);
    view.SetOutCardInfo(kNoSeat, 0);
    ShowSeatWeaves(GetMeChairID());
  }
}

// ---- messages ------------------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CGameClientView& view = m_GameClientView;
  SetGameStatus(GS_OPENING);
  StartHand(r.lRate, r.wBankerChair, r.cbCardData);
  // Phase 0 with no current chair marks the opening phase, in which chairs are asked in turn and
  // nobody may play a card. It ends in the handler of tagOpeningNotify.
  m_bPlayPhase = 0;
  m_wCurrentUser = INVALID_CHAIR;
  view.ShowGameType(0);
  const WORD me = GetMeChairID();
  // Only the asked player gets an offer, and the hu offer comes before the four-of-a-kind list.
  // Everyone else, watchers included, sees the waiting prompt and the countdown of the asked
  // chair.
  if (!IsLookonMode() && r.wTimerChair == me) {
    if (IsMe(m_wBankerUser) && (r.cbActionMask & ACT_HU)) {
      m_cbActionMask = r.cbActionMask;
      m_cbActionCard = 0;
      ShowHuOffer(r.HuOffer);
      ActiveGameFrame();
      SetGameTimer(me, IDI_OPERATE, kCountdownSeconds);
    } else if (r.cbActionMask & ACT_MAO) {
      m_cbActionMask = r.cbActionMask;
      m_cbActionCard = 0;
      ShowFourList();
      ActiveGameFrame();
      SetGameTimer(me, IDI_OPERATE, kCountdownSeconds);
    }
  } else {
    SetGameTimer(r.wTimerChair, IDI_OPERATE, kCountdownSeconds);
    view.SetPrompt(false, true);
  }
  Refresh();
  PlayEffect("GAME_START");
  return true;
}

// This start goes straight to play without an opening phase: the banker is the current chair at
// once and, if it is this player, may put out a card.
bool CGameClientDlg::Handle(const tagPlayStart& r) {
  CGameClientView& view = m_GameClientView;
  SetGameStatus(GS_PLAYING);
  StartHand(r.lRate, r.wBankerChair, r.cbCardData);
  m_wCurrentUser = r.wBankerChair;
  m_bPlayPhase = 1;
  view.SetGameType(m_dwGameType);
  view.ShowGameType(0);
  if (IsMe(m_wBankerUser) && !IsLookonMode()) {
    ActiveGameFrame();
    EnableOutCard();
    view.SetPrompt(true, false);
  } else {
    view.SetPrompt(false, true);
  }
  SetGameTimer(m_wCurrentUser, IDI_OPERATE, kCountdownSeconds);
  Refresh();
  PlayEffect("GAME_START");
  return true;
}

bool CGameClientDlg::Handle(const tagOpeningNotify& r) {
  CGameClientView& view = m_GameClientView;
  const WORD asked = r.wAskedChair;
  // The banker with an empty mask is the signal that nobody is left to ask. This test has to come
  // before the IsMe test, or a banker at this client would be treated as being asked for an
  // opening action.
  if (asked == m_wBankerUser && r.cbActionMask == 0) {
    // The opening phase is over: the banker plays.
    m_bPlayPhase = 1;
    m_wCurrentUser = m_wBankerUser;
    SetGameStatus(GS_PLAYING);
    SetGameTimer(m_wBankerUser, IDI_OPERATE, kCountdownSeconds);
    if (IsMe(m_wBankerUser) && !IsLookonMode()) {
      EnableOutCard();
      ActiveGameFrame();
      view.SetPrompt(true, false);
    } else {
      view.SetPrompt(false, true);
    }
  } else if (IsMe(asked)) {
    // A watcher leaves here without a prompt or countdown, since the offer is for the seated
    // player to answer.
    if (IsLookonMode()) return true;
    if (r.cbActionMask & ACT_HU) {
      ShowHuOffer(r.HuOffer);
      ActiveGameFrame();
      SetGameTimer(asked, IDI_OPERATE, kCountdownSeconds);
    } else if (r.cbActionMask & ACT_MAO) {
      m_cbActionMask = r.cbActionMask;
      view.SetPrompt(false, false);
      ShowFourList();
      ActiveGameFrame();
      SetGameTimer(asked, IDI_OPERATE, kCountdownSeconds);
    }
  } else if (IsValidChair(asked)) {
    view.SetPrompt(false, true);
    SetGameTimer(asked, IDI_OPERATE, kCountdownSeconds);
  }
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagOperateNotify& r) {
  // An empty mask means there is nothing to choose, so the prompts and the running countdown stay
  // as they are.
  if (IsLookonMode() || r.cbActionMask == 0) return true;
  CGameClientView& view = m_GameClientView;
  view.SetPrompt(false, false);
  m_cbActionMask = r.cbActionMask;
  m_cbActionCard = r.cbActionCard;
  // A hu offer is put first. If the mask also holds another claim, that bit stays in
  // m_cbActionMask together with the card, so the claim can still be offered later; without hu the
  // claim window gets all choices at once and both fields are cleared.
  if (m_cbActionMask & ACT_HU) {
    ShowHuOffer(r.HuOffer);
    m_cbActionMask &= static_cast<BYTE>(~ACT_HU);  // the rest waits for a pass
  } else {
    view.m_ClaimWindow.ShowClaimChoices(m_cbActionCard, m_cbActionMask);
    m_cbActionMask = m_cbActionCard = 0;
  }
  ActiveGameFrame();
  SetGameTimer(GetMeChairID(), IDI_OPERATE, kCountdownSeconds);
  return true;
}

bool CGameClientDlg::Handle(const tagOutCard& r) {
  CGameClientView& view = m_GameClientView;
  const WORD chair = r.wOutCardChair;
  m_wCurrentUser = INVALID_CHAIR;
  // The card is remembered and not yet laid among the discards. The next tagSendCard moves it
  // there, while a tagOperateResult forgets it because a chair has acted on it.
  m_wOutCardUser = chair;
  m_cbOutCardData = r.cbOutCard;
  // The count is a BYTE, so taking one from 0 would wrap round to 255.
  if (m_cbCardCount[chair] > 0) --m_cbCardCount[chair];
  if (IsMe(chair)) {
    // The histogram drops the card for player and watcher alike. The columns are changed here for
    // a watcher only, because a player's card leaves its column when it is played, as ActForPlayer
    // does before its request.
    DropCard(r.cbOutCard);
    if (IsLookonMode()) RemoveCardsFromHand(chair, &r.cbOutCard, 1);
    view.SetPrompt(false, true);
  } else if (COpponentHand* hand = view.OpponentHand(ViewSeat(chair))) {
    hand->SetDrawnCard(0);
  }
  view.SetUserAction(-1, 0);
  view.SetOutCardInfo(ViewSeat(chair), r.cbOutCard);
  VoiceFrom(chair);
  if (IsEnableSound()) PlayCardVoice(r.cbOutCard);
  return true;
}

bool CGameClientDlg::Handle(const tagSendCard& r) {
  CGameClientView& view = m_GameClientView;
  const WORD drawer = r.wCurrentChair;
  m_wCurrentUser = drawer;
  m_bNoOperate = r.cbNoOperate;
  // A draw means that the last played card was left on the table, so it now joins the discards of
  // the chair that played it. Clearing the fields keeps a second draw from adding it again.
  if (IsValidChair(m_wOutCardUser) && m_cbOutCardData != 0) {
    view.m_DiscardCards[ViewSeat(m_wOutCardUser)].AddCard(m_cbOutCardData);
    m_wOutCardUser = INVALID_CHAIR;
    m_cbOutCardData = 0;
    view.SetOutCardInfo(kNoSeat, 0);
  }
  if (IsLookonMode()) DisableOutCard();
  // The cap keeps the count within the largest hand at the end of a game, even if further draws
  // arrive.
  if (m_cbCardCount[drawer] < MAX_END_CARDS) ++m_cbCardCount[drawer];
  if (!IsMe(drawer)) {
    if (COpponentHand* hand = view.OpponentHand(ViewSeat(drawer))) hand->SetDrawnCard(1);
    view.SetPrompt(false, true);
  } else {
    TakeCard(r.cbCardData);
    ActiveGameFrame();
    view.SetPrompt(true, false);
    view.SetUserAction(-1, 0);
  }
  // The hidden marker must not be counted down as if it were a number, and a count of 0 must not
  // wrap to 255.
  if (view.m_cbStockCount != kStockHidden && view.m_cbStockCount > 0)
    view.SetStockCount(static_cast<BYTE>(view.m_cbStockCount - 1));
  // With this flag set the draw is only shown: playing is not enabled, nothing is offered and no
  // countdown starts.
  if (m_bNoOperate) {
    Refresh();
    return true;
  }
  if (!IsLookonMode() && IsMe(drawer)) {
    m_cbActionMask = r.cbActionMask;
    m_cbActionCard = 0;
    // Playing is enabled before the offers are looked at, so a player who declines one can still
    // put out a card. The hu offer wins over the four-of-a-kind list, whose bit then stays in the
    // mask.
    EnableOutCard();
    if (m_cbActionMask & ACT_HU) {
      ShowHuOffer(r.HuOffer);
      m_cbActionMask &= static_cast<BYTE>(~ACT_HU);
      ActiveGameFrame();
      SetGameTimer(drawer, IDI_OPERATE, kCountdownSeconds);
      return true;
    }
    if (m_cbActionMask & ACT_MAO) {
      ShowFourList();
      m_cbActionMask = m_cbActionCard = 0;
      ActiveGameFrame();
      SetGameTimer(drawer, IDI_OPERATE, kCountdownSeconds);
      return true;
    }
  }
  SetGameTimer(m_wCurrentUser, IDI_OPERATE, kCountdownSeconds);
  Refresh();
  return true;
}

// An extra card differs from a draw: the stock count is left alone, an opponent's card joins the
// hand instead of being shown as drawn, and afterwards it is nobody's turn.
bool CGameClientDlg::Handle(const tagExtraCard& r) {
  DisableOutCard();
  const WORD chair = r.wChair;
  if (m_cbCardCount[chair] < MAX_END_CARDS) ++m_cbCardCount[chair];
  if (IsMe(chair))
    TakeCard(r.cbCardData);
  else if (COpponentHand* hand = m_GameClientView.OpponentHand(ViewSeat(chair)))
    hand->AddCards(1);
  m_wCurrentUser = INVALID_CHAIR;
  Refresh();
  return true;
}

bool CGameClientDlg::ApplyWeave(const tagOperateResult& r) {
  const WORD chair = r.wOperateChair;
  const BYTE kind = r.cbWeaveKind;
  if (kind == 0) return true;
  tagWeaveItem weave{};
  weave.cbWeaveKind = kind;
  weave.cbCenterCard = r.cbCenterCard;
  weave.cbPublicCard = 1;
  weave.wOperateValue = r.wOperateValue;
  CGameRules::GetWeaveCards(kind, r.cbCenterCard, weave.cbCardData);
  // The count is read before AddWeave so that it names the slot the new weave takes; the view's
  // weave with the same index is then filled from that slot.
  const BYTE index = m_cbWeaveCount[chair];
  // A chair holds six weaves: a seventh is refused before anything changes.
  if (!CGameRules::AddWeave(m_WeaveItem[chair], m_cbWeaveCount[chair], weave)) return false;
  const WORD seat = ViewSeat(chair);
  if (seat < kViewSeats) {
    m_GameClientView.m_WeaveCards[seat][index].SetShown(1);
    m_GameClientView.m_WeaveCards[seat][index].SetWeave(m_WeaveItem[chair][index]);
  }
  BYTE cards[MAX_WEAVE_CARDS] = {};
  // The cards that leave the hand can differ from the cards of the weave, so the hand is reduced
  // by this list and not by weave.cbCardData.
  const BYTE n = CGameRules::GetHandCardsOfWeave(kind, r.cbCenterCard, cards);
  RemoveCardsFromHand(chair, cards, n);
  // The subtraction is done in int, so a count of 2 less 3 cards gives -1, which max turns into 0
  // before the cast.
  m_cbCardCount[chair] = static_cast<BYTE>(std::max(0, m_cbCardCount[chair] - n));
  // RemoveCardsFromHand leaves the histogram to its caller, so the player's counts are lowered
  // here.
  if (IsMe(chair))
    for (BYTE i = 0; i < n; ++i) DropCard(cards[i]);
  return true;
}

bool CGameClientDlg::Handle(const tagOpeningResult& r) {
  // The limit is tested before DisableOutCard, so a refused message leaves the player's right to
  // play as it was. Unlike tagOperateResult, this message gives nobody the turn and starts no
  // countdown.
  if (m_cbWeaveCount[r.wOperateChair] >= MAX_WEAVE && r.cbWeaveKind != 0) return false;
  DisableOutCard();
  if (!ApplyWeave(r)) return false;
  CGameClientView& view = m_GameClientView;
  view.SetUserAction(ViewSeat(r.wOperateChair), r.cbWeaveKind);
  VoiceFrom(r.wOperateChair);
  if (IsEnableSound()) PlayActionVoice(r.cbWeaveKind);
  UpdateSeatHuTotal(r.wOperateChair);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagOperateResult& r) {
  // This test must stay ahead of the changes below: the played card and the current chair would
  // otherwise be lost before ApplyWeave could refuse a seventh weave.
  if (m_cbWeaveCount[r.wOperateChair] >= MAX_WEAVE && r.cbWeaveKind != 0) return false;
  CGameClientView& view = m_GameClientView;
  if (IsLookonMode()) DisableOutCard();
  // Forgetting the played card keeps the next draw from laying it among the discards. The acting
  // chair then has the turn without drawing, which is why playing is enabled for it below.
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  m_wCurrentUser = r.wOperateChair;
  ApplyWeave(r);
  view.SetOutCardInfo(kNoSeat, 0);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  if (IsMe(m_wCurrentUser) && !IsLookonMode()) {
    EnableOutCard();
    ActiveGameFrame();
    view.SetPrompt(true, false);
  } else {
    view.SetPrompt(false, true);
  }
  view.SetUserAction(ViewSeat(r.wOperateChair), r.cbWeaveKind);
  VoiceFrom(r.wOperateChair);
  if (IsEnableSound()) PlayActionVoice(r.cbWeaveKind);
  // The total is worked out after ApplyWeave, so the new weave is counted.
  UpdateSeatHuTotal(r.wOperateChair);
  if (IsValidChair(m_wCurrentUser)) SetGameTimer(m_wCurrentUser, IDI_OPERATE, kCountdownSeconds);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CGameClientView& view = m_GameClientView;
  if (!IsLookonMode()) {
    m_bAutoPlay = 0;
    view.SetAutoPlayButton(true, false, 0);
  }
  KillGameTimer(IDI_SCENE_TURN);
  KillGameTimer(IDI_OPERATE);
  m_cbActionMask = 0;
  m_wBankerUser = INVALID_CHAIR;
  view.SetPrompt(false, false);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  // The opponents' cards are laid open. The player's own seat is skipped, since its cards are
  // already in the columns.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (COpponentHand* hand = view.OpponentHand(ViewSeat(chair)); hand != nullptr && !IsMe(chair))
      hand->SetCards(r.cbCardData[chair], r.cbCardCount[chair]);

  tagScoreInfo info{};
  // Both result branches need these fields, so they share the lambda. A chair without user data
  // keeps the empty name from the zeroed record.
  const auto fillNames = [&] {
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
      if (const tagUserData* user = GetUserData(chair))
        std::memcpy(info.szName[chair], user->szName, sizeof(info.szName[chair]));
    std::memcpy(info.lScore, r.lGameScore, sizeof(info.lScore));
    info.lTax = r.lGameTax;
    info.wWinner = r.wWinChair;
    info.wProvideUser = r.wProvideChair;
  };
  // End kinds 1 and 2 show names and scores without a winning layout. Kind 0 is a draw when the
  // winner is no valid chair, and otherwise a win with its layout.
  if (r.cbEndKind == 1 || r.cbEndKind == 2) {
    fillNames();
    info.cbFirstByte = 0;
    view.m_ScoreWindow.ShowResult(info, 1);
  } else if (r.cbEndKind == 0 && !IsValidChair(r.wWinChair)) {
    view.SetDrawGame(1);
  } else if (r.cbEndKind == 0) {
    const WORD winner = r.wWinChair;
    const tagHuOffer& layout = r.HuOffer;
    // The winner's weaves are replaced as a whole by the layout the server sent, all MAX_WEAVE of
    // them, so cards that were still in the hand also show as weaves in the result.
    m_cbWeaveCount[winner] = MAX_WEAVE;
    for (int i = 0; i < MAX_WEAVE; ++i) {
      tagWeaveItem& weave = m_WeaveItem[winner][i];
      weave = tagWeaveItem{};
      weave.cbWeaveKind = layout.cbWeaveKind[i];
      weave.cbCenterCard = layout.cbWeaveIndex[i];
      weave.cbCardCount = CGameRules::BuildWeaveCards(layout.cbWeaveKind[i], layout.cbWeaveIndex[i], weave.cbCardData);
      info.WeaveItems[i] = weave;
    }
    info.cbWeaveCount = MAX_WEAVE;
    info.cbPairCards[0] = CGameRules::IndexToCard(layout.cbPairIndex[0]);
    info.cbPairCards[1] = CGameRules::IndexToCard(layout.cbPairIndex[1]);
    info.wHuCount = layout.wHuCount;
    info.cbScore = layout.cbScore;
    fillNames();
    info.cbFirstByte = r.cbEndByte;
    view.m_ScoreWindow.ShowResult(info, 1);
  }

  const WORD me = GetMeChairID();
  // The score array is read only for a valid chair; without one the score counts as 0, which leads
  // to the plain end sound.
  const std::int64_t myScore = IsValidChair(me) ? r.lGameScore[me] : 0;
  if (myScore > 0) {
    VoiceFrom(me);
    PlayActionVoice(ACT_HU);
  } else if (myScore < 0 && r.wProvideChair == me && IsValidChair(r.wWinChair)) {
    VoiceFrom(r.wWinChair);
    PlaySoundFile(VoiceFile("你放铳达"));
  } else {
    PlayEffect(myScore < 0 ? "GAME_LOST" : "GAME_END");
  }

  zipai::InsertHandScores(*this, " 本局结束，成绩统计：", r.lGameScore);

  if (!IsLookonMode()) {
    // A match table asks for a new seat at once. Elsewhere the start button returns with a
    // countdown, and letting that run out closes the client in OnSeatTimer.
    if (IsMatchTable()) {
      SendSwitchTable(nullptr, 0);
    } else {
      view.m_btStart.ShowWindow(SW_SHOW);
      SetGameTimer(me, IDI_START_GAME, kCountdownSeconds);
    }
  }
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagGameType& r) {
  m_dwGameType = r.dwGameType;
  // Type 0 is stored but not passed to the view, which keeps the type it had.
  if (m_dwGameType != 0) m_GameClientView.SetGameType(m_dwGameType);
  // The banker's client starts by itself when the flag is 1, so no second click on the start
  // button is needed.
  if (IsMe(m_wBankerUser) && r.wStartFlag == 1) OnStart();
  m_GameClientView.ShowGameType(1);
  return true;
}

bool CGameClientDlg::Handle(const tagTypeChoice& r) {
  CGameClientView& view = m_GameClientView;
  // All clients note the chair as banker, but only the seated player who has to choose gets the
  // buttons. The start button is hidden until then, since the type comes first.
  m_wBankerUser = r.wChair;
  if (r.wChooseFlag == 1 && IsMe(r.wChair) && !IsLookonMode()) {
    for (CSkinButton* button : {&view.m_btTypeA, &view.m_btTypeB}) {
      button->ShowWindow(SW_SHOW);
      button->EnableWindow(TRUE);
    }
    view.m_btStart.ShowWindow(SW_HIDE);
    view.ShowChooseTypePrompt(1);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagBanker& r) {
  m_wBankerUser = r.wBankerChair;
  // An invalid chair is not passed to ViewSeat; kNoSeat takes the banker's flag off the table.
  m_GameClientView.SetBankerUser(IsValidChair(m_wBankerUser) ? ViewSeat(m_wBankerUser) : kNoSeat);
  return true;
}

// ---- countdowns ----------------------------------------------------------------------------

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  if (timerId == IDI_START_GAME) {
    if (secondsLeft == 0) {
      // Only the player's own start countdown closes the client.
      if (!IsLookonMode() && IsMe(chair)) PostMessage(WM_CLOSE, 0, 0);
      return false;
    }
    if (secondsLeft <= 5) PlayEffect("GAME_WARN");
    return true;
  }
  if (timerId != IDI_OPERATE) return false;
  // With automatic play on, the action is taken on the first tick and does not wait for 0. Ticks
  // of other chairs get here too, so ActForPlayer compares the chair itself.
  if (!IsLookonMode() && (secondsLeft == 0 || m_bAutoPlay)) {
    ActForPlayer(chair, secondsLeft);
    return true;
  }
  if (secondsLeft <= 3 && IsMe(chair) && !IsLookonMode()) PlayEffect("GAME_WARN");
  return true;
}

void CGameClientDlg::ActForPlayer(WORD chair, UINT secondsLeft) {
  CGameClientView& view = m_GameClientView;
  const WORD me = GetMeChairID();
  // Going through the button's own command keeps picture, state and dialog together, as if the
  // player had clicked it. The m_bAutoPlay test matters because a second click would switch it off
  // again.
  if (secondsLeft == 0 && !m_bAutoPlay && m_wCurrentUser == me) {
    // The first time-out of the player's own turn switches automatic play on.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUTO_PLAY, BN_CLICKED),
                     reinterpret_cast<LPARAM>(view.m_btAutoPlay.GetSafeHwnd()));
  }
  if (m_bPlayPhase == 0 && m_wCurrentUser == me) OnOperate(0, 0);
  if (chair == me) {
    if (m_wCurrentUser == me) {
      // Both copies of the flag are cleared, since OnDragDrop copies the view's over the drag's.
      // Clearing just one could let an unfinished drag go on after the card is played.
      view.m_cbDragFlag = 0;
      view.m_ColumnDrag.m_cbDragFlag = 0;
      BYTE card = 0;
      // The card played is the last one of the rightmost column that holds any. With column 8
      // empty and three cards in column 7, it is row 2 of column 7, and it leaves the column
      // before the request goes out.
      for (int i = kHandColumns - 1; i >= 0; --i) {
        CCardColumn& column = view.m_Columns[i];
        if (column.GetCardCount() == 0) continue;
        const BYTE row = static_cast<BYTE>(column.GetCardCount() - 1);
        card = column.GetCard(row);
        column.RemoveCardAt(row);
        break;
      }
      OnOutCard(card);
    } else {
      // The countdown is the player's but the turn is not, so a claim is waiting for an answer;
      // action 0 with card 0 passes it.
      OnOperate(0, 0);
    }
  }
  DisableOutCard();
}

}  // namespace orrick
