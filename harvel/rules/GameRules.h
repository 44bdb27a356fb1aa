// Rules of the one-bie-zi build: the base rules over 23 kinds (the bie zi
// 0x31 is kind 22, worth a three 0, a claimed four 2, a five 4), with the
// declaration lists that let the bie zi complete a four or five of 三 五 七,
// the counts the player may still declare from, and the answer that names the
// bie zi's kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fenrow/rules/GameRules.h"
#include "harvel/rules/Build.h"

namespace harvel {

// Entries of a declaration list: the rows the claim window shows of it. A
// hand may qualify for more (三 五 七 four times with the bie zi free and three
// other fours make nine); entries past the last row are not offered.
inline constexpr int MAX_CANG_ROWS = 9;

#pragma pack(push, 1)

// Fours the player may declare; each entry with the kind the bie zi takes in
// it (0xFF: the entry does not use the bie zi).
struct tagFourChoiceList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[MAX_CANG_ROWS];
  std::uint8_t cbBieZiKind[MAX_CANG_ROWS];
};

// Fives the player may declare, entries as in the four list.
struct tagFiveChoiceList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[MAX_CANG_ROWS];
  std::uint8_t cbBieZiKind[MAX_CANG_ROWS];
};

#pragma pack(pop)

class CGameRules : public fenrow::TGameRules<OneBieZiBuild> {
 public:
  // Three of 三 五 七 plus the unnamed bie zi, then every kind held four
  // times or more, up to the list's rows. 0x10 when any.
  static std::uint8_t GetFourOrFiveKinds(const KindCounts& counts, std::uint8_t bieZiKind,
                                         tagFourChoiceList& list);

  // Four of 三 五 七 plus the bie zi (any of them while it is unnamed, else
  // its kind held exactly four times), then kinds held exactly five times,
  // then the claimed fours whose fifth card is held, up to the list's rows.
  // 0x20 when any.
  static std::uint8_t GetFiveOfKindChoices(const KindCounts& counts, const fenrow::tagWeaveItem* weaves,
                                           std::size_t weaveCount, std::uint8_t bieZiKind,
                                           tagFiveChoiceList& list);
};

// What the player may declare from the hand: the counts less the kinds
// already declared as fives (their count 0, for the five list) and the cards
// the declared fours hold (three of the bie zi's kind when it stands in that
// four, else four; for the four list).
struct CangChoices {
  tagFourChoiceList fours;
  tagFiveChoiceList fives;
  bool Any() const { return fours.cbCount > 0 || fives.cbCount > 0; }
};
CangChoices BuildCangChoices(const CGameRules::KindCounts& counts, const std::uint8_t (&fourKinds)[fenrow::MAX_DECLARED],
                             const std::uint8_t (&fiveKinds)[fenrow::MAX_DECLARED],
                             const fenrow::tagWeaveItem* weaves, std::size_t weaveCount, std::uint8_t bieZiKind);

}  // namespace harvel

extern template class fenrow::TGameRules<harvel::OneBieZiBuild>;
