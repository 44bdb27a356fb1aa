// Member definitions of the flower dialog, for the files that compile it for
// a build (ThreeJingClient.cpp for this one).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "fenrow/app/GameClientDlg.h"
#include "fenrow/app/OptionDialog.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ControlMessages.h"
#include "win/textcodec.h"

namespace fenrow {

namespace dialog_detail {

// Character groups the arrangement gathers, in the order it tries them.
inline constexpr BYTE kGroups[6][3] = {{12, 13, 14}, {18, 19, 20}, {10, 11, 0}, {2, 16, 17}, {7, 8, 21}, {6, 9, 15}};

// OnOperate compares this with the third byte of the message's WPARAM to tell a declined offer
// from a plain pass; both carry action 0.
inline constexpr BYTE kDeclined = 0x80;

// Voice folders under "Sound": the dialect option's nonzero and zero values.
inline constexpr char kNativeDialect[] = "Tarnholm方言";
inline constexpr char kMandarinDialect[] = "Quillby方言";

// The places of a sentence that may take a jing mark, in order, with the odd
// kind each needs; the kind a bie-zi card there stands for is that kind when
// it is 三 五 七, except the 三 of 一二三.
struct SentencePlace {
  int place;
  BYTE oddKind;
  bool bieZi;
};
// For starts 0 to 7 the sentence is a run of three kinds, and the parity of the start tells where
// the odd kinds fall. Start 4 covers 4, 5, 6 and fills two entries, place 0 with kind 4 and place
// 2 with kind 6; start 3 covers 3, 4, 5 and fills place 1 with kind 4. The result is the number of
// entries filled, and entries beyond it stay unset.
inline int SentencePlaces(BYTE kind, SentencePlace (&out)[2]) {
  auto bie = [](BYTE k) { return k == 2 || k == 4 || k == 6; };
  if (kind == 0 || kind == 2 || kind == 4 || kind == 6) {
    const BYTE third = static_cast<BYTE>(kind + 2);
    out[0] = {0, kind, bie(kind)};
    out[1] = {2, third, kind != 0 && bie(third)};
    return 2;
  }
  if (kind == 1 || kind == 3 || kind == 5 || kind == 7) {
    const BYTE middle = static_cast<BYTE>(kind + 1);
    out[0] = {1, middle, bie(middle)};
    return 1;
  }
  switch (kind) {
    case 10: out[0] = {1, 0, false}; return 1;
    case 15: out[0] = {0, 6, true}; return 1;
    case 16: out[0] = {1, 2, true}; return 1;
    case 21: out[0] = {1, 8, false}; return 1;
    default: return 0;
  }
}

// Marks the jing cards of a sentence while the budget lasts.
template <class Rules>
void MarkSentence(BYTE kind, BYTE (&cards)[MAX_WEAVE_CARDS], BYTE (&budget)[JING_SLOTS]) {
  // The budget is the caller's and shrinks here, so sentences marked earlier use up jing cards
  // that later ones might have taken. If the slot of kind 4 is empty and the slot of kind 6 holds
  // one, sentence 4 gets a mark on its last card alone.
  SentencePlace places[2];
  const int m = SentencePlaces(kind, places);
  for (int i = 0; i < m; ++i) {
    BYTE& left = budget[Rules::JingSlot(places[i].oddKind)];
    if (left == 0) continue;
    --left;
    cards[places[i].place] |= JING_MASK;
  }
}

// The kinds the bie-zi cards stand for in a win layout record: one or two
// bytes of the record, none in the builds whose layouts have no such byte.
struct LayoutBieZi {
  BYTE kinds[2] = {0xFF, 0xFF};
};
// The record type decides at compile time, by which field it has. The pair is tested first; a
// single byte fills kinds[0] and leaves kinds[1] at 0xFF, which the layout code takes as no kind.
template <class Offer>
LayoutBieZi BieZiKindsOf(const Offer& offer) {
  LayoutBieZi b;
  if constexpr (requires { offer.cbBieZiKinds; }) {
    b.kinds[0] = offer.cbBieZiKinds[0];
    b.kinds[1] = offer.cbBieZiKinds[1];
  } else if constexpr (requires { offer.cbBieZiKind; }) {
    b.kinds[0] = offer.cbBieZiKind;
  }
  return b;
}

// The move flag of a declaration message; 0 in the builds without one.
template <class Record>
BYTE MoveFlagOf(const Record& r) {
  if constexpr (requires { r.cbMoveFlag; })
    return r.cbMoveFlag;
  else
    return 0;
}

// Where a sentence of an offered win takes the bie zi standing for kind
// `b`: a run from b, a run around b, 三四五 or 五六七 on their last card,
// 七十土 for 七 and 化三千 for 三; -1 for none.
inline int BieZiPlaceInSentence(BYTE kind, BYTE b) {
  // For b = 4 the run from 4 gives place 0, the run from 3 place 1 and the run from 2 place 2.
  if (kind < 8) {
    if (kind == b) return 0;
    if (kind + 1 == b) return 1;
    // The lower bound on b keeps the first run whole: kind 0 with b = 2 gives -1, while kind 2
    // with b = 4 gives 2.
    if (kind + 2 == b && b >= 4) return 2;
    return -1;
  }
  if (kind == 15 && b == 6) return 0;
  if (kind == 16 && b == 2) return 1;
  return -1;
}

}  // namespace dialog_detail

// The base class is constructed before m_GameClientView, so what it receives here is the address
// of a view that does not exist yet. The base constructor may store it but must not use it.
template <class Build>
TGameClientDlg<Build>::TGameClientDlg()
    : common::CClientDlgBase(&m_GameClientView, {Build::kTitle, 128, Build::kWindowWidth, Build::kWindowHeight}),
      m_GameClientView(ViewLayout::For<Build>()) {
  m_cbReceiveNotice = Build::kNoticeFromStart ? 1 : 0;
}

template <class Build>
TGameClientDlg<Build>::~TGameClientDlg() = default;

template <class Build>
const MessageMap* TGameClientDlg<Build>::GetMessageMap() const {
  // Built at the first call, once for each build type, and shared by its dialogs. It starts from
  // the frame's own map, so the frame's messages keep their handlers. The returned pointer stays
  // valid because the map is static.
  static const MessageMap map = MessageMap(CGameFrameDlg::GetMessageMap())
                                    .On(IDM_START, &TGameClientDlg::OnStart)
                                    .On(IDM_OUT_CARD, &TGameClientDlg::OnOutCard)
                                    .On(IDM_TRUSTEE_ON, &TGameClientDlg::OnTrusteeOn)
                                    .On(IDM_TRUSTEE_OFF, &TGameClientDlg::OnTrusteeOff)
                                    .On(IDM_CARD_FACE_B, &TGameClientDlg::OnCardFaceB)
                                    .On(IDM_CARD_FACE_A, &TGameClientDlg::OnCardFaceA)
                                    .On(IDM_OPERATE, &TGameClientDlg::OnOperate);
  return &map;
}

// ---- set-up ------------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::InitGameClient() {
  ShowTitleAndIcon();
  // Must agree with the faces loaded on the next line, because ReloadFaces returns early when the
  // wanted set equals this value.
  m_cbCardFaceSet = 0;
  g_CardResource.LoadCardFaces(false);
  m_nNativeVoice = kDialectOption.Read();
  StartMusic(Build::kTunes, kMusicOption);
  return true;
}

template <class Build>
void TGameClientDlg<Build>::ResetGameClient() {
  // Resets the dialog's data; the windows and cards on the view are emptied by OnStart and
  // PrepareNewHand. The notice flag goes back to the build's starting value and the bie-zi policy
  // forgets the kinds of the last hand.
  m_cbTrustee = 0;
  m_cbOutCardData = 0;
  m_wBankerUser = m_wCurrentUser = m_wOutCardUser = INVALID_CHAIR;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardCards, 0, sizeof(m_cbDiscardCards));
  std::memset(m_cbWeaveCount, 0, sizeof(m_cbWeaveCount));
  std::memset(m_WeaveItems, 0, sizeof(m_WeaveItems));
  m_cbLeftCardCount = 0;
  std::memset(m_cbCardIndex, 0, sizeof(m_cbCardIndex));
  m_FourKinds.Clear();
  m_FiveKinds.Clear();
  for (tagKindList& list : m_SeatFourKinds) list.Clear();
  std::memset(m_cbJingCount, 0, sizeof(m_cbJingCount));
  std::memset(m_cbConcealedCount, 0, sizeof(m_cbConcealedCount));
  m_cbPlayPhase = 0;
  m_cbPendingOffer = m_cbPendingCard = 0;
  m_cbReceiveNotice = Build::kNoticeFromStart ? 1 : 0;
  m_BieZi.Clear();
}

template <class Build>
bool TGameClientDlg<Build>::IsMatchRoom() const {
  // Two policies fix the answer for the whole build; the third leaves the switch and asks the
  // frame about the table. The answer decides whether a free scene gets a start button or readies
  // itself, and whether OnStart sends ready or asks for another table.
  switch (Build::kRoomPolicy) {
    case RoomPolicy::kOrdinary: return false;
    case RoomPolicy::kMatch: return true;
    case RoomPolicy::kByRoomKind: break;
  }
  return IsMatchTable();
}

template <class Build>
void TGameClientDlg<Build>::OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) {
  if (!Build::kQuietUserEnter) CGameFrameDlg::OnEventUserEnter(user, chair, watching);
}

// ---- small helpers -------------------------------------------------------------------------

template <class Build>
void TGameClientDlg<Build>::EnableOutCard() {
  for (CCardColumn& column : m_GameClientView.m_Columns) column.SetPlayAllowed(1);
}

template <class Build>
void TGameClientDlg<Build>::DisableOutCard() {
  for (CCardColumn& column : m_GameClientView.m_Columns) column.SetPlayAllowed(0);
}

template <class Build>
void TGameClientDlg<Build>::Refresh() {
  ActiveGameFrame();
  m_GameClientView.UpdateGameView(nullptr);
}

template <class Build>
void TGameClientDlg<Build>::HideOfferWindows() {
  m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
  m_GameClientView.m_HuWindow.ShowWindow(SW_HIDE);
  m_GameClientView.m_HuWindow.EnableWindow(FALSE);
}

template <class Build>
void TGameClientDlg<Build>::SpeakerFrom(WORD chair) {
  const tagUserData* user = GetUserData(chair);
  m_cbSpeakerGender = user ? user->cbGender : 0;
}

template <class Build>
void TGameClientDlg<Build>::TakeHand(const BYTE* cards, BYTE count) {
  // The two arrays describe the same cards: m_cbCardIndex counts them by kind, m_cbJingCount
  // counts the jing cards by slot. Plays, draws and claims have to change both together, since
  // CanPlay and the column layout read them side by side.
  Rules::CardsToHistogram(cards, count, m_cbCardIndex);
  Rules::CountJingCards(cards, count, m_cbJingCount);
}

template <class Build>
void TGameClientDlg<Build>::TakeDeal(const BYTE cards[MAX_DEALT_CARDS], WORD banker) {
  // The record has room for the banker's 26 cards. Any other chair holds 25, so its last byte must
  // not be counted.
  const BYTE n = IsMe(banker) ? MAX_DEALT_CARDS : MAX_DEALT_CARDS - 1;
  TakeHand(cards, n);
}

// Other seats' concealed hands; the current chair shows one card apart.
template <class Build>
void TGameClientDlg<Build>::SetOpponentHands(WORD current) {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (IsMe(chair)) continue;
    const WORD seat = ViewSeat(chair);
    if (seat >= kViewSeats) continue;
    const BYTE count = m_cbConcealedCount[chair];
    // The total stays the same: 26 cards become 25 in the row and one apart. The test for a
    // nonzero count keeps the subtraction from going below zero on an empty hand.
    if (chair == current && count > 0)
      m_GameClientView.m_OpponentHand[seat].SetCardCount(count - 1, 1);
    else
      m_GameClientView.m_OpponentHand[seat].SetCardCount(count, 0);
  }
}

template <class Build>
void TGameClientDlg<Build>::ShowHuOffer(const tagHuOffer& offer, const BYTE budget[JING_SLOTS]) {
  // The budget comes from the caller because it depends on the moment: the player's own jing count
  // for a win from the hand, or that count plus the card on the table in ShowHuOfferOnCard.
  tagHuLayout layout{};
  BuildHuOfferLayout(offer.cbWeaveKinds, offer.cbWeaveTypes, offer.cbEyeKinds, offer.cbWeaveJing, budget,
                     dialog_detail::BieZiKindsOf(offer).kinds, layout);
  m_GameClientView.m_HuWindow.ShowHuOffer(layout, offer.cbScore, offer.cbHuCount,
                                          Rules::IndexToCard(offer.cbMainJingKind));
}

// A win on a played card: a jing card joins the budget.
template <class Build>
void TGameClientDlg<Build>::ShowHuOfferOnCard(const tagHuOffer& offer, BYTE card) {
  // Works on a copy because the card still lies on the table. If the player declines,
  // m_cbJingCount must not have counted it.
  BYTE budget[JING_SLOTS];
  std::memcpy(budget, m_cbJingCount, sizeof(budget));
  if (Rules::IsJingCard(card)) ++budget[Rules::JingSlot(Rules::CardToIndex(card))];
  ShowHuOffer(offer, budget);
}

template <class Build>
void TGameClientDlg<Build>::RecomputeHuTotal(WORD chair) {
  const WORD seat = ViewSeat(chair);
  if (seat >= kViewSeats) return;
  // Summed as an int and capped at 255, since the view keeps the total in one byte and a larger
  // sum would wrap to a small number.
  int total = 0;
  for (int i = 0; i < m_cbWeaveCount[chair]; ++i) total += Rules::GetWeaveHuCount(m_WeaveItems[chair][i]);
  m_GameClientView.m_cbHuTotal[seat] = static_cast<BYTE>(std::min(total, 255));
}

// Takes one card out of the columns (0 to 8, rows from the top): the exact
// byte, or any card of its kind.
template <class Build>
bool TGameClientDlg<Build>::RemoveCardFromColumns(BYTE card, bool exactByte) {
  // The exact byte matters where a jing card and a plain card of one kind are counted separately.
  // The search by kind serves the fifth card of an upgraded four, where whichever copy is left has
  // to go. Columns are searched from the left and one card at most is removed; false means no
  // column held it.
  const BYTE kind = Rules::CardToIndex(card);
  for (CCardColumn& column : m_GameClientView.m_Columns) {
    for (BYTE row = 0; row < column.GetCardCount(); ++row) {
      const BYTE held = column.GetCard(row);
      if (exactByte ? held == card : Rules::CardToIndex(held) == kind) return column.RemoveCardAt(row);
    }
  }
  return false;
}

template <class Build>
BYTE TGameClientDlg<Build>::HeldBieZi() const {
  // The index is capped because this expression is compiled for builds with fewer kinds too. There
  // the condition is false and the result is 0, but the index still has to lie inside the array.
  return kKindCount > BIE_ZI_KIND ? m_cbCardIndex[std::min<int>(BIE_ZI_KIND, kKindCount - 1)] : 0;
}

template <class Build>
bool TGameClientDlg<Build>::CanPlay(BYTE card) const {
  // The kind is checked before it is used as an index. A jing card needs both a card of its kind
  // and a jing left in its slot: with two cards of the kind held and the slot at 0, the plain card
  // may be played and the marked one may not.
  const BYTE kind = Rules::CardToIndex(card);
  if (!Rules::IsValidKind(kind) || m_cbCardIndex[kind] == 0) return false;
  return !Rules::IsJingCard(card) || m_cbJingCount[Rules::JingSlot(kind)] > 0;
}

template <class Build>
void TGameClientDlg<Build>::PlayEffect(const char* name) { PlaySoundFile(std::string("Sound\\") + name); }

// ---- scenes ----------------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  // The reader gets the player's own chair with the raw bytes and hands back a record of one of
  // three types. Ok() has to be tested before Get, and the restore functions rely on the reader's
  // checks because they use the record's counts as loop bounds and copy its arrays whole.
  ReadContext context;
  context.wMeChair = GetMeChairID();
  const TGameScene<Build> scene = ReadGameScene<Build>(status, data, size, context);
  if (!scene.Ok()) return false;
  if (const auto* r = scene.template Get<tagSceneFree>()) return RestoreFree(*r, watching);
  if (const auto* r = scene.template Get<tagSceneOpening>()) return RestoreOpening(*r, watching);
  if (const auto* r = scene.template Get<tagScenePlay>()) return RestorePlay(*r, watching);
  return false;
}

template <class Build>
bool TGameClientDlg<Build>::RestoreFree(const tagSceneFree& r, bool watching) {
  SetGameStatus(GS_FREE);
  m_cbPlayPhase = 0;
  // The view takes the 64-bit multiplier as two 32-bit halves, low half first: 0x100000005 is
  // passed as 5 and 1.
  m_GameClientView.SetMultiplier(static_cast<std::int32_t>(r.lMultiple),
                                 static_cast<std::int32_t>(r.lMultiple >> 32));
  m_wBankerUser = r.wBankerChair;
  if (!watching) {
    // A match table readies the player at once and shows the waiting dialog. Elsewhere the start
    // button appears with a countdown, and OnSeatTimer closes the window when that countdown
    // reaches zero.
    if (IsMatchRoom()) {
      SendUserReady(nullptr, 0);
      ShowMatchWaitDlg(0);
    } else {
      m_GameClientView.m_btStart.ShowWindow(SW_SHOW);
      m_GameClientView.m_btStart.SetFocus();
      SetGameTimer(GetMeChairID(), IDI_START_GAME, Build::kStartSeconds);
    }
  }
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

// What the opening and play scenes restore alike: banker, counts, declared
// kinds, current chair, the hand, the view's head and the other seats.
template <class Build>
template <class Scene>
void TGameClientDlg<Build>::RestoreTable(const Scene& r) {
  // Fills the dialog's state before the view reads it: SetOpponentHands needs the concealed counts
  // and the current chair. The loop at the end empties the weaves on the view, so a play scene has
  // to draw its weaves after this call.
  m_wBankerUser = r.wBankerChair;
  std::memcpy(m_cbConcealedCount, r.cbConcealedCount, sizeof(m_cbConcealedCount));
  m_FourKinds.cbCount = r.cbFourKindCount;
  std::memcpy(m_FourKinds.cbKinds, r.cbFourKinds, sizeof(r.cbFourKinds));
  m_FiveKinds.cbCount = r.cbFiveKindCount;
  std::memcpy(m_FiveKinds.cbKinds, r.cbFiveKinds, sizeof(r.cbFiveKinds));
  m_wCurrentUser = r.wCurrentChair;
  TakeHand(r.cbHandCardData, r.cbHandCardCount);
  m_BieZi.Restore(r);

  CGameClientView& view = m_GameClientView;
  view.SetMultiplier(static_cast<std::int32_t>(r.lMultiple), static_cast<std::int32_t>(r.lMultiple >> 32));
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  m_cbLeftCardCount = r.cbLeftCardCount;
  view.SetStackCount(m_cbLeftCardCount);
  SetOpponentHands(m_wCurrentUser);
  for (auto& seat : view.m_WeaveCards)
    for (CWeaveCards& weave : seat) {
      weave.SetCards(nullptr, 0);
      weave.m_cbShown = 1;
    }
}

// The receiving chair's trustee byte: 1 on, 0 off, any other value nothing.
template <class Build>
template <class Scene>
void TGameClientDlg<Build>::RestoreTrustee(const Scene& r, bool watching) {
  if constexpr (requires { r.cbTrustee; }) {
    // A chair number outside the table would index past the trustee array, so it is tested
    // together with the watching flag. A build whose scene has no trustee field compiles this to
    // nothing.
    const WORD me = GetMeChairID();
    if (watching || me >= GAME_PLAYER) return;
    const BYTE on = r.cbTrustee[me];
    if (on == 0 || on == 1) SetTrustee(on);
  }
}

template <class Build>
bool TGameClientDlg<Build>::RestoreOpening(const tagSceneOpening& r, bool watching) {
  SetGameStatus(GS_OPENING);
  m_cbPlayPhase = 0;
  RestoreTable(r);
  CGameClientView& view = m_GameClientView;
  // Needs the hand that RestoreTable has just taken, because the columns are built from
  // m_cbCardIndex and m_cbJingCount.
  ArrangeHandColumns();
  DisableOutCard();

  if (r.wActionChair != INVALID_CHAIR && IsMe(r.wActionChair)) {
    // A watcher gets the countdown but no offer window. For the player a win offer, which is open
    // to the banker alone, goes before the declarations.
    if (!watching) {
      if (IsMe(m_wBankerUser) && (r.cbActionMask & ACT_MAN))
        ShowHuOffer(r.HuOffer, m_cbJingCount);
      else if (r.cbActionMask & ACT_CANG)
        ShowCangChoices(r.cbActionMask, 0);
    }
    SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
  } else if (r.wActionChair != INVALID_CHAIR) {
    SetGameTimer(r.wActionChair, IDI_OPERATE, Build::kTurnSeconds);
    view.SetPrompt(false, true);
  }
  RestoreTrustee(r, watching);
  PlayEffect("GAME_START.mp3");
  view.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::RestorePlay(const tagScenePlay& r, bool watching) {
  if (Build::kRereadDialect) m_nNativeVoice = kDialectOption.Read();
  SetGameStatus(GS_PLAYING);
  m_cbPlayPhase = 1;
  std::memcpy(m_cbWeaveCount, r.cbWeaveCount, sizeof(m_cbWeaveCount));
  std::memcpy(m_WeaveItems, r.WeaveItemArray, sizeof(m_WeaveItems));
  std::memcpy(m_cbDiscardCount, r.cbDiscardCount, sizeof(m_cbDiscardCount));
  std::memcpy(m_cbDiscardCards, r.cbDiscardCardData, sizeof(m_cbDiscardCards));
  m_wOutCardUser = r.wOutCardChair;
  m_cbOutCardData = r.cbOutCardData;
  m_cbPendingOffer = r.cbOffer;
  m_cbPendingCard = r.cbOfferCard;
  // Comes before the loop over the chairs because it empties the weaves on the view. It also
  // leaves the hand in the dialog's counts, which ArrangeHandColumns reads further down.
  RestoreTable(r);
  CGameClientView& view = m_GameClientView;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    if (seat >= kViewSeats) continue;
    for (int i = 0; i < m_cbWeaveCount[chair]; ++i) {
      const tagWeaveItem& weave = m_WeaveItems[chair][i];
      // The recorded jing count is passed on for odd kinds only; a weave of another kind is drawn
      // with 0, whatever the record holds.
      const BYTE kind = Rules::CardToIndex(weave.cbCardData);
      typename Rules::WeaveCards cards{};
      const BYTE n = Rules::GetKindWeaveCards(weave.cbWeaveKind, weave.cbCardData, cards,
                                              Rules::IsOddKind(kind) ? weave.cbJingCount : 0);
      view.m_WeaveCards[seat][i].SetCards(cards, n);
    }
    RecomputeHuTotal(chair);
    view.m_DiscardCards[seat].SetCards(m_cbDiscardCards[chair],
                                       std::min<BYTE>(m_cbDiscardCount[chair], CDiscardCards::kMaxCards));
  }
  if (m_wOutCardUser != INVALID_CHAIR) view.SetOutCardInfo(ViewSeat(m_wOutCardUser), m_cbOutCardData);

  // Starts with trustee off and the matching buttons, then lets RestoreTrustee switch it on. In
  // the reverse order these lines would undo the restored state.
  m_cbTrustee = 0;
  if (!watching) {
    view.m_btTrusteeOn.ShowWindow(SW_SHOW);
    view.m_btTrusteeOff.ShowWindow(SW_HIDE);
  }
  RestoreTrustee(r, watching);
  ArrangeHandColumns();
  DisableOutCard();

  // No current chair means the table waits for answers to a played card. The player sees a window
  // if something was offered to him; the win offer counts that card into the jing budget.
  if (m_wCurrentUser == INVALID_CHAIR) {
    if (watching || m_cbPendingOffer == 0) return true;
    ActiveGameFrame();
    const BYTE offer = m_cbPendingOffer;
    if (offer & ACT_MAN) {
      // The win bit is taken off and the other bits stay. If the player declines the win,
      // OnOperate finds the claims still pending and opens the claim window for them before
      // anything is sent.
      m_cbPendingOffer = offer & ~ACT_MAN;
      ShowHuOfferOnCard(r.HuOffer, m_cbPendingCard);
    } else if (offer & ACT_CLAIM) {
      view.m_ClaimWindow.ShowClaimChoices(m_cbPendingCard, offer, m_cbJingCount);
      // With the claim window open nothing may stay pending, or a pass from it would open the same
      // window again instead of reaching the server.
      m_cbPendingOffer = m_cbPendingCard = 0;
    }
    SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
  } else if (IsMe(m_wCurrentUser)) {
    if (watching) return true;
    EnableOutCard();
    const BYTE offer = m_cbPendingOffer;
    if (offer & ACT_MAN) {
      m_cbPendingOffer = offer & ~ACT_MAN;
      ShowHuOffer(r.HuOffer, m_cbJingCount);
    } else if (offer != 0) {
      ShowCangChoices(offer, 0);
      m_cbPendingOffer = 0;
    } else {
      view.SetPrompt(true, false);
    }
    SetGameTimer(m_wCurrentUser, IDI_OPERATE, Build::kTurnSeconds);
  } else {
    SetGameTimer(m_wCurrentUser, IDI_OPERATE, Build::kTurnSeconds);
    view.SetPrompt(false, true);
  }
  view.UpdateGameView(nullptr);
  return true;
}

// ---- server messages --------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::OnGameCommand(WORD sub, const void* data, WORD size) {
  // A message number the reader does not list is accepted and ignored, while a listed one with bad
  // contents returns false. After that the record's type selects the handler, and the handlers
  // count on the checks made here.
  ReadContext context;
  context.wMeChair = GetMeChairID();
  const TGameMessage<Build> message = ReadGameMessage<Build>(sub, data, size, context);
  if (message.status == ReadStatus::Unlisted) return true;
  if (!message.Ok()) return false;
  if (const auto* r = message.template Get<SC_GAME_START>()) return OnSubGameStart(*r);
  if (const auto* r = message.template Get<SC_PLAY_START>()) return OnSubPlayStart(*r);
  if (const auto* r = message.template Get<SC_OUT_CARD>()) return OnSubOutCard(*r);
  if (const auto* r = message.template Get<SC_SEND_CARD>()) return OnSubSendCard(*r);
  if (const auto* r = message.template Get<SC_OPERATE_NOTIFY>()) return OnSubOperateNotify(*r);
  if (const auto* r = message.template Get<SC_OPERATE_RESULT>()) return OnSubOperateResult(*r);
  if (const auto* r = message.template Get<SC_GAME_END>()) return OnSubGameEnd(*r);
  if (const auto* r = message.template Get<SC_SEAT_FLAG>()) return OnSubSeatFlag(*r);
  if (const auto* r = message.template Get<tagNoticeInfo>()) return OnSubNotice(*r);
  if (const auto* r = message.template Get<SC_EXTRA_CARDS>()) return OnSubExtraCards(*r);
  if (const auto* r = message.template Get<SC_OPENING_RESULT>()) return OnSubOpeningResult(*r);
  // The test has to be made at compile time: a build without a trustee echo names void as its
  // type, for which no record could be fetched.
  if constexpr (!std::is_void_v<typename Build::TrusteeEcho>)
    if (const auto* r = message.template Get<typename Build::TrusteeEcho>()) return OnSubTrustee(*r);
  return true;
}

// The server's echo of a chair's trustee: the player's flag and the button
// of the other state.
template <class Build>
template <class Echo>
bool TGameClientDlg<Build>::OnSubTrustee(const Echo& r) {
  // Calls SetTrustee and not OnTrusteeOn, so the server's echo is not answered with another
  // request.
  if (IsLookonMode() || !IsMe(r.wChair)) return true;
  SetTrustee(r.cbTrustee != 0 ? 1 : 0);
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

template <class Build>
void TGameClientDlg<Build>::PrepareNewHand() {
  // Callers set the banker and take the deal first: the columns are built from the counts, and the
  // banker's seat is drawn differently. Everything left of the last hand on the table is emptied
  // here.
  CGameClientView& view = m_GameClientView;
  DisableOutCard();
  for (int k = 0; k < kViewSeats; ++k) {
    view.m_TableCards[k].SetCards(nullptr, 0);
    view.m_TableCards[k].m_cbGroupCount = 0;
    view.m_DiscardCards[k].SetCards(nullptr, 0);
    for (CWeaveCards& weave : view.m_WeaveCards[k]) weave.SetCards(nullptr, 0);
  }
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.m_ScoreWindow.EnableWindow(FALSE);
  view.m_HuWindow.ShowWindow(SW_HIDE);
  view.m_HuWindow.EnableWindow(FALSE);
  if (!IsLookonMode()) {
    view.m_btTrusteeOn.ShowWindow(SW_SHOW);
    view.m_btTrusteeOff.ShowWindow(SW_HIDE);
  } else {
    m_cbOutCardData = 0;
    m_wOutCardUser = INVALID_CHAIR;
    view.SetPrompt(false, false);
    view.SetUserAction(INVALID_CHAIR, 0);
    view.SetOutCardInfo(INVALID_CHAIR, 0);
    view.m_ScoreWindow.ShowWindow(SW_HIDE);
    view.m_HuWindow.ShowWindow(SW_HIDE);
  }
  for (auto& seat : view.m_WeaveCards)
    for (CWeaveCards& weave : seat) weave.m_cbShown = 1;
  ArrangeHandColumns();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (IsMe(chair)) continue;
    const WORD seat = ViewSeat(chair);
    // The banker's 26 cards appear as 25 in the row and one apart, the others' 25 in the row
    // alone.
    if (seat < kViewSeats) view.m_OpponentHand[seat].SetCardCount(25, chair == m_wBankerUser ? 1 : 0);
  }
}

template <class Build>
bool TGameClientDlg<Build>::OnSubGameStart(const SC_GAME_START& r) {
  SetGameStatus(GS_OPENING);
  m_wBankerUser = r.wBankerChair;
  // Stays invalid through the opening phase. A countdown that runs out then leads to a pass, since
  // OnSeatTimer plays a card only when the player is the current chair.
  m_wCurrentUser = INVALID_CHAIR;
  m_cbPlayPhase = 0;
  CGameClientView& view = m_GameClientView;
  view.SetMultiplier(static_cast<std::int32_t>(r.lMultiple), static_cast<std::int32_t>(r.lMultiple >> 32));
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  m_cbLeftCardCount = kStackAfterDeal;
  view.SetStackCount(kStackAfterDeal);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) m_cbConcealedCount[chair] = chair == m_wBankerUser ? 26 : 25;
  TakeDeal(r.cbCardData, m_wBankerUser);
  PrepareNewHand();

  if (IsMe(r.wFirstChair) && !IsLookonMode()) {
    // The win bit may stay pending here, unlike in the playing phase, because OnOperate looks at
    // the declaration bits alone while the phase is 0. Declining the win then brings up the
    // declarations offered with it.
    if (IsMe(m_wBankerUser) && (r.cbOffer & ACT_MAN)) {
      m_cbPendingOffer = r.cbOffer;
      m_cbPendingCard = 0;
      ShowHuOffer(r.HuOffer, m_cbJingCount);
      SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
    } else if (r.cbOffer & ACT_CANG) {
      m_cbPendingOffer = r.cbOffer;
      m_cbPendingCard = 0;
      ShowCangChoices(r.cbOffer, 0);
      SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
    }
  } else if (!IsMe(r.wFirstChair)) {
    SetGameTimer(r.wFirstChair, IDI_OPERATE, Build::kTurnSeconds);
    view.SetPrompt(false, true);
  }
  Refresh();
  if (IsEnableSound()) PlayEffect("GAME_START.mp3");
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubPlayStart(const SC_PLAY_START& r) {
  // Enters the playing phase directly with a fresh deal, so it sets banker, stack, counts and hand
  // itself. m_cbPlayPhase = 1 also makes later answers go out as CS_OPERATE instead of the opening
  // request.
  SetGameStatus(GS_PLAYING);
  CGameClientView& view = m_GameClientView;
  view.SetMultiplier(static_cast<std::int32_t>(r.lMultiple), static_cast<std::int32_t>(r.lMultiple >> 32));
  m_wBankerUser = r.wBankerChair;
  m_wCurrentUser = r.wCurrentChair;
  m_cbPlayPhase = 1;
  view.SetBankerUser(ViewSeat(m_wBankerUser));
  m_cbLeftCardCount = kStackAfterDeal;
  view.SetStackCount(kStackAfterDeal);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) m_cbConcealedCount[chair] = chair == m_wBankerUser ? 26 : 25;
  TakeDeal(r.cbCardData, m_wBankerUser);
  PrepareNewHand();
  if (IsMe(m_wCurrentUser)) {
    EnableOutCard();
    view.SetPrompt(true, false);
  } else {
    view.SetPrompt(false, true);
  }
  SetGameTimer(m_wBankerUser, IDI_OPERATE, Build::kTurnSeconds);
  Refresh();
  if (IsEnableSound()) PlayEffect("GAME_START.mp3");
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubOutCard(const SC_OUT_CARD& r) {
  const WORD chair = r.wOutCardChair;
  const BYTE card = r.cbOutCardData;
  const bool shown = IsLookonMode() || !IsMe(chair);
  if (Build::kPlayConfirmedByServer && !shown) return ConfirmOwnPlay(chair, card);
  // The watched seat's play is taken even when the watcher's copy of the
  // hand has drifted and no longer holds the card; only a jing card with no
  // jing of its kind left is refused, before anything changes.
  const bool ownWatched = shown && IsMe(chair);
  const BYTE kind = Rules::CardToIndex(card);
  if (ownWatched && Rules::IsJingCard(card) && m_cbJingCount[Rules::JingSlot(kind)] == 0) return false;

  // No chair may play until the next message names one. The card stays in m_cbOutCardData until a
  // draw moves it to the discards or an action takes it. For the player's own play OnOutCard has
  // already changed the hand, so only this shared state is updated.
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutCardUser = chair;
  m_cbOutCardData = card;
  if (m_cbConcealedCount[chair] > 0) --m_cbConcealedCount[chair];
  if (shown) {
    CGameClientView& view = m_GameClientView;
    KillGameTimer(IDI_OPERATE);
    SpeakerFrom(chair);
    if (IsEnableSound()) PlayCardVoice(card);
    view.SetUserAction(INVALID_CHAIR, 0);
    view.SetOutCardInfo(ViewSeat(chair), card);
    if (ownWatched) {
      if (Rules::IsJingCard(card)) --m_cbJingCount[Rules::JingSlot(kind)];
      // The test keeps the unsigned count from wrapping when a watcher's copy of the hand no
      // longer has the card.
      if (m_cbCardIndex[kind] > 0) --m_cbCardIndex[kind];
      RemoveCardFromColumns(card, true);
    } else {
      const WORD seat = ViewSeat(chair);
      if (seat < kViewSeats) view.m_OpponentHand[seat].SetExtraCardFlag(0);
    }
  }
  DisableOutCard();
  return true;
}

// The player's play as the server confirms it: the card leaves the hand,
// from the right-most column holding it, lowest row first. A jing card with
// no jing of its kind left is refused before anything changes.
template <class Build>
bool TGameClientDlg<Build>::ConfirmOwnPlay(WORD chair, BYTE card) {
  const BYTE kind = Rules::CardToIndex(card);
  // An invalid kind must be refused before it indexes the jing and card counts below.
  if (!Rules::IsValidKind(kind)) return false;
  if (Rules::IsJingCard(card) && m_cbJingCount[Rules::JingSlot(kind)] == 0) return false;
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutCardUser = chair;
  m_cbOutCardData = card;
  if (m_cbConcealedCount[chair] > 0) --m_cbConcealedCount[chair];
  if (Rules::IsJingCard(card)) --m_cbJingCount[Rules::JingSlot(kind)];
  if (m_cbCardIndex[kind] > 0) --m_cbCardIndex[kind];
  CGameClientView& view = m_GameClientView;
  view.SetPrompt(false, false);
  view.SetUserAction(INVALID_CHAIR, 0);
  view.SetOutCardInfo(ViewSeat(chair), card);
  HideOfferWindows();
  bool removed = false;
  // Both loops stop at the first match, so one of several equal cards is taken. The hand counts
  // have already changed and do not depend on whether a column still showed the card.
  for (int c = kColumnCount - 1; c >= 0 && !removed; --c) {
    CCardColumn& column = view.m_Columns[c];
    for (int row = column.GetCardCount() - 1; row >= 0 && !removed; --row)
      if (column.GetCard(row) == card) removed = column.RemoveCardAt(static_cast<BYTE>(row));
  }
  DisableOutCard();
  view.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubSendCard(const SC_SEND_CARD& r) {
  CGameClientView& view = m_GameClientView;
  const WORD drawer = r.wCurrentChair;
  m_wCurrentUser = drawer;
  // A draw means that nobody took the last played card, so it joins its player's discards now. The
  // table card is cleared at once; otherwise a second draw message would add it again.
  if (m_wOutCardUser != INVALID_CHAIR && m_cbOutCardData != 0) {
    const WORD seat = ViewSeat(m_wOutCardUser);
    if (seat < kViewSeats) view.m_DiscardCards[seat].AddCard(m_cbOutCardData);
    if (m_cbDiscardCount[m_wOutCardUser] < MAX_PLAYED_CARDS)
      m_cbDiscardCards[m_wOutCardUser][m_cbDiscardCount[m_wOutCardUser]++] = m_cbOutCardData;
    m_wOutCardUser = INVALID_CHAIR;
    m_cbOutCardData = 0;
    view.SetOutCardInfo(INVALID_CHAIR, 0);
  }
  const bool mine = IsMe(drawer);
  if (IsLookonMode() || !mine) DisableOutCard();
  // The sum is made as an int and then capped, so it cannot wrap in the byte.
  m_cbConcealedCount[drawer] = static_cast<BYTE>(std::min(m_cbConcealedCount[drawer] + r.cbCardCount, MAX_HAND_CARDS));
  if (mine) {
    // The player's draw goes into three places that have to agree: the count by kind, the jing
    // count and the columns on the screen.
    for (BYTE i = 0; i < r.cbCardCount; ++i) ++m_cbCardIndex[Rules::CardToIndex(r.cbCardData[i])];
    Rules::CountJingCardsEx(r.cbCardData, r.cbCardCount, m_cbJingCount);
    AddCardsToColumns(r.cbCardData, r.cbCardCount);
  } else {
    const WORD seat = ViewSeat(drawer);
    if (seat < kViewSeats) {
      // The newest card of another seat is shown apart through the flag. When two are drawn, the
      // first joins the row and the second is the one set apart.
      if (r.cbCardCount == 2) view.m_OpponentHand[seat].AddCards(1);
      view.m_OpponentHand[seat].SetExtraCardFlag(1);
    }
  }
  // Stops at zero if the message draws more than the client believes is left, since the unsigned
  // byte would otherwise wrap to a large stack.
  m_cbLeftCardCount = m_cbLeftCardCount > r.cbCardCount ? m_cbLeftCardCount - r.cbCardCount : 0;
  view.SetStackCount(m_cbLeftCardCount);

  if (mine && !IsLookonMode()) {
    EnableOutCard();
    if (r.cbOffer == 0) {
      // A set cbNoTurn suppresses the prompt and the countdown of a draw; an offer made with it
      // still starts its own countdown below.
      if (r.cbNoTurn == 0) {
        view.SetPrompt(true, false);
        SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
      }
    } else {
      m_cbPendingCard = 0;
      m_cbPendingOffer = r.cbOffer;
      if (r.cbOffer & ACT_MAN) {
        // Keeps the declarations for later: declining the win on one's own turn makes OnOperate
        // show them. If no win is offered the declarations are shown straight away.
        m_cbPendingOffer = r.cbOffer & ~ACT_MAN;
        ShowHuOffer(r.HuOffer, m_cbJingCount);
      } else {
        ShowCangChoices(r.cbOffer, 0);
      }
      view.SetPrompt(false, false);
      SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
    }
    Refresh();
    return true;
  }
  if (r.cbNoTurn == 0) {
    view.SetPrompt(false, true);
    SetGameTimer(drawer, IDI_OPERATE, Build::kTurnSeconds);
  }
  Refresh();
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubOperateNotify(const SC_OPERATE_NOTIFY& r) {
  if (!IsLookonMode() && r.cbOffer != 0) {
    // The server answers for a player in trustee.
    if (Build::kServerPlaysTurns && m_cbTrustee) return true;
    // In trustee the offer is answered with a pass at once and no window opens. This comes after
    // the test above, because a server that answers for the player must not get a second answer
    // from here.
    if (m_cbTrustee) {
      m_cbPendingOffer = r.cbOffer;
      m_cbPendingCard = r.cbCardData;
      PassAutomatically();
      return true;
    }
    m_cbPendingOffer = r.cbOffer;
    m_cbPendingCard = r.cbCardData;
    // A win is shown before a claim. Its bit is removed and the claims stay pending for a declined
    // win; when the claim window opens directly, nothing is left pending.
    if (r.cbOffer & ACT_MAN) {
      m_cbPendingOffer = r.cbOffer & ~ACT_MAN;
      ShowHuOfferOnCard(r.HuOffer, r.cbCardData);
    } else if (r.cbOffer & ACT_CLAIM) {
      m_GameClientView.m_ClaimWindow.ShowClaimChoices(r.cbCardData, r.cbOffer, m_cbJingCount);
      m_cbPendingOffer = m_cbPendingCard = 0;
    }
    m_GameClientView.SetPrompt(false, false);
    SetGameTimer(GetMeChairID(), IDI_OPERATE, Build::kTurnSeconds);
  }
  if (IsLookonMode()) DisableOutCard();
  Refresh();
  return true;
}

// A declaration of four (0x10) or five (0x20) from the hand, in either phase
// (a five that upgrades a claimed four in place is the caller's).
template <class Build>
BYTE TGameClientDlg<Build>::TakeDeclaredFour(tagKindList& fours, BYTE kind, BYTE moveFlag) {
  // The policy's own version is used if it has one taking these arguments. Otherwise a four counts
  // 1 when declared and a five 2: a five that replaces a declared four adds just 1 to the 1
  // already shown, and a fresh five adds both.
  if constexpr (requires { m_BieZi.TakeDeclaredFour(fours, kind, moveFlag); }) {
    return m_BieZi.TakeDeclaredFour(fours, kind, moveFlag);
  } else {
    if (!fours.Contains(kind)) return 2;
    fours.Remove(kind);
    return 1;
  }
}

template <class Build>
void TGameClientDlg<Build>::ApplyDeclaration(WORD chair, BYTE action, BYTE card, BYTE moveFlag) {
  CGameClientView& view = m_GameClientView;
  const WORD seat = ViewSeat(chair);
  const bool mine = IsMe(chair);
  const BYTE kind = Rules::CardToIndex(card);
  auto addDeclared = [&](int n) {
    if (seat < kViewSeats) view.m_cbDeclareCount[seat] = static_cast<BYTE>(view.m_cbDeclareCount[seat] + n);
  };
  // The declared fours of the declaring chair: the player's own list, or what
  // this client saw the other chair declare.
  tagKindList& fours = mine ? m_FourKinds : m_SeatFourKinds[chair];

  // The four is entered before the five is looked at. A message with both bits therefore appends
  // the kind and then takes it off again as the four that the five replaces, giving 1 + 1 = 2
  // declarations under the default rule.
  if (action & ACT_CANG_FOUR) {
    fours.Append(kind);
    if (mine) GatherKindInColumn(action, card);
    addDeclared(1);
  }
  if (action & ACT_CANG_FIVE) {
    if (mine) {
      m_FiveKinds.Append(kind);
      GatherKindInColumn(action, card);
    }
    // The argument is evaluated even when the chair has no seat on the view, so a replaced four
    // leaves the chair's list in any case. Fives of other chairs are counted on the view but not
    // listed.
    addDeclared(TakeDeclaredFour(fours, kind, moveFlag));
  }
}

template <class Build>
bool TGameClientDlg<Build>::OnSubOperateResult(const SC_OPERATE_RESULT& r) {
  CGameClientView& view = m_GameClientView;
  const WORD chair = r.wOperateChair;
  const WORD seat = ViewSeat(chair);
  const BYTE action = r.cbAction;
  const BYTE card = r.cbCardData;
  const BYTE kind = Rules::CardToIndex(card);
  const bool mine = IsMe(chair);

  // A claim must fit the seat's weave list and take cards the hand holds.
  const bool claim = action != 0 && (action & (ACT_CANG | ACT_MAN)) == 0;
  typename Rules::WeaveCards claimCards{};
  BYTE claimCount = 0;
  if (claim) {
    // The weave list and the card set are checked before anything is written, so a refused message
    // leaves the table as it was. Without the first test the new weave would be stored past the
    // end of the chair's array.
    if (m_cbWeaveCount[chair] >= MAX_WEAVES) return false;
    claimCount = Rules::GetKindWeaveCards(action, card, claimCards, r.cbJingCount);
    if (claimCount == 0) return false;
  }

  if (action != 0) {
    // An action ends the wait for the card on the table. Were it kept, the next draw would put a
    // claimed card among the discards as well. A pass leaves it there for that draw to collect.
    m_wOutCardUser = INVALID_CHAIR;
    m_cbOutCardData = 0;
  }
  if (IsLookonMode()) DisableOutCard();

  if (action & (ACT_CANG_FOUR | ACT_CANG_FIVE)) {
    // A five that upgrades one of the seat's claimed fours in place.
    int upgrade = -1;
    // Looks for an exposed four of the same kind. The search stops at the first match, and a
    // declaration of four alone skips it because it has no weave to upgrade.
    if (action & ACT_CANG_FIVE)
      for (int i = 0; i < m_cbWeaveCount[chair] && upgrade < 0; ++i)
        if (m_WeaveItems[chair][i].cbWeaveKind == WEAVE_KAIZHAO &&
            Rules::CardToIndex(m_WeaveItems[chair][i].cbCardData) == kind)
          upgrade = i;
    if (upgrade >= 0) {
      if (action & ACT_CANG_FOUR) ApplyDeclaration(chair, ACT_CANG_FOUR, card);
      tagWeaveItem& weave = m_WeaveItems[chair][upgrade];
      weave.cbWeaveKind = WEAVE_TUANYUAN;
      weave.cbOpen = 1;
      weave.wValue = r.wValue;
      weave.cbJingCount = Rules::IsOddKind(kind) ? 2 : 0;
      // Four of the cards already lie on the table, so a single card leaves the concealed hand.
      if (m_cbConcealedCount[chair] > 0) --m_cbConcealedCount[chair];
      typename Rules::WeaveCards cards{};
      const BYTE n = Rules::GetKindWeaveCards(WEAVE_TUANYUAN, card, cards, weave.cbJingCount);
      if (seat < kViewSeats) {
        view.m_WeaveCards[seat][upgrade].SetCards(cards, n);
        ++view.m_cbDeclareCount[seat];
      }
      RecomputeHuTotal(chair);
      if (mine) {
        // The fifth card was the last one of its kind in the hand, so both counts go to zero. It
        // is then removed from the columns by kind, because either the plain or the marked copy
        // may be the one left.
        if (Rules::IsOddKind(kind)) m_cbJingCount[Rules::JingSlot(kind)] = 0;
        m_cbCardIndex[kind] = 0;
        RemoveCardFromColumns(card, false);
      }
    } else {
      ApplyDeclaration(chair, action, card, dialog_detail::MoveFlagOf(r));
    }
  } else if (claim) {
    m_wCurrentUser = chair;
    const BYTE index = m_cbWeaveCount[chair]++;
    m_WeaveItems[chair][index] = tagWeaveItem{action, card, 1, r.wValue, r.cbJingCount};
    // One card of the weave comes from the table, so the hand loses one less than the weave shows:
    // 25 concealed cards and a weave of three leave 23. The clamp keeps a drifted count inside the
    // range of a hand.
    const int concealed = m_cbConcealedCount[chair] + 1 - claimCount;
    m_cbConcealedCount[chair] = static_cast<BYTE>(std::clamp(concealed, 0, MAX_HAND_CARDS));
    if (seat < kViewSeats) view.m_WeaveCards[seat][index].SetCards(claimCards, claimCount);
    RecomputeHuTotal(chair);
    if (mine) {
      if (!IsLookonMode()) EnableOutCard();
      // The claimed card joins from the table; the others leave the hand.
      BYTE fromHand[MAX_WEAVE_CARDS];
      BYTE n = 0;
      bool claimedTaken = false;
      // Skips the claimed byte once and not each time it appears. If the weave shows the same byte
      // three times, one is the table card and two have to leave the hand.
      for (BYTE i = 0; i < claimCount; ++i) {
        if (!claimedTaken && claimCards[i] == card) {
          claimedTaken = true;
          continue;
        }
        fromHand[n++] = claimCards[i];
      }
      Rules::RemoveCards(m_cbCardIndex, fromHand, n);
      if (Rules::IsOddKind(kind)) {
        BYTE& jing = m_cbJingCount[Rules::JingSlot(kind)];
        // Counts down only for marked cards that come from the hand. A claimed jing card was never
        // part of m_cbJingCount, so subtracting it would lose one still held.
        for (BYTE i = 0; i < n; ++i)
          if (Rules::IsJingCard(fromHand[i]) && jing > 0) --jing;
      }
      // A claimed five uses up a four the player had declared of that kind, so the kind leaves the
      // list and is no longer held back from later choices.
      if ((action & ACT_TUANYUAN) && m_FourKinds.Contains(kind)) m_FourKinds.Remove(kind);
      for (BYTE i = 0; i < n; ++i) RemoveCardFromColumns(fromHand[i], true);
    } else if (seat < kViewSeats) {
      // The claimer has to play next, so one of his cards is shown apart, as after a draw. An
      // empty hand is kept at zero.
      view.m_OpponentHand[seat].SetCardCount(m_cbConcealedCount[chair] > 0 ? m_cbConcealedCount[chair] - 1 : 0, 1);
    }
  }

  view.SetOutCardInfo(INVALID_CHAIR, 0);
  HideOfferWindows();
  view.SetUserAction(seat, action);
  // A claim has made its chair the current one, while a declaration leaves the turn where it was.
  // The prompt and the countdown follow from that.
  if (m_wCurrentUser != INVALID_CHAIR && IsMe(m_wCurrentUser))
    view.SetPrompt(true, false);
  else
    view.SetPrompt(false, true);
  if (m_wCurrentUser != INVALID_CHAIR) SetGameTimer(m_wCurrentUser, IDI_OPERATE, Build::kTurnSeconds);
  view.UpdateGameView(nullptr);
  SpeakerFrom(chair);
  if (IsEnableSound()) PlayActionVoice(action);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubOpeningResult(const SC_OPENING_RESULT& r) {
  CGameClientView& view = m_GameClientView;
  const WORD chair = r.wOperateChair;
  ApplyDeclaration(chair, r.cbAction & ACT_CANG, r.cbCardData, dialog_detail::MoveFlagOf(r));
  SpeakerFrom(chair);
  if (IsEnableSound()) PlayActionVoice(r.cbAction);
  view.SetUserAction(ViewSeat(chair), r.cbAction);

  // With the server playing for a player in trustee, his offers go away.
  auto finish = [&] {
    if (Build::kServerPlaysTurns && IsMe(chair) && m_cbTrustee == 1) {
      view.SetPrompt(false, true);
      HideOfferWindows();
    }
    Refresh();
  };
  // The next chair and its offer decide how the phase goes on. The banker with no offer ends the
  // opening and starts the play. A win offer is shown first, then declarations, and any other
  // combination just redraws.
  const WORD next = r.wNextChair;
  const BYTE offer = r.cbNextOffer;
  if (next == m_wBankerUser && offer == 0) {
    SetGameStatus(GS_PLAYING);
    m_cbPlayPhase = 1;
    // From here the countdown plays a card for the banker instead of passing, because the current
    // chair is valid again.
    m_wCurrentUser = m_wBankerUser;
    if (IsMe(m_wBankerUser)) {
      EnableOutCard();
      view.SetPrompt(true, false);
    } else {
      view.SetPrompt(false, true);
    }
    HideOfferWindows();
    Refresh();
    SetGameTimer(m_wBankerUser, IDI_OPERATE, Build::kTurnSeconds);
    return true;
  }
  if ((offer & ACT_MAN) && !IsLookonMode()) {
    if (!IsMe(next)) {
      view.SetPrompt(false, true);
    } else {
      m_cbPendingOffer = offer;
      // The offer stays pending with its declaration bits, so declining the win in the opening
      // phase leads on to the declaration window.
      ShowHuOffer(r.HuOffer, m_cbJingCount);
      view.SetPrompt(false, false);
    }
    SetGameTimer(next, IDI_OPERATE, Build::kTurnSeconds);
    finish();
    return true;
  }
  if ((offer & ACT_CANG) == 0 || IsLookonMode()) {
    finish();
    return true;
  }
  if (IsMe(next)) {
    m_cbPendingOffer = offer;
    view.SetPrompt(false, false);
    ShowCangChoices(offer, 0);
  } else {
    view.SetPrompt(false, true);
  }
  SetGameTimer(next, IDI_OPERATE, Build::kTurnSeconds);
  finish();
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubGameEnd(const SC_GAME_END& r) {
  CGameClientView& view = m_GameClientView;
  const bool watching = IsLookonMode();
  SetGameStatus(GS_FREE);
  view.SetPrompt(false, false);
  KillGameTimer(IDI_OPERATE);
  m_cbTrustee = 0;
  if (!watching) {
    view.m_btTrusteeOn.ShowWindow(SW_HIDE);
    view.m_btTrusteeOff.ShowWindow(SW_HIDE);
  }
  // The kinds chosen for the bie-zi cards hold for one hand and are dropped with it.
  m_BieZi.Clear();
  if (!Build::kKeepSeatCounters)
    for (int k = 0; k < kViewSeats; ++k) view.m_cbDeclareCount[k] = view.m_cbHuTotal[k] = 0;
  DisableOutCard();
  HideOfferWindows();

  tagHandResult result{};
  result.cbMainJing = r.cbMainJingCard;
  result.lPoints = r.lPoints;
  view.m_ScoreWindow.SetRateValue(static_cast<std::int32_t>(r.dwRateValue[0]),
                                  static_cast<std::int32_t>(r.dwRateValue[1]));
  auto fillHeader = [&](bool chatLines) {
    result.cbFirstCard = r.cbWinCard;
    result.wBankerUser = m_wBankerUser;
    result.wProvideUser = r.wProvideChair;
    result.cbWinner = static_cast<BYTE>(r.wWinChair & 0xFF);
    if (chatLines) InsertShtickString(" 本局结束，成绩统计：", RGB(255, 0, 0), true);
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      if (const tagUserData* user = GetUserData(chair)) {
        // Copies one byte less than the field and then ends it with a zero, so a name that fills
        // its field cannot run on into the next one.
        std::memcpy(result.szName[chair], user->szName, sizeof(result.szName[chair]) - 1);
        result.szName[chair][sizeof(result.szName[chair]) - 1] = 0;
      }
      result.lScore[chair] = r.lGameScore[chair];
      if (chatLines) {
        char line[128];
        const std::string name = textcodec::GbkFieldToUtf8(result.szName[chair], sizeof(result.szName[chair]));
        std::snprintf(line, sizeof(line), " %s ：%lld", name.c_str(), static_cast<long long>(r.lGameScore[chair]));
        InsertShtickString(line, RGB(255, 0, 0), true);
      }
    }
  };
  // A build may show the scores and layout of a hand that ended in the
  // opening phase whatever its end kind; the chat lines are written once.
  const bool openingEnd = Build::kOpeningEndShowsResult && m_cbPlayPhase == 0;
  // The full result needs a win card, or in some builds an end during the opening phase, and no
  // short-result mark. Only this form writes the chat lines and lays out the winning hand.
  const bool full = (r.cbWinCard != 0 || openingEnd) && r.cbShortResult == 0;
  if (full) {
    fillHeader(true);
    const WORD winner = r.wWinChair;
    // Uses the jing budget of the message and not the player's own count, as the winner may be
    // another chair. An invalid winner counts as having no exposed weaves, which avoids indexing
    // with it.
    BuildHuDisplay(r.WinLayout.cbWeaveKinds, r.WinLayout.cbWeaveTypes, r.WinLayout.cbEyeKinds,
                   r.WinLayout.cbWeaveJing, r.cbJingBudget, winner < GAME_PLAYER ? m_cbWeaveCount[winner] : 0,
                   dialog_detail::BieZiKindsOf(r.WinLayout).kinds, result.HuLayout);
  }
  // No win card, no end mark and no short result together mean that the cards ran out, so the
  // stack is shown empty. The header is filled separately for the endings that are neither this
  // nor full.
  if (r.cbWinCard == 0 && r.wEndMark == 0 && r.cbShortResult == 0) {
    m_cbLeftCardCount = 0;
    view.SetStackCount(0);
    result.cbDrawn = 1;
  } else if (!full) {
    fillHeader(false);
  }
  // A chair that left: only when nobody won and the cards did not run out.
  WORD forcedQuit = INVALID_CHAIR;
  if (Build::kGunCounts && r.cbWinCard == 0 && r.wEndMark != 0) {
    std::int64_t scores[GAME_PLAYER];
    for (int i = 0; i < GAME_PLAYER; ++i) scores[i] = r.lGameScore[i];
    forcedQuit = ForcedQuitChair(scores);
  }
  view.m_ScoreWindow.ShowResult(result, forcedQuit);

  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    if (seat >= kViewSeats) continue;
    if (chair == r.wWinChair) view.SetUserAction(seat, ACT_MAN);
    view.m_TableCards[seat].SetCards(r.cbRemainCardData[chair], r.cbRemainCount[chair]);
  }
  // Seats 0 and 2 are the other players. Seat 1 is the player's own and has columns instead of a
  // closed hand.
  for (int seat : {0, 2}) view.m_OpponentHand[seat].SetCardCount(0, 0);

  if (IsEnableSound()) {
    // Capped so that a client without a valid chair still reads inside the score array.
    const std::int64_t own = r.lGameScore[std::min<WORD>(GetMeChairID(), GAME_PLAYER - 1)];
    if (Build::kOpeningEndShowsResult && r.cbShortResult == 1) {
      PlayEffect("GAME_END.mp3");
    } else if (own > 0) {
      // Sets the speaker's gender first, since VoiceFile builds its path from it and the last
      // speaker may have been another seat.
      SpeakerFrom(GetMeChairID());
      PlaySoundFile(VoiceFile("满"));
    } else {
      PlayEffect(own < 0 ? "GAME_LOST.mp3" : "GAME_END.mp3");
    }
  }
  if (!watching) {
    view.m_btStart.ShowWindow(SW_SHOW);
    SetGameTimer(GetMeChairID(), IDI_START_GAME, Build::kStartSeconds);
  }
  view.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubSeatFlag(const SC_SEAT_FLAG& r) {
  m_GameClientView.SetSeatFlag(ViewSeat(r.cbChair), r.cbFlag);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubNotice(const tagNoticeInfo& r) {
  if (r.cbKind != tagNoticeInfo::kShow) return true;
  m_cbReceiveNotice = 1;
  m_GameClientView.ShowNotice(r);
  m_GameClientView.UpdateGameView(nullptr);
  // The old timer is stopped and a new one set, so a notice that follows closely on another gets a
  // whole period of its own.
  m_GameClientView.KillTimer(m_GameClientView.NoticeTimer());
  m_GameClientView.SetTimer(m_GameClientView.NoticeTimer(), m_GameClientView.NoticePeriod());
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::OnSubExtraCards(const SC_EXTRA_CARDS& r) {
  DisableOutCard();
  const WORD chair = r.wChair;
  m_cbConcealedCount[chair] = static_cast<BYTE>(std::min(m_cbConcealedCount[chair] + r.cbCardCount, MAX_HAND_CARDS));
  if (IsMe(chair)) {
    for (BYTE i = 0; i < r.cbCardCount; ++i) ++m_cbCardIndex[Rules::CardToIndex(r.cbCardData[i])];
    Rules::CountJingCardsEx(r.cbCardData, r.cbCardCount, m_cbJingCount);
    AddCardsToColumns(r.cbCardData, r.cbCardCount);
  } else {
    const WORD seat = ViewSeat(chair);
    if (seat < kViewSeats) m_GameClientView.m_OpponentHand[seat].AddCards(r.cbCardCount);
  }
  // With no current chair OnOutCard refuses a card, so the player has to wait for the message that
  // gives the turn.
  m_wCurrentUser = INVALID_CHAIR;
  m_cbLeftCardCount = m_cbLeftCardCount > r.cbCardCount ? m_cbLeftCardCount - r.cbCardCount : 0;
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

// ---- hand arrangement -------------------------------------------------------------------------

template <class Build>
void TGameClientDlg<Build>::ArrangeHandColumns() {
  // Works in three passes over a copy of the counts, each taking out what it places: kinds held
  // three times or more get a column each, then the character groups, then the loose cards in kind
  // order. It works with kinds and turns them into card bytes at the end.
  CGameClientView& view = m_GameClientView;
  for (CCardColumn& column : view.m_Columns) {
    column.SetShown(1);
    column.SetDragAllowed(1);
    column.SetCards(nullptr, 0);
    if (column.GetSafeHwnd()) column.ShowWindow(SW_SHOW);
  }
  BYTE counts[kKindCount];
  std::memcpy(counts, m_cbCardIndex, sizeof(counts));
  BYTE lists[kColumnCount][CCardColumn::kMaxCards];
  BYTE sizes[kColumnCount] = {};
  int used = 0;
  // Appends to the column being filled and stops at its capacity. The caller moves on to the next
  // column, so several kinds of a group can share one.
  auto take = [&](BYTE kind, BYTE n) {
    for (BYTE i = 0; i < n && sizes[used] < CCardColumn::kMaxCards; ++i) lists[used][sizes[used]++] = kind;
  };
  for (BYTE kind = 0; kind < kKindCount && used < kColumnCount; ++kind) {
    if (counts[kind] < 3) continue;
    take(kind, counts[kind]);
    counts[kind] = 0;
    ++used;
  }
  for (const BYTE(&group)[3] : dialog_detail::kGroups) {
    if (used >= kColumnCount) break;
    // The three kinds need three cards between them, in any split: counts of 2, 1, 0 are gathered
    // and 1, 1, 0 are left for the last pass.
    if (counts[group[0]] + counts[group[1]] + counts[group[2]] < 3) continue;
    for (BYTE kind : group) {
      take(kind, counts[kind]);
      counts[kind] = 0;
    }
    ++used;
  }
  for (BYTE kind = 0; kind < kKindCount && used < kColumnCount; ++kind) {
    while (counts[kind] > 0 && used < kColumnCount) {
      lists[used][sizes[used]++] = kind;
      --counts[kind];
      // Loose cards are packed five to a column, so seven of them fill one column and put two in
      // the next.
      if (sizes[used] == 5) ++used;
    }
  }
  // The last column may have stopped short of five and was not counted yet; without this its cards
  // would not be shown.
  if (used < kColumnCount && sizes[used] > 0) ++used;

  // One budget serves the columns from left to right, and it is a copy because showing the cards
  // must not change what the player holds.
  BYTE budget[JING_SLOTS];
  std::memcpy(budget, m_cbJingCount, sizeof(budget));
  for (int i = 0; i < used; ++i) {
    BYTE cards[CCardColumn::kMaxCards];
    Rules::IndicesToCards(lists[i], sizes[i], cards, budget);
    view.m_Columns[i].SetCards(cards, sizes[i]);
  }
}

template <class Build>
bool TGameClientDlg<Build>::AddCardsToColumns(const BYTE* cards, BYTE count) {
  // The right-most column with room takes the card, and each card of a call starts the search
  // again. Two cards can therefore end in different columns when the first one fills the last
  // place.
  for (BYTE i = 0; i < count; ++i) {
    for (int c = kColumnCount - 1; c >= 0; --c) {
      CCardColumn& column = m_GameClientView.m_Columns[c];
      if (column.GetCardCount() < CCardColumn::kMaxCards) {
        column.AddCard(cards[i]);
        break;
      }
    }
  }
  return true;
}

template <class Build>
void TGameClientDlg<Build>::GatherKindInColumn(BYTE action, BYTE card) {
  // This is how many cards must already lie together: three for a four, four for a five. Only the
  // last missing card is fetched, so a kind split two and two over the columns stays as it is.
  BYTE needed = 0;
  if (action & ACT_CANG_FIVE)
    needed = 4;
  else if (action & ACT_CANG_FOUR)
    needed = 3;
  if (needed == 0) return;
  const BYTE kind = Rules::CardToIndex(card);
  CCardColumn* columns = m_GameClientView.m_Columns;
  int target = -1;
  for (int c = 0; c < kColumnCount; ++c) {
    const BYTE held = columns[c].CountKind(kind);
    if (held > needed || columns[c].GetCardCount() >= CCardColumn::kMaxCards) return;
    if (held == needed) {
      target = c;
      break;
    }
  }
  if (target < 0) return;
  auto moveExact = [&](BYTE wanted) {
    for (int c = kColumnCount - 1; c >= 0; --c) {
      // Without skipping the target, a card already there could be taken out and added again while
      // the missing one stayed behind.
      if (c == target) continue;
      for (BYTE row = 0; row < columns[c].GetCardCount(); ++row) {
        if (columns[c].GetCard(row) != wanted) continue;
        columns[c].RemoveCardAt(row);
        columns[target].AddCard(wanted);
        return true;
      }
    }
    return false;
  };
  // Tries the byte as given first. If no other column holds it and its low nibble is 1 to 10, the
  // same card with the jing mark is tried, because the missing copy may be the marked one.
  if (!moveExact(card) && (card & 0x0F) >= 1 && (card & 0x0F) <= 10) moveExact(card | JING_MASK);
}

template <class Build>
void TGameClientDlg<Build>::ShowCangChoices(BYTE offer, BYTE card) {
  // Capped so that a client without a valid chair still points into the weave array.
  const WORD me = std::min<WORD>(GetMeChairID(), GAME_PLAYER - 1);
  tagClaimKindList fours{}, fives{};
  m_BieZi.Choices({m_cbCardIndex, m_FourKinds, m_FiveKinds, m_WeaveItems[me], m_cbWeaveCount[me]}, fours, fives);
  if (IsLookonMode()) return;
  // The offer says that declaring is allowed, the two lists say what can be declared. With both
  // empty there is nothing to choose and no window opens.
  if (fours.cbCount == 0 && fives.cbCount == 0) return;
  m_GameClientView.m_ClaimWindow.ShowCangChoices(card, offer, fours, fives, m_cbJingCount, Build::kBieZiCards > 0);
}

template <class Build>
void TGameClientDlg<Build>::BuildHuOfferLayout(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2],
                                               const BYTE weaveJing[8], const BYTE budget[JING_SLOTS],
                                               BYTE bieZiKind, tagHuLayout& out) const {
  // The form with one kind is the form with two whose second kind is none, so both share one
  // layout routine.
  const BYTE bieZi[2] = {bieZiKind, kNoBieZiKind};
  BuildHuOfferLayout(kinds, types, eyes, weaveJing, budget, bieZi, out);
}

template <class Build>
void TGameClientDlg<Build>::BuildHuDisplay(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2],
                                           const BYTE weaveJing[8], const BYTE budget[JING_SLOTS],
                                           BYTE exposedCount, BYTE bieZiKind, tagHuLayout& out) const {
  const BYTE bieZi[2] = {bieZiKind, kNoBieZiKind};
  BuildHuDisplay(kinds, types, eyes, weaveJing, budget, exposedCount, bieZi, out);
}

template <class Build>
void TGameClientDlg<Build>::BuildHuOfferLayout(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2],
                                               const BYTE weaveJing[8], const BYTE budget[JING_SLOTS],
                                               const BYTE (&bieZiKinds)[2], tagHuLayout& out) const {
  // An offer concerns the player himself, so the exposed entries are counted from his own weaves;
  // the final display gets the winner's count from its caller instead.
  const WORD me = std::min<WORD>(GetMeChairID(), GAME_PLAYER - 1);
  LayOutWin(kinds, types, eyes, weaveJing, budget, m_cbWeaveCount[me], bieZiKinds, true, out);
}

template <class Build>
void TGameClientDlg<Build>::BuildHuDisplay(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2],
                                           const BYTE weaveJing[8], const BYTE budget[JING_SLOTS],
                                           BYTE exposedCount, const BYTE (&bieZiKinds)[2], tagHuLayout& out) const {
  LayOutWin(kinds, types, eyes, weaveJing, budget, exposedCount, bieZiKinds, false, out);
}

template <class Build>
void TGameClientDlg<Build>::LayOutWin(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2],
                                      const BYTE weaveJing[8], const BYTE budgetIn[JING_SLOTS], BYTE exposedCount,
                                      const BYTE (&bieZiKinds)[2], bool offered, tagHuLayout& out) const {
  // The order of the steps decides who gets the jing marks: exposed weaves with their recorded
  // counts, concealed weaves, sentences, and the eyes with what is left. The first n entries are
  // the exposed ones and spend nothing of the budget. Sentences are left out of the first two
  // loops and placed after the rest.
  out = tagHuLayout{};
  BYTE budget[JING_SLOTS];
  std::memcpy(budget, budgetIn, sizeof(budget));
  const int n = std::min<int>(exposedCount, MAX_WEAVES);
  constexpr bool eachKind = Build::kBieZiMarking == BieZiMarking::kEachKind;
  // One kind: the bie zi replaces one card of the layout: a kept three, four
  // or five of its kind, else (offered win) a sentence, else an eye.
  const BYTE b = bieZiKinds[0];
  const bool ofKind = b == 2 || b == 4 || b == 6;
  // Turns false once the card is placed, so this mode replaces one card of the layout at most.
  bool toPlace = !eachKind && b != kNoBieZiKind;
  // Each kind: the kinds not used yet; a card of 三 五 七 takes one equal to
  // its kind.
  BYTE pending[2] = {eachKind ? bieZiKinds[0] : kNoBieZiKind, eachKind ? bieZiKinds[1] : kNoBieZiKind};
  auto takeKind = [&](BYTE kind) {
    if (kind != 2 && kind != 4 && kind != 6) return false;
    // Uses up the first match alone, so a pair of pending kinds 4 and 4 can serve two cards of
    // kind 4.
    for (BYTE& p : pending)
      if (p == kind) {
        p = kNoBieZiKind;
        return true;
      }
    return false;
  };
  int place = 0;
  auto emit = [&](BYTE type, BYTE kind, BYTE jing, bool sentence, bool exposed = false) {
    BYTE cards[MAX_WEAVE_CARDS] = {};
    BYTE count = Rules::BuildWeaveCards(type, kind, cards, jing);
    count = std::min<BYTE>(count, MAX_WEAVE_CARDS);
    if (eachKind && sentence) {
      // Place by place: the offer puts a bie zi before a jing mark, the
      // final win only where no jing mark is left.
      dialog_detail::SentencePlace places[2];
      const int m = dialog_detail::SentencePlaces(kind, places);
      for (int i = 0; i < m; ++i) {
        const auto& at = places[i];
        BYTE& slot = budget[Rules::JingSlot(at.oddKind)];
        // Take sentence 4 with kind 6 pending and one jing left for it. In an offer its last card
        // becomes the bie zi and the jing stays for later; in the final win that card gets the
        // jing mark and kind 6 stays pending for another place.
        if (offered && at.bieZi && takeKind(at.oddKind)) {
          cards[at.place] = BIE_ZI_CARD;
        } else if (slot > 0) {
          --slot;
          cards[at.place] |= JING_MASK;
        } else if (!offered && at.bieZi && takeKind(at.oddKind)) {
          cards[at.place] = BIE_ZI_CARD;
        }
      }
    } else if (eachKind) {
      // Replaces from the last card back for as long as a pending kind matches: a three of kind 4
      // with 4 and 4 pending keeps its first card and shows two bie zi.
      if (!exposed && (type == WEAVE_DUI || type == WEAVE_CANG_FOUR || type == WEAVE_CANG_FIVE))
        for (int at = count - 1; at >= 0 && takeKind(kind); --at) cards[at] = BIE_ZI_CARD;
    } else if (sentence) {
      // A place is looked for only in an offer and only while the card is still waiting. In the
      // final display sentences are just marked, and the bie zi goes into a kept group or an eye.
      const int at = offered && toPlace ? dialog_detail::BieZiPlaceInSentence(kind, b) : -1;
      // While the bie zi waits for its place, runs, 七十土 and 化三千 that
      // do not take it get no jing marks: the budget stays for the eyes.
      const bool unmarked = offered && toPlace && at < 0 && kind != 10 && kind != 21;
      if (!unmarked) dialog_detail::MarkSentence<Rules>(kind, cards, budget);
      if (at >= 0) {
        cards[at] = BIE_ZI_CARD;
        toPlace = false;
      }
    } else if (!exposed && toPlace && ofKind && kind == b && count > 0 &&
               (type == WEAVE_DUI || type == WEAVE_CANG_FOUR || type == WEAVE_CANG_FIVE)) {
      cards[count - 1] = BIE_ZI_CARD;
      toPlace = false;
    }
    std::memcpy(out.cbWeaveCards[place], cards, count);
    out.cbWeaveCount[place] = count;
    ++place;
  };
  for (int i = 0; i < n; ++i) {
    if (types[i] == WEAVE_SENTENCE) continue;
    emit(types[i], kinds[i], Rules::IsOddKind(kinds[i]) ? weaveJing[i] : 0, false, true);
  }
  for (int i = n; i < MAX_WEAVES; ++i) {
    if (types[i] == WEAVE_SENTENCE) continue;
    // An empty entry (type 0) spends nothing of the budget.
    if (types[i] == 0) {
      // The entry still uses up its place, so the groups after it are written one further on.
      ++place;
      continue;
    }
    BYTE jing = 0;
    if (Rules::IsOddKind(kinds[i])) {
      // With one kind the weave takes the whole slot and nothing is left for sentences. With a
      // kind for each card the slot is kept here, because a bie zi may cover a marked card and
      // that jing would then be free again.
      jing = budget[Rules::JingSlot(kinds[i])];
      if (!eachKind) budget[Rules::JingSlot(kinds[i])] = 0;
    }
    emit(types[i], kinds[i], jing, false);
    if (eachKind && Rules::IsOddKind(kinds[i])) {
      // The budget loses the jing cards the weave shows.
      BYTE& slot = budget[Rules::JingSlot(kinds[i])];
      // emit has already moved on, so the weave just written is at place - 1. The marks that still
      // show are counted: a slot of 2 with one marked card visible goes down to 1.
      for (BYTE k = 0; k < out.cbWeaveCount[place - 1] && slot > 0; ++k)
        if (Rules::IsJingCard(out.cbWeaveCards[place - 1][k])) --slot;
    }
  }
  for (int i = 0; i < MAX_WEAVES; ++i)
    if (types[i] == WEAVE_SENTENCE) emit(WEAVE_SENTENCE, kinds[i], 0, true);
  // The eyes come last and get a mark only if the budget still has one. A waiting bie zi of the
  // same kind then replaces the whole card, marked or not.
  for (int e = 0; e < 2; ++e) {
    const BYTE kind = eyes[e];
    if (Rules::IsOddKind(kind) && budget[Rules::JingSlot(kind)] > 0) {
      --budget[Rules::JingSlot(kind)];
      out.cbEyeCards[e] = Rules::IndexToCard(kind) | JING_MASK;
    } else {
      out.cbEyeCards[e] = Rules::IndexToCard(kind);
    }
    if (toPlace && ofKind && kind == b) {
      out.cbEyeCards[e] = BIE_ZI_CARD;
      toPlace = false;
    } else if (eachKind && takeKind(kind)) {
      out.cbEyeCards[e] = BIE_ZI_CARD;
    }
  }
}

// ---- requests --------------------------------------------------------------------------------

template <class Build>
LRESULT TGameClientDlg<Build>::OnOutCard(WPARAM wp, LPARAM) {
  const BYTE card = static_cast<BYTE>(wp);
  // Compares with the current chair, which the code below clears on sending. A second card
  // arriving before the server answers is therefore ignored.
  if (IsLookonMode() || m_wCurrentUser != GetMeChairID()) return 0;
  if constexpr (Build::kPlayConfirmedByServer) {
    // Only the request: the hand and the table change with SC_OUT_CARD.
    m_wCurrentUser = INVALID_CHAIR;
    m_cbPendingOffer = m_cbPendingCard = 0;
    DisableOutCard();
    KillGameTimer(IDI_OPERATE);
    SpeakerFrom(GetMeChairID());
    if (IsEnableSound()) PlayCardVoice(card);
    const CS_OUT_CARD request{card};
    SendData(CS_OUT_CARD::kSubCmd, &request, sizeof(request));
    return 0;
  }
  // A card that cannot be played (a jing card with its budget spent) goes
  // back to the hand, and the turn stays.
  if (!CanPlay(card)) {
    // The card has already left its column when this message arrives, so refusing it means adding
    // it again; the counts were not touched yet.
    AddCardsToColumns(&card, 1);
    m_GameClientView.UpdateGameView(nullptr);
    return 0;
  }
  // The hand changes before the request goes out. When the server then reports the play,
  // OnSubOutCard updates just the table state and the concealed count for this chair, so the card
  // is not taken twice.
  m_wCurrentUser = INVALID_CHAIR;
  m_cbPendingOffer = m_cbPendingCard = 0;
  const BYTE kind = Rules::CardToIndex(card);
  if (Rules::IsJingCard(card)) --m_cbJingCount[Rules::JingSlot(kind)];
  --m_cbCardIndex[kind];

  CGameClientView& view = m_GameClientView;
  DisableOutCard();
  KillGameTimer(IDI_OPERATE);
  view.SetPrompt(false, false);
  view.SetUserAction(INVALID_CHAIR, 0);
  view.SetOutCardInfo(1, card);
  HideOfferWindows();
  view.UpdateGameView(nullptr);
  SpeakerFrom(GetMeChairID());
  if (IsEnableSound()) PlayCardVoice(card);
  const CS_OUT_CARD request{card};
  SendData(CS_OUT_CARD::kSubCmd, &request, sizeof(request));
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnOperate(WPARAM wp, LPARAM lp) {
  if (IsLookonMode()) return 0;
  // The window packs two values into each parameter, in the lowest and the third byte. A WPARAM of
  // 0x00800000 is action 0 with the declined mark; the LPARAM carries the card and the bie-zi
  // count of the chosen row.
  const BYTE action = static_cast<BYTE>(wp & 0xFF);
  const bool declined = ((wp >> 16) & 0xFF) == dialog_detail::kDeclined;
  const BYTE card = static_cast<BYTE>(lp & 0xFF);
  const BYTE rowBieZi = static_cast<BYTE>((lp >> 16) & 0xFF);
  CGameClientView& view = m_GameClientView;
  KillGameTimer(IDI_OPERATE);
  view.SetPrompt(false, true);
  HideOfferWindows();

  if (m_cbPlayPhase == 1) {
    // On the player's own turn a declined win leads to the declarations that were offered with it.
    // The pending bits are cleared as the window opens, so declining again falls through and sends
    // the pass.
    if (action == 0 && declined && IsMe(m_wCurrentUser)) {
      if (m_cbPendingOffer & ACT_CANG) {
        ShowCangChoices(m_cbPendingOffer, 0);
        m_cbPendingOffer = 0;
        return 0;
      }
    } else if (action == 0) {
      // The same second step for a card on the table: passing the win opens the claims, and
      // nothing is sent until those are answered too.
      if (m_cbPendingOffer & ACT_CLAIM) {
        view.m_ClaimWindow.ShowClaimChoices(m_cbPendingCard, m_cbPendingOffer, m_cbJingCount);
        m_cbPendingOffer = m_cbPendingCard = 0;
        return 0;
      }
    }
    const CS_OPERATE request{Answer(action, card, rowBieZi)};
    SendData(CS_OPERATE::kSubCmd, &request, sizeof(request));
    return 0;
  }
  if (action == 0 && declined && (m_cbPendingOffer & ACT_CANG)) {
    ShowCangChoices(m_cbPendingOffer, 0);
    m_cbPendingOffer = 0;
    return 0;
  }
  // The opening phase has its own request number for the same answer record. A server waiting for
  // an opening answer is therefore not sent the one for the play.
  const CS_OPENING_OPERATE request{Answer(action, card, rowBieZi)};
  SendData(CS_OPENING_OPERATE::kSubCmd, &request, sizeof(request));
  return 0;
}

template <class Build>
auto TGameClientDlg<Build>::Answer(BYTE action, BYTE card, BYTE rowBieZi) -> tagOperateRequest {
  // Two shapes of policy are told apart at compile time. One takes the row's count and the number
  // held, the other the number held alone, and the row's count is then dropped.
  if constexpr (requires { m_BieZi.Request(action, card, rowBieZi, rowBieZi); })
    return m_BieZi.Request(action, card, rowBieZi, HeldBieZi());
  else
    return m_BieZi.Request(action, card, HeldBieZi());
}

// The answer a countdown or trustee gives for the player: pass, with nothing
// left pending and no window reopened.
template <class Build>
void TGameClientDlg<Build>::PassAutomatically() {
  if (IsLookonMode()) return;
  // Cleared first so that no second window follows: this pass answers the win and any claim or
  // declaration offered with it in one message.
  m_cbPendingOffer = m_cbPendingCard = 0;
  KillGameTimer(IDI_OPERATE);
  m_GameClientView.SetPrompt(false, true);
  HideOfferWindows();
  const tagOperateRequest pass = Answer(0, 0, 0);
  if (m_cbPlayPhase == 1)
    SendData(CS_OPERATE::kSubCmd, &pass, sizeof(pass));
  else
    SendData(CS_OPENING_OPERATE::kSubCmd, &pass, sizeof(pass));
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnStart(WPARAM, LPARAM) {
  CGameClientView& view = m_GameClientView;
  // Stopped at once, because the countdown would otherwise run on and close the window at zero.
  KillGameTimer(IDI_START_GAME);
  view.m_btStart.ShowWindow(SW_HIDE);
  for (CCardColumn& column : view.m_Columns) {
    column.SetCards(nullptr, 0);
    column.SetSelectable(0);
  }
  view.m_HuWindow.ShowWindow(SW_HIDE);
  view.m_HuWindow.EnableWindow(FALSE);
  m_cbTrustee = 0;
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.m_ScoreWindow.EnableWindow(FALSE);

  view.SetPrompt(false, false);
  view.SetBankerUser(INVALID_CHAIR);
  view.SetUserAction(INVALID_CHAIR, 0);
  view.SetOutCardInfo(INVALID_CHAIR, 0);
  for (int k = 0; k < kViewSeats; ++k) {
    view.m_cbDeclareCount[k] = view.m_cbHuTotal[k] = 0;
    // Seat 1 is the player's own, whose cards are in the columns emptied above.
    if (k != 1) view.m_OpponentHand[k].SetCardCount(0, 0);
    view.m_TableCards[k].SetCards(nullptr, 0);
    view.m_DiscardCards[k].SetCards(nullptr, 0);
    for (CWeaveCards& weave : view.m_WeaveCards[k]) weave.SetCards(nullptr, 0);
  }
  view.SetStackCount(0);

  m_wBankerUser = m_wCurrentUser = INVALID_CHAIR;
  m_FourKinds.Clear();
  m_FiveKinds.Clear();
  for (tagKindList& list : m_SeatFourKinds) list.Clear();
  std::memset(m_cbJingCount, 0, sizeof(m_cbJingCount));
  std::memset(m_cbWeaveCount, 0, sizeof(m_cbWeaveCount));
  std::memset(m_WeaveItems, 0, sizeof(m_WeaveItems));
  m_cbPlayPhase = 0;
  m_cbLeftCardCount = 0;
  std::memset(m_cbCardIndex, 0, sizeof(m_cbCardIndex));
  m_cbOutCardData = 0;
  m_wOutCardUser = INVALID_CHAIR;
  std::memset(m_cbDiscardCards, 0, sizeof(m_cbDiscardCards));
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  if (IsMatchRoom()) {
    // No ready goes to the table, so the frame does not reset the view: the
    // columns are emptied and hidden here.
    view.ResetTableView();
    view.UpdateGameView(nullptr);
    ResetGameClient();
    SendSwitchTable(nullptr, 0);
  } else {
    SendUserReady(nullptr, 0);
  }
  return 0;
}

// Trustee on or off: the button of the other state shows.
template <class Build>
LRESULT TGameClientDlg<Build>::SetTrustee(BYTE on) {
  (on ? m_GameClientView.m_btTrusteeOn : m_GameClientView.m_btTrusteeOff).ShowWindow(SW_HIDE);
  (on ? m_GameClientView.m_btTrusteeOff : m_GameClientView.m_btTrusteeOn).ShowWindow(SW_SHOW);
  m_cbTrustee = on;
  return 0;
}

// A build whose server plays for the player tells it of every switch.
template <class Build>
void TGameClientDlg<Build>::SendTrustee(BYTE on) {
  // Has to be decided at compile time, since a build without such a message names void as the type
  // and no request could be declared. A watcher changes his own buttons but sends nothing.
  if constexpr (!std::is_void_v<typename Build::TrusteeRequest>) {
    if (IsLookonMode()) return;
    typename Build::TrusteeRequest request{};
    request.wChair = GetMeChairID();
    request.cbTrustee = on;
    SendData(Build::TrusteeRequest::kSubCmd, &request, sizeof(request));
  }
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnTrusteeOn(WPARAM, LPARAM) {
  SetTrustee(1);
  SendTrustee(1);
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnTrusteeOff(WPARAM, LPARAM) {
  SetTrustee(0);
  SendTrustee(0);
  return 0;
}

template <class Build>
void TGameClientDlg<Build>::ReloadFaces(BYTE set) {
  // Choosing the set already loaded does nothing, which spares unloading and loading the pictures
  // again.
  if (m_cbCardFaceSet == set) return;
  m_cbCardFaceSet = set;
  g_CardResource.Unload();
  g_CardResource.LoadCardFaces(set == 1);
  CGameClientView& view = m_GameClientView;
  view.UpdateGameView(nullptr);
  // The columns and these three windows are separate from the game view and draw from the same
  // pictures, so each one is asked to repaint.
  for (CCardColumn& column : view.m_Columns) column.Invalidate(FALSE);
  view.m_ClaimWindow.Invalidate(FALSE);
  view.m_ScoreWindow.Invalidate(FALSE);
  view.m_HuWindow.Invalidate(FALSE);
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnCardFaceA(WPARAM, LPARAM) {
  ReloadFaces(0);
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnCardFaceB(WPARAM, LPARAM) {
  ReloadFaces(1);
  return 0;
}

// ---- countdowns ------------------------------------------------------------------------------

template <class Build>
void TGameClientDlg<Build>::AutoPlay() {
  // The bottom card of the right-most column that holds one; a card that
  // cannot be played, and the bie zi, which is never played, are passed over
  // for the next one up.
  for (int c = kColumnCount - 1; c >= 0; --c) {
    CCardColumn& column = m_GameClientView.m_Columns[c];
    for (int row = column.GetCardCount() - 1; row >= 0; --row) {
      const BYTE card = column.GetCard(row);
      if (card == BIE_ZI_CARD || !CanPlay(card)) continue;
      // The card is taken off the screen first because OnOutCard changes the counts and not the
      // columns. CanPlay has just accepted it, so OnOutCard will not add it back.
      column.RemoveCardAt(static_cast<BYTE>(row));
      OnOutCard(card, 0);
      DisableOutCard();
      return;
    }
  }
  // Reached when no column holds a card that may be played; nothing is sent.
  DisableOutCard();
}

template <class Build>
bool TGameClientDlg<Build>::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  const bool watching = IsLookonMode();
  if (timerId == IDI_START_GAME) {
    if (secondsLeft == 0) {
      if (watching) return false;
      // Not starting in time ends the player's own client. The countdown of another chair, or of a
      // watched table, closes nothing.
      if (IsMe(chair)) PostMessage(WM_CLOSE, 0, 0);
      return false;
    }
    if (secondsLeft <= 5) PlayEffect("GAME_WARN.mp3");
    DisableOutCard();
    return true;
  }
  if (timerId != IDI_OPERATE) return true;
  if constexpr (Build::kServerPlaysTurns) {
    // The server plays and passes for the player: the countdown only closes
    // the offers and warns.
    const bool mine = IsMe(chair) && !watching;
    // In trustee the offers close at the first tick inside the turn time, without waiting for
    // zero. No answer is sent from here.
    if (m_cbTrustee && mine && secondsLeft <= Build::kTurnSeconds) {
      HideOfferWindows();
      return false;
    }
    if (secondsLeft == 0) {
      if (mine) HideOfferWindows();
      return true;
    }
    if (secondsLeft <= Build::kTurnWarnSeconds && mine) PlayEffect("GAME_WARN.mp3");
    return true;
  }
  // The current chair tells what the countdown was for: on the player's own turn a card is played,
  // and otherwise, with an offer open or in the opening phase, a pass is sent.
  auto act = [&] {
    if (IsMe(m_wCurrentUser))
      AutoPlay();
    else
      PassAutomatically();
  };
  // Trustee acts at the first tick inside the turn time and does not wait for zero.
  if (m_cbTrustee && !watching && secondsLeft <= Build::kTurnSeconds) {
    if (IsMe(chair)) act();
    DisableOutCard();
    return false;
  }
  if (secondsLeft == 0) {
    if (!watching && IsMe(chair)) act();
    DisableOutCard();
    return true;
  }
  if (secondsLeft <= Build::kTurnWarnSeconds && IsMe(chair) && !watching) PlayEffect("GAME_WARN.mp3");
  return true;
}

// ---- voices, music, options ------------------------------------------------------------------

template <class Build>
std::string TGameClientDlg<Build>::VoiceFile(const char* word) const {
  // The path depends on m_cbSpeakerGender, which the last call of SpeakerFrom left behind. Code
  // that plays a voice has to name the speaking chair first.
  const char* dialect = m_nNativeVoice != 0 ? dialog_detail::kNativeDialect : dialog_detail::kMandarinDialect;
  return common::VoicePath("Sound", dialect, m_cbSpeakerGender, word);
}

template <class Build>
void TGameClientDlg<Build>::PlayCardVoice(BYTE card) {
  const BYTE kind = Rules::CardToIndex(card);
  // The kind is checked against the length of the voice table before it is used. A card without an
  // entry passes a null word, which gives the folder alone.
  const bool spoken = Rules::IsValidKind(kind) && kind < std::size(Build::kCardVoices);
  PlaySoundFile(VoiceFile(spoken ? Build::kCardVoices[kind] : nullptr));
}

template <class Build>
void TGameClientDlg<Build>::PlayActionVoice(BYTE action) {
  // A pass is silent. The switch knows single actions, so a value with two bits set finds no name
  // and is handed on as a null word.
  if (action == 0) return;
  const char* name = nullptr;
  switch (action) {
    case ACT_DUI: name = "对"; break;
    case ACT_KAIZHAO: name = "开招"; break;
    case ACT_TUANYUAN: name = "团圆"; break;
    case ACT_CANG_FOUR:
    case ACT_CANG_FIVE: name = "藏"; break;
    case ACT_MAN: name = "满"; break;
    default: break;
  }
  PlaySoundFile(VoiceFile(name));
}

template <class Build>
void TGameClientDlg<Build>::ShowGameOptions() {
  COptionDialog dialog(OptionLayout::For<Build>(), this);
  dialog.m_nNativeVoice = m_nNativeVoice;
  dialog.m_bReceiveNotice = m_cbReceiveNotice;
  // The choices are made on the dialog's own copies and taken over only after it was confirmed, so
  // cancelling leaves voice and notice settings as they were.
  if (!RunOptionDialog(dialog)) return;
  m_nNativeVoice = dialog.m_nNativeVoice;
  m_cbReceiveNotice = dialog.m_bReceiveNotice;
  m_GameClientView.SetReceiveNotice(m_cbReceiveNotice);
}

}  // namespace fenrow
