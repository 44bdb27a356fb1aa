// Rules of the two-bie-zi build: the base rules over 23 kinds with two
// bie-zi cards (0x31, kind 22), weaves with up to four jing cards, the
// declaration lists in which bie-zi cards complete fours and fives of 三 五 七,
// and the player's record of which kind each bie-zi card stands for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cobrine/rules/Build.h"
#include "fenrow/rules/GameRules.h"

namespace cobrine {

inline constexpr int MAX_CANG_CHOICES = 26;

#pragma pack(push, 1)

// Fours or fives the player may declare; per entry the kind each of its
// bie-zi cards stands for (0xFF for each bie-zi card it does not use).
struct tagCangChoiceList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[MAX_CANG_CHOICES];
  std::uint8_t cbBieZiKinds[MAX_CANG_CHOICES][BIE_ZI_CARDS];

  void Clear();
  // Bie-zi cards entry i uses.
  std::uint8_t BieZiCount(int i) const;
};
static_assert(sizeof(tagCangChoiceList) == 79);

#pragma pack(pop)

// The kinds the player's bie-zi cards stand for this hand, filled in order.
struct BieZiSlots {
  std::uint8_t cbSlot[BIE_ZI_CARDS] = {NO_BIE_ZI_KIND, NO_BIE_ZI_KIND};
  std::uint8_t cbFilled = 0;

  void Clear() { *this = {}; }
  // From a scene: the filled count is the slots that are not free.
  void Restore(const std::uint8_t (&slots)[BIE_ZI_CARDS]);
  // Bie-zi cards held that stand for nothing yet (0 to 2).
  std::uint8_t Free(std::uint8_t held) const;
};

class CGameRules : public fenrow::TGameRules<TwoBieZiBuild> {
 public:
  using DeclaredKinds = std::uint8_t[fenrow::MAX_DECLARED];

  // Clears the counts and counts the cards in order; at the first byte that
  // is no card it stops and gives 0 (the counts so far stay), else the number
  // of cards counted.
  static std::uint8_t CardsToHistogram(const std::uint8_t* cards, std::size_t count, KindCounts& counts);

  // Cards of a weave from a kind index, jing copies first, up to four jing
  // cards (a five with one jing card holds two); jing counts beyond the
  // weave's write nothing and still give its card count. Sentences as in the
  // base rules; kinds without jing copies are always plain.
  static std::uint8_t BuildWeaveCards(std::uint8_t weaveKind, std::uint8_t index, WeaveCards& cards,
                                      std::uint8_t jingCount);

  // Every kind held four times or more; 三 五 七 also with one and with two
  // free bie-zi cards completing them. 0x10 when any.
  static std::uint8_t GetFourOrFiveKinds(const KindCounts& counts, const BieZiSlots& slots,
                                         tagCangChoiceList& list);

  // The fives the player may declare given the assigned and free bie-zi
  // cards, then kinds held exactly five times, then claimed fours whose fifth
  // card is held. 0x20 when any.
  static std::uint8_t GetFiveOfKindChoices(const KindCounts& counts, const fenrow::tagWeaveItem* weaves,
                                           std::size_t weaveCount, const BieZiSlots& slots,
                                           tagCangChoiceList& list, const DeclaredKinds& declaredFours);
};

struct CangChoices {
  tagCangChoiceList fours;
  tagCangChoiceList fives;
  bool Any() const { return fours.cbCount > 0 || fives.cbCount > 0; }
};

// Both lists from the player's counts: kinds declared as fives count 0; the
// four list also leaves out the natural cards each declared four holds.
CangChoices BuildCangChoices(const CGameRules::KindCounts& counts, const CGameRules::DeclaredKinds& fourKinds,
                             const CGameRules::DeclaredKinds& fiveKinds, const fenrow::tagWeaveItem* weaves,
                             std::size_t weaveCount, const BieZiSlots& slots);

// A declared five of a kind not among the chair's claimed fours takes over a
// declared four: the first entry equal to the kind, or with the move flag
// the first entry at all. Gives the declarations to add (1 when an entry was
// taken, else 2); removeEntry drops the taken entry from the list.
std::uint8_t TakeDeclaredFour(CGameRules::DeclaredKinds& fourKinds, std::uint8_t kind, std::uint8_t moveFlag,
                              bool removeEntry);

// Guns of a hu count and the forced-quit chair: the flower rules' own.
using fenrow::ForcedQuitChair;
using fenrow::OfferGunCount;
using fenrow::ResultGunCount;

}  // namespace cobrine

extern template class fenrow::TGameRules<cobrine::TwoBieZiBuild>;
