// Mabrel's table view: four view seats (0 top, 1 right, 2 the player at the
// bottom, 3 left) with their seat panels, walls, discards, melds, concealed
// and laid-open hands, the player's hand control, the die, the prompts, the
// action animation, the out tile and the newest-discard mark, the claim and
// score windows, the four buttons and a video panel per seat. The dialog
// drives it through the setters; buttons and the hand post to the dialog.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "mahjong/controls/ClaimWindow.h"
#include "mabrel/controls/ScoreWindow.h"
#include "mabrel/controls/TileTables.h"
#include "mahjong/controls/HandTileControl.h"
#include "mahjong/controls/TileImages.h"
#include "platform/camstrip/VideoService.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"

namespace mabrel {

inline constexpr int kViewSeats = 4;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr UINT IDC_CLAIM = 10;
inline constexpr UINT IDC_SCORE = 100;
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_TAKE = 101;
inline constexpr UINT IDC_DECLINE = 102;
inline constexpr UINT IDC_TRUSTEE = 104;
inline constexpr UINT IDC_VIDEO = 200;  // + view seat
inline constexpr UINT IDT_ACTION = 101;
inline constexpr UINT IDT_DISCARD_MARK = 102;
inline constexpr int kActionFrames = 12;
inline constexpr int kNameWidth = 86;  // a seat name's drawn width at most
inline constexpr int kMarkFrames = 8;
inline constexpr UINT kTrusteeOff = 423, kTrusteeOn = 425;

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;

  void SetPromptFlags(bool discard, bool wait);
  void SetNoWinner(bool flag);
  void SetSeaBottomPrompt(bool flag);
  void SetBankerUser(WORD seat);
  void SetCurrentUser(WORD seat);
  void SetOutCardInfo(WORD seat, BYTE tile);
  // Seat below 4: its action, the animation from frame 0; else all cleared.
  void SetUserAction(WORD seat, BYTE action);
  void SetDiscardMark(WORD seat);
  // The newest-discard mark's animation (timer 102, 600 ms).
  void StartMarkTimer() {
    if (GetSafeHwnd()) SetTimer(IDT_DISCARD_MARK, 600, nullptr);
  }
  // The die with the faces of its two dice; it rolls for five paints.
  void SetDice(BYTE face1, BYTE face2);
  void SetTrusteeImage(bool on);

  CSkinButton& StartButton() { return m_btStart; }
  CSkinButton& TakeButton() { return m_btTake; }
  CSkinButton& DeclineButton() { return m_btDecline; }
  CSkinButton& TrusteeButton() { return m_btTrustee; }
  camstrip::CVideoServiceControl& VideoControl(int seat) { return m_Video[seat]; }

  BYTE m_cbDiscardPrompt = 0, m_cbWaitPrompt = 0, m_cbNoWinner = 0, m_cbSeaBottomPrompt = 0;
  WORD m_wBankerUser = kNoSeat;
  WORD m_wArrowUser = kNoSeat;
  BYTE m_cbOutTile = 0;
  WORD m_wOutTileUser = kNoSeat;
  BYTE m_cbUserAction[kViewSeats] = {};
  BYTE m_cbActionRunning = 0;
  BYTE m_cbActionFrame = 0;
  WORD m_wMarkUser = kNoSeat;
  BYTE m_cbMarkFrame = 0;
  BYTE m_cbDiceFace[2] = {};
  BYTE m_cbDiceShown = 0;
  int m_nDicePaints = 0;
  CPoint m_ptDiceRoll;

  // Layout results.
  CPoint m_ptUserPanel[kViewSeats];
  CPoint m_ptTimer[kViewSeats];
  CPoint m_ptAction[kViewSeats];

  std::array<CWallTiles, kViewSeats> m_WallTiles;
  std::array<COpponentHand, 3> m_OpponentHand;  // view seats 0, 1 and 3
  std::array<CTableTiles, kViewSeats> m_TableTiles;
  std::array<CDiscardTiles, kViewSeats> m_DiscardTiles;
  std::array<std::array<CMeldTiles, 4>, kViewSeats> m_MeldTiles;
  CHandTileControl m_HandControl;
  mahjong::CClaimWindow m_ClaimWindow;
  CScoreWindow m_ScoreWindow;

  // The opponent display of a view seat (0, 1 or 3); null for the own seat.
  COpponentHand* OpponentOf(WORD seat);

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void Redraw() { UpdateGameView(nullptr); }
  // Stores a changed value and redraws; an unchanged one does nothing.
  template <class Field, class Value>
  void Change(Field& field, Value value) {
    if (field == static_cast<Field>(value)) return;
    field = static_cast<Field>(value);
    Redraw();
  }
  void DrawSeatPanels(CDC* dc, int w, int h);
  void DrawDice(CDC* dc, int w, int h);
  void DrawActions(CDC* dc);
  void CenteredPrompt(CDC* dc, CSkinImage& image, int w, int y);

  // The stretched background and centre picture at the view's size.
  struct BackCache;
  std::unique_ptr<BackCache> m_pBackCache;
  CPngImage m_ImageBack, m_ImageCenter, m_ImageUserFrame, m_ImageUserFlag, m_ImageAction, m_ImageMark, m_ImageArrow;
  CSkinImage m_ImageWait, m_ImageDiscardPrompt, m_ImageOutBack, m_ImageNoWinner, m_ImageSeaBottom, m_ImageDice;
  CSkinButton m_btStart, m_btTake, m_btDecline, m_btTrustee;
  UINT m_nTrusteeImage = kTrusteeOff;  // the trustee button's picture, loaded only when it changes
  std::array<camstrip::CVideoServiceControl, kViewSeats> m_Video;
};

}  // namespace mabrel
