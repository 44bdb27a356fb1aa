// The one-bie-zi build's records through the flower record fuzz body
// (fenrow/fuzz/RecordFuzz.h: input layout and what is checked), and its own
// rules as its handlers use them: the hand's bie-zi kind indexing the counts
// and the declaration lists built from them; on raw bytes, the lists and
// the answer that names the bie zi's kind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fenrow/fuzz/RecordFuzz.h"
#include "harvel/protocol/Protocol.h"
#include "harvel/rules/GameRules.h"

namespace {

using harvel::CGameRules;

struct BieZiRules {
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(CGameRules::kKindCount);
  unsigned sink = 0;

  template <class R>
  void operator()(const R& r) {
    if constexpr (requires { r.cbBieZiKind; r.cbHandCardCount; }) {
      for (int i = 0; i < r.cbHandCardCount; ++i) ++counts[CGameRules::CardToIndex(r.cbHandCardData[i])];
      for (std::uint8_t kind : r.cbFourKinds)
        if (kind != fenrow::INVALID_KIND) counts[kind] = 0;
      const std::uint8_t bieZiKind = r.cbBieZiKind;
      if (bieZiKind != harvel::NO_BIE_ZI_KIND) ++counts[bieZiKind];
      CGameRules::KindCounts held;
      for (int k = 0; k < CGameRules::kKindCount; ++k) held[k] = counts[k];
      const auto choices = harvel::BuildCangChoices(held, r.cbFourKinds, r.cbFiveKinds, nullptr, 0, bieZiKind);
      sink += choices.fours.cbCount + choices.fives.cbCount;
    }
  }
  void Raw(const std::uint8_t* record, std::size_t size) {
    if (size < CGameRules::kKindCount + 3) return;
    CGameRules::KindCounts held;
    for (int k = 0; k < CGameRules::kKindCount; ++k) held[k] = record[k];
    const std::uint8_t* tail = record + CGameRules::kKindCount;
    std::uint8_t fours[fenrow::MAX_DECLARED], fives[fenrow::MAX_DECLARED];
    for (int i = 0; i < fenrow::MAX_DECLARED; ++i) fours[i] = fives[i] = tail[i % 3];
    const fenrow::tagWeaveItem weave{tail[0], tail[1], 1, 0, tail[2]};
    const auto choices = harvel::BuildCangChoices(held, fours, fives, &weave, 1, tail[2]);
    std::uint8_t kind = tail[2];
    sink += choices.fours.cbCount + harvel::MakeOperateRequest(tail[0], tail[1], held[22], kind).cbBieZiKind;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fenrow::fuzz::FuzzRecords<harvel::OneBieZiBuild>(data, size, BieZiRules{});
}
