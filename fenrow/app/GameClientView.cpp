/*
 * Paints a three-seat card table and owns the windows lying on it: hand columns, score, claim and
 * hu panels, and buttons. The setters store state in members and ask for a redraw through
 * UpdateGameView; DrawTableView later turns that state into pixels over a cached background.
 * OnCreate makes the child windows without size, and LayoutTableView gives them their places, so a
 * layout has to follow creation. Seats are view seats: 0 at the right, 1 at the bottom for the
 * player, 2 at the left. A timer scrolls a notice line across the table, and button clicks are
 * passed on to the main window.
 */
#include "fenrow/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/client/TableSeats.h"
#include "common/ui/OutlinedText.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ControlMessages.h"
#include "win/textcodec.h"

namespace fenrow {

using common::DrawOutlinedText;

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(150, 150, 150);

// SendMessage returns only after the main window has handled the message, so a button handler that
// calls this waits for the whole action. Without a main window nothing is sent.
void SendToMainWindow(UINT message) {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(message, 0, 0);
}

// True for an address the notice link may open.
bool IsWebAddress(const char* address) {
  return std::strncmp(address, "http://", 7) == 0 || std::strncmp(address, "https://", 8) == 0;
}

// The notice the constructor hands to ShowNotice. Fields not set here stay zero, which makes the
// text colour black; the three outline values of 150 are red, green and blue and together give
// grey.
tagNoticeInfo DefaultNotice() {
  tagNoticeInfo notice{};
  notice.cbKind = 0;
  textcodec::Utf8ToGbkField("宋体", notice.szFaceName, sizeof(notice.szFaceName));
  // In tenths of a point, as CreatePointFont takes it: 180 is 18 point.
  notice.lFontSize = 180;
  notice.dwOutlineColor[0] = notice.dwOutlineColor[1] = notice.dwOutlineColor[2] = 150;
  notice.dwScrollPeriod = 300;
  notice.cbLink = 1;
  const std::string text = std::string("欢迎来到游戏中心！ ") + kHomePage;
  textcodec::Utf8ToGbkField(text, notice.szText, sizeof(notice.szText));
  std::snprintf(notice.szAddress, sizeof(notice.szAddress), "%s", kHomePage);
  return notice;
}

}  // namespace

// 招 before 藏 before 胡, 对 last.
int CGameClientView::ActionNameCell(BYTE flags) {
  // The first match wins when several bits are set. The result is a cell number in the action name
  // strip, whose cells are 25 pixels wide: ACT_CANG gives 3, so the picture is cut from x = 75.
  if (flags & (ACT_KAIZHAO | ACT_TUANYUAN)) return 1;
  if (flags & ACT_CANG) return 3;
  if (flags & ACT_MAN) return 4;
  return 0;
}

CGameClientView::CGameClientView(const ViewLayout& layout)
    : CGameFrameView(true, layout.nBitsPerPixel, nullptr), m_DragManager(layout.bDropCursors), m_Layout(layout) {
  m_ScoreWindow.SetDrawnLineLeft(layout.nDrawnLineLeft);
  m_ScoreWindow.SetGunCounts(layout.bGunCounts);
  m_HuWindow.SetGunCounts(layout.bGunCounts);
  m_ClaimWindow.SetBieZiInAnswer(layout.bClaimBieZiCounts);
  for (CCardColumn& column : m_Columns) column.SetRules(layout.columns);
  // ShowNotice sets m_cbNoticeShown from cbKind, which is 0 in the default notice, so the layout's
  // choice has to be stored after this call or it would be overwritten.
  ShowNotice(DefaultNotice());
  m_cbNoticeShown = layout.bNoticeFromStart ? 1 : 0;
}

CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  // Built once, on the first call, starting from the base class's map so that its entries stay in
  // force. The drag messages go through OnRegistered because registered message numbers are known
  // only at run time.
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap())
                                    .OnCommand(IDC_START, &CGameClientView::OnStartButton)
                                    .OnCommand(IDC_FACE_B, &CGameClientView::OnFaceB)
                                    .OnCommand(IDC_FACE_A, &CGameClientView::OnFaceA)
                                    .OnCommand(IDC_TRUSTEE_ON, &CGameClientView::OnTrusteeOnButton)
                                    .OnCommand(IDC_TRUSTEE_OFF, &CGameClientView::OnTrusteeOffButton)
                                    .On(IDM_OPEN_NOTICE_LINK, &CGameClientView::OnOpenNoticeLink)
                                    .On(IDM_COLUMN_HOVER, &CGameClientView::OnColumnHover)
                                    .OnRegistered(common::WM_DD_DRAGENTER, &CGameClientView::OnDragEnterMsg)
                                    .OnRegistered(common::WM_DD_DRAGDROP, &CGameClientView::OnDragDropMsg)
                                    .OnRegistered(common::WM_DD_DRAGABORT, &CGameClientView::OnDragAbortMsg);
  return &map;
}

void CGameClientView::LoadImages() {
  if (m_bImagesLoaded) return;
  // Set before loading, so the pictures are requested once and a later call returns at once, even
  // if a load did not succeed.
  m_bImagesLoaded = true;
  HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBack.LoadImage(module, "VIEW_BACK");
  m_ImageCenter.LoadImage(module, "VIEW_CENTER");
  m_ImageUserFlag.LoadImage(module, "USER_FLAG");
  m_ImageUserFrame.LoadImage(module, "USER_FRAME");
  m_ImageActionBack.LoadImage(module, "ACTION_BACK");
  // These three only get their resource number here; DrawTableView calls LoadImage on them when it
  // first needs them.
  m_ImageWait.SetLoadInfo(178, module);
  m_ImageChoose.SetLoadInfo(165, module);
  m_ImageActionName.SetLoadInfo(170, module);
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  LoadImages();
  // A card group's direction is its view seat number, so it has to be set before anything is drawn
  // for that seat.
  for (int k = 0; k < kViewSeats; ++k) {
    m_TableCards[k].m_nDirection = k;
    m_DiscardCards[k].m_nDirection = k;
    for (CWeaveCards& weave : m_WeaveCards[k]) {
      weave.m_nDirection = k;
      weave.m_cbShown = 1;
    }
  }
  m_OpponentHand[0].m_nDirection = 0;
  m_OpponentHand[2].m_nDirection = 2;
  m_OpponentHand[1].m_nDirection = 1;

  // The children start with an empty rectangle and, unless WS_VISIBLE is added, hidden.
  // LayoutTableView moves them once the view size is known.
  const CRect none(0, 0, 0, 0);
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  m_ScoreWindow.Create(style, none, this, IDC_SCORE);
  m_ClaimWindow.Create(style, none, this, IDC_CLAIM);
  // Zeroed over its full length, so the slots beyond kColumnCount stay null when the array goes to
  // the drag manager.
  HWND columns[common::CDragDropManager::kMaxWindows] = {};
  for (int i = 0; i < kColumnCount; ++i) {
    // Column ids run on from IDC_COLUMN0, so the following kColumnCount - 1 numbers must stay free
    // for them.
    m_Columns[i].Create(style, none, this, IDC_COLUMN0 + i);
    columns[i] = m_Columns[i].GetSafeHwnd();
  }
  m_HuWindow.Create(style, none, this, IDC_HU);

  HINSTANCE module = AfxGetInstanceHandle();
  struct ButtonSpec {
    CSkinButton& button;
    UINT id;
    UINT bitmap;
    bool visible;
  };
  // m_btStart comes last: LayoutTableView tests only its handle before it moves all five buttons.
  const ButtonSpec buttons[] = {{m_btTrusteeOff, IDC_TRUSTEE_OFF, 361, false},
                                {m_btTrusteeOn, IDC_TRUSTEE_ON, 360, false},
                                {m_btFaceB, IDC_FACE_B, 362, true},
                                {m_btFaceA, IDC_FACE_A, 363, true},
                                {m_btStart, IDC_START, 164, false}};
  for (const ButtonSpec& b : buttons) {
    b.button.Create(nullptr, WS_CHILD | (b.visible ? WS_VISIBLE : 0), none, this, b.id);
    b.button.SetButtonImage(b.bitmap, module, false, 4);
  }

  // Needs the column handles collected above, so it cannot move before the loop that creates the
  // columns.
  m_DragManager.Install(this, columns);
  // The first scroll period is fixed; the notice's own period takes effect when OnMouseMove
  // restarts the timer.
  SetTimer(NoticeTimer(), 300);

  m_TipFaceB.Create(this);
  m_TipFaceB.AddTool(&m_btFaceB, m_Layout.szFaceBTip, 0);
  m_TipFaceA.Create(this);
  m_TipFaceA.AddTool(&m_btFaceA, "使用普通牌显示", 0);
  return 0;
}

// The balloon tips are pop-ups of their own, not children: they go with the view.
void CGameClientView::OnDestroy() {
  if (m_TipFaceB.GetSafeHwnd()) m_TipFaceB.DestroyWindow();
  if (m_TipFaceA.GetSafeHwnd()) m_TipFaceA.DestroyWindow();
  CGameFrameView::OnDestroy();
}

BOOL CGameClientView::PreTranslateMessage(MSG* msg) {
  // The drag manager sees each message first. When it returns TRUE the message counts as used, and
  // neither the base class nor the target window gets it.
  if (m_DragManager.PreTranslateMessage(msg)) return TRUE;
  return CGameFrameView::PreTranslateMessage(msg);
}

// Clears the table for a new round. It may run before the window exists, hence the handle checks,
// and it makes no UpdateGameView call of its own.
void CGameClientView::ResetTableView() {
  m_nBankerSeat = -1;
  m_cbOutCard = 0;
  m_nOutCardSeat = -1;
  m_cbChooseCard = m_cbPleaseWait = 0;
  m_lMultiple = 0;
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
  // Showing is switched on while the seat cards themselves are cleared below. DrawTableView also
  // wants a card at seat 1, so nothing appears until one is set.
  m_cbSeatCardsShown = 1;
  if (GetSafeHwnd()) {
    m_btTrusteeOff.ShowWindow(SW_HIDE);
    m_btTrusteeOn.ShowWindow(SW_HIDE);
    m_btStart.ShowWindow(SW_HIDE);
    m_ClaimWindow.ShowWindow(SW_HIDE);
    m_ScoreWindow.ShowWindow(SW_HIDE);
    m_HuWindow.ShowWindow(SW_HIDE);
    if (m_Layout.bDisableWindowsOnReset) {
      m_ScoreWindow.EnableWindow(FALSE);
      m_HuWindow.EnableWindow(FALSE);
    }
  }
  // Only the two opponents: the player's cards stand in the column windows, which are emptied
  // next.
  for (int seat : {0, 2}) {
    m_OpponentHand[seat].SetCardCount(0, 0);
    m_OpponentHand[seat].SetExtraCardFlag(0);
  }
  for (CCardColumn& column : m_Columns) {
    column.SetCards(nullptr, 0);
    if (column.GetSafeHwnd()) column.ShowWindow(SW_HIDE);
  }
  m_wStackCount = 0;
  for (int k = 0; k < kViewSeats; ++k) {
    m_TableCards[k].SetCards(nullptr, 0);
    m_TableCards[k].m_cbGroupCount = 0;
    m_DiscardCards[k].SetCards(nullptr, 0);
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.SetCards(nullptr, 0);
    m_cbSeatCard[k] = 0;
    m_SeatCardPoint[k] = CPoint(0, 0);
    m_cbDeclareCount[k] = m_cbHuTotal[k] = 0;
  }
  // The notice text and link go, but m_cbNoticeShown keeps its value. With a length of 0
  // ScrollNotice returns early, so the running timer does nothing until ShowNotice supplies a new
  // text.
  m_cbNoticeHover = 0;
  m_Notice = tagNoticeInfo{};
  m_nNoticeLength = 0;
  std::memset(m_szScroll, 0, sizeof(m_szScroll));
  m_nScrollPos = 0;
}

// Works out every position from the view size w by h and the face and border sizes. Plain
// coordinates are always stored; windows are moved only if they already exist, so a call before
// OnCreate does no harm but leaves them unplaced.
void CGameClientView::LayoutTableView(int w, int h) {
  const int XF = m_nXFace, XB = m_nXBorder, YF = m_nYFace, YB = m_nYBorder;
  const int cx = w / 2, cy = h / 2;
  common::PlaceThreeSeats(*this, w, h);
  m_SeatCardPoint[0] = CPoint(w - 179, cy);
  m_SeatCardPoint[1] = CPoint(cx + 15, h - 80);
  m_SeatCardPoint[2] = CPoint(9, cy);

  // An opponent's held hand and the cards laid open at that seat share one spot, so the open cards
  // appear where the hand stood.
  m_OpponentHand[0].m_nX = m_TableCards[0].m_nX = w - XF - XB - 85;
  m_OpponentHand[0].m_nY = m_TableCards[0].m_nY = cy - 242;
  m_OpponentHand[2].m_nX = m_TableCards[2].m_nX = XF + XB + 34;
  m_OpponentHand[2].m_nY = m_TableCards[2].m_nY = cy + 150;
  // The player's open hand at the end lies where the columns stand.
  m_TableCards[1].m_nX = cx - 200;
  m_TableCards[1].m_nY = h - YF - YB - 200;

  const CPoint discards[kViewSeats] = {{cx + 126, cy - 170}, {cx + 115, cy + 30}, {cx - 170, cy - 12}};
  for (int k = 0; k < kViewSeats; ++k) {
    m_DiscardCards[k].m_nX = discards[k].x;
    m_DiscardCards[k].m_nY = discards[k].y;
  }
  // Slots 0 to 5 lie 60 apart: upwards for seat 0, to the right for seat 1, downwards for seat 2.
  for (int k = 0; k < 6; ++k) {
    m_WeaveCards[0][k].m_nX = w - XF - XB - 131;
    m_WeaveCards[0][k].m_nY = cy - 60 * k;
    m_WeaveCards[1][k].m_nX = cx - 148 + 60 * k;
    m_WeaveCards[1][k].m_nY = h - 153;
    m_WeaveCards[2][k].m_nX = XF + XB + 140;
    m_WeaveCards[2][k].m_nY = cy - 140 + 60 * k;
  }
  // Slots 6 and 7. For seat 1 they continue the row: slot 5 is at cx - 148 + 300 = cx + 152, so
  // the next ones are at cx + 212 and cx + 272. The side seats start a second column nearer the
  // window edge instead.
  for (int k = 0; k < 2; ++k) {
    m_WeaveCards[0][6 + k].m_nX = w - XF - XB - 67;
    m_WeaveCards[0][6 + k].m_nY = k == 0 ? cy : cy - 64;
    m_WeaveCards[1][6 + k].m_nX = k == 0 ? cx + 212 : cx + 272;
    m_WeaveCards[1][6 + k].m_nY = h - 153;
    m_WeaveCards[2][6 + k].m_nX = XF + XB + 63;
    m_WeaveCards[2][6 + k].m_nY = k == 0 ? cy - 140 : cy - 80;
  }

  m_ptNotice = CPoint(cx - 240, cy - 230);
  // The area that reacts to the mouse, 500 by 40 from m_ptNotice. ScrollNotice redraws a strip of
  // the same size, so the two must change together.
  m_rcNotice = CRect(cx - 240, cy - 230, cx + 260, cy - 190);
  m_ptClaimAnchor = CPoint(cx + 298, h - YF - YB - 205);
  if (m_ClaimWindow.GetSafeHwnd()) m_ClaimWindow.SetBenchmarkPos(m_ptClaimAnchor.x, m_ptClaimAnchor.y);

  // The margins depend on the width of the screen, not of the view. A screen exactly 1024 wide
  // takes the middle values, 150 and 410; from 1440 on the defaults of 300 and 610 stay.
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  int reserve = 610;
  m_nColumnMargin = 300;
  if (screen < 1024) {
    m_nColumnMargin = 75;
    reserve = 210;
  } else if (screen < 1440) {
    m_nColumnMargin = 150;
    reserve = 410;
  }
  // Integer division drops the remainder, so up to kColumnCount - 1 pixels are left over at the
  // right.
  m_nColumnSpacing = (w - XF - reserve - XB) / kColumnCount;
  m_nColumnTop = h - YF - YB - 200;
  for (int i = 0; i < kColumnCount; ++i)
    if (m_Columns[i].GetSafeHwnd()) m_Columns[i].SetPosition(m_nColumnMargin + m_nColumnSpacing * i, m_nColumnTop);

  if (m_HuWindow.GetSafeHwnd()) {
    CRect rc;
    // GetWindowRect gives screen coordinates, so only the width and height are used, to centre the
    // panel before the fixed offset.
    m_HuWindow.GetWindowRect(&rc);
    m_HuWindow.SetPosition((w - rc.Width()) / 2 - 100, (h - rc.Height()) / 2 - 150);
  }
  if (m_ScoreWindow.GetSafeHwnd()) {
    CRect rc;
    m_ScoreWindow.GetWindowRect(&rc);
    m_ScoreWindow.SetWindowPos(nullptr, (w - rc.Width()) / 2 + 5, (h - rc.Height()) / 2 - 70, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
  }
  if (m_btStart.GetSafeHwnd()) {
    const CSize size = m_btStart.GetButtonSize();
    // Three button rows, each a button height plus 20, counted up from the bottom edge. With h =
    // 700 and buttons 30 high, r is 50 and y0 is 550, so the rows start at 550, 600 and 650.
    const int bw = size.cx, bh = size.cy, r = bh + 20, y0 = h - 3 * r;
    HDWP batch = BeginDeferWindowPos(5);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER;
    // DeferWindowPos may return a different handle, so each result has to replace batch before the
    // next call. The two trustee buttons share one place.
    batch = DeferWindowPos(batch, m_btTrusteeOn.GetSafeHwnd(), nullptr, w - bw - 50, y0, 0, 0, flags);
    batch = DeferWindowPos(batch, m_btTrusteeOff.GetSafeHwnd(), nullptr, w - bw - 50, y0, 0, 0, flags);
    batch = DeferWindowPos(batch, m_btFaceA.GetSafeHwnd(), nullptr, w - bw - 50, y0 + r, 0, 0, flags);
    batch = DeferWindowPos(batch, m_btFaceB.GetSafeHwnd(), nullptr, w - bw - 50, y0 + 2 * r, 0, 0, flags);
    // Left of the face B button in the bottom row: the x values differ by bw + 20, which leaves a
    // gap of 20.
    batch = DeferWindowPos(batch, m_btStart.GetSafeHwnd(), nullptr, w - 2 * bw - 70, y0 + 2 * r, 0, 0, flags);
    EndDeferWindowPos(batch);
  }
}

// Top left corner of the 65 by 65 action badge of a seat. DrawTableView also places a played card
// relative to it, so moving a point moves both.
CPoint CGameClientView::ActionPoint(int seat, int w, int h) const {
  switch (seat) {
    case 0: return CPoint(w - m_nXBorder - 320, h / 2 - 120);
    case 1: return CPoint(w / 2 - 33, h - m_nYBorder - 350);
    default: return CPoint(m_nXBorder + 260, h / 2 - 120);
  }
}

// Draws one seat into the cached layer. The caller has already selected the font and the
// transparent text mode. Whatever is read here has to be part of SeatLayerKey too, or a change
// would not show.
void CGameClientView::DrawSeat(CDC* dc, WORD seat) {
  const tagUserData* user = common::DrawSeatFace(*this, dc, seat, m_ImageUserFrame);
  if (!user) return;
  const CPoint face = FacePoint[seat];
  // The banker's flag takes the place of the seat's own: seat 1 normally uses cell 2, at x = 46,
  // and as banker cell 4, at x = 92.
  const int cell = m_nBankerSeat == seat ? 4 : seat + 1;
  m_ImageUserFlag.DrawImage(dc, face.x + 42 + (50 - 23) / 2, face.y + 10, 23, 19, 23 * cell, 0);
  const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
  // The name keeps to the seat frame, right of the face and flag.
  const std::string shown = common::FitText(dc, name, m_ImageUserFrame.GetWidth() - 85 - 3);
  DrawOutlinedText(dc, shown.c_str(), RGB(0, 0, 0), kGrey, face.x + 85, face.y + 12);
  char number[16];
  std::snprintf(number, sizeof(number), "%d", m_cbDeclareCount[seat]);
  DrawOutlinedText(dc, number, RGB(0, 0, 0), kGrey, face.x + 90, face.y + 45);
  std::snprintf(number, sizeof(number), "%d", m_cbHuTotal[seat]);
  DrawOutlinedText(dc, number, RGB(0, 0, 0), kGrey, face.x + 142, face.y + 45);
}

// What the seats show: their users, banker mark, counts, countdowns and
// places; the seat layer is drawn again when it changes.
std::vector<BYTE> CGameClientView::SeatLayerKey(int w, int h) const {
  // The key is a plain run of bytes that DrawBackground compares with the last one. A new item
  // that affects the seats needs to be added here.
  std::vector<BYTE> key;
  auto add = [&key](const void* data, std::size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    key.insert(key.end(), p, p + size);
  };
  const int layout[] = {w, h, m_nBankerSeat, m_nXFace, m_nYFace, m_nXTimer, m_nYTimer};
  add(layout, sizeof(layout));
  // The pointer's value goes in, not what it points to: another face resource object forces a
  // redraw, a change inside the same object does not.
  const IUserFaceRes* faces = m_pUserFaceRes;
  add(&faces, sizeof(faces));
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const tagUserData* user = GetUserInfo(seat);
    // The first entry tells an empty seat from a taken one. The user timer is included, so a
    // running countdown rebuilds the layer whenever its number changes.
    const int state[] = {user != nullptr, m_cbDeclareCount[seat], m_cbHuTotal[seat], GetUserTimer(seat),
                         static_cast<int>(FacePoint[seat].x), static_cast<int>(FacePoint[seat].y),
                         static_cast<int>(TimerPoint[seat].x), static_cast<int>(TimerPoint[seat].y)};
    add(state, sizeof(state));
    if (user) add(user, sizeof(*user));
  }
  return key;
}

// The table under everything that moves: the stretched background with the
// centre picture (drawn once for each view size), and on it the seats
// (drawn again when what they show changes); copied on every redraw.
void CGameClientView::DrawBackground(CDC* dc, int w, int h) {
  // Two bitmaps are kept: m_BackCache with the bare table and m_SeatLayer with the seats on top.
  // When neither is out of date, a redraw costs the key comparison and one copy to dc.
  CDC mem;
  mem.CreateCompatibleDC(dc);
  if (m_BackCacheSize != CSize(w, h) || !m_BackCache.GetSafeHandle()) {
    m_BackCache.DeleteObject();
    // Made from dc, not mem: a new memory DC holds a monochrome bitmap, and one compatible with it
    // would have no colours.
    m_BackCache.CreateCompatibleBitmap(dc, w, h);
    m_BackCacheSize = CSize(w, h);
    CBitmap* old = mem.SelectObject(&m_BackCache);
    mem.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
    m_ImageBack.DrawImage(&mem, 0, 0, w, h, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight());
    m_ImageCenter.DrawImage(&mem, (w - m_ImageCenter.GetWidth()) / 2, (h - m_ImageCenter.GetHeight()) / 2);
    mem.SelectObject(old);
    // The seat layer contains a copy of the old background at the old size, so it must go too; the
    // missing handle makes the next block build it again.
    m_SeatLayer.DeleteObject();
  }
  std::vector<BYTE> key = SeatLayerKey(w, h);
  if (!m_SeatLayer.GetSafeHandle() || key != m_SeatLayerKey) {
    if (!m_SeatLayer.GetSafeHandle()) m_SeatLayer.CreateCompatibleBitmap(dc, w, h);
    // A second DC is needed because both bitmaps have to be selected during the copy, and a DC
    // holds one bitmap at a time.
    CDC back;
    back.CreateCompatibleDC(dc);
    CBitmap* oldBack = back.SelectObject(&m_BackCache);
    CBitmap* old = mem.SelectObject(&m_SeatLayer);
    mem.BitBlt(0, 0, w, h, &back, 0, 0, SRCCOPY);
    back.SelectObject(oldBack);
    mem.SetTextAlign(TA_LEFT | TA_TOP);
    mem.SetBkMode(TRANSPARENT);
    CFont small;
    small.CreatePointFont(100, "宋体", dc);
    CFont* oldFont = mem.SelectObject(&small);
    for (WORD seat = 0; seat < kViewSeats; ++seat) DrawSeat(&mem, seat);
    // The font is put back before small goes out of scope, as a font still selected in a DC must
    // not be deleted.
    mem.SelectObject(oldFont);
    mem.SelectObject(old);
    m_SeatLayerKey = std::move(key);
  }
  CBitmap* old = mem.SelectObject(&m_SeatLayer);
  dc->BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// The drawing order is the stacking order: background, stack, cards, prompts, action badges,
// notice, task lines. Something drawn later covers what came before.
void CGameClientView::DrawTableView(CDC* dc, int w, int h) {
  DrawBackground(dc, w, h);

  dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->SetBkMode(TRANSPARENT);
  CFont small;
  small.CreatePointFont(100, "宋体", dc);
  CFont* old = dc->SelectObject(&small);

  // A count of 0 hides the whole line, the multiplier included.
  if (m_wStackCount != 0) {
    m_StackCards.Draw(dc, m_wStackCount, w, 35);
    CFont big;
    big.CreatePointFont(140, "宋体", dc);
    dc->SelectObject(&big);
    char text[96];
    // n is the length in bytes, and the multiplier is appended there if it is not 0. A count of 19
    // and a multiplier of 2 give "底牌区[19张]   倍率[2]"; with 0 the text ends after the first bracket.
    int n = std::snprintf(text, sizeof(text), "底牌区[%d张]", m_wStackCount);
    if (m_lMultiple != 0 && n > 0)
      std::snprintf(text + n, sizeof(text) - n, "   倍率[%lld]", static_cast<long long>(m_lMultiple));
    DrawOutlinedText(dc, text, RGB(0, 0, 0), RGB(255, 255, 255), w / 2 - m_Layout.nStackLineLeft, 15);
    // big is destroyed at the end of this block, so the small font has to be selected again first.
    dc->SelectObject(&small);
  }

  // Seat 1's card decides for all three seats: while it is 0, no seat card is drawn, even if the
  // others are set.
  if (m_cbSeatCardsShown == 1 && m_cbSeatCard[1] != 0) {
    for (int k = 0; k < kViewSeats; ++k)
      g_CardResource.Strip(StripForCard(STRIP_TABLE_BOTTOM, m_cbSeatCard[k]))
          .DrawCard(dc, m_cbSeatCard[k], m_SeatCardPoint[k].x, m_SeatCardPoint[k].y);
  }

  for (int k = 0; k < kViewSeats; ++k) {
    m_TableCards[k].Draw(dc);
    m_DiscardCards[k].Draw(dc);
    for (CWeaveCards& weave : m_WeaveCards[k]) weave.Draw(dc);
  }
  m_OpponentHand[0].Draw(dc);
  m_OpponentHand[2].Draw(dc);

  // The prompts load on their first draw; the hand columns are windows over
  // the table, so the prompts stay above them.
  const auto prompt = [&](CSkinImage& image) {
    if (!image.LoadImage()) return;
    // Takes the higher of two places, so the picture ends at least 2 pixels above the columns.
    // With h = 700, columns at 440 and a picture 40 high, the choice is between 435 and 398, and
    // 398 wins.
    const int y = std::min(h - 265, m_nColumnTop - image.GetHeight() - 2);
    image.AlphaDrawImage(dc, (w - image.GetWidth()) / 2, y, kKey);
  };
  if (m_cbChooseCard) prompt(m_ImageChoose);
  if (m_cbPleaseWait) prompt(m_ImageWait);

  for (int seat = 0; seat < kViewSeats; ++seat) {
    // A waiting action takes precedence over the played card, since both would be drawn at the
    // same point.
    const bool played = m_nOutCardSeat == seat && m_cbOutCard != 0;
    if (m_cbUserAction[seat] == 0 && !played) continue;
    const CPoint at = ActionPoint(seat, w, h);
    if (m_cbUserAction[seat] != 0) {
      m_ImageActionBack.DrawImage(dc, at.x, at.y, 65, 65, 65 * m_nActionFrame, 0);
      // The frame advances with each drawing, not with a clock, so the badge moves as fast as the
      // view is redrawn. After frame 4, cut from x = 260, it returns to 0.
      m_nActionFrame = (m_nActionFrame + 1) % 5;
      if (m_ImageActionName.LoadImage())
        m_ImageActionName.AlphaDrawImage(dc, at.x + (65 - 25) / 2, at.y + (65 - 25) / 2, 25, 25,
                                         25 * ActionNameCell(m_cbUserAction[seat]), 0, RGB(0x6A, 0xCB, 0xFF));
    } else {
      g_CardResource.Strip(StripForCard(STRIP_HAND, m_cbOutCard)).DrawCard(dc, m_cbOutCard, at.x + 20, at.y - 30);
    }
  }

  if (m_cbNoticeShown == 1) {
    CFont font;
    // One byte longer than the field and zeroed, so the name is terminated even if it fills the
    // field.
    char face[sizeof(m_Notice.szFaceName) + 1] = {};
    std::memcpy(face, m_Notice.szFaceName, sizeof(m_Notice.szFaceName));
    const int size = m_Notice.lFontSize;  // a packed field, read by value
    // Tenths of a point, so the size is held between 1 and 72 point; the 0 left by ResetTableView
    // becomes 10.
    font.CreatePointFont(std::clamp(size, 10, 720), textcodec::GbkFieldToUtf8(face, sizeof(face)).c_str(), dc);
    dc->SelectObject(&font);
    const int at = std::clamp(m_nScrollPos, 0, kNoticeBuffer);
    const std::string text = textcodec::GbkFieldToUtf8(m_szScroll + at, kNoticeWindow);
    // Packed fields, read by value.
    const std::uint32_t text0 = m_Notice.dwTextColor[0], text1 = m_Notice.dwTextColor[1],
                        text2 = m_Notice.dwTextColor[2];
    const std::uint32_t line0 = m_Notice.dwOutlineColor[0], line1 = m_Notice.dwOutlineColor[1],
                        line2 = m_Notice.dwOutlineColor[2];
    // The three values of a colour array are the red, green and blue parts of one colour, not
    // three colours. Only the low byte of each counts: 300 becomes 44.
    auto colour = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
      return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    };
    DrawOutlinedText(dc, text.c_str(), colour(text0, text1, text2), colour(line0, line1, line2), m_ptNotice.x,
                     m_ptNotice.y);
    // As with big above, the notice font leaves the DC before it is destroyed.
    dc->SelectObject(&small);
  }

  common::DrawTaskLines(*this, dc, m_ImageUserFrame.GetWidth() + 5, h);
  dc->SelectObject(old);
}

// ---- setters ----------------------------------------------------------------------

void CGameClientView::SetMultiplier(std::int32_t low, std::int32_t high) {
  // Both halves pass through an unsigned type so that low is not sign-extended over the high half:
  // low = -1 and high = 0 give 4294967295, not -1.
  const std::int64_t value =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                static_cast<std::uint32_t>(low));
  if (value == m_lMultiple) return;
  m_lMultiple = value;
  UpdateGameView(nullptr);
}

void CGameClientView::SetBankerUser(WORD viewSeat) {
  // A seat number outside the table means no banker: -1 matches no seat, so each flag shows its
  // own cell.
  const int seat = viewSeat < kViewSeats ? viewSeat : -1;
  if (seat == m_nBankerSeat) return;
  m_nBankerSeat = seat;
  UpdateGameView(nullptr);
}

void CGameClientView::SetPrompt(bool chooseCard, bool pleaseWait) {
  m_cbChooseCard = chooseCard ? 1 : 0;
  m_cbPleaseWait = pleaseWait ? 1 : 0;
  UpdateGameView(nullptr);
}

void CGameClientView::SetOutCardInfo(WORD viewSeat, BYTE card) {
  // Either an unknown seat or a card of 0 takes the played card off the table.
  m_nOutCardSeat = viewSeat < kViewSeats ? viewSeat : -1;
  m_cbOutCard = card;
  UpdateGameView(nullptr);
}

void CGameClientView::SetUserAction(WORD viewSeat, BYTE flags) {
  // Clearing all seats first means that at most one badge is shown. An unknown seat or flags of 0
  // therefore just removes the current one.
  std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
  m_nActionFrame = 0;
  if (viewSeat < kViewSeats) m_cbUserAction[viewSeat] = flags;
  UpdateGameView(nullptr);
}

void CGameClientView::SetStackCount(std::uint16_t count) {
  m_wStackCount = count;
  UpdateGameView(nullptr);
}

void CGameClientView::SetSeatFlag(WORD viewSeat, BYTE flag) {
  if (viewSeat >= kViewSeats) return;
  // The value is stored as a card and drawn as one at the seat's place, despite the name of the
  // method.
  m_cbSeatCard[viewSeat] = flag;
  m_cbSeatCardsShown = 1;
  UpdateGameView(nullptr);
}

// Takes over a new notice and starts its scroll from the beginning. Only a cbKind of 1 makes it
// visible.
void CGameClientView::ShowNotice(const tagNoticeInfo& notice) {
  m_Notice = notice;
  // Neither field is trusted to end inside itself.
  m_Notice.szText[sizeof(m_Notice.szText) - 1] = 0;
  m_Notice.szFaceName[sizeof(m_Notice.szFaceName) - 1] = 0;
  m_Notice.szAddress[sizeof(m_Notice.szAddress) - 1] = 0;
  m_cbNoticeShown = notice.cbKind;
  std::memset(m_szScroll, 0, sizeof(m_szScroll));
  // The leading blanks keep the text out of the start of the visible window, so it enters from the
  // right as the position grows.
  std::memset(m_szScroll, ' ', kNoticeLead);
  // The text is cut to what remains after the blanks, which keeps the copy below inside the scroll
  // buffer.
  const std::size_t length =
      std::min<std::size_t>(strnlen(m_Notice.szText, sizeof(m_Notice.szText)), kNoticeBuffer - kNoticeLead);
  std::memcpy(m_szScroll + kNoticeLead, m_Notice.szText, length);
  m_nNoticeLength = static_cast<int>(length);
  m_nScrollPos = 0;
  UpdateGameView(nullptr);
}

void CGameClientView::SetReceiveNotice(BYTE flag) {
  // Only visibility changes; the text and the scroll position stay, so the notice reappears
  // wherever it has got to.
  m_cbNoticeShown = flag;
  UpdateGameView(nullptr);
}

UINT CGameClientView::NoticePeriod() const {
  const UINT period = m_Notice.dwScrollPeriod;  // a packed field, read by value
  // Keeps a period of 0, as in a cleared notice, from asking for a timer that fires without pause.
  return std::max<UINT>(period, 10);
}

void CGameClientView::ScrollNotice() {
  if (m_nNoticeLength <= 0) return;
  // A build whose notice scrolls from the start scrolls only a shown one.
  if (m_Layout.bNoticeFromStart && m_cbNoticeShown != 1) return;
  // A step is two bytes: one Chinese character in GBK, or two ASCII characters. With a length of
  // 20 the limit is 58, so the position runs 0, 2 and so on up to 58, then starts over.
  if (m_nScrollPos < 38 + m_nNoticeLength)
    m_nScrollPos = std::min(m_nScrollPos + 2, kNoticeBuffer);
  else
    m_nScrollPos = 0;
  // A hidden notice scrolls on without a redraw: nothing on the table moved.
  if (m_cbNoticeShown != 1) return;
  if (!m_Layout.bNoticeFromStart) return UpdateGameView(nullptr);
  const CRect strip(m_ptNotice.x, m_ptNotice.y, m_ptNotice.x + 500, m_ptNotice.y + 40);
  UpdateGameView(&strip);
}

// ---- input --------------------------------------------------------------------------

BOOL CGameClientView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CGameFrameView::OnSetCursor(wnd, hitTest, message);
  // TRUE tells Windows that the cursor is settled, whatever the base class answered, so the window
  // the message came from does not set its own.
  return TRUE;
}

void CGameClientView::OnMouseMove(UINT flags, CPoint point) {
  if (m_cbNoticeShown == 0) return;
  if (m_rcNotice.PtInRect(point)) {
    m_cbNoticeHover = 1;
    if (m_Notice.cbLink == 1) ::SetCursor(LoadCursor(nullptr, IDC_HAND));
    // Stopping the timer holds the text still under the pointer. Leaving the area starts it again
    // with the notice's own period.
    KillTimer(NoticeTimer());
  } else if (m_cbNoticeHover) {
    m_cbNoticeHover = 0;
    SetTimer(NoticeTimer(), NoticePeriod());
  }
  CGameFrameView::OnMouseMove(flags, point);
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  if (m_cbNoticeShown == 0) return;
  // Posted, not called, so the mouse handler finishes before another program is started.
  if (m_cbNoticeHover && m_Notice.cbLink == 1) PostMessage(IDM_OPEN_NOTICE_LINK, 0, 0);
  CGameFrameView::OnLButtonDown(flags, point);
}

// The address can be read as a string because ShowNotice puts a zero in its last byte.
LRESULT CGameClientView::OnOpenNoticeLink(WPARAM, LPARAM) {
  // Only web addresses; a file or program path is never opened.
  if (IsWebAddress(m_Notice.szAddress))
    ShellExecute(nullptr, "open", m_Notice.szAddress, nullptr, nullptr, SW_SHOWNORMAL);
  if (CWnd* top = GetTopLevelParent()) top->BringWindowToTop();
  return 0;
}

void CGameClientView::OnTimer(UINT_PTR id) {
  if (id == NoticeTimer()) ScrollNotice();
  CGameFrameView::OnTimer(id);
}

LRESULT CGameClientView::OnColumnHover(WPARAM wp, LPARAM lp) {
  // wp and lp each carry one full screen coordinate. Going through LONG keeps the sign, which is
  // needed for monitors left of or above the main one.
  CPoint point(static_cast<int>(static_cast<LONG>(wp)), static_cast<int>(static_cast<LONG>(lp)));
  ScreenToClient(&point);
  // All columns are switched off before one is switched on, so at most one is selectable. Over
  // bare table ChildWindowFromPoint returns the view itself, which matches no column, and all stay
  // off.
  for (CCardColumn& column : m_Columns)
    if (column.IsSelectable()) column.SetSelectable(0);
  CWnd* child = ChildWindowFromPoint(point);
  for (CCardColumn& column : m_Columns)
    if (child && child->GetSafeHwnd() == column.GetSafeHwnd()) column.SetSelectable(1);
  return 0;
}

// The drag manager works with messages; the column drag object holds the rules for moving cards.
// These handlers join the two and return its result as the answer.
LRESULT CGameClientView::OnDragEnterMsg(WPARAM wp, LPARAM lp) { return m_ColumnDrag.OnDragEnter(this, wp, lp); }
LRESULT CGameClientView::OnDragDropMsg(WPARAM wp, LPARAM lp) { return m_ColumnDrag.OnDragDrop(this, wp, lp); }
LRESULT CGameClientView::OnDragAbortMsg(WPARAM, LPARAM) { return m_ColumnDrag.OnDragAbort(); }

// The view changes nothing itself on a click, it only reports it; the trustee and start buttons
// are not hidden here either.
void CGameClientView::OnStartButton() { SendToMainWindow(IDM_START); }
void CGameClientView::OnFaceB() { SendToMainWindow(IDM_CARD_FACE_B); }
void CGameClientView::OnFaceA() { SendToMainWindow(IDM_CARD_FACE_A); }
void CGameClientView::OnTrusteeOnButton() { SendToMainWindow(IDM_TRUSTEE_ON); }
void CGameClientView::OnTrusteeOffButton() { SendToMainWindow(IDM_TRUSTEE_OFF); }

}  // namespace fenrow
