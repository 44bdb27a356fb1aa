// What every mahjong client's record layer shares: the outcome of reading a
// server record, the size-then-range reading step, the range checks of
// chairs, dice, tile lists and melds, and request records with their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/records/PackedRecord.h"
#include "keswin/rules/TileRules.h"

namespace keswin {

constexpr int GAME_PLAYER = 4;
constexpr uint16_t INVALID_CHAIR = 0xFFFF;
constexpr int MAX_DISCARD = 55;     // discards a scene keeps per chair
constexpr uint8_t WALL_TILES = 108; // tiles of the wall outside the dead tail ends
constexpr uint8_t TILE_UNKNOWN = 0xFF;  // a laizi or pi tile not flipped yet

// Outcome of reading one server message or scene record.
enum class ReadResult {
  Ok,          // size and contents check out; the copy is handed back
  Ignored,     // a sub-command without a handler: accepted, nothing read
  BadSize,     // not of the size its sub-command or status needs
  BadContent,  // a chair, count, tile or index out of range
  Unknown,     // a scene status the client does not know: refused
};

// What OnGameCommand / OnGameScene answer the frame for an outcome.
constexpr bool IsAccepted(ReadResult result) { return result == ReadResult::Ok || result == ReadResult::Ignored; }

enum class SizeRule {
  Exact,    // the handler compares the size
  AtLeast,  // the handler reads its fields without comparing: shorter is refused
};

// Reads a record of type T by the size rule, checks its ranges with the
// IsValidRecord overload found for T and stores it in `out` (a variant).
// `out` is left alone unless the outcome is Ok.
template <class T, class Variant>
ReadResult TakeRecord(const void* data, std::size_t size, SizeRule rule, Variant& out) {
  T record;
  const bool sized = rule == SizeRule::Exact ? tc::ReadExact(data, size, record) : tc::ReadPrefix(data, size, record);
  if (!sized) return ReadResult::BadSize;
  if (!IsValidRecord(record)) return ReadResult::BadContent;
  out = record;
  return ReadResult::Ok;
}

// Scenes of the clients with a free (0) and a playing (101) status only; the
// handler compares the size, and another status is refused.
template <class SceneFree, class ScenePlay, class Variant>
ReadResult ReadFreeOrPlayScene(uint8_t status, const void* data, std::size_t size, Variant& out) {
  switch (status) {
    case 0: return TakeRecord<SceneFree>(data, size, SizeRule::Exact, out);
    case 101: return TakeRecord<ScenePlay>(data, size, SizeRule::Exact, out);
    default: return ReadResult::Unknown;
  }
}

constexpr bool IsChair(uint16_t chair) { return chair < GAME_PLAYER; }
constexpr bool IsChairOrNone(uint16_t chair) { return chair < GAME_PLAYER || chair == INVALID_CHAIR; }
// Dice feed the wall walk (2 x (die - 1) places skipped) and the die faces.
constexpr bool IsDie(uint8_t value) { return value >= 1 && value <= 6; }
constexpr bool AreDice(uint8_t a, uint8_t b) { return IsDie(a) && IsDie(b); }
// The wall walk takes WALL_TILES - tiles left.
constexpr bool IsWallCount(uint8_t left) { return left <= WALL_TILES; }

// A zero-terminated text inside its fixed field.
template <std::size_t N>
bool IsTerminated(const char (&text)[N]) {
  return std::memchr(text, 0, N) != nullptr;
}

// Tile checks of a table of Kinds kinds (27 suits only, or 34 with honours).
template <int Kinds>
struct TTileChecks {
  static constexpr bool IsTile(uint8_t tile) { return IsValidTile(tile, Kinds); }
  static constexpr bool IsTileOrNone(uint8_t tile) { return tile == 0 || IsTile(tile); }

  // The first `count` tiles are real tiles.
  static bool AreTiles(const uint8_t* tiles, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!IsTile(tiles[i])) return false;
    return true;
  }
  // Every tile is real or 0 (a hand an onlooker may not see, the banker's
  // fourteenth place of another player).
  static bool AreTilesOrNone(const uint8_t* tiles, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!IsTileOrNone(tiles[i])) return false;
    return true;
  }
  template <std::size_t N>
  static bool AreTilesOrNone(const uint8_t (&tiles)[N]) {
    return AreTilesOrNone(tiles, N);
  }
  // A counted list: the count fits the array and the counted tiles are real.
  template <std::size_t N>
  static bool IsTileList(uint8_t count, const uint8_t (&tiles)[N]) {
    return count <= N && AreTiles(tiles, count);
  }
  // A counted own hand: the count fits, the tiles are real or hidden (0).
  template <std::size_t N>
  static bool IsHiddenList(uint8_t count, const uint8_t (&tiles)[N]) {
    return count <= N && AreTilesOrNone(tiles, count);
  }
  // Per-chair counted lists (discards, laid-open hands).
  template <std::size_t N>
  static bool AreTileLists(const uint8_t (&counts)[GAME_PLAYER], const uint8_t (&tiles)[GAME_PLAYER][N]) {
    for (int chair = 0; chair < GAME_PLAYER; ++chair)
      if (!IsTileList(counts[chair], tiles[chair])) return false;
    return true;
  }

  // The tile a meld of `kind` names: a run must stay inside its suit.
  static constexpr bool IsMeldTile(uint8_t kind, uint8_t tile) {
    if (!IsTile(tile)) return false;
    const uint8_t value = TileValue(tile);
    const bool suit = TileColor(tile) < 3;
    switch (kind) {
      case 0x01: return suit && value <= 7;                // t, t+1, t+2
      case 0x02: return suit && value >= 2 && value <= 8;  // t-1, t, t+1
      case 0x04: return suit && value >= 3;                // t-2, t-1, t
      default: return true;
    }
  }
  // A meld of one of the kinds in `kinds` (one action bit each).
  static constexpr bool IsMeld(const tagMeldItem& meld, uint8_t kinds) {
    const uint8_t kind = meld.cbKind;
    const uint16_t provider = meld.wProvideUser;
    const bool oneBit = kind != 0 && (kind & (kind - 1)) == 0;
    return oneBit && (kind & kinds) != 0 && IsMeldTile(kind, meld.cbCenterTile) && IsChair(provider);
  }
  // Per-chair meld counts and the counted melds.
  static bool AreMelds(const uint8_t (&counts)[GAME_PLAYER], const tagMeldItem (&melds)[GAME_PLAYER][MAX_MELD],
                       uint8_t kinds) {
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
      if (counts[chair] > MAX_MELD) return false;
      for (int i = 0; i < counts[chair]; ++i)
        if (!IsMeld(melds[chair][i], kinds)) return false;
    }
    return true;
  }

  // A claim result: with a code the operator, the provider and the meld's
  // tile are real; code 0 makes nothing and may name no provider or tile.
  static constexpr bool IsOperateResult(uint16_t operateUser, uint16_t provideUser, uint8_t code, uint8_t tile) {
    if (!IsChair(operateUser)) return false;
    if (code == 0) return IsChairOrNone(provideUser) && IsTileOrNone(tile);
    return IsChair(provideUser) && IsMeldTile(code, tile);
  }
};

#pragma pack(push, 1)
// Requests shared by the mahjong clients (their sub-commands differ).
struct tagOutCardRequest {   // CS_OUT_CARD
  uint8_t cbTileData;
};
static_assert(sizeof(tagOutCardRequest) == 1);

struct tagOperateRequest {   // CS_OPERATE; (0, 0) gives up the offer
  uint8_t cbOperateCode;
  uint8_t cbOperateTile;
};
static_assert(sizeof(tagOperateRequest) == 2);

struct tagTrusteeRequest {   // CS_TRUSTEE
  uint8_t cbTrustee;         // 1 on, 0 off
};
static_assert(sizeof(tagTrusteeRequest) == 1);

struct tagSeaBottomRequest { // CS_SEA_BOTTOM
  uint8_t cbTake;            // 1 take, 0 decline
  uint16_t wCurrentUser;
};
static_assert(sizeof(tagSeaBottomRequest) == 3);

struct tagGameTypeRequest {  // CS_GAME_TYPE
  uint32_t dwGameType;
};
static_assert(sizeof(tagGameTypeRequest) == 4);
#pragma pack(pop)

// A request as the frame's SendData takes it: sub-command and record bytes
// (none for a request without a record).
struct Request {
  uint16_t wSubCmdID = 0;
  std::vector<uint8_t> cbData;
  bool operator==(const Request&) const = default;
};

inline Request MakeRequest(uint16_t subCmd) { return Request{subCmd, {}}; }

template <class T>
Request MakeRequest(uint16_t subCmd, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  Request request{subCmd, std::vector<uint8_t>(sizeof(T))};
  std::memcpy(request.cbData.data(), &record, sizeof(T));
  return request;
}

}  // namespace keswin
