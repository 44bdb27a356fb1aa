// Records of the two-bie-zi build. Every win layout ends
// with the kinds its two bie-zi cards stand for; the playing scenes add the
// player's two assignment slots and each chair's trustee state; weaves and
// opening declarations carry a move flag; answers are five bytes; trustee is
// a request (4) that the server echoes (110).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fenrow/protocol/RecordChecks.h"
#include "fenrow/protocol/Protocol.h"
#include "cobrine/rules/Build.h"
#include "cobrine/rules/GameRules.h"

namespace cobrine {

#pragma pack(push, 1)

struct tagHuOfferEx : fenrow::tagHuOffer {
  std::uint8_t cbBieZiKinds[BIE_ZI_CARDS];  // per bie-zi card of the layout: 2, 4, 6 or 0xFF
};
static_assert(sizeof(tagHuOfferEx) == 31);

// Appended to both playing scenes after their layout.
struct tagSceneTail {
  std::uint8_t cbBieZiSlots[BIE_ZI_CARDS];      // the receiving player's assignment slots
  std::uint8_t cbTrustee[fenrow::GAME_PLAYER];  // 1 on, 0 off
};
static_assert(sizeof(tagSceneTail) == 5);

// Appended to messages 104 and 124: with action 0x20, 1 = the five took over
// an earlier declared four by moving its bie-zi cards.
struct tagMoveFlagTail {
  std::uint8_t cbMoveFlag;
};

// Answer of requests 2 and 3.
struct tagOperateRequest {
  std::uint8_t cbAction;
  std::uint8_t cbCardData;
  std::uint8_t cbBieZiKind;   // 2, 4, 6 or 0xFF
  std::uint8_t cbBieZiCount;  // bie-zi cards the declaration uses, 0 to 2
  std::uint8_t cbMoveFlag;    // 1: both bie-zi cards move to the declared five
};
static_assert(sizeof(tagOperateRequest) == 5);

struct tagTrustee {
  std::uint16_t wChair;
  std::uint8_t cbTrustee;  // 1 on, 0 off
};
static_assert(sizeof(tagTrustee) == 3);

// 110: the server's echo of a chair's trustee state.
struct SC_TRUSTEE : tagTrustee {
  static constexpr std::uint16_t kSubCmd = 110;
};
// 4: the player switches trustee on or off.
struct CS_TRUSTEE : tagTrustee {
  static constexpr std::uint16_t kSubCmd = 4;
};
static_assert(sizeof(SC_TRUSTEE) == 3 && sizeof(CS_TRUSTEE) == 3);

#pragma pack(pop)

// Assignment slots index the counts: only free or 三 五 七 is taken. Trustee
// bytes other than 0 and 1 change nothing and the move flag is only compared.
inline bool CheckTail(const tagSceneTail& tail, const fenrow::ReadContext&) {
  for (std::uint8_t slot : tail.cbBieZiSlots)
    if (slot != NO_BIE_ZI_KIND && !IsBieZiKind(slot)) return false;
  return true;
}
inline bool CheckTail(const tagMoveFlagTail&, const fenrow::ReadContext&) { return true; }
// The echo's chair is only compared with the player's.
inline bool IsWellFormed(const SC_TRUSTEE&, const fenrow::ReadContext&) { return true; }

using tagSceneOpening = fenrow::TSceneOpening<TwoBieZiBuild>;
using tagScenePlay = fenrow::TScenePlay<TwoBieZiBuild>;
using SC_GAME_START = fenrow::TGameStart<TwoBieZiBuild>;
using SC_PLAY_START = fenrow::TPlayStart<TwoBieZiBuild>;
using SC_OUT_CARD = fenrow::TOutCard<TwoBieZiBuild>;
using SC_SEND_CARD = fenrow::TSendCard<TwoBieZiBuild>;
using SC_OPERATE_NOTIFY = fenrow::TOperateNotify<TwoBieZiBuild>;
using SC_OPERATE_RESULT = fenrow::TOperateResult<TwoBieZiBuild>;
using SC_GAME_END = fenrow::TGameEnd<TwoBieZiBuild>;  // bie-zi kinds of the winning layout at 190-191
using SC_OPENING_RESULT = fenrow::TOpeningResult<TwoBieZiBuild>;
using CS_OPENING_OPERATE = fenrow::TOpeningOperate<TwoBieZiBuild>;
using CS_OPERATE = fenrow::TOperate<TwoBieZiBuild>;

static_assert(sizeof(tagSceneOpening) == 110 && sizeof(tagScenePlay) == 364);
static_assert(sizeof(SC_GAME_START) == 70 && sizeof(SC_SEND_CARD) == 38 && sizeof(SC_OPERATE_NOTIFY) == 35);
static_assert(sizeof(SC_OPERATE_RESULT) == 11 && sizeof(SC_GAME_END) == 192 && sizeof(SC_OPENING_RESULT) == 39);
static_assert(sizeof(SC_PLAY_START) == 39 && sizeof(SC_OUT_CARD) == 3);
static_assert(sizeof(CS_OPENING_OPERATE) == 5 && sizeof(CS_OPERATE) == 5);

using GameMessage = fenrow::TGameMessage<TwoBieZiBuild>;
using GameScene = fenrow::TGameScene<TwoBieZiBuild>;

inline GameMessage ReadGameMessage(std::uint16_t subCmd, const void* data, std::size_t size,
                                   const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameMessage<TwoBieZiBuild>(subCmd, data, size, context);
}
inline GameScene ReadGameScene(std::uint8_t gameStatus, const void* data, std::size_t size,
                               const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameScene<TwoBieZiBuild>(gameStatus, data, size, context);
}

// The answer to an action and card chosen from a row using rowBieZi bie-zi
// cards, recording the kinds the player's bie-zi cards now stand for.
tagOperateRequest MakeOperateRequest(std::uint8_t action, std::uint8_t card, std::uint8_t rowBieZi,
                                     std::uint8_t heldBieZi, BieZiSlots& slots);

}  // namespace cobrine
