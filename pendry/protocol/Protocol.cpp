/*
 * Turns server bytes into typed records and builds the client's requests. ReadServerMessage and
 * ReadScene pick the record type from the code and leave the work to TakeRecord, while the
 * IsValidRecord overloads state which chairs and cards are acceptable in each type. Amounts, flags
 * and status fields are not range-checked, so code using one as an index must check it first.
 */
#include "pendry/protocol/Protocol.h"

namespace pendry {

namespace {

// Hidden cards pass, as the server need not reveal a hand: 0x00 and 0x0D are accepted, 0x0E and
// 0x40 refused.
bool AreCardsOrHidden(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!IsCardOrHidden(cards[i])) return false;
  return true;
}

}  // namespace

// The banker must be a real chair, but the current user may be INVALID_CHAIR.
bool IsValidRecord(const tagGameStart& r) { return IsValidChair(r.wBankerUser) && IsChairOrNone(r.wCurrentUser); }

bool IsValidRecord(const tagAddScore& r) { return IsChairOrNone(r.wCurrentUser) && IsValidChair(r.wAddScoreUser); }

bool IsValidRecord(const tagGiveUp& r) { return IsValidChair(r.wGiveUpUser); }

bool IsValidRecord(const tagGameEnd& r) {
  for (std::size_t i = 0; i < GAME_PLAYER; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      if (!IsChairOrNone(r.wCompareUser[i][j])) return false;
  return AreCardsOrHidden(&r.cbCardData[0][0], sizeof(r.cbCardData));
}

// Only the current user may be none; both compared chairs and the loser are needed as real chairs.
bool IsValidRecord(const tagCompareCard& r) {
  return IsChairOrNone(r.wCurrentUser) && IsValidChair(r.wCompareUser[0]) && IsValidChair(r.wCompareUser[1]) &&
         IsValidChair(r.wLostUser);
}

bool IsValidRecord(const tagLookCard& r) {
  return IsValidChair(r.wLookCardUser) && AreCardsOrHidden(r.cbCardData, HAND_CARDS);
}

bool IsValidRecord(const tagPlayerExit& r) { return IsValidChair(r.wPlayerChair); }
bool IsValidRecord(const tagOpenCard& r) { return IsValidChair(r.wWinner); }
bool IsValidRecord(const tagWaitCompare&) { return true; }

// Every chair's cards are checked, whatever its wShowFlag says.
bool IsValidRecord(const tagShowCards& r) {
  return IsValidChair(r.wShowUser) && AreCardsOrHidden(&r.cbCardData[0][0], sizeof(r.cbCardData));
}

bool IsValidRecord(const tagSceneFree&) { return true; }

bool IsValidRecord(const tagScenePlay& r) {
  return IsValidChair(r.wBankerUser) && IsChairOrNone(r.wCurrentUser) &&
         AreCardsOrHidden(r.cbHandCardData, HAND_CARDS);
}

// Kept apart from ReadScene because the codes overlap: 100 is both SC_GAME_START and GS_PLAYING. A
// new message needs a case here, a place in ServerRecord and an IsValidRecord overload.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, out);
    case SC_ADD_SCORE: return TakeRecord<tagAddScore>(data, size, out);
    case SC_GIVE_UP: return TakeRecord<tagGiveUp>(data, size, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, out);
    case SC_COMPARE_CARD: return TakeRecord<tagCompareCard>(data, size, out);
    case SC_LOOK_CARD: return TakeRecord<tagLookCard>(data, size, out);
    case SC_PLAYER_EXIT: return TakeRecord<tagPlayerExit>(data, size, out);
    case SC_OPEN_CARD: return TakeRecord<tagOpenCard>(data, size, out);
    case SC_WAIT_COMPARE: return TakeRecord<tagWaitCompare>(data, size, out);
    case SC_SHOW_CARDS: return TakeRecord<tagShowCards>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagSceneFree>(data, size, out);
    case GS_PLAYING: return TakeRecord<tagScenePlay>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

// Neither amount nor state is checked here; the caller passes one of the ADD_STATE values.
Request BuildAddScore(std::int64_t amount, std::uint16_t state) {
  return MakeRequest(CS_ADD_SCORE, tagAddScoreRequest{amount, state});
}
Request BuildGiveUp() { return MakeRequest(CS_GIVE_UP); }
// The chair is sent as given, without a range check.
Request BuildCompareCard(std::uint16_t chair) { return MakeRequest(CS_COMPARE_CARD, tagCompareCardRequest{chair}); }
Request BuildLookCard() { return MakeRequest(CS_LOOK_CARD); }
Request BuildOpenCard() { return MakeRequest(CS_OPEN_CARD); }
Request BuildWaitCompare() { return MakeRequest(CS_WAIT_COMPARE); }
Request BuildFinishFlash() { return MakeRequest(CS_FINISH_FLASH); }

}  // namespace pendry
