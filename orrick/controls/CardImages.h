// The three-player character-card game's eight card strips in the family's
// one card set (zipai/controls/CardImages.h).
#pragma once

#include "zipai/controls/CardImages.h"

namespace orrick {

using zipai::CardStripInfo;
using zipai::CCardResource;
using zipai::CCardStripImage;
using zipai::g_CardResource;

// Strip indices of the set, in loading order.
enum CardStrip : int {
  STRIP_TOP = 0,
  STRIP_LEFT = 1,
  STRIP_RIGHT = 2,
  STRIP_BOTTOM = 3,        // own hand, drag image, the large last played card
  STRIP_TABLE_TOP = 4,     // upright, 15 x 53
  STRIP_TABLE_LEFT = 5,    // lying, 53 x 15
  STRIP_TABLE_RIGHT = 6,   // lying, 53 x 15
  STRIP_TABLE_BOTTOM = 7,  // upright, 15 x 53
  STRIP_COUNT = 8,
};

// This game's strips, in the order of CardStrip.
extern const CardStripInfo kCardStrips[STRIP_COUNT];

}  // namespace orrick
