// The two-bie-zi build's records through the flower record fuzz body
// (fenrow/fuzz/RecordFuzz.h: input layout and what is checked), and its own
// rules as its handlers use them: the hand counted, the assignment slots
// restored and indexing the counts, the declaration lists and answers built
// from them, the declared fours walked; on raw bytes, the same from counts,
// slots and a weave taken from the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cobrine/protocol/Protocol.h"
#include "cobrine/rules/GameRules.h"
#include "fenrow/fuzz/RecordFuzz.h"

namespace {

using cobrine::CGameRules;

struct TwoBieZiRules {
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(CGameRules::kKindCount);
  unsigned sink = 0;

  template <class R>
  void operator()(const R& r) {
    if constexpr (requires { r.cbBieZiSlots; }) {
      CGameRules::KindCounts held;
      sink += CGameRules::CardsToHistogram(r.cbHandCardData, r.cbHandCardCount, held);
      cobrine::BieZiSlots slots;
      slots.Restore(r.cbBieZiSlots);
      for (std::uint8_t slot : slots.cbSlot)
        if (slot != cobrine::NO_BIE_ZI_KIND) ++counts[slot];
      const auto choices = cobrine::BuildCangChoices(held, r.cbFourKinds, r.cbFiveKinds, nullptr, 0, slots);
      for (int i = 0; i < choices.fives.cbCount; ++i) sink += choices.fives.BieZiCount(i);
      std::uint8_t fours[fenrow::MAX_DECLARED];
      for (int i = 0; i < fenrow::MAX_DECLARED; ++i) fours[i] = r.cbFourKinds[i];
      sink += cobrine::TakeDeclaredFour(fours, r.HuOffer.cbBieZiKinds[0], r.HuOffer.cbBieZiKinds[1], true);
    }
  }
  void Raw(const std::uint8_t* record, std::size_t size) {
    if (size < CGameRules::kKindCount + 5) return;
    CGameRules::KindCounts held;
    for (int k = 0; k < CGameRules::kKindCount; ++k) held[k] = record[k];
    const std::uint8_t* tail = record + CGameRules::kKindCount;
    cobrine::BieZiSlots slots;
    slots.cbSlot[0] = tail[0];
    slots.cbSlot[1] = tail[1];
    slots.cbFilled = tail[2];
    std::uint8_t fours[fenrow::MAX_DECLARED], fives[fenrow::MAX_DECLARED];
    for (int i = 0; i < fenrow::MAX_DECLARED; ++i) fours[i] = fives[i] = tail[i % 5];
    const fenrow::tagWeaveItem weave{tail[3], tail[4], 1, 0, tail[2]};
    const auto choices = cobrine::BuildCangChoices(held, fours, fives, &weave, 1, slots);
    CGameRules::WeaveCards cards;
    sink += choices.fours.cbCount + CGameRules::BuildWeaveCards(tail[3], tail[4], cards, tail[2]);
    sink += cobrine::MakeOperateRequest(tail[3], tail[4], tail[0], tail[1], slots).cbBieZiKind;
    sink += CGameRules::CardsToHistogram(tail, 5, held);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fenrow::fuzz::FuzzRecords<cobrine::TwoBieZiBuild>(data, size, TwoBieZiRules{});
}
