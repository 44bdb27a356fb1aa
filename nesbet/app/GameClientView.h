// Nesbet's table view: four view seats (0 top, 1 right, 2 the player at the
// bottom, 3 left) with their walls, melds, discards, concealed and
// laid-open hands, the player's hand control, the claim and score windows,
// the start, sea-bottom, score-panel and trustee buttons, the seat panels,
// the prompts, the centre discard and action badges, and the score panel.
// The dialog drives it through the setters; the buttons send their message
// to the dialog. The seat panels are the family's drawing (mahjong/view).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "mahjong/controls/ClaimWindow.h"
#include "mahjong/controls/HandTileControl.h"
#include "mahjong/controls/TileImages.h"
#include "mahjong/view/ActionAnimation.h"
#include "nesbet/app/NesbetTiles.h"
#include "nesbet/app/ScoreWindow.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"

namespace nesbet {

using mahjong::CHandTileControl;
using mahjong::CMeldTiles;
using mahjong::COpponentHand;
using mahjong::CDiscardTiles;
using mahjong::CTableTiles;
using mahjong::CWallTiles;
using mahjong::CClaimWindow;

inline constexpr int kViewSeats = 4;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr WORD kOwnSeat = 2;

inline constexpr UINT IDC_CLAIM = 10;
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_SEA_TAKE = 101;
inline constexpr UINT IDC_SEA_DECLINE = 102;
inline constexpr UINT IDC_SCORE_PANEL = 103;
inline constexpr UINT IDC_TRUSTEE = 104;
inline constexpr UINT IDT_ACTION = mahjong::CActionAnimation::kTimer;
inline constexpr int kActionFrames = mahjong::CActionAnimation::kFrames;
inline constexpr UINT kTrusteeOffImage = 250;
inline constexpr UINT kTrusteeOnImage = 253;

class CGameClientView : public CGameFrameView, public mahjong::CActionAnimation {
 public:
  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  // A hovered tile is discarded; a click elsewhere drags the main window on
  // a screen wider than 800 pixels.
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;

  // ---- setters: "on change" ones return at once for the stored value ----
  void SetBaseScore(std::int64_t score);        // on change
  void SetBankerUser(WORD seat);                // on change
  void SetCurrentUser(WORD seat);               // on change
  void SetPromptFlags(bool choose, bool wait);  // on change
  void SetSeaBottomPrompt(bool on);             // on change
  void SetOutCardInfo(WORD seat, BYTE tile);    // always redraws
  // Seat below 4: its ready mark and the ready badge; else every mark clears.
  void SetListenFlag(WORD seat, BYTE flag);
  void SetTrusteeFlag(WORD seat, bool on);  // seat below 4
  // Seat below 4: its badge, and the animation starts again from frame 0;
  // else every badge clears and the animation stops.
  void SetUserAction(WORD seat, BYTE action);
  // A view seat's score history entry for the score panel; false past seat 3.
  bool SetHistoryScore(WORD seat, const tagHistoryScore* entry);
  // Button 103: the score panel on or off, and the button's picture with it.
  void ToggleScorePanel();
  // Shows or hides the take and decline buttons together.
  void ShowSeaBottomButtons(bool show);
  // The concealed hand of a view seat (0, 1 or 3); null for the own seat.
  COpponentHand* OpponentOf(WORD seat);

  CSkinButton& StartButton() { return m_btStart; }
  CSkinButton& TrusteeButton() { return m_btTrustee; }
  // The trustee button's picture for trustee mode on or off.
  void SetTrusteePicture(bool on);

  // ---- display state ----
  BYTE m_cbChoosePrompt = 0;
  BYTE m_cbWaitPrompt = 0;  // stored; nothing is drawn for it
  BYTE m_cbListen[kViewSeats] = {};
  BYTE m_cbSeaBottomPrompt = 0;
  BYTE m_cbTrustee[kViewSeats] = {};
  BYTE m_cbShowScore = 0;
  BYTE m_cbLastListen = 0;
  std::int64_t m_lBaseScore = 0;
  WORD m_wBankerUser = kNoSeat;
  WORD m_wCurrentUser = kNoSeat;
  BYTE m_cbOutCard = 0;
  WORD m_wOutCardUser = kNoSeat;
  const tagHistoryScore* m_pHistory[kViewSeats] = {};
  UINT m_nDrags = 0;  // window drags started by clicks

  // ---- layout results ----
  CPoint m_ptFrame[kViewSeats];
  CPoint m_ptSeatFlag[kViewSeats];
  CPoint m_ptTrustee[kViewSeats];

  // ---- displays and windows ----
  std::array<CWallTiles, kViewSeats> m_WallTiles;
  std::array<COpponentHand, 3> m_OpponentHand;  // seats 0, 1 and 3
  std::array<CTableTiles, kViewSeats> m_TableTiles;
  std::array<std::array<CMeldTiles, 4>, kViewSeats> m_MeldTiles;
  std::array<CDiscardTiles, kViewSeats> m_DiscardTiles;
  CHandTileControl m_HandControl;
  CClaimWindow m_ClaimWindow;
  CScoreWindow m_ScoreWindow;
  CSkinButton m_btStart;
  CSkinButton m_btSeaTake;
  CSkinButton m_btSeaDecline;
  CSkinButton m_btScorePanel;  // created hidden; nothing in the client shows it
  CSkinButton m_btTrustee;
  // The pictures those two show (set as they are made), each loaded only
  // when it changes.
  UINT m_nScorePicture = 0, m_nTrusteePicture = 0;
  // Puts `bitmap` on `button`, whose picture is `shown`, when it differs.
  static void ChangePicture(CSkinButton& button, UINT& shown, UINT bitmap);

 private:
  struct Images;
  void Redraw() { UpdateGameView(nullptr); }
  void DrawSeat(CDC* dc, WORD seat, int width, int height);
  void DrawActions(CDC* dc, int width, int height);
  void DrawScorePanel(CDC* dc, int width);

  void ReleaseBackLayer();

  std::unique_ptr<Images> m_Images;
  bool m_bLaidOut = false;  // nothing is drawn before the first layout
  CDC m_BackDC;  // the stretched background and emblem at m_BackSize
  CBitmap m_BackBitmap;
  HGDIOBJ m_hOldBack = nullptr;
  CSize m_BackSize;
};

}  // namespace nesbet
