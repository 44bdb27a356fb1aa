// Feeds arbitrary card lists and count tables to the 2-7-10 analyses: every
// result must stay inside its record and leave the caller's counts alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tessik/rules/GameRules.h"

using namespace tessik;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Analyse(const KindCounts& counts, std::uint8_t card, std::uint8_t winning, int laid) {
  KindCounts before;
  std::memcpy(before, counts, sizeof(before));

  tagChiOption options[MAX_CHI_OPTIONS];
  const std::size_t n = CGameRules::AnalyseChi(counts, card, options);
  Check(n <= MAX_CHI_OPTIONS);
  for (std::size_t i = 0; i < n; ++i) {
    Check(options[i].cbResultCount >= 1 && options[i].cbResultCount <= 3);
    Check(options[i].cbCardData[0][0] == card);
  }
  Check(std::memcmp(before, counts, sizeof(before)) == 0);

  tagHuAnalysis hu;
  CGameRules::AnalyseHuLayout(counts, winning, laid, hu);
  Check(hu.cbWeaveCount <= MAX_HU_GROUPS);
  Check(std::memcmp(before, counts, sizeof(before)) == 0);

  KindCounts copy;
  std::memcpy(copy, counts, sizeof(copy));
  std::uint8_t out[3];
  while (CGameRules::FindCombination(copy, card, out) != 0)
    for (const std::uint8_t c : out) Check(CGameRules::IsValidCard(c));
  for (int i = 0; i < KIND_COUNT; ++i) Check(copy[i] <= counts[i]);

  std::uint8_t cards[MAX_HAND_CARDS];
  Check(CGameRules::CountsToCards(counts, cards) <= MAX_HAND_CARDS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t card = data[0], winning = data[1];
  const int laid = data[2];
  data += 3;
  size -= 3;

  // The bytes as a card list: every count as the list gives it, then a hand
  // a deck can deal (at most four a kind, 21 cards).
  KindCounts counts;
  CGameRules::CardsToCounts(data, size, counts);
  Analyse(counts, card, winning, laid);
  KindCounts hand{};
  int total = 0;
  for (std::size_t i = 0; i < size && total < MAX_HAND_CARDS; ++i) {
    const std::uint8_t k = CGameRules::CardToIndex(data[i]);
    if (k != INVALID_KIND && hand[k] < 4) ++hand[k], ++total;
  }
  Analyse(hand, card, winning, laid);

  // The bytes as a raw count table.
  if (size >= KIND_COUNT) {
    KindCounts raw;
    std::memcpy(raw, data, sizeof(raw));
    Analyse(raw, card, winning, laid);
    KindCounts copy;
    std::memcpy(copy, raw, sizeof(copy));
    if (!CGameRules::RemoveCards(copy, data + KIND_COUNT, size - KIND_COUNT))
      Check(std::memcmp(copy, raw, sizeof(raw)) == 0);
  }

  // The bytes as a list to take cards out of.
  std::uint8_t list[MAX_HAND_CARDS + 1];
  const std::size_t n = size < sizeof(list) ? size : sizeof(list);
  std::memcpy(list, data, n);
  CGameRules::RemoveCardsFromList(list, n, data + n / 2, n / 3);
  return 0;
}
