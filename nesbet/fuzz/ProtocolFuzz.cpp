// Feeds arbitrary sub-commands, scene statuses and bytes to the Nesbet
// readers; whatever passes is used as a trusting handler would.
#include <cstddef>
#include <cstdint>

#include "keswin/fuzz/TrustingHandler.h"
#include "nesbet/protocol/Protocol.h"

using namespace nesbet;
using namespace mahjong_fuzz;

namespace {

constexpr int K = keswin::SUIT_INDEX;

// Get yields null unless the variant holds the requested type, so at most one branch runs per
// message. A true second argument to UseChair marks a field in which INVALID_CHAIR is a legal
// value.
void UseMessage(const ServerRecord& message) {
  if (auto* s = Get<tagGameStart>(message)) {
    UseChair(s->wBankerUser);
    UseChair(s->wCurrentUser, true);
    for (std::uint8_t tile : s->cbTileData) UseTile<K>(tile);
  }
  if (auto* o = Get<tagOutCard>(message)) UseChair(o->wOutCardUser), UseTile<K>(o->cbOutTile);
  if (auto* d = Get<tagSendCard>(message)) UseChair(d->wCurrentUser), UseTile<K>(d->cbTileData);
  if (auto* n = Get<tagOperateNotify>(message)) UseTile<K>(n->cbActionTile);
  if (auto* r = Get<tagOperateResult>(message)) {
    UseChair(r->wOperateUser);
    // The provider may be absent only when the operate code is 0; with any other code it has to be
    // a real chair.
    UseChair(r->wProvideUser, r->cbOperateCode == 0);
    UseTile<K>(r->cbOperateTile);
  }
  if (auto* b = Get<tagSeaBottom>(message)) UseChair(b->wSeaBottomUser);
  if (auto* e = Get<tagGameEnd>(message)) {
    UseChair(e->wProvideUser, true);
    for (int chair = 0; chair < GAME_PLAYER; ++chair) UseList<K>(e->cbTileCount[chair], e->cbTileData[chair], MAX_HAND);
  }
  if (auto* l = Get<tagListen>(message)) UseChair(l->wListenUser);
  if (auto* t = Get<tagTrustee>(message)) UseChair(t->wChairID, true);
}

void UseScene(const SceneRecord& scene) {
  if (auto* f = Get<tagSceneFree>(scene)) UseChair(f->wBankerUser, true);
  if (auto* s = Get<tagScenePlay>(scene)) {
    UseChair(s->wBankerUser);
    UseChair(s->wCurrentUser, true);
    // No discard in the centre is a normal state of a running hand, so INVALID_CHAIR is accepted
    // here, unlike for the banker.
    UseChair(s->wOutTileUser, true);
    UseTile<K>(s->cbActionTile);
    UseTile<K>(s->cbOutTile);
    for (int chair = 0; chair < GAME_PLAYER; ++chair)
      UseList<K>(s->cbDiscardCount[chair], s->cbDiscardTiles[chair], MAX_DISCARD);
    UseList<K>(s->cbTileCount, s->cbTileData, MAX_HAND);
    UseMelds<K>(s->cbMeldCount, s->MeldItem);
  }
}

}  // namespace

// Bit 0 of the first byte picks scene or message, the next two bytes are the code with the low
// byte first, and the rest is the record. For example 00 64 00 selects message 100, SC_GAME_START,
// whose record takes 29 bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool scene = (data[0] & 1) != 0;
  const std::uint16_t id = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
  if (scene) {
    SceneRecord out;
    // A scene status is one byte, so the high byte of id is dropped. A result other than Ok ends
    // the input without using the record.
    if (ReadScene(static_cast<std::uint8_t>(id), data + 3, size - 3, out) == ReadResult::Ok) UseScene(out);
  } else {
    ServerRecord out;
    if (ReadServerMessage(id, data + 3, size - 3, out) == ReadResult::Ok) UseMessage(out);
  }
  return 0;
}
