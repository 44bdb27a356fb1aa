/*
 * Paints a four-seat mahjong table and turns clicks on it into messages for the main window. The
 * setters store what the table shows and ask for a repaint; DrawTableView reads that stored state
 * and paints it from back to front. OnCreate makes the child windows, LayoutTableView works out
 * each position from the view's size, and drawing does nothing until a layout has run. Timer ticks
 * step the action badges, which DrawActions shares with the centre discard. ResetTableView puts
 * the state, the child windows and the displays back to an empty table.
 */
#include "nesbet/app/GameClientView.h"

#include <algorithm>

#include "common/ui/WindowHelp.h"
#include "mahjong/view/SeatPanel.h"

namespace nesbet {

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// A COLORREF holds its bytes as blue, green, red, so this is red 254, green 247, blue 137: a pale
// yellow.
constexpr COLORREF kPanelText = 0x89F7FE;
constexpr UINT kCellFormat = 0x8025;  // single line, centred both ways, end ellipsis
constexpr UINT kStartBitmap = 164;
constexpr UINT kSeaTakeBitmap = 182;
constexpr UINT kSeaDeclineBitmap = 183;
constexpr UINT kScoreShowBitmap = 256;
constexpr UINT kScoreHideBitmap = 255;

// WORD is unsigned, so one comparison covers the range, and kNoSeat (0xFFFF) fails it like every
// other value above 3.
bool IsSeat(WORD seat) { return seat < kViewSeats; }

}  // namespace

// The header only declares this type, so code that needs it complete, such as the unique_ptr's
// deletion in the destructor, has to stay below this definition.
struct CGameClientView::Images {
  CSkinImage back, logo, choose, wait, seaBottom, unused1680, lastFrame, scorePanel;
  CSkinImage timerBack, timerDigits, pointerUpDown, pointerSide;
  CSkinImage loaded[9];  // 179, 249, 248, 281-286: loaded, never drawn
  CPngImage userFrame, userFlag, trustee, action;
};

// The displays take their pictures and steps from kNesbetTiles. Skin images get only a resource id
// and module here, and the drawing code opens a CImageHandle on a picture before it asks for its
// size; the PNG images are loaded at once.
CGameClientView::CGameClientView()
    : CGameFrameView(true, 16, nullptr),
      m_WallTiles(mahjong::MakeDisplays<CWallTiles, kViewSeats>(kNesbetTiles)),
      m_OpponentHand(mahjong::MakeDisplays<COpponentHand, 3>(kNesbetTiles)),
      m_TableTiles(mahjong::MakeDisplays<CTableTiles, kViewSeats>(kNesbetTiles)),
      m_MeldTiles{{mahjong::MakeDisplays<CMeldTiles, 4>(kNesbetTiles), mahjong::MakeDisplays<CMeldTiles, 4>(kNesbetTiles),
                   mahjong::MakeDisplays<CMeldTiles, 4>(kNesbetTiles), mahjong::MakeDisplays<CMeldTiles, 4>(kNesbetTiles)}},
      m_DiscardTiles(mahjong::MakeDisplays<CDiscardTiles, kViewSeats>(kNesbetTiles)),
      m_HandControl(kNesbetTiles),
      m_ClaimWindow(kNesbetTiles),
      m_Images(std::make_unique<Images>()) {
  m_HandControl.SetDisplayFaces(true);
  const HINSTANCE module = AfxGetInstanceHandle();
  Images& im = *m_Images;
  const struct {
    CSkinImage* image;
    UINT id;
  } bitmaps[] = {{&im.back, 147},         {&im.logo, 146},          {&im.choose, 165},
                 {&im.wait, 178},         {&im.seaBottom, 1850},    {&im.unused1680, 1680},
                 {&im.lastFrame, 169},    {&im.scorePanel, 254},    {&im.timerBack, 1101},
                 {&im.timerDigits, 1102}, {&im.pointerUpDown, 1104}, {&im.pointerSide, 1103}};
  for (const auto& b : bitmaps) b.image->SetLoadInfo(b.id, module);
  // The loop's length comes from this list but it writes into Images::loaded, which has nine
  // places. A tenth id needs a tenth image there as well.
  const UINT loaded[] = {179, 249, 248, 281, 282, 283, 284, 285, 286};
  for (std::size_t i = 0; i < std::size(loaded); ++i) im.loaded[i].SetLoadInfo(loaded[i], module);
  im.userFrame.LoadImage(module, "USER_FRAME");
  im.userFlag.LoadImage(module, "USER_FLAG");
  im.trustee.LoadImage(module, "TRUSTEE");
  im.action.LoadImage(module, "ActionAni");
}

// Members are destroyed in reverse order, which would delete m_BackBitmap while m_BackDC still has
// it selected, so the layer is taken apart by hand first.
CGameClientView::~CGameClientView() { ReleaseBackLayer(); }

// The DC gets its first bitmap back, then both go.
void CGameClientView::ReleaseBackLayer() {
  // GDI does not delete a bitmap that is selected into a DC, hence the order. Before the first
  // drawing there is no DC and this part is skipped.
  if (m_BackDC.GetSafeHdc()) {
    ::SelectObject(m_BackDC.m_hDC, m_hOldBack);
    m_BackDC.DeleteDC();
  }
  m_hOldBack = nullptr;
  m_BackBitmap.DeleteObject();
}

// The array has no place for seat 2, so its index is not a seat number: index 2 is the left hand,
// seat 3, as LayoutTableView places it.
COpponentHand* CGameClientView::OpponentOf(WORD seat) { return mahjong::OpponentAt(m_OpponentHand, seat); }

// ---- window ----------------------------------------------------------------------

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 from WM_CREATE makes Windows destroy the window, so a failure in the base class
  // stops here before any child is made.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  mahjong::TurnToSeats(m_WallTiles, m_TableTiles, m_DiscardTiles, m_MeldTiles, m_OpponentHand);

  const HINSTANCE module = AfxGetInstanceHandle();
  // The children start with an empty rectangle, and LayoutTableView moves them with SWP_NOSIZE, so
  // it sets their position but never their size.
  const CRect empty;
  m_ClaimWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, empty, this, IDC_CLAIM);
  m_ScoreWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, empty, this, CScoreWindow::kId);
  // Without WS_VISIBLE the first four buttons start hidden. The trustee button is in view from the
  // start but takes no clicks until it is enabled.
  const struct {
    CSkinButton* button;
    UINT id, bitmap;
    DWORD style;
  } buttons[] = {{&m_btStart, IDC_START, kStartBitmap, WS_CHILD},
                 {&m_btSeaTake, IDC_SEA_TAKE, kSeaTakeBitmap, WS_CHILD},
                 {&m_btSeaDecline, IDC_SEA_DECLINE, kSeaDeclineBitmap, WS_CHILD},
                 {&m_btScorePanel, IDC_SCORE_PANEL, kScoreShowBitmap, WS_CHILD},
                 {&m_btTrustee, IDC_TRUSTEE, kTrusteeOffImage, WS_CHILD | WS_VISIBLE | WS_DISABLED}};
  for (const auto& b : buttons) {
    b.button->Create(nullptr, b.style, empty, this, b.id);
    b.button->SetButtonImage(b.bitmap, module, false);
  }
  // These two must name the pictures the loop has just set. ChangePicture skips a bitmap equal to
  // the remembered one, so a wrong value here would leave an old picture standing.
  m_nScorePicture = kScoreShowBitmap;
  m_nTrusteePicture = kTrusteeOffImage;
  return 0;
}

// The high word of wp is the notification code and the low word the control's id. The five buttons
// are dealt with here and return TRUE; everything else goes on to the base class. Only the score
// panel's button acts inside the view.
BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) == BN_CLICKED) {
    switch (LOWORD(wp)) {
      case IDC_START: common::SendToMainWindow(IDM_START, 0, 0); return TRUE;
      case IDC_SEA_TAKE: common::SendToMainWindow(IDM_SEA_BOTTOM, 0, 0); return TRUE;
      case IDC_SEA_DECLINE: common::SendToMainWindow(IDM_SEA_BOTTOM, 1, 1); return TRUE;
      case IDC_SCORE_PANEL: ToggleScorePanel(); return TRUE;
      case IDC_TRUSTEE: common::SendToMainWindow(IDM_TRUSTEE, 0, 0); return TRUE;
      default: break;
    }
  }
  return CGameFrameView::OnCommand(wp, lp);
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  CGameFrameView::OnLButtonDown(flags, point);
  // Tile 0 means that no tile is hovered, so the click falls through to the window drag below.
  if (const BYTE tile = m_HandControl.GetHoverTile(); tile != 0) {
    // Posted rather than sent, so this handler has returned before the main window acts on the
    // discard and changes the hand.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(IDM_OUT_CARD, tile, tile);
    return;
  }
  CWnd* parent = GetParent();
  if (parent == nullptr || ::GetSystemMetrics(SM_CXSCREEN) <= 800) return;
  // WM_NCLBUTTONDOWN carries screen coordinates, while the click arrives in the view's own.
  CPoint screen = point;
  ClientToScreen(&screen);
  ++m_nDrags;
  // With HTCAPTION the parent takes the press as one on its title bar, and Windows starts its
  // normal window move.
  parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

// Windows sends this as the mouse moves, so the hover is refreshed here and OnLButtonDown reads it
// without updating it. A repaint is asked for only when the hover changed, and TRUE over a tile
// keeps the base class from setting another cursor.
BOOL CGameClientView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  bool changed = false;
  const bool over = m_HandControl.UpdateHover(p.x, p.y, changed);
  if (changed) Redraw();
  if (over) return TRUE;
  return CGameFrameView::OnSetCursor(wnd, hitTest, message);
}

// One tick steps the badges and repaints, and DrawActions then uses the new m_cbActionFrame. Other
// timers belong to the base class.
void CGameClientView::OnTimer(UINT_PTR id) {
  if (id != IDT_ACTION) return CGameFrameView::OnTimer(id);
  StepActionAnimation(*this);
  Redraw();
}

// ---- setters -----------------------------------------------------------------------

void CGameClientView::SetBaseScore(std::int64_t score) {
  // Zero hides the score, and DrawTableView also needs a banker seat below 4. A score set before
  // the banker is known therefore appears once SetBankerUser repaints.
  if (score == m_lBaseScore) return;
  m_lBaseScore = score;
  Redraw();
}

void CGameClientView::SetBankerUser(WORD seat) {
  if (seat == m_wBankerUser) return;
  m_wBankerUser = seat;
  Redraw();
}

void CGameClientView::SetCurrentUser(WORD seat) {
  if (seat == m_wCurrentUser) return;
  m_wCurrentUser = seat;
  Redraw();
}

// Both flags are stored as 0 or 1 and compared together, so a change of either or both costs one
// repaint.
void CGameClientView::SetPromptFlags(bool choose, bool wait) {
  const BYTE c = choose ? 1 : 0, w = wait ? 1 : 0;
  if (c == m_cbChoosePrompt && w == m_cbWaitPrompt) return;
  m_cbChoosePrompt = c;
  m_cbWaitPrompt = w;
  Redraw();
}

// Switches the prompt picture only; the take and decline buttons are shown separately by
// ShowSeaBottomButtons.
void CGameClientView::SetSeaBottomPrompt(bool on) {
  const BYTE flag = on ? 1 : 0;
  if (flag == m_cbSeaBottomPrompt) return;
  m_cbSeaBottomPrompt = flag;
  Redraw();
}

// Passing kNoSeat takes the centre discard away, because DrawActions then finds no seat equal to
// m_wOutCardUser.
void CGameClientView::SetOutCardInfo(WORD seat, BYTE tile) {
  m_wOutCardUser = seat;
  m_cbOutCard = tile;
  Redraw();
}

void CGameClientView::SetListenFlag(WORD seat, BYTE flag) {
  if (IsSeat(seat)) {
    m_cbListen[seat] = flag;
    // 0x20 is the listenAction code of kNesbetTiles. It is written directly, not through
    // SetSeatAction, so the running flag and frame number keep their values.
    m_cbUserAction[seat] = 0x20;
  } else {
    std::fill(std::begin(m_cbListen), std::end(m_cbListen), 0);
  }
  m_cbLastListen = flag;
  Redraw();
}

// DrawSeat tests for exactly 1, so the flag is stored as 0 or 1. The button's picture is separate
// and changes through SetTrusteePicture.
void CGameClientView::SetTrusteeFlag(WORD seat, bool on) {
  if (!IsSeat(seat)) return;
  const BYTE flag = on ? 1 : 0;
  if (m_cbTrustee[seat] == flag) return;
  m_cbTrustee[seat] = flag;
  Redraw();
}

void CGameClientView::SetUserAction(WORD seat, BYTE action) {
  SetSeatAction(*this, seat, action);
  Redraw();
}

// Keeps the pointer, not a copy: the entry must live until it is replaced or ResetTableView drops
// it, and changes made to it show at the next paint. A null entry removes the seat's row. No
// repaint is asked for here.
bool CGameClientView::SetHistoryScore(WORD seat, const tagHistoryScore* entry) {
  if (!IsSeat(seat)) return false;
  m_pHistory[seat] = entry;
  return true;
}

// Without a button window nothing happens and `shown` keeps its value, so a later call with the
// same bitmap still loads it.
void CGameClientView::ChangePicture(CSkinButton& button, UINT& shown, UINT bitmap) {
  if (bitmap == shown || !button.GetSafeHwnd()) return;
  button.SetButtonImage(bitmap, AfxGetInstanceHandle(), false);
  shown = bitmap;
}

void CGameClientView::SetTrusteePicture(bool on) {
  ChangePicture(m_btTrustee, m_nTrusteePicture, on ? kTrusteeOnImage : kTrusteeOffImage);
}

void CGameClientView::ToggleScorePanel() {
  // The flag flips first because the picture follows the new state: from 0 it becomes 1 and the
  // button shows 255, and the next click brings back 0 and 256.
  m_cbShowScore = m_cbShowScore ? 0 : 1;
  ChangePicture(m_btScorePanel, m_nScorePicture, m_cbShowScore ? kScoreHideBitmap : kScoreShowBitmap);
  Redraw();
}

void CGameClientView::ShowSeaBottomButtons(bool show) {
  if (!GetSafeHwnd()) return;
  const int command = show ? SW_SHOW : SW_HIDE;
  for (CSkinButton* button : {&m_btSeaTake, &m_btSeaDecline}) {
    button->ShowWindow(command);
    button->EnableWindow(show);
  }
}

// ---- reset and layout ----------------------------------------------------------------

void CGameClientView::ResetTableView() {
  // Clears the stored state, then the child windows, then the tile displays. It does not call
  // Redraw itself.
  m_cbChoosePrompt = m_cbWaitPrompt = m_cbSeaBottomPrompt = m_cbShowScore = m_cbLastListen = 0;
  std::fill(std::begin(m_cbListen), std::end(m_cbListen), 0);
  std::fill(std::begin(m_cbTrustee), std::end(m_cbTrustee), 0);
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
  std::fill(std::begin(m_pHistory), std::end(m_pHistory), nullptr);
  m_lBaseScore = 0;
  m_wBankerUser = m_wCurrentUser = m_wOutCardUser = kNoSeat;
  m_cbOutCard = 0;
  m_cbActionRunning = m_cbActionFrame = 0;
  // The state above can be reset before the window exists; the buttons, child windows and timer
  // need a handle.
  if (GetSafeHwnd()) {
    for (CSkinButton* button : {&m_btStart, &m_btSeaTake, &m_btSeaDecline, &m_btScorePanel})
      button->ShowWindow(SW_HIDE);
    // Must go with m_cbShowScore = 0 above, or the button would offer to hide a panel that is
    // already gone.
    ChangePicture(m_btScorePanel, m_nScorePicture, kScoreShowBitmap);
    m_btTrustee.EnableWindow(FALSE);
    m_ClaimWindow.ShowWindow(SW_HIDE);
    m_ScoreWindow.ShowWindow(SW_HIDE);
    KillTimer(IDT_ACTION);
  }
  m_HandControl.m_cbSelectable = 0;
  m_HandControl.SetDisplayFaces(false);
  m_HandControl.SetHandTiles(nullptr, 0, 0);
  mahjong::EmptyDisplays(m_WallTiles, m_TableTiles, m_DiscardTiles, m_MeldTiles, m_OpponentHand);
}

// Each table of points is indexed by view seat and measured from the edges or the centre. For 1024
// by 768, w2 is 512 and h2 is 384, and the seat frames land in the corners, clockwise from the top
// right: (861, 0), (861, 703), (0, 703), (0, 0).
void CGameClientView::LayoutTableView(int width, int height) {
  const int W = width, H = height, w2 = W / 2, h2 = H / 2;
  const int XB = m_nXBorder, YB = m_nYBorder, XF = m_nXFace, YF = m_nYFace, XT = m_nXTimer, YT = m_nYTimer;

  // The frame's seat points.
  const CPoint names[4] = {{W - 76, 7}, {W - 76, H - 58}, {90, H - 58}, {90, 7}};
  const CPoint faces[4] = {{W - 160, YB}, {W - 160, H - 65}, {3, H - 65}, {3, YB}};
  const CPoint readies[4] = {
      {W - XT - 153, YB + 30}, {W - XF - 173, H - YT + 10}, {XT + 153, H - YT + 10}, {XT + 153, YB + 30}};
  const CPoint timers[4] = {{w2 - XT - XF - 2, YB + 10},
                            {W - XB - XF + 5, h2 - YF - YT - 27},
                            {w2 - XF / 2 - XT - 2, H - YT - YB + 32},
                            {XB + 22, h2 - YF - YT - 27}};
  // The view's own points.
  const CPoint frames[4] = {{W - 163, 0}, {W - 163, H - 65}, {0, H - 65}, {0, 0}};
  const CPoint flags[4] = {{W - 52, 42}, {W - 52, H - 22}, {XB + 110, H - YB - 22}, {XB + 110, YB + 42}};
  const CPoint trustees[4] = {{W - 35, 70}, {W - 35, H - 105}, {5, H - 105}, {5, 70}};
  for (int seat = 0; seat < kViewSeats; ++seat) {
    NamePoint[seat] = names[seat];
    FacePoint[seat] = faces[seat];
    ReadyPoint[seat] = readies[seat];
    TimerPoint[seat] = timers[seat];
    m_ptFrame[seat] = frames[seat];
    m_ptSeatFlag[seat] = flags[seat];
    m_ptTrustee[seat] = trustees[seat];
  }

  auto place = [](auto& display, CPoint p) {
    display.m_nXPos = p.x;
    display.m_nYPos = p.y;
  };
  // Measured from the centre, so the wall keeps its shape at any size; at 1024 by 768 the top wall
  // starts at (323, 172).
  const CPoint walls[4] = {{w2 - 189, h2 - 212}, {w2 + 219, h2 - 192}, {w2 - 305, h2 + 144}, {w2 - 256, h2 - 304}};
  const CPoint laidOpen[4] = {{w2 - 170, YF + 60}, {W - XF - 80, h2 - 240}, {w2 + 180, H - 140}, {XF + 50, h2 + 200}};
  const CPoint discards[4] = {{w2 + 137, h2 - 150}, {w2 + 165, h2 + 97}, {w2 - 171, h2 + 86}, {w2 - 208, h2 - 145}};
  // Meld 1 of each seat and the step to the next one.
  const CPoint meld1[4] = {{w2 + 182, YF + 60}, {W - XF - 80, h2 + 125}, {w2 - 205, H - 137}, {XF + 50, h2 - 210}};
  // Melds run along their seat's edge. At width 1024 the top seat's stand at x 694, 594, 494 and
  // 394, while the bottom seat's go the other way, at 307, 407, 507 and 607.
  const CPoint meldStep[4] = {{-100, 0}, {0, -95}, {100, 0}, {0, 100}};
  for (int seat = 0; seat < kViewSeats; ++seat) {
    place(m_WallTiles[seat], walls[seat]);
    place(m_TableTiles[seat], laidOpen[seat]);
    place(m_DiscardTiles[seat], discards[seat]);
    for (int i = 0; i < 4; ++i)
      place(m_MeldTiles[seat][i], meld1[seat] + CPoint(meldStep[seat].x * i, meldStep[seat].y * i));
  }
  place(m_OpponentHand[0], {w2 - 200, YF + 57});
  place(m_OpponentHand[1], {W - XF - 69, h2 - 275});
  // The same point as laidOpen[3], so the left seat's laid-open tiles take the place of its
  // concealed hand.
  place(m_OpponentHand[2], {XF + 50, h2 + 200});
  m_HandControl.SetBenchmarkPos(w2 + 20, H - 85, 1, 2);
  m_ClaimWindow.SetBenchmarkPos(w2 + 298, H - YB - 165);

  // A layout before OnCreate sets only the points and display positions. The windows need a
  // handle, and their current sizes are measured to centre them.
  if (GetSafeHwnd()) {
    auto size = [](CWnd& wnd) {
      CRect rc;
      // The rectangle is in screen coordinates, which does not matter because only its size is
      // used.
      wnd.GetWindowRect(&rc);
      return rc.Size();
    };
    const UINT flagsNoSize = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    auto move = [&](CWnd& wnd, CPoint p) { wnd.SetWindowPos(nullptr, p.x, p.y, 0, 0, flagsNoSize); };
    const CSize start = size(m_btStart), trustee = size(m_btTrustee), take = size(m_btSeaTake),
                decline = size(m_btSeaDecline), panelButton = size(m_btScorePanel), score = size(m_ScoreWindow);
    move(m_btStart, {(W - start.cx) / 2, H - YB - 63});
    move(m_btTrustee, {w2 - trustee.cx / 2, H - YB - trustee.cy});
    // Above the hand's tiles where those reach their places.
    const int seaTop = std::min(H - 105, H - 85 - kNesbetTiles.hand.height - take.cy - 4);
    // The tiles are 78 high, so with H = 768 and a button 30 high seaTop is min(663, 571) = 571.
    // The pair stands 50 pixels either side of the middle.
    move(m_btSeaTake, {(W - take.cx) / 2 - 50, seaTop});
    move(m_btSeaDecline, {(W - decline.cx) / 2 + 50, seaTop});
    const CImageHandle panel(&m_Images->scorePanel);
    // Centres the button over the score panel, whose right edge DrawScorePanel keeps 40 from the
    // view's. With W = 1024, a panel 200 wide and a button 40 wide, the panel spans 784 to 984 and
    // the button 864 to 904, both centred on 884. The two 40s must change together.
    move(m_btScorePanel, {W - (m_Images->scorePanel.GetWidth() + panelButton.cx) / 2 - 40, 20});
    move(m_ScoreWindow, {(W - score.cx) / 2, (H - score.cy) / 2 - 30});
  }
  m_bLaidOut = true;
}

// ---- drawing -----------------------------------------------------------------------

void CGameClientView::DrawSeat(CDC* dc, WORD seat, int width, int height) {
  Images& im = *m_Images;
  const mahjong::SeatPanel panel{&im.userFrame, &im.trustee,
                                 {&im.timerBack, &im.timerDigits, &im.pointerUpDown, &im.pointerSide},
                                 m_ptFrame[seat], m_ptTrustee[seat]};
  // The banker flag is drawn only when DrawSeatPanel returns true for the seat.
  if (mahjong::DrawSeatPanel(*this, dc, seat, panel, m_cbTrustee[seat] == 1, m_wCurrentUser, CSize(width, height)))
    mahjong::DrawSeatFlag(dc, im.userFlag, m_ptSeatFlag[seat], seat, m_wBankerUser);
}

// The action badges while they run; at a seat without a badge, the centre
// discard on its frame cell.
void CGameClientView::DrawActions(CDC* dc, int width, int height) {
  Images& im = *m_Images;
  // In the side seats' bases below, 69 and 50 repeat the offsets LayoutTableView gives the side
  // hands. Moving those hands means changing both places.
  const int w2 = width / 2, h2 = height / 2;
  // The side seats' frames stand clear of their concealed hands.
  const CPoint bases[4] = {{w2 - 32, m_nYBorder + 95},
                           {std::min(width - m_nXBorder - 170, width - m_nXFace - 69 - 4 - 65), h2 - 71},
                           {w2 - 32, height - 235},
                           {std::max(m_nXBorder + 95, m_nXFace + 50 + 21 + 4), h2 - 71}};
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const BYTE action = m_cbUserAction[seat];
    const CPoint base = bases[seat];
    // Any stored action keeps the centre discard from this seat, even while the animation is
    // stopped and no badge is drawn.
    if (action != 0) {
      if (m_cbActionRunning) mahjong::DrawActionCell(dc, im.action, base + CPoint(54, 42), action, m_cbActionFrame);
    } else if (seat == m_wOutCardUser) {
      const CImageHandle frame(&im.lastFrame);
      // The picture holds four cells side by side, one for each seat: at 260 wide a cell is 65,
      // and seat 3's starts at 195. The tile goes on after the frame so that it lies on top.
      const int cw = im.lastFrame.GetWidth() / 4, ch = im.lastFrame.GetHeight();
      im.lastFrame.AlphaDrawImage(dc, base.x, base.y, cw, ch, cw * seat, 0, kMagenta);
      mahjong::g_TileResource.m_OwnStrip.DrawTile(dc, m_cbOutCard, base.x + 18, base.y + 15);
    }
  }
}

// The panel's rows: seats with a user and a history entry, 19 pixels apart.
void CGameClientView::DrawScorePanel(CDC* dc, int width) {
  Images& im = *m_Images;
  const CImageHandle handle(&im.scorePanel);
  const int x = width - im.scorePanel.GetWidth() - 40;
  im.scorePanel.AlphaDrawImage(dc, x, 47, kMagenta);
  dc->SetTextColor(kPanelText);
  int y = 87;
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const tagUserData* user = GetUserInfo(seat);
    const tagHistoryScore* entry = m_pHistory[seat];
    // y moves on only after a drawn row, so skipped seats leave no gap: with entries for seats 0
    // and 2 alone, the rows end at 87 and 106.
    if (user == nullptr || entry == nullptr) continue;
    // 71 is the width of the name cell below, from 2 to 73.
    const CString name(mahjong::SeatName(dc, *user, 71).c_str());
    CString last, total;
    last.Format("%lld", static_cast<long long>(entry->lLastScore));
    total.Format("%lld", static_cast<long long>(entry->lTotalScore));
    const struct {
      const CString* text;
      int left, right;
    } cells[] = {{&name, 2, 73}, {&last, 74, 127}, {&total, 128, 197}};
    for (const auto& cell : cells) {
      CRect box(x + cell.left, y - 18, x + cell.right, y);
      dc->DrawText(*cell.text, cell.text->GetLength(), &box, kCellFormat);
    }
    y += 19;
  }
}

// Later drawing covers earlier, so the order here is the stacking order: background, seat panels,
// tiles, prompts, badges, then the score panel on top.
void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  if (!m_bLaidOut) return;
  Images& im = *m_Images;
  dc->SetBkMode(TRANSPARENT);
  // The stretched background and the emblem, made once per size and kept.
  if (!m_BackDC.GetSafeHdc() || m_BackSize != CSize(width, height)) {
    ReleaseBackLayer();
    m_BackDC.CreateCompatibleDC(dc);
    // Made from dc, not from m_BackDC: a new memory DC holds a monochrome bitmap, and one made
    // compatible with it would have no colours.
    m_BackBitmap.CreateCompatibleBitmap(dc, width, height);
    m_hOldBack = ::SelectObject(m_BackDC.m_hDC, m_BackBitmap.m_hObject);
    m_BackSize = CSize(width, height);
    m_BackDC.SetStretchBltMode(HALFTONE);
    const CImageHandle back(&im.back);
    im.back.StretchBlt(m_BackDC.m_hDC, 0, 0, width, height, 0, 0, im.back.GetWidth(), im.back.GetHeight());
    DrawViewImage(&m_BackDC, im.logo, DRAW_MODE_CENTENT);
  }
  // Covers the whole view, so nothing of the previous frame has to be erased.
  dc->BitBlt(0, 0, width, height, &m_BackDC, 0, 0, SRCCOPY);

  CFont font;
  // The size is in tenths of a point, so 100 is 10 points.
  font.CreatePointFont(100, "宋体", dc);
  CFont* oldFont = dc->SelectObject(&font);
  for (WORD seat = 0; seat < kViewSeats; ++seat) DrawSeat(dc, seat, width, height);
  if (m_lBaseScore != 0 && IsSeat(m_wBankerUser)) mahjong::DrawBaseScore(dc, m_lBaseScore, {width / 2 - 20, 20});

  for (int seat = 0; seat < kViewSeats; ++seat) {
    m_TableTiles[seat].Draw(dc);
    m_DiscardTiles[seat].Draw(dc);
    for (CMeldTiles& meld : m_MeldTiles[seat]) meld.Draw(dc);
  }
  // The bottom wall comes last, so it lies over its neighbours where they overlap.
  for (int seat : {3, 0, 1, 2}) m_WallTiles[seat].Draw(dc);
  for (COpponentHand& hand : m_OpponentHand) hand.Draw(dc);
  m_HandControl.Draw(dc);

  if (m_cbChoosePrompt != 0) {
    // Above the hand's tiles, where they reach higher than the prompt's place.
    const CImageHandle handle(&im.choose);
    // At height 768 the usual top is 588. With the hand's top at 600 and a prompt 40 high, the
    // other limit is 558, which wins and leaves 2 pixels free above the tiles.
    const int y = std::min(height - 180, m_HandControl.m_nTop - im.choose.GetHeight() - 2);
    im.choose.AlphaDrawImage(dc, (width - im.choose.GetWidth()) / 2, y, kMagenta);
  }
  if (m_cbSeaBottomPrompt != 0) {
    // Above the take and decline buttons, clear of the clock in the middle.
    const CImageHandle handle(&im.seaBottom);
    CRect take;
    m_btSeaTake.GetWindowRect(&take);
    ScreenToClient(&take);
    // After the conversion take.top is in the view's coordinates: a button at 571 and a picture 30
    // high give 537. Without a button window the prompt goes to half height.
    const int y = m_btSeaTake.GetSafeHwnd() ? int(take.top) - im.seaBottom.GetHeight() - 4 : height / 2;
    im.seaBottom.AlphaDrawImage(dc, (width - im.seaBottom.GetWidth()) / 2, y, kMagenta);
  }
  DrawActions(dc, width, height);
  if (m_cbShowScore != 0) DrawScorePanel(dc, width);
  // The font is local, so it has to leave the DC before it is destroyed at the end of this method.
  dc->SelectObject(oldFont);
}

}  // namespace nesbet
