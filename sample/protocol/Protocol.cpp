/*
 * Vets server records before the dialog acts on them. The command or game status selects the
 * record type, TakeRecord applies the size and range checks, the latter through the IsValidRecord
 * overloads, and an unlisted code gives Unknown without looking at the data.
 */
#include "sample/protocol/Protocol.h"

namespace sample {

namespace {

// IsValidCard alone refuses 0, as its rank is 0.
bool IsCardOrNone(std::uint8_t card) { return card == 0 || IsValidCard(card); }

}  // namespace

// Holds no chair or card, so there is no range to check.
bool IsValidRecord(const tagSceneFree&) { return true; }
bool IsValidRecord(const tagScenePlay& r) {
  return IsChairOrNone(r.wCurrentUser) && IsCardOrNone(r.cbHandCard) && IsCardOrNone(r.cbTableCard);
}
bool IsValidRecord(const tagGameStart& r) { return IsChair(r.wCurrentUser); }
bool IsValidRecord(const tagSendCard& r) { return IsValidCard(r.cbCardData); }
// The player must be a real chair, while the next may be INVALID_CHAIR, which ends the hand.
bool IsValidRecord(const tagPlayCard& r) {
  return IsChair(r.wPlayUser) && IsValidCard(r.cbCardData) && IsChairOrNone(r.wNextUser);
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, out);
    case SC_SEND_CARD: return TakeRecord<tagSendCard>(data, size, out);
    case SC_PLAY_CARD: return TakeRecord<tagPlayCard>(data, size, out);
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

}  // namespace sample
