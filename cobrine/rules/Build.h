// The two-bie-zi build trait: the base build over 23 kinds with two bie-zi
// cards. The record types it names are in cobrine/protocol/Protocol.h.
#pragma once

#include <cstdint>

#include "fenrow/rules/Build.h"

namespace cobrine {

// A bie-zi card that stands for no kind, or a free assignment slot.
inline constexpr std::uint8_t NO_BIE_ZI_KIND = 0xFF;
inline constexpr int BIE_ZI_CARDS = 2;

// 三 五 七: the kinds a bie-zi card may stand for.
constexpr bool IsBieZiKind(std::uint8_t kind) { return kind == 2 || kind == 4 || kind == 6; }

struct tagHuOfferEx;
struct tagOperateRequest;
struct tagSceneTail;
struct tagMoveFlagTail;
struct SC_TRUSTEE;

struct TwoBieZiBuild : fenrow::ThreeJingBuild {
  static constexpr int kKindCount = 23;
  static constexpr int kBieZiCards = BIE_ZI_CARDS;
  static constexpr int kDeckSize = 110 + kBieZiCards;
  using HuOffer = tagHuOfferEx;
  using OperateRequest = tagOperateRequest;
  using SceneOpeningTail = tagSceneTail;
  using ScenePlayTail = tagSceneTail;
  using OperateResultTail = tagMoveFlagTail;
  using OpeningResultTail = tagMoveFlagTail;
  using ExtraMessages = fenrow::MessageList<SC_TRUSTEE>;
};

}  // namespace cobrine
