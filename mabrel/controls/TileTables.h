// Mabrel's tile table: its pictures and where its displays put their tiles.
// The meld points and discard lines are written out so that another client
// can start from them and change only its own constants.
#pragma once

#include "mabrel/controls/ControlMessages.h"
#include "mahjong/controls/TileTable.h"

namespace mabrel {

using namespace mahjong;

// A meld at fixed points, by direction: T1 always face up, the fourth tile on
// T1's place and, in rows, T0 once more above it.
inline constexpr MeldPoints kMeldPoints[4] = {
    {{{2, {21, 36}}, {1, {21, 61}}, {0, {21, 86}}}, {{3, {21, 56}}, {}}},
    {{{2, {-37, 14}}, {1, {-66, 14}}, {0, {-95, 14}}}, {{3, {-66, 14}}, {0, {-66, 2}}}},
    {{{0, {-58, -86}}, {1, {-58, -61}}, {2, {-58, -36}}}, {{3, {-58, -71}}, {}}},
    {{{2, {8, -50}}, {1, {37, -50}}, {0, {66, -50}}}, {{3, {37, -50}}, {0, {37, -61}}}},
};

// Three lines of nine places: 9 tiles from place 0, 7 from place 1, the rest
// from place 2; the newest-discard point by the line of the newest tile.
inline constexpr DiscardLine kDiscardLines[3] = {{9, 0}, {7, 1}, {6, 2}};

inline constexpr DiscardLines kDiscards[4] = {
    {3, {kDiscardLines[0], kDiscardLines[1], kDiscardLines[2]}, {0, 0}, {0, 25}, {-36, 0},
     DiscardOrder::LaterLinesFirst, 3,
     {{0, {4, -19}, {0, 25}, -1, 9}, {10, {-34, 6}, {0, 25}, -1, 9}, {17, {-72, 31}, {0, 25}, -1, 9}}},
    {3, {kDiscardLines[0], kDiscardLines[1], kDiscardLines[2]}, {-28, 0}, {-28, 0}, {0, -34},
     DiscardOrder::LaterLinesFirst, 3,
     {{0, {-30, -20}, {-28, 0}, -1, 9}, {10, {-58, -53}, {-28, 0}, -10, 9}, {17, {-86, -86}, {-28, 0}, -17, 9}}},
    {3, {kDiscardLines[0], kDiscardLines[1], kDiscardLines[2]}, {36, -25}, {0, -25}, {36, 0},
     DiscardOrder::Newest, 3,
     {{0, {42, -44}, {0, -25}, -1, 9}, {10, {78, -69}, {0, -25}, -1, 9}, {17, {114, -94}, {0, -25}, -8, 9}}},
    {3, {kDiscardLines[0], kDiscardLines[1], kDiscardLines[2]}, {0, 34}, {28, 0}, {0, 34},
     DiscardOrder::LaterLinesFirst, 3,
     {{0, {0, 17}, {28, 0}, -1, 9}, {10, {28, 50}, {28, 0}, -1, 9}, {17, {56, 83}, {28, 0}, 1, 9}}},
};

inline constexpr TileTable kMabrelTiles{
    .pictures = {.hand = {160, 49, 78},
                 .own = {156, 29, 36},
                 .top = {159, 29, 36},
                 .left = {157, 37, 25},
                 .right = {158, 37, 25},
                 .topHandBack = 163,
                 .leftHandBack = 161,
                 .rightHandBack = 162,
                 .uprightSingle = 154,
                 .uprightStack = 152,
                 .lyingSingle = 155,
                 .lyingStack = 153},
    .wall = {{true, {0, 23}, {0, 9}, {0, 9}, true, -1},
             {false, {30, 0}, {0, 12}, {0, 12}, false, -1},
             {true, {0, 23}, {0, 9}, {0, 9}, false, -1},
             {false, {30, 0}, {-1, 12}, {0, 12}, true, -1}},
    .discards = {},
    .arrow = {},
    .discardLines = {kDiscards[0], kDiscards[1], kDiscards[2], kDiscards[3]},
    .laidOpen = {{{0, -27}, {-33, -52}, true},
                 {{30, 0}, {0, -36}, false},
                 {{0, 27}, {0, 0}, false},
                 {{-30, 0}, {-30, 0}, true}},
    .opponent = {{true, {0, 50}, {0, 80}, {0, 20}, false, false},
                 {},
                 {true, {0, -59}, {0, -72}, {0, 20}, true, true},
                 {true, {0, 200}, {40, 200}, {38, 0}, false, false}},
    .meld = {.points = {kMeldPoints[0], kMeldPoints[1], kMeldPoints[2], kMeldPoints[3]}},
    .hand = {49, 691, 83, 5, 148, false, {}, 0, {}},
    .claim = {.width = 173,
              .baseHeight = 41,
              .rowHeight = 46,
              .rowsPad = 5,
              .rowTop = 5,
              .tile = {9, 2},
              .tileStep = 29,
              .label = {126, 5},
              .labelSize = 35,
              .frameX = 7,
              .top = 174,
              .middle = 176,
              .bottom = 173,
              .labels = 184,
              .win = {100, 166},
              .listen = {},
              .giveUp = {101, 172},
              .buttonsRight = 143,
              .buttonGap = 10,
              .buttonsBottom = 9,
              .cursor = 148,
              .operateMessage = IDM_OPERATE,
              .listenMessage = 0,
              .gangAction = 0x20,
              .maxGangRows = 6},
};

}  // namespace mabrel
