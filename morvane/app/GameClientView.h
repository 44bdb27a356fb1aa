// Morvane's table view: four view seats (0 top, 1 right, 2 the player at the
// bottom, 3 left) with their walls, melds, discards, concealed and laid-open
// hands and exchange displays, the player's hand control, the claim, ready-tip
// and score windows, the replay bar and eleven buttons. The dialog and the
// replay player drive it through the setters; its buttons and mouse only send
// or post to the dialog. It draws the live table, or the recorded one while
// the replay bar is in replay mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "mahjong/controls/HandTileControl.h"
#include "mahjong/controls/TileImages.h"
#include "morvane/app/ReplayWindow.h"
#include "morvane/controls/ClaimOffer.h"
#include "morvane/controls/ExchangeTiles.h"
#include "morvane/controls/ScoreWindow.h"
#include "morvane/controls/TingTipWindow.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"

namespace morvane {

using namespace mahjong;

inline constexpr int kViewSeats = 4;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr WORD kAllSeats = 100;  // SetUserAction: every seat, animation stopped

inline constexpr UINT IDC_CLAIM = 10;
inline constexpr UINT IDC_TING_TIP = 20;
inline constexpr UINT IDC_SCORE_WINDOW = 10005;
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_TRUSTEE = 104;
inline constexpr UINT IDC_SWITCH_TABLE = 105;
inline constexpr UINT IDC_GAME_TYPE_1 = 107;
inline constexpr UINT IDC_GAME_TYPE_2 = 108;
inline constexpr UINT IDC_EXCHANGE_RESET = 10002;
inline constexpr UINT IDC_EXCHANGE_CONFIRM = 10003;
inline constexpr UINT IDC_AFTER_END_ON = 10029;
inline constexpr UINT IDC_AFTER_END_OFF = 10030;

inline constexpr UINT IDT_ACTION = 101;
inline constexpr UINT IDT_DISC_MARKER = 102;
inline constexpr UINT IDT_TING_ICON = 103;
inline constexpr UINT IDT_SWITCH = 1001;
inline constexpr UINT IDT_EXCHANGE_FLIGHT = 1003;
inline constexpr UINT IDT_DICE = 10001;
inline constexpr UINT IDT_DICE_HIDE = 10002;
inline constexpr UINT IDT_EXCHANGE_HIDE = 10003;

inline constexpr int kFlightSteps = 8;
inline constexpr int kSwitchSeconds = 15;

class CGameClientView : public CGameFrameView {
 public:
  // `replay`: the replay bar the view hosts (the program's one by default).
  explicit CGameClientView(CReplayWindow& replay = ReplayBar());
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;

  // ---- setters; none redraws unless said ----
  void SetBaseScore(std::int64_t score) { m_lBaseScore = score; }
  void SetBankerUser(WORD seat);
  void SetPrompt(BYTE outCard, BYTE wait) { m_cbOutCardPrompt = outCard, m_cbWaitPrompt = wait; }
  void SetOutTileInfo(WORD seat, BYTE tile);
  // Seat 0xFFFF clears every seat's hu kind and scores.
  void SetSeatCounts(WORD seat, int a, int b, int c);
  // With bit 0x40: the seat's hu kind from the code, and the four scores.
  void SetHuInfo(WORD seat, BYTE action, const std::int64_t scores[4], DWORD kindCode);
  void SetCurrentUser(WORD seat);
  void SetDiscardArrow(WORD seat);
  void SetDiceState(BYTE shown, BYTE rolling) { m_cbDiceShown = shown, m_cbDiceRolling = rolling; }
  void SetDiceValues(BYTE a, BYTE b) { m_cbDiceA = a, m_cbDiceB = b; }
  void SetDiceFrames(WORD ticks) { m_wDiceTicks = ticks; }
  // Seat 100: all cleared and the animation stopped; 0xFFFF: all but the
  // winners' (exactly 0x40) cleared; a seat: its code, the animation again.
  void SetUserAction(WORD seat, BYTE code);
  void SetExchangeDirection(DWORD direction);
  void LayoutExchangeTiles();
  void SetExchangeChosen(WORD seat, BYTE flag);
  void SetExchangeMode(BYTE on) { m_cbExchangeChoosing = on; }
  void GetExchangeTiles(BYTE tiles[3]) const;
  void ClearExchangeSelection();
  void SetExchangeSelection(const BYTE tiles[3], const WORD slots[3]);
  void ClearHandSelection() { m_HandControl.ClearSelection(); }
  void ShowExchangeResetButton(bool enable, int show) { ShowButton(m_btExchangeReset, enable, show); }
  void ShowExchangeConfirmButton(bool enable, int show) { ShowButton(m_btExchangeConfirm, enable, show); }
  void SetSwitchButton(bool enable, int show) { ShowButton(m_btSwitch, enable, show); }
  // State 1 image 399, 0 image 400, other states keep the image.
  void SetTrusteeButton(int state, bool enable, int show);
  void SetTingAvailable(BYTE flag) { m_cbTingAvailable = flag; }
  void MarkHuTile(WORD seat);
  void SetSwitchState(BYTE state, BYTE stop);
  BYTE GetSwitchState() const { return m_cbSwitching; }
  void SetGameType(DWORD type) { m_dwGameType = type; }
  void SetGameTypeShown(BYTE flag) { m_cbGameTypeShown = flag; }
  void SetChooseTypePrompt(BYTE flag) { m_cbChooseTypePrompt = flag; }
  void ResetView() { ResetTableView(); }
  // The newest-discard marker's frames, as after the window's creation.
  void StartDiscardMarker();
  // Kept; nothing is drawn for them.
  void SetLeftTileCount(int n) { m_nLeftTiles = n; }
  void SetTrustee(WORD seat, BYTE flag);
  void SetCentreImageFlag(BYTE flag) { m_cbCentreImage = flag; }

  // A signed value in the 11 cells of "WIN_NUMBER" or "LOSS_NUMBER" (sign
  // cell 0), centred on x; 0 draws nothing.
  void DrawNumber(CDC* dc, std::int64_t value, int x, int y);
  // The same in "LEFTCARDCOUNT", the sign cell only when asked.
  void DrawPlainNumber(CDC* dc, std::int64_t value, int x, int y, bool withSign);

  // ---- state ----
  BYTE m_cbOutCardPrompt = 0, m_cbWaitPrompt = 0;
  std::int64_t m_lBaseScore = 0;
  WORD m_wBankerUser = kNoSeat;
  WORD m_wCurrentUser = kNoSeat;
  BYTE m_cbActionRunning = 0, m_cbActionFrame = 0;
  WORD m_wDiscUser = kNoSeat;
  BYTE m_cbDiscFrame = 0;
  DWORD m_dwTingIconFrame = 0;
  BYTE m_cbTingHover = 0;
  WORD m_wHuKind[kViewSeats] = {};
  std::int64_t m_lHuScore[kViewSeats] = {};
  DWORD m_dwExchangeDirection = 3;
  BYTE m_cbOutTile = 0;
  WORD m_wOutTileUser = kNoSeat;
  BYTE m_cbUserAction[kViewSeats] = {};
  BYTE m_cbDiceFrameA = 0, m_cbDiceFrameB = 0, m_cbDiceA = 0, m_cbDiceB = 0;
  BYTE m_cbDiceShown = 0, m_cbDiceRolling = 0;
  WORD m_wDiceTicks = 0, m_wDiceTickCount = 0;
  BYTE m_cbExchangeChoosing = 0;
  BYTE m_cbTingAvailable = 0;
  BYTE m_cbLastHoverTile = 0;
  BYTE m_cbExchangeTiles[3] = {};
  CPoint m_ptFlightTarget[kViewSeats], m_ptFlightStart[kViewSeats], m_ptFlightPrevious[kViewSeats],
      m_ptFlightCurrent[kViewSeats];
  int m_nFlightSteps = 0;
  CPoint m_FlightStep[kViewSeats];
  BYTE m_cbFlightShown = 0;
  BYTE m_cbExchangeChosen[kViewSeats] = {};
  int m_nViewWidth = 0, m_nViewHeight = 0;
  BYTE m_cbSwitching = 0, m_cbSwitchCount = 0;
  CPoint m_ptSwitchNotice;
  CPoint m_ptClock;
  DWORD m_dwGameType = 0;
  BYTE m_cbGameTypeShown = 0, m_cbChooseTypePrompt = 0;
  int m_nLeftTiles = 0;
  BYTE m_cbTrustee[kViewSeats] = {};
  BYTE m_cbCentreImage = 0;

  // ---- displays and windows ----
  std::array<CWallTiles, kViewSeats> m_WallTiles;
  std::array<CTableTiles, kViewSeats> m_TableTiles;
  std::array<CDiscardTiles, kViewSeats> m_DiscardTiles;
  std::array<std::array<CMeldTiles, 4>, kViewSeats> m_MeldTiles;
  std::array<COpponentHand, 3> m_OpponentHand;  // seats 0, 1 and 3
  CHandTileControl m_HandControl;
  CExchangeTiles m_OwnExchange;
  std::array<CExchangeTiles, kViewSeats> m_SeatExchange;
  CClaimWindow m_ClaimWindow;
  CTingTipWindow m_TingTipWindow;
  CScoreSummary m_ScoreSummary;
  CScoreWindow m_ScoreWindow;
  CSkinButton m_btStart, m_btAfterEndOn, m_btAfterEndOff, m_btSwitch, m_btExchangeReset, m_btExchangeConfirm,
      m_btTrustee, m_btGameType1, m_btGameType2;
  UINT m_nTrusteeImage = 400;  // the trustee button's picture, loaded only when it changes

  // The opponent display of a view seat (0, 1 or 3); null for the own seat.
  COpponentHand* OpponentOf(WORD seat);
  CReplayWindow& Replay() { return m_Replay; }
  // Ready icon rectangle, ends included, in the view's window size.
  CRect TingIconRect() const;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

 private:
  struct Images;
  struct Frame {
    int W, H, CX, CY, XB, YB, XF, YF;
  };
  Frame FrameOf(int width, int height) const;
  static void ShowButton(CSkinButton& button, bool enable, int show);
  void Redraw() { UpdateGameView(nullptr); }
  void StartExchangeAnimation();
  void OnScoreSaved();
  void DrawSeat(CDC* dc, WORD seat, const Frame& f, bool replay);
  void DrawExchange(CDC* dc, bool replay);
  void DrawActions(CDC* dc, const Frame& f);
  void DrawHuResult(CDC* dc, int x, int y, WORD seat, const Frame& f);
  void DrawSwitchNotice(CDC* dc);
  void DrawGameType(CDC* dc, const Frame& f);
  void DrawTable(CDC* dc, int width, int height, bool replay);

  // The background stretched to the view, drawn again only for a new size.
  void DrawBackground(CDC* dc, int width, int height);
  void ReleaseBackground();

  CReplayWindow& m_Replay;
  std::unique_ptr<Images> m_Images;
  CDC m_BackDC;
  CBitmap m_BackBitmap;
  HGDIOBJ m_hOldBack = nullptr;
  CSize m_BackSize;
  CSize m_ClockSize, m_DigitCell, m_ArrowSide, m_ArrowUpDown;
};

}  // namespace morvane
