/*
 * Turns the server's raw bytes into typed records and builds the client's requests.
 * ReadServerMessage and ReadScene pick the record type from the sub-command or game status and
 * hand the bytes to the shared Take helpers, which fill the variant. The IsValidRecord overloads
 * hold the range rules for each record, so that handlers can index by chair and count without
 * checking again. The Make functions go the other way and mostly return nothing for an argument
 * outside the request's range. No state is kept between calls.
 */
#include "joskar/protocol/Protocol.h"

namespace joskar {

using doudizhu::AreAtMost;
using doudizhu::AreCardRuns;
using doudizhu::AreHandRows;
using doudizhu::AreValidCards;
using doudizhu::IsChair;
using doudizhu::IsChairOrNone;
using doudizhu::MakeRequest;

namespace {

// Shared by the call and rob scenes, which both embed tagCallRound. The current chair may be
// INVALID_CHAIR.
bool IsValidRound(const tagCallRound& r) {
  return IsChairOrNone(r.wCurrentChair) && AreAtMost(r.cbCallState, GAME_PLAYER, MAX_CALL_STATE) &&
         AreHandRows(r.cbCardData);
}
// Taking the array by reference fixes its length, so a field of another size does not compile.
bool AreDoubleStates(const std::uint8_t (&states)[GAME_PLAYER]) {
  return AreAtMost(states, GAME_PLAYER, MAX_DOUBLE_STATE);
}

}  // namespace

// 0 means no wild card. Otherwise the upper four bits must be 0 to 3, so 0x41 is refused.
bool IsWildCardOrNone(std::uint8_t card) {
  const std::uint8_t value = card & doudizhu::MASK_VALUE;
  return card == 0 || ((card >> 4) <= 3 && value >= 1 && value <= 13);
}

bool IsValidRecord(const CMD_S_Trustee& r) { return IsChair(r.wChairID); }

bool IsValidRecord(const CMD_S_GameStart& r) {
  return IsChairOrNone(r.wFirstCaller) && AreHandRows(r.cbCardData) && IsWildCardOrNone(r.cbWildCard);
}

// The caller must be a real chair, but the next one may be INVALID_CHAIR, which ends the calling.
bool IsValidRecord(const CMD_S_CallScore& r) { return IsChair(r.wCallChair) && IsChairOrNone(r.wNextChair); }

bool IsValidRecord(const CMD_S_BankerInfo& r) {
  return IsChair(r.wBankerChair) && IsChair(r.wFirstChair) && AreValidCards(r.cbBackCard, 3);
}

// An empty play is refused. The count has no upper limit here; ReadServerMessage gives that limit
// to TakeCounted.
bool IsValidRecord(const CMD_S_OutCard& r) {
  const std::uint8_t n = r.head.cbCardCount;
  return n >= 1 && IsChair(r.head.wOutCardChair) && IsChairOrNone(r.head.wNextChair) &&
         AreValidCards(r.head.cbCardData, n) && AreValidCards(r.cbConcreteCard, n);
}

// Unlike after a play, the next chair must be real.
bool IsValidRecord(const CMD_S_PassCard& r) { return IsChair(r.wPassChair) && IsChair(r.wNextChair); }

bool IsValidRecord(const CMD_S_GameEnd& r) { return AreCardRuns(r.cbCardCount, r.cbCardData, END_CARDS); }

// Accepts CMD_S_ShowCardNow too, through conversion to its base.
bool IsValidRecord(const CMD_S_ShowCard& r) { return IsChair(r.wChairID); }

bool IsValidRecord(const CMD_S_RobBanker& r) { return IsChair(r.wAnswerChair) && IsChairOrNone(r.wNextChair); }

bool IsValidRecord(const CMD_S_Double& r) { return IsChair(r.wAnswerChair) && IsChairOrNone(r.wNextChair); }

bool IsValidRecord(const tagStatusFree&) { return true; }

bool IsValidRecord(const tagStatusCall& r) { return IsValidRound(r.Round); }

bool IsValidRecord(const tagStatusRob& r) { return IsValidRound(r.Round); }

bool IsValidRecord(const tagStatusDouble& r) {
  return IsChair(r.wBankerChair) && IsChairOrNone(r.wCurrentChair) && AreValidCards(r.cbBackCard, 3) &&
         AreHandRows(r.cbCardData) && IsWildCardOrNone(r.cbWildCard) && AreDoubleStates(r.cbDoubleState);
}

// The order matters: cbTurnCardCount is limited before AreValidCards uses it, since a count of 21
// would read past the 20 bytes of cbTurnCardData. The turn chair may be none, as when no hand lies
// on the table.
bool IsValidRecord(const tagStatusPlay& r) {
  return IsChair(r.wBankerChair) && IsChairOrNone(r.wTurnChair) && IsChairOrNone(r.wCurrentChair) &&
         AreValidCards(r.cbBackCard, 3) && AreHandRows(r.cbCardData) &&
         AreAtMost(r.cbCardCount, GAME_PLAYER, kMaxHandCards) && r.cbTurnCardCount <= kMaxHandCards &&
         AreValidCards(r.cbTurnCardData, r.cbTurnCardCount) && IsWildCardOrNone(r.cbWildCard) &&
         AreDoubleStates(r.cbDoubleState);
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  using doudizhu::TakeRecord;
  switch (subCmd) {
    case SC_TRUSTEE: return TakeRecord<CMD_S_Trustee>(data, size, out);
    case SC_GAME_START: return TakeRecord<CMD_S_GameStart>(data, size, out);
    case SC_CALL_SCORE: return TakeRecord<CMD_S_CallScore>(data, size, out);
    case SC_BANKER_INFO: return TakeRecord<CMD_S_BankerInfo>(data, size, out);
    // The one record of variable length: a head of 25 bytes and one concrete card for each card
    // played, so 28 bytes for three cards.
    case SC_OUT_CARD: return doudizhu::TakeCounted<CMD_S_OutCard>(data, size, kMaxHandCards, out);
    case SC_PASS_CARD: return TakeRecord<CMD_S_PassCard>(data, size, out);
    case SC_GAME_END: return TakeRecord<CMD_S_GameEnd>(data, size, out);
    case SC_SHOW_CARD: return TakeRecord<CMD_S_ShowCard>(data, size, out);
    case SC_ROB_BANKER: return TakeRecord<CMD_S_RobBanker>(data, size, out);
    case SC_SHOW_CARD_NOW: return TakeRecord<CMD_S_ShowCardNow>(data, size, out);
    case SC_DOUBLE: return TakeRecord<CMD_S_Double>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  using doudizhu::TakeRecord;
  switch (status) {
    case GS_FREE: return TakeRecord<tagStatusFree>(data, size, out);
    case GS_CALL: return TakeRecord<tagStatusCall>(data, size, out);
    case GS_ROB: return TakeRecord<tagStatusRob>(data, size, out);
    case GS_DOUBLE: return TakeRecord<tagStatusDouble>(data, size, out);
    case GS_PLAYING: return TakeRecord<tagStatusPlay>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

// 0 and 4 give nothing; 1 to 3 and CALL_NONE are sent as they are.
std::optional<Request> MakeCallScore(std::uint8_t call) {
  if ((call < 1 || call > 3) && call != CALL_NONE) return std::nullopt;
  return MakeRequest(CS_CALL_SCORE, CMD_C_Byte{call});
}

std::optional<Request> MakeOutCard(const std::uint8_t* cards, const std::uint8_t* concrete, std::size_t count) {
  // Checking the count first guarantees that the cards fit their field and that the count fits in
  // one byte.
  if (count == 0 || count > kMaxHandCards || cards == nullptr || concrete == nullptr) return std::nullopt;
  if (!AreValidCards(cards, count) || !AreValidCards(concrete, count)) return std::nullopt;
  // The cards' field has a fixed width and is padded with zeros, while the concrete cards are
  // appended after it. They therefore start at byte 21 whatever the count, and three cards make 24
  // bytes.
  Request request{CS_OUT_CARD, std::vector<std::uint8_t>(1 + kMaxHandCards, 0)};
  request.cbData[0] = static_cast<std::uint8_t>(count);
  std::copy(cards, cards + count, request.cbData.begin() + 1);
  request.cbData.insert(request.cbData.end(), concrete, concrete + count);
  return request;
}

Request MakePassCard() { return MakeRequest(CS_PASS_CARD); }

std::optional<Request> MakeTrustee(std::uint16_t chair, bool on) {
  if (!IsChair(chair)) return std::nullopt;
  return MakeRequest(CS_TRUSTEE, CMD_C_ChairFlag{chair, static_cast<std::uint8_t>(on ? 1 : 0)});
}

// Only the two listed modes pass; showing cards at play has its own request, MakeShowAtPlay.
std::optional<Request> MakeShowCard(std::uint16_t chair, std::uint8_t mode) {
  if (!IsChair(chair) || (mode != SHOW_AT_START && mode != SHOW_NOW)) return std::nullopt;
  return MakeRequest(CS_SHOW_CARD, CMD_C_ChairFlag{chair, mode});
}

Request MakeRobBanker(bool rob) {
  return MakeRequest(CS_ROB_BANKER, CMD_C_Byte{static_cast<std::uint8_t>(rob ? 1 : 0)});
}

// Sent without a body; the request id says it all.
Request MakeShowAtPlay() { return MakeRequest(CS_SHOW_AT_PLAY); }

Request MakeDouble(bool doubled) {
  return MakeRequest(CS_DOUBLE, CMD_C_Byte{static_cast<std::uint8_t>(doubled ? 1 : 0)});
}

}  // namespace joskar
