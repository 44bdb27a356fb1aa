// The player's hand as seven columns of at most nine cards: the arrangement
// the client starts a hand with, cards added by draws and the kind locked by
// a chi. The scene's column controls show these columns (they keep their own
// order of the cards inside a column).
#pragma once

#include <cstdint>

#include "pallowe/rules/GameRules.h"

namespace pallowe {

inline constexpr int HAND_COLUMNS = 7;
inline constexpr int COLUMN_CARDS = 9;

struct tagHandColumn {
  std::uint8_t cbCards[COLUMN_CARDS] = {};
  std::uint8_t cbCount = 0;
  std::uint8_t cbLockedKind = INVALID_KIND;
  bool bArranged = false;
};

using HandColumns = tagHandColumn[HAND_COLUMNS];

// Empties the columns (locked kinds stay) and marks them arranged, then fills
// them: every kind held three times or more in a column of its own, then the
// six groups of three kinds that still hold three cards or more between them,
// then the rest in kind order, five to a column. The first copies of an odd
// number placed take its flower marks. A hand of more than 21 cards may not
// fit: what is left over goes into columns with room from the seventh down;
// false when cards had to be dropped.
bool ArrangeHand(const KindCounts& counts, const FlowerCounts& handFlower, HandColumns& columns);

// Puts n copies of the card into the columns, from the seventh to the first,
// filling each column before moving on; gives the number placed (0 for a
// byte that is no card).
std::uint8_t AddCardToColumns(HandColumns& columns, std::uint8_t card, std::uint8_t n);

// Every column's locked kind becomes the card's kind (none for card 0).
void LockKindInColumns(HandColumns& columns, std::uint8_t card);

}  // namespace pallowe
