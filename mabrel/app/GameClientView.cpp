/*
 * Paints the mahjong table for four view seats and passes the player's clicks on to the main
 * window. Setters store what is to be seen, as seats, flags and tiles, and ask for a repaint where
 * a change must show; LayoutTableView turns the client size into positions, and DrawTableView
 * paints from that stored state, background first and prompts late. Two timers step the claim
 * animation and the mark on the last discard, while the dice advance with the repaints themselves.
 * Seats are view seats, 0 top, 1 right, 2 bottom and 3 left, so chairs must be converted before
 * they reach a setter.
 */
#include "mabrel/app/GameClientView.h"

#include "mahjong/view/SeatPanel.h"

#include <string>

#include "common/client/TableSeats.h"
#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "mabrel/controls/ControlMessages.h"
#include "mabrel/protocol/Protocol.h"
#include "win/surface.h"

namespace mabrel {

// The table background, kept ready in an off-screen surface with a device context on it. The
// destructor detaches the handle before deleting it, so CDC's own destructor does not delete it
// again, and the context is gone before the surface it draws on.
struct CGameClientView::BackCache {
  BackCache(int w, int h) : surface(w, h), size(w, h) { dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr)); }
  ~BackCache() { ::DeleteDC(dc.Detach()); }
  gdi::Surface surface;
  CDC dc;
  CSize size;
};

namespace {

// The colour treated as transparent in the prompts and the discard's backing.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Width and height 0 without LR_DEFAULTSIZE load the resource at its own size; LR_CREATEDIBSECTION
// keeps the bitmap's own colour format instead of converting it to the display's.
void LoadBitmap(CSkinImage& image, UINT id) {
  image.Attach(static_cast<HBITMAP>(
      ::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

// The colour of one pixel of a bitmap.
COLORREF PixelOf(CSkinImage& image, int x, int y) {
  // An image that is not loaded, or a point past its right or lower edge, gives magenta; x and y
  // must not be negative.
  if (image.IsNull() || x >= image.GetWidth() || y >= image.GetHeight()) return kMagenta;
  HDC dc = ::CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one context at a time, so the old object goes back before
  // the context is deleted and the image can be drawn again.
  HGDIOBJ old = ::SelectObject(dc, static_cast<HBITMAP>(image));
  const COLORREF c = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return c;
}

}  // namespace

// Three opponent hands suffice for four seats because the player's own tiles, at seat 2, are shown
// by the hand control.
CGameClientView::CGameClientView()
    : CGameFrameView(true, 16, nullptr),
      m_WallTiles(MakeDisplays<CWallTiles, kViewSeats>(kMabrelTiles)),
      m_OpponentHand(MakeDisplays<COpponentHand, 3>(kMabrelTiles)),
      m_TableTiles(MakeDisplays<CTableTiles, kViewSeats>(kMabrelTiles)),
      m_DiscardTiles(MakeDisplays<CDiscardTiles, kViewSeats>(kMabrelTiles)),
      m_MeldTiles{MakeDisplays<CMeldTiles, 4>(kMabrelTiles), MakeDisplays<CMeldTiles, 4>(kMabrelTiles),
                  MakeDisplays<CMeldTiles, 4>(kMabrelTiles), MakeDisplays<CMeldTiles, 4>(kMabrelTiles)},
      m_HandControl(kMabrelTiles),
      m_ClaimWindow(kMabrelTiles) {
  TurnToSeats(m_WallTiles, m_TableTiles, m_DiscardTiles, m_MeldTiles, m_OpponentHand);
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBack.LoadImage(module, "VIEW_BACK");
  m_ImageCenter.LoadImage(module, "VIEW_CENTER");
  m_ImageUserFrame.LoadImage(module, "USER_FRAME");
  m_ImageUserFlag.LoadImage(module, "USER_FLAG");
  m_ImageAction.LoadImage(module, "ActionAni");
  m_ImageMark.LoadImage(module, "DISC");
  m_ImageArrow.LoadImage(module, "ARROW");
  LoadBitmap(m_ImageWait, 178);
  LoadBitmap(m_ImageDiscardPrompt, 165);
  LoadBitmap(m_ImageOutBack, 169);
  LoadBitmap(m_ImageNoWinner, 1680);
  LoadBitmap(m_ImageSeaBottom, 1850);
  LoadBitmap(m_ImageDice, 209);
}

// The video manager is a shared instance that holds pointers to this view's panels, so they must
// be withdrawn before the panels are destroyed. A slot that by now points to another control is
// left alone.
CGameClientView::~CGameClientView() {
  m_pBackCache.reset();
  auto* manager = camstrip::CVideoServiceManager::GetInstance();
  for (WORD s = 0; s < kViewSeats; ++s)
    if (manager->GetControl(s) == &m_Video[s]) manager->SetVideoServiceControl(s, nullptr);
}

COpponentHand* CGameClientView::OpponentOf(WORD seat) { return OpponentAt(m_OpponentHand, seat); }

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // The base window has to exist first, since it is the parent of the windows created below; -1
  // makes the creation fail.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  // The children start with an empty rectangle; LayoutTableView gives them their positions.
  const CRect none;
  m_ScoreWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_SCORE);
  m_ClaimWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_CLAIM);
  const HINSTANCE module = AfxGetInstanceHandle();
  const struct {
    CSkinButton* button;
    UINT id, bitmap;
    bool visible;
  } buttons[] = {{&m_btStart, IDC_START, 164, false},
                 {&m_btTake, IDC_TAKE, 182, false},
                 {&m_btDecline, IDC_DECLINE, 183, false},
                 {&m_btTrustee, IDC_TRUSTEE, kTrusteeOff, true}};
  for (const auto& b : buttons) {
    b.button->Create(nullptr, WS_CHILD | (b.visible ? WS_VISIBLE : 0), none, this, b.id);
    b.button->SetButtonImage(b.bitmap, module, false);
  }
  // Must name the bitmap just loaded into the button, because SetTrusteeImage skips the change
  // when the wanted image equals this value.
  m_nTrusteeImage = kTrusteeOff;
  m_btTrustee.EnableWindow(FALSE);
  auto* manager = camstrip::CVideoServiceManager::GetInstance();
  for (WORD s = 0; s < kViewSeats; ++s) {
    m_Video[s].Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, IDC_VIDEO + s);
    // Only seat 2, the player's own place, gets true as its first argument.
    m_Video[s].InitVideoService(s == 2, false);
    manager->SetVideoServiceControl(s, &m_Video[s]);
  }
  return 0;
}

// ---- setters -----------------------------------------------------------------

void CGameClientView::ResetTableView() {
  // Seat fields are cleared to kNoSeat and not to 0, since 0 is a real seat. Nothing here calls
  // Redraw, so the caller must see to it that the cleared table gets painted.
  m_cbDiscardPrompt = m_cbWaitPrompt = m_cbNoWinner = m_cbSeaBottomPrompt = 0;
  m_wBankerUser = m_wArrowUser = m_wOutTileUser = m_wMarkUser = kNoSeat;
  m_cbOutTile = 0;
  for (BYTE& a : m_cbUserAction) a = 0;
  m_cbActionRunning = m_cbActionFrame = m_cbMarkFrame = 0;
  m_cbDiceShown = 0;
  // The handle checks let the reset run before the windows have been created.
  for (CWnd* w : {static_cast<CWnd*>(&m_btStart), static_cast<CWnd*>(&m_btTake), static_cast<CWnd*>(&m_btDecline),
                  static_cast<CWnd*>(&m_ClaimWindow), static_cast<CWnd*>(&m_ScoreWindow)})
    if (w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
  // The trustee button is only disabled, not hidden like the others, and keeps its current image.
  if (m_btTrustee.GetSafeHwnd()) m_btTrustee.EnableWindow(FALSE);
  for (int s = 0; s < kViewSeats; ++s) {
    m_WallTiles[s].SetTakenCounts(0, 0, 34);
    m_TableTiles[s].SetTiles(nullptr, 0);
    m_DiscardTiles[s].SetTiles(nullptr, 0);
    for (CMeldTiles& meld : m_MeldTiles[s]) meld.SetTiles(nullptr, 0);
  }
  for (COpponentHand& hand : m_OpponentHand) hand.SetTileCount(0, 0);
  m_HandControl.SetHandTiles(nullptr, 0, 0);
  m_HandControl.m_cbSelectable = 0;
  m_HandControl.m_cbFaces = 0;
  if (GetSafeHwnd()) {
    KillTimer(IDT_ACTION);
    KillTimer(IDT_DISCARD_MARK);
  }
}

// Both flags are overwritten by each call, so a caller that wants to change one must pass the
// other's present value too.
void CGameClientView::SetPromptFlags(bool discard, bool wait) {
  m_cbDiscardPrompt = discard;
  m_cbWaitPrompt = wait;
  Redraw();
}

void CGameClientView::SetNoWinner(bool flag) { Change(m_cbNoWinner, flag); }

void CGameClientView::SetSeaBottomPrompt(bool flag) { Change(m_cbSeaBottomPrompt, flag); }

void CGameClientView::SetBankerUser(WORD seat) { Change(m_wBankerUser, seat); }

// With no valid seat here, DrawSeatPanels lets the arrow point to the seat whose countdown is
// running.
void CGameClientView::SetCurrentUser(WORD seat) { Change(m_wArrowUser, seat); }

// DrawActions shows the tile at this seat; a value outside the four seats matches none and so
// takes the tile away.
void CGameClientView::SetOutCardInfo(WORD seat, BYTE tile) {
  m_wOutTileUser = seat;
  m_cbOutTile = tile;
  Redraw();
}

// A valid seat starts the animation from frame 0; any other value clears the actions of all seats.
// The frame counter and the timer are shared, so a second seat's action restarts the first one's
// animation too. Setting the timer again with the same id replaces the running one and its 600 ms
// start afresh.
void CGameClientView::SetUserAction(WORD seat, BYTE action) {
  if (seat < kViewSeats) {
    m_cbUserAction[seat] = action;
    m_cbActionRunning = 1;
    m_cbActionFrame = 0;
    if (GetSafeHwnd()) SetTimer(IDT_ACTION, 600, nullptr);
  } else {
    for (BYTE& a : m_cbUserAction) a = 0;
    if (m_cbActionRunning) {
      m_cbActionRunning = 0;
      if (GetSafeHwnd()) KillTimer(IDT_ACTION);
    }
  }
  Redraw();
}

void CGameClientView::SetDiscardMark(WORD seat) { Change(m_wMarkUser, seat); }

// Faces are column numbers in the dice sheet. DrawDice takes m_cbDiceShown back once it has drawn
// them.
void CGameClientView::SetDice(BYTE face1, BYTE face2) {
  m_cbDiceFace[0] = face1;
  m_cbDiceFace[1] = face2;
  m_cbDiceShown = 1;
  Redraw();
}

void CGameClientView::SetTrusteeImage(bool on) {
  const UINT image = on ? kTrusteeOn : kTrusteeOff;
  // Calls with an unchanged state stop here and spare the button a reload and a repaint.
  if (image == m_nTrusteeImage) return;
  m_nTrusteeImage = image;
  m_btTrustee.SetButtonImage(image, AfxGetInstanceHandle(), false);
  if (m_btTrustee.GetSafeHwnd()) m_btTrustee.Invalidate(FALSE);
}

// ---- layout ------------------------------------------------------------------

void CGameClientView::LayoutTableView(int w, int h) {
  // W and H are the middle of the client area. Table pieces are placed from the middle or from the
  // nearest edge, so they follow a resize: at 1024 x 768, W is 512 and H is 384, and seat 2's wall
  // starts at (277, 557).
  const int W = w / 2, H = h / 2;
  const int FX = m_nXFace, FY = m_nYFace, BX = m_nXBorder, BY = m_nYBorder, TY = m_nYTimer;
  // The panels stand in the corners, not beside the seats' tiles: at 1024 x 768 seat 0's is at
  // (850, 169), above seat 1's at (850, 503).
  const CPoint panel[kViewSeats] = {{w - 174, 169}, {w - 174, h - 265}, {4, h - 266}, {4, 168}};
  const CPoint timer[kViewSeats] = {{w - 223, 30}, {w - 145, h - 212}, {140, h - 212}, {215, 30}};
  const CPoint opponent[3] = {{W - 285, FY + BY - 175}, {w - FX - BX - 197, H - 285}, {FX + BX + 170, H + 190}};
  const CPoint open[kViewSeats] = {
      {W - 179, FY + BY + 35}, {w - FX - BX - 165, H - 197}, {W + 225, h - 46}, {FX + BX + 158, h - 180}};
  const CPoint wall[kViewSeats] = {{W - 276, H - 240}, {W + 238, H - 240}, {W - 235, H + 173}, {W - 276, H - 185}};
  const CPoint discard[kViewSeats] = {{W - 135, H - 185}, {W + 175, H - 120}, {W + 138, H + 117}, {W - 241, H + 128}};
  const CPoint action[kViewSeats] = {{W - 32, BY + 95}, {w - BX - 267, H - 71}, {W - 32, h - BY - 220}, {BX + 212, H - 71}};
  for (int s = 0; s < kViewSeats; ++s) {
    m_ptUserPanel[s] = panel[s];
    m_ptTimer[s] = timer[s];
    m_ptAction[s] = action[s];
    m_TableTiles[s].m_nXPos = open[s].x, m_TableTiles[s].m_nYPos = open[s].y;
    m_WallTiles[s].m_nXPos = wall[s].x, m_WallTiles[s].m_nYPos = wall[s].y;
    m_DiscardTiles[s].m_nXPos = discard[s].x, m_DiscardTiles[s].m_nYPos = discard[s].y;
  }
  // The index is not the seat throughout: entries 0 and 1 are the top and right hands, entry 2 is
  // the left one, seat 3.
  for (int i = 0; i < 3; ++i) m_OpponentHand[i].m_nXPos = opponent[i].x, m_OpponentHand[i].m_nYPos = opponent[i].y;
  const int right = w - FX - BX, left = FX + BX;
  // Four meld places per seat, in the order they fill by index: seat 0 runs leftwards in steps of
  // 93, seat 1 upwards by 92, seat 2 rightwards by 98 and seat 3 downwards by 93.
  const CPoint melds[kViewSeats][4] = {
      {{W + 165, 117}, {W + 72, 117}, {W - 21, 117}, {W - 114, 117}},
      {{right - 219, H + 100}, {right - 219, H + 8}, {right - 219, H - 84}, {right - 219, H - 176}},
      {{W - 233, h - 99}, {W - 135, h - 99}, {W - 37, h - 99}, {W + 61, h - 99}},
      {{left + 213, H - 185}, {left + 213, H - 92}, {left + 213, H + 1}, {left + 213, H + 94}},
  };
  for (int s = 0; s < kViewSeats; ++s)
    for (int k = 0; k < 4; ++k) m_MeldTiles[s][k].m_nXPos = melds[s][k].x, m_MeldTiles[s][k].m_nYPos = melds[s][k].y;
  m_HandControl.SetBenchmarkPos(W - 35, h - 39, 1, 2);

  // Video panels: seats 0, 1 and 3 take seat 0's size, seat 2 its own.
  if (m_Video[0].GetSafeHwnd()) {
    CRect v0, v2;
    m_Video[0].GetWindowRect(&v0);
    m_Video[2].GetWindowRect(&v2);
    const int vh = v0.Height(), vh2 = v2.Height();
    // Subtracting the panel height fixes the lower edge: seats 0 and 3 end at 218 - TY however
    // tall the panel is, seat 2 at h - 267 - BY.
    const CPoint video[kViewSeats] = {
        {w - 176, 218 - TY - vh}, {w - 176, 490 - TY - vh}, {BX + 2, h - 267 - BY - vh2}, {BX + 3, 218 - TY - vh}};
    for (int s = 0; s < kViewSeats; ++s)
      m_Video[s].SetWindowPos(nullptr, video[s].x, video[s].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_ClaimWindow.GetSafeHwnd()) m_ClaimWindow.SetBenchmarkPos(W + 278, h - BY - 140);
  if (m_ScoreWindow.GetSafeHwnd()) {
    CRect rc;
    m_ScoreWindow.GetWindowRect(&rc);
    // Centred across, with its middle 30 above the table's: a window 200 high runs from H - 130 to
    // H + 70.
    m_ScoreWindow.SetWindowPos(nullptr, (w - rc.Width()) / 2, H - 30 - rc.Height() / 2, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_btDecline.GetSafeHwnd()) {
    // The decline button's size serves for all four. bx would centre it, and take and decline move
    // 50 to either side of that.
    const CSize b = m_btDecline.GetButtonSize();
    const int bx = (w - b.cx) / 2;
    const struct {
      CSkinButton* button;
      CPoint at;
    } places[] = {{&m_btTake, {bx - 50, H + 30}},
                  {&m_btDecline, {bx + 50, H + 30}},
                  {&m_btStart, {bx + 10, h - BY - 33}},
                  {&m_btTrustee, {bx + 101, h - BY - b.cy}}};
    for (const auto& p : places)
      p.button->SetWindowPos(nullptr, p.at.x, p.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- drawing -----------------------------------------------------------------

void CGameClientView::DrawSeatPanels(CDC* dc, int w, int h) {
  const int W = w / 2, H = h / 2;
  CFont font;
  font.CreatePointFont(100, "宋体");
  CFont* old = dc->SelectObject(&font);
  // With TA_CENTER the x given for a name is its middle, not its left edge. The former alignment
  // is kept to be put back after the loop.
  const UINT align = ::SetTextAlign(dc->GetSafeHdc(), TA_CENTER);
  for (WORD s = 0; s < kViewSeats; ++s) {
    const tagUserData* user = GetUserInfo(s);
    if (!user) continue;
    const CPoint p = m_ptUserPanel[s];
    if (!m_ImageUserFrame.IsNull()) m_ImageUserFrame.DrawImage(dc, p.x - 1, p.y);
    if (!m_ImageUserFlag.IsNull()) {
      // The flag sheet holds five frames side by side: 0 to 3 for the seats and 4 for the banker,
      // which replaces the banker's seat flag.
      const int fw = m_ImageUserFlag.GetWidth() / 5, fh = m_ImageUserFlag.GetHeight();
      const int frame = s == m_wBankerUser ? 4 : s;
      m_ImageUserFlag.DrawImage(dc, p.x + 118, p.y + 5, fw, fh, fw * frame, 0);
    }
    // Centred at x + 75, clear of the panel's left edge and of the seat flag.
    const std::string name = mahjong::SeatName(dc, *user, kNameWidth);
    common::DrawOutlinedText(dc, name.c_str(), RGB(255, 255, 255), RGB(0x32, 0x32, 0x32), p.x + 75, p.y + 10);
    const WORD seconds = GetUserTimer(s);
    if (seconds > 0) DrawUserTimer(dc, m_ptTimer[s].x, m_ptTimer[s].y, seconds, 99);
    if (user->cbUserStatus == US_READY) DrawUserReady(dc, m_ptTimer[s].x, m_ptTimer[s].y);
    // The arrow appears only while a countdown runs. It sits around the table's middle, and its
    // frame and place both follow k, the current seat if one is set, else the seat being timed.
    if (seconds > 0 && !m_ImageArrow.IsNull()) {
      const int fw = m_ImageArrow.GetWidth() / 4, fh = m_ImageArrow.GetHeight();
      const int k = m_wArrowUser < kViewSeats ? m_wArrowUser : s;
      const CPoint at[kViewSeats] = {{W - 15, H - 2 * fh - 30}, {W + fw, H - 45}, {W - 15, H + fh - 30}, {W - 2 * fw, H - 45}};
      m_ImageArrow.DrawImage(dc, at[k].x, at[k].y, fw, fh, fw * k, 0);
    }
  }
  ::SetTextAlign(dc->GetSafeHdc(), align);
  // The local font must be out of the context before it is destroyed at the end of the method.
  dc->SelectObject(old);
}

void CGameClientView::DrawDice(CDC* dc, int w, int h) {
  const int W = w / 2, H = h / 2;
  // Steps through the rolling pictures, 8 columns of 32 by 2 rows of 33: after (224, 0) comes (0,
  // 33), and after (224, 33) it returns to (0, 0).
  m_ptDiceRoll.x += 32;
  if (m_ptDiceRoll.x >= 256) {
    m_ptDiceRoll.y += 33;
    m_ptDiceRoll.x = 0;
    if (m_ptDiceRoll.y >= 66) m_ptDiceRoll = CPoint(0, 0);
  }
  // Counts repaints, not time: four show the roll, the fifth shows the faces and ends the display.
  // Something must therefore keep repainting the view for the dice to come to rest.
  ++m_nDicePaints;
  // The sheet's own pixel at (1, 1) serves as the transparent colour.
  const COLORREF key = PixelOf(m_ImageDice, 1, 1);
  if (m_nDicePaints < 5) {
    m_ImageDice.AlphaDrawImage(dc, W - 32, H, 32, 33, m_ptDiceRoll.x + 32, m_ptDiceRoll.y, key);
    m_ImageDice.AlphaDrawImage(dc, W, H, 32, 33, m_ptDiceRoll.x, m_ptDiceRoll.y, key);
    return;
  }
  m_nDicePaints = 0;
  m_cbDiceShown = 0;
  // Only faces the sheet holds are drawn.
  for (int d = 0; d < 2; ++d) {
    // The faces are in the third row, at y 66, hence the height of at least 99. Face 3 starts at x
    // 96 and needs a sheet 128 wide.
    const int sx = m_cbDiceFace[d] * 32;
    if (sx + 32 <= m_ImageDice.GetWidth() && m_ImageDice.GetHeight() >= 99)
      m_ImageDice.AlphaDrawImage(dc, d == 0 ? W - 32 : W, H, 32, 33, sx, 66, key);
  }
}

void CGameClientView::DrawActions(CDC* dc) {
  for (WORD s = 0; s < kViewSeats; ++s) {
    const BYTE action = m_cbUserAction[s];
    // A seat is drawn if it has an action or made the pending discard. The action comes first:
    // while it is stored, that seat's discard is not shown, even after the animation has stopped.
    if (s != m_wOutTileUser && action == 0) continue;
    const CPoint p = m_ptAction[s];
    if (action != 0) {
      if (!m_cbActionRunning || m_ImageAction.IsNull()) continue;
      const int cw = m_ImageAction.GetWidth() / 12, ch = m_ImageAction.GetHeight() / 6;
      // The sheet has 12 columns of frames and 6 rows of actions. The first matching bit decides,
      // so a mask with both ACT_PENG and ACT_HU takes row 1; with none of the three it is row 0.
      const int row = (action & ACT_PENG) ? 1 : (action & ACT_GANG) ? 2 : (action & ACT_HU) ? 4 : 0;
      // The frame is centred on (p.x + 54, p.y + 42): one 120 wide starts at p.x - 6.
      m_ImageAction.DrawImage(dc, p.x + 54 - cw / 2, p.y + 42 - ch / 2, cw, ch, cw * m_cbActionFrame, ch * row);
      continue;
    }
    m_ImageOutBack.BlendDrawImage(dc, p.x, p.y, m_ImageOutBack.GetWidth(), m_ImageOutBack.GetHeight(), 0, 0,
                                  kMagenta, 180);
    g_TileResource.m_HandStrip.DrawTile(dc, m_cbOutTile, p.x + 15, p.y + 13);
  }
}

// Centres the image across the width only; y is its top edge. An image that is not loaded draws
// nothing.
void CGameClientView::CenteredPrompt(CDC* dc, CSkinImage& image, int w, int y) {
  if (image.IsNull()) return;
  image.AlphaDrawImage(dc, (w - image.GetWidth()) / 2, y, kMagenta);
}

void CGameClientView::DrawTableView(CDC* dc, int w, int h) {
  const int H = h / 2;
  if (w <= 0 || h <= 0) return;
  // Stretching the background is done only for a new size; other paints copy the finished picture,
  // which also wipes the previous frame.
  if (!m_pBackCache || m_pBackCache->size != CSize(w, h)) {
    m_pBackCache = std::make_unique<BackCache>(w, h);
    CDC* back = &m_pBackCache->dc;
    if (!m_ImageBack.IsNull())
      m_ImageBack.DrawImage(back, 0, 0, w, h, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight());
    if (!m_ImageCenter.IsNull())
      m_ImageCenter.DrawImage(back, (w - m_ImageCenter.GetWidth()) / 2, (h - m_ImageCenter.GetHeight()) / 2);
  }
  dc->BitBlt(0, 0, w, h, &m_pBackCache->dc, 0, 0, SRCCOPY);
  DrawSeatPanels(dc, w, h);
  for (int s = 0; s < kViewSeats; ++s) {
    m_TableTiles[s].Draw(dc);
    m_DiscardTiles[s].Draw(dc);
    for (CMeldTiles& meld : m_MeldTiles[s]) meld.Draw(dc);
  }
  // Later walls cover earlier ones where they meet, so the order matters: left, top, right, and
  // the near wall last.
  for (int s : {3, 0, 1, 2}) m_WallTiles[s].Draw(dc);
  for (COpponentHand& hand : m_OpponentHand) hand.Draw(dc);
  m_HandControl.Draw(dc);
  if (m_cbDiceShown) DrawDice(dc, w, h);
  if (m_cbDiscardPrompt) CenteredPrompt(dc, m_ImageDiscardPrompt, w, h - 180);
  if (m_cbWaitPrompt) CenteredPrompt(dc, m_ImageWait, w, h - 150);
  if (m_cbSeaBottomPrompt) CenteredPrompt(dc, m_ImageSeaBottom, w, (h - m_ImageSeaBottom.GetHeight()) / 2);
  if (m_cbNoWinner) CenteredPrompt(dc, m_ImageNoWinner, w, H - 103);
  DrawActions(dc);
  // An empty pile has no last tile to mark, so the count is checked before its position is asked
  // for.
  if (m_wMarkUser < kViewSeats && !m_ImageMark.IsNull() && m_DiscardTiles[m_wMarkUser].m_wTileCount > 0) {
    CPoint p;
    m_DiscardTiles[m_wMarkUser].GetLastTilePos(p);
    const int fw = m_ImageMark.GetWidth() / kMarkFrames;
    m_ImageMark.DrawImage(dc, p.x, p.y, fw, m_ImageMark.GetHeight(), fw * m_cbMarkFrame, 0);
  }
}

// ---- input -------------------------------------------------------------------

BOOL CGameClientView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // WM_SETCURSOR carries no coordinates, so the position is read from the system and converted to
  // the view's.
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  bool changed = false;
  const bool over = m_HandControl.UpdateHover(p.x, p.y, changed);
  if (changed) Redraw();
  // TRUE ends the cursor handling, so the base class does not choose a cursor over a selectable
  // hand.
  if (over && m_HandControl.m_cbSelectable) return TRUE;
  return CGameFrameView::OnSetCursor(wnd, hitTest, message);
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  CGameFrameView::OnLButtonDown(flags, point);
  // Uses the hover tile last found by OnSetCursor, not the click's own point; 0 means no tile. The
  // request is posted, so this handler finishes before the discard is dealt with.
  const BYTE tile = m_HandControl.GetHoverTile();
  if (tile != 0) {
    common::PostToMainWindow(IDM_OUT_CARD, tile, tile);
    return;
  }
  // A click off the tiles is handed to the parent as a press on its caption, so the window can be
  // dragged by the table. On screens 800 wide or less this is left out.
  if (::GetSystemMetrics(SM_CXSCREEN) > 800)
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CGameClientView::OnTimer(UINT_PTR id) {
  if (id == IDT_ACTION) {
    // The last frame ends the run and stops the timer, but the seats' actions stay stored until
    // SetUserAction or ResetTableView clears them.
    if (m_cbActionFrame + 1 >= kActionFrames) {
      m_cbActionRunning = 0;
      KillTimer(IDT_ACTION);
    } else {
      ++m_cbActionFrame;
    }
    Redraw();
    return;
  }
  if (id == IDT_DISCARD_MARK) {
    // The frame wraps to 0 after the last one and goes on even with no seat marked; only the
    // repaint is saved then.
    m_cbMarkFrame = static_cast<BYTE>((m_cbMarkFrame + 1) % kMarkFrames);
    if (m_wMarkUser < kViewSeats) Redraw();
    return;
  }
  CGameFrameView::OnTimer(id);
}

BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  switch (LOWORD(wp)) {
    case IDC_START:
      common::SendToMainWindow(IDM_START);
      m_cbSeaBottomPrompt = 0;
      return TRUE;
    // The first parameter is the dialog's decline flag: 0 takes the sea-bottom tile, 1 refuses it.
    case IDC_TAKE: common::SendToMainWindow(IDM_SEA_BOTTOM, 0, 0); return TRUE;
    case IDC_DECLINE: common::SendToMainWindow(IDM_SEA_BOTTOM, 1, 1); return TRUE;
    case IDC_TRUSTEE: common::SendToMainWindow(IDM_TRUSTEE); return TRUE;
    default: return CGameFrameView::OnCommand(wp, lp);
  }
}

// Catches F12 before it is dispatched, so it also works while a child window has the focus; TRUE
// keeps the key from going any further.
BOOL CGameClientView::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F12) {
    AfxMessageBox("Mabrel 麻将\n桌面版客户端，本项目自行编写。", MB_OK | MB_ICONINFORMATION);
    return TRUE;
  }
  return CGameFrameView::PreTranslateMessage(msg);
}

}  // namespace mabrel
