// The family's controls tests' fixture: the shared controls fixture with the
// tests' own card pictures loaded (eight strips written by the family's card
// art writer, at the three-player game's sizes).
#pragma once

#include "common/testing/ControlsFixture.h"
#include "zipai/controls/CardImages.h"

namespace zipai::test {

using tctest::Canvas;

enum TestStrip : int {
  STRIP_TOP,
  STRIP_LEFT,
  STRIP_RIGHT,
  STRIP_BOTTOM,  // the hand, the drag image
  STRIP_TABLE_TOP,
  STRIP_TABLE_LEFT,
  STRIP_TABLE_RIGHT,
  STRIP_TABLE_BOTTOM,
  STRIP_COUNT,
};

inline const CardStripInfo kCardStrips[STRIP_COUNT] = {
    {"CARD_TOP", 41, 158},        {"CARD_LEFT", 41, 158},        {"CARD_RIGHT", 41, 158},
    {"CARD_BOTTOM", 41, 158},     {"CARD_TABLE_TOP", 15, 53},    {"CARD_TABLE_LEFT", 53, 15},
    {"CARD_TABLE_RIGHT", 53, 15}, {"CARD_TABLE_BOTTOM", 15, 53},
};

class ControlsTest : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(ZIPAI_TEST_ART_DIR, "zipai_controls_test");
    ASSERT_TRUE(g_CardResource.LoadCardFaces(kCardStrips));
  }
  // Draws `card` from strip `strip` at (x, y) of `canvas`: the expected picture.
  static void Card(Canvas& canvas, int strip, BYTE card, int x, int y) {
    g_CardResource.Strip(strip).DrawCard(&canvas.dc, card, x, y);
  }
};

}  // namespace zipai::test
