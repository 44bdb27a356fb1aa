/*
 * Lists each strip's name and card size; rows must keep CardStrip's order, because drawing selects
 * strips by those indices.
 */
#include "orrick/controls/CardImages.h"

namespace orrick {

const CardStripInfo kCardStrips[STRIP_COUNT] = {
    {"CARD_TOP", 41, 158},        {"CARD_LEFT", 41, 158},        {"CARD_RIGHT", 41, 158},
    {"CARD_BOTTOM", 41, 158},     {"CARD_TABLE_TOP", 15, 53},    {"CARD_TABLE_LEFT", 53, 15},
    {"CARD_TABLE_RIGHT", 53, 15}, {"CARD_TABLE_BOTTOM", 15, 53},
};

}  // namespace orrick
