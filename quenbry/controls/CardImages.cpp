/*
 * Names the nine card strips with their nominal sizes, in the order of the CardStrip values that
 * DrawCard uses as indices.
 */
#include "quenbry/controls/CardImages.h"

namespace quenbry {

const zipai::CardStripInfo kCardStrips[STRIP_COUNT] = {
    {"CARD_TOP", 30, 106},        {"CARD_LEFT", 30, 106},       {"CARD_RIGHT", 30, 106},
    {"CARD_BOTTOM", 30, 106},     {"CARD_TABLE_TOP", 13, 46},   {"CARD_TABLE_LEFT", 46, 13},
    {"CARD_TABLE_RIGHT", 46, 13}, {"CARD_TABLE_BOTTOM", 13, 46}, {"LARGE_CARD", 45, 184},
};

}  // namespace quenbry
