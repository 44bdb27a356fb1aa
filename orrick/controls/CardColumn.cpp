#include "orrick/controls/CardColumn.h"

#include <algorithm>
#include <cstring>

#include "orrick/controls/CardImages.h"
#include "orrick/controls/ControlMessages.h"

namespace orrick {

CCardColumn::CCardColumn()
    : CCardColumnBase({.maxCards = kMaxCards,
                       .cardWidth = 41,
                       .cardHeight = 158,
                       .cardCursor = IDC_HAND_CURSOR,
                       .emptyPattern = 180,
                       .playMessage = IDM_OUT_CARD}) {}

void CCardColumn::DrawCard(CDC* dc, BYTE card, int x, int y) const {
  g_CardResource.Strip(STRIP_BOTTOM).DrawCard(dc, card, x, y);
}

// ---- ArrangeHandLists ----------------------------------------------------------------

namespace {

// Lists being filled: at most nine; a tenth is never opened.
struct ListBuilder {
  BYTE (*lists)[CCardColumn::kMaxCards];
  BYTE* counts;
  int current = 0;  // the list cards go to
  int made = 0;     // lists closed

  void Put(BYTE card) {
    int to = std::min(current, 8);
    if (counts[to] >= CCardColumn::kMaxCards) {
      to = 0;
      while (to < 9 && counts[to] >= CCardColumn::kMaxCards) ++to;
      if (to == 9) return;  // 108 places hold any valid hand
    }
    lists[to][counts[to]++] = card;
  }
  void Close() {
    ++made;
    if (current < 8) ++current;
  }
  int CardsInFirst(int n) const {
    int total = 0;
    for (int i = 0; i < n && i < 9; ++i) total += counts[i];
    return total;
  }
};

}  // namespace

bool ArrangeHandLists(const BYTE counts[MAX_INDEX], BYTE lists[9][CCardColumn::kMaxCards], BYTE listCounts[9]) {
  if (!IsValidHistogram(counts)) return false;
  BYTE left[MAX_INDEX];
  std::memcpy(left, counts, MAX_INDEX);
  std::memset(lists, 0, 9 * CCardColumn::kMaxCards);
  std::memset(listCounts, 0, 9);
  ListBuilder b{lists, listCounts};

  for (BYTE i = 0; i < MAX_INDEX; ++i) {
    if (left[i] < 3) continue;
    for (BYTE k = 0; k < left[i]; ++k) b.Put(CCardHelpers::IndexToCard(i));
    left[i] = 0;
    b.Close();
  }
  for (BYTE value = 0; value < VALUE_COUNT; ++value) {
    const int held = left[value] + left[value + 8] + left[value + 16];
    if (held < 2) continue;
    for (BYTE colour = 0; colour < COLOR_COUNT; ++colour) {
      const BYTE index = static_cast<BYTE>(colour * 8 + value);
      for (BYTE k = 0; k < left[index]; ++k) b.Put(CCardHelpers::IndexToCard(index));
      left[index] = 0;
    }
    b.Close();
    if (b.made == 8 && b.CardsInFirst(8) <= 16) break;
  }
  for (BYTE i = 0; i < MAX_INDEX; ++i) {
    if (left[i] == 0) continue;
    for (BYTE k = 0; k < left[i]; ++k) b.Put(CCardHelpers::IndexToCard(i));
    if (b.current < 9 && listCounts[b.current] >= 4) b.Close();
  }
  return true;
}

}  // namespace orrick
