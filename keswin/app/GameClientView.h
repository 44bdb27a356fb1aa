// The table view of the wild-tile programs: four view seats (0 top, 1 right,
// 2 the player at the bottom, 3 left) with their walls, melds, discards,
// concealed and laid-open hands, the player's hand control, the claim and
// score windows, the buttons, the seat panels and marks, the action and
// discard-arrow animations and the switch-table notice. The dialog drives it
// through the setters and the fields below; the buttons send their message
// to the dialog. What Keswin and Lorrum show differently is a ViewBuild.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/client/TableSeats.h"
#include "keswin/app/ViewBuild.h"
#include "mahjong/controls/ClaimWindow.h"
#include "mahjong/controls/HandTileControl.h"
#include "keswin/controls/ScoreWindow.h"
#include "mahjong/controls/TileImages.h"
#include "mahjong/view/ActionAnimation.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"

namespace keswin {

inline constexpr int kViewSeats = 4;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr UINT IDC_CLAIM = 10;
inline constexpr UINT IDC_SCORE = 200;
inline constexpr UINT IDT_ACTION = mahjong::CActionAnimation::kTimer;
inline constexpr UINT IDT_DISCARD_ARROW = 102;
inline constexpr int kActionFrames = mahjong::CActionAnimation::kFrames;
inline constexpr int kArrowFrames = 8;
inline constexpr int kSwitchSeconds = 15;

using common::ShownName;

class CGameClientView : public CGameFrameView, public mahjong::CActionAnimation {
 public:
  explicit CGameClientView(const ViewBuild& build);
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;

  // ---- setters: "on change" ones return at once for the stored value ----
  void SetBaseScore(std::int64_t score);      // on change
  void SetBankerUser(WORD seat);              // on change
  void SetPrompt(bool choose, bool wait);     // always redraws
  void SetOutTileInfo(WORD seat, BYTE tile);  // always redraws
  void SetDiscardArrow(WORD seat);            // on change
  void SetCurrentUser(WORD seat);             // on change
  void SetTrustee(WORD seat, bool on);        // always redraws; seat below 4
  // Seat below 4: its action, and the animation starts again; else all clear.
  void SetUserAction(WORD seat, BYTE action);
  // Seat below 4: the ready animation and its ready flag; else all flags clear.
  void SetUserListen(WORD seat, BYTE flag);
  void SetSwitchState(BYTE state, BYTE stop);
  void SetSwitchButton(bool enable, int showCommand);
  BYTE GetSwitchState() const { return m_cbSwitchState; }
  // Keswin's multiple of a seat: 1 in game type 1000, else 2 to the sum of
  // its counters (capped to fit 64 bits), 1 when the sum is below 1.
  std::int64_t GetMultiple(WORD seat) const;
  // The discard arrow's frames, as after the window's creation.
  void StartDiscardArrow();
  // A positive value in the digits of "NUMBERCARD", centred on (x, y), with
  // the 倍 cell before it when asked.
  void DrawNumber(CDC* dc, std::int64_t value, int x, int y, bool withTimes);

  // ---- buttons, by their role ----
  CSkinButton& StartButton() { return *m_Buttons[m_nStart]; }
  CSkinButton& TrusteeButton() { return *m_Buttons[m_nTrustee]; }
  // Puts picture `bitmap` on the trustee button; loaded only when it differs
  // from the one the button shows.
  void SetTrusteePicture(UINT bitmap);
  CSkinButton& SwitchButton() { return *m_Buttons[m_nSwitch]; }
  // The game-type buttons in the order of their types.
  CSkinButton& TypeButton(int index) { return *m_Buttons[m_nTypes[index]]; }
  int TypeButtonCount() const { return m_nTypeCount; }

  // ---- table state the dialog writes directly ----
  DWORD m_dwGameType = 0;
  BYTE m_cbTypeChosen = 0;
  BYTE m_cbTypeChoicePending = 0;
  std::int32_t m_lCounter[kMaxCounters][kViewSeats] = {};  // by ViewBuild index, then seat

  // ---- state set through the setters ----
  BYTE m_cbChoosePrompt = 0;
  BYTE m_cbWaitPrompt = 0;
  BYTE m_cbListen[kViewSeats] = {};
  BYTE m_cbTrustee[kViewSeats] = {};
  std::int64_t m_lBaseScore = 0;
  WORD m_wBankerUser = kNoSeat;
  WORD m_wCurrentUser = kNoSeat;
  WORD m_wArrowUser = kNoSeat;
  BYTE m_cbArrowFrame = 0;
  BYTE m_cbOutTile = 0;
  WORD m_wOutTileUser = kNoSeat;
  BYTE m_cbSwitchState = 0;
  BYTE m_cbSwitchCount = 0;
  UINT m_nRedraws = 0;  // repaints the setters asked for

  // ---- layout results ----
  CPoint m_ptSeatFlag[kViewSeats];
  CPoint m_ptReadyBar[kViewSeats];
  CPoint m_ptTrustee[kViewSeats];
  CPoint m_ptCounter1[kViewSeats];
  CPoint m_ptFrame[kViewSeats];
  CPoint m_ptCounter2[kViewSeats];
  CPoint m_ptMultiple[kViewSeats];
  CPoint m_ptTimer;
  CPoint m_ptSwitchNotice;

  // ---- displays and windows ----
  std::array<CWallTiles, kViewSeats> m_WallTiles;
  std::array<COpponentHand, 3> m_OpponentHand;  // seats 0, 1 and 3
  std::array<CTableTiles, kViewSeats> m_TableTiles;
  std::array<std::array<CMeldTiles, 4>, kViewSeats> m_MeldTiles;
  std::array<CDiscardTiles, kViewSeats> m_DiscardTiles;
  CHandTileControl m_HandControl;
  CClaimWindow m_ClaimWindow;
  CScoreWindow m_ScoreWindow;

  const ViewBuild& Build() const { return m_Build; }
  // The opponent display of a view seat (0, 1 or 3); null for the own seat.
  COpponentHand* OpponentOf(WORD seat);

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  struct Images;
  void Redraw() {
    ++m_nRedraws;
    UpdateGameView(nullptr);
  }
  void OnButtonSwitchTable();
  ViewFrame Frame(int width, int height) const;
  void DrawSeat(CDC* dc, WORD seat, const ViewFrame& f);
  void DrawActions(CDC* dc, const ViewFrame& f);
  void DrawSwitchNotice(CDC* dc);
  void DrawProgress(CDC* dc, int height);
  void DrawGameType(CDC* dc, const ViewFrame& f);

  const ViewBuild& m_Build;
  std::vector<std::unique_ptr<CSkinButton>> m_Buttons;  // in the build's order
  int m_nStart = 0, m_nTrustee = 0, m_nSwitch = -1;  // -1: no switch button
  UINT m_uTrusteePicture = 0;                         // the picture the trustee button shows
  int m_nTypes[3] = {};
  int m_nTypeCount = 0;
  std::unique_ptr<Images> m_Images;
  CSize m_TimerBack;
  static void MakeLayer(CDC& dc, CBitmap& bitmap, HGDIOBJ& old, CDC* like, int width, int height);
  static void ReleaseLayer(CDC& dc, CBitmap& bitmap, HGDIOBJ& old);
  bool m_bLaidOut = false;  // nothing is drawn before the first layout
  CDC m_BackCacheDC;  // the stretched background (and logo) at m_BackCacheSize
  CBitmap m_BackCacheBitmap;
  HGDIOBJ m_hOldCacheBitmap = nullptr;
  CSize m_BackCacheSize;
};

}  // namespace keswin
