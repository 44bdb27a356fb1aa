// What a build's dialog knows of the bie-zi cards in the player's hand, as a
// small policy its trait names (Build::BieZiHand): which kind they stand for
// this hand, the declarations it offers from the hand, and the answer record
// it sends. The base builds have no bie-zi card: their policy holds nothing,
// offers the plain lists and sends the two-byte answer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "fenrow/controls/ClaimWindow.h"
#include "fenrow/protocol/Protocol.h"

namespace fenrow {

// A declared-kind list: a count and 8 kind indices (0xFF empty).
struct tagKindList {
  BYTE cbCount = 0;
  BYTE cbKinds[MAX_DECLARED] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  void Clear() { *this = tagKindList{}; }
  bool Contains(BYTE kind) const {
    for (int i = 0; i < cbCount && i < MAX_DECLARED; ++i)
      if (cbKinds[i] == kind) return true;
    return false;
  }
  void Append(BYTE kind) {
    if (cbCount < MAX_DECLARED) cbKinds[cbCount++] = kind;
  }
  bool Remove(BYTE kind) {
    for (int i = 0; i < cbCount && i < MAX_DECLARED; ++i) {
      if (cbKinds[i] != kind) continue;
      for (int j = i; j + 1 < MAX_DECLARED; ++j) cbKinds[j] = cbKinds[j + 1];
      cbKinds[MAX_DECLARED - 1] = INVALID_KIND;
      --cbCount;
      return true;
    }
    return false;
  }
};

// What the declaration choices are built from.
struct CangHand {
  const BYTE* counts;  // the player's counts per kind
  const tagKindList& fours;  // kinds the player declared as fours
  const tagKindList& fives;  // ... and as fives
  const tagWeaveItem* weaves;  // the player's exposed weaves
  std::size_t weaveCount;
};

// The base builds' policy: no bie-zi card.
template <class Build>
struct TNoBieZiHand {
  using Rules = TGameRules<Build>;

  void Clear() {}
  template <class Scene>
  void Restore(const Scene&) {}

  // Kinds held five times and claimed fours with their fifth card held (less
  // the kinds declared as fives), then kinds held four or five times (less
  // the kinds declared as fives or fours).
  void Choices(const CangHand& hand, tagClaimKindList& fourRows, tagClaimKindList& fiveRows) const {
    BYTE counts[Build::kKindCount];
    std::memcpy(counts, hand.counts, sizeof(counts));
    for (int i = 0; i < hand.fives.cbCount; ++i)
      if (Rules::IsValidKind(hand.fives.cbKinds[i])) counts[hand.fives.cbKinds[i]] = 0;
    tagFiveKindList fives{};
    Rules::GetFiveOfKindChoices(counts, hand.weaves, hand.weaveCount, fives);
    for (int i = 0; i < hand.fours.cbCount; ++i)
      if (Rules::IsValidKind(hand.fours.cbKinds[i])) counts[hand.fours.cbKinds[i]] = 0;
    tagFourKindList fours{};
    Rules::GetFourOrFiveKinds(counts, fours);
    fourRows = {};
    fiveRows = {};
    fourRows.cbCount = std::min<BYTE>(fours.cbCount, sizeof(fours.cbCardData));
    std::memcpy(fourRows.cbCards, fours.cbCardData, fourRows.cbCount);
    fiveRows.cbCount = std::min<BYTE>(fives.cbCount, sizeof(fives.cbCardData));
    std::memcpy(fiveRows.cbCards, fives.cbCardData, fiveRows.cbCount);
  }

  // The answer to an offer: the action and its card.
  typename Build::OperateRequest Request(BYTE action, BYTE card, BYTE /*heldBieZi*/) { return {action, card}; }
};

}  // namespace fenrow
