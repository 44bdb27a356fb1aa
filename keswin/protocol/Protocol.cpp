#include "keswin/protocol/Protocol.h"

namespace keswin {

namespace {

// The receiver's deal: 13 tiles and the banker's 14th, real or hidden.
bool IsDeal(const uint8_t (&tiles)[MAX_HAND]) { return Tiles::AreTilesOrNone(tiles); }

// The laizi and pi tiles of a scene: real, 0, or not flipped yet.
constexpr bool IsSpecialTile(uint8_t tile) { return tile == TILE_UNKNOWN || Tiles::IsTileOrNone(tile); }

}  // namespace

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
    case SC_FAN_TWOS: return TakeRecord<tagFanTwos>(data, size, atLeast, out);
    case SC_BANKER: return TakeRecord<tagBanker>(data, size, atLeast, out);
    default: return ReadResult::Ignored;  // no handler: accepted
  }
}

bool IsValidRecord(const tagGameStart& r) {
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser;
  return AreDice(r.cbFirstDie, r.cbSecondDie) && IsChair(banker) && IsChairOrNone(current) && IsDeal(r.cbTileData);
}

bool IsValidRecord(const tagOutCard& r) { return IsChair(r.wOutCardUser) && Tiles::IsTile(r.cbOutTile); }

bool IsValidRecord(const tagSendCard& r) {
  return IsChair(r.wCurrentUser) && (r.cbTileData == TILE_UNKNOWN || Tiles::IsTileOrNone(r.cbTileData));
}

bool IsValidRecord(const tagListen& r) { return IsChair(r.wListenUser); }

bool IsValidRecord(const tagOperateNotify& r) { return Tiles::IsTileOrNone(r.cbActionTile); }

bool IsValidRecord(const tagOperateResult& r) {
  return Tiles::IsOperateResult(r.wOperateUser, r.wProvideUser, r.cbOperateCode, r.cbOperateTile);
}

bool IsValidRecord(const tagTrustee& r) { return IsChair(r.wChairID) && IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagGangScore& r) {
  return r.cbChairID < GAME_PLAYER && Tiles::IsTileList(r.cbTileCount, r.cbTileData);
}

bool IsValidRecord(const tagGameEndHead& r) {
  return IsChairOrNone(r.wProvideUser) && Tiles::IsTileOrNone(r.cbHuTile) &&
         Tiles::AreTileLists(r.cbTileCount, r.cbTileData);
}

bool IsValidRecord(const tagGameEnd& r) { return IsValidRecord(static_cast<const tagGameEndHead&>(r)); }

bool IsValidRecord(const tagFlipTile& r) { return Tiles::IsTile(r.cbFlipTile); }
bool IsValidRecord(const tagListenClear& r) { return IsChair(r.wChairID); }
bool IsValidRecord(const tagGameType&) { return true; }
bool IsValidRecord(const tagTypeChoice& r) { return IsChair(r.wChairID); }
bool IsValidRecord(const tagBanker& r) { return IsChair(r.wBankerUser); }
bool IsValidRecord(const tagSeatCounters&) { return true; }
bool IsValidRecord(const tagSeatCounterPairs&) { return true; }
bool IsValidRecord(const tagFanBytes&) { return true; }
bool IsValidRecord(const tagHandFlags&) { return true; }

bool IsValidRecord(const tagSceneFreeHead& r) { return IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagScenePlayHead& r) {
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser, outUser = r.wOutTileUser;
  return AreDice(r.cbFirstDie, r.cbSecondDie) && IsChair(banker) && IsChairOrNone(current) &&
         Tiles::IsTileOrNone(r.cbActionTile) && IsWallCount(r.cbLeftTileCount) && IsChairOrNone(outUser) &&
         Tiles::IsTileOrNone(r.cbOutTile) && Tiles::AreTileLists(r.cbDiscardCount, r.cbDiscardTiles) &&
         Tiles::IsHiddenList(r.cbTileCount, r.cbTileData) && Tiles::IsTileOrNone(r.cbDrawnTile) &&
         IsSpecialTile(r.cbLaiziTile) && IsSpecialTile(r.cbPiTile) &&
         Tiles::AreMelds(r.cbMeldCount, r.MeldItem, MELD_KINDS);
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
    default: return ReadSharedMessage<tagGameStart, tagGameEnd>(subCmd, data, size, out);
  }
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  return ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

Request BuildOutCard(uint8_t tile) { return MakeRequest(CS_OUT_CARD, tagOutCardRequest{tile}); }
Request BuildListen() { return MakeRequest(CS_LISTEN); }
Request BuildOperate(uint8_t code, uint8_t tile) { return MakeRequest(CS_OPERATE, tagOperateRequest{code, tile}); }
Request BuildTrustee(bool on) { return MakeRequest(CS_TRUSTEE, tagTrusteeRequest{static_cast<uint8_t>(on ? 1 : 0)}); }
Request BuildGameType(uint32_t gameType) { return MakeRequest(CS_GAME_TYPE, tagGameTypeRequest{gameType}); }

}  // namespace keswin

namespace lorrum {

using keswin::SizeRule;
using keswin::TakeRecord;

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
    default: return keswin::ReadSharedMessage<tagGameStart, tagGameEnd>(subCmd, data, size, out);
  }
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  return keswin::ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

}  // namespace lorrum
