#include "pallowe/rules/HandColumns.h"

#include <algorithm>

namespace pallowe {

namespace {

// Groups of three kinds that share a column when they hold three cards or
// more between them, in the order they are tried.
constexpr std::uint8_t kColumnTriples[6][3] = {
    {12, 13, 14}, {18, 19, 20}, {10, 11, 0}, {2, 16, 17}, {7, 8, 21}, {6, 9, 15},
};

// Kind lists of the columns while the hand is arranged.
struct KindColumns {
  std::uint8_t kinds[HAND_COLUMNS][COLUMN_CARDS] = {};
  std::uint8_t count[HAND_COLUMNS] = {};
  int used = 0;
  int dropped = 0;

  // Starts a column; extra cards (no column left, or a column full) go to
  // the columns with room from the seventh down.
  void Column(const std::uint8_t* list, int n) {
    const int column = used < HAND_COLUMNS ? used++ : -1;
    for (int i = 0; i < n; ++i) {
      if (column >= 0 && count[column] < COLUMN_CARDS)
        kinds[column][count[column]++] = list[i];
      else
        Spill(list[i]);
    }
  }
  void Spill(std::uint8_t kind) {
    for (int c = HAND_COLUMNS - 1; c >= 0; --c)
      if (count[c] < COLUMN_CARDS) {
        kinds[c][count[c]++] = kind;
        return;
      }
    ++dropped;
  }
};

// Takes every remaining card of the kinds into one list.
int TakeAll(KindCounts& left, const std::uint8_t* kinds, int n, std::uint8_t* list, int room) {
  int size = 0;
  for (int k = 0; k < n; ++k)
    for (; left[kinds[k]] > 0 && size < room; --left[kinds[k]]) list[size++] = kinds[k];
  return size;
}

}  // namespace

bool ArrangeHand(const KindCounts& counts, const FlowerCounts& handFlower, HandColumns& columns) {
  for (tagHandColumn& column : columns) {
    std::fill(std::begin(column.cbCards), std::end(column.cbCards), 0);
    column.cbCount = 0;
    column.bArranged = true;
  }
  KindCounts left;
  std::copy(std::begin(counts), std::end(counts), left);
  KindColumns plan;
  std::uint8_t list[KIND_COUNT * 255];  // every card a count table can hold

  for (std::uint8_t kind = 0; kind < KIND_COUNT; ++kind)
    if (left[kind] >= 3) plan.Column(list, TakeAll(left, &kind, 1, list, std::size(list)));
  for (const auto& triple : kColumnTriples)
    if (left[triple[0]] + left[triple[1]] + left[triple[2]] >= 3)
      plan.Column(list, TakeAll(left, triple, 3, list, std::size(list)));
  std::uint8_t all[KIND_COUNT];
  for (std::uint8_t kind = 0; kind < KIND_COUNT; ++kind) all[kind] = kind;
  const int rest = TakeAll(left, all, KIND_COUNT, list, std::size(list));
  for (int start = 0; start < rest; start += 5) plan.Column(list + start, std::min(5, rest - start));

  FlowerCounts budget;
  std::copy(std::begin(handFlower), std::end(handFlower), budget);
  for (int c = 0; c < HAND_COLUMNS; ++c) {
    CGameRules::IndicesToCards(plan.kinds[c], plan.count[c], columns[c].cbCards, budget);
    columns[c].cbCount = plan.count[c];
  }
  return plan.dropped == 0;
}

std::uint8_t AddCardToColumns(HandColumns& columns, std::uint8_t card, std::uint8_t n) {
  if (!CGameRules::IsValidCard(card)) return 0;
  std::uint8_t placed = 0;
  for (int c = HAND_COLUMNS - 1; c >= 0 && placed < n; --c)
    while (columns[c].cbCount < COLUMN_CARDS && placed < n) {
      columns[c].cbCards[columns[c].cbCount++] = card;
      ++placed;
    }
  return placed;
}

void LockKindInColumns(HandColumns& columns, std::uint8_t card) {
  const std::uint8_t kind = card == 0 ? INVALID_KIND : CGameRules::CardToIndex(card);
  for (tagHandColumn& column : columns) column.cbLockedKind = kind;
}

}  // namespace pallowe
