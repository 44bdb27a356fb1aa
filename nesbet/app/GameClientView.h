// Nesbet's table view: the mahjong table view of the wild-tile programs
// (keswin/app) with Nesbet's tiles, buttons and messages, and what only
// Nesbet shows: the sea-bottom take and decline buttons and prompt, and its
// own score window. Leaves out the game-type, counter and switch-table parts
// of the shared view (Nesbet's build has none).
#pragma once

#include "keswin/app/GameClientView.h"
#include "nesbet/app/ScoreWindow.h"

namespace nesbet {

using mahjong::TileTable;

// Window messages to the dialog.
inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;    // (tile, tile)
inline constexpr UINT IDM_SEA_BOTTOM = WM_USER + 102;  // (0 take or 1 decline, same)
inline constexpr UINT IDM_TRUSTEE = WM_USER + 103;
inline constexpr UINT IDM_LISTEN = keswin::IDM_LISTEN;    // WM_USER + 300
inline constexpr UINT IDM_OPERATE = keswin::IDM_OPERATE;  // WM_USER + 301

inline constexpr UINT IDC_SEA_TAKE = 101;
inline constexpr UINT IDC_SEA_DECLINE = 102;
inline constexpr UINT IDC_SCORE_PANEL = 103;
inline constexpr UINT kTrusteeOffImage = 250;
inline constexpr UINT kTrusteeOnImage = 253;

// Nesbet's tiles: the wall pictures and displays of the family, a hand of
// 49-pixel places without the laizi mark (cursor 148), a claim window without
// the wild-tile gang rows.
inline constexpr TileTable kNesbetTiles = [] {
  TileTable t = keswin::kKeswinTiles;
  t.pictures.hand = {160, 49, 78};
  t.hand = {49, 694, 83, 5, 148, false, {}, 0, {}};
  t.claim.wildGangRows = false;
  return t;
}();

namespace view_build {

using Role = keswin::ViewButton::Role;
inline constexpr keswin::ViewButton kButtons[] = {
    {Role::Start, 100, 164, true, IDM_START},
    {Role::Trustee, 104, kTrusteeOffImage, false, IDM_TRUSTEE},
};

constexpr CPoint SeatFlag(int seat, const keswin::ViewFrame& f) {
  switch (seat) {
    case 0: return {f.W - 52, 42};
    case 1: return {f.W - 52, f.H - 22};
    case 2: return {f.XB + 110, f.H - f.YB - 22};
    default: return {f.XB + 110, f.YB + 42};
  }
}

}  // namespace view_build

inline constexpr keswin::ViewBuild kNesbetView{
    .tiles = &kNesbetTiles,
    .score = &keswin::kKeswinScore,
    .buttons = view_build::kButtons,
    .outCardMessage = IDM_OUT_CARD,
    .counterCount = 0,
    .counterCells = {},
    .multiples = false,
    .seatFlag = &view_build::SeatFlag,
    .typeButton = nullptr,
    .switchButtonDy = 0,
    .switchTimer = 0,
    .switchDigits = 0,
    .logo = 0,
    .typeTexts = {},
    .typeFontPoints = 0,
    .typeText = nullptr,
    .typeBeforeSwitch = false,
};

class CGameClientView : public keswin::CGameClientView {
 public:
  CGameClientView();

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  // A click off the hand drags the main window on a screen wider than 800.
  void OnLButtonDown(UINT flags, CPoint point) override;

  void SetSeaBottomPrompt(bool on);
  // A view seat's score history entry for the score panel; false past seat 3.
  bool SetHistoryScore(WORD seat, const tagHistoryScore* entry);
  // Button 103: the score panel on or off, and the button's picture with it.
  void ToggleScorePanel();
  // Shows or hides the take and decline buttons together.
  void ShowSeaBottomButtons(bool show);

  BYTE m_cbSeaBottomPrompt = 0;
  BYTE m_cbShowScore = 0;
  UINT m_nDrags = 0;  // window drags started by clicks
  const tagHistoryScore* m_pHistory[keswin::kViewSeats] = {};
  CSkinButton m_btScorePanel;  // created hidden; nothing in the client shows it
  CSkinButton m_btSeaTake;
  CSkinButton m_btSeaDecline;
  CScoreWindow m_HandScore;

 private:
  void DrawScorePanel(CDC* dc, int width);
  CSkinImage m_ImageSeaBottom;
  CSkinImage m_ImageScorePanel;
};

}  // namespace nesbet
