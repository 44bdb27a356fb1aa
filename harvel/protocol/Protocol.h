// Records of the one-bie-zi build. The server messages
// and scenes are the base build's, with one byte more in every win layout (the
// kind the bie-zi card stands for in it) and, in the two playing scenes, the
// hand's bie-zi kind as their last byte. Answers carry a third byte: the kind
// the player names for the bie zi.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fenrow/protocol/RecordChecks.h"
#include "fenrow/protocol/Protocol.h"
#include "harvel/rules/Build.h"

namespace harvel {

#pragma pack(push, 1)

struct tagHuOffer : fenrow::tagHuOffer {
  std::uint8_t cbBieZiKind;  // 0xFF none, else the kind the bie zi stands for in the layout
};
static_assert(sizeof(tagHuOffer) == 30);

// Last byte of the two playing scenes: the hand's bie-zi kind.
struct tagBieZiKindTail {
  std::uint8_t cbBieZiKind;
};
static_assert(sizeof(tagBieZiKindTail) == 1);

// Answer of requests 2 and 3.
struct tagOperateRequest {
  std::uint8_t cbAction;
  std::uint8_t cbCardData;
  std::uint8_t cbBieZiKind;  // 0xFF, or the kind named for the bie zi by this declaration
};
static_assert(sizeof(tagOperateRequest) == 3);

#pragma pack(pop)

// The hand's bie-zi kind indexes the counts: only none or 三 五 七 is taken.
inline bool CheckTail(const tagBieZiKindTail& tail, const fenrow::ReadContext&) {
  return tail.cbBieZiKind == NO_BIE_ZI_KIND || IsBieZiKind(tail.cbBieZiKind);
}

using tagSceneOpening = fenrow::TSceneOpening<OneBieZiBuild>;
using tagScenePlay = fenrow::TScenePlay<OneBieZiBuild>;
using SC_GAME_START = fenrow::TGameStart<OneBieZiBuild>;
using SC_PLAY_START = fenrow::TPlayStart<OneBieZiBuild>;
using SC_OUT_CARD = fenrow::TOutCard<OneBieZiBuild>;
using SC_SEND_CARD = fenrow::TSendCard<OneBieZiBuild>;
using SC_OPERATE_NOTIFY = fenrow::TOperateNotify<OneBieZiBuild>;
using SC_OPERATE_RESULT = fenrow::TOperateResult<OneBieZiBuild>;
using SC_GAME_END = fenrow::TGameEnd<OneBieZiBuild>;
using SC_OPENING_RESULT = fenrow::TOpeningResult<OneBieZiBuild>;
using CS_OPENING_OPERATE = fenrow::TOpeningOperate<OneBieZiBuild>;
using CS_OPERATE = fenrow::TOperate<OneBieZiBuild>;

static_assert(sizeof(tagSceneOpening) == 105 && sizeof(tagScenePlay) == 359);
static_assert(sizeof(SC_GAME_START) == 69 && sizeof(SC_SEND_CARD) == 37 && sizeof(SC_OPERATE_NOTIFY) == 34);
static_assert(sizeof(SC_OPENING_RESULT) == 37 && sizeof(SC_GAME_END) == 191);
static_assert(sizeof(SC_PLAY_START) == 39 && sizeof(SC_OUT_CARD) == 3 && sizeof(SC_OPERATE_RESULT) == 10);
static_assert(sizeof(CS_OPENING_OPERATE) == 3 && sizeof(CS_OPERATE) == 3);

using GameMessage = fenrow::TGameMessage<OneBieZiBuild>;
using GameScene = fenrow::TGameScene<OneBieZiBuild>;

inline GameMessage ReadGameMessage(std::uint16_t subCmd, const void* data, std::size_t size,
                                   const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameMessage<OneBieZiBuild>(subCmd, data, size, context);
}
inline GameScene ReadGameScene(std::uint8_t gameStatus, const void* data, std::size_t size,
                               const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameScene<OneBieZiBuild>(gameStatus, data, size, context);
}

// The answer to send for an action and card. The first four or five of 三 五
// 七 declared while the player holds the bie zi and it has no kind names it:
// the request carries that kind and handBieZiKind takes it at once.
tagOperateRequest MakeOperateRequest(std::uint8_t action, std::uint8_t card, std::uint8_t heldBieZi,
                                     std::uint8_t& handBieZiKind);

}  // namespace harvel
