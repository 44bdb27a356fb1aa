// Feeds arbitrary sub-commands, scene statuses and bytes to the Morvane
// readers; whatever passes is used as a trusting handler would.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mahjong/fuzz/TrustingHandler.h"
#include "morvane/protocol/Protocol.h"

using namespace morvane;
using namespace mahjong::fuzz;

namespace {

constexpr int K = mahjong::SUIT_INDEX;

template <class R>
void UseExchangeTable(const R& r) {
  // The same split as in the reader's checks: the current chair may be INVALID_CHAIR, the banker
  // may not.
  UseChair(r.wBankerUser);
  UseChair(r.wCurrentUser, true);
  UseList<K>(r.cbTileCount, r.cbTileData, MAX_HAND);
  UseTile<K>(r.cbCurrentTile);
  // The reader refuses such a wall count, so reaching the abort means that check no longer holds.
  if (r.cbLeftTileCount > mahjong::WALL_TILES) std::abort();
}

// The variant holds one record at a time. A new record type needs its own line here, or its fields
// go through unused.
void UseMessage(const ServerRecord& message) {
  UseSharedMessages<Tiles>(message);
  if (auto* s = Get<tagGameStart>(message)) UseDeal<K>(*s);
  if (auto* d = Get<tagSendCard>(message)) UseChair(d->wCurrentUser), UseTile<K>(d->cbTileData);
  if (auto* n = Get<tagOperateNotify>(message)) UseTile<K>(n->cbActionTile);
  if (auto* e = Get<tagGameEnd>(message)) {
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
      UseList<K>(e->cbTileCount[chair], e->cbTileData[chair], MAX_HAND);
      // Dealt and exchanged tiles come without a count, so every slot is used, the empty ones with
      // 0 as well.
      for (std::uint8_t tile : e->cbDealtTiles[chair]) UseTile<K>(tile);
      for (std::uint8_t tile : e->cbExchangeTiles[chair]) UseTile<K>(tile);
    }
  }
  if (auto* h = Get<tagPlayerHu>(message)) {
    UseTile<K>(h->cbHuTile);
    UseChair(h->wProvideUser);
    UseChair(h->wVoiceUser);
    char line[TEXT_LEN];
    // Only flagged winners are copied, since the reader checks the ending zero for those alone.
    // With the zero inside TEXT_LEN bytes the text fits line; without it strcpy would run past
    // both arrays.
    for (int chair = 0; chair < GAME_PLAYER; ++chair)
      if (h->cbWinFlag[chair]) std::strcpy(line, h->szHuText[chair]);  // the chat line takes the text as a string
  }
  if (auto* s = Get<tagExchangeStart>(message)) {
    UseDeal<K>(*s);
    UseList<K>(s->cbTileCount, s->cbTileData, MAX_HAND);
  }
  if (auto* d = Get<tagExchangeDice>(message)) UseChair(d->wBankerUser), UseChair(d->wCurrentUser, true);
  if (auto* t = Get<tagTrustee>(message)) UseChair(t->wChairID);
  if (auto* c = Get<tagTypeChoice>(message)) UseChair(c->wChairID);
  if (auto* b = Get<tagBanker>(message)) UseChair(b->wBankerUser);
  if (auto* c = Get<tagExchangeChosen>(message)) UseChair(c->wChairID);
  if (auto* v = Get<tagFacaiVoice>(message)) UseChair(v->wChairID);
}

// The two exchange records differ in layout but name the hand fields alike, so one template serves
// both.
void UseScene(const SceneRecord& scene) {
  if (auto* f = Get<tagSceneFree>(scene)) UseChair(f->wChooserUser, true);
  if (auto* o = Get<tagSceneOpeningDice>(scene)) UseChair(o->wBankerUser), UseChair(o->wCurrentUser, true);
  if (auto* x = Get<tagSceneExchange>(scene)) UseExchangeTable(*x);
  if (auto* x = Get<tagSceneExchangeDice>(scene)) UseExchangeTable(*x);
  if (auto* p = Get<tagScenePlay>(scene)) UsePlayTable<K>(*p), UseTile<K>(p->cbCurrentTile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The Use functions get what ReadServerMessage and ReadScene let through, so a range check
  // dropped from the readers can show up here as a crash.
  return FeedClient<ServerRecord, SceneRecord>(data, size, ReadServerMessage, ReadScene, UseMessage, UseScene);
}
