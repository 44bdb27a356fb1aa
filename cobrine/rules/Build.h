// The two-bie-zi build trait: the base build over 23 kinds with two bie-zi
// cards. The record types it names are in cobrine/protocol/Protocol.h, its
// rules class in cobrine/rules/GameRules.h, the dialog's bie-zi policy in
// cobrine/app/BieZiHand.h. Its server plays for a player who times out or is
// in trustee, and confirms every play before the card leaves the hand.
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
struct CS_TRUSTEE;
struct TwoBieZiHand;
class CGameRules;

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
  template <class>
  using BieZiHand = TwoBieZiHand;  // cobrine/app/BieZiHand.h
  template <class>
  using RulesFor = CGameRules;

  static constexpr const char* kTitle = "Cobrine";
  static constexpr std::uint32_t kTunes[3] = {1008, 1009, 1010};
  static constexpr fenrow::RoomPolicy kRoomPolicy = fenrow::RoomPolicy::kOrdinary;
  static constexpr bool kKeepSeatCounters = true;
  static constexpr bool kRereadDialect = true;
  static constexpr int kOptionIds[4] = {1003, 1005, 1011, 1007};

  static constexpr fenrow::BieZiMarking kBieZiMarking = fenrow::BieZiMarking::kEachKind;
  static constexpr bool kServerPlaysTurns = true;
  using TrusteeEcho = SC_TRUSTEE;
  using TrusteeRequest = CS_TRUSTEE;
  static constexpr bool kPlayConfirmedByServer = true;
  static constexpr unsigned kTurnWarnSeconds = 5;
  static constexpr bool kHoverOnlyOverCard = true;
  static constexpr bool kDropCursors = false;
  static constexpr int kViewBitsPerPixel = 24;
  static constexpr bool kNoticeFromStart = true;
  static constexpr bool kOpeningEndShowsResult = true;
  static constexpr bool kGunCounts = true;
};

}  // namespace cobrine
