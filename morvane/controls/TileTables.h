// Morvane's tile table: its pictures (the won hand strip, the marked strips
// of winning discards and the small strip of exchanged tiles among them), its
// wall, melds, discards of up to 50 tiles, opponent hands, laid-open hands,
// hand control and claim window.
#pragma once

#include "mahjong/controls/TileTable.h"
#include "morvane/controls/ControlMessages.h"

namespace morvane {

using namespace mahjong;

inline constexpr UINT kTileCursor = 148;

// A meld at fixed points, by direction: T2, T1, T0 (T0 first on the left
// seat), then the fourth tile on T1's place and T1's face once more, raised in
// the rows.
inline constexpr MeldPoints kMeldPoints[4] = {
    {{{2, {21, 36}}, {1, {21, 61}}, {0, {21, 86}}}, {{3, {21, 56}}, {1, {21, 56}}}},
    {{{2, {-37, 14}}, {1, {-66, 14}}, {0, {-95, 14}}}, {{3, {-66, 14}}, {1, {-66, 2}}}},
    {{{0, {-58, -86}}, {1, {-58, -61}}, {2, {-58, -36}}}, {{3, {-58, -71}}, {1, {-58, -71}}}},
    {{{2, {8, -50}}, {1, {37, -50}}, {0, {66, -50}}}, {{3, {37, -50}}, {1, {37, -61}}}},
};

// Rows of nine places: 9 tiles from place 0, 7 from place 1, then rows of
// nine from place 2. The right, own and left seats wrap such a row's last two
// tiles round to places 0 and 1; the seat opposite runs on to places 9 and
// 10. The left seat draws newest first, the own seat its later rows first.
inline constexpr DiscardLine kWrapped[3] = {{9, 0, 0}, {7, 1, 0}, {9, 2, 9}};
inline constexpr DiscardLine kRunOn[3] = {{9, 0, 0}, {7, 1, 0}, {9, 2, 0}};

// The newest-discard point by the row of the newest tile (n below 10, 10 to
// 16, 17 and more).
inline constexpr DiscardLines kDiscards[4] = {
    {3, {kWrapped[0], kWrapped[1], kWrapped[2]}, {0, 0}, {0, 25}, {-36, 0}, DiscardOrder::Oldest, 3,
     {{0, {4, -19}, {0, 25}, -1, 9}, {10, {-32, 6}, {0, 25}, -1, 9}, {17, {-68, 31}, {0, 25}, -8, 9}}},
    {3, {kWrapped[0], kWrapped[1], kWrapped[2]}, {-28, 0}, {-28, 0}, {0, -34}, DiscardOrder::LaterLinesFirst, 3,
     {{0, {-30, -20}, {-28, 0}, -1, 9}, {10, {-58, -53}, {-28, 0}, -10, 9}, {17, {-86, -86}, {-28, 0}, -17, 9}}},
    {3, {kWrapped[0], kWrapped[1], kWrapped[2]}, {36, -25}, {0, -25}, {36, 0}, DiscardOrder::Newest, 3,
     {{0, {42, -44}, {0, -25}, -1, 9}, {10, {78, -69}, {0, -25}, -1, 9}, {17, {114, -94}, {0, -25}, -8, 9}}},
    {3, {kRunOn[0], kRunOn[1], kRunOn[2]}, {0, 34}, {28, 0}, {0, 34}, DiscardOrder::Oldest, 3,
     {{0, {0, 17}, {28, 0}, -1, 9}, {10, {28, 50}, {28, 0}, -1, 9}, {17, {56, 83}, {28, 0}, 1, 9}}},
};

inline constexpr TileTable kMorvaneTiles{
    .pictures = {.hand = {160, 49, 78},
                 .own = {156, 29, 36},
                 .top = {159, 29, 36},
                 .left = {157, 37, 25},
                 .right = {158, 37, 25},
                 .topHandBack = 162,
                 .leftHandBack = 161,
                 .rightHandBack = 163,
                 .uprightSingle = 154,
                 .uprightStack = 152,
                 .lyingSingle = 155,
                 .lyingStack = 153,
                 .info = nullptr,
                 .wonHand = {402, 49, 78},
                 .marked = {{192, 32, 23}, {190, 27, 33}, {191, 32, 23}, {193, 27, 33}},
                 .small = {1011, 17, 26},
                 .extra = {150, 151}},
    // Lying stacks step 25; an upright single lies 12 lower than a stack; the
    // front single of the seat opposite stands one pixel to the left.
    .wall = {{true, {0, 25}, {0, 9}, {0, 9}, true, -1},
             {false, {29, 0}, {0, 12}, {0, 12}, false, -1},
             {true, {0, 25}, {0, 9}, {0, 9}, false, -1},
             {false, {29, 0}, {-1, 12}, {0, 12}, true, -1}},
    .discards = {},
    .arrow = {},
    .discardLines = {kDiscards[0], kDiscards[1], kDiscards[2], kDiscards[3]},
    .discardCapacity = 50,
    .laidOpen = {{{0, -25}, {-33, -25}, true},
                 {{29, 0}, {0, -36}, false},
                 {{0, 25}, {0, 0}, false},
                 {{-29, 0}, {-29, 0}, true}},
    .opponent = {{true, {0, 0}, {0, 40}, {0, 25}, false, false},
                 {},
                 {true, {0, -49}, {0, -67}, {0, 25}, true, true},
                 {true, {0, 200}, {40, 200}, {34, 0}, false, false}},
    .meld = {.points = {kMeldPoints[0], kMeldPoints[1], kMeldPoints[2], kMeldPoints[3]}},
    .hand = {49, 694, 93, 15, kTileCursor, false, {}, 0, {}},
    // Chi and peng rows from y = 40, gang rows from 43 (their tiles 2 higher),
    // 48 apart; the hovered row by (y - 47) div 48 from y = 45.
    .claim = {.width = 173,
              .baseHeight = 81,
              .rowHeight = 48,
              .rowsPad = 5,
              .rowTop = 45,
              .tile = {12, -5},
              .tileStep = 29,
              .label = {130, -5},
              .labelSize = 35,
              .frameX = 8,
              .top = 174,
              .middle = 176,
              .bottom = 173,
              .labels = 184,
              .win = {100, 166},
              .listen = {},
              .giveUp = {101, 172},
              .buttonsRight = 153,
              .buttonGap = 2,
              .buttonsBottom = 9,
              .cursor = kTileCursor,
              .operateMessage = IDM_OPERATE,
              .listenMessage = 0,
              .gangAction = 0x20,
              .wildGangRows = false,
              .gangDrop = {3, 1, 2},
              .frameY = -8,
              .frameCut = 14,
              .maxGangRows = 4},
};

}  // namespace morvane
