/*
 * Shows a four-seat mahjong table and turns button clicks, tile clicks and timer ticks into
 * messages to the main window or repaints. The setters record table state in plain fields, and
 * DrawTableView later reads those fields and paints layer upon layer over a cached background.
 * Screen positions come from LayoutTableView, which has to run before anything is painted and
 * again when the size changes. A ViewBuild given at construction supplies buttons, bitmap ids,
 * message numbers and position functions, so one class serves differing tables. Child windows
 * exist from OnCreate on, which is why code that touches them tests the window handle first.
 */
#include "keswin/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "mahjong/view/SeatPanel.h"
#include "win/textcodec.h"

namespace keswin {

using common::DrawOutlinedText;

namespace {

// Passed as the key colour when skin images are drawn and region buttons are loaded. The countdown
// digits use white instead, so a picture has to be drawn with the key that fits it.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// A COLORREF stores blue in the high byte and red in the low one, so this is red 0x96, green 0x64,
// blue 0x35: a brown, not a blue.
constexpr COLORREF kTypeOutline = 0x356496;

// SendMessage returns after the main window has handled the message, so the view's state may have
// changed by then. Without a main window the message is dropped.
void SendToMainWindow(UINT message) {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(message, 0, 0);
}

// WORD is unsigned, so one comparison covers both ends of the range. Seat values are tested with
// this before they index the per-seat arrays.
bool IsSeat(WORD seat) { return seat < kViewSeats; }

}  // namespace

// The skin images are only given a resource id up front, and the code here holds a CImageHandle on
// one while it measures or paints it. The PNG images are loaded once in the constructor and stay
// loaded.
struct CGameClientView::Images {
  CSkinImage back, logo, wait, choose, lastFrame, readyH, readyV;
  CSkinImage timerBack, timerDigits, pointerUpDown, pointerSide, switchDigits;
  CPngImage trustee, action, disc, userFrame, userFlag, switchTips, switchFailed, numberCard;
};

CGameClientView::CGameClientView(const ViewBuild& build)
    : CGameFrameView(true, 16, nullptr),
      m_WallTiles(MakeDisplays<CWallTiles, kViewSeats>(*build.tiles)),
      m_OpponentHand(MakeDisplays<COpponentHand, 3>(*build.tiles)),
      m_TableTiles(MakeDisplays<CTableTiles, kViewSeats>(*build.tiles)),
      m_MeldTiles{{MakeDisplays<CMeldTiles, 4>(*build.tiles), MakeDisplays<CMeldTiles, 4>(*build.tiles),
                   MakeDisplays<CMeldTiles, 4>(*build.tiles), MakeDisplays<CMeldTiles, 4>(*build.tiles)}},
      m_DiscardTiles(MakeDisplays<CDiscardTiles, kViewSeats>(*build.tiles)),
      m_HandControl(*build.tiles),
      m_ClaimWindow(*build.tiles),
      m_ScoreWindow(*build.score, *build.tiles),
      m_Build(build),
      m_Images(std::make_unique<Images>()) {
  const HINSTANCE module = AfxGetInstanceHandle();
  Images& im = *m_Images;
  const struct {
    CSkinImage* image;
    UINT id;
  } bitmaps[] = {{&im.back, 147},          {&im.wait, 178},        {&im.choose, 165},
                 {&im.lastFrame, 169},     {&im.readyH, 188},      {&im.readyV, 187},
                 {&im.timerBack, 1101},    {&im.timerDigits, 1102}, {&im.pointerUpDown, 1104},
                 {&im.pointerSide, 1103},  {&im.switchDigits, build.switchDigits}};
  for (const auto& b : bitmaps) b.image->SetLoadInfo(b.id, module);
  // An id of 0 means no logo; the background code tests the same field before it draws one.
  if (build.logo != 0) im.logo.SetLoadInfo(build.logo, module);
  const struct {
    CPngImage* image;
    const char* name;
  } pngs[] = {{&im.trustee, "TRUSTEE"},    {&im.action, "ActionAni"},          {&im.disc, "DISC"},
              {&im.userFrame, "USER_FRAME"}, {&im.userFlag, "USER_FLAG"},       {&im.switchTips, "SWITCH_TABLE_TIPS"},
              {&im.switchFailed, "SWITCH_TABLE_FAILED"}};
  for (const auto& p : pngs) p.image->LoadImage(module, p.name);
  // Loaded only when multiples are shown. DrawNumber divides this picture into cells, and DrawSeat
  // calls it under the same flag.
  if (build.multiples) im.numberCard.LoadImage(module, "NUMBERCARD");

  // The handle must be in scope while the size is read. The size is kept so that the layout can
  // centre the timer without loading the picture again.
  const CImageHandle timerBack(&im.timerBack);
  m_TimerBack = CSize(im.timerBack.GetWidth(), im.timerBack.GetHeight());
}

CGameClientView::~CGameClientView() {
  ReleaseLayer(m_BackCacheDC, m_BackCacheBitmap, m_hOldCacheBitmap);
}

// A memory DC with its bitmap: the DC gets its first bitmap back, then both go.
void CGameClientView::ReleaseLayer(CDC& dc, CBitmap& bitmap, HGDIOBJ& old) {
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back in
  // first. A layer that was never made has no DC and passes through, which lets MakeLayer call
  // this the first time too.
  if (dc.GetSafeHdc()) {
    ::SelectObject(dc.m_hDC, old);
    dc.DeleteDC();
  }
  old = nullptr;
  bitmap.DeleteObject();
}

void CGameClientView::MakeLayer(CDC& dc, CBitmap& bitmap, HGDIOBJ& old, CDC* like, int width, int height) {
  ReleaseLayer(dc, bitmap, old);
  dc.CreateCompatibleDC(like);
  // The bitmap is made to match the source DC, not the new memory DC: a fresh memory DC holds a
  // one-pixel monochrome bitmap, and a bitmap compatible with it would be monochrome as well.
  bitmap.CreateCompatibleBitmap(like, width, height);
  old = ::SelectObject(dc.m_hDC, bitmap.m_hObject);
}

COpponentHand* CGameClientView::OpponentOf(WORD seat) { return OpponentAt(m_OpponentHand, seat); }

// ---- window ----------------------------------------------------------------------

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  TurnToSeats(m_WallTiles, m_TableTiles, m_DiscardTiles, m_MeldTiles, m_OpponentHand);

  // The windows start with an empty rectangle. LayoutTableView later moves them with SWP_NOSIZE,
  // so it gives them a position but no size.
  const CRect empty;
  m_ScoreWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, empty, this, IDC_SCORE);
  m_ClaimWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, empty, this, IDC_CLAIM);

  const HINSTANCE module = AfxGetInstanceHandle();
  m_Buttons.clear();
  for (const ViewButton& spec : m_Build.buttons) {
    // Taken before the push_back below, so it is the slot the new button will occupy. The role
    // indices store this slot, so the order of m_Buttons must not change afterwards.
    const int index = static_cast<int>(m_Buttons.size());
    const bool trustee = spec.role == ViewButton::Role::Trustee;
    // The trustee button is visible but disabled from the start; the others stay hidden until
    // something shows them.
    const DWORD style = WS_CHILD | (trustee ? WS_VISIBLE | WS_DISABLED : 0);
    if (spec.region) {
      auto button = std::make_unique<CRgnButton>();
      button->Create(nullptr, style, empty, this, spec.id);
      button->LoadRgnImage(module, spec.bitmap, kMagenta);
      m_Buttons.push_back(std::move(button));
    } else {
      auto button = std::make_unique<CSkinButton>();
      button->Create(nullptr, style, empty, this, spec.id);
      button->SetButtonImage(spec.bitmap, module, false);
      m_Buttons.push_back(std::move(button));
    }
    switch (spec.role) {
      case ViewButton::Role::Start: m_nStart = index; break;
      case ViewButton::Role::Trustee:
        m_nTrustee = index;
        // Remembered so that SetTrusteePicture can tell when the requested picture is already on
        // the button.
        m_uTrusteePicture = spec.bitmap;
        break;
      case ViewButton::Role::Switch: m_nSwitch = index; break;
      case ViewButton::Role::GameType:
        if (spec.typeIndex >= 0 && spec.typeIndex < 3) {
          m_nTypes[spec.typeIndex] = index;
          // The count is the highest index plus one: entries 0 and 1 give 2. The layout walks each
          // index below the count, so the entries need to fill up from 0 without gaps.
          m_nTypeCount = std::max(m_nTypeCount, spec.typeIndex + 1);
        }
        break;
    }
  }
  SetTimer(IDT_DISCARD_ARROW, 250, nullptr);
  return 0;
}

// Every button sends its message to the dialog and waits for it; the switch
// button then starts its cool-down.
BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) == BN_CLICKED) {
    const UINT id = LOWORD(wp);
    // The clicked id is looked up in the build's own list and the first match wins. An id that is
    // not listed goes on to the base class.
    for (const ViewButton& spec : m_Build.buttons) {
      if (spec.id != id) continue;
      if (spec.role == ViewButton::Role::Switch) {
        OnButtonSwitchTable();
      } else {
        SendToMainWindow(spec.message);
      }
      return TRUE;
    }
  }
  return CGameFrameView::OnCommand(wp, lp);
}

void CGameClientView::OnButtonSwitchTable() {
  for (const ViewButton& spec : m_Build.buttons)
    if (spec.role == ViewButton::Role::Switch) SendToMainWindow(spec.message);
  // The message above was handled before the call returned, and its handler may have closed this
  // window, so the handle is tested before the button and timer are used.
  if (!GetSafeHwnd()) return;
  SwitchButton().EnableWindow(FALSE);
  SwitchButton().ShowWindow(SW_SHOW);
  // State 1 makes DrawSwitchNotice show the notice, and OnTimer takes one off the count each
  // second.
  m_cbSwitchState = 1;
  m_cbSwitchCount = kSwitchSeconds;
  SetTimer(m_Build.switchTimer, 1000, nullptr);
  Redraw();
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  CGameFrameView::OnLButtonDown(flags, point);
  // Zero means that no tile is under the cursor. The tile is posted, not sent, so this mouse
  // handler finishes before the main window acts on it.
  const BYTE tile = m_HandControl.GetHoverTile();
  if (tile != 0)
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(m_Build.outCardMessage, tile, tile);
}

BOOL CGameClientView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // The cursor position comes in screen coordinates, while the hand's hover test works in those of
  // this window.
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  bool changed = false;
  const bool over = m_HandControl.UpdateHover(p.x, p.y, changed);
  // This message arrives with nearly every mouse move, so a repaint is asked for only when the
  // hover state changed.
  if (changed) Redraw();
  if (over) return TRUE;
  CGameFrameView::OnSetCursor(wnd, hitTest, message);
  // TRUE is returned whatever the base class answered, which ends the handling of the message
  // here.
  return TRUE;
}

void CGameClientView::OnTimer(UINT_PTR id) {
  if (id == IDT_ACTION) {
    // Read before the step, so that a step which ends the animation is still followed by a repaint
    // that removes its last frame.
    const bool running = m_cbActionRunning != 0;
    StepActionAnimation(*this);
    if (running) Redraw();
    return;
  }
  if (id == IDT_DISCARD_ARROW) {
    // Wraps from the last frame back to 0. DrawTableView splits the arrow picture by the same
    // constant, so the frame stays inside the picture.
    m_cbArrowFrame = static_cast<BYTE>((m_cbArrowFrame + 1) % kArrowFrames);
    Redraw();
    return;
  }
  if (id == m_Build.switchTimer) {
    // From 1 the tick reaches 0, stops the timer and enables the button again. The switch state
    // stays 1, so the next repaint shows the failure picture in place of the countdown.
    if (m_cbSwitchCount > 0) --m_cbSwitchCount;
    if (m_cbSwitchCount == 0) {
      KillTimer(m_Build.switchTimer);
      SwitchButton().EnableWindow(TRUE);
      SwitchButton().ShowWindow(SW_SHOW);
    }
    Redraw();
    return;
  }
  CGameFrameView::OnTimer(id);
}

// ---- setters -----------------------------------------------------------------------

void CGameClientView::SetBaseScore(std::int64_t score) {
  // An unchanged value returns early, which saves a repaint of the whole table; the banker, arrow
  // and current-user setters do the same.
  if (score == m_lBaseScore) return;
  m_lBaseScore = score;
  Redraw();
}

void CGameClientView::SetBankerUser(WORD seat) {
  if (seat == m_wBankerUser) return;
  m_wBankerUser = seat;
  Redraw();
}

void CGameClientView::SetPrompt(bool choose, bool wait) {
  m_cbChoosePrompt = choose ? 1 : 0;
  m_cbWaitPrompt = wait ? 1 : 0;
  Redraw();
}

void CGameClientView::SetOutTileInfo(WORD seat, BYTE tile) {
  m_wOutTileUser = seat;
  m_cbOutTile = tile;
  Redraw();
}

void CGameClientView::SetDiscardArrow(WORD seat) {
  if (seat == m_wArrowUser) return;
  m_wArrowUser = seat;
  Redraw();
}

void CGameClientView::SetCurrentUser(WORD seat) {
  if (seat == m_wCurrentUser) return;
  m_wCurrentUser = seat;
  Redraw();
}

void CGameClientView::SetTrusteePicture(UINT bitmap) {
  CSkinButton& button = TrusteeButton();
  // Loading is skipped when the picture is already shown or the button has no window yet. The id
  // is recorded after the image is set, so a skipped call leaves no trace.
  if (bitmap == m_uTrusteePicture || !button.GetSafeHwnd()) return;
  button.SetButtonImage(bitmap, AfxGetInstanceHandle(), false);
  m_uTrusteePicture = bitmap;
}

void CGameClientView::SetTrustee(WORD seat, bool on) {
  // A seat out of range changes no flag, though the view is still repainted.
  if (IsSeat(seat)) m_cbTrustee[seat] = on ? 1 : 0;
  Redraw();
}

void CGameClientView::SetUserAction(WORD seat, BYTE action) {
  SetSeatAction(*this, seat, action);
  Redraw();
}

// For a real seat this stores the flag and also plays the listen action. A seat out of range is
// the way to clear the flags of all seats at once. A ready bar is drawn just for the value 1.
void CGameClientView::SetUserListen(WORD seat, BYTE flag) {
  if (IsSeat(seat)) {
    StartActionAnimation(*this);
    m_cbUserAction[seat] = ACT_LISTEN;
    m_cbListen[seat] = flag;
  } else {
    std::fill(std::begin(m_cbListen), std::end(m_cbListen), 0);
  }
  Redraw();
}

// A state other than 1 hides the notice, and stop equal to 1 ends the countdown. The button is
// left as it is; SetSwitchButton changes that.
void CGameClientView::SetSwitchState(BYTE state, BYTE stop) {
  m_cbSwitchState = state;
  if (stop == 1 && GetSafeHwnd()) KillTimer(m_Build.switchTimer);
}

void CGameClientView::SetSwitchButton(bool enable, int showCommand) {
  if (!GetSafeHwnd()) return;
  SwitchButton().EnableWindow(enable);
  SwitchButton().ShowWindow(showCommand);
}

void CGameClientView::StartDiscardArrow() {
  // Setting a timer id that is already running replaces it, so repeated calls do not add up. This
  // is the counterpart to ResetTableView, which stops the arrow.
  if (GetSafeHwnd()) SetTimer(IDT_DISCARD_ARROW, 250, nullptr);
}

// The exponent is summed in 64 bits from server counters and capped, so the
// power never shifts past the width of a signed 64-bit value.
std::int64_t CGameClientView::GetMultiple(WORD seat) const {
  if (!IsSeat(seat) || m_dwGameType == 1000) return 1;
  const auto c = [&](int counter) { return static_cast<std::int64_t>(m_lCounter[counter][seat]); };
  // The singles count one each and the doubles two. With one kSingle1 and one kDouble1 the sum is
  // 1 + 2 = 3, and the result is 8.
  const std::int64_t n = c(kSingle1) + 2 * (c(kDouble1) + c(kDouble2)) + c(kSingle3) + c(kSingle2);
  // Catches zero and negative sums, since a shift by a negative amount is undefined. DrawSeat
  // shows no number for a multiple of 1.
  if (n < 1) return 1;
  return std::int64_t{1} << std::min<std::int64_t>(n, 62);
}

// ---- reset and layout ----------------------------------------------------------------

void CGameClientView::ResetTableView() {
  // Clears what belongs to one game. The switch state and count, the game type number, the layout
  // and the cached background are left alone, so a running switch countdown carries on through a
  // reset.
  m_cbChoosePrompt = m_cbWaitPrompt = 0;
  std::fill(std::begin(m_cbListen), std::end(m_cbListen), 0);
  std::fill(std::begin(m_cbTrustee), std::end(m_cbTrustee), 0);
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
  m_lBaseScore = 0;
  for (auto& counter : m_lCounter) std::fill(std::begin(counter), std::end(counter), 0);
  m_wBankerUser = m_wCurrentUser = m_wArrowUser = m_wOutTileUser = kNoSeat;
  m_cbOutTile = 0;
  m_cbActionRunning = m_cbActionFrame = 0;
  m_cbArrowFrame = 0;
  m_cbTypeChosen = m_cbTypeChoicePending = 0;

  // The fields above need no window, but the calls from here on do, so they are skipped until the
  // window exists.
  if (GetSafeHwnd()) {
    StartButton().ShowWindow(SW_HIDE);
    m_ClaimWindow.ShowWindow(SW_HIDE);
    m_ScoreWindow.OnCloseButton();
    TrusteeButton().EnableWindow(FALSE);
  }
  m_HandControl.m_cbSelectable = 0;
  m_HandControl.m_cbFaces = 0;
  m_HandControl.SetHandTiles(nullptr, 0, 0);
  mahjong::EmptyDisplays(m_WallTiles, m_TableTiles, m_DiscardTiles, m_MeldTiles, m_OpponentHand);
  if (GetSafeHwnd()) {
    // The arrow stands still from here until StartDiscardArrow sets its timer again.
    KillTimer(IDT_DISCARD_ARROW);
    KillTimer(IDT_ACTION);
  }
}

ViewFrame CGameClientView::Frame(int width, int height) const {
  // The values are filled in by position, so their order has to match the fields of ViewFrame. The
  // centre is rounded down: a width of 1025 gives 512.
  return {width,      height,     width / 2,  height / 2, m_nXBorder,
          m_nYBorder, m_nXFace,   m_nYFace,   m_nXTimer,  m_nYTimer};
}

// Turns the view size into the positions the drawing code reads. Seat panels sit in the corners:
// seat 0 top right, 1 bottom right, 2 bottom left, 3 top left. The tiles and ready bars lie along
// the sides: 0 top, 1 right, 2 bottom, 3 left. Each table below is indexed by seat in that order.
void CGameClientView::LayoutTableView(int width, int height) {
  const ViewFrame f = Frame(width, height);
  const int W = f.W, H = f.H, CX = f.CX, CY = f.CY, XB = f.XB, YB = f.YB, XF = f.XF, YF = f.YF, XT = f.XT, YT = f.YT;

  // The frame's seat points.
  const CPoint names[4] = {{W - 76, 7}, {W - 76, H - 58}, {90, H - 58}, {90, 7}};
  const CPoint faces[4] = {{W - 160, YB}, {W - 160, H - 65}, {3, H - 65}, {3, YB}};
  const CPoint timers[4] = {{CX - XT - XF - 2, YB + 10},
                            {W - XB - XF + 5, CY - YT - YF - 27},
                            {CX - XF / 2 - XT - 2, H - YT - YB + 32},
                            {XB + 22, CY - YT - YF - 27}};
  const CPoint readies[4] = {
      {W - XT - 153, YB + 30}, {W - XF - 173, H - YT + 10}, {XT + 153, H - YT + 10}, {XT + 153, YB + 30}};
  // The view's own points.
  const CPoint readyBars[4] = {{CX, YB + 85}, {W - XB - 83, CY - 35}, {CX, H - YB - 53}, {XB + 91, CY - 35}};
  const CPoint trustees[4] = {{W - 35, 70}, {W - 35, H - 105}, {5, H - 105}, {5, 70}};
  const CPoint counters1[4] = {{W - 76, 45}, {W - 76, H - 18}, {XB + 90, H - 18}, {XB + 90, YB + 45}};
  const CPoint frames[4] = {{W - 163, 0}, {W - 163, H - 65}, {0, H - 65}, {0, 0}};
  const CPoint counters2[4] = {{W - 76, 25}, {W - 76, H - 40}, {90, H - 40}, {90, 25}};
  const CPoint multiples[4] = {{W - 193, 30}, {W - 193, H - 35}, {220, H - 35}, {220, 30}};
  for (int seat = 0; seat < kViewSeats; ++seat) {
    NamePoint[seat] = names[seat];
    FacePoint[seat] = faces[seat];
    TimerPoint[seat] = timers[seat];
    ReadyPoint[seat] = readies[seat];
    // The build computes this point itself, so the flag's place can differ between builds.
    m_ptSeatFlag[seat] = m_Build.seatFlag(seat, f);
    m_ptReadyBar[seat] = readyBars[seat];
    m_ptTrustee[seat] = trustees[seat];
    m_ptCounter1[seat] = counters1[seat];
    m_ptFrame[seat] = frames[seat];
    m_ptCounter2[seat] = counters2[seat];
    m_ptMultiple[seat] = multiples[seat];
  }
  m_ptTimer = CPoint((W - m_TimerBack.cx) / 2, (H - m_TimerBack.cy) / 2);

  // Display anchors.
  auto place = [](auto& display, CPoint p) {
    display.m_nXPos = p.x;
    display.m_nYPos = p.y;
  };
  // The three opponent slots hold the top, right and left hands, so the left seat 3 sits in slot
  // 2. The bottom hand is m_HandControl.
  place(m_OpponentHand[0], {CX - 200, YF + YB + 28});
  place(m_OpponentHand[1], {W - XB - XF - 40, CY - 275});
  place(m_OpponentHand[2], {XB + XF + 26, CY + 215});
  m_HandControl.SetBenchmarkPos(CX, H - YF - YB - 40, 1, 2);
  const CPoint tables[4] = {
      {CX - 179, YF + YB + 37}, {W - XB - XF - 25, CY - 210}, {CX + 185, H - YF - YB - 41}, {XB + XF + 26, CY + 140}};
  const CPoint walls[4] = {{CX - 193, CY - 240}, {CX + 221, CY - 215}, {CX - 293, CY + 146}, {CX - 251, CY - 287}};
  const CPoint discards[4] = {{CX - 175, CY - 140}, {CX + 103, CY - 103}, {CX + 150, CY + 72}, {CX - 137, CY + 34}};
  // Meld i of a seat: a step of 100 pixels along the seat's side.
  const CPoint meld1[4] = {
      {CX + 195, YF + YB + 81}, {W - XB - XF - 79, CY + 130}, {CX - 240, H - YF - YB - 103}, {XB + XF + 86, CY - 210}};
  // Seat 0 runs leftwards from CX + 195, giving CX + 195, CX + 95, CX - 5 and CX - 105. Seat 1
  // runs upwards, so its third meld lies at CY + 130 - 200 = CY - 70.
  const CPoint meldStep[4] = {{-100, 0}, {0, -100}, {100, 0}, {0, 100}};
  for (int seat = 0; seat < kViewSeats; ++seat) {
    place(m_TableTiles[seat], tables[seat]);
    place(m_WallTiles[seat], walls[seat]);
    place(m_DiscardTiles[seat], discards[seat]);
    for (int i = 0; i < 4; ++i)
      place(m_MeldTiles[seat][i], meld1[seat] + CPoint(meldStep[seat].x * i, meldStep[seat].y * i));
  }
  m_ClaimWindow.SetBenchmarkPos(CX + 298, H - YB - 120);

  // Windows, in one deferred batch.
  if (GetSafeHwnd()) {
    // GetWindowRect answers in screen coordinates, but just the size is taken from it, so no
    // conversion is needed.
    auto size = [](CWnd& wnd) {
      CRect rc;
      wnd.GetWindowRect(&rc);
      return rc.Size();
    };
    // SWP_NOSIZE makes the zero width and height passed below count for nothing, and
    // SWP_NOCOPYBITS drops the old pixels so that moved windows are drawn afresh.
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
    HDWP dwp = ::BeginDeferWindowPos(32);
    // DeferWindowPos may return a different handle from the one it was given, so the result
    // replaces dwp on each move.
    auto move = [&](CWnd& wnd, CPoint p) { dwp = ::DeferWindowPos(dwp, wnd.GetSafeHwnd(), nullptr, p.x, p.y, 0, 0, flags); };
    const CSize start = size(StartButton());
    move(StartButton(), {(W - start.cx) / 2, H - YB - 63});
    // Uses the width of the Start button, not its own, so that the left edges of both buttons line
    // up.
    move(TrusteeButton(), {CX - start.cx / 2, H - YB - start.cy});
    for (int i = 0; i < m_nTypeCount; ++i) move(TypeButton(i), m_Build.typeButton(i, size(TypeButton(i)), start, f));
    const CSize score = size(m_ScoreWindow);
    // Two fifths down, or higher where that would hide the game-type line.
    int scoreTop = 2 * (H - score.cy) / 5;
    if (m_Build.typeText) scoreTop = std::min(scoreTop, m_Build.typeText(f).y - score.cy);
    move(m_ScoreWindow, {(W - score.cx) / 2, std::max(0, scoreTop)});
    // A negative index means that the build has no switch button to place.
    if (m_nSwitch >= 0) {
      const CSize sw = size(SwitchButton());
      move(SwitchButton(), {(W - sw.cx) / 2, (H - sw.cy) / 2 + m_Build.switchButtonDy});
    }
    ::EndDeferWindowPos(dwp);
  }
  m_ptSwitchNotice = CPoint((W - m_Images->switchTips.GetWidth()) / 2, (H - m_Images->switchTips.GetHeight()) / 2 + 120);
  // Lets DrawTableView start painting; until then its positions would be unset.
  m_bLaidOut = true;
}

// ---- drawing -----------------------------------------------------------------------

void CGameClientView::DrawNumber(CDC* dc, std::int64_t value, int x, int y, bool withTimes) {
  // Paints the number from right to left, units first. The picture has 11 equal cells: cell 0 is
  // the times sign and digit d is in cell d + 1. Zero and negative values draw nothing.
  if (value <= 0) return;
  CPngImage& cells = m_Images->numberCard;
  const int cw = cells.GetWidth() / 11, ch = cells.GetHeight();
  int digits = 0;
  for (std::int64_t v = value; v > 0; v /= 10) ++digits;
  // Start of the rightmost cell, chosen so that the digits are centred on x. For 128 with cells 20
  // wide this is x + 30 - 20 = x + 10. With the times sign, that sign takes x + 10 and the digits
  // follow at x - 10, x - 30 and x - 50.
  int px = x + digits * cw / 2 - cw;
  const int py = y - ch / 2;
  if (withTimes) {
    cells.DrawImage(dc, px, py, cw, ch, 0, 0);
    px -= cw;
  }
  for (std::int64_t v = value; v > 0; v /= 10) {
    cells.DrawImage(dc, px, py, cw, ch, cw * static_cast<int>(v % 10 + 1), 0);
    px -= cw;
  }
}

void CGameClientView::DrawSeat(CDC* dc, WORD seat, const ViewFrame& f) {
  Images& im = *m_Images;
  const mahjong::SeatPanel panel{&im.userFrame, &im.trustee,
                                 {&im.timerBack, &im.timerDigits, &im.pointerUpDown, &im.pointerSide},
                                 m_ptFrame[seat], m_ptTrustee[seat]};
  // When the panel call returns false, the counters, flag and multiple of this seat are left out
  // too.
  if (!mahjong::DrawSeatPanel(*this, dc, seat, panel, m_cbTrustee[seat] == 1, m_wCurrentUser, CSize(f.W, f.H)))
    return;
  // Counters, flag and multiple appear once a banker is set.
  if (!IsSeat(m_wBankerUser)) return;
  char text[32];
  for (const CounterCell& cell : m_Build.counterCells) {
    const CPoint at = (cell.row == 1 ? m_ptCounter1[seat] : m_ptCounter2[seat]) + CPoint(cell.dx, 0);
    std::snprintf(text, sizeof(text), "%d", m_lCounter[cell.counter][seat]);
    DrawOutlinedText(dc, text, kWhite, kBlack, at.x, at.y);
  }
  mahjong::DrawSeatFlag(dc, im.userFlag, m_ptSeatFlag[seat], seat, m_wBankerUser);
  if (m_Build.multiples) {
    const std::int64_t multiple = GetMultiple(seat);
    if (multiple > 1) DrawNumber(dc, multiple, m_ptMultiple[seat].x, m_ptMultiple[seat].y, true);
  }
}

void CGameClientView::DrawActions(CDC* dc, const ViewFrame& f) {
  Images& im = *m_Images;
  const CPoint bases[4] = {{f.CX - 32, f.YB + 95},
                           {f.W - f.XB - 170, f.CY - 71},
                           {f.CX - 32, f.H - f.YB - 220},
                           {f.XB + 115, f.CY - 71}};
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const BYTE action = m_cbUserAction[seat];
    // A seat is drawn if it has an action or is the one whose tile is being shown.
    if (seat != m_wOutTileUser && action == 0) continue;
    const CPoint base = bases[seat];
    // An action takes precedence over the shown tile: the framed tile appears only while the seat
    // has no action. A seat with an action gets nothing once the animation has stopped.
    if (action == 0) {
      const CImageHandle frame(&im.lastFrame);
      im.lastFrame.AlphaDrawImage(dc, base.x, base.y, kMagenta);
      g_TileResource.m_HandStrip.DrawTile(dc, m_cbOutTile, base.x + 15, base.y + 13);
    } else if (m_cbActionRunning) {
      mahjong::DrawActionCell(dc, im.action, base + CPoint(54, 42), action, m_cbActionFrame);
    }
  }
}

void CGameClientView::DrawSwitchNotice(CDC* dc) {
  if (m_cbSwitchState != 1) return;
  Images& im = *m_Images;
  const CPoint n = m_ptSwitchNotice;
  if (m_cbSwitchCount > 0) {
    const CImageHandle digits(&im.switchDigits);
    const int dw = im.switchDigits.GetWidth() / 10, dh = im.switchDigits.GetHeight();
    // Tens, then units: 12 uses cells 1 and 2, and 7 is shown as 07. The second modulo keeps the
    // tens cell inside the ten-cell picture.
    im.switchDigits.AlphaDrawImage(dc, n.x + 185, n.y + 55, dw, dh, dw * (m_cbSwitchCount / 10 % 10), 0, kWhite);
    im.switchDigits.AlphaDrawImage(dc, n.x + 195, n.y + 55, dw, dh, dw * (m_cbSwitchCount % 10), 0, kWhite);
    im.switchTips.DrawImage(dc, n.x, n.y);
  } else {
    im.switchFailed.DrawImage(dc, n.x, n.y);
  }
}

void CGameClientView::DrawProgress(CDC* dc, int height) {
  CFont font;
  font.CreateFont(16, 10, 5, 0, 8, 0, 0, 0, 1, 0, 0, 0, 0, "宋体");
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  const std::vector<tagTaskItem>& tasks = GetTaskList();
  const int x = m_Images->userFrame.GetWidth() + 5;
  for (std::size_t j = 0; j < tasks.size(); ++j) {
    // The name is a fixed-size GBK field, so its size goes along to bound the read, and the text
    // becomes UTF-8 like the literals around it.
    const std::string name = textcodec::GbkFieldToUtf8(tasks[j].szTaskName, sizeof(tasks[j].szTaskName));
    char text[96];
    std::snprintf(text, sizeof(text), "%s：%d/%d", name.c_str(), tasks[j].wProgress, tasks[j].wGoal);
    // Lines stack upwards from the bottom edge: the first is at height - 25, the third at height -
    // 75.
    DrawOutlinedText(dc, text, kWhite, kBlack, x, height - 25 - 25 * static_cast<int>(j));
  }
  // The local font has to leave the DC before it is destroyed at the end of the method.
  dc->SelectObject(old);
}

void CGameClientView::DrawGameType(CDC* dc, const ViewFrame& f) {
  const bool type = m_dwGameType != 0 && m_cbTypeChosen == 1;
  // Needs either a chosen type or a pending choice, and also a position function from the build.
  // The function is tested here because it is called below.
  if ((!type && m_cbTypeChoicePending == 0) || m_Build.typeText == nullptr) return;
  CFont font;
  font.CreatePointFont(m_Build.typeFontPoints, "宋体", dc);
  CFont* old = dc->SelectObject(&font);
  const CPoint at = m_Build.typeText(f);
  if (type) DrawOutlinedText(dc, m_Build.TypeText(m_dwGameType), kWhite, kTypeOutline, at.x, at.y);
  if (m_cbTypeChoicePending != 0) DrawOutlinedText(dc, "请选择游戏类型", kWhite, kTypeOutline, at.x, at.y);
  dc->SelectObject(old);
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  // Drawn straight into the frame's back buffer: the kept background is the
  // one whole-view copy of a redraw.
  if (!m_bLaidOut) return;
  CDC* b = dc;
  b->SetBkMode(TRANSPARENT);
  Images& im = *m_Images;
  const ViewFrame f = Frame(width, height);

  // Background, and Lorrum's logo in the middle: stretched once per size
  // into a kept layer, copied on every repaint.
  if (!m_BackCacheDC.GetSafeHdc() || m_BackCacheSize != CSize(width, height)) {
    MakeLayer(m_BackCacheDC, m_BackCacheBitmap, m_hOldCacheBitmap, b, width, height);
    m_BackCacheSize = CSize(width, height);
    m_BackCacheDC.SetStretchBltMode(HALFTONE);
    const CImageHandle back(&im.back);
    im.back.StretchBlt(m_BackCacheDC.m_hDC, 0, 0, width, height, 0, 0, im.back.GetWidth(), im.back.GetHeight());
    // Painted into the kept layer, so the logo costs nothing on later repaints.
    if (m_Build.logo != 0) DrawViewImage(&m_BackCacheDC, im.logo, DRAW_MODE_CENTENT);
  }
  b->BitBlt(0, 0, width, height, &m_BackCacheDC, 0, 0, SRCCOPY);

  CFont fontA;
  fontA.CreatePointFont(100, "宋体", b);
  CFont* oldFont = b->SelectObject(&fontA);
  for (WORD seat = 0; seat < kViewSeats; ++seat) DrawSeat(b, seat, f);

  if (m_lBaseScore != 0 && IsSeat(m_wBankerUser)) mahjong::DrawBaseScore(b, m_lBaseScore, {f.CX - 20, 20});

  for (int seat = 0; seat < kViewSeats; ++seat) {
    m_TableTiles[seat].Draw(b);
    m_DiscardTiles[seat].Draw(b);
    for (CMeldTiles& meld : m_MeldTiles[seat]) meld.Draw(b);
  }
  // Later walls paint over earlier ones, so where they overlap the wall of seat 3 lies at the
  // bottom.
  for (int seat : {3, 0, 1, 2}) m_WallTiles[seat].Draw(b);
  for (COpponentHand& hand : m_OpponentHand) hand.Draw(b);
  m_HandControl.Draw(b);

  // Prompts, above the hand's tiles.
  for (const auto& [on, image] : {std::pair{m_cbChoosePrompt, &im.choose}, std::pair{m_cbWaitPrompt, &im.wait}}) {
    if (on == 0) continue;
    const CImageHandle handle(image);
    // Keeps the prompt 2 pixels above the hand and no lower than height - 145. With a height of
    // 768, a hand top of 640 and a 40-pixel picture, the choice is between 623 and 598, and 598
    // wins.
    const int y = std::min(height - 145, m_HandControl.m_nTop - image->GetHeight() - 2);
    image->AlphaDrawImage(b, (width - image->GetWidth()) / 2, y, kMagenta);
  }
  // Ready bars, centred on their points.
  for (int seat = 0; seat < kViewSeats; ++seat) {
    if (m_cbListen[seat] != 1) continue;
    // Even seats are top and bottom and take the horizontal bar; odd seats are at the sides and
    // take the vertical one.
    CSkinImage& bar = seat % 2 == 0 ? im.readyH : im.readyV;
    const CImageHandle handle(&bar);
    bar.AlphaDrawImage(b, m_ptReadyBar[seat].x - bar.GetWidth() / 2, m_ptReadyBar[seat].y - bar.GetHeight() / 2, kMagenta);
  }
  DrawActions(b, f);
  if (IsSeat(m_wArrowUser)) {
    // The picture is a row of kArrowFrames equal frames, and the current one is cut out by its x
    // offset. The arrow follows the last discard of its seat.
    const int fw = im.disc.GetWidth() / kArrowFrames, fh = im.disc.GetHeight();
    CPoint p;
    m_DiscardTiles[m_wArrowUser].GetLastTilePos(p);
    im.disc.DrawImage(b, p.x, p.y, fw, fh, fw * m_cbArrowFrame, 0);
  }

  // The build chooses the stacking: either the type line goes under the switch notice and the
  // progress text, or it is painted last, above them.
  if (m_Build.typeBeforeSwitch) DrawGameType(b, f);
  DrawSwitchNotice(b);
  DrawProgress(b, height);
  if (!m_Build.typeBeforeSwitch) DrawGameType(b, f);

  // fontA is local, so the DC must get its former font back before the method ends.
  b->SelectObject(oldFont);
}

}  // namespace keswin
