/*
 * Turns raw server bytes into checked records and packs the client's requests. The two readers
 * leave choosing the record type to shared templates, which are given this client's layouts; the
 * IsValidRecord overloads add the range checks for those layouts. Nothing is kept between calls,
 * so each record is judged by itself and not against the state of the table.
 */
#include "nesbet/protocol/Protocol.h"

namespace nesbet {

using mahjong::AreDice;
using mahjong::IsChair;
using mahjong::IsChairOrNone;
using mahjong::TakeRecord;

// Range checks of the records of this client's own layout (found by TakeRecord).
bool IsValidRecord(const tagGameStart& r) { return AreDice(r.cbWallFirst, r.cbWallSecond) && Tiles::IsDeal(r); }

bool IsValidRecord(const tagGameEnd& r) {
  return IsChairOrNone(r.wProvideUser) && Tiles::AreTileLists(r.cbTileCount, r.cbTileData);
}

bool IsValidRecord(const tagListen& r) { return IsChair(r.wListenUser); }

bool IsValidRecord(const tagTrustee& r) { return IsChairOrNone(r.wChairID); }

bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wBankerUser); }

// MELD_KINDS is passed along to tell the shared check which meld kinds this game knows.
bool IsValidRecord(const tagScenePlay& r) {
  return AreDice(r.cbWallFirst, r.cbWallSecond) && Tiles::IsPlayTable(r, MELD_KINDS);
}

ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  return mahjong::ReadSeaBottomMessage<Tiles, tagGameStart, tagGameEnd, tagListen, tagTrustee>(subCmd, data, size, out);
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  return mahjong::ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

Request BuildOutCard(uint8_t tile) { return mahjong::OutCardRequest(CS_OUT_CARD, tile); }
// The code byte comes before the tile: a peng of 0x25 is sent as 08 25.
Request BuildOperate(uint8_t code, uint8_t tile) { return mahjong::OperateRequest(CS_OPERATE, code, tile); }
// The chair follows the take flag as two bytes, low byte first: declining as chair 2 sends 00 02
// 00.
Request BuildSeaBottom(bool take, uint16_t user) { return mahjong::SeaBottomRequest(CS_SEA_BOTTOM, take, user); }
Request BuildTrustee(bool on) { return mahjong::TrusteeRequest(CS_TRUSTEE, on); }

}  // namespace nesbet
