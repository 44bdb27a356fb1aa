// What every mahjong client's record layer shares: the outcome of reading a
// server record, the size-then-range reading step, the range checks of
// chairs, dice, tile lists and melds, records of the same layout in several
// clients, and request records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "mahjong/rules/TileRules.h"

namespace mahjong {

constexpr int GAME_PLAYER = 4;
using tc::INVALID_CHAIR;
constexpr int MAX_DISCARD = 55;     // discards a scene keeps per chair
constexpr uint8_t WALL_TILES = 108; // tiles of the wall outside the dead tail ends
constexpr uint8_t TILE_UNKNOWN = 0xFF;  // a laizi or pi tile not flipped yet

// Reading outcomes, size rules, the size-then-range step and requests are
// those of every protocol (Ignored: a sub-command without a handler,
// accepted; Unknown: a scene status the client refuses).
using tc::MakeRequest;
using tc::ReadResult;
using tc::Request;
using tc::SizeRule;
using tc::TakeRecord;

// What OnGameCommand / OnGameScene answer the frame for an outcome.
constexpr bool IsAccepted(ReadResult result) { return result == ReadResult::Ok || result == ReadResult::Ignored; }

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

constexpr bool IsChair(uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
constexpr bool IsChairOrNone(uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }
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
  static constexpr int kKinds = Kinds;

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

  // A deal record: the banker, the current chair (or none) and the
  // receiver's tiles (real, or 0 where hidden or not dealt).
  template <class R>
  static bool IsDeal(const R& r) {
    const uint16_t banker = r.wBankerUser, current = r.wCurrentUser;
    return IsChair(banker) && IsChairOrNone(current) && AreTilesOrNone(r.cbTileData);
  }

  // What every playing scene restores: banker, current chair, the offered
  // tile, the wall count, the last discard, every chair's discards, the own
  // hand and every chair's melds of the client's `meldKinds`.
  template <class R>
  static bool IsPlayTable(const R& r, uint8_t meldKinds) {
    const uint16_t banker = r.wBankerUser, current = r.wCurrentUser, outUser = r.wOutTileUser;
    return IsChair(banker) && IsChairOrNone(current) && IsTileOrNone(r.cbActionTile) &&
           IsWallCount(r.cbLeftTileCount) && IsChairOrNone(outUser) && IsTileOrNone(r.cbOutTile) &&
           AreTileLists(r.cbDiscardCount, r.cbDiscardTiles) && IsHiddenList(r.cbTileCount, r.cbTileData) &&
           AreMelds(r.cbMeldCount, r.MeldItem, meldKinds);
  }
};

using SuitTiles = TTileChecks<SUIT_INDEX>;  // 108 tiles
using AllTiles = TTileChecks<MAX_INDEX>;    // 136 tiles, honours too

#pragma pack(push, 1)
// Records of the same layout in several clients, told apart by the tile
// checks of the client's table.
template <class Tiles>
struct TOutCard {                 // a discard: SC_OUT_CARD
  uint16_t wOutCardUser;
  uint8_t cbOutTile;
};
static_assert(sizeof(TOutCard<AllTiles>) == 3);

template <class Tiles>
struct TOperateNotify {           // a claim offered: SC_OPERATE_NOTIFY
  uint16_t wReserved;
  uint8_t cbActionMask;
  uint8_t cbActionTile;
};
static_assert(sizeof(TOperateNotify<AllTiles>) == 4);

template <class Tiles>
struct TOperateResult {           // a claim made: SC_OPERATE_RESULT
  uint16_t wOperateUser;
  uint16_t wProvideUser;
  uint8_t cbOperateCode;          // 0: nothing made
  uint8_t cbOperateTile;
};
static_assert(sizeof(TOperateResult<AllTiles>) == 6);

template <class Tiles>
struct TOperateResultFlags : TOperateResult<Tiles> {  // with per-chair bytes not used
  uint8_t cbChairFlags[GAME_PLAYER];
};
static_assert(sizeof(TOperateResultFlags<AllTiles>) == 10);

template <class Tiles>
struct TSeaSendCard {             // a draw of the sea-bottom clients: SC_SEND_CARD
  uint8_t cbTileData;             // 0 = no tile drawn
  uint8_t cbActionMask;
  uint16_t wCurrentUser;          // the one who drew
  uint8_t cbSeaBottom;            // the sea-bottom phase
  uint8_t cbFromBack;             // nonzero: from the back (tail) end of the wall
};
static_assert(sizeof(TSeaSendCard<AllTiles>) == 6);

template <class Tiles>
struct TSeaBottom {               // the sea-bottom tile offered: SC_SEA_BOTTOM
  uint16_t wSeaBottomUser;
  uint8_t cbReserved;
};
static_assert(sizeof(TSeaBottom<AllTiles>) == 3);

struct tagGameType {              // the game type chosen: SC_GAME_TYPE
  uint32_t dwGameType;            // 0 = none chosen
  uint16_t wAutoStart;            // 1: the chooser's client starts at once
};
static_assert(sizeof(tagGameType) == 6);

struct tagTypeChoice {            // who chooses the game type: SC_TYPE_CHOICE
  uint16_t wChairID;              // the chooser (the banker)
  uint16_t wFlag;                 // 1: the choice is open now
};
static_assert(sizeof(tagTypeChoice) == 4);

struct tagBanker {                // SC_BANKER
  uint16_t wBankerUser;
};
static_assert(sizeof(tagBanker) == 2);

struct tagChairTrustee {          // one chair's trustee switch: SC_TRUSTEE
  uint8_t cbTrustee;              // 1 on
  uint16_t wChairID;
};
static_assert(sizeof(tagChairTrustee) == 3);
#pragma pack(pop)

inline bool IsValidRecord(const tagGameType&) { return true; }
inline bool IsValidRecord(const tagTypeChoice& r) { return IsChair(r.wChairID); }
inline bool IsValidRecord(const tagBanker& r) { return IsChair(r.wBankerUser); }
inline bool IsValidRecord(const tagChairTrustee& r) { return IsChair(r.wChairID); }

template <class Tiles>
bool IsValidRecord(const TOutCard<Tiles>& r) {
  return IsChair(r.wOutCardUser) && Tiles::IsTile(r.cbOutTile);
}
template <class Tiles>
bool IsValidRecord(const TOperateNotify<Tiles>& r) {
  return Tiles::IsTileOrNone(r.cbActionTile);
}
template <class Tiles>
bool IsValidRecord(const TOperateResult<Tiles>& r) {
  return Tiles::IsOperateResult(r.wOperateUser, r.wProvideUser, r.cbOperateCode, r.cbOperateTile);
}
template <class Tiles>
bool IsValidRecord(const TOperateResultFlags<Tiles>& r) {
  return IsValidRecord(static_cast<const TOperateResult<Tiles>&>(r));
}
template <class Tiles>
bool IsValidRecord(const TSeaSendCard<Tiles>& r) {
  return IsChair(r.wCurrentUser) && Tiles::IsTileOrNone(r.cbTileData);
}
template <class Tiles>
bool IsValidRecord(const TSeaBottom<Tiles>& r) {
  return IsChair(r.wSeaBottomUser);
}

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

// The messages of the clients with a sea-bottom offer (ids 100 to 108, all
// of exact size); their start, end, 107 and trustee records are their own.
template <class Tiles, class GameStart, class GameEnd, class Message107, class Trustee, class Variant>
ReadResult ReadSeaBottomMessage(uint16_t subCmd, const void* data, std::size_t size, Variant& out) {
  constexpr SizeRule exact = SizeRule::Exact;
  switch (subCmd) {
    case 100: return TakeRecord<GameStart>(data, size, exact, out);
    case 101: return TakeRecord<TOutCard<Tiles>>(data, size, exact, out);
    case 102: return TakeRecord<TSeaSendCard<Tiles>>(data, size, exact, out);
    case 103: return TakeRecord<TOperateNotify<Tiles>>(data, size, exact, out);
    case 104: return TakeRecord<TOperateResultFlags<Tiles>>(data, size, exact, out);
    case 105: return TakeRecord<TSeaBottom<Tiles>>(data, size, exact, out);
    case 106: return TakeRecord<GameEnd>(data, size, exact, out);
    case 107: return TakeRecord<Message107>(data, size, exact, out);
    case 108: return TakeRecord<Trustee>(data, size, exact, out);
    default: return ReadResult::Ignored;  // no handler: accepted
  }
}

// Requests of the same record in every client (sub-commands differ).
inline Request OutCardRequest(uint16_t subCmd, uint8_t tile) { return MakeRequest(subCmd, tagOutCardRequest{tile}); }
inline Request OperateRequest(uint16_t subCmd, uint8_t code, uint8_t tile) {
  return MakeRequest(subCmd, tagOperateRequest{code, tile});
}
inline Request TrusteeRequest(uint16_t subCmd, bool on) {
  return MakeRequest(subCmd, tagTrusteeRequest{static_cast<uint8_t>(on ? 1 : 0)});
}
inline Request SeaBottomRequest(uint16_t subCmd, bool take, uint16_t currentUser) {
  return MakeRequest(subCmd, tagSeaBottomRequest{static_cast<uint8_t>(take ? 1 : 0), currentUser});
}

}  // namespace mahjong
