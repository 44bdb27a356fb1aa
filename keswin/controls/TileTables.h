// The tile tables of the two wild-tile programs: Keswin's, and Lorrum's,
// which differs only in melds without gang display or watching flags.
#pragma once

#include "keswin/controls/ControlMessages.h"
#include "keswin/rules/GameRules.h"
#include "mahjong/controls/TileTable.h"

namespace keswin {

using namespace mahjong;

// The four-entry lists are in order of direction, 0 to 3, so an entry must not change its place.
// The discard entries carry the same numbers as CDiscardTiles::Draw in
// keswin/controls/TileImages.cpp: in direction 3, twelve to a row, 30 pixels across, 35 up and a
// first offset of -11, which puts tile 13 at x + 30 and y - 46.
inline constexpr TileTable kKeswinTiles{
    .pictures = {.hand = {160, 48, 75},
                 .own = {156, 30, 45},
                 .top = {159, 30, 45},
                 .left = {157, 38, 34},
                 .right = {158, 38, 34},
                 .topHandBack = 163,
                 .leftHandBack = 161,
                 .rightHandBack = 162,
                 .uprightSingle = 154,
                 .uprightStack = 152,
                 .lyingSingle = 155,
                 .lyingStack = 153,
                 .info = "INFO"},
    .wall = {{true, {0, 26}, {0, 9}, {0, 9}, true, 0},
             {false, {29, 0}, {0, 11}, {0, 11}, false, 1},
             {true, {0, 26}, {0, 9}, {0, 9}, false, 2},
             {false, {29, 0}, {0, 11}, {0, 11}, true, 1}},
    .discards = {{8, {0, 22}, {38, 0}, {0, 0}, false},
                 {12, {-30, 0}, {0, 35}, {0, 0}, false},
                 {8, {0, -22}, {-38, 0}, {0, 0}, true},
                 {12, {30, 0}, {0, -35}, {0, -11}, true}},
    .arrow = {{8, {0, 20}, {48, 0}, {5, -15}, false},
              {12, {-30, 0}, {0, 35}, {0, -8}, false},
              {8, {0, -20}, {-38, 0}, {0, -18}, false},
              {12, {30, 0}, {0, -35}, {0, -21}, false}},
    .discardLines = {},
    .laidOpen = {{{0, -25}, {-33, -25}, true},
                 {{26, 0}, {0, -36}, false},
                 {{0, 25}, {0, 0}, false},
                 {{-26, 0}, {-26, 0}, true}},
    .opponent = {{true, {0, 0}, {0, 40}, {0, 29}, false, false},
                 {},
                 {true, {0, -49}, {0, -63}, {0, 29}, true, true},
                 {true, {0, 0}, {40, 0}, {29, 0}, false, false}},
    .meld = {&WildTileMeldPlaces, 12, 10, 3, true, {}},
    .hand = {48, 680, 80, 5, 147, true, {40, 64}, 18, {31, 60}},
    .claim = [] {
      // Starts from the family's claim layout and replaces only the fields below, so a change to
      // kFamilyClaim reaches this table in the others. The lambda is called on the spot, which
      // keeps the whole table a compile-time constant.
      ClaimLayout c = kFamilyClaim;
      c.operateMessage = keswin::IDM_OPERATE;
      c.listenMessage = keswin::IDM_LISTEN;
      c.gangAction = 0x10;
      c.listenAction = ACT_LISTEN;
      c.wildGangRows = true;
      c.maxGangRows = MAX_GANG;
      return c;
    }(),
};

// Lorrum's melds have no gang display or watching flag.
inline constexpr TileTable kLorrumTiles = [] {
  // Works on a copy, so Keswin's table is untouched and any later change to it carries over here,
  // apart from the flag set below. kKeswinTiles must be defined above, because its value is needed
  // at compile time.
  TileTable t = kKeswinTiles;
  t.meld.gangFlags = false;
  return t;
}();

}  // namespace keswin
