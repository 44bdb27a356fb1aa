/*
 * Reads the server's bytes into typed records and builds the client's requests. The two Read
 * functions hand this client's record types to the shared readers, while the IsValidRecord
 * overloads supply the range checks for the layouts declared here, so their chairs, tiles and
 * counts are checked before a handler uses them.
 */
#include "mabrel/protocol/Protocol.h"

namespace mabrel {

using mahjong::AreDice;
using mahjong::IsChair;
using mahjong::IsChairOrNone;
using mahjong::IsDie;
using mahjong::IsTerminated;
using mahjong::TakeRecord;

// Range checks of the records of this client's own layout (found by TakeRecord).
bool IsValidRecord(const tagGameStart& r) { return AreDice(r.cbDieA, r.cbDieB) && Tiles::IsDeal(r); }

bool IsValidRecord(const tagGameEnd& r) {
  // The record is packed and wProvideUser starts at byte 1, so both chairs are copied to aligned
  // locals before they are passed on.
  const uint16_t provider = r.wProvideUser, winner = r.wWinUser;
  return Tiles::IsTileOrNone(r.cbHuTile) && IsChairOrNone(provider) && IsChairOrNone(winner) &&
         Tiles::AreTileLists(r.cbTileCount, r.cbTileData) && IsTerminated(r.szHuText);
}

bool IsValidRecord(const tagDice& r) { return r.cbFlag == 1 && IsDie(r.cbDieValue); }

bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wBankerUser); }

bool IsValidRecord(const tagScenePlay& r) {
  // MELD_KINDS is 0x3F: it takes in the bits from 0x01 to 0x20 and leaves out 0x40, the win, which
  // is no meld.
  return AreDice(r.cbDieA, r.cbDieB) && Tiles::IsPlayTable(r, MELD_KINDS);
}

ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  return mahjong::ReadSeaBottomMessage<Tiles, tagGameStart, tagGameEnd, tagDice, tagTrustee>(subCmd, data, size, out);
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  return mahjong::ReadFreeOrPlayScene<tagSceneFree, tagScenePlay>(status, data, size, out);
}

Request BuildOutCard(uint8_t tile) { return mahjong::OutCardRequest(CS_OUT_CARD, tile); }
Request BuildOperate(uint8_t code, uint8_t tile) { return mahjong::OperateRequest(CS_OPERATE, code, tile); }
Request BuildSeaBottom(bool take, uint16_t user) { return mahjong::SeaBottomRequest(CS_SEA_BOTTOM, take, user); }
Request BuildTrustee(bool on) { return mahjong::TrusteeRequest(CS_TRUSTEE, on); }
Request BuildDiceDone() { return mahjong::MakeRequest(CS_DICE_DONE); }

}  // namespace mabrel
