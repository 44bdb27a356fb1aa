/*
 * Splits a hand histogram into column lists in three passes over one working copy. A pass zeroes
 * what it places, so the next sees only the remainder, while ListBuilder decides which list
 * receives each card. The output arrays stay untouched until the histogram has passed its check.
 */
#include "orrick/controls/CardColumn.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "orrick/controls/CardImages.h"
#include "orrick/controls/ControlMessages.h"

namespace orrick {

// ---- ArrangeHandLists ----------------------------------------------------------------

namespace {

// Lists being filled: at most nine; a tenth is never opened.
struct ListBuilder {
  static constexpr int kLast = kHandColumns - 1;

  BYTE (*lists)[CCardColumn::kMaxCards];
  BYTE* counts;
  int current = 0;  // the list cards go to
  int made = 0;     // lists closed

  void Put(BYTE card) {
    int to = std::min(current, kLast);
    if (counts[to] >= CCardColumn::kMaxCards) {
      to = 0;
      while (to < kHandColumns && counts[to] >= CCardColumn::kMaxCards) ++to;
      if (to == kHandColumns) return;  // 108 places hold any valid hand
    }
    lists[to][counts[to]++] = card;
  }
  void Close() {
    ++made;
    // At the ninth list current stays put while made keeps counting, so later groups share that
    // list.
    if (current < kLast) ++current;
  }
  int CardsInFirst(int n) const {
    int total = 0;
    for (int i = 0; i < n && i < kHandColumns; ++i) total += counts[i];
    return total;
  }
};

}  // namespace

bool ArrangeHandLists(const BYTE counts[MAX_INDEX], BYTE lists[kHandColumns][CCardColumn::kMaxCards],
                      BYTE listCounts[kHandColumns]) {
  if (!IsValidHistogram(counts)) return false;
  BYTE left[MAX_INDEX];
  std::memcpy(left, counts, MAX_INDEX);
  std::memset(lists, 0, kHandColumns * CCardColumn::kMaxCards);
  std::memset(listCounts, 0, kHandColumns);
  ListBuilder b{lists, listCounts};

  for (BYTE i = 0; i < MAX_INDEX; ++i) {
    if (left[i] < 3) continue;
    for (BYTE k = 0; k < left[i]; ++k) b.Put(CCardHelpers::IndexToCard(i));
    left[i] = 0;
    b.Close();
  }
  for (BYTE value = 0; value < VALUE_COUNT; ++value) {
    // The three colours of one value sit eight indices apart, for example 2, 10 and 18.
    const int held = left[value] + left[value + 8] + left[value + 16];
    if (held < 2) continue;
    for (BYTE colour = 0; colour < COLOR_COUNT; ++colour) {
      const BYTE index = static_cast<BYTE>(colour * 8 + value);
      for (BYTE k = 0; k < left[index]; ++k) b.Put(CCardHelpers::IndexToCard(index));
      left[index] = 0;
    }
    b.Close();
    // A closed list holds at least two cards, so this stops only when all eight hold exactly two,
    // leaving the ninth list for the rest.
    if (b.made == 8 && b.CardsInFirst(8) <= 16) break;
  }
  for (BYTE i = 0; i < MAX_INDEX; ++i) {
    if (left[i] == 0) continue;
    for (BYTE k = 0; k < left[i]; ++k) b.Put(CCardHelpers::IndexToCard(i));
    if (listCounts[b.current] >= 4) b.Close();
  }
  return true;
}

}  // namespace orrick
