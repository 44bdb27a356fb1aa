// The one-bie-zi build trait: the base build over 23 kinds with one bie-zi
// card. The record types it names are in harvel/protocol/Protocol.h, the
// dialog's bie-zi policy in harvel/app/BieZiHand.h. Its program treats every
// room as an ordinary one and keeps the seat counters after a hand.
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
struct OneBieZiHand;

struct OneBieZiBuild : fenrow::ThreeJingBuild {
  static constexpr int kKindCount = 23;
  static constexpr int kBieZiCards = 1;
  static constexpr int kDeckSize = 110 + kBieZiCards;
  using HuOffer = tagHuOffer;
  using OperateRequest = tagOperateRequest;
  using SceneOpeningTail = tagBieZiKindTail;
  using ScenePlayTail = tagBieZiKindTail;
  template <class>
  using BieZiHand = OneBieZiHand;  // harvel/app/BieZiHand.h

  static constexpr const char* kTitle = "Harvel";
  static constexpr std::uint32_t kTunes[3] = {1008, 1009, 1010};
  static constexpr fenrow::RoomPolicy kRoomPolicy = fenrow::RoomPolicy::kOrdinary;
  static constexpr bool kKeepSeatCounters = true;
  static constexpr bool kRereadDialect = true;
  static constexpr int kStackLineLeft = 80;
  static constexpr int kDrawnLineLeft = 40;
  static constexpr int kOptionIds[4] = {1003, 1005, 1011, 1007};
};

}  // namespace harvel
