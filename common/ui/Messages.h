// The WM_USER message ids the clients' windows send to their game dialog or
// view, in one table: each client keeps its names and values in a section of
// its own and brings that section into its namespace (its
// controls/ControlMessages.h). The ids the shared controls send are defined
// once and named in each section that uses them. Left out: the toolkit's own
// control messages, and ids a library sends to a window of its own (the MIDI
// player's volume notice, the HGE layer's frame tick).
#pragma once

#include <initializer_list>

#include "win/windef.h"

namespace common::messages {

// Sent by the card clients' shared controls: a claim, win or pass (action,
// card) to the dialog, and the mouse over a hand column (screen x, screen y)
// to the column's parent.
inline constexpr UINT IDM_OPERATE = WM_USER + 300;
inline constexpr UINT IDM_COLUMN_HOVER = WM_USER + 302;

// Fenrow and its variant builds: the view's buttons and the controls.
namespace fenrow {
inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;  // (card, card): play a card
inline constexpr UINT IDM_TRUSTEE_ON = WM_USER + 103;
inline constexpr UINT IDM_TRUSTEE_OFF = WM_USER + 104;
inline constexpr UINT IDM_OPEN_NOTICE_LINK = WM_USER + 105;  // the view to itself
inline constexpr UINT IDM_CARD_FACE_B = WM_USER + 111;
inline constexpr UINT IDM_CARD_FACE_A = WM_USER + 112;
using messages::IDM_COLUMN_HOVER;
using messages::IDM_OPERATE;
}  // namespace fenrow

// Orrick and Quenbry: the character-card controls; Orrick's view buttons.
namespace orrick {
inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_GAME_TYPE_A = WM_USER + 101;  // game type 1000
inline constexpr UINT IDM_GAME_TYPE_B = WM_USER + 102;  // game type 1001; other clients' trustee button
inline constexpr UINT IDM_AUTO_PLAY = 102;              // a plain number, posted
inline constexpr UINT IDM_OUT_CARD = WM_USER + 303;     // (card, card): play a card
using messages::IDM_COLUMN_HOVER;
using messages::IDM_OPERATE;
}  // namespace orrick

// Keswin: the wild-tile controls and the view's buttons.
namespace keswin {
inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;  // (tile, tile): discard
inline constexpr UINT IDM_TRUSTEE = WM_USER + 102;
inline constexpr UINT IDM_GAME_TYPE_1000 = WM_USER + 103;
inline constexpr UINT IDM_GAME_TYPE_1001 = WM_USER + 104;
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 108;
inline constexpr UINT IDM_LISTEN = WM_USER + 300;   // (0, 0): declare a ready hand
inline constexpr UINT IDM_OPERATE = WM_USER + 301;  // (action, tile): claim, win or give up
}  // namespace keswin

// Lorrum: the same controls; its view's buttons send other ids.
namespace lorrum {
inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;
inline constexpr UINT IDM_TRUSTEE = WM_USER + 102;
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 103;
inline constexpr UINT IDM_GAME_TYPE_1000 = WM_USER + 110;
inline constexpr UINT IDM_GAME_TYPE_1001 = WM_USER + 111;
inline constexpr UINT IDM_GAME_TYPE_1002 = WM_USER + 112;
using keswin::IDM_LISTEN;
using keswin::IDM_OPERATE;
}  // namespace lorrum

// No two ids of one client are the same.
constexpr bool Distinct(std::initializer_list<UINT> ids) {
  for (const UINT* a = ids.begin(); a != ids.end(); ++a)
    for (const UINT* b = a + 1; b != ids.end(); ++b)
      if (*a == *b) return false;
  return true;
}
static_assert(Distinct({fenrow::IDM_START, fenrow::IDM_OUT_CARD, fenrow::IDM_TRUSTEE_ON, fenrow::IDM_TRUSTEE_OFF,
                        fenrow::IDM_OPEN_NOTICE_LINK, fenrow::IDM_CARD_FACE_B, fenrow::IDM_CARD_FACE_A,
                        fenrow::IDM_OPERATE, fenrow::IDM_COLUMN_HOVER}));
static_assert(Distinct({orrick::IDM_START, orrick::IDM_GAME_TYPE_A, orrick::IDM_GAME_TYPE_B, orrick::IDM_AUTO_PLAY,
                        orrick::IDM_OUT_CARD, orrick::IDM_OPERATE, orrick::IDM_COLUMN_HOVER}));
static_assert(Distinct({keswin::IDM_START, keswin::IDM_OUT_CARD, keswin::IDM_TRUSTEE, keswin::IDM_GAME_TYPE_1000,
                        keswin::IDM_GAME_TYPE_1001, keswin::IDM_SWITCH_TABLE, keswin::IDM_LISTEN,
                        keswin::IDM_OPERATE}));
static_assert(Distinct({lorrum::IDM_START, lorrum::IDM_OUT_CARD, lorrum::IDM_TRUSTEE, lorrum::IDM_SWITCH_TABLE,
                        lorrum::IDM_GAME_TYPE_1000, lorrum::IDM_GAME_TYPE_1001, lorrum::IDM_GAME_TYPE_1002,
                        lorrum::IDM_LISTEN, lorrum::IDM_OPERATE}));

}  // namespace common::messages
