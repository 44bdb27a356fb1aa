/*
 * Lays out and paints a three-seat card table and owns its two buttons. LayoutTableView derives
 * the seat points and card rectangles from the window size, and DrawTableView paints at those
 * places, so a layout has to come before a useful draw. The dialog writes the cards and base score
 * straight into the public fields and then asks for a repaint. Clicks travel through the command
 * map to OnStart or OnPlayCard, which pass them to the main window; no game rule is decided here.
 */
#include "sample/app/GameClientView.h"

#include "sample/app/Messages.h"
#include "win/textcodec.h"

namespace sample {

namespace {

constexpr int kCardWidth = 60, kCardHeight = 80;
constexpr int kButtonWidth = 80, kButtonHeight = 30;
// Indexed by the card's high half. Red suits sit at even places and black at odd ones, which
// DrawCard's colour test relies on.
const char* const kSuits[] = {"♦", "♣", "♥", "♠"};

}  // namespace

CGameClientView::CGameClientView() : CGameFrameView(true, 24, nullptr) {}

const MessageMap* CGameClientView::GetMessageMap() const {
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap())
                                    .OnCommand(IDC_START, &CGameClientView::OnStart)
                                    .OnCommand(IDC_PLAY_CARD, &CGameClientView::OnPlayCard);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // The base goes first because the buttons need this window as their parent; -1 reports a failed
  // creation.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  // A provisional place: LayoutTableView moves both buttons. Without WS_VISIBLE they stay hidden
  // until ShowStart or ShowPlay.
  const CRect place(0, 0, kButtonWidth, kButtonHeight);
  m_btStart.Create("开始", WS_CHILD, place, this, IDC_START);
  m_btPlay.Create("出牌", WS_CHILD, place, this, IDC_PLAY_CARD);
  return 0;
}

void CGameClientView::OnStart() {
  // SendMessage returns only after the dialog's handler has run, so the button is already hidden
  // again by then if the request went out.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(IDM_START);
}

void CGameClientView::OnPlayCard() {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(IDM_PLAY_CARD);
}

void CGameClientView::ShowStart(bool show) {
  // Before OnCreate there is no button window, and the call does nothing.
  if (m_btStart.GetSafeHwnd()) m_btStart.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CGameClientView::ShowPlay(bool show) {
  if (m_btPlay.GetSafeHwnd()) m_btPlay.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CGameClientView::ResetTableView() {
  m_cbHandCard = m_cbTableCard = 0;
  ShowStart(false);
  ShowPlay(false);
}

void CGameClientView::LayoutTableView(int width, int height) {
  // View seat 1, the player's, at the bottom; seat 0 on the left, seat 2 on the right.
  const CPoint faces[kViewSeats] = {{m_nXBorder + 10, height / 2 - 60},
                                    {width / 2 - m_nXFace / 2, height - m_nYBorder - 110},
                                    {width - m_nXBorder - 10 - m_nXFace, height / 2 - 60}};
  for (int seat = 0; seat < kViewSeats; ++seat) {
    FacePoint[seat] = faces[seat];
    NamePoint[seat] = CPoint(faces[seat].x, faces[seat].y + m_nYFace + 4);
    // The countdown stands above the face, its own height plus a gap of 6; the name and ready mark
    // go below.
    TimerPoint[seat] = CPoint(faces[seat].x, faces[seat].y - m_nYTimer - 6);
    ReadyPoint[seat] = CPoint(faces[seat].x, faces[seat].y + m_nYFace + 24);
  }
  // The player's card above the face and countdown, the buttons beside it.
  m_HandCard = CRect(CPoint(width / 2 - kCardWidth / 2, height - m_nYBorder - 240), CSize(kCardWidth, kCardHeight));
  m_TableCard = CRect(CPoint(width / 2 - kCardWidth / 2, height / 2 - kCardHeight), CSize(kCardWidth, kCardHeight));
  // Centres the button on the card's height: (80 - 30) / 2 puts it 25 pixels below the card's top.
  const int buttonsY = m_HandCard.top + (kCardHeight - kButtonHeight) / 2;
  m_btStart.MoveWindow(width / 2 - kButtonWidth / 2, buttonsY, kButtonWidth, kButtonHeight);
  m_btPlay.MoveWindow(m_HandCard.right + 30, buttonsY, kButtonWidth, kButtonHeight);
}

void CGameClientView::DrawCard(CDC* dc, const CRect& place, BYTE card) {
  dc->FillSolidRect(&place, RGB(255, 255, 255));
  static const char* const kRanks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  CString text;
  // 0x3D gives suit 3 and rank 13, "♠K". The rank must not exceed 13, the last entry of kRanks;
  // the empty entry 0 lets rank 1 find "A".
  text.Format("%s%s", kSuits[(card >> 4) & 3], kRanks[card & 0x0F]);
  const bool red = ((card >> 4) & 1) == 0;
  dc->SetTextColor(red ? RGB(190, 0, 0) : RGB(0, 0, 0));
  CRect inner = place;
  dc->DrawText(text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  dc->FillSolidRect(0, 0, width, height, RGB(22, 96, 54));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  CString score;
  // The cast makes the argument match %ld whatever type LONG is.
  score.Format("底分：%ld", static_cast<long>(m_lBaseScore));
  dc->TextOut(m_nXBorder + 10, m_nYBorder + 10, score);
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const tagUserData* user = GetUserInfo(seat);
    if (!user) continue;
    DrawUserFace(dc, user, FacePoint[seat].x, FacePoint[seat].y, user->cbUserStatus == US_OFFLINE);
    // Set again for each seat, so the name does not depend on the colour left by earlier drawing.
    dc->SetTextColor(RGB(255, 255, 255));
    const CString name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)).c_str();
    dc->TextOut(NamePoint[seat].x, NamePoint[seat].y, name);
    // Zero means no countdown is running for the seat, and nothing is drawn.
    if (WORD left = GetUserTimer(seat)) DrawUserTimer(dc, TimerPoint[seat].x, TimerPoint[seat].y, left, 99);
    if (user->cbUserStatus == US_READY) DrawUserReady(dc, ReadyPoint[seat].x, ReadyPoint[seat].y);
  }
  if (m_cbTableCard != 0) DrawCard(dc, m_TableCard, m_cbTableCard);
  if (m_cbHandCard != 0) DrawCard(dc, m_HandCard, m_cbHandCard);
}

}  // namespace sample
