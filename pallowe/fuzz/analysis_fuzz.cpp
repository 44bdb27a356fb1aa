// Feeds arbitrary card lists, count tables and hu offers to the four-player
// game's rules functions: every result must stay inside its record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/testing/FuzzInput.h"
#include "pallowe/rules/GameRules.h"
#include "pallowe/rules/HandColumns.h"
#include "pallowe/rules/HuDisplay.h"

using namespace pallowe;

namespace {

// Aborts so that the fuzzer records the input as a crash; unlike assert, it still works when
// NDEBUG is defined.
void Check(bool ok) {
  if (!ok) std::abort();
}

using Input = tctest::FuzzInput;

// Runs the column functions in sequence on one set of columns: arrange the counts, add a card,
// lock its kind. The total is taken before the card is added, so that the sum below covers both.
void Columns(const KindCounts& counts, const FlowerCounts& flower, std::uint8_t card) {
  HandColumns columns;
  ArrangeHand(counts, flower, columns);
  int total = 0;
  for (const tagHandColumn& c : columns) {
    Check(c.cbCount <= COLUMN_CARDS && c.bArranged);
    total += c.cbCount;
  }
  const std::uint8_t placed = AddCardToColumns(columns, card, 5);
  // Fewer than the five copies asked for may be placed, but the old and new cards together must
  // fit the columns.
  Check(placed <= 5 && total + placed <= HAND_COLUMNS * COLUMN_CARDS);
  LockKindInColumns(columns, card);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  // The declarators are evaluated left to right, so the input's first three bytes are card, action
  // and flowerCount. Changing the order of reads gives saved inputs another meaning.
  const std::uint8_t card = in.Byte(), action = in.Byte(), flowerCount = in.Byte();
  FlowerCounts flower;
  in.Bytes(flower, sizeof(flower));

  GroupCards group;
  Check(CGameRules::BuildWeaveCards(action, card, flowerCount, group) <= MAX_GROUP_CARDS);
  Check(CGameRules::BuildGroupCards(action, card, flowerCount, group) <= MAX_GROUP_CARDS);

  // Hu offer: kinds, actions, pair, weave count and flower counts.
  std::uint8_t kinds[HU_GROUPS], actions[HU_GROUPS], pair[2];
  FlowerCounts shown;
  in.Bytes(kinds, sizeof(kinds));
  in.Bytes(actions, sizeof(actions));
  in.Bytes(pair, sizeof(pair));
  in.Bytes(shown, sizeof(shown));
  tagHuDisplay display;
  // The byte read here is the weave count, passed unbounded like the kinds and actions before it.
  BuildWinnerDisplay(kinds, actions, pair, shown, flower, in.Byte(), display);
  for (const std::uint8_t n : display.cbGroupSize) Check(n <= MAX_GROUP_CARDS);

  // The rest as a raw count table and as a card list.
  KindCounts raw{}, locked{};
  for (std::size_t i = 0; i < in.size && i < sizeof(raw); ++i) raw[i] = in.data[i];
  // Starts at the middle of what is left: with ten bytes remaining, locked[0] is the sixth. Bytes
  // past the end of the input stay zero in both tables.
  for (std::size_t i = 0; in.size / 2 + i < in.size && i < sizeof(locked); ++i) locked[i] = in.data[in.size / 2 + i];
  KindCounts hand;
  // The same bytes are now read as cards. Nothing sets hand beforehand, so CardsToHistogram has to
  // fill the whole table.
  CGameRules::CardsToHistogram(in.data, in.size, hand);

  // raw can hold counts no real hand has, while hand holds those that come from a list of cards.
  for (const KindCounts* counts : {&raw, &hand}) {
    Columns(*counts, flower, card);
    std::uint8_t cards[32];
    Check(CGameRules::HistogramToCards(*counts, cards, sizeof(cards), flower) <= sizeof(cards));
    tagCardList guangsheng, hua;
    CGameRules::AnalyseDeclarations(*counts, kinds, flowerCount, locked, guangsheng, hua);
    Check(guangsheng.cbCount <= MAX_DECLARATIONS && hua.cbCount <= MAX_DECLARATIONS);
    KindCounts copy;
    // Removal changes the table, so it works on a copy. RemoveCards then starts from what
    // RemoveCard left.
    std::memcpy(copy, *counts, sizeof(copy));
    CGameRules::RemoveCard(copy, card);
    CGameRules::RemoveCards(copy, in.data, in.size);
  }
  return 0;
}
