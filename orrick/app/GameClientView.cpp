/*
 * Shows the three-seat card table and turns clicks on its buttons into messages for the main
 * window. OnCreate makes the child windows, LayoutTableView places them once the view size is
 * known, and DrawTableView paints the rest from stored state. The dialog changes that state
 * through setters that ask for a redraw, so painting decides nothing about the game. Layout also
 * leaves the column top that the hand prompts are drawn against. Column drags arrive as registered
 * messages, which the handlers pass to m_ColumnDrag while keeping the view's copy of its flag in
 * step.
 */
#include "orrick/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/client/TableSeats.h"
#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "orrick/controls/ButtonHandlers.h"
#include "orrick/controls/CardImages.h"
#include "win/textcodec.h"

namespace orrick {

using common::DrawOutlinedText;

namespace {

constexpr COLORREF kLabelKey = RGB(106, 203, 255);
constexpr COLORREF kGrey = RGB(150, 150, 150);
constexpr int kFlagCell = 23;     // USER_FLAG: five cells
constexpr int kActionFrame = 65;  // ACTION_BACK: six frames
constexpr int kActionLabel = 25;  // bitmap 166: five labels

using CFontScope = common::CPointFontScope;

}  // namespace

CGameClientView::CGameClientView() = default;

CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  // The map is built on the first call from the card table's map plus the entries of this view. It
  // is static because the caller receives a pointer that has to stay valid after the return.
  static const MessageMap map = MessageMap(CCardTableView::GetMessageMap())
                                    .OnCommand(IDC_AUTO_PLAY, &CGameClientView::OnButtonAutoPlay)
                                    .OnCommand(IDC_TYPE_A, &CGameClientView::OnButtonTypeA)
                                    .OnCommand(IDC_TYPE_B, &CGameClientView::OnButtonTypeB)
                                    .On(IDM_COLUMN_HOVER, &CGameClientView::OnColumnHover)
                                    .OnRegistered(common::WM_DD_DRAGENTER, &CGameClientView::OnDragEnter)
                                    .OnRegistered(common::WM_DD_DRAGDROP, &CGameClientView::OnDragDrop)
                                    .OnRegistered(common::WM_DD_DRAGABORT, &CGameClientView::OnDragAbort);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // A result of -1 makes Windows abandon the creation of the window, so no child is made under a
  // view that failed.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  LoadSharedImages();
  m_ImageBack.SetLoadInfo(1002, AfxGetInstanceHandle());
  // Directions equal view seat numbers. The two opponent hands below break that pattern: array
  // entry 1 belongs to view seat 2, since seat 1 is the player.
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].m_nDirection = k;
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.m_nDirection = k;
  }
  m_OpponentHand[0].m_nDirection = 0;
  m_OpponentHand[1].m_nDirection = 2;

  const HINSTANCE module = AfxGetInstanceHandle();
  const CRect none(0, 0, 0, 0);
  CreateStartButton();
  // Empty rectangles are enough here because LayoutTableView sets the positions. The button starts
  // disabled and is enabled through SetAutoPlayButton.
  m_btAutoPlay.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, none, this, IDC_AUTO_PLAY);
  m_btAutoPlay.SetButtonImage(187, module, false, 5);
  m_ClaimWindow.Create(WS_CHILD, none, this, IDC_CLAIM);
  m_ScoreWindow.Create(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, none, this, IDC_SCORE);
  // The array has the drag manager's full length and starts as null handles; the loop fills the
  // first kHandColumns entries, and the others stay null.
  HWND columns[common::CDragDropManager::kMaxWindows] = {};
  for (int i = 0; i < kHandColumns; ++i) {
    m_Columns[i].Create(WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_COLUMN0 + i);
    columns[i] = m_Columns[i].GetSafeHwnd();
  }
  m_HuWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_HU);
  // Both type buttons are created without WS_VISIBLE. They appear when the handler of
  // tagTypeChoice shows them to the chair that has to choose.
  m_btTypeA.Create(nullptr, WS_CHILD, none, this, IDC_TYPE_A);
  m_btTypeA.SetButtonImage(1000, module, false, 5);
  m_btTypeB.Create(nullptr, WS_CHILD, none, this, IDC_TYPE_B);
  m_btTypeB.SetButtonImage(1001, module, false, 5);
  // Install takes the window handles, so it has to come after the loop that creates the columns.
  m_DragManager.Install(this, columns);
  return 0;
}

BOOL CGameClientView::PreTranslateMessage(MSG* msg) {
  // The drag manager sees each message first. When it takes one, TRUE stops normal dispatch, so
  // the child window under the mouse does not get it as well.
  if (m_DragManager.PreTranslateMessage(msg)) return TRUE;
  return CGameFrameView::PreTranslateMessage(msg);
}

COpponentHand* CGameClientView::OpponentHand(WORD viewSeat) {
  if (viewSeat == 0) return &m_OpponentHand[0];
  if (viewSeat == 2) return &m_OpponentHand[1];
  return nullptr;
}

// ---- buttons and column messages -----------------------------------------------------

void CGameClientView::OnButtonAutoPlay() {
  // The state flips before the picture is picked, so the picture shows the new state: from 0 the
  // button goes to 1 and picture 188, from 1 back to 0 and picture 187. The main window is told
  // afterwards.
  m_cbAutoPlayState = m_cbAutoPlayState ? 0 : 1;
  m_btAutoPlay.SetButtonImage(m_cbAutoPlayState ? 188 : 187, AfxGetInstanceHandle(), false, 5);
  common::PostToMainWindow(IDM_AUTO_PLAY, 0, 0);
}

void CGameClientView::OnButtonTypeA() { common::SendToMainWindow(IDM_GAME_TYPE_A); }

void CGameClientView::OnButtonTypeB() { OnButtonTrustee(); }

LRESULT CGameClientView::OnColumnHover(WPARAM x, LPARAM y) {
  return m_ColumnDrag.OnColumnHover(this, m_Columns, kHandColumns, static_cast<int>(x), static_cast<int>(y));
}

LRESULT CGameClientView::OnDragEnter(WPARAM wp, LPARAM lp) {
  const LRESULT r = m_ColumnDrag.OnDragEnter(this, wp, lp);
  // The dialog reads and clears the view's flag, so the value the drag has just set is copied out
  // to it.
  m_cbDragFlag = m_ColumnDrag.m_cbDragFlag;
  return r;
}

LRESULT CGameClientView::OnDragDrop(WPARAM wp, LPARAM lp) {
  // The copy runs the other way here: a flag cleared in the view while the card was in the air
  // reaches the drag before the drop is judged.
  m_ColumnDrag.m_cbDragFlag = m_cbDragFlag;
  return m_ColumnDrag.OnDragDrop(this, wp, lp);
}

LRESULT CGameClientView::OnDragAbort(WPARAM, LPARAM) { return m_ColumnDrag.OnDragAbort(); }

// ---- setters ---------------------------------------------------------------------------

void CGameClientView::SetUserAction(int viewSeat, BYTE action) {
  // Clearing all seats first means at most one seat shows an action at a time. A viewSeat of -1
  // fails the range test below and so just clears, which is how the message handlers remove the
  // last action.
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), BYTE{0});
  m_nActionFrame = 0;
  if (viewSeat >= 0 && viewSeat < kViewSeats) m_cbUserAction[viewSeat] = action;
  Redraw();
}

void CGameClientView::SetAutoPlayButton(bool offImage, bool enabled, BYTE state) {
  // The state is stored even when the button has no window yet. Picture and state are separate
  // arguments, so the caller has to pass a pair that agrees, such as true with 0.
  if (m_btAutoPlay.GetSafeHwnd()) {
    m_btAutoPlay.SetButtonImage(offImage ? 187 : 188, AfxGetInstanceHandle(), false, 5);
    m_btAutoPlay.EnableWindow(enabled ? TRUE : FALSE);
  }
  m_cbAutoPlayState = state;
  Redraw();
}

void CGameClientView::SetGameType(std::uint32_t type) {
  m_dwGameType = type;
  Redraw();
}

void CGameClientView::ShowGameType(BYTE flag) {
  m_cbShowGameType = flag;
  Redraw();
}

void CGameClientView::ShowChooseTypePrompt(BYTE flag) {
  m_cbChooseTypePrompt = flag;
  Redraw();
}

int CGameClientView::ActionLabelCell(BYTE action) {
  // The action is compared as a whole value, not bit by bit: 0x02 gives cell 2 and 0x20 gives cell
  // 1, but a combination such as 0x03 falls through to cell 0.
  if (action == 0x01 || action == 0x02) return 2;
  if (action == 0x04 || action == 0x20) return 1;
  return 0;
}

const char* CGameClientView::GameTypeText(std::uint32_t type) {
  if (type == 1000) return "游戏类型:不带坎不带毛";
  if (type == 1001) return "游戏类型:带坎带毛";
  return "";
}

void CGameClientView::ColumnMargins(int screenWidth, int* margin, int* reserve) {
  // The limits belong to the wider class: a 1024 screen gets margin 150 and reserve 410, and a
  // 1440 screen gets 300 and 610.
  if (screenWidth < 1024) {
    *margin = 75;
    *reserve = 210;
  } else if (screenWidth < 1440) {
    *margin = 150;
    *reserve = 410;
  } else {
    *margin = 300;
    *reserve = 610;
  }
}

// ---- frame hooks -------------------------------------------------------------------------

void CGameClientView::ResetTableView() {
  ResetSharedState();
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), BYTE{0});
  // The handle tests let a reset run before OnCreate has made these windows.
  if (m_ScoreWindow.GetSafeHwnd()) m_ScoreWindow.ShowWindow(SW_HIDE);
  if (m_ClaimWindow.GetSafeHwnd()) m_ClaimWindow.ShowWindow(SW_HIDE);
  for (COpponentHand& hand : m_OpponentHand) hand.SetCardCount(0);
  for (CDiscardCards& discards : m_DiscardCards) discards.SetCards(nullptr, 0);
  for (auto& seat : m_WeaveCards)
    for (CWeaveCards& weave : seat) weave.SetWeave(tagWeaveItem{});
}

void CGameClientView::LayoutTableView(int w, int h) {
  const int XF = m_nXFace, XB = m_nXBorder, YF = m_nYFace, YB = m_nYBorder;
  common::PlaceThreeSeats(*this, w, h);

  const CPoint discards[kViewSeats] = {
      {w / 2 + 108, h / 2 - 210}, {w / 2 + 125, h / 2 + 35}, {w / 2 - 152, h / 2 + 28}};
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].m_nX = discards[k].x;
    m_DiscardCards[k].m_nY = discards[k].y;
  }
  // Weaves are 60 pixels apart. Seat 0 stacks upwards from the middle, seat 1 runs to the right
  // and seat 2 runs downwards; for k = 5 that gives y = h/2 - 300, x = w/2 + 152 and y = h/2 +
  // 160.
  for (int k = 0; k < MAX_WEAVE; ++k) {
    m_WeaveCards[0][k].m_nX = w - XF - XB - 131;
    m_WeaveCards[0][k].m_nY = h / 2 - 60 * k;
    m_WeaveCards[1][k].m_nX = w / 2 - 148 + 60 * k;
    m_WeaveCards[1][k].m_nY = h - 153;
    m_WeaveCards[2][k].m_nX = XF + XB + 140;
    m_WeaveCards[2][k].m_nY = h / 2 - 140 + 60 * k;
  }
  m_OpponentHand[0].m_nX = w - XF - XB - 85;
  m_OpponentHand[0].m_nY = h / 2 - 242;
  m_OpponentHand[1].m_nX = XF + XB + 34;
  m_OpponentHand[1].m_nY = h / 2 + 100;

  if (m_ClaimWindow.GetSafeHwnd()) m_ClaimWindow.SetBenchmarkPos(w / 2 + 298, h - YF - YB - 205);

  int reserve = 0;
  // The margin and reserve follow the width of the screen, not of the view, so resizing the window
  // changes the pitch but not the margin.
  ColumnMargins(::GetSystemMetrics(SM_CXSCREEN), &m_nColumnMargin, &reserve);
  // Integer division spreads the remaining width over the columns. With 1000 pixels left after
  // face and border and a reserve of 410, the pitch is 590 / 9 = 65, and with margin 150 the
  // columns start at 150, 215 and so on up to 670.
  m_nColumnPitch = (w - XF - XB - reserve) / kHandColumns;
  m_nColumnTop = h - YF - YB - 200;
  for (int i = 0; i < kHandColumns; ++i)
    if (m_Columns[i].GetSafeHwnd()) m_Columns[i].SetPosition(m_nColumnMargin + m_nColumnPitch * i, m_nColumnTop);

  if (m_HuWindow.GetSafeHwnd()) {
    CRect rc;
    m_HuWindow.GetWindowRect(&rc);
    // The offer window is centred by its current size and then moved 100 left and 180 up; in a
    // view 1000 wide, a window 400 wide starts at x = 200.
    m_HuWindow.SetPosition((w - rc.Width()) / 2 - 100, (h - rc.Height()) / 2 - 180);
  }
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER;
  // One handle test stands for all four buttons, since OnCreate makes them together. Automatic
  // play sits 5 pixels below the start button, and the two type buttons leave a gap of 20 around
  // the middle.
  if (m_btStart.GetSafeHwnd()) {
    const CSize start = m_btStart.GetButtonSize();
    m_btStart.SetWindowPos(nullptr, w - start.cx - 20, h - YB - 80, 0, 0, flags);
    m_btAutoPlay.SetWindowPos(nullptr, w - start.cx - 20, h - YB - 75 + start.cy, 0, 0, flags);
    m_btTypeA.SetWindowPos(nullptr, w / 2 - m_btTypeA.GetButtonSize().cx - 10, h - 240, 0, 0, flags);
    m_btTypeB.SetWindowPos(nullptr, w / 2 + 10, h - 240, 0, 0, flags);
  }
  if (m_ScoreWindow.GetSafeHwnd()) {
    CRect rc;
    m_ScoreWindow.GetWindowRect(&rc);
    m_ScoreWindow.SetWindowPos(nullptr, (w - rc.Width()) / 2, h / 2 - 255, 0, 0, flags);
  }
}

CPoint CGameClientView::ActionPoint(int seat, int w, int h) const {
  switch (seat) {
    case 0: return CPoint(w - m_nXBorder - 320, h / 2 - 120);
    case 1: return CPoint(w / 2 - 33, h - m_nYBorder - 350);
    default: return CPoint(m_nXBorder + 260, h / 2 - 120);
  }
}

CPoint CGameClientView::OutCardPoint(int seat, int w, int h) const {
  // Centred on the seat's place: half the nominal 41 x 158 card.
  switch (seat) {
    case 0: return CPoint(w - m_nXBorder - 290 - 20, h / 2 - 60 - 79);
    case 1: return CPoint(w / 2 - 20, h - m_nYBorder - 335 - 79);
    default: return CPoint(m_nXBorder + 290 - 20, h / 2 - 60 - 79);
  }
}

void CGameClientView::DrawSeat(CDC* dc, WORD seat) {
  const tagUserData* user = common::DrawSeatFace(*this, dc, seat, m_ImageUserFrame);
  if (user == nullptr) return;
  const CPoint face = FacePoint[seat];
  // Cells 1 to 3 mark view seats 0 to 2, and cell 4 replaces them for the banker. A banker's flag
  // is therefore cut from x = 23 * 4 = 92 in the strip.
  const int cell = m_wBankerSeat == seat ? 4 : seat + 1;
  m_ImageUserFlag.DrawImage(dc, face.x + 55, face.y + 10, kFlagCell, m_ImageUserFlag.GetHeight(), kFlagCell * cell, 0);
  CFontScope font(dc, 100);
  const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
  // The name keeps to the seat frame, right of the face and flag.
  const std::string shown = common::FitText(dc, name, m_ImageUserFrame.GetWidth() - 85 - 3);
  DrawOutlinedText(dc, shown.c_str(), RGB(0, 0, 0), kGrey, face.x + 85, face.y + 12);
  char number[16];
  std::snprintf(number, sizeof(number), "%d", m_cbHuCount[seat]);
  DrawOutlinedText(dc, number, RGB(0, 0, 0), kGrey, face.x + 90, face.y + 45);
}

void CGameClientView::DrawBackground(CDC* dc, int w, int h) {
  m_BackCache.Draw(dc, w, h, [&](CDC& mem) {
    // HALFTONE averages source pixels when the picture is scaled. The old mode is put back at the
    // end so that the cache's device context is left as it was found.
    const int oldStretch = mem.SetStretchBltMode(HALFTONE);
    if (m_ImageBack.LoadImage())
      m_ImageBack.StretchBlt(mem, 0, 0, w, h, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight());
    else
      mem.FillSolidRect(0, 0, w, h, RGB(20, 70, 45));
    mem.SetStretchBltMode(oldStretch);
  });
}

void CGameClientView::DrawTableView(CDC* dc, int w, int h) {
  // 1. The table, stretched with halftone smoothing once for each view size.
  DrawBackground(dc, w, h);

  // 2. Seats; 3. the frame's task lines.
  for (WORD seat = 0; seat < kViewSeats; ++seat) DrawSeat(dc, seat);
  {
    const int mode = dc->SetBkMode(TRANSPARENT);
    common::DrawTaskLines(*this, dc, m_ImageUserFrame.GetWidth() + 5, h);
    dc->SetBkMode(mode);
  }

  // 4. The stock.
  if (m_cbStockCount != kStockHidden) {
    CFontScope font(dc, 120);
    CString text;
    text.Format("底牌区(%d张)", static_cast<int>(m_cbStockCount));
    if (m_lRate != 0) {
      CString rate;
      rate.Format("   倍率[%I64d]", static_cast<long long>(m_lRate));
      text += rate;
    }
    DrawOutlinedText(dc, text, RGB(200, 200, 200), RGB(100, 100, 100), w / 2 - 70, 15);
    CCardStripImage& backs = g_CardResource.Strip(STRIP_TABLE_TOP);
    // The backs overlap, 10 pixels apart, and the row counts 15 for the last one. For 38 cards the
    // row is 385 wide, so in a view 1024 wide it starts at 512 - 192 = 320 and ends at 705.
    const int first = w / 2 - (15 + 10 * m_cbStockCount - 10) / 2;
    for (int i = 0; i < m_cbStockCount; ++i) backs.DrawCard(dc, 0, first + 10 * i, m_nYBorder + 40);
  }

  // 5. Hands, discards and weaves.
  for (COpponentHand& hand : m_OpponentHand) hand.Draw(dc);
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].Draw(dc);
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.Draw(dc);
  }

  // 6. Prompts, centred.
  DrawHandPrompts(dc, w, h, m_nColumnTop);
  DrawDrawGame(dc, w, h);

  // 7. The last played card, large.
  if (m_cbOutCard != 0 && m_wOutCardSeat < kViewSeats) {
    const CPoint at = OutCardPoint(m_wOutCardSeat, w, h);
    g_CardResource.Strip(STRIP_BOTTOM).DrawCard(dc, m_cbOutCard, at.x, at.y);
  }

  // 8. Seat actions over their animation frame.
  bool anyAction = false;
  for (int seat = 0; seat < kViewSeats; ++seat) {
    if (m_cbUserAction[seat] == 0) continue;
    anyAction = true;
    const CPoint at = ActionPoint(seat, w, h);
    m_ImageActionBack.DrawImage(dc, at.x, at.y, kActionFrame, kActionFrame, kActionFrame * m_nActionFrame, 0);
    // The label is centred in its frame: (65 - 25) / 2 = 20 pixels in from the left and the top.
    const int offset = (kActionFrame - kActionLabel) / 2;
    m_ImageActionIcon.AlphaDrawImage(dc, at.x + offset, at.y + offset, kActionLabel, kActionLabel,
                                     kActionLabel * ActionLabelCell(m_cbUserAction[seat]), 0, kLabelKey);
  }
  // The step comes after the loop so that all seats drawn in one paint share a frame. The pace
  // depends on how often the view is painted, and with no action showing the frame stands still.
  if (anyAction) m_nActionFrame = (m_nActionFrame + 1) % 5;

  // 9. The game type; 10. the prompt to choose one.
  if (m_dwGameType != 0 && m_cbShowGameType) {
    CFontScope font(dc, 200);
    DrawOutlinedText(dc, GameTypeText(m_dwGameType), RGB(255, 255, 255), RGB(150, 100, 53), w / 2 - 100, h - 290);
  }
  if (m_cbChooseTypePrompt) {
    CFontScope font(dc, 200);
    DrawOutlinedText(dc, "请选择游戏类型", RGB(255, 255, 255), RGB(150, 100, 53), w / 2 - 95, h - 290);
  }
}

}  // namespace orrick
