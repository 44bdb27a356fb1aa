// Feeds arbitrary sub-commands, scene statuses and bytes to the Keswin and
// Lorrum readers; whatever passes is used as a trusting handler would.
#include <cstddef>
#include <cstdint>

#include "mahjong/fuzz/TrustingHandler.h"
#include "keswin/protocol/Protocol.h"

using namespace keswin;
using namespace mahjong::fuzz;

namespace {

constexpr int K = MAX_INDEX;

// Takes the part that both builds' play scenes derive from, so one function serves either. The
// laizi and pi calls name TILE_UNKNOWN because the reader lets 0xFF through for those two, but not
// for the drawn tile.
void UseHead(const tagScenePlayHead& s) {
  UsePlayTable<K>(s);
  UseTile<K>(s.cbDrawnTile);
  UseTile<K>(s.cbLaiziTile, TILE_UNKNOWN);
  UseTile<K>(s.cbPiTile, TILE_UNKNOWN);
  // The reader accepts only dice of 1 to 6, so an abort here means its check let a bad record
  // through.
  if (s.cbFirstDie < 1 || s.cbFirstDie > 6) std::abort();
}

void UseEnd(const tagGameEndHead& e) {
  UseChair(e.wProvideUser, true);
  UseTile<K>(e.cbHuTile);
  for (int chair = 0; chair < GAME_PLAYER; ++chair) UseList<K>(e.cbTileCount[chair], e.cbTileData[chair], MAX_HAND);
}

template <class Record>
void UseMessage(const Record& message) {
  // tagGameStart here is Keswin's type. Lorrum's variant holds its own derived type instead, so
  // the entry function handles that one separately.
  if (auto* s = Get<tagGameStart>(message)) UseDeal<K>(*s);
  if (auto* d = Get<tagSendCard>(message)) UseChair(d->wCurrentUser), UseTile<K>(d->cbTileData, 0xFF);
  UseSharedMessages<Tiles>(message);
  if (auto* t = Get<tagTrustee>(message)) UseChair(t->wChairID), UseChair(t->wBankerUser, true);
  if (auto* g = Get<tagGangScore>(message)) UseChair(g->cbChairID), UseList<K>(g->cbTileCount, g->cbTileData, 4);
  if (auto* b = Get<tagBanker>(message)) UseChair(b->wBankerUser);
  if (auto* c = Get<tagTypeChoice>(message)) UseChair(c->wChairID);
  if (auto* l = Get<tagListen>(message)) UseChair(l->wListenUser);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t mode = data[0];
  // The id is stored low byte first: input 01 41 01 picks Lorrum's messages and id 0x0141, which
  // is 321, its SC_GAME_TYPE.
  const std::uint16_t id = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
  const std::uint8_t* record = data + 3;
  const std::size_t length = size - 3;
  const bool lorrumBuild = (mode & 1) != 0, scene = (mode & 2) != 0;

  if (scene && !lorrumBuild) {
    SceneRecord out;
    // The status is only the low byte of the id, so 0x0065 and 0x0165 both ask for the playing
    // scene (101).
    if (ReadScene(static_cast<std::uint8_t>(id), record, length, out) != ReadResult::Ok) return 0;
    if (auto* p = Get<tagScenePlay>(out)) UseHead(*p);
    if (auto* f = Get<tagSceneFree>(out)) UseChair(f->wBankerUser, true);
  } else if (scene) {
    lorrum::SceneRecord out;
    if (lorrum::ReadScene(static_cast<std::uint8_t>(id), record, length, out) != ReadResult::Ok) return 0;
    if (auto* p = Get<lorrum::tagScenePlay>(out)) UseHead(*p);
    if (auto* f = Get<lorrum::tagSceneFree>(out)) UseChair(f->wBankerUser, true);
  } else if (!lorrumBuild) {
    ServerRecord out;
    // On any result but Ok, Ignored included, the variant still holds its empty state and there is
    // nothing to use.
    if (ReadServerMessage(id, record, length, out) != ReadResult::Ok) return 0;
    UseMessage(out);
    if (auto* e = Get<tagGameEnd>(out)) UseEnd(*e);
    if (auto* f = Get<tagFlipTile>(out)) UseTile<K>(f->cbFlipTile);
    if (auto* c = Get<tagListenClear>(out)) UseChair(c->wChairID);
  } else {
    lorrum::ServerRecord out;
    if (lorrum::ReadServerMessage(id, record, length, out) != ReadResult::Ok) return 0;
    UseMessage(out);
    if (auto* s = Get<lorrum::tagGameStart>(out)) {
      UseDeal<K>(*s);
      // The reader checks the flipped tile for these types only. With another type an accepted
      // record may hold any byte there, so using it would raise a false alarm.
      if (s->dwGameType == lorrum::GAME_TYPE_LAIZI || s->dwGameType == lorrum::GAME_TYPE_ONE_LAIZI)
        UseTile<K>(s->cbFlipTile);
    }
    if (auto* e = Get<lorrum::tagGameEnd>(out)) UseEnd(*e);
  }
  return 0;
}
