// Arbitrary scenes and server messages through the two-bie-zi build's reader;
// every accepted record is then used as the handlers use it: the hand counted
// over 23 kinds, the assignment slots restored and indexing the counts, the
// declaration lists and answers built from them, the declared fours walked.
// Input: byte 0 bit 0 scene (1) or message (0); bytes 1-2 the status or
// sub-command; byte 3 the receiving chair; the rest the record.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "cobrine/protocol/Protocol.h"
#include "cobrine/rules/GameRules.h"

namespace {

using cobrine::CGameRules;

struct Touch {
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(CGameRules::kKindCount);
  std::vector<unsigned> seats = std::vector<unsigned>(fenrow::GAME_PLAYER);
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
      ++seats[r.wBankerChair];
      const auto choices = cobrine::BuildCangChoices(held, r.cbFourKinds, r.cbFiveKinds, nullptr, 0, slots);
      for (int i = 0; i < choices.fives.cbCount; ++i) sink += choices.fives.BieZiCount(i);
      std::uint8_t fours[fenrow::MAX_DECLARED];
      for (int i = 0; i < fenrow::MAX_DECLARED; ++i) fours[i] = r.cbFourKinds[i];
      sink += cobrine::TakeDeclaredFour(fours, r.HuOffer.cbBieZiKinds[0], r.HuOffer.cbBieZiKinds[1], true);
    }
    if constexpr (requires { r.cbMoveFlag; }) ++seats[r.wOperateChair];
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint16_t key = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  const fenrow::ReadContext context{static_cast<std::uint16_t>(data[3] < 3 ? data[3] : fenrow::INVALID_CHAIR)};
  Touch touch;
  if (data[0] & 1)
    std::visit(touch, cobrine::ReadGameScene(static_cast<std::uint8_t>(key), data + 4, size - 4, context).record);
  else
    std::visit(touch, cobrine::ReadGameMessage(key, data + 4, size - 4, context).record);
  // The rules on raw bytes, whatever they hold.
  const std::size_t need = 4 + CGameRules::kKindCount + 5;
  if (size >= need) {
    CGameRules::KindCounts counts;
    for (int k = 0; k < CGameRules::kKindCount; ++k) counts[k] = data[4 + k];
    const std::uint8_t* tail = data + 4 + CGameRules::kKindCount;
    cobrine::BieZiSlots slots;
    slots.cbSlot[0] = tail[0];
    slots.cbSlot[1] = tail[1];
    slots.cbFilled = tail[2];
    std::uint8_t fours[fenrow::MAX_DECLARED], fives[fenrow::MAX_DECLARED];
    for (int i = 0; i < fenrow::MAX_DECLARED; ++i) fours[i] = fives[i] = tail[i % 5];
    const fenrow::tagWeaveItem weave{tail[3], tail[4], 1, 0, tail[2]};
    const auto choices = cobrine::BuildCangChoices(counts, fours, fives, &weave, 1, slots);
    CGameRules::WeaveCards cards;
    touch.sink += choices.fours.cbCount + CGameRules::BuildWeaveCards(tail[3], tail[4], cards, tail[2]);
    touch.sink += cobrine::MakeOperateRequest(tail[3], tail[4], tail[0], tail[1], slots).cbBieZiKind;
    touch.sink += CGameRules::CardsToHistogram(tail, 5, counts);
  }
  return static_cast<int>(touch.sink & 0);
}
