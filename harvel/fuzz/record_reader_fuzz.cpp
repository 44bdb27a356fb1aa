// Arbitrary scenes and server messages through the one-bie-zi build's reader;
// every accepted record is then used as the handlers use it: its hand counted
// over 23 kinds, the declared kinds and the hand's bie-zi kind indexing the
// counts, the declaration lists built from them. Input: byte 0 bit 0 scene (1)
// or message (0); bytes 1-2 the status or sub-command; byte 3 the receiving
// chair; the rest the record.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "harvel/protocol/Protocol.h"
#include "harvel/rules/GameRules.h"

namespace {

using harvel::CGameRules;

struct Touch {
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(CGameRules::kKindCount);
  std::vector<unsigned> seats = std::vector<unsigned>(fenrow::GAME_PLAYER);
  unsigned sink = 0;

  template <class R>
  void operator()(const R& r) {
    if constexpr (requires { r.cbHandCardCount; }) {
      for (int i = 0; i < r.cbHandCardCount; ++i) ++counts[CGameRules::CardToIndex(r.cbHandCardData[i])];
      for (std::uint8_t kind : r.cbFourKinds)
        if (kind != fenrow::INVALID_KIND) counts[kind] = 0;
      ++seats[r.wBankerChair];
      const std::uint8_t bieZiKind = r.cbBieZiKind;
      if (bieZiKind != harvel::NO_BIE_ZI_KIND) ++counts[bieZiKind];
      CGameRules::KindCounts held;
      for (int k = 0; k < CGameRules::kKindCount; ++k) held[k] = counts[k];
      const auto choices = harvel::BuildCangChoices(held, r.cbFourKinds, r.cbFiveKinds, nullptr, 0, bieZiKind);
      sink += choices.fours.cbCount + choices.fives.cbCount;
    }
    if constexpr (requires { r.wOperateChair; }) ++seats[r.wOperateChair];
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint16_t key = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  const fenrow::ReadContext context{static_cast<std::uint16_t>(data[3] < 3 ? data[3] : fenrow::INVALID_CHAIR)};
  Touch touch;
  if (data[0] & 1)
    std::visit(touch, harvel::ReadGameScene(static_cast<std::uint8_t>(key), data + 4, size - 4, context).record);
  else
    std::visit(touch, harvel::ReadGameMessage(key, data + 4, size - 4, context).record);
  // The rules on raw bytes, whatever they hold.
  if (size >= 4 + CGameRules::kKindCount + 3) {
    CGameRules::KindCounts counts;
    for (int k = 0; k < CGameRules::kKindCount; ++k) counts[k] = data[4 + k];
    const std::uint8_t* tail = data + 4 + CGameRules::kKindCount;
    std::uint8_t fours[fenrow::MAX_DECLARED], fives[fenrow::MAX_DECLARED];
    for (int i = 0; i < fenrow::MAX_DECLARED; ++i) fours[i] = fives[i] = tail[i % 3];
    const fenrow::tagWeaveItem weave{tail[0], tail[1], 1, 0, tail[2]};
    const auto choices = harvel::BuildCangChoices(counts, fours, fives, &weave, 1, tail[2]);
    std::uint8_t kind = tail[2];
    touch.sink += choices.fours.cbCount + harvel::MakeOperateRequest(tail[0], tail[1], counts[22], kind).cbBieZiKind;
  }
  return static_cast<int>(touch.sink & 0);
}
