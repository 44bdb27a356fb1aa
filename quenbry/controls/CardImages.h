// Quenbry's card pictures: its nine strips in the family's one card set
// (zipai::g_CardResource), with the nominal sizes its layouts use. The
// lying table strips are drawn at their 53 x 15 cells while the layouts
// step by 46 x 13.
#pragma once

#include <span>

#include "zipai/controls/CardImages.h"

namespace quenbry {

using zipai::g_CardResource;

// Strip indices of Quenbry's set, in loading order.
enum CardStrip : int {
  STRIP_TOP = 0,
  STRIP_LEFT = 1,           // the left seat's played card
  STRIP_RIGHT = 2,          // the right seat's played card
  STRIP_BOTTOM = 3,         // own hand, drag image, own played card
  STRIP_TABLE_TOP = 4,
  STRIP_TABLE_LEFT = 5,     // left seat: hand, weaves, turned cards
  STRIP_TABLE_RIGHT = 6,    // right seat: hand, weaves, turned cards
  STRIP_TABLE_BOTTOM = 7,   // own weaves and turned cards, discards, windows
  STRIP_LARGE = 8,          // the card just turned up from the stock
  STRIP_COUNT = 9,
};

extern const zipai::CardStripInfo kCardStrips[STRIP_COUNT];

// Loads Quenbry's nine strips into the one set; false when one is missing.
inline bool LoadCardFaces() { return g_CardResource.LoadCardFaces(kCardStrips); }

inline void DrawCard(CDC* dc, int strip, BYTE card, int x, int y) {
  g_CardResource.Strip(strip).DrawCard(dc, card, x, y);
}

}  // namespace quenbry
