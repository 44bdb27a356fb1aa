/*
 * Builds, places and paints the three-seat table from state that the setters and the inherited
 * view hold. OnCreate makes the child windows with empty rectangles, and LayoutTableView then
 * gives them and the drawn cards their positions, so a layout must come before the first useful
 * paint. DrawTableView paints back to front from those positions and the stored state, and it also
 * steps the action glow. Button clicks leave as messages to the main window, while column drags go
 * through one shared drag helper. ResetTableView returns the table to empty without destroying the
 * windows.
 */
#include "quenbry/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/client/TableSeats.h"
#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "quenbry/controls/CardImages.h"
#include "win/textcodec.h"

namespace quenbry {

using common::DrawOutlinedText;

namespace {

// The trailing hex is the COLORREF value, which keeps red in the low byte: 106, 203, 255 are 6A,
// CB, FF and read backwards as 0xFFCB6A. DrawTableView passes this colour to AlphaDrawImage as the
// key of the icon strip.
constexpr COLORREF kIconKey = RGB(106, 203, 255);        // 0xFFCB6A
constexpr COLORREF kNameInk = RGB(8, 39, 62);            // 0x3E2708
constexpr COLORREF kNameOutline = RGB(193, 230, 255);    // 0xFFE6C1
constexpr COLORREF kStockInk = RGB(200, 200, 200);
constexpr COLORREF kStockOutline = RGB(100, 100, 100);
constexpr COLORREF kTypeInk = RGB(189, 223, 255);        // 0xFFDFBD
constexpr COLORREF kTypeOutline = RGB(36, 88, 126);      // 0x7E5824
// Pictures side by side in the flag strip. One cell is the bitmap's width divided by this, so a
// replacement bitmap must keep the count.
constexpr int kFlagCells = 5;
// Divides both the glow strip and the icon strip, so the two bitmaps must have the same number of
// cells.
constexpr int kActionCells = 6;

}  // namespace

CGameClientView::CGameClientView() = default;

CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  // Built once, on the first call, from a copy of the base class's map, so the inherited handlers
  // stay in force beside the ones added here.
  static const MessageMap map = MessageMap(CCardTableView::GetMessageMap())
                                    .OnCommand(IDC_PASS, &CGameClientView::OnButtonPass)
                                    .OnCommand(IDC_TRUSTEE, &CGameClientView::OnButtonTrustee)
                                    .OnCommand(IDC_TYPE1, &CGameClientView::OnButtonType1)
                                    .OnCommand(IDC_TYPE1 + 1, &CGameClientView::OnButtonType2)
                                    .OnCommand(IDC_TYPE1 + 2, &CGameClientView::OnButtonType3)
                                    .OnCommand(IDC_TYPE1 + 3, &CGameClientView::OnButtonType4)
                                    .On(IDM_COLUMN_HOVER, &CGameClientView::OnColumnHover)
                                    .OnRegistered(common::WM_DD_DRAGENTER, &CGameClientView::OnDragEnter)
                                    .OnRegistered(common::WM_DD_DRAGDROP, &CGameClientView::OnDragDrop)
                                    .OnRegistered(common::WM_DD_DRAGABORT, &CGameClientView::OnDragAbort);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // The base creates the frame view first; on its failure -1 is passed on and no child window is
  // attempted.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  LoadSharedImages();
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImagePassPrompt.SetLoadInfo(301, module);
  m_ImageViewBack.LoadImage(module, "VIEW_BACK");
  m_ImageTrustee.LoadImage(module, "TRUSTEE");
  for (int k = 0; k < kViewSeats; ++k) {
    // The direction equals the view seat, and the array index is that seat, so each row and weave
    // is drawn the way its owner sits.
    m_DiscardCards[k].m_nDirection = k;
    m_TurnedCards[k].m_nDirection = k;
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.m_nDirection = k;
  }
  m_OpponentHand[0].m_nDirection = 0;
  // Element 1 belongs to view seat 2, hence direction 2. OpponentHand() makes the same mapping and
  // must change with this.
  m_OpponentHand[1].m_nDirection = 2;

  const CRect none(0, 0, 0, 0);
  CreateStartButton();
  m_ClaimWindow.Create(WS_CHILD, none, this, IDC_CLAIM);
  m_ScoreWindow.Create(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, none, this, IDC_SCORE);
  m_btPass.Create(nullptr, WS_CHILD, none, this, IDC_PASS);
  m_btPass.SetButtonImage(300, module, false, 5);
  m_btTrustee.Create("", WS_CHILD | WS_VISIBLE | WS_DISABLED, none, this, IDC_TRUSTEE);
  // Uses the stored picture number, so a SetTrusteeImage call made before the window existed takes
  // effect here.
  m_btTrustee.SetButtonImage(m_nTrusteeImage, module, false, 5);
  // Zero-filled to the drag manager's full capacity, so slots beyond the hand columns stay null.
  HWND columns[common::CDragDropManager::kMaxWindows] = {};
  for (int i = 0; i < kHandColumns; ++i) {
    m_Columns[i].Create(WS_CHILD | WS_CLIPCHILDREN, none, this, IDC_COLUMN0 + i);
    columns[i] = m_Columns[i].GetSafeHwnd();
  }
  m_HuWindow.Create(WS_CHILD | WS_CLIPCHILDREN, none, this, IDC_HU);
  for (int i = 0; i < 4; ++i) {
    m_btType[i].Create("", WS_CHILD | WS_CLIPCHILDREN, none, this, IDC_TYPE1 + i);
    m_btType[i].SetButtonImage(800 + i, module, false, 5);
  }
  // Must follow the loop that creates the columns, because the drag manager is given their window
  // handles.
  m_DragManager.Install(this, columns);
  return 0;
}

BOOL CGameClientView::PreTranslateMessage(MSG* msg) {
  // The drag manager sees every message first; one it consumes never reaches the frame's own
  // translation.
  if (m_DragManager.PreTranslateMessage(msg)) return TRUE;
  return CGameFrameView::PreTranslateMessage(msg);
}

// Returns null for the player's seat and for any other number, kNoSeat included, so callers must
// test the result before using it.
COpponentHand* CGameClientView::OpponentHand(WORD viewSeat) {
  if (viewSeat == 0) return &m_OpponentHand[0];
  if (viewSeat == 2) return &m_OpponentHand[1];
  return nullptr;
}

// ---- buttons and column messages -----------------------------------------------------

void CGameClientView::OnButtonPass() { common::PostToMainWindow(IDM_OPERATE, 0, 0xFF); }

void CGameClientView::OnButtonTrustee() { common::SendToMainWindow(IDM_TRUSTEE); }

LRESULT CGameClientView::OnColumnHover(WPARAM x, LPARAM y) {
  // The message carries the pointer position as two plain integers. All four drag handlers use the
  // same m_ColumnDrag, which carries the drag from one message to the next.
  return m_ColumnDrag.OnColumnHover(this, m_Columns, kHandColumns, static_cast<int>(x), static_cast<int>(y));
}

LRESULT CGameClientView::OnDragEnter(WPARAM wp, LPARAM lp) { return m_ColumnDrag.OnDragEnter(this, wp, lp); }

LRESULT CGameClientView::OnDragDrop(WPARAM wp, LPARAM lp) { return m_ColumnDrag.OnDragDrop(this, wp, lp); }

LRESULT CGameClientView::OnDragAbort(WPARAM, LPARAM) { return m_ColumnDrag.OnDragAbort(); }

// ---- setters ---------------------------------------------------------------------------

void CGameClientView::SetUserAction(WORD viewSeat, std::uint16_t action) {
  // Only one seat may show an action, so the others are cleared first. A seat outside the table
  // just clears them all, which is how the glow is removed.
  std::fill(std::begin(m_wUserAction), std::end(m_wUserAction), std::uint16_t{0});
  // A new action starts its glow from the first frame.
  m_nActionFrame = 0;
  if (viewSeat < kViewSeats) m_wUserAction[viewSeat] = action;
  Redraw();
}

void CGameClientView::SetTurnedCard(BYTE card, BYTE shown) {
  // Both values must be nonzero, and the seat valid, before DrawTableView shows the card. The
  // change appears at the next repaint.
  m_cbTurnedCard = card;
  m_cbTurnedShown = shown;
}

void CGameClientView::SetTurnedCardUser(WORD viewSeat) { m_wTurnedSeat = viewSeat; }

void CGameClientView::SetPassPrompt(BYTE flag) {
  m_cbPassPrompt = flag;
  Redraw();
}

void CGameClientView::SetTrustee(WORD viewSeat, BYTE flag) {
  // The range test comes first because it protects the array read after it. An unchanged flag
  // costs no repaint.
  if (viewSeat >= kViewSeats || m_cbTrustee[viewSeat] == flag) return;
  m_cbTrustee[viewSeat] = flag;
  Redraw();
}

void CGameClientView::SetTrusteeImage(UINT bitmap) {
  // Stored even when the button does not exist yet, because OnCreate reads it later.
  m_nTrusteeImage = bitmap;
  if (m_btTrustee.GetSafeHwnd()) m_btTrustee.SetButtonImage(bitmap, AfxGetInstanceHandle(), false, 5);
}

void CGameClientView::ShowTypeButtons(bool show) {
  for (CSkinButton& button : m_btType) {
    if (!button.GetSafeHwnd()) continue;
    button.ShowWindow(show ? SW_SHOW : SW_HIDE);
    button.EnableWindow(show ? TRUE : FALSE);
  }
}

int CGameClientView::ActionIconCell(std::uint16_t action) {
  // Only the low byte counts, so an action with bits solely above it, such as 0x0100, gets cell 0.
  const BYTE low = static_cast<BYTE>(action);
  // The tests run from strongest to weakest and the first match wins: 0x11 has a bit in the high
  // nibble and gives cell 3 whatever its low bits say.
  if (low & 0xF0) return 3;
  if (low & ACT_ZHAO) return 2;
  if (low & ACT_DUI) return 1;
  return 0;
}

const char* CGameClientView::GameTypeText(std::uint32_t type) {
  switch (type) {
    case 1: return "游戏类型:硬枪";
    case 2: return "游戏类型:乱枪";
    case 3: return "游戏类型:见红枪";
    case 4: return "游戏类型:碰绍枪";
    default: return "";
  }
}

std::string CGameClientView::SeatName(const char* field, std::size_t size) {
  // strnlen stops at the field's size, so a name that fills the field without a terminator is
  // still read within bounds.
  std::string gbk(field, strnlen(field, size));
  // The cut is made in GBK because the limits count GBK bytes. One ASCII letter followed by five
  // two-byte characters is 11 bytes; the tenth byte would split a character, so 9 bytes are kept
  // before the ellipsis.
  if (gbk.size() >= 8) gbk = gbk.substr(0, textcodec::GbkCutLength(gbk, 10)) + textcodec::Utf8ToGbk("…");
  return textcodec::GbkToUtf8(gbk);
}

CString CGameClientView::StockText() const {
  CString text;
  if (m_cbStockCount == kStockHidden) return text;
  text.Format("底牌(%d张)", static_cast<int>(m_cbStockCount));
  if (m_lRate != 0) {
    CString rate;
    // %I64d reads a 64-bit argument, so the cast is needed whatever the width of m_lRate. With 19
    // cards and a rate of 2 the line reads "底牌(19张)   倍率[2]"; a rate of 0 leaves the second part
    // out.
    rate.Format("   倍率[%I64d]", static_cast<long long>(m_lRate));
    text += rate;
  }
  return text;
}

// ---- frame hooks -------------------------------------------------------------------------

void CGameClientView::ResetTableView() {
  ResetSharedState();
  std::fill(std::begin(m_wUserAction), std::end(m_wUserAction), std::uint16_t{0});
  std::fill(std::begin(m_cbTrustee), std::end(m_cbTrustee), BYTE{0});
  // The handle tests let a reset run before OnCreate has made the windows.
  if (m_ScoreWindow.GetSafeHwnd()) m_ScoreWindow.ShowWindow(SW_HIDE);
  if (m_ClaimWindow.GetSafeHwnd()) m_ClaimWindow.ShowWindow(SW_HIDE);
  if (m_btTrustee.GetSafeHwnd()) m_btTrustee.EnableWindow(FALSE);
  for (COpponentHand& hand : m_OpponentHand) hand.SetCardCount(0);
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].SetCards(nullptr, 0);
    m_TurnedCards[k].SetCards(nullptr, 0);
    // A default weave item clears the slot, so no weave of the last game is painted in the next
    // one.
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.SetWeave(tagWeaveItem{});
  }
  m_cbTurnedCard = m_cbTurnedShown = m_cbPassPrompt = 0;
  m_wTurnedSeat = kNoSeat;
  // Zero keeps the game-type line off the table even while its show flag is set.
  m_dwGameType = 0;
}

void CGameClientView::LayoutTableView(int w, int h) {
  const int XF = m_nXFace, XB = m_nXBorder, YF = m_nYFace, YB = m_nYBorder;
  common::PlaceThreeSeats(*this, w, h);
  m_TurnedPoint[0] = CPoint(w / 2 + 200, h / 2 - 180);
  m_TurnedPoint[1] = CPoint(w / 2 - 20, h / 2 - 70);
  m_TurnedPoint[2] = CPoint(w / 2 - 235, h / 2 - 180);
  m_TrusteePoint[0] = CPoint(w - 124, 80);
  m_TrusteePoint[1] = CPoint(XB + 50, h - 115);
  m_TrusteePoint[2] = CPoint(54, 80);
  m_OpponentHand[0].m_nX = w - XF - XB - 40;
  m_OpponentHand[0].m_nY = h / 2 - 242;
  m_OpponentHand[1].m_nX = XF + XB - 15;
  m_OpponentHand[1].m_nY = h / 2 + 130;
  const CPoint discards[kViewSeats] = {{w - 200, 20}, {w / 2 - 50, 20}, {200, 20}};
  const CPoint turned[kViewSeats] = {{w / 2 + 119, h / 2 - 254}, {w / 2 + 240, h / 2 + 55}, {w / 2 - 161, h / 2 + 45}};
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].m_nX = discards[k].x;
    m_DiscardCards[k].m_nY = discards[k].y;
    m_TurnedCards[k].m_nX = turned[k].x;
    m_TurnedCards[k].m_nY = turned[k].y;
  }
  for (int k = 0; k < MAX_WEAVE; ++k) {
    // The right-hand seat's weaves stack upwards in steps of 63 pixels: weave 0 is at h / 2 + 280
    // and weave 9 at h / 2 - 287. The player's run to the right and the left-hand seat's run
    // downwards.
    m_WeaveCards[0][k].m_nX = w - XF - XB - 85;
    m_WeaveCards[0][k].m_nY = h / 2 + 280 - 63 * k;
    m_WeaveCards[1][k].m_nX = w / 2 - 200 + 63 * k;
    m_WeaveCards[1][k].m_nY = h - 153;
    m_WeaveCards[2][k].m_nX = XF + XB + 85;
    m_WeaveCards[2][k].m_nY = h / 2 - 260 + 63 * k;
  }
  if (m_ClaimWindow.GetSafeHwnd()) m_ClaimWindow.SetBenchmarkPos(w / 2 + 298, h - YF - YB - 205);
  // Centres a strip 430 pixels wide: at w = 1024 the first column starts at 297. DrawTableView
  // also places its notices by m_nColumnY.
  m_nColumnX = (w - 430) / 2;
  m_nColumnY = h - YF - YB - 200;
  m_nColumnStep = (430 - XF - XB) / 9;
  for (int i = 0; i < kHandColumns; ++i)
    if (m_Columns[i].GetSafeHwnd()) m_Columns[i].SetPosition(m_nColumnX + m_nColumnStep * i, m_nColumnY);
  if (m_HuWindow.GetSafeHwnd()) {
    CRect rc;
    // Centred by the size the window has now, so its size has to be settled before the layout for
    // the result to fit.
    m_HuWindow.GetWindowRect(&rc);
    m_HuWindow.SetPosition((w - rc.Width()) / 2 - 100, (h - rc.Height()) / 2 - 180);
  }
  if (m_btStart.GetSafeHwnd()) {
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER;
    // The start button's width centres the whole group. With w = 1024 and a width of 100 the base
    // is 462, which puts the type buttons at 302, 402, 502 and 602.
    const int bw = m_btStart.GetButtonSize().cx;
    m_btStart.SetWindowPos(nullptr, (w - bw) / 2, h - YB - 270, 0, 0, flags);
    m_btPass.SetWindowPos(nullptr, (w - bw) / 2 + 200, h - YB - 200, 0, 0, flags);
    m_btTrustee.SetWindowPos(nullptr, w - bw - 5, h - YB - 40, 0, 0, flags);
    const int typeX[4] = {-160, -60, 40, 140};
    for (int i = 0; i < 4; ++i) m_btType[i].SetWindowPos(nullptr, (w - bw) / 2 + typeX[i], h - YB - 200, 0, 0, flags);
  }
  if (m_ScoreWindow.GetSafeHwnd()) {
    CRect rc;
    m_ScoreWindow.GetWindowRect(&rc);
    m_ScoreWindow.SetWindowPos(nullptr, (w - rc.Width()) / 2, h / 2 - 305, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
}

// The default branch serves the left-hand seat and would take any other number too, so callers
// keep seat within 0 to 2.
CPoint CGameClientView::ActionPoint(int seat, int w, int h) const {
  switch (seat) {
    case 0: return CPoint(w - 240, h / 2 - 120);
    case 1: return CPoint(w / 2 - 33, h - m_nYBorder - 350);
    default: return CPoint(m_nXBorder + 180, h / 2 - 120);
  }
}

CPoint CGameClientView::OutCardPoint(int seat, int w, int h) const {
  switch (seat) {
    case 0: return CPoint(w - 15 - m_nXBorder - 290, h / 2 - 53 - 60);
    case 1: return CPoint(w / 2 - 15, h - 53 - m_nYBorder - 335);
    default: return CPoint(m_nXBorder - 15 + 290, h / 2 - 53 - 60);
  }
}

void CGameClientView::DrawSeat(CDC* dc, WORD seat) {
  const tagUserData* user = common::DrawSeatFace(*this, dc, seat, m_ImageUserFrame);
  // With no user data the flag, name, totals and trustee mark are all left out.
  if (user == nullptr) return;
  const CPoint face = FacePoint[seat];
  const int cell = m_ImageUserFlag.GetWidth() / kFlagCells;
  // The banker's flag is cell 4 in any seat; the others use cells 1 to 3 by seat.
  const int flag = m_wBankerSeat == seat ? 4 : seat + 1;
  // The flag is centred in a 50-pixel slot: a strip 200 wide has cells of 40, so it starts 5
  // pixels in, and the banker's cell is read from x = 160.
  m_ImageUserFlag.DrawImage(dc, face.x + 42 + (50 - cell) / 2, face.y + 10, cell, m_ImageUserFlag.GetHeight(),
                            cell * flag, 0);
  const std::string name = SeatName(user->szName, sizeof(user->szName));
  DrawOutlinedText(dc, name.c_str(), kNameInk, kNameOutline, face.x + 83, face.y + 12);
  char text[32];
  std::snprintf(text, sizeof(text), "胡数:%d", m_cbHuCount[seat]);
  DrawOutlinedText(dc, text, kNameInk, kNameOutline, face.x + 57, face.y + 47);
  std::snprintf(text, sizeof(text), "等级:%d", static_cast<int>(user->dwLevel));
  DrawOutlinedText(dc, text, kNameInk, kNameOutline, face.x + 109, face.y + 47);
  // Only the value 1 shows the mark; SetTrustee stores other nonzero flags, but they draw nothing.
  if (m_cbTrustee[seat] == 1) m_ImageTrustee.DrawImage(dc, m_TrusteePoint[seat].x, m_TrusteePoint[seat].y);
}

void CGameClientView::DrawBackground(CDC* dc, int w, int h) {
  m_BackCache.Draw(dc, w, h, [&](CDC& mem) {
    // Filled before the picture is stretched over it, so any spot the picture leaves uncovered has
    // a defined colour.
    mem.FillSolidRect(0, 0, w, h, RGB(20, 40, 64));
    m_ImageViewBack.DrawImage(&mem, 0, 0, w, h, 0, 0, m_ImageViewBack.GetWidth(), m_ImageViewBack.GetHeight());
  });
}

void CGameClientView::DrawTableView(CDC* dc, int w, int h) {
  // 1. The table; 2. the seats.
  DrawBackground(dc, w, h);
  dc->SetTextColor(RGB(0, 0, 0));
  {
    // The inner block ends this font's scope before the stock line selects its own size.
    common::CPointFontScope font(dc, 100);
    for (WORD seat = 0; seat < kViewSeats; ++seat) DrawSeat(dc, seat);
  }

  // 3. The stock line and the card just turned up.
  if (m_cbStockCount != kStockHidden) {
    common::CPointFontScope font(dc, 120);
    DrawOutlinedText(dc, StockText(), kStockInk, kStockOutline, w / 2 - 100, 75);
    if (m_cbTurnedShown != 0 && m_cbTurnedCard != 0 && m_wTurnedSeat < kViewSeats)
      DrawCard(dc, STRIP_LARGE, m_cbTurnedCard, m_TurnedPoint[m_wTurnedSeat].x, m_TurnedPoint[m_wTurnedSeat].y);
  }

  // 4. Hands, rows and weaves.
  for (COpponentHand& hand : m_OpponentHand) hand.Draw(dc);
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].Draw(dc);
    m_TurnedCards[k].Draw(dc);
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.Draw(dc);
  }

  // 5. Notices, centred above the hand columns; the draw game.
  DrawHandPrompts(dc, w, h, m_nColumnY);
  if (m_cbPassPrompt) DrawAboveColumns(dc, m_ImagePassPrompt, w, h, m_nColumnY);
  DrawDrawGame(dc, w, h);

  // 6. The played card.
  if (m_cbOutCard != 0 && m_wOutCardSeat < kViewSeats) {
    static constexpr int kStrips[kViewSeats] = {STRIP_RIGHT, STRIP_BOTTOM, STRIP_LEFT};
    const CPoint at = OutCardPoint(m_wOutCardSeat, w, h);
    DrawCard(dc, kStrips[m_wOutCardSeat], m_cbOutCard, at.x, at.y);
  }

  // 7. Actions over their glow.
  const int frame = m_ImageActionBack.GetWidth() / kActionCells;
  // If the icon strip fails to load, the width becomes 0 and the glow is drawn without an icon.
  const int icon = m_ImageActionIcon.LoadImage() ? m_ImageActionIcon.GetWidth() / kActionCells : 0;
  for (int seat = 0; seat < kViewSeats; ++seat) {
    if (m_wUserAction[seat] == 0) continue;
    const CPoint at = ActionPoint(seat, w, h);
    m_ImageActionBack.DrawImage(dc, at.x, at.y, frame, m_ImageActionBack.GetHeight(), frame * m_nActionFrame, 0);
    // The glow moves one step per paint, not by a clock, running 0 to 4 and back to 0. All seats
    // share the counter, which works because SetUserAction leaves at most one seat active.
    m_nActionFrame = (m_nActionFrame + 1) % 5;
    if (icon > 0) {
      const int ih = m_ImageActionIcon.GetHeight();
      m_ImageActionIcon.AlphaDrawImage(dc, at.x + (frame - icon) / 2, at.y + (m_ImageActionBack.GetHeight() - ih) / 2,
                                       icon, ih, icon * ActionIconCell(m_wUserAction[seat]), 0, kIconKey);
    }
  }

  // 8. The game type; 9. the prompt to choose one.
  if (m_dwGameType != 0 && m_cbShowGameType == 1) {
    common::CPointFontScope font(dc, 200);
    DrawOutlinedText(dc, GameTypeText(m_dwGameType), kTypeInk, kTypeOutline, w / 2 - 90, h - 320);
  }
  // Uses the same height as the game-type line, so showing both at once would overprint them.
  if (m_cbChooseTypePrompt) {
    common::CPointFontScope font(dc, 200);
    DrawOutlinedText(dc, "请选择游戏类型", kTypeInk, kTypeOutline, w / 2 - 95, h - 320);
  }

  // 10. The task lines.
  const int mode = dc->SetBkMode(TRANSPARENT);
  common::DrawTaskLines(*this, dc, m_ImageUserFrame.GetWidth() + 5, h);
  dc->SetBkMode(mode);
}

}  // namespace quenbry
