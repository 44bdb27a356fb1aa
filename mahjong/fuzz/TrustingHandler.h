// Uses of a record that passed a mahjong client's reader the way a handler
// that trusts it would: every chair, tile and count indexes its array
// unchecked, so anything the reader let through out of range aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "mahjong/protocol/RecordChecks.h"

namespace mahjong::fuzz {

constexpr int kSeats = 4;

// The record of type T in a reader's variant; null when the variant has no
// such alternative or holds another.
template <class T, class V>
struct HasAlternative : std::false_type {};
template <class T, class... Ts>
struct HasAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

template <class T, class V>
const T* Get(const V& v) {
  if constexpr (HasAlternative<T, V>::value)
    return std::get_if<T>(&v);
  else
    return nullptr;
}

// A chair as the index of a per-seat array (0xFFFF: no seat).
inline void UseChair(std::uint16_t chair, bool noneAllowed = false) {
  static int seen[kSeats];
  if (noneAllowed && chair == 0xFFFF) return;
  if (chair >= kSeats) std::abort();
  ++seen[chair];
}

// A tile as the index of a count per kind (0 and `also` stand for none).
template <int Kinds>
void UseTile(std::uint8_t tile, std::uint8_t also = 0) {
  static int counts[Kinds];
  if (tile == 0 || (also != 0 && tile == also)) return;
  const int color = tile >> 4, value = tile & 0x0F;
  const bool real = (color < 3 && value >= 1 && value <= 9) || (Kinds > 27 && color == 3 && value >= 1 && value <= 7);
  if (!real) std::abort();
  ++counts[color * 9 + value - 1];
}

// A counted list copied into a display of `capacity` tiles.
template <int Kinds>
void UseList(std::uint8_t count, const std::uint8_t* tiles, std::size_t capacity) {
  std::uint8_t display[64];
  if (count > capacity || capacity > sizeof(display)) std::abort();
  for (std::uint8_t i = 0; i < count; ++i) {
    display[i] = tiles[i];
    UseTile<Kinds>(display[i]);
  }
}

// Per-chair melds as a handler lays them out: four places a chair, the meld
// tiles of a run counted by kind.
template <int Kinds>
void UseMelds(const std::uint8_t (&counts)[kSeats], const mahjong::tagMeldItem (&melds)[kSeats][4]) {
  for (int chair = 0; chair < kSeats; ++chair) {
    if (counts[chair] > 4) std::abort();
    for (int i = 0; i < counts[chair]; ++i) {
      const mahjong::tagMeldItem meld = melds[chair][i];
      UseChair(meld.wProvideUser);
      const int first = meld.cbKind == 0x01 ? 0 : meld.cbKind == 0x02 ? -1 : meld.cbKind == 0x04 ? -2 : 0;
      const int last = meld.cbKind & 0x07 ? first + 2 : 0;
      for (int d = first; d <= last; ++d) UseTile<Kinds>(static_cast<std::uint8_t>(meld.cbCenterTile + d));
    }
  }
}

// A deal: banker, current chair (or none), the receiver's tiles.
template <int Kinds, class R>
void UseDeal(const R& r) {
  UseChair(r.wBankerUser);
  UseChair(r.wCurrentUser, true);
  for (std::uint8_t tile : r.cbTileData) UseTile<Kinds>(tile);
}

// The part of a playing scene every client restores.
template <int Kinds, class R>
void UsePlayTable(const R& s) {
  UseChair(s.wBankerUser);
  UseChair(s.wCurrentUser, true);
  UseChair(s.wOutTileUser, true);
  UseTile<Kinds>(s.cbActionTile);
  UseTile<Kinds>(s.cbOutTile);
  if (s.cbLeftTileCount > mahjong::WALL_TILES) std::abort();
  for (int chair = 0; chair < kSeats; ++chair) UseList<Kinds>(s.cbDiscardCount[chair], s.cbDiscardTiles[chair], 55);
  UseList<Kinds>(s.cbTileCount, s.cbTileData, 14);
  UseMelds<Kinds>(s.cbMeldCount, s.MeldItem);
}

// The records several clients share, when the variant holds one.
template <class Tiles, class V>
void UseSharedMessages(const V& message) {
  constexpr int K = Tiles::kKinds;
  if (auto* o = Get<mahjong::TOutCard<Tiles>>(message)) UseChair(o->wOutCardUser), UseTile<K>(o->cbOutTile);
  if (auto* n = Get<mahjong::TOperateNotify<Tiles>>(message)) UseTile<K>(n->cbActionTile);
  const mahjong::TOperateResult<Tiles>* r = Get<mahjong::TOperateResult<Tiles>>(message);
  if (auto* flags = Get<mahjong::TOperateResultFlags<Tiles>>(message)) r = flags;
  if (r) {
    UseChair(r->wOperateUser);
    UseChair(r->wProvideUser, r->cbOperateCode == 0);
    UseTile<K>(r->cbOperateTile);
  }
  if (auto* d = Get<mahjong::TSeaSendCard<Tiles>>(message)) UseChair(d->wCurrentUser), UseTile<K>(d->cbTileData);
  if (auto* b = Get<mahjong::TSeaBottom<Tiles>>(message)) UseChair(b->wSeaBottomUser);
}

// One fuzz input for a client of one build: byte 0 picks a message (even)
// or a scene (odd), bytes 1-2 are the sub-command or status, the rest the
// record. What reads as Ok goes to the use functions.
template <class ServerRecord, class SceneRecord, class ReadMessage, class ReadScene, class UseMessage, class UseScene>
int FeedClient(const std::uint8_t* data, std::size_t size, ReadMessage readMessage, ReadScene readScene,
               UseMessage useMessage, UseScene useScene) {
  if (size < 3) return 0;
  const std::uint16_t id = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
  if (data[0] & 1) {
    SceneRecord out;
    if (readScene(static_cast<std::uint8_t>(id), data + 3, size - 3, out) == mahjong::ReadResult::Ok) useScene(out);
  } else {
    ServerRecord out;
    if (readMessage(id, data + 3, size - 3, out) == mahjong::ReadResult::Ok) useMessage(out);
  }
  return 0;
}

}  // namespace mahjong::fuzz
