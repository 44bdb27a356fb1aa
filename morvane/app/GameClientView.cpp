/*
 * Paints the mahjong table around the player's own seat and turns clicks, hovering and timer ticks
 * into window messages for the main dialog. The dialog pushes state in through the setters, which
 * mostly store it; LayoutTableView turns the window size into positions, and DrawTable paints the
 * whole picture back to front from the stored state. Seats here are view seats: 0 at the top, 1 on
 * the right, 2 at the bottom (the player), 3 on the left. Animations are frame counters that
 * OnTimer advances and the drawing code reads, so a timer changes state and asks for a redraw but
 * paints nothing itself. ResetTableView brings the table back to empty between hands, and the
 * replay uses the same drawing with its own source for names and faces.
 */
#include "morvane/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/client/TableSeats.h"
#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "morvane/controls/ControlMessages.h"
#include "morvane/controls/TileTables.h"
#include "win/textcodec.h"

namespace morvane {

using common::DrawOutlinedText;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// A COLORREF is stored as 0x00BBGGRR, so this key is red 0x9D, green 0x95, blue 0x95. The two
// outlines and the ink below are read in the same order.
constexpr COLORREF kDieKey = 0x95959D;
constexpr COLORREF kNameInk = 0x323232;
constexpr COLORREF kNameOutline = 0x87C0E2;
constexpr COLORREF kTypeOutline = 0x356496;
constexpr int kActionFrames = 10;
constexpr int kDiscFrames = 8;
constexpr int kFaceWidth = 48, kFaceHeight = 61;
constexpr int kDieWidth = 32, kDieHeight = 33;
// The name's room in the seat frames: right of the face across, under it at the sides.
constexpr int kNameWidthAcross = 96, kNameWidthSide = 70;

// WORD has no negative values, so one upper bound is enough. It guards the setters' writes into
// the per-seat arrays.
bool IsSeat(WORD seat) { return seat < kViewSeats; }

void SendToMain(UINT message, WPARAM wp = 0, LPARAM lp = 0) { common::SendToMainWindow(message, wp, lp); }

// Decimal digits of a value's magnitude, the most negative included.
int DigitsOf(std::int64_t value, int out[20]) {
  // The negation is done in unsigned arithmetic because the most negative 64-bit value has no
  // positive signed counterpart. The largest magnitude has 19 digits, so the array of 20 has room.
  std::uint64_t m = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  int n = 0;
  // Zero leaves the loop at once and gives a count of 0, which is why both number drawers return
  // early on zero. 305 gives 5, 0, 3 and the count 3.
  while (m > 0) {
    out[n++] = static_cast<int>(m % 10);
    m /= 10;
  }
  return n;  // last digit first
}

}  // namespace

// Kept out of the header behind a unique_ptr, so the destructor has to be defined here, where the
// type is complete. The PNG pictures are loaded once in the constructor. The bitmaps are
// registered by resource id there, and each piece of code that measures or draws one holds a
// CImageHandle on it meanwhile.
struct CGameClientView::Images {
  CPngImage back, userFlag, userFrame, userFrameEx, switchTips, switchFailed, leftCount, winNumber, lossNumber,
      action, disc, direction, winKind[4], showTing, flagBack, exchangeTip, waitTip, outCardTip, face;
  CSkinImage clock, clockDigits, arrowSide, arrowUpDown, lastFrame, exchangeBack, die, switchDigits;
};

CGameClientView::CGameClientView(CReplayWindow& replay)
    : CGameFrameView(true, 16, nullptr),
      m_WallTiles(MakeDisplays<CWallTiles, kViewSeats>(kMorvaneTiles)),
      m_TableTiles(MakeDisplays<CTableTiles, kViewSeats>(kMorvaneTiles)),
      m_DiscardTiles(MakeDisplays<CDiscardTiles, kViewSeats>(kMorvaneTiles)),
      m_MeldTiles{{MakeDisplays<CMeldTiles, 4>(kMorvaneTiles), MakeDisplays<CMeldTiles, 4>(kMorvaneTiles),
                   MakeDisplays<CMeldTiles, 4>(kMorvaneTiles), MakeDisplays<CMeldTiles, 4>(kMorvaneTiles)}},
      m_OpponentHand(MakeDisplays<COpponentHand, 3>(kMorvaneTiles)),
      m_HandControl(kMorvaneTiles),
      m_ClaimWindow(kMorvaneTiles),
      m_Replay(replay),
      m_Images(std::make_unique<Images>()) {
  const HINSTANCE module = AfxGetInstanceHandle();
  Images& im = *m_Images;
  // A picture added to Images needs a row here, or nothing loads it. The four win pictures stand
  // in the order of the numbers that SetHuInfo stores, less one.
  const struct {
    CPngImage* image;
    const char* name;
  } pngs[] = {{&im.back, "VIEW_BACK"},
              {&im.userFlag, "USER_FLAG"},
              {&im.userFrame, "USER_FRAME"},
              {&im.userFrameEx, "USER_FRAMEEX"},
              {&im.switchTips, "SWITCH_TABLE_TIPS"},
              {&im.switchFailed, "SWITCH_TABLE_FAILED"},
              {&im.leftCount, "LEFTCARDCOUNT"},
              {&im.winNumber, "WIN_NUMBER"},
              {&im.lossNumber, "LOSS_NUMBER"},
              {&im.action, "ActionAni"},
              {&im.disc, "DISC"},
              {&im.direction, "DIRECTION"},
              {&im.winKind[0], "WIN_BASE"},
              {&im.winKind[1], "WIN_PENGPENG"},
              {&im.winKind[2], "WIN_QING"},
              {&im.winKind[3], "WIN_QINGPENG"},
              {&im.showTing, "SHOWTING"},
              {&im.flagBack, "FLAG_BG"},
              {&im.exchangeTip, "HUAN_SAN_ZHANG_TI_SHI"},
              {&im.waitTip, "WAIT_TIP"},
              {&im.outCardTip, "OUT_CARD_TIP"},
              {&im.face, "FACE"}};
  for (const auto& p : pngs) p.image->LoadImage(module, p.name);
  const struct {
    CSkinImage* image;
    UINT id;
  } bitmaps[] = {{&im.clock, 1004},     {&im.clockDigits, 1005},  {&im.arrowSide, 1006},
                 {&im.arrowUpDown, 1007}, {&im.lastFrame, 169},  {&im.exchangeBack, 1010},
                 {&im.die, 10001},      {&im.switchDigits, 1003}};
  for (const auto& b : bitmaps) b.image->SetLoadInfo(b.id, module);
  // The handles are needed while the sizes are read. The sizes are kept as members, so layout can
  // place the clock without touching the bitmaps again.
  const CImageHandle clock(&im.clock), digits(&im.clockDigits), side(&im.arrowSide), upDown(&im.arrowUpDown);
  m_ClockSize = CSize(im.clock.GetWidth(), im.clock.GetHeight());
  // The digit strip holds ten equal cells, 0 to 9, and each arrow strip holds two. A digit strip
  // 200 pixels wide gives cells of 20.
  m_DigitCell = CSize(im.clockDigits.GetWidth() / 10, im.clockDigits.GetHeight());
  m_ArrowSide = CSize(im.arrowSide.GetWidth() / 2, im.arrowSide.GetHeight());
  m_ArrowUpDown = CSize(im.arrowUpDown.GetWidth() / 2, im.arrowUpDown.GetHeight());
}

CGameClientView::~CGameClientView() { ReleaseBackground(); }

// Also runs when nothing has been built yet, as on the first paint. The bitmap is selected out of
// the memory DC before it is deleted, because GDI does not delete a bitmap that is still selected.
void CGameClientView::ReleaseBackground() {
  if (m_BackDC.GetSafeHdc()) {
    ::SelectObject(m_BackDC.m_hDC, m_hOldBack);
    m_BackDC.DeleteDC();
  }
  m_hOldBack = nullptr;
  m_BackBitmap.DeleteObject();
  m_BackSize = CSize(0, 0);
}

// Keeps the background scaled to the view in a memory DC and rebuilds it only when the size
// changes. Every other paint is one plain copy, which spares stretching the picture at each
// animation tick.
void CGameClientView::DrawBackground(CDC* dc, int width, int height) {
  CPngImage& back = m_Images->back;
  if (m_BackSize != CSize(width, height) || !m_BackDC.GetSafeHdc()) {
    ReleaseBackground();
    m_BackDC.CreateCompatibleDC(dc);
    // The bitmap is made to match dc and not m_BackDC: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap made to match that would be monochrome too.
    m_BackBitmap.CreateCompatibleBitmap(dc, width, height);
    m_hOldBack = ::SelectObject(m_BackDC.m_hDC, m_BackBitmap.m_hObject);
    // The black fill comes first so that any transparent part of the picture lies on a defined
    // colour and not on leftover memory.
    m_BackDC.FillSolidRect(0, 0, width, height, kBlack);
    back.DrawImage(&m_BackDC, 0, 0, width, height, 0, 0, back.GetWidth(), back.GetHeight());
    m_BackSize = CSize(width, height);
  }
  dc->BitBlt(0, 0, width, height, &m_BackDC, 0, 0, SRCCOPY);
}

COpponentHand* CGameClientView::OpponentOf(WORD seat) { return OpponentAt(m_OpponentHand, seat); }

// ---- window ----------------------------------------------------------------------

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 from here makes the creation of the window fail, so no child window is made on a
  // base that did not come up.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  TurnToSeats(m_WallTiles, m_TableTiles, m_DiscardTiles, m_MeldTiles, m_OpponentHand);

  // All children start with an empty rectangle; LayoutTableView gives them their places once the
  // view has a size.
  const CRect empty;
  const DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
  m_ClaimWindow.Create(child, empty, this, IDC_CLAIM);
  m_TingTipWindow.Create(child, empty, this, IDC_TING_TIP);
  m_Replay.Create(child, empty, this, IDC_REPLAY_BAR);
  m_Replay.ShowWindow(m_Replay.IsReplayMode() ? SW_SHOW : SW_HIDE);

  const HINSTANCE module = AfxGetInstanceHandle();
  // Apart from the trustee button, which is visible but disabled from the start, the buttons lack
  // WS_VISIBLE and appear only when something shows them.
  const struct {
    CSkinButton* button;
    UINT id, image;
    DWORD style;
  } buttons[] = {{&m_btStart, IDC_START, 164, WS_CHILD},
                 {&m_btAfterEndOn, IDC_AFTER_END_ON, 10027, WS_CHILD},
                 {&m_btAfterEndOff, IDC_AFTER_END_OFF, 10028, WS_CHILD},
                 {&m_btSwitch, IDC_SWITCH_TABLE, 401, WS_CHILD},
                 {&m_btExchangeReset, IDC_EXCHANGE_RESET, 10002, WS_CHILD},
                 {&m_btExchangeConfirm, IDC_EXCHANGE_CONFIRM, 10003, WS_CHILD},
                 {&m_btTrustee, IDC_TRUSTEE, 400, WS_CHILD | WS_VISIBLE | WS_DISABLED},
                 {&m_btGameType1, IDC_GAME_TYPE_1, 1008, WS_CHILD | WS_CLIPSIBLINGS},
                 {&m_btGameType2, IDC_GAME_TYPE_2, 1009, WS_CHILD | WS_CLIPSIBLINGS}};
  for (const auto& b : buttons) {
    b.button->Create(nullptr, b.style, empty, this, b.id);
    b.button->SetButtonImage(b.image, module, false);
  }
  // Has to agree with the trustee picture in the table above, because SetTrusteeButton loads a
  // picture only when its number differs from this one.
  m_nTrusteeImage = 400;
  // Eight marker frames at 800 ms make one round in 6.4 seconds. Setting the same timer id again
  // later restarts this timer and adds no second one.
  SetTimer(IDT_DISC_MARKER, 800, nullptr);
  m_ScoreWindow.Create(WS_CHILD, empty, this, IDC_SCORE_WINDOW);
  return 0;
}

// The save message from the score display is taken here, ahead of the base class, and goes no
// further.
LRESULT CGameClientView::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_SCORE_SAVE) {
    OnScoreSaved();
    return 0;
  }
  return CGameFrameView::WindowProc(message, wp, lp);
}

// Both the drawn summary and the window that carries it are hidden first. The request is posted,
// so the handler of the score window's message returns before the dialog starts saving.
void CGameClientView::OnScoreSaved() {
  m_ScoreSummary.SetVisible(false);
  if (m_ScoreWindow.GetSafeHwnd()) m_ScoreWindow.ShowWindow(SW_HIDE);
  common::PostToMainWindow(IDM_SAVE_RECORD, 0, 0);
}

// Does nothing until the button's window exists, so state can be set before OnCreate has run.
void CGameClientView::ShowButton(CSkinButton& button, bool enable, int show) {
  if (!button.GetSafeHwnd()) return;
  button.EnableWindow(enable);
  button.ShowWindow(show);
}

// Buttons send to the dialog and wait for it, but for the exchange confirm,
// which posts.
BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) != BN_CLICKED) return CGameFrameView::OnCommand(wp, lp);
  switch (LOWORD(wp)) {
    case IDC_START: SendToMain(IDM_START); return TRUE;
    // The two buttons share one message and are told apart by the flag in its first parameter, 1
    // for on and 0 for off.
    case IDC_AFTER_END_ON: SendToMain(IDM_AFTER_END, 1, 1); return TRUE;
    case IDC_AFTER_END_OFF: SendToMain(IDM_AFTER_END, 0, 0); return TRUE;
    case IDC_TRUSTEE: SendToMain(IDM_TRUSTEE); return TRUE;
    case IDC_GAME_TYPE_1: SendToMain(IDM_GAME_TYPE); return TRUE;
    case IDC_GAME_TYPE_2: SendToMain(IDM_GAME_TYPE_2); return TRUE;
    case IDC_SWITCH_TABLE:
      // The send returns only after the dialog has dealt with the request; the button is locked
      // and the countdown started after that.
      SendToMain(IDM_SWITCH_TABLE);
      ShowButton(m_btSwitch, false, SW_SHOW);
      // Stays 1 after the countdown has run out, so that DrawSwitchNotice can change from the
      // waiting picture to the failure picture. SetSwitchState is what takes the notice away.
      m_cbSwitching = 1;
      m_cbSwitchCount = kSwitchSeconds;
      SetTimer(IDT_SWITCH, 1000, nullptr);
      Redraw();
      return TRUE;
    case IDC_EXCHANGE_RESET:
      // Both buttons stay disabled until three tiles are chosen again; OnLButtonDown enables them
      // at that moment.
      m_btExchangeReset.EnableWindow(FALSE);
      m_btExchangeConfirm.EnableWindow(FALSE);
      m_HandControl.ClearSelection();
      std::fill(std::begin(m_cbExchangeTiles), std::end(m_cbExchangeTiles), 0);
      // From here on, clicks on the hand pick tiles for the exchange again and do not ask for a
      // discard.
      m_cbExchangeChoosing = 1;
      Redraw();
      return TRUE;
    case IDC_EXCHANGE_CONFIRM:
      // Only the choosing ends here. The three tiles are left in m_cbExchangeTiles, because the
      // confirm message is posted and GetExchangeTiles must still give them when it is handled.
      m_cbExchangeChoosing = 0;
      ShowButton(m_btExchangeReset, false, SW_HIDE);
      ShowButton(m_btExchangeConfirm, false, SW_HIDE);
      common::PostToMainWindow(IDM_EXCHANGE_CONFIRM, 0, 0);
      return TRUE;
    default: return CGameFrameView::OnCommand(wp, lp);
  }
}

// Windows sends this message ahead of the mouse message itself, so the hand's hover is up to date
// when OnMouseMove and OnLButtonDown ask for the hover tile. Moving the hover update elsewhere
// would leave those two working with the previous position.
BOOL CGameClientView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  bool changed = false;
  const bool over = m_HandControl.UpdateHover(p.x, p.y, changed);
  if (changed) Redraw();
  // Over a selectable hand the base class is left out, so it cannot put its own cursor there.
  if (over && m_HandControl.m_cbSelectable == 1) return TRUE;
  CGameFrameView::OnSetCursor(wnd, hitTest, message);
  return TRUE;
}

// Must give the same place as the icon drawn in DrawTable, or hovering misses the picture. For a
// window of 1024 by 768 and a strip of five cells, each 50 by 60, the result runs from (964, 638)
// to (1014, 698).
CRect CGameClientView::TingIconRect() const {
  CRect window;
  GetWindowRect(&window);
  const int w = m_Images->showTing.GetWidth() / 5, h = m_Images->showTing.GetHeight();
  const int vw = window.Width(), vh = window.Height();
  return CRect(vw - w - 10, vh - 130, vw - 10, vh - 130 + h);
}

void CGameClientView::OnMouseMove(UINT flags, CPoint point) {
  CGameFrameView::OnMouseMove(flags, point);
  // While tiles are being picked for the exchange, hovering asks for no hints.
  if (m_cbExchangeChoosing != 0) return;
  const BYTE tile = m_HandControl.GetHoverTile();
  if (tile != 0) {
    // Posts only when the pointer reaches a different tile, so small movements within one tile do
    // not flood the dialog.
    if (tile != m_cbLastHoverTile) {
      // Two messages per tile: mode 2 first, then 1 or 0 depending on whether the hand marks the
      // tile as a ready kind. Posted messages keep their order, so the dialog handles mode 2
      // before the other.
      common::PostToMainWindow(IDM_HOVER_TING, tile, 2);
      common::PostToMainWindow(IDM_HOVER_TING, tile, m_HandControl.IsTingKind(tile) ? 1 : 0);
      m_cbLastHoverTile = tile;
    }
    return;
  }
  const CRect icon = TingIconRect();
  const bool inside = point.x >= icon.left && point.x <= icon.right && point.y >= icon.top && point.y <= icon.bottom;
  if (m_cbTingAvailable == 1 && inside) {
    // Frame 2 is held while the pointer rests on the icon; the blinking in OnTimer pauses as long
    // as m_cbTingHover is set.
    m_dwTingIconFrame = 2;
    // The flag makes the request go out once per visit to the icon and not at every movement on
    // it.
    if (m_cbTingHover == 0) {
      m_cbTingHover = 1;
      SendToMain(IDM_SHOW_TING);
    }
  } else if (!inside) {
    if (m_TingTipWindow.GetSafeHwnd()) m_TingTipWindow.ShowWindow(SW_HIDE);
    if (m_cbTingHover == 1) {
      m_dwTingIconFrame = 0;
      m_cbTingHover = 0;
    }
  }
  // Reached only when no tile is under the pointer. Forgetting the last tile lets a return to that
  // same tile post its hint again.
  m_cbLastHoverTile = 0;
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  CGameFrameView::OnLButtonDown(flags, point);
  if (m_cbExchangeChoosing != 0) {
    m_HandControl.ToggleSelection(point.x, point.y);
    BYTE chosen[3] = {};
    // True means that three tiles are now in chosen. Picking then stops and the hand is no longer
    // selectable, so the choice stands until it is reset or confirmed.
    if (m_HandControl.GetSelectedTiles(chosen)) {
      std::copy(chosen, chosen + 3, m_cbExchangeTiles);
      m_cbExchangeChoosing = 0;
      m_HandControl.m_cbSelectable = 0;
      m_btExchangeReset.EnableWindow(TRUE);
      m_btExchangeConfirm.EnableWindow(TRUE);
    }
    Redraw();
    return;
  }
  const BYTE tile = m_HandControl.GetHoverTile();
  // The view does not check whose turn it is. The tile goes out as a request and the dialog
  // decides.
  if (tile != 0) common::PostToMainWindow(IDM_OUT_CARD, tile, tile);
}

void CGameClientView::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDT_ACTION:
      // Catches a tick that arrives after the action has been stopped elsewhere.
      if (m_cbActionRunning == 0) {
        KillTimer(IDT_ACTION);
        return;
      }
      // Frames 0 to 9 are shown; the tick that finds frame 9 ends the run and puts the counter
      // back to 0.
      if (m_cbActionFrame + 1 < kActionFrames) {
        ++m_cbActionFrame;
      } else {
        KillTimer(IDT_ACTION);
        m_cbActionRunning = 0;
        m_cbActionFrame = 0;
      }
      Redraw();
      return;
    case IDT_DISC_MARKER:
      m_cbDiscFrame = static_cast<BYTE>(m_cbDiscFrame + 1 < kDiscFrames ? m_cbDiscFrame + 1 : 0);
      Redraw();
      return;
    case IDT_TING_ICON:
      // Blinks between cells 0 and 2 of the icon strip, unless hovering holds it at 2.
      if (m_cbTingHover == 0) m_dwTingIconFrame = m_dwTingIconFrame == 0 ? 2 : 0;
      Redraw();
      return;
    case IDT_EXCHANGE_FLIGHT:
      for (int s = 0; s < kViewSeats; ++s) {
        m_ptFlightPrevious[s] = m_ptFlightCurrent[s];
        m_ptFlightCurrent[s] += m_FlightStep[s];
      }
      // The counter ends at 0, which tells StartExchangeAnimation to lay the points out afresh
      // next time. The timer is stopped before the send, so a dialog handler that pumps messages
      // meets no further step. The flight stays visible until IDT_EXCHANGE_HIDE clears it.
      if (--m_nFlightSteps <= 0) {
        m_nFlightSteps = 0;
        KillTimer(IDT_EXCHANGE_FLIGHT);
        SendToMain(IDM_EXCHANGE_SHOWN);
      }
      Redraw();
      return;
    case IDT_DICE:
      // The frames run from 0 to 9 whatever the width of the die strip; DrawTable leaves out a
      // frame that lies beyond the strip.
      m_cbDiceFrameA = static_cast<BYTE>(m_cbDiceFrameA + 1 > 9 ? 0 : m_cbDiceFrameA + 1);
      m_cbDiceFrameB = static_cast<BYTE>(m_cbDiceFrameB + 1 > 9 ? 0 : m_cbDiceFrameB + 1);
      if (++m_wDiceTickCount >= m_wDiceTicks) {
        // The die stops rolling but stays shown, now with its thrown value, until IDT_DICE_HIDE.
        m_cbDiceRolling = 0;
        KillTimer(IDT_DICE);
        m_wDiceTickCount = 0;
      }
      Redraw();
      return;
    case IDT_DICE_HIDE:
      m_cbDiceShown = 0;
      m_cbDiceRolling = 0;
      KillTimer(IDT_DICE_HIDE);
      Redraw();
      return;
    case IDT_EXCHANGE_HIDE:
      std::fill(std::begin(m_cbExchangeChosen), std::end(m_cbExchangeChosen), 0);
      KillTimer(IDT_EXCHANGE_HIDE);
      m_cbFlightShown = 0;
      Redraw();
      return;
    case IDT_SWITCH: {
      // The value before the decrement decides the end. Starting from 3, the ticks leave 2, 1 and
      // 0, and the third one stops the timer and unlocks the button.
      const BYTE was = m_cbSwitchCount;
      if (m_cbSwitchCount > 0) --m_cbSwitchCount;
      if (was <= 1) {
        KillTimer(IDT_SWITCH);
        ShowButton(m_btSwitch, true, SW_SHOW);
      }
      Redraw();
      return;
    }
    default: CGameFrameView::OnTimer(id);
  }
}

// ---- setters -----------------------------------------------------------------------

// Seat setters take a view seat, or none; any other value changes nothing.
void CGameClientView::SetBankerUser(WORD seat) {
  if (IsSeat(seat) || seat == kNoSeat) m_wBankerUser = seat;
}

void CGameClientView::SetCurrentUser(WORD seat) {
  if (IsSeat(seat) || seat == kNoSeat) m_wCurrentUser = seat;
}

void CGameClientView::SetDiscardArrow(WORD seat) {
  if (IsSeat(seat) || seat == kNoSeat) m_wDiscUser = seat;
}

void CGameClientView::SetOutTileInfo(WORD seat, BYTE tile) {
  if (!IsSeat(seat) && seat != kNoSeat) return;
  m_wOutTileUser = seat;
  m_cbOutTile = tile;
}

// Works as a clear command: with no seat it wipes the win kinds and scores left by SetHuInfo, and
// for a real seat it changes nothing.
void CGameClientView::SetSeatCounts(WORD seat, int, int, int) {
  if (seat != kNoSeat) return;
  std::fill(std::begin(m_wHuKind), std::end(m_wHuKind), 0);
  std::fill(std::begin(m_lHuScore), std::end(m_lHuScore), 0);
}

// Takes effect only for a win, bit 0x40 of the action. The stored number picks the picture: 0x600
// is stored as 3 and drawn from winKind[2]. An unlisted code keeps the seat's earlier kind but
// still replaces the scores, which must be four values in view-seat order.
void CGameClientView::SetHuInfo(WORD seat, BYTE action, const std::int64_t scores[4], DWORD kindCode) {
  if ((action & 0x40) == 0 || !IsSeat(seat)) return;
  switch (kindCode) {
    case 0x100: m_wHuKind[seat] = 1; break;
    case 0x300: m_wHuKind[seat] = 2; break;
    case 0x600: m_wHuKind[seat] = 3; break;
    case 0x900: m_wHuKind[seat] = 4; break;
    default: break;
  }
  std::copy(scores, scores + kViewSeats, m_lHuScore);
}

// Three uses in one: kAllSeats clears each seat and stops the animation, kNoSeat clears the seats
// but keeps wins on the table, and a real seat gets its code and starts the animation. One frame
// counter serves all seats, so a new action restarts the frames for a win shown elsewhere too.
void CGameClientView::SetUserAction(WORD seat, BYTE code) {
  if (seat == kAllSeats) {
    std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
    if (m_cbActionRunning != 0) {
      if (GetSafeHwnd()) KillTimer(IDT_ACTION);
      m_cbActionRunning = 0;
      m_cbActionFrame = 0;
    }
    return;
  }
  if (seat == kNoSeat) {
    // The whole value is compared and not the bit, so a code with 0x40 and something else set is
    // cleared.
    for (BYTE& a : m_cbUserAction)
      if (a != 0x40) a = 0;
    return;
  }
  if (!IsSeat(seat)) return;
  m_cbUserAction[seat] = code;
  m_cbActionRunning = 1;
  m_cbActionFrame = 0;
  if (GetSafeHwnd()) SetTimer(IDT_ACTION, 250, nullptr);
}

void CGameClientView::SetTrustee(WORD seat, BYTE flag) {
  if (IsSeat(seat)) m_cbTrustee[seat] = flag;
}

void CGameClientView::SetExchangeChosen(WORD seat, BYTE flag) {
  if (IsSeat(seat)) m_cbExchangeChosen[seat] = flag;
}

void CGameClientView::GetExchangeTiles(BYTE tiles[3]) const { std::copy(m_cbExchangeTiles, m_cbExchangeTiles + 3, tiles); }

// Leaves the choosing mode as well, unlike the reset button, which clears the tiles and then
// switches choosing on again.
void CGameClientView::ClearExchangeSelection() {
  m_cbExchangeChoosing = 0;
  std::fill(std::begin(m_cbExchangeTiles), std::end(m_cbExchangeTiles), 0);
  m_HandControl.ClearSelection();
}

// The slots tell the hand which places to mark, while the tiles are what GetExchangeTiles will
// return. The caller has to keep the two in step.
void CGameClientView::SetExchangeSelection(const BYTE tiles[3], const WORD slots[3]) {
  std::copy(tiles, tiles + 3, m_cbExchangeTiles);
  m_HandControl.SetSelection(slots);
  Redraw();
}

// State 1 shows picture 399 and state 0 picture 400. Any other state keeps the present picture and
// changes only whether the button is enabled and shown. The picture is reloaded only when it
// really changes.
void CGameClientView::SetTrusteeButton(int state, bool enable, int show) {
  if (!m_btTrustee.GetSafeHwnd()) return;
  const UINT image = state == 1 ? 399 : 400;
  if ((state == 0 || state == 1) && image != m_nTrusteeImage) {
    m_nTrusteeImage = image;
    m_btTrustee.SetButtonImage(m_nTrusteeImage, AfxGetInstanceHandle(), false);
  }
  ShowButton(m_btTrustee, enable, show);
}

void CGameClientView::MarkHuTile(WORD seat) {
  if (IsSeat(seat)) m_DiscardTiles[seat].MarkHuTile();
}

// ResetTableView kills this timer, so it has to be started again for the marker to move in the
// next hand.
void CGameClientView::StartDiscardMarker() {
  if (GetSafeHwnd()) SetTimer(IDT_DISC_MARKER, 800, nullptr);
}

// Killing the countdown does not touch the switch button, which keeps the state it had.
void CGameClientView::SetSwitchState(BYTE state, BYTE stop) {
  m_cbSwitching = state;
  if (stop == 1 && GetSafeHwnd()) KillTimer(IDT_SWITCH);
}

// ---- exchange flight ---------------------------------------------------------------

void CGameClientView::LayoutExchangeTiles() {
  // Lays four start points in a diamond around the middle of the view, so LayoutTableView must
  // have stored the view's size. With a view of 1024 by 768 and a picture of 100 by 60, the seats
  // get (462, 224), (582, 309), (462, 404) and (342, 309). If the picture is unavailable the step
  // count stays as it was, which the caller reads as no flight.
  CSkinImage& back = m_Images->exchangeBack;
  const CImageHandle handle(&back);
  if (back.IsNull()) return;
  m_nFlightSteps = kFlightSteps;
  const int bx = (m_nViewWidth - back.GetWidth()) / 2, by = (m_nViewHeight - back.GetHeight()) / 2;
  const CPoint points[kViewSeats] = {{bx, by - 130}, {bx + 120, by - 45}, {bx, by + 50}, {bx - 120, by - 45}};
  for (int s = 0; s < kViewSeats; ++s)
    m_ptFlightStart[s] = m_ptFlightPrevious[s] = m_ptFlightCurrent[s] = points[s];
}

void CGameClientView::SetExchangeDirection(DWORD direction) {
  m_dwExchangeDirection = direction;
  StartExchangeAnimation();
}

// With no steps laid out (no layout since the last flight) the points are
// laid out first; without the picture of the backs no flight is shown and the
// hand goes on at once.
void CGameClientView::StartExchangeAnimation() {
  // Only 0, 1 and 2 are directions of a flight; ResetTableView sets 3 for none.
  if (m_dwExchangeDirection > 2) return;
  if (m_nFlightSteps <= 0) LayoutExchangeTiles();
  if (m_nFlightSteps <= 0) {
    SendToMain(IDM_EXCHANGE_SHOWN);
    return;
  }
  m_cbFlightShown = 1;
  for (int s = 0; s < kViewSeats; ++s) {
    // Direction 0 sends each seat's tiles to the next seat, 1 to the seat opposite and 2 to the
    // seat before. Seat 3 with direction 0 gives (3 + 0 + 1) % 4, which is seat 0.
    const int t = (s + static_cast<int>(m_dwExchangeDirection) + 1) % kViewSeats;
    m_ptFlightTarget[s] = m_ptFlightStart[t];
    // Steps are whole pixels and the division drops the remainder: 130 pixels in 40 steps would
    // give 3 per tick, 120 in all.
    m_FlightStep[s] = CPoint((m_ptFlightTarget[s].x - m_ptFlightStart[s].x) / m_nFlightSteps,
                             (m_ptFlightTarget[s].y - m_ptFlightStart[s].y) / m_nFlightSteps);
  }
  // Windows raises a period under 10 ms to 10 ms, so the flight lasts at least ten milliseconds
  // per step.
  if (GetSafeHwnd()) SetTimer(IDT_EXCHANGE_FLIGHT, 8, nullptr);
}

// ---- reset and layout ----------------------------------------------------------------

void CGameClientView::ResetTableView() {
  // Empties the table for a new hand and can run before the windows exist. Trustee flags, win
  // kinds and scores, and the table-switch notice are not touched here; they change through their
  // own setters.
  m_cbOutCardPrompt = m_cbWaitPrompt = 0;
  std::fill(std::begin(m_cbExchangeChosen), std::end(m_cbExchangeChosen), 0);
  m_wBankerUser = m_wCurrentUser = m_wDiscUser = m_wOutTileUser = kNoSeat;
  m_lBaseScore = 0;
  m_dwGameType = 0;
  m_cbActionRunning = m_cbActionFrame = 0;
  m_dwTingIconFrame = 0;
  m_cbTingHover = 0;
  // The value for no exchange: StartExchangeAnimation refuses it and DrawExchange shows the last
  // sign cell for it.
  m_dwExchangeDirection = 3;
  m_cbDiscFrame = 0;
  m_cbOutTile = 0;
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
  // No steps and zeroed points together mean not laid out: the next flight calls
  // LayoutExchangeTiles, and DrawExchange stops when it finds a zero x.
  m_nFlightSteps = 0;
  for (int s = 0; s < kViewSeats; ++s) {
    m_ptFlightTarget[s] = m_ptFlightStart[s] = m_ptFlightPrevious[s] = m_ptFlightCurrent[s] = CPoint(0, 0);
    m_FlightStep[s] = CPoint(0, 0);
  }
  if (GetSafeHwnd()) {
    for (CWnd* w : std::initializer_list<CWnd*>{&m_btStart, &m_btAfterEndOn, &m_btAfterEndOff, &m_TingTipWindow,
                                                 &m_ClaimWindow})
      w->ShowWindow(SW_HIDE);
    m_btTrustee.EnableWindow(FALSE);
  }
  m_ScoreSummary.SetVisible(false);
  for (COpponentHand& hand : m_OpponentHand) hand.SetTileCount(0, 0);
  m_HandControl.m_cbSelectable = 0;
  m_HandControl.m_cbFaces = 0;
  m_HandControl.SetHandTiles(nullptr, 0, 0);
  for (int seat = 0; seat < kViewSeats; ++seat) {
    m_WallTiles[seat].SetTakenCounts(0, 0, 0);
    m_TableTiles[seat].SetTiles(nullptr, 0);
    m_DiscardTiles[seat].Reset();
    for (CMeldTiles& meld : m_MeldTiles[seat]) meld.SetTiles(nullptr, 0);
  }
  const BYTE none[3] = {};
  m_OwnExchange.SetTiles(none, 3);
  // IDT_SWITCH is not in this list, so a countdown for changing tables goes on through a reset.
  if (GetSafeHwnd())
    for (UINT t : {IDT_DISC_MARKER, IDT_ACTION, IDT_DICE, IDT_DICE_HIDE, IDT_EXCHANGE_HIDE, IDT_EXCHANGE_FLIGHT})
      KillTimer(t);
  m_cbDiceFrameA = m_cbDiceFrameB = m_cbDiceA = m_cbDiceB = m_cbDiceShown = m_cbDiceRolling = 0;
  m_wDiceTicks = m_wDiceTickCount = 0;
  m_cbExchangeChoosing = 0;
  m_cbTingAvailable = 0;
  m_cbLastHoverTile = 0;
  std::fill(std::begin(m_cbExchangeTiles), std::end(m_cbExchangeTiles), 0);
  m_cbGameTypeShown = m_cbChooseTypePrompt = 0;
  m_cbFlightShown = 0;
}

CGameClientView::Frame CGameClientView::FrameOf(int width, int height) const {
  return {width, height, width / 2, height / 2, m_nXBorder, m_nYBorder, m_nXFace, m_nYFace};
}

// Each position is an offset from the centre or from an edge, so the table follows the window
// size. With 1024 by 768, the face of seat 1 lands at (945, 314) and that of seat 2 at (4, 600).
// Needs the clock size that the constructor measured.
void CGameClientView::LayoutTableView(int width, int height) {
  const Frame f = FrameOf(width, height);
  const int W = f.W, H = f.H, CX = f.CX, CY = f.CY, XB = f.XB, YB = f.YB, XF = f.XF, YF = f.YF;
  m_nViewWidth = W;
  m_nViewHeight = H;
  const CPoint faces[4] = {{5, 2}, {W - 79, CY - 70}, {4, H - 168}, {4, CY - 70}};
  const CPoint readies[4] = {{70, 110}, {W - 40, CY - 100}, {60, H - 198}, {40, CY - 100}};
  for (int s = 0; s < kViewSeats; ++s) {
    FacePoint[s] = faces[s];
    ReadyPoint[s] = readies[s];
  }
  // A generic lambda, because the displays are of different types and share only the names of
  // their position members.
  auto place = [](auto& display, CPoint p) {
    display.m_nXPos = p.x;
    display.m_nYPos = p.y;
  };
  place(m_OpponentHand[0], {CX - 230, CY - 537});
  place(m_OpponentHand[1], {W - XF - XB - 92, CY - 256});
  // The third hand belongs to view seat 3 on the left; seat 2 has no entry here because it is the
  // player's own hand.
  place(m_OpponentHand[2], {XF + XB + 70, CY + 149});
  const CPoint tables[4] = {{CX - 207, YF + YB - 18}, {W - XF - XB - 81, CY - 213}, {CX + 190, H - 20}, {XF + XB + 71, CY + 97}};
  const CPoint walls[4] = {{CX - 185, CY - 249}, {CX + 205, CY - 190}, {CX - 298, CY + 160}, {CX - 225, CY - 288}};
  const CPoint discards[4] = {{CX - 126, CY - 205}, {CX + 160, CY - 144}, {CX + 126, CY + 109}, {CX - 218, CY + 83}};
  // Rows are seats and columns are the melds in order. Each seat's melds run from its player's
  // left to right: rightmost first at the top, leftmost first at the bottom, upwards on the right
  // side and downwards on the left.
  const int meldX[4][4] = {{CX + 158, CX + 63, CX - 33, CX - 133},
                           {W - XF - XB - 130, W - XF - XB - 130, W - XF - XB - 130, W - XF - XB - 130},
                           {CX - 200, CX - 106, CX - 11, CX + 83},
                           {XF + XB + 130, XF + XB + 130, XF + XB + 130, XF + XB + 130}};
  const int meldY[4][4] = {{YF + YB + 38, YF + YB + 38, YF + YB + 38, YF + YB + 38},
                           {CY + 100, CY + 10, CY - 81, CY - 173},
                           {H - 70, H - 70, H - 70, H - 70},
                           {CY - 185, CY - 95, CY - 5, CY + 85}};
  for (int s = 0; s < kViewSeats; ++s) {
    place(m_TableTiles[s], tables[s]);
    place(m_WallTiles[s], walls[s]);
    place(m_DiscardTiles[s], discards[s]);
    for (int i = 0; i < 4; ++i) place(m_MeldTiles[s][i], {meldX[s][i], meldY[s][i]});
  }
  // The shift of 20 upwards is repeated for the digits and arrows in DrawSeat; all of them have to
  // change together.
  m_ptClock = CPoint((W - m_ClockSize.cx) / 2, (H - m_ClockSize.cy) / 2 - 20);
  m_HandControl.SetBenchmarkPos(CX, H - 4, 1, 2);
  place(m_OwnExchange, {W - 120, 36});
  m_ClaimWindow.SetBenchmarkPos(CX + 300, H - YB - 180);
  m_Replay.SetPosition(W - 180, H - 120);
  m_TingTipWindow.SetBenchmarkPos(W - 90, H - YB - 85);

  if (GetSafeHwnd()) {
    auto size = [](CWnd& wnd) {
      CRect rc;
      wnd.GetWindowRect(&rc);
      return rc.Size();
    };
    // The windows keep their size and stacking order; only their position changes here.
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
    // Moves all the buttons in one batch, which avoids showing them half moved. The 16 is a
    // starting capacity and not a limit.
    HDWP dwp = ::BeginDeferWindowPos(16);
    // DeferWindowPos may return a different handle from the one passed in, so the result has to be
    // stored for the next call.
    auto move = [&](CWnd& wnd, int x, int y) { dwp = ::DeferWindowPos(dwp, wnd.GetSafeHwnd(), nullptr, x, y, 0, 0, flags); };
    const CSize sw = size(m_btSwitch), reset = size(m_btExchangeReset), confirm = size(m_btExchangeConfirm),
                start = size(m_btStart), trustee = size(m_btTrustee), type1 = size(m_btGameType1);
    move(m_btSwitch, (W - sw.cx) / 2, (H - sw.cy) / 2 + 270);
    move(m_btExchangeReset, CX + 20, (H - reset.cy) / 2 + 240);
    move(m_btExchangeConfirm, CX - confirm.cx - 20, (H - confirm.cy) / 2 + 240);
    const int startY = H - start.cy - YB - 97;
    move(m_btStart, (W - start.cx) / 2, startY);
    // This pair is placed by the width of the start button. With a view of 1024 and a width of
    // 100, the two start at 362 and 562, one button's width apart around the centre.
    move(m_btAfterEndOn, (W - 3 * start.cx) / 2, startY);
    move(m_btAfterEndOff, (W + start.cx) / 2, startY);
    move(m_btTrustee, W - trustee.cx - 10, (H - trustee.cy) / 2 + 200);
    move(m_btGameType1, CX - type1.cx - 10, H - 240);
    move(m_btGameType2, CX + 10, H - 240);
    ::EndDeferWindowPos(dwp);
    const int pw = m_ScoreSummary.GetImageWidth(), ph = m_ScoreSummary.GetImageHeight();
    m_ScoreWindow.MoveWindow((W - pw) / 2, (H - ph) / 2 - 80, pw, ph, TRUE);
  }
  // Placed by the size of the waiting picture, for the failure picture too, which DrawSwitchNotice
  // scales to that same size.
  m_ptSwitchNotice =
      CPoint((W - m_Images->switchTips.GetWidth()) / 2, (H - m_Images->switchTips.GetHeight()) / 2 + 120);
  Redraw();
}

// ---- drawing -----------------------------------------------------------------------

void CGameClientView::DrawNumber(CDC* dc, std::int64_t value, int x, int y) {
  if (value == 0) return;
  // Both strips are cut by the grid of the win strip, so the two pictures must have equal cells:
  // the sign first, then the digits 0 to 9, eleven in all.
  CPngImage& cells = value > 0 ? m_Images->winNumber : m_Images->lossNumber;
  const int cw = m_Images->winNumber.GetWidth() / 11, h = m_Images->winNumber.GetHeight();
  int digits[20];
  const int n = DigitsOf(value, digits);
  // Starts at the last digit and works to the left, with the digits centred on x and the sign
  // outside. For -250 at x 500 with cells of 20, the digits 0, 5 and 2 go to 510, 490 and 470, and
  // the sign to 450.
  int px = x + n * cw / 2 - cw;
  const int py = y - h / 2;
  for (int i = 0; i < n; ++i, px -= cw) cells.DrawImage(dc, px, py, cw, h, cw * (digits[i] + 1), 0);
  cells.DrawImage(dc, px, py, cw, h, 0, 0);
}

// Lays its digits out as DrawNumber does, from one strip for both signs; the leading sign cell is
// drawn only on request. The base score is drawn without it.
void CGameClientView::DrawPlainNumber(CDC* dc, std::int64_t value, int x, int y, bool withSign) {
  if (value == 0) return;
  CPngImage& cells = m_Images->leftCount;
  const int cw = cells.GetWidth() / 11, h = m_Images->winNumber.GetHeight();
  int digits[20];
  const int n = DigitsOf(value, digits);
  int px = x + n * cw / 2 - cw;
  const int py = y - h / 2;
  for (int i = 0; i < n; ++i, px -= cw) cells.DrawImage(dc, px, py, cw, h, cw * (digits[i] + 1), 0);
  if (withSign) cells.DrawImage(dc, px, py, cw, h, 0, 0);
}

// During play the data comes from the user at the seat, and an empty seat draws nothing. In a
// replay there is no such user, so user stays null, and name, face and level come from the replay
// bar; code below must not use user on that path.
void CGameClientView::DrawSeat(CDC* dc, WORD seat, const Frame& f, bool replay) {
  Images& im = *m_Images;
  const tagUserData* user = replay ? nullptr : GetUserInfo(seat);
  if (!replay && user == nullptr) return;
  const int fx = FacePoint[seat].x, fy = FacePoint[seat].y;
  const bool across = seat == 0 || seat == 2;
  (across ? im.userFrame : im.userFrameEx).DrawImage(dc, fx - 1, fy);
  if (replay) {
    // A recorded face beyond the picture's cells draws nothing.
    const int cells = im.face.GetWidth() / kFaceWidth;
    const int face = m_Replay.GetSeatFace(seat);
    if (face < cells) im.face.DrawImage(dc, fx + 8, fy, kFaceWidth, kFaceHeight, kFaceWidth * face, 0);
  } else if (across) {
    DrawUserFace(dc, user, fx + 8, fy, user->cbUserStatus == US_OFFLINE);
  } else {
    DrawUserFace(dc, user, fx + 12, fy + 1, user->cbUserStatus == US_OFFLINE);
  }
  // The flag comes from the last of five cells and lies beneath the top seat's face, above the
  // player's own and under the text of the side frames.
  if (seat == m_wBankerUser) {
    const int cw = im.userFlag.GetWidth() / 5, ch = im.userFlag.GetHeight();
    const CPoint at = seat == 0 ? CPoint(fx + 29, fy + 67) : seat == 2 ? CPoint(fx + 29, fy - 27) : CPoint(fx + 26, fy + 132);
    im.userFlag.DrawImage(dc, at.x, at.y, cw, ch, cw * 4, 0);
  }
  dc->SetTextAlign(TA_CENTER | TA_TOP);
  // The name is cut to the frame's width beside the face, as drawn.
  const std::string name = common::FitText(
      dc, replay ? m_Replay.GetSeatName(seat) : textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)),
      across ? kNameWidthAcross : kNameWidthSide);
  const CPoint namePt = across ? CPoint(fx + 99, fy + 14) : CPoint(fx + 37, fy + 76);
  DrawOutlinedText(dc, name.c_str(), kNameInk, kNameOutline, namePt.x, namePt.y);
  const long long level = replay ? static_cast<long long>(m_Replay.GetSeatLevel(seat)) : static_cast<long long>(user->dwLevel);
  // During play only levels 1 to 40 are written; a replay writes the recorded level as it is.
  if (replay || (level >= 1 && level <= 40)) {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld级", level);
    const CPoint levelPt = across ? CPoint(fx + 102, fy + 40) : CPoint(fx + 35, fy + 106);
    DrawOutlinedText(dc, text, kNameInk, kNameOutline, levelPt.x, levelPt.y);
  }
  // Clock, arrow and ready mark belong to live play only.
  if (replay) return;
  const WORD left = GetUserTimer(seat);
  if (left != 0) {
    const CImageHandle clock(&im.clock), digits(&im.clockDigits), side(&im.arrowSide), upDown(&im.arrowUpDown);
    im.clock.AlphaDrawImage(dc, m_ptClock.x, m_ptClock.y, kWhite);
    // Two digits are drawn, with a leading zero: 7 shows as 07. Only the last two places count, so
    // 120 would show as 20.
    const int dw = m_DigitCell.cx, dh = m_DigitCell.cy, dy = (f.H - dh) / 2 - 20;
    im.clockDigits.AlphaDrawImage(dc, f.CX - dw - 3, dy, dw, dh, dw * (left / 10 % 10), 0, kWhite);
    im.clockDigits.AlphaDrawImage(dc, f.CX + 3, dy, dw, dh, dw * (left % 10), 0, kWhite);
  }
  if (user->cbUserStatus == US_READY) DrawUserReady(dc, ReadyPoint[seat].x, ReadyPoint[seat].y);
  if (left != 0) {
    const CImageHandle side(&im.arrowSide), upDown(&im.arrowUpDown);
    // The arrow points at the current player when there is one; otherwise it points at the seat
    // whose timer is running, as when several players are being waited for. The value is thus
    // always 0 to 3, and the default case below is seat 3.
    const WORD pointed = IsSeat(m_wCurrentUser) ? m_wCurrentUser : seat;
    const int cw4 = m_ClockSize.cx, ch4 = m_ClockSize.cy;
    const int w7 = m_ArrowUpDown.cx, h7 = m_ArrowUpDown.cy, w6 = m_ArrowSide.cx, h6 = m_ArrowSide.cy;
    switch (pointed) {
      case 0: im.arrowUpDown.AlphaDrawImage(dc, (f.W - w7) / 2, (f.H - ch4) / 2 - h7 - 20, w7, h7, 0, 0, kWhite); break;
      case 1: im.arrowSide.AlphaDrawImage(dc, (cw4 + f.W) / 2, (f.H - h6) / 2 - 20, w6, h6, w6, 0, kWhite); break;
      case 2: im.arrowUpDown.AlphaDrawImage(dc, (f.W - w7) / 2, (ch4 + f.H) / 2 - 20, w7, h7, w7, 0, kWhite); break;
      default: im.arrowSide.AlphaDrawImage(dc, (f.W - cw4) / 2 - w6, (f.H - h6) / 2 - 20, w6, h6, 0, 0, kWhite); break;
    }
  }
}

void CGameClientView::DrawExchange(CDC* dc, bool replay) {
  Images& im = *m_Images;
  m_OwnExchange.Draw(dc);
  const int cell = im.direction.GetWidth() / 4;
  // Maps the direction to a cell of the sign picture, where the first two stand in swapped order.
  // The test below keeps larger values out of the table.
  static constexpr int kSignCell[4] = {1, 0, 2, 3};
  if (m_dwExchangeDirection <= 3)
    im.direction.DrawImage(dc, m_nViewWidth - 45, 34, cell, im.direction.GetHeight(), cell * kSignCell[m_dwExchangeDirection], 0);
  const CImageHandle back(&im.exchangeBack);
  if (im.exchangeBack.IsNull()) return;
  for (int s = 0; s < kViewSeats; ++s) {
    if (m_cbExchangeChosen[s] != 1) continue;
    // Zero points mean the layout has not been made since the last reset, so nothing is drawn at
    // the corner of the view. A replay shows the tiles themselves where live play shows their
    // backs.
    if (m_ptFlightStart[s].x == 0) break;
    if (replay)
      m_SeatExchange[s].DrawAt(dc, m_ptFlightStart[s].x, m_ptFlightStart[s].y);
    else
      im.exchangeBack.AlphaDrawImage(dc, m_ptFlightStart[s].x, m_ptFlightStart[s].y, kMagenta);
  }
  if (m_cbFlightShown != 1) return;
  for (int s = 0; s < kViewSeats; ++s) {
    const CPoint p = m_ptFlightCurrent[s];
    if (p.x == 0 || p.y == 0) break;
    if (replay)
      m_SeatExchange[s].DrawAt(dc, p.x, p.y);
    else
      im.exchangeBack.AlphaDrawImage(dc, p.x, p.y, kMagenta);
  }
}

void CGameClientView::DrawHuResult(CDC* dc, int x, int y, WORD seat, const Frame& f) {
  const int kind = m_wHuKind[seat];
  // A kind of 0 draws no picture, and the scores are drawn all the same.
  if (kind >= 1 && kind <= 4) {
    CPngImage& pic = m_Images->winKind[kind - 1];
    const int cw = pic.GetWidth() / 10, ch = pic.GetHeight();
    pic.DrawImage(dc, x + 54 - cw / 2, y + 42 - ch / 2, cw, ch, cw * (m_cbActionFrame % 10), 0);
  }
  // The frame number moves the scores by 5 pixels per tick towards the middle of the table. The
  // top seat's score goes from 150 below the border at frame 0 to 195 at frame 9. A score of zero
  // is left out by DrawNumber.
  const int fr = m_cbActionFrame;
  DrawNumber(dc, m_lHuScore[0], f.CX + 20, (fr + 30) * 5 + f.YB);
  DrawNumber(dc, m_lHuScore[1], f.W - (fr + 34) * 5 - f.XB, f.CY + 40);
  DrawNumber(dc, m_lHuScore[2], f.CX + 20, f.H - 5 * fr - f.YB - 214);
  DrawNumber(dc, m_lHuScore[3], (fr + 43) * 5 + f.XB, f.CY + 40);
}

void CGameClientView::DrawActions(CDC* dc, const Frame& f) {
  Images& im = *m_Images;
  const CPoint anchors[4] = {
      {f.CX - 21, f.YB + 150}, {f.W - f.XB - 170, f.CY - 86}, {f.CX - 21, f.H - f.YB - 214}, {f.XB + 115, f.CY - 86}};
  for (WORD s = 0; s < kViewSeats; ++s) {
    const CPoint a = anchors[s];
    const BYTE code = m_cbUserAction[s];
    if (code != 0) {
      // The code outlives its animation, so such a seat shows neither the action nor its last tile
      // until SetUserAction clears the code.
      if (m_cbActionRunning == 0) continue;
      if (code & 0x40) {
        DrawHuResult(dc, a.x, a.y, s, f);
        continue;
      }
      const int cw = im.action.GetWidth() / 12, ch = im.action.GetHeight() / 6;
      // Bit 0x08 is tested before 0x20, so a code with both uses row 1; any other code falls to
      // row 0.
      const int row = (code & 0x08) ? 1 : (code & 0x20) ? 2 : 0;
      im.action.DrawImage(dc, a.x + 54 - cw / 2, a.y + 42 - ch / 2, cw, ch, cw * (m_cbActionFrame % 12), ch * row);
    } else if (s == m_wOutTileUser) {
      // The frame goes down first, half blended, and the tile is set 7 pixels in and 6 down from
      // its corner.
      const CImageHandle frame(&im.lastFrame);
      im.lastFrame.BlendDrawImage(dc, a.x, a.y - 55, im.lastFrame.GetWidth(), im.lastFrame.GetHeight(), 0, 0, kMagenta, 120);
      g_TileResource.m_OwnStrip.DrawTile(dc, m_cbOutTile, a.x + 7, a.y - 49);
    }
  }
}

void CGameClientView::DrawSwitchNotice(CDC* dc) {
  if (m_cbSwitching != 1) return;
  Images& im = *m_Images;
  const int nx = m_ptSwitchNotice.x, ny = m_ptSwitchNotice.y;
  // A count above zero means still waiting; at zero, with the notice still on, the failure picture
  // appears. The digits are drawn before the waiting picture, so they show only where that picture
  // is transparent.
  if (m_cbSwitchCount != 0) {
    const CImageHandle digits(&im.switchDigits);
    const int dw = im.switchDigits.GetWidth() / 10, dh = im.switchDigits.GetHeight();
    im.switchDigits.AlphaDrawImage(dc, nx + 185, ny + 55, dw, dh, dw * (m_cbSwitchCount / 10 % 10), 0, kWhite);
    im.switchDigits.AlphaDrawImage(dc, nx + 195, ny + 55, dw, dh, dw * (m_cbSwitchCount % 10), 0, kWhite);
    im.switchTips.DrawImage(dc, nx, ny);
  } else {
    im.switchFailed.DrawImage(dc, nx, ny, im.switchTips.GetWidth(), im.switchTips.GetHeight(), 0, 0,
                              im.switchFailed.GetWidth(), im.switchFailed.GetHeight());
  }
}

void CGameClientView::DrawGameType(CDC* dc, const Frame& f) {
  const bool type = m_dwGameType != 0 && m_cbGameTypeShown == 1;
  if (!type && m_cbChooseTypePrompt == 0) return;
  CFont font;
  font.CreatePointFont(150, "宋体", dc);
  CFont* old = dc->SelectObject(&font);
  if (type) {
    // Only 1000 and 1001 have a label; any other type gives an empty text.
    const char* text = m_dwGameType == 1000 ? "游戏类型:带漂" : m_dwGameType == 1001 ? "游戏类型:不带漂" : "";
    DrawOutlinedText(dc, text, kWhite, kTypeOutline, f.CX, f.H - 270);
  }
  if (m_cbChooseTypePrompt != 0) DrawOutlinedText(dc, "请选择游戏类型", kWhite, kTypeOutline, f.CX, f.H - 270);
  // The font is local, so it must be out of the DC before it is destroyed at the end of the
  // function.
  dc->SelectObject(old);
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) { DrawTable(dc, width, height, m_Replay.IsReplayMode()); }

// The order of the calls is the stacking order: background, seats, tiles, prompts, actions, then
// notices. Moving a call changes what covers what.
void CGameClientView::DrawTable(CDC* dc, int width, int height, bool replay) {
  const Frame f = FrameOf(width, height);
  Images& im = *m_Images;
  // Kept because seatFont is local to this function. The caller's font goes back in after the
  // seats, so the tile displays do not draw with the seat font, and once more at the end.
  CFont* before = dc->GetCurrentFont();
  DrawBackground(dc, width, height);
  // Texts lie on the table's pictures: no box behind them.
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kBlack);
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  CFont seatFont;
  seatFont.CreatePointFont(100, "宋体", dc);
  dc->SelectObject(&seatFont);
  // The die: a value beyond its faces draws nothing.
  if (m_cbDiceShown == 1) {
    const CImageHandle die(&im.die);
    const int faces = im.die.GetWidth() / kDieWidth;
    // While rolling, the cell comes from the top row by frame number. At rest it comes from the
    // row at y 66, the third row of 33, where the value 3 starts at x 64.
    if (m_cbDiceRolling != 0) {
      if (m_cbDiceFrameA < faces)
        im.die.AlphaDrawImage(dc, (width - kDieWidth) / 2, (height - 63) / 2 - 53, kDieWidth, kDieHeight,
                              m_cbDiceFrameA * kDieWidth, 0, kDieKey);
    } else if (m_cbDiceA >= 1 && m_cbDiceA <= faces) {
      im.die.AlphaDrawImage(dc, (width - kDieWidth) / 2, (height - 33) / 2 - 53, kDieWidth, kDieHeight,
                            m_cbDiceA * kDieWidth - kDieWidth, 66, kDieKey);
    }
  }
  bool anySeat = false;
  for (WORD s = 0; s < kViewSeats; ++s) {
    if (!replay && GetUserInfo(s) == nullptr) continue;
    anySeat = true;
    DrawSeat(dc, s, f, replay);
  }
  im.flagBack.DrawImage(dc, width - 130, 1);
  DrawExchange(dc, replay);
  if (m_lBaseScore != 0) DrawPlainNumber(dc, m_lBaseScore, width - 32, 40, false);
  dc->SelectObject(before);
  for (int s = 0; s < kViewSeats; ++s) {
    m_TableTiles[s].Draw(dc);
    m_DiscardTiles[s].Draw(dc);
    for (CMeldTiles& meld : m_MeldTiles[s]) meld.Draw(dc);
  }
  // Walls overlap at the corners, and the later one covers the earlier. The wall nearest the
  // player is therefore drawn last.
  for (int s : {3, 0, 1, 2}) m_WallTiles[s].Draw(dc);
  // The closed hands of the others are drawn in live play only.
  if (!replay)
    for (COpponentHand& hand : m_OpponentHand) hand.Draw(dc);
  m_HandControl.Draw(dc);
  if (m_cbOutCardPrompt) im.outCardTip.DrawImage(dc, (width - im.outCardTip.GetWidth()) / 2, height - 200);
  if (m_cbExchangeChoosing) im.exchangeTip.DrawImage(dc, (width - im.exchangeTip.GetWidth()) / 2, height - 200);
  if (m_cbWaitPrompt) im.waitTip.DrawImage(dc, (width - im.waitTip.GetWidth()) / 2, height - 190);
  // The numbers here are repeated in TingIconRect, which tests the pointer against the icon;
  // change both together.
  if (m_cbTingAvailable == 1) {
    const int cw = im.showTing.GetWidth() / 5;
    im.showTing.DrawImage(dc, width - cw - 10, height - 130, cw, im.showTing.GetHeight(),
                          cw * static_cast<int>(m_dwTingIconFrame % 5), 0);
  }
  DrawActions(dc, f);
  if (IsSeat(m_wDiscUser)) {
    CPoint p;
    // The marker is drawn after the discards so that it lies on top of the newest one, whose place
    // the discard display itself reports.
    m_DiscardTiles[m_wDiscUser].GetLastTilePos(p);
    const int cw = im.disc.GetWidth() / kDiscFrames;
    im.disc.DrawImage(dc, p.x, p.y, cw, im.disc.GetHeight(), cw * m_cbDiscFrame, 0);
  }
  DrawSwitchNotice(dc);
  dc->SetBkMode(TRANSPARENT);
  if (!anySeat) dc->SetTextAlign(TA_LEFT | TA_TOP);
  common::DrawTaskLines(*this, dc, im.userFrame.GetWidth() + 80, height);
  DrawGameType(dc, f);
  dc->SelectObject(before);
}

}  // namespace morvane
