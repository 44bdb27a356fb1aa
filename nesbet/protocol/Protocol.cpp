#include "nesbet/protocol/Protocol.h"

namespace nesbet {

using keswin::AreDice;
using keswin::IsChair;
using keswin::IsChairOrNone;
using keswin::IsWallCount;
using keswin::SizeRule;
using keswin::TakeRecord;

bool IsValidRecord(const tagGameStart& r) {
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser;
  return AreDice(r.cbWallFirst, r.cbWallSecond) && IsChair(banker) && IsChairOrNone(current) &&
         Tiles::AreTilesOrNone(r.cbTileData);
}

bool IsValidRecord(const tagOutCard& r) { return IsChair(r.wOutCardUser) && Tiles::IsTile(r.cbOutTile); }

bool IsValidRecord(const tagSendCard& r) { return IsChair(r.wCurrentUser) && Tiles::IsTileOrNone(r.cbTileData); }

bool IsValidRecord(const tagOperateNotify& r) { return Tiles::IsTileOrNone(r.cbActionTile); }

bool IsValidRecord(const tagOperateResult& r) {
  return Tiles::IsOperateResult(r.wOperateUser, r.wProvideUser, r.cbOperateCode, r.cbOperateTile);
}

bool IsValidRecord(const tagSeaBottom& r) { return IsChair(r.wSeaBottomUser); }

bool IsValidRecord(const tagGameEnd& r) {
  return IsChairOrNone(r.wProvideUser) && Tiles::AreTileLists(r.cbTileCount, r.cbTileData);
}

bool IsValidRecord(const tagListen& r) { return IsChair(r.wListenUser); }

bool IsValidRecord(const tagTrustee& r) { return IsChairOrNone(r.wChairID); }

bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagScenePlay& r) {
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser, outUser = r.wOutTileUser;
  return AreDice(r.cbWallFirst, r.cbWallSecond) && IsChair(banker) && IsChairOrNone(current) &&
         Tiles::IsTileOrNone(r.cbActionTile) && IsWallCount(r.cbLeftTileCount) && IsChairOrNone(outUser) &&
         Tiles::IsTileOrNone(r.cbOutTile) && Tiles::AreTileLists(r.cbDiscardCount, r.cbDiscardTiles) &&
         Tiles::IsHiddenList(r.cbTileCount, r.cbTileData) && Tiles::AreMelds(r.cbMeldCount, r.MeldItem, MELD_KINDS);
}

ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  constexpr SizeRule exact = SizeRule::Exact;
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, exact, out);
    case SC_OUT_CARD: return TakeRecord<tagOutCard>(data, size, exact, out);
    case SC_SEND_CARD: return TakeRecord<tagSendCard>(data, size, exact, out);
    case SC_OPERATE_NOTIFY: return TakeRecord<tagOperateNotify>(data, size, exact, out);
    case SC_OPERATE_RESULT: return TakeRecord<tagOperateResult>(data, size, exact, out);
    case SC_SEA_BOTTOM: return TakeRecord<tagSeaBottom>(data, size, exact, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, exact, out);
    case SC_LISTEN: return TakeRecord<tagListen>(data, size, exact, out);
    case SC_TRUSTEE: return TakeRecord<tagTrustee>(data, size, exact, out);
    default: return ReadResult::Ignored;  // no handler: accepted
  }
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  return keswin::ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

Request BuildOutCard(uint8_t tile) { return keswin::MakeRequest(CS_OUT_CARD, keswin::tagOutCardRequest{tile}); }

Request BuildOperate(uint8_t code, uint8_t tile) {
  return keswin::MakeRequest(CS_OPERATE, keswin::tagOperateRequest{code, tile});
}

Request BuildSeaBottom(bool take, uint16_t currentUser) {
  return keswin::MakeRequest(CS_SEA_BOTTOM, keswin::tagSeaBottomRequest{static_cast<uint8_t>(take ? 1 : 0), currentUser});
}

Request BuildTrustee(bool on) {
  return keswin::MakeRequest(CS_TRUSTEE, keswin::tagTrusteeRequest{static_cast<uint8_t>(on ? 1 : 0)});
}

}  // namespace nesbet
