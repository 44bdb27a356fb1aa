// Morvane's tile table: its pictures (the won hand strip, the marked strips
// of winning discards and the small strip of exchanged tiles among them), its
// wall, opponent hands, laid-open hands, hand control and claim window.
#pragma once

#include "mahjong/controls/TileTable.h"
#include "morvane/controls/ControlMessages.h"

namespace morvane {

using namespace mahjong;

inline constexpr UINT kTileCursor = 148;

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
    .discardLines = {},
    .laidOpen = {{{0, -25}, {-33, -25}, true},
                 {{29, 0}, {0, -36}, false},
                 {{0, 25}, {0, 0}, false},
                 {{-29, 0}, {-29, 0}, true}},
    .opponent = {{true, {0, 0}, {0, 40}, {0, 25}, false, false},
                 {},
                 {true, {0, -49}, {0, -67}, {0, 25}, true, true},
                 {true, {0, 200}, {40, 200}, {34, 0}, false, false}},
    .meld = {},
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
