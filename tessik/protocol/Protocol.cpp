/*
 * Turns raw server bytes into checked records and client choices into requests. ReadServerMessage
 * and ReadScene pick the record type from the id and pass the bytes to TakeRecord; an id without a
 * case gives Unknown. The IsValidRecord overloads hold the range rules of each type, built from
 * the small card, count and row checks at the top. A count is tested against its array before it
 * is used to walk that array, so the order of those conditions matters. In the other direction,
 * MakeOutCard and MakeBarredCard give nothing for a value out of range.
 */
#include "tessik/protocol/Protocol.h"

namespace tessik {

namespace {

using Rules = CGameRules;

// 0 marks an empty card slot, so fields that may be empty use this check and fields that must hold
// a card use IsValidCard.
bool IsCardOrNone(std::uint8_t card) { return card == 0 || Rules::IsValidCard(card); }

bool AreValidCards(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!Rules::IsValidCard(cards[i])) return false;
  return true;
}

bool AreCardsOrNone(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!IsCardOrNone(cards[i])) return false;
  return true;
}

bool AreAtMost(const std::uint8_t* values, std::size_t count, int limit) {
  for (std::size_t i = 0; i < count; ++i)
    if (values[i] > limit) return false;
  return true;
}

// Counts by kind: each at most the deck's copies, together at most a hand.
bool IsValidHand(const std::uint8_t (&counts)[KIND_COUNT]) {
  // An int holds the sum of all 20 counts even at 255 each, so the hand limit is compared with the
  // true total.
  int total = 0;
  for (std::uint8_t count : counts) total += count;
  return AreAtMost(counts, KIND_COUNT, KIND_COPIES) && total <= MAX_HAND_CARDS;
}

// Each chair's counted cards of a table of rows.
template <std::size_t N>
bool AreCountedRows(const std::uint8_t (&counts)[GAME_PLAYER], const std::uint8_t (&rows)[GAME_PLAYER][N]) {
  // The count is compared with the row width N first: a count of 15 for a 14-card row is refused
  // before AreValidCards could read past the row.
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    if (counts[chair] > N || !AreValidCards(rows[chair], counts[chair])) return false;
  return true;
}

}  // namespace

bool IsValidWeave(const tagCardWeave& weave) {
  // All four slots are checked whatever the count is, so an unused slot must hold 0 or a card.
  return weave.cbCardCount <= 4 && IsCardOrNone(weave.cbCenterCard) && AreCardsOrNone(weave.cbCardData, 4);
}

bool IsValidRecord(const tagStatusFree& r) { return IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagStatusPlay& r) {
  if (!IsChair(r.wBankerUser) || !IsChairOrNone(r.wCurrentUser) || !IsChairOrNone(r.wShownCardUser)) return false;
  const bool shown = r.wShownCardUser != INVALID_CHAIR;
  // When a chair shows a card, the card must be real; without such a chair it may be 0.
  if (shown ? !Rules::IsValidCard(r.cbShownCard) : !IsCardOrNone(r.cbShownCard)) return false;
  if (!IsValidHand(r.cbCardIndex) || !AreAtMost(r.cbCardCount, GAME_PLAYER, MAX_HAND_CARDS)) return false;
  if (!AreAtMost(r.cbWeaveCount, GAME_PLAYER, MAX_WEAVES)) return false;
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    for (std::uint8_t k = 0; k < r.cbWeaveCount[chair]; ++k)
      if (!IsValidWeave(r.WeaveArray[chair][k])) return false;
  return AreCountedRows(r.cbPlayedCount, r.cbPlayedCard);
}

bool IsValidRecord(const CMD_S_GameStart& r) {
  // Only the banker gets a 21st card, so the last slot alone may be 0.
  return IsChair(r.wBankerUser) && IsChair(r.wCurrentUser) && AreValidCards(r.cbCardData, MAX_HAND_CARDS - 1) &&
         IsCardOrNone(r.cbCardData[MAX_HAND_CARDS - 1]);
}

bool IsValidRecord(const CMD_S_TurnCard& r) { return IsChair(r.wTurnUser) && Rules::IsValidCard(r.cbCardData); }

bool IsValidRecord(const CMD_S_OutCard& r) {
  return IsChair(r.wOutCardUser) && Rules::IsValidCard(r.cbOutCardData);
}

bool IsValidRecord(const CMD_S_OperateNotify& r) {
  const bool offered = r.cbActionMask != 0;
  return IsChair(r.wActionUser) && (offered ? Rules::IsValidCard(r.cbActionCard) : IsCardOrNone(r.cbActionCard));
}

bool IsValidRecord(const CMD_S_OpeningFours& r) {
  if (!IsChair(r.wChairID)) return false;
  // IsValidWeave is not used because cbCardCount is not read for these groups and may hold any
  // value. A group of zeros passes as empty.
  for (const tagCardWeave& group : r.Groups)
    if (!IsCardOrNone(group.cbCenterCard) || !AreCardsOrNone(group.cbCardData, 4)) return false;
  return true;
}

bool IsValidRecord(const CMD_S_Kai& r) {
  return IsChair(r.wChairID) && Rules::IsValidCard(r.cbCardData) && r.cbHandCount <= KIND_COPIES;
}

bool IsValidRecord(const CMD_S_Dui& r) { return IsChair(r.wChairID) && Rules::IsValidCard(r.cbCardData); }

bool IsValidRecord(const CMD_S_Chi& r) {
  // The rows lie one after another, so two combinations are checked as 6 bytes in a row. The limit
  // of 3 is tested first and keeps the walk within the 9 bytes.
  return IsChair(r.wChairID) && Rules::IsValidCard(r.cbCardData) && r.cbResultCount <= MAX_CHI_COMBINATIONS &&
         AreValidCards(&r.cbResultCard[0][0], 3u * r.cbResultCount);
}

bool IsValidRecord(const CMD_S_TurnNotify& r) { return IsChair(r.wCurrentUser); }

bool IsValidRecord(const CMD_S_BlockLevel& r) {
  if (!IsChair(r.wChairID)) return false;
  // Only a four needs a real card; for the other kinds the card is not checked.
  for (int k = 0; k < BLOCK_GROUPS; ++k)
    if (r.cbWeaveKind[k] == WEAVE_FOUR && !Rules::IsValidCard(r.cbCardData[k])) return false;
  return true;
}

bool IsValidRecord(const CMD_S_SendCard& r) { return IsChair(r.wChairID) && Rules::IsValidCard(r.cbCardData); }

bool IsValidRecord(const CMD_S_GameEnd& r) {
  if (!IsChairOrNone(r.wWinUser) || !IsChairOrNone(r.wProvideUser)) return false;
  // With a winner and a layout to show, the winning card must be real; a void or scores-only end
  // may carry 0.
  const bool layout = r.wWinUser != INVALID_CHAIR && r.cbScoresOnly == 0;
  if (layout ? !Rules::IsValidCard(r.cbHuCard) : !IsCardOrNone(r.cbHuCard)) return false;
  return AreCountedRows(r.cbCardCount, r.cbCardData) && AreValidCards(r.cbStockCard, StockCardCount(r));
}

// The bound covers a full list: 20 cards leave no room for the closing 0, and the result is 20.
// IsValidRecord checks only the cards counted here.
std::size_t StockCardCount(const CMD_S_GameEnd& r) {
  std::size_t n = 0;
  while (n < END_STOCK_CARDS && r.cbStockCard[n] != 0) ++n;
  return n;
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<CMD_S_GameStart>(data, size, out);
    case SC_TURN_CARD: return TakeRecord<CMD_S_TurnCard>(data, size, out);
    case SC_OUT_CARD: return TakeRecord<CMD_S_OutCard>(data, size, out);
    case SC_OPERATE_NOTIFY: return TakeRecord<CMD_S_OperateNotify>(data, size, out);
    case SC_OPENING_FOURS: return TakeRecord<CMD_S_OpeningFours>(data, size, out);
    case SC_KAI: return TakeRecord<CMD_S_Kai>(data, size, out);
    case SC_DUI: return TakeRecord<CMD_S_Dui>(data, size, out);
    case SC_CHI: return TakeRecord<CMD_S_Chi>(data, size, out);
    case SC_TURN_NOTIFY: return TakeRecord<CMD_S_TurnNotify>(data, size, out);
    case SC_BLOCK_LEVEL: return TakeRecord<CMD_S_BlockLevel>(data, size, out);
    case SC_SEND_CARD: return TakeRecord<CMD_S_SendCard>(data, size, out);
    case SC_GAME_END: return TakeRecord<CMD_S_GameEnd>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagStatusFree>(data, size, out);
    case GS_PLAYING: return TakeRecord<tagStatusPlay>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

Request MakeTurnCard() { return MakeRequest(CS_TURN_CARD); }

std::optional<Request> MakeOutCard(std::uint8_t card, std::uint16_t chair) {
  if (!Rules::IsValidCard(card) || !IsChair(chair)) return std::nullopt;
  return MakeRequest(CS_OUT_CARD, CMD_C_OutCard{card, chair});
}

Request MakeOperate(const CMD_C_Operate& answer) { return MakeRequest(CS_OPERATE, answer); }

Request MakeTrustee(bool on) { return MakeRequest(CS_TRUSTEE, CMD_C_Byte{static_cast<std::uint8_t>(on ? 1 : 0)}); }

Request MakeAddEightBlocks() { return MakeRequest(CS_ADD_EIGHT_BLOCKS); }

std::optional<Request> MakeBarredCard(std::uint8_t card) {
  // BARRED_NONE is a marker and not a card, so it is let through ahead of the card check.
  if (card != BARRED_NONE && !Rules::IsValidCard(card)) return std::nullopt;
  return MakeRequest(CS_BARRED_CARD, CMD_C_Byte{card});
}

}  // namespace tessik
