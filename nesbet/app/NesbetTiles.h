// Nesbet's tile table: its picture set (wall pictures 150-153, backs
// 161-163), the wall of 34 places without a face-up tile whose full stacks
// move when exactly 14 stand, discard rows of 10 or 12, laid-open lines,
// sorted melds with the concealed style, the 49-pixel hand (cursor 148, no
// laizi mark) and a claim window without wild-tile gang rows.
#pragma once

#include "mahjong/controls/TileTable.h"
#include "win/afxwin.h"

namespace nesbet {

using mahjong::TileTable;

// Window messages of the claim window and the view to the dialog.
inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;    // (tile, tile)
inline constexpr UINT IDM_SEA_BOTTOM = WM_USER + 102;  // (0 take or 1 decline, same)
inline constexpr UINT IDM_TRUSTEE = WM_USER + 103;
inline constexpr UINT IDM_LISTEN = WM_USER + 300;
inline constexpr UINT IDM_OPERATE = WM_USER + 301;  // (action, tile)

inline constexpr int kGangRows = 4;  // a gang offer's tiles

inline constexpr TileTable kNesbetTiles{
    .pictures = {.hand = {160, 49, 78},
                 .own = {156, 27, 33},
                 .top = {159, 27, 33},
                 .left = {157, 32, 23},
                 .right = {158, 32, 23},
                 .topHandBack = 163,
                 .leftHandBack = 161,
                 .rightHandBack = 162,
                 .uprightSingle = 150,
                 .uprightStack = 152,
                 .lyingSingle = 151,
                 .lyingStack = 153,
                 .info = nullptr},
    // Directions 0 and 2 stand in columns, 1 and 3 in rows; a single tile
    // lies 11 pixels lower than a stack.
    .wall = {{true, {0, 27}, {0, 11}, {0, 11}, true, -1, 14, {0, -10}},
             {false, {29, 0}, {0, 11}, {0, 11}, false, -1, 14, {25, 0}},
             {true, {0, 27}, {0, 11}, {0, 11}, false, -1, 14, {0, 30}},
             {false, {29, 0}, {0, 11}, {0, 11}, true, -1, 14, {-15, 0}}},
    .discards = {{10, {0, -26}, {-37, -46}, {0, 0}, true},
                 {12, {28, 0}, {37, -44}, {0, 0}, false},
                 {10, {0, 26}, {37, 44}, {0, 0}, false},
                 {12, {-28, 0}, {-37, 44}, {0, 0}, false}},
    .arrow = {},
    .discardLines = {},
    .discardCapacity = 22,
    .laidOpen = {{{0, -27}, {0, -27}, true},
                 {{29, 0}, {0, 0}, true},
                 {{0, 27}, {0, -27}, false},
                 {{-29, 0}, {-29, 0}, true}},
    .opponent = {{true, {0, 0}, {0, 40}, {0, 29}, false, false},
                 {},
                 {true, {0, -49}, {0, -63}, {0, 29}, true, true},
                 {true, {0, 0}, {40, 0}, {29, 0}, false, false}},
    .meld = {.place = &mahjong::SortedMeldPlaces, .fourthRaise = 10, .points = {}, .sorted = true, .fourthOn = 2},
    .hand = {49, 694, 83, 5, 148, false, {}, 0, {}},
    // The family's claim window with Nesbet's bottom piece, ready button
    // and cursor.
    .claim = [] {
      mahjong::ClaimLayout c = mahjong::kFamilyClaim;
      c.bottom = 173;
      c.listen.bitmap = 247;
      c.cursor = 148;
      c.operateMessage = IDM_OPERATE;
      c.listenMessage = IDM_LISTEN;
      c.gangAction = 0x10;
      c.listenAction = 0x20;
      c.maxGangRows = kGangRows;
      return c;
    }(),
};

}  // namespace nesbet
