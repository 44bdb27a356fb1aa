// Quenbry's server message handlers and the follow-up after the player's
// own operation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "quenbry/app/GameClientDlg.h"
#include "win/textcodec.h"

namespace quenbry {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

std::uint8_t IndexOf(BYTE card) { return CGameRules::CardToIndex(card); }

// The lower and higher partner cards of a card; false for no card.
bool Partners(BYTE card, BYTE& lower, BYTE& higher) {
  // False leaves lower and higher untouched, so a caller that set them to 0 still reads 0 when the
  // card has no partners.
  std::uint8_t l = 0, h = 0;
  if (CGameRules::GetSentencePartners(IndexOf(card), l, h) > 2) return false;
  lower = CGameRules::IndexToCard(l);
  higher = CGameRules::IndexToCard(h);
  return true;
}

// Drops the high four bits, so 0x05 and 0x15 compare equal. Weaves are matched by this value when
// the cards in them need not be identical.
BYTE ValueOf(BYTE card) { return card & 0x0F; }

// Counts non-zero bytes wherever they stand, so 5, 0, 7 gives 2. Gaps must be closed first if the
// result is to serve as a length.
BYTE CountCards(const BYTE* cards, int n) {
  return static_cast<BYTE>(std::count_if(cards, cards + n, [](BYTE c) { return c != 0; }));
}

}  // namespace

// The record's type picks the Handle overload. The hand's own chair is refreshed before each
// handler runs, because the handlers go on to ask m_Hand for options that depend on the seat.
bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) {
    m_Hand.m_wMeChairID = GetMeChairID();
    return Handle(r);
  });
}

// Sends the start choices through OnOperate from the last to the first. The count is capped at
// MAX_KUA_CHOICES, and a count of 0 starts i at -1, so nothing is sent.
void CGameClientDlg::AnswerStartOption() {
  for (int i = std::min<int>(m_StartOption.cbChoiceCount, MAX_KUA_CHOICES) - 1; i >= 0; --i)
    OnOperate(m_StartOption.wActionCode[i], m_StartOption.cbActionCard[i]);
}

// ---- the deal and the play start ----------------------------------------------------------

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = GetMeChairID();
  const bool watching = IsLookonMode();
  // 1-2. A fresh hand.
  ResetGameClient();
  // Set again because ResetGameClient has just run; the value was read before the reset.
  m_Hand.m_wMeChairID = me;
  SetGameStatus(GS_PLAYING);
  m_wBankerUser = m_wCurrentUser = r.wBankerChair;
  m_bPlayPhase = 0;
  view.SetMultiplier(r.lRate);
  // The banker starts with MAX_DEAL cards and the other chairs with one fewer. Our own count also
  // decides how many bytes of r.cbCardData go into the histogram below.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_cbCardCount[chair] = chair == m_wBankerUser ? MAX_DEAL : MAX_DEAL - 1;
  DisableCardPlay();
  view.SetOutCardInfo(kNoSeat, 0);
  for (CWnd* window : {static_cast<CWnd*>(&view.m_ScoreWindow), static_cast<CWnd*>(&view.m_HuWindow)}) {
    // The handler can run before these windows exist, and then there is nothing to hide.
    if (!window->GetSafeHwnd()) continue;
    window->ShowWindow(SW_HIDE);
    window->EnableWindow(FALSE);
  }
  view.ShowGameType(0);
  view.SetDrawGame(0);
  // 3. Every seat emptied.
  for (int k = 0; k < kViewSeats; ++k) {
    view.m_DiscardCards[k].SetCards(nullptr, 0);
    view.m_TurnedCards[k].SetCards(nullptr, 0);
    for (CWeaveCards& weave : view.m_WeaveCards[k]) weave.SetWeave(tagWeaveItem{});
  }
  view.SetHuCount(kNoSeat, 0);
  view.SetTurnedCardUser(kNoSeat);
  view.SetTurnedCard(0, 0);
  // Each tagSendCard takes one off this number.
  view.SetStockCount(32);
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  // 4. The hands: 21 shown for another seat, the banker's too.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (IsMe(chair)) {
      CGameRules::CardsToHistogram(r.cbCardData, m_cbCardCount[chair], CardIndex());
      ArrangeHandColumns();
    } else if (COpponentHand* hand = view.OpponentHand(ViewSeat(chair))) {
      hand->SetCardCount(MAX_DEAL - 1);
    }
  }
  // 5. A watcher sees the player's seat afresh.
  if (watching) {
    view.SetUserAction(kNoSeat, 0);
    view.SetOutCardInfo(kNoSeat, 0);
  }
  // 6. The banker may play at once.
  const bool banker = IsMe(m_wBankerUser) && !watching;
  // A banker with no action on offer can play right away. With a non-zero mask the decision is
  // left to step 7, which may have to answer an offer first.
  if (banker) {
    ActiveGameFrame();
    if (r.cbActionMask == 0) {
      EnableCardPlay();
      view.SetPrompt(true, false);
    }
  } else {
    view.SetPrompt(false, true);
  }
  // 7. The countdown and the opening offer.
  const WORD timer = r.wCurrentChair;
  // A watcher, or a player who is not the one being timed, just sees the other seat's countdown. A
  // chair outside the table starts no timer.
  if (watching || !IsMe(timer)) {
    if (timer < GAME_PLAYER) SetGameTimer(timer, IDI_OTHER, kCountdownSeconds);
    view.SetPrompt(false, true);
  } else if (banker && (r.cbActionMask & ACT_HU)) {
    // The offer comes from the dealt hand and not from a played card, so the action card is 0.
    m_cbActionCard = 0;
    m_wActionMask = r.cbActionMask;
    ShowHuOffer(r.cbHuCards, r.cbHuCount, r.cbHuScore);
    ActiveGameFrame();
    SetGameTimer(me, IDI_OPERATE, kCountdownSeconds);
  } else if (r.cbActionMask < ACT_KUA) {
    SetGameTimer(me, IDI_OUT_CARD, kCountdownSeconds);
  } else {
    m_cbActionCard = 0;
    m_wActionMask = r.cbActionMask;
    // AnalyseStartHand fills m_StartOption, and AnswerStartOption then sends its choices at once,
    // without asking the player. The option has to be filled before it is answered, and it is
    // searched again just below.
    m_Hand.AnalyseStartHand(m_StartOption);
    AnswerStartOption();
    EnableCardPlay();
    view.SetPrompt(true, false);
    // Looks for a plain ACT_KUA among the choices just sent. If there is one, card play is locked
    // again and the short IDI_DECLARED pause runs; otherwise the normal play countdown starts.
    const auto plain = std::find(m_StartOption.wActionCode, m_StartOption.wActionCode + m_StartOption.cbChoiceCount,
                                 ACT_KUA);
    if (plain != m_StartOption.wActionCode + m_StartOption.cbChoiceCount) {
      DisableCardPlay();
      view.SetPrompt(false, true);
      SetGameTimer(me, IDI_DECLARED, kDeclaredPause);
    } else {
      SetGameTimer(me, IDI_OUT_CARD, kCountdownSeconds);
    }
  }
  // 8.
  PlayEffect("GAME_START");
  view.SetTrusteeImage(IDB_TRUSTEE_ON);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagPlayStart& r) {
  SetGameStatus(GS_PLAYING);
  // The deal message sets this to 0, so the flag tells the time before this message from the time
  // after it.
  m_bPlayPhase = 1;
  m_wCurrentUser = r.wCurrentChair;
  m_wGameType = r.wGameType;
  m_GameClientView.SetGameType(m_wGameType);
  m_GameClientView.ShowGameType(0);
  Refresh();
  return true;
}

// ---- offers and plays -----------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagOperateNotify& r) {
  // Leaves before the prompts, the stored mask and the timer are touched, so an empty offer does
  // not disturb an earlier one.
  if (IsLookonMode() || r.cbActionMask == 0) return true;
  CGameClientView& view = m_GameClientView;
  CClaimWindow& claim = view.m_ClaimWindow;
  view.SetPrompt(false, false);
  view.SetPassPrompt(0);
  m_wActionMask = r.cbActionMask;
  m_cbActionCard = r.cbActionCard;
  const BYTE card = r.cbActionCard;
  // The tests run in order of precedence and one branch alone shows its choices, so an offer with
  // several bits set appears under the first test that fits.
  if (m_wActionMask & ACT_HU) {
    ShowHuOffer(r.cbHuCards, r.cbHuCount, r.cbHuScore);
    // Done after the offer is shown, and it clears a single bit: a mask of 0x43 is kept as 0x03,
    // so the other actions can still be answered.
    m_wActionMask &= static_cast<std::uint16_t>(~0x40);
  } else if (card == 0) {
    // Without a card there is nothing to build options around, so the general choices are shown
    // from the mask alone.
    claim.ShowClaimChoices(0, m_wActionMask);
  } else if (m_wActionMask & 0xF0) {
    tagKuaOption option{};
    // The second builder is tried when the first reports 0 options. The Zhao and Chi branches
    // below use the same fallback.
    if (m_Hand.BuildKuaOption(option, card) == 0) m_Hand.BuildKuaOptionOnDui(option, card);
    claim.ShowKuaOption(option);
  } else if (m_wActionMask & ACT_ZHAO) {
    if (m_Hand.BuildZhaoOption(m_ZhaoOption, card) == 0) m_Hand.BuildZhaoOptionOnDui(m_ZhaoOption, card);
    claim.ShowZhaoOption(m_ZhaoOption);
  } else if (m_wActionMask & ACT_CHI) {
    if (m_Hand.BuildChiOption(m_ChiOption, card) == 0) m_Hand.BuildChiOptionFromHand(m_ChiOption, card);
    claim.ShowChiOption(m_ChiOption);
  } else {
    claim.ShowClaimChoices(card, m_wActionMask);
  }
  ActiveGameFrame();
  SetGameTimer(GetMeChairID(), IDI_OPERATE, kCountdownSeconds);
  return true;
}

bool CGameClientDlg::Handle(const tagOutCard& r) {
  CGameClientView& view = m_GameClientView;
  // The play ends whichever countdown was running, ours or another seat's.
  for (UINT id : {IDI_OUT_CARD, IDI_OPERATE, IDI_OTHER}) KillGameTimer(id);
  const WORD chair = r.wOutCardChair;
  m_wCurrentUser = INVALID_CHAIR;
  // The chair and card are remembered while the card lies on the table. tagOutToStrip later moves
  // it to the discards from these two fields, and tagOperateResult clears them when an operation
  // takes over.
  m_wOutCardUser = chair;
  m_cbOutCardData = r.cbOutCard;
  // The test keeps the byte from wrapping from 0 to 255.
  if (m_cbCardCount[chair] > 0) --m_cbCardCount[chair];
  if (IsMe(chair)) {
    DropCard(r.cbOutCard);
    // For a watcher the card is also taken out of the shown columns. The loop stops at the first
    // column that gives one up, so a second copy of the same card stays.
    if (IsLookonMode())
      for (CHandColumn& column : view.m_Columns)
        if (column.RemoveCard(r.cbOutCard)) break;
    view.SetPrompt(false, true);
  } else if (COpponentHand* hand = view.OpponentHand(ViewSeat(chair))) {
    if (hand->m_cbCardCount > 0) hand->SetCardCount(static_cast<BYTE>(hand->m_cbCardCount - 1));
  }
  view.SetUserAction(kNoSeat, 0);
  HideWindows();
  if (view.m_ScoreWindow.GetSafeHwnd()) view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.SetOutCardInfo(ViewSeat(chair), r.cbOutCard);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagSendCard& r) {
  CGameClientView& view = m_GameClientView;
  KillGameTimer(IDI_OTHER);
  const WORD chair = r.wCurrentChair;
  m_wCurrentUser = chair;
  // Non-zero keeps the action mark, the Hu window and the score window on screen; the block
  // further down hides them when this is 0.
  m_bNoOperate = r.cbKeepWindows;
  DisableCardPlay();
  // Our turn opens with the pass prompt and the IDI_PASS timer while card play stays disabled. The
  // tagOwnTurn handler is what enables play and starts the play countdown.
  if (IsMe(chair)) {
    ActiveGameFrame();
    view.SetPassPrompt(1);
    view.SetPrompt(false, false);
    SetGameTimer(chair, IDI_PASS, kCountdownSeconds);
    if (!IsLookonMode() && view.m_btPass.GetSafeHwnd()) view.m_btPass.ShowWindow(SW_SHOW);
  } else {
    view.SetPrompt(false, true);
    if (chair < GAME_PLAYER) SetGameTimer(chair, IDI_OTHER, kCountdownSeconds);
  }
  // kStockHidden marks a stock that is not shown and must not be counted down. The second test
  // stops a count of 0 from wrapping to 255.
  if (view.m_cbStockCount != kStockHidden && view.m_cbStockCount > 0)
    view.SetStockCount(static_cast<BYTE>(view.m_cbStockCount - 1));
  if (m_bNoOperate == 0) {
    if (chair < GAME_PLAYER) {
      view.SetUserAction(kNoSeat, 0);
      if (view.m_HuWindow.GetSafeHwnd()) view.m_HuWindow.ShowWindow(SW_HIDE);
    }
    if (view.m_ScoreWindow.GetSafeHwnd()) view.m_ScoreWindow.ShowWindow(SW_HIDE);
  }
  Refresh();
  return true;
}

// ---- operations ---------------------------------------------------------------------------------

bool CGameClientDlg::ApplyOperation(const tagOperateResult& r, bool* joined) {
  // Applies one non-zero operation to the seat's weaves. The flags are tested in a fixed order and
  // the first one set decides; with none set a new weave is added. Each branch collects in lost
  // the cards the hand gives up, and the shared end redraws and removes them. If a flagged branch
  // finds no matching weave, the weaves and the hand stay as they are and the result is still
  // true; false means AddWeave refused.
  const WORD c = r.wOperateChair;
  const std::uint16_t action = r.wOperateCode;
  const BYTE card = r.cbOperateCard;
  const std::uint8_t cardIndex = IndexOf(card);
  tagWeaveItem* weaves = Weaves(c);
  // A reference, so when AddWeave changes the seat's count, the later steps and the helpers below
  // see the new value.
  BYTE& count = WeaveCount(c);
  BYTE lower = 0, higher = 0;
  // The result can be ignored because both cards start at 0.
  Partners(card, lower, higher);
  bool reload = false;
  // Gives the index of the first matching weave or -1, and looks at no more than MAX_WEAVE slots
  // whatever the count says.
  const auto find = [&](auto&& fits) -> int {
    for (int i = 0; i < std::min<int>(count, MAX_WEAVE); ++i)
      if (fits(weaves[i])) return i;
    return -1;
  };
  // The partners an action adds to a four, in their places from 5 on.
  const auto addPartners = [&](tagWeaveItem& w, std::uint16_t kind, BYTE* lost, int* nLost) {
    // Slots are filled without gaps. ACT_KUA_LOW puts lower in slot 4 and ACT_KUA_HIGH puts higher
    // in that same slot, for a count of 5; ACT_KUA_FULL fills slots 4 and 5, for 6. A plain kind
    // leaves 4. Each partner added is also recorded as lost by the hand.
    int at = 4;
    if (kind == ACT_KUA_LOW || kind == ACT_KUA_FULL) lost[(*nLost)++] = w.cbCardData[at++] = lower;
    if (kind == ACT_KUA_HIGH || kind == ACT_KUA_FULL) lost[(*nLost)++] = w.cbCardData[at++] = higher;
    w.cbCardCount = static_cast<std::uint8_t>(at);
  };
  // Clears the whole array first, so no card of the weave's earlier form is left behind the four.
  const auto fillFour = [&](tagWeaveItem& w) {
    std::memset(w.cbCardData, 0, sizeof(w.cbCardData));
    std::fill(w.cbCardData, w.cbCardData + 4, card);
    w.cbCardCount = 4;
  };
  // The nest merge is tried when the first merge fails. True means the list of weaves may have
  // changed beyond this slot, so the caller has to redraw the whole seat.
  const auto mergeFour = [&](int at) {
    return CGameRules::MergeKuaWeaves(weaves, count, static_cast<std::uint8_t>(at), cardIndex) ||
           CGameRules::MergeNest(weaves, count, static_cast<std::uint8_t>(at), cardIndex);
  };
  BYTE lost[MAX_WEAVE_CARDS] = {};
  int nLost = 0;

  if (r.cbYakouToFull || r.cbYakouToZhao) {
    const int i = find([&](const tagWeaveItem& w) { return w.wWeaveKind == ACT_CHI && ValueOf(w.cbCenterCard) == ValueOf(card); });
    if (i >= 0) {
      tagWeaveItem& w = weaves[i];
      // These two must be saved before fillFour wipes them. With card 0x05 and a weave that begins
      // 0x15, 0x25, the result is four 0x05 followed by 0x15 and 0x25, six cards in all.
      const BYTE two[2] = {w.cbCardData[0], w.cbCardData[1]};
      fillFour(w);
      w.cbCardData[4] = two[0];
      w.cbCardData[5] = two[1];
      w.cbCardCount = 6;
      w.wWeaveKind = r.cbYakouToFull ? ACT_KUA_FULL : ACT_ZHAO;
      w.cbCenterCard = card;
      w.cbConcealFlags = r.cbYakouToFull ? CONCEAL_OWN : CONCEAL_NONE;
      // The hand is charged for three copies of the card; the two saved cards were already on the
      // table.
      std::fill(lost, lost + 3, card);
      nLost = 3;
      ShowWeave(c, i);
    }
  } else if (r.cbUpgradeDui) {
    const int i = find([&](const tagWeaveItem& w) { return w.wWeaveKind == ACT_DUI && w.cbCenterCard == card; });
    if (i >= 0) {
      tagWeaveItem& w = weaves[i];
      fillFour(w);
      w.wWeaveKind = action;
      w.cbConcealFlags = CONCEAL_ON_DUI;
      // Only the partners go into lost; turning the pair into a four takes nothing from the hand
      // here.
      addPartners(w, action, lost, &nLost);
      std::uint8_t yakou = 0;
      // The search has to come before the join, which can rearrange the weaves. When a yakou is
      // found the seat is reloaded even if no join was made, and mergeFour is skipped.
      const bool found = m_Hand.FindPartnerYakou(c, card, yakou);
      if (found && action == ACT_KUA)
        *joined = CGameRules::JoinYakouToKua(weaves, count, static_cast<std::uint8_t>(i), yakou, cardIndex);
      reload = found || mergeFour(i);
      if (!reload) ShowWeave(c, i);
    }
  } else if (r.cbAddPartner) {
    const int i = find([&](const tagWeaveItem& w) { return w.wWeaveKind == ACT_KUA && w.cbCenterCard == card; });
    if (i >= 0) {
      tagWeaveItem& w = weaves[i];
      // An action other than the low or high one counts as completing both sides.
      const std::uint16_t kind = action == ACT_KUA_LOW || action == ACT_KUA_HIGH ? action : ACT_KUA_FULL;
      w.wWeaveKind = kind;
      addPartners(w, kind, lost, &nLost);
      // A full weave already has both partners, so a merge is tried for the one-sided kinds.
      if (kind != ACT_KUA_FULL) reload = CGameRules::MergeKuaWeaves(weaves, count, static_cast<std::uint8_t>(i), cardIndex);
      if (!reload) ShowWeave(c, i);
    }
  } else if (r.cbDuiToZhao) {
    const int i = find([&](const tagWeaveItem& w) { return w.wWeaveKind == ACT_DUI && w.cbCenterCard == card; });
    if (i >= 0) {
      tagWeaveItem& w = weaves[i];
      fillFour(w);
      w.wWeaveKind = ACT_ZHAO;
      w.cbConcealFlags = 0;
      // Appends the server's non-zero extras behind the four. Extras of 0 and 0x15 put 0x15 in
      // slot 4, make the count 5 and cost the hand one card.
      for (BYTE extra : r.cbExtraCard)
        if (extra != 0) lost[nLost++] = w.cbCardData[w.cbCardCount++] = extra;
      // A four that got no extras may take its partners from a yakou on the table. If none is
      // found, the ordinary merges are tried; both paths decide whether the whole seat is redrawn.
      if (nLost == 0) {
        std::uint8_t yakou = 0;
        if (m_Hand.FindPartnerYakou(c, card, yakou))
          reload = *joined = CGameRules::JoinYakouToKua(weaves, count, static_cast<std::uint8_t>(i), yakou, cardIndex);
        else
          reload = mergeFour(i);
      }
      if (!reload) ShowWeave(c, i);
    }
  } else if (r.cbComplete) {
    const auto sameValue = [&](const tagWeaveItem& w, int n) {
      for (int k = 0; k < n; ++k)
        if (ValueOf(w.cbCardData[k]) != ValueOf(card)) return false;
      return true;
    };
    // Finds a weave that lacks just this card: a two-card Chi, or a four with one partner, all of
    // the card's value. Slots 0 and 4 are enough to test the five-card form because slots 0 to 3
    // hold the same card. For card 0x05, four 0x15 and a 0x25 fit; four 0x05 and a 0x15 do not.
    const int i = find([&](const tagWeaveItem& w) {
      if (w.wWeaveKind == ACT_CHI && w.cbCardCount == 2)
        return sameValue(w, 2) && w.cbCardData[0] != card && w.cbCardData[1] != card;
      if ((IsKuaKind(w.wWeaveKind) || w.wWeaveKind == ACT_ZHAO) && w.cbCardCount == 5)
        return sameValue(w, 5) && w.cbCardData[0] != card && w.cbCardData[4] != card;
      return false;
    });
    if (i >= 0) {
      tagWeaveItem& w = weaves[i];
      if (w.wWeaveKind == ACT_CHI) {
        w.cbCenterCard = card;
        w.cbConcealFlags = 0;
        w.cbCardCount = 3;
      } else {
        // ACT_ZHAO keeps its kind; the other fours become full now that both partners are there.
        if (w.wWeaveKind != ACT_ZHAO) w.wWeaveKind = ACT_KUA_FULL;
        w.cbCardCount = 6;
      }
      // The cards are replaced as a whole by the server's list, which sets their order. Nothing is
      // put into lost here, so the completing card is not taken from the hand.
      std::memset(w.cbCardData, 0, sizeof(w.cbCardData));
      std::memcpy(w.cbCardData, r.cbWeaveCards, std::min<int>(w.cbCardCount, sizeof(r.cbWeaveCards)));
      ShowWeave(c, i);
    }
  } else {
    tagWeaveItem w{};
    w.cbPublicCard = 1;
    w.cbCenterCard = card;
    w.wWeaveKind = action;
    w.wProvideUser = r.wProvideChair;
    // From ACT_KUA up a new weave is marked as the seat's own. A pair gets the same mark when the
    // seat provided the card itself, and m_bShaoVoice then stays set until the handler has played
    // the action's voice.
    if (action >= ACT_KUA) {
      w.cbConcealFlags = CONCEAL_OWN;
    } else if (action == ACT_DUI && r.wProvideChair == c) {
      w.cbConcealFlags = CONCEAL_OWN;
      m_bShaoVoice = 1;
    }
    CGameRules::BuildWeaveCards(action, card, w.cbCardData);
    if (action == ACT_ZHAO) {
      // Either extra may be 0, which can leave a hole that is closed below.
      w.cbCardData[4] = r.cbExtraCard[0];
      w.cbCardData[5] = r.cbExtraCard[1];
    } else if (action == ACT_CHI) {
      std::memcpy(w.cbCardData, r.cbWeaveCards, 3);
    }
    // Close up the zeros, so the count covers the cards.
    std::stable_partition(w.cbCardData, w.cbCardData + MAX_WEAVE_CARDS, [](BYTE b) { return b != 0; });
    // Four cards followed by 0 and 0x15 have become five cards in slots 0 to 4, so the count is 5.
    w.cbCardCount = CountCards(w.cbCardData, MAX_WEAVE_CARDS);
    if (!CGameRules::AddWeave(weaves, count, w)) return false;
    const int at = count - 1;
    ShowWeave(c, at);
    BYTE fromHand[MAX_WEAVE_CARDS];
    // CountHandCards works on a copy: what it leaves there is what the hand gives up, while the
    // weave keeps its full list.
    std::memcpy(fromHand, w.cbCardData, sizeof(fromHand));
    CGameRules::CountHandCards(action, card, fromHand, m_cbActionCard);
    for (BYTE b : fromHand)
      if (b != 0) lost[nLost++] = b;
    bool completed = false;
    if (action == ACT_CHI) completed = CGameRules::CompleteKuaWithYakou(weaves, count, static_cast<std::uint8_t>(at), cardIndex);
    bool merged = false;
    // The index is limited to the last weave because an earlier step can shorten the list. A
    // completed yakou skips this merge, but the nest merge is still tried after it.
    if (!completed) merged = CGameRules::MergeKuaWeaves(weaves, count, static_cast<std::uint8_t>(std::min<int>(at, count - 1)), cardIndex);
    if (!merged && count > 0)
      merged = CGameRules::MergeNest(weaves, count, static_cast<std::uint8_t>(std::min<int>(at, count - 1)), cardIndex);
    reload = completed || merged;
  }
  // After a join or merge the slots no longer match what is drawn, so the whole seat is shown
  // again. Branches that changed one slot have already drawn it.
  if (reload) ShowSeatWeaves(c);
  LoseCards(c, lost, nLost);
  return true;
}

bool CGameClientDlg::Handle(const tagOperateResult& r) {
  CGameClientView& view = m_GameClientView;
  const WORD c = r.wOperateChair;
  const std::uint16_t action = r.wOperateCode;
  // Each of the six flags changes a weave that is already there, so only an action with none of
  // them set needs a free slot.
  const bool newWeave = action != 0 && !(r.cbYakouToFull || r.cbYakouToZhao || r.cbUpgradeDui || r.cbAddPartner ||
                                         r.cbDuiToZhao || r.cbComplete);
  // A new weave needs a free slot: an eleventh is refused before anything changes.
  if (newWeave && WeaveCount(c) >= MAX_WEAVE) return false;
  for (UINT id : {IDI_OUT_CARD, IDI_OPERATE, IDI_OTHER, IDI_PASS}) KillGameTimer(id);
  DisableCardPlay();
  m_wOutCardUser = INVALID_CHAIR;
  m_cbOutCardData = 0;
  m_wCurrentUser = c;
  bool joined = false;
  // Must run before the follow-up and the Hu count, which both look at the weaves as they are
  // after the operation. With action 0 nothing is applied and joined stays false.
  if (action != 0) ApplyOperation(r, &joined);

  view.SetOutCardInfo(kNoSeat, 0);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  if (view.m_btPass.GetSafeHwnd()) view.m_btPass.ShowWindow(SW_HIDE);
  view.SetPassPrompt(0);
  view.SetTurnedCard(0, 0);
  view.SetTurnedCardUser(kNoSeat);
  if (action != 0) view.SetUserAction(ViewSeat(c), action);
  const bool mine = IsMe(c) && !IsLookonMode();
  if (mine && action != 0) {
    FollowUp(r, joined);
  } else if (mine) {
    DisableCardPlay();
    view.SetPrompt(false, true);
  } else {
    view.SetPrompt(false, true);
    SetGameTimer(c, IDI_OTHER, kCountdownSeconds);
  }
  if (action == ACT_KUA && !joined) view.SetPrompt(false, true);
  if (IsLookonMode()) DisableCardPlay();
  VoiceFrom(c);
  PlayActionVoice(action);
  // Cleared after the voice call, so the mark set by ApplyOperation covers this one operation.
  m_bShaoVoice = 0;
  UpdateHuCount(c);
  if (view.m_HuWindow.GetSafeHwnd()) view.m_HuWindow.ShowWindow(SW_HIDE);
  Refresh();
  return true;
}

// Decides what comes next after the player's own operation: more play, another offer, or waiting.
// It relies on the weaves already being updated, since it asks whether the card now has a partner
// weave.
void CGameClientDlg::FollowUp(const tagOperateResult& r, bool joined) {
  const WORD me = GetMeChairID();
  const std::uint16_t action = r.wOperateCode;
  const bool partnerOrJoined = m_Hand.HasPartnerWeave(me, r.cbOperateCard) || joined;
  if (action == ACT_KUA) {
    // At the opening, with no start choices, the plain ACT_KUA leaves the first play to the
    // player.
    if (m_StartOption.cbChoiceCount == 0 && m_bOpeningFirstPlay == 1) {
      EnableCardPlay();
      m_GameClientView.SetPrompt(true, false);
    } else if (partnerOrJoined) {
      OpenColumns(true);
    } else {
      CloseColumns();
    }
    return;
  }
  if (action == ACT_ZHAO) {
    // A Zhao counts as plain when it brought no extra cards and did not grow out of a yakou. A
    // plain four without a partner weave closes the columns; the other cases open them.
    const bool plainFour = r.cbExtraCard[0] == 0 && r.cbExtraCard[1] == 0 && r.cbYakouToZhao == 0;
    if (!plainFour || partnerOrJoined)
      OpenColumns(true);
    else
      CloseColumns();
    return;
  }
  tagKuaOption option{};
  // Returns the mask of further offers, 0 for none. The mask and the option's first card are
  // stored so that the player's answer refers to this offer.
  const std::uint16_t offered = m_Hand.BuildFollowUpKuaOption(option, action);
  if (offered != 0) {
    m_GameClientView.m_ClaimWindow.ShowKuaOption(option);
    m_wActionMask = offered;
    m_cbActionCard = option.cbCardData[0];
    SetGameTimer(me, IDI_OPERATE, kCountdownSeconds);
  } else if (r.cbNothingToPlay) {
    // The server is told that this hand has no card to play, and the player goes on waiting.
    if (!IsLookonMode()) SendData(CS_NO_CARD);
    m_GameClientView.SetPrompt(false, true);
  } else {
    OpenColumns(true);
  }
}

bool CGameClientDlg::Handle(const tagDeclaredWeave& r) {
  const WORD c = r.wOperateChair;
  tagWeaveItem w{};
  w.cbPublicCard = 1;
  w.cbCenterCard = r.cbOperateCard;
  w.wWeaveKind = r.wOperateCode;
  w.wProvideUser = r.wProvideChair;
  // A low byte above 15 means the seat's own concealed weave. A kind of 0x0110 has a low byte of
  // 16 and stops here, while one with a low byte of 0 goes on to the range test.
  if ((w.wWeaveKind & 0xFF) > 15)
    w.cbConcealFlags = CONCEAL_OWN;
  else if (w.wWeaveKind >= ACT_DOUBLE_DRAGON && w.wWeaveKind <= ACT_NEST)
    w.cbConcealFlags = CONCEAL_DECLARED;
  w.cbCardCount = CGameRules::BuildWeaveCards(w.wWeaveKind, w.cbCenterCard, w.cbCardData);
  w.cbCardCount = CountCards(w.cbCardData, MAX_WEAVE_CARDS);
  // An eleventh weave is refused with nothing changed.
  if (!CGameRules::AddWeave(Weaves(c), WeaveCount(c), w)) return false;
  // The turn, the display and the hand change only once the weave has been accepted. The whole
  // weave is then taken from the hand.
  m_wCurrentUser = c;
  ShowWeave(c, WeaveCount(c) - 1);
  LoseCards(c, w.cbCardData, w.cbCardCount);
  UpdateHuCount(c);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagTrustee& r) {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) m_GameClientView.SetTrustee(ViewSeat(chair), r.cbTrustee[chair]);
  // The player's own switch is not announced to himself; a watcher sees the line for every chair.
  if (!(IsMe(r.wChair) && !IsLookonMode())) {
    const tagUserData* user = GetUserData(r.wChair);
    // The name is a fixed-size GBK field, so its size is passed along. Without user data the line
    // is still printed, with empty brackets.
    const std::string name = user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : "";
    char line[256];
    std::snprintf(line, sizeof(line), r.cbTrustee[r.wChair] == 1 ? "玩家[%s]选择了托管功能." : "玩家[%s]取消了托管功能.",
                  name.c_str());
    InsertSystemString(line);
  }
  Refresh();
  return true;
}

// ---- the end of a hand -------------------------------------------------------------------------

namespace {

// One chair's score of a packed record's score list.
std::int64_t ScoreOf(const void* scores, WORD chair) {
  // Copied bytewise because the packed list may not be aligned for a 64-bit read. Chair 2 starts
  // at byte 16.
  std::int64_t score = 0;
  std::memcpy(&score, static_cast<const BYTE*>(scores) + sizeof(score) * chair, sizeof(score));
  return score;
}

// Names and scores of the three chairs into a result record; the scores
// are read from a packed record, so by bytes.
template <class Dlg>
void FillSeats(const Dlg& dlg, tagScoreInfo& info, const void* scores) {
  // A chair without a user is skipped and keeps the zeros of the caller's fresh record, which read
  // as an empty name.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (const tagUserData* user = dlg.GetUserData(chair))
      std::memcpy(info.szName[chair], user->szName, std::min(sizeof(info.szName[chair]), sizeof(user->szName)));
  std::memcpy(info.lScore, scores, sizeof(info.lScore));
}

}  // namespace

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = GetMeChairID();
  for (UINT id : {IDI_OUT_CARD, IDI_OPERATE, IDI_OTHER}) KillGameTimer(id);
  SetGameStatus(GS_FREE);
  m_wActionMask = 0;
  m_wCurrentUser = INVALID_CHAIR;
  view.SetPrompt(false, false);
  view.SetPassPrompt(0);
  HideWindows();
  // Shows what the other seats held. A seat without an opponent hand is skipped, and the count is
  // capped at what the hand can hold.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (COpponentHand* hand = view.OpponentHand(ViewSeat(chair)))
      hand->SetCards(r.cbCardData[chair], std::min<BYTE>(r.cbCardCount[chair], COpponentHand::kMaxCards));

  const WORD winner = r.wWinChair;
  const std::uint8_t kind = r.cbEndKind;
  // Kind 0 covers both a win and a draw; a valid winner chair tells them apart. The draw mark
  // further down is set for kind 0 without a winner.
  const bool won = kind == 0 && winner != INVALID_CHAIR;
  if (won || kind == 1 || kind == 2 || kind == 8) {
    tagScoreInfo info{};
    FillSeats(*this, info, r.lGameScore);
    info.wWinner = winner;
    info.wLaughChair = r.wLaughChair;
    if (kind == 1 || kind == 2) {
      info.cbKind = 0;
      info.lServiceFee = r.lServiceFee;
    } else if (won) {
      info.cbKind = r.cbEndByte;
      info.lServiceFee = r.lServiceFee;
      info.wGameType = m_wGameType;
      info.wHuCount = r.cbHuCount;
      info.cbWinScore = r.cbHuScore;
      std::memcpy(info.cbGunCount, r.cbGunCount, sizeof(info.cbGunCount));
      // Gathers the server's parallel arrays into weave items, with each count capped at the size
      // of the card array. All HU_ROWS rows are passed on, filled or not.
      for (int i = 0; i < HU_ROWS; ++i) {
        tagWeaveItem& w = info.WeaveItems[i];
        w.cbCenterCard = r.cbCenterCard[i];
        w.wWeaveKind = r.wWeaveKind[i];
        w.cbCardCount = std::min<BYTE>(r.cbWeaveCardCount[i], MAX_WEAVE_CARDS);
        std::memcpy(w.cbCardData, r.cbWeaveCards[i], MAX_WEAVE_CARDS);
        w.cbConcealFlags = r.cbConcealFlags[i];
      }
      info.cbWeaveCount = HU_ROWS;
      // Only a chair of the table has weaves to rebuild.
      if (winner < GAME_PLAYER) {
        // Clears all MAX_WEAVE slots first, so weaves from play beyond the HU_ROWS copied next do
        // not remain.
        std::memset(Weaves(winner), 0, sizeof(tagWeaveItem) * MAX_WEAVE);
        std::memcpy(Weaves(winner), info.WeaveItems, sizeof(tagWeaveItem) * HU_ROWS);
      }
    } else {
      info.cbLaughReason = r.cbLaughReason;
    }
    view.m_ScoreWindow.ShowResult(info, 1);
  } else if (kind == 0) {
    view.SetDrawGame(1);
  }

  // A laugh hand gets no sound here. The chair test keeps ScoreOf inside the score list.
  if (winner != LAUGH_HU_CHAIR && me < GAME_PLAYER) {
    const std::int64_t score = ScoreOf(r.lGameScore, me);
    if (score > 0) {
      VoiceFrom(me);
      if (m_bEnableSound) PlaySoundFile(VoiceFile("胡"));
    } else {
      // A score of 0 plays the neutral end sound and a negative one the losing sound.
      PlayEffect(score == 0 ? "GAME_END" : "GAME_LOST");
    }
  }
  zipai::InsertHandScores(*this, "\n 本局结束，成绩统计：", r.lGameScore);
  if (!IsLookonMode()) {
    view.m_btStart.ShowWindow(SW_SHOW);
    SetGameTimer(me, IDI_START_GAME, kCountdownSeconds);
  }
  // Has to come before the flag is cleared, since the flag decides whether OnTrustee runs at all.
  if (m_bTrustee) OnTrustee();
  m_bTrustee = 0;
  view.SetTrusteeImage(IDB_TRUSTEE_ON);
  for (int k = 0; k < kViewSeats; ++k) view.SetTrustee(static_cast<WORD>(k), 0);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagLaughHu& r) {
  tagScoreInfo info{};
  FillSeats(*this, info, r.lGameScore);
  info.wWinner = r.wWinChair;
  info.wLaughChair = r.wLaughChair;
  info.cbLaughReason = r.cbReason;
  m_GameClientView.m_ScoreWindow.ShowResult(info, 1);
  static constexpr const char* kReasons[4] = {" 打出了不能打的牌 \n", " 胡了不能胡的牌 \n", " 必挂三条口为笑 \n",
                                              " 倒吃倒挂为笑 \n"};
  // A chair outside the table is not looked up, and the line then shows an empty name.
  const tagUserData* laugh = r.wLaughChair < GAME_PLAYER ? GetUserData(r.wLaughChair) : nullptr;
  std::string line = "\n\n [" + (laugh ? textcodec::GbkFieldToUtf8(laugh->szName, sizeof(laugh->szName)) : "") +
                     "]出现笑胡，笑胡理由：\n";
  // Reasons 1 to 4 map to entries 0 to 3, so reason 2 reads kReasons[1]. Other values leave just
  // the heading.
  if (r.cbReason >= 1 && r.cbReason <= 4) line += kReasons[r.cbReason - 1];
  InsertShtickString(line.c_str(), kRed);
  zipai::InsertHandScores(*this, " 笑胡成绩结算：", r.lGameScore);
  Refresh();
  return true;
}

// ---- the stock, the rows and the turn -------------------------------------------------------------

bool CGameClientDlg::Handle(const tagTurnCard& r) {
  CGameClientView& view = m_GameClientView;
  m_cbTurnedCard = r.cbCard;
  view.SetTurnedCard(r.cbCard, 1);
  // The speaker is set before the voice is played, so the card is called from the seat that turned
  // it.
  VoiceFrom(r.wChair);
  PlayCardVoice(r.cbCard);
  view.SetTurnedCardUser(ViewSeat(r.wChair));
  view.SetOutCardInfo(kNoSeat, 0);
  return true;
}

bool CGameClientDlg::Handle(const tagTurnedToStrip& r) {
  const WORD seat = ViewSeat(r.wChair);
  // The seat is used as an array index, so a chair with no seat in the view is left out.
  if (seat < kViewSeats) m_GameClientView.m_TurnedCards[seat].AddCard(r.cbCard);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagOutToStrip&) {
  CGameClientView& view = m_GameClientView;
  // The message brings no data that is used; the card comes from what tagOutCard remembered.
  // Clearing both fields means a repeated message, or one after an operation took over, adds
  // nothing to the discards.
  if (m_wOutCardUser < GAME_PLAYER && m_cbOutCardData != 0) {
    view.m_DiscardCards[ViewSeat(m_wOutCardUser)].AddCard(m_cbOutCardData);
    m_wOutCardUser = INVALID_CHAIR;
    m_cbOutCardData = 0;
    view.SetOutCardInfo(kNoSeat, 0);
  }
  if (IsLookonMode()) view.SetPassPrompt(0);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagOwnTurn& r) {
  if (r.cbAction == OWN_TURN_DECLARE) {
    m_cbActionCard = 0;
    m_wActionMask = ACT_KUA;
    // Finds the fours in the current hand and fills m_StartOption, which AnswerStartOption sends
    // straight away. Play is enabled afterwards, so the declarations go out before a card can be
    // played.
    CGameRules::FindQuads(CardIndex(), m_StartOption);
    AnswerStartOption();
    EnableCardPlay();
  } else if (r.cbAction == OWN_TURN_PLAY) {
    EnableCardPlay();
  } else {
    // An unknown action leaves before the prompt and the countdown.
    return true;
  }
  m_GameClientView.SetPrompt(true, false);
  SetGameTimer(GetMeChairID(), IDI_OUT_CARD, kCountdownSeconds);
  ActiveGameFrame();
  Refresh();
  return true;
}

// ---- the game type and the banker ---------------------------------------------------------------

bool CGameClientDlg::Handle(const tagGameType& r) {
  CGameClientView& view = m_GameClientView;
  // The old value is kept so that the type is announced when it first changes from 0. A type of 0
  // is stored but leaves the view's type as it was.
  const std::uint16_t before = m_wGameType;
  m_wGameType = r.wGameType;
  if (m_wGameType != 0) view.SetGameType(m_wGameType);
  if (before == 0 && m_wGameType != 0) view.ShowGameType(1);
  if (IsMe(m_wBankerUser) && r.wStartFlag == 1) {
    view.ShowGameType(1);
    OnStart();
  }
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagTypeChoice& r) {
  CGameClientView& view = m_GameClientView;
  m_wBankerUser = r.wChair;
  // The choice buttons go to the banker as a player, not to a watcher. The start button is hidden
  // meanwhile.
  if (r.wShowButtons == 1 && IsMe(r.wChair) && !IsLookonMode()) {
    view.ShowTypeButtons(true);
    view.ShowChooseTypePrompt(1);
    if (view.m_btStart.GetSafeHwnd()) view.m_btStart.ShowWindow(SW_HIDE);
  }
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagBanker& r) {
  m_wBankerUser = r.wBankerChair;
  m_GameClientView.SetBankerUser(ViewSeat(m_wBankerUser));
  return true;
}

}  // namespace quenbry
