/*
 * Lays out a winning hand from its kinds and actions, spending one working copy of the hand's
 * flower marks as it goes. A running group index is shared by the three passes, and each entry
 * falls into exactly one of them, so the index stays within the six places. The pair comes last
 * and gets only the marks that the groups left.
 */
#include "pallowe/rules/HuDisplay.h"

#include <algorithm>

namespace pallowe {

namespace {

// Place in a group of three of each odd number it holds, by first kind:
// runs 1-2-3, 3-4-5, 5-6-7, 7-8-9 hold two, runs 2-3-4 ... 8-9-10 one, and
// four character groups one.
struct ChiMark {
  std::uint8_t place;
  std::uint8_t oddKind;
};

// An even kind index is an odd number, so kind 2 (run 3-4-5) gives place 0 with kind 2 and place 2
// with kind 4, while kind 1 (run 2-3-4) gives only place 1 with kind 2. Entries past the returned
// count are not set.
int ChiMarks(std::uint8_t firstKind, ChiMark marks[2]) {
  if (firstKind <= 7) {
    if (firstKind % 2 == 0) {
      marks[0] = {0, firstKind};
      marks[1] = {2, static_cast<std::uint8_t>(firstKind + 2)};
      return 2;
    }
    marks[0] = {1, static_cast<std::uint8_t>(firstKind + 1)};
    return 1;
  }
  switch (firstKind) {
    case 10: marks[0] = {1, 0}; return 1;   // character 1, number 1, character 2
    case 15: marks[0] = {0, 6}; return 1;   // number 7, number 10, character 6
    case 16: marks[0] = {1, 2}; return 1;   // character 7, number 3, character 8
    case 21: marks[0] = {1, 8}; return 1;   // number 8, number 9, character 12
    default: return 0;
  }
}

}  // namespace

void BuildWinnerDisplay(const std::uint8_t kinds[HU_GROUPS], const std::uint8_t actions[HU_GROUPS],
                        const std::uint8_t pair[2], const FlowerCounts& shownFlower,
                        const FlowerCounts& handFlower, std::uint8_t weaveCount, tagHuDisplay& out) {
  out = {};
  FlowerCounts hand;
  std::copy(std::begin(handFlower), std::end(handFlower), hand);
  const int weaves = std::min<int>(weaveCount, HU_GROUPS);
  int group = 0;
  // Only odd numbers have a flower slot, so the kind is tested before the slot is looked up.
  auto flowerOf = [](const FlowerCounts& flower, std::uint8_t kind) -> std::uint8_t {
    return CGameRules::IsOddKind(kind) ? flower[CGameRules::JingSlot(kind)] : 0;
  };

  for (int i = 0; i < weaves; ++i, ++group)
    out.cbGroupSize[group] =
        CGameRules::BuildGroupCards(actions[i], kinds[i], flowerOf(shownFlower, kinds[i]), out.cbCards[group]);

  for (int i = weaves; i < HU_GROUPS; ++i) {
    if (actions[i] == ACTION_CHI) continue;
    out.cbGroupSize[group] =
        CGameRules::BuildGroupCards(actions[i], kinds[i], flowerOf(hand, kinds[i]), out.cbCards[group]);
    // Only a group that was built takes its number's marks.
    if (out.cbGroupSize[group] > 0 && CGameRules::IsOddKind(kinds[i])) hand[CGameRules::JingSlot(kinds[i])] = 0;
    // The place is used up even when nothing was built, leaving an empty group of size 0.
    ++group;
  }

  for (int i = weaves; i < HU_GROUPS; ++i) {
    if (actions[i] != ACTION_CHI) continue;
    std::uint8_t* cards = out.cbCards[group];
    out.cbGroupSize[group] = CGameRules::BuildGroupCards(ACTION_CHI, kinds[i], 0, out.cbCards[group]);
    ChiMark marks[2];
    const int n = ChiMarks(kinds[i], marks);
    for (int m = 0; m < n; ++m) {
      // With one marked five in the hand, a 3-4-5 group takes it and a later 5-6-7 shows a plain
      // 0x05.
      std::uint8_t& left = hand[CGameRules::JingSlot(marks[m].oddKind)];
      if (left == 0) continue;
      cards[marks[m].place] |= flower::JING_MASK;
      --left;
    }
    ++group;
  }

  CGameRules::IndicesToCards(pair, 2, out.cbPairCards, hand);
}

}  // namespace pallowe
