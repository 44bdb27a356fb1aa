// Feeds arbitrary sub-commands, scene statuses and bytes to the Nesbet
// readers; whatever passes is used as a trusting handler would.
#include <cstddef>
#include <cstdint>

#include "mahjong/fuzz/TrustingHandler.h"
#include "nesbet/protocol/Protocol.h"

using namespace nesbet;
using namespace mahjong::fuzz;

namespace {

constexpr int K = mahjong::SUIT_INDEX;

void UseMessage(const ServerRecord& message) {
  if (auto* s = Get<tagGameStart>(message)) UseDeal<K>(*s);
  // Runs for each message, whatever its type; the branches around it cover the deal, game end,
  // ready and trustee records, which have this client's own layouts.
  UseSharedMessages<Tiles>(message);
  if (auto* e = Get<tagGameEnd>(message)) {
    // The provider is none when nobody won, so INVALID_CHAIR has to be tolerated here.
    UseChair(e->wProvideUser, true);
    for (int chair = 0; chair < GAME_PLAYER; ++chair) UseList<K>(e->cbTileCount[chair], e->cbTileData[chair], MAX_HAND);
  }
  if (auto* l = Get<tagListen>(message)) UseChair(l->wListenUser);
  if (auto* t = Get<tagTrustee>(message)) UseChair(t->wChairID, true);
}

void UseScene(const SceneRecord& scene) {
  if (auto* f = Get<tagSceneFree>(scene)) UseChair(f->wBankerUser, true);
  if (auto* s = Get<tagScenePlay>(scene)) UsePlayTable<K>(*s);
}

}  // namespace

// FeedClient gets both readers and both users as callbacks, so this target supplies only the
// record types and what is done with an accepted record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FeedClient<ServerRecord, SceneRecord>(data, size, ReadServerMessage, ReadScene, UseMessage, UseScene);
}
