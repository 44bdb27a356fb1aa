// Feeds arbitrary sub-commands, scene statuses and bytes to the Mabrel
// readers; whatever passes is used as a trusting handler would.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mahjong/fuzz/TrustingHandler.h"
#include "mabrel/protocol/Protocol.h"

using namespace mabrel;
using namespace mahjong::fuzz;

namespace {

constexpr int K = mahjong::MAX_INDEX;

void UseMessage(const ServerRecord& message) {
  if (auto* s = Get<tagGameStart>(message)) UseDeal<K>(*s);
  UseSharedMessages<Tiles>(message);
  if (auto* e = Get<tagGameEnd>(message)) {
    UseChair(e->wProvideUser, true);
    UseChair(e->wWinUser, true);
    UseTile<K>(e->cbHuTile);
    for (int chair = 0; chair < GAME_PLAYER; ++chair) UseList<K>(e->cbTileCount[chair], e->cbTileData[chair], MAX_HAND);
    char text[HU_TEXT_LEN];
    std::strcpy(text, e->szHuText);  // the score window copies the text as a string
  }
  if (auto* d = Get<tagDice>(message))
    if (d->cbDieValue < 1 || d->cbDieValue > 6) std::abort();  // a face of the die sheet
  if (auto* t = Get<tagTrustee>(message)) UseChair(t->wChairID);
}

void UseScene(const SceneRecord& scene) {
  if (auto* f = Get<tagSceneFree>(scene)) UseChair(f->wBankerUser, true);
  if (auto* s = Get<tagScenePlay>(scene)) UsePlayTable<K>(*s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FeedClient<ServerRecord, SceneRecord>(data, size, ReadServerMessage, ReadScene, UseMessage, UseScene);
}
