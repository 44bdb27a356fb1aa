/*
 * Checks and sorts out what the server sends and builds what the player sends back.
 * ReadServerMessage and ReadScene choose a record type from the sub-command or the status and pass
 * the bytes on to be taken as that type; a code they don't list gives Unknown. The IsValidRecord
 * overloads say which field values each record type may hold. The Make functions go the other way,
 * and those whose arguments can be out of range return nullopt instead of a request. Nothing is
 * kept between calls.
 */
#include "ardlow/protocol/Protocol.h"

namespace ardlow {

namespace {

// Zero passes here because the call scene may hold it for a seat; the call message and
// MakeCallScore refuse it themselves.
bool IsCallScore(std::uint8_t score) { return score <= MAX_CALL_SCORE || score == CALL_NONE; }

bool AreCallScores(const std::uint8_t (&scores)[GAME_PLAYER]) {
  for (std::uint8_t score : scores)
    if (!IsCallScore(score)) return false;
  return true;
}

}  // namespace

bool IsValidRecord(const CMD_S_Trustee& r) { return IsChair(r.wChairID); }

bool IsValidRecord(const CMD_S_GameStart& r) { return IsChairOrNone(r.wFirstCaller) && AreHandRows(r.cbCardData); }

// The caller must be a real chair, while the next one may be none.
bool IsValidRecord(const CMD_S_CallScore& r) {
  return IsChair(r.wCallChair) && IsChairOrNone(r.wNextChair) && IsCallScore(r.cbCallScore) && r.cbCallScore != 0;
}

bool IsValidRecord(const CMD_S_BankerInfo& r) {
  return IsChair(r.wBankerChair) && IsChair(r.wFirstChair) && AreValidCards(r.cbBackCard, 3);
}

// A play has at least one card; passing has its own record. The upper limit is given where
// ReadServerMessage takes the record.
bool IsValidRecord(const CMD_S_OutCard& r) {
  return r.head.cbCardCount >= 1 && IsChair(r.head.wOutCardChair) && IsChairOrNone(r.head.wNextChair) &&
         AreValidCards(r.cbCardData, r.head.cbCardCount);
}

bool IsValidRecord(const CMD_S_PassCard& r) { return IsChair(r.wPassChair) && IsChair(r.wNextChair); }

bool IsValidRecord(const CMD_S_GameEnd& r) { return AreCardRuns(r.cbCardCount, r.cbCardData, END_CARDS); }

bool IsValidRecord(const CMD_S_DoubleStart& r) { return IsChair(r.wBankerChair) && AreValidCards(r.cbBackCard, 3); }

bool IsValidRecord(const CMD_S_DoubleResult& r) { return IsChair(r.wChairID); }

bool IsValidRecord(const CMD_S_FacaiVoice&) { return true; }

bool IsValidRecord(const tagStatusFree&) { return true; }

bool IsValidRecord(const tagStatusCall& r) {
  return IsChairOrNone(r.wCurrentChair) && AreCallScores(r.cbCallScore) && AreHandRows(r.cbCardData);
}

// Rows and counts are checked apart: a count above kMaxHandCards would send later readers past the
// end of a seat's row.
bool IsValidRecord(const tagStatusDouble& r) {
  return IsChair(r.wBankerChair) && AreValidCards(r.cbBackCard, 3) && AreHandRows(r.cbCardData) &&
         AreAtMost(r.cbCardCount, GAME_PLAYER, kMaxHandCards);
}

// The order matters at the end: the turn count is limited before AreValidCards uses it to walk the
// turn cards, and && stops at the first failure.
bool IsValidRecord(const tagStatusPlay& r) {
  return IsChair(r.wBankerChair) && IsChairOrNone(r.wTurnChair) && IsChairOrNone(r.wCurrentChair) &&
         AreValidCards(r.cbBackCard, 3) && AreHandRows(r.cbCardData) &&
         AreAtMost(r.cbCardCount, GAME_PLAYER, kMaxHandCards) && r.cbTurnCardCount <= kMaxHandCards &&
         AreValidCards(r.cbTurnCardData, r.cbTurnCardCount);
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_TRUSTEE: return TakeRecord<CMD_S_Trustee>(data, size, out);
    case SC_GAME_START: return TakeRecord<CMD_S_GameStart>(data, size, out);
    case SC_CALL_SCORE: return TakeRecord<CMD_S_CallScore>(data, size, out);
    case SC_BANKER_INFO: return TakeRecord<CMD_S_BankerInfo>(data, size, out);
    // This is the one message whose length varies with its card count, so it is taken with a limit
    // on that count.
    case SC_OUT_CARD: return TakeCounted<CMD_S_OutCard>(data, size, kMaxHandCards, out);
    case SC_PASS_CARD: return TakeRecord<CMD_S_PassCard>(data, size, out);
    case SC_GAME_END: return TakeRecord<CMD_S_GameEnd>(data, size, out);
    case SC_DOUBLE_START: return TakeRecord<CMD_S_DoubleStart>(data, size, out);
    case SC_DOUBLE_RESULT: return TakeRecord<CMD_S_DoubleResult>(data, size, out);
    case SC_FACAI_VOICE: return TakeRecord<CMD_S_FacaiVoice>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagStatusFree>(data, size, out);
    case GS_CALL: return TakeRecord<tagStatusCall>(data, size, out);
    case GS_DOUBLE: return TakeRecord<tagStatusDouble>(data, size, out);
    case GS_PLAYING: return TakeRecord<tagStatusPlay>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

std::optional<Request> MakeCallScore(std::uint8_t score) {
  if (score == 0 || !IsCallScore(score)) return std::nullopt;
  return MakeRequest(CS_CALL_SCORE, CMD_C_CallScore{score});
}

// Count and pointer are tested before any card is read. The data is a count byte followed by the
// cards, so three cards make four bytes.
std::optional<Request> MakeOutCard(const std::uint8_t* cards, std::size_t count) {
  if (count == 0 || count > kMaxHandCards || cards == nullptr || !AreValidCards(cards, count)) return std::nullopt;
  Request request{CS_OUT_CARD, {static_cast<std::uint8_t>(count)}};
  request.cbData.insert(request.cbData.end(), cards, cards + count);
  return request;
}

Request MakePassCard() { return MakeRequest(CS_PASS_CARD); }

std::optional<Request> MakeTrustee(std::uint16_t chair, bool on) {
  if (!IsChair(chair)) return std::nullopt;
  return MakeRequest(CS_TRUSTEE, CMD_C_Trustee{chair, static_cast<std::uint8_t>(on ? 1 : 0)});
}

// Here 1 means double, whereas IDM_DOUBLE carries 0 for it, so that wParam cannot be passed on
// unchanged.
Request MakeDouble(bool doubled) {
  return MakeRequest(CS_DOUBLE, CMD_C_Double{static_cast<std::uint8_t>(doubled ? 1 : 0)});
}

}  // namespace ardlow
