// The one-bie-zi build trait: the base build over 23 kinds with one bie-zi
// card. The record types it names are in harvel/protocol/Protocol.h.
#pragma once

#include <cstdint>

#include "fenrow/rules/Build.h"

namespace harvel {

// The bie zi has no kind yet, or takes no place in a layout.
inline constexpr std::uint8_t NO_BIE_ZI_KIND = 0xFF;

// 三 五 七: the kinds the bie zi may stand for.
constexpr bool IsBieZiKind(std::uint8_t kind) { return kind == 2 || kind == 4 || kind == 6; }

struct tagHuOffer;
struct tagBieZiKindTail;
struct tagOperateRequest;

struct OneBieZiBuild : fenrow::ThreeJingBuild {
  static constexpr int kKindCount = 23;
  static constexpr int kBieZiCards = 1;
  static constexpr int kDeckSize = 110 + kBieZiCards;
  using HuOffer = tagHuOffer;
  using OperateRequest = tagOperateRequest;
  using SceneOpeningTail = tagBieZiKindTail;
  using ScenePlayTail = tagBieZiKindTail;
};

}  // namespace harvel
