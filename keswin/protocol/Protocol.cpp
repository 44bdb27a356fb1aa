/*
 * Turns raw server bytes into typed records, and client actions into requests, for both builds. A
 * reader picks the record type from the sub-command or scene status; TakeRecord then checks the
 * size, runs the IsValidRecord overload for that type, and stores the record in the caller's
 * variant only if both pass. Each build matches its own sub-commands first and hands the rest to
 * ReadSharedMessage along with its own start and end records. No state is kept between calls.
 */
#include "keswin/protocol/Protocol.h"

namespace keswin {

namespace {

// The laizi and pi tiles of a scene: real, 0, or not flipped yet.
constexpr bool IsSpecialTile(uint8_t tile) { return tile == TILE_UNKNOWN || Tiles::IsTileOrNone(tile); }

}  // namespace

namespace detail {

// The messages both builds handle, with each build's start and end records.
template <class GameStart, class GameEnd, class Variant>
ReadResult ReadSharedMessage(uint16_t subCmd, const void* data, std::size_t size, Variant& out) {
  constexpr SizeRule exact = SizeRule::Exact, atLeast = SizeRule::AtLeast;
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<GameStart>(data, size, exact, out);
    case SC_OUT_CARD: return TakeRecord<tagOutCard>(data, size, exact, out);
    case SC_SEND_CARD: return TakeRecord<tagSendCard>(data, size, exact, out);
    case SC_LISTEN: return TakeRecord<tagListen>(data, size, exact, out);
    case SC_OPERATE_NOTIFY: return TakeRecord<tagOperateNotify>(data, size, exact, out);
    case SC_OPERATE_RESULT: return TakeRecord<tagOperateResult>(data, size, exact, out);
    case SC_GAME_END: return TakeRecord<GameEnd>(data, size, exact, out);
    case SC_TRUSTEE: return TakeRecord<tagTrustee>(data, size, exact, out);
    case SC_GANG_SCORE: return TakeRecord<tagGangScore>(data, size, exact, out);
    // Trailing bytes are tolerated from here on: tagFanTwos is read from 16 bytes or more and
    // gives BadSize at 15, while tagListen above must be 2 bytes exactly.
    case SC_FAN_TWOS: return TakeRecord<tagFanTwos>(data, size, atLeast, out);
    case SC_BANKER: return TakeRecord<tagBanker>(data, size, atLeast, out);
    default: return ReadResult::Ignored;  // no handler: accepted
  }
}

}  // namespace detail

// Range checks of the records of the builds' own layouts (found by TakeRecord).
bool IsValidRecord(const tagGameStart& r) { return AreDice(r.cbFirstDie, r.cbSecondDie) && Tiles::IsDeal(r); }

bool IsValidRecord(const tagSendCard& r) {
  return IsChair(r.wCurrentUser) && (r.cbTileData == TILE_UNKNOWN || Tiles::IsTileOrNone(r.cbTileData));
}

bool IsValidRecord(const tagListen& r) { return IsChair(r.wListenUser); }

bool IsValidRecord(const tagTrustee& r) { return IsChair(r.wChairID) && IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagGangScore& r) {
  return r.cbChairID < GAME_PLAYER && Tiles::IsTileList(r.cbTileCount, r.cbTileData);
}

// Lorrum's game end has no overload of its own and reaches this one through its base class. A tile
// count above 14 fails before any of that chair's tiles are looked at, so the check stays inside
// the array.
bool IsValidRecord(const tagGameEndHead& r) {
  return IsChairOrNone(r.wProvideUser) && Tiles::IsTileOrNone(r.cbHuTile) &&
         Tiles::AreTileLists(r.cbTileCount, r.cbTileData);
}

// The cast selects the overload for the head; without it the call would pick this same function
// and recurse without end.
bool IsValidRecord(const tagGameEnd& r) { return IsValidRecord(static_cast<const tagGameEndHead&>(r)); }

bool IsValidRecord(const tagFlipTile& r) { return Tiles::IsTile(r.cbFlipTile); }
bool IsValidRecord(const tagListenClear& r) { return IsChair(r.wChairID); }
// Also serves tagFanOnes and tagFanTwos, which derive from tagSeatCounters. The counters have no
// range to keep, so only the size can refuse such a record.
bool IsValidRecord(const tagSeatCounters&) { return true; }
bool IsValidRecord(const tagSeatCounterPairs&) { return true; }
bool IsValidRecord(const tagFanBytes&) { return true; }
bool IsValidRecord(const tagHandFlags&) { return true; }

bool IsValidRecord(const tagSceneFreeHead& r) { return IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagScenePlayHead& r) {
  return AreDice(r.cbFirstDie, r.cbSecondDie) && Tiles::IsPlayTable(r, MELD_KINDS) &&
         Tiles::IsTileOrNone(r.cbDrawnTile) && IsSpecialTile(r.cbLaiziTile) && IsSpecialTile(r.cbPiTile);
}

ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  constexpr SizeRule exact = SizeRule::Exact, atLeast = SizeRule::AtLeast;
  switch (subCmd) {
    case SC_FAN_ONES: return TakeRecord<tagFanOnes>(data, size, atLeast, out);
    case SC_FLIP_TILE: return TakeRecord<tagFlipTile>(data, size, atLeast, out);
    case SC_LISTEN_CLEAR: return TakeRecord<tagListenClear>(data, size, exact, out);
    case SC_GAME_TYPE: return TakeRecord<tagGameType>(data, size, atLeast, out);
    case SC_TYPE_CHOICE: return TakeRecord<tagTypeChoice>(data, size, atLeast, out);
    case SC_HAND_FLAGS: return TakeRecord<tagHandFlags>(data, size, atLeast, out);
    case SC_FAN_PAIRS: return TakeRecord<tagFanPairs>(data, size, atLeast, out);
    case SC_FAN_BYTES: return TakeRecord<tagFanBytes>(data, size, atLeast, out);
    // An id that neither switch knows ends as Ignored: 321 is Lorrum's SC_GAME_TYPE, but Keswin
    // uses 123 and so skips it.
    default: return detail::ReadSharedMessage<tagGameStart, tagGameEnd>(subCmd, data, size, out);
  }
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  // Sizes must match exactly, 17 bytes for the free scene and 460 for the playing one. Lorrum's
  // scenes are 14 and 412 bytes, so feeding one to this reader gives BadSize.
  return ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

Request BuildOutCard(uint8_t tile) { return OutCardRequest(CS_OUT_CARD, tile); }
Request BuildListen() { return MakeRequest(CS_LISTEN); }
Request BuildOperate(uint8_t code, uint8_t tile) { return OperateRequest(CS_OPERATE, code, tile); }
Request BuildTrustee(bool on) { return TrusteeRequest(CS_TRUSTEE, on); }
// The record is copied as it lies in memory: on a little-endian machine type 1001 (0x3E9) becomes
// the bytes E9 03 00 00.
Request BuildGameType(uint32_t gameType) { return MakeRequest(CS_GAME_TYPE, tagGameTypeRequest{gameType}); }

}  // namespace keswin

namespace lorrum {

using keswin::SizeRule;
using keswin::TakeRecord;

// TakeRecord prefers this overload to the base one because it matches Lorrum's type exactly. The
// flipped tile must be real only for the two types that use it; for others the byte passes
// unchecked, so look at dwGameType before using it.
bool IsValidRecord(const tagGameStart& r) {
  const uint32_t type = r.dwGameType;
  const bool flips = type == GAME_TYPE_LAIZI || type == GAME_TYPE_ONE_LAIZI;
  return keswin::IsValidRecord(static_cast<const keswin::tagGameStart&>(r)) &&
         (!flips || keswin::Tiles::IsTile(r.cbFlipTile));
}

ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  constexpr SizeRule atLeast = SizeRule::AtLeast;
  switch (subCmd) {
    case SC_SEAT_COUNTS: return TakeRecord<tagSeatCounts>(data, size, atLeast, out);
    case SC_GAME_TYPE: return TakeRecord<tagGameType>(data, size, atLeast, out);
    case SC_TYPE_CHOICE: return TakeRecord<tagTypeChoice>(data, size, atLeast, out);
    // Inside this namespace the two names mean Lorrum's records, so the start also gets the
    // flipped tile check and the end must be 195 bytes, not Keswin's 216.
    default: return keswin::detail::ReadSharedMessage<tagGameStart, tagGameEnd>(subCmd, data, size, out);
  }
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  return keswin::ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

}  // namespace lorrum
