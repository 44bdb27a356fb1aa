/*
 * Draws the two-seat table and holds what it shows: clocks, pieces left, phase and capture images.
 * The setters store a value and ask for a redraw, LayoutTableView turns the window size into
 * points, and DrawTableView paints from both, so a layout has to come before the first drawing.
 * Button commands and board clicks are not decided here; they are sent on to the main window,
 * where the game dialog handles them. Request windows and the record viewer are created when first
 * asked for.
 */
#include "rivvel/app/GameClientView.h"

#include <algorithm>
#include <string>

#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "platform/frame/GameFrameDlg.h"
#include "win/textcodec.h"

namespace rivvel {

namespace {

constexpr int kPanelWidth = 200;   // USER_INFO
constexpr int kPanelHeight = 330;
constexpr int kSeatHeight = kPanelHeight / 2;
constexpr int kStripCell = 122;    // BLACK and WHITE: ten cells of 122 x 72
constexpr int kStripHeight = 72;
constexpr int kDigitWidth = 14;    // bitmap 194: 0-9, the colon at 10
constexpr int kDigitHeight = 22;
constexpr int kDigitGap = 3;
constexpr int kColonCell = 10;

}  // namespace

CGameClientView::CGameClientView() : CGameFrameView(true, 16, nullptr) {}

CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CGameFrameView::GetMessageMap()).On(IDM_BOARD_CLICK, &CGameClientView::OnBoardClick);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  // Only the source is set here; DrawTableView loads the table picture on first use, while the
  // digits are loaded at once.
  m_ImageTable.SetLoadInfo(148, module);
  m_ImageDigits.SetLoadInfo(194, module);
  m_ImageDigits.LoadImage();
  m_ImageUserInfo.LoadImage(module, "USER_INFO");
  m_ImageBlack.LoadImage(module, "BLACK");
  m_ImageWhite.LoadImage(module, "WHITE");
  m_ImageDecorate.LoadImage(module, "DECORATE");
  m_ImagePlace.LoadImage(module, "GAME_PLACE");
  m_ImageMove.LoadImage(module, "GAME_MOVE");
  m_ImageEatChoose.LoadImage(module, "EAT_CHOOSE");

  // The controls start with an empty rectangle, and LayoutTableView moves them with SWP_NOSIZE, so
  // their size has to come from the controls themselves.
  const CRect none(0, 0, 0, 0);
  const struct {
    CSkinButton* button;
    UINT id;
    UINT bitmap;
  } buttons[] = {{&m_btStart, IDC_START, 152}, {&m_btRegret, IDC_REGRET, 153}, {&m_btDraw, IDC_DRAW, 154},
                 {&m_btGiveUp, IDC_GIVE_UP, 155}};
  for (const auto& b : buttons) {
    b.button->Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, none, this, b.id);
    b.button->SetButtonImage(b.bitmap, module, false);
  }
  m_Board.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, IDC_BOARD);
  m_ScoreWindow.Create(CScoreWindow::IDD, this);
  return 0;
}

BOOL CGameClientView::OnCommand(WPARAM wp, LPARAM lp) {
  // Buttons and commands go to the dialog as they are.
  static constexpr struct {
    UINT command;
    UINT message;
  } kForward[] = {{IDC_START, IDM_START},         {IDC_REGRET, IDM_REGRET},       {IDC_DRAW, IDM_DRAW},
                  {IDC_GIVE_UP, IDM_GIVE_UP},     {IDM_CMD_NUMBERS, IDM_SHOW_NUMBERS}, {IDM_CMD_SWAP, IDM_SWAP},
                  {IDM_CMD_SAVE, IDM_SAVE_RECORD}, {IDM_CMD_VIEWER, IDM_OPEN_VIEWER}};
  // Only the low word, the id, is read, so the forwarding does not depend on the notification code
  // in the high word.
  const UINT id = LOWORD(wp);
  for (const auto& f : kForward) {
    if (f.command != id) continue;
    common::SendToMainWindow(f.message, 0, 0);
    return TRUE;
  }
  return CGameFrameView::OnCommand(wp, lp);
}

// The board reports to the view as its parent; the view passes x and y on unchanged and hands back
// the result of the send.
LRESULT CGameClientView::OnBoardClick(WPARAM x, LPARAM y) { return common::SendToMainWindow(IDM_BOARD_CLICK, x, y); }

// ---- setters -------------------------------------------------------------------------

void CGameClientView::SetBlackSeat(WORD viewSeat) {
  m_wBlackSeat = viewSeat;
  Redraw();
}

void CGameClientView::SetTimePerSide(WORD seconds) {
  m_wTimePerSide = seconds;
  Redraw();
}

void CGameClientView::SetClock(WORD viewSeat, WORD seconds) {
  if (viewSeat >= kViewSeats) return;
  m_wClock[viewSeat] = seconds;
  Redraw();
}

void CGameClientView::SetPiecesLeft(WORD viewSeat, BYTE count) {
  if (viewSeat >= kViewSeats) return;
  // The strips have ten cells, for 0 to 9 pieces; a larger count would make DrawSeat read past the
  // last one, so 12 is shown as 9.
  m_cbPiecesLeft[viewSeat] = std::min<BYTE>(count, 9);
  Redraw();
}

void CGameClientView::SetPhaseImage(BYTE phase) {
  // 1 selects the placing image, 2 the moving one, and 0 none; 3 or more counts as none.
  m_cbPhaseImage = phase <= 2 ? phase : 0;
  Redraw();
}

void CGameClientView::SetCaptureImage(bool on) {
  m_bCaptureImage = on;
  Redraw();
}

void CGameClientView::ShowRequest(CRequestDlg& dialog, UINT reply, const char* text) {
  if (m_pGameFrameDlg != nullptr && m_pGameFrameDlg->IsLookonMode()) return;  // a watcher answers nothing
  // A request already on screen stays as it is: its text and countdown are not started over by a
  // second one.
  if (dialog.GetSafeHwnd()) return;
  // Set before Create, so the dialog has its text, time and reply message when its window comes
  // up.
  dialog.SetRequest(reply, kRequestSeconds, text);
  if (!dialog.Create(CRequestDlg::IDD, this)) return;
  dialog.CenterWindow(this);
  dialog.ShowWindow(SW_SHOW);
}

void CGameClientView::ShowDrawRequest() { ShowRequest(m_DrawRequest, IDM_DRAW_ANSWER, "对家请求 [ 和棋 ] 你是否同意？"); }

void CGameClientView::ShowRegretRequest() {
  ShowRequest(m_RegretRequest, IDM_REGRET_ANSWER, "对家请求 [ 悔棋 ] 你是否同意？");
}

void CGameClientView::OpenRecordViewer(const CGameRules* rules) {
  if (!m_RecordViewer.GetSafeHwnd()) {
    // Given only when the window is made; a viewer that already has one keeps its rules, which
    // have to outlive it.
    m_RecordViewer.SetTableRules(rules);
    if (!m_RecordViewer.Create(CRecordViewer::IDD, this)) return;
  }
  m_RecordViewer.CenterWindow(this);
  m_RecordViewer.ShowWindow(SW_SHOW);
  m_RecordViewer.BringWindowToTop();
}

// ---- frame hooks ---------------------------------------------------------------------

void CGameClientView::ResetTableView() {
  // With no black seat DrawSeat leaves out both piece strips.
  m_wBlackSeat = kNoSeat;
  m_wTimePerSide = 0;
  std::fill(std::begin(m_wClock), std::end(m_wClock), WORD{0});
  std::fill(std::begin(m_cbPiecesLeft), std::end(m_cbPiecesLeft), BYTE{9});
  m_cbPhaseImage = 0;
  m_bCaptureImage = false;
  for (CSkinButton* button : {&m_btStart, &m_btRegret, &m_btDraw, &m_btGiveUp})
    if (button->GetSafeHwnd()) button->EnableWindow(FALSE);
  m_Board.Clear();
  m_Board.SetInputEnabled(false);
  if (m_ScoreWindow.GetSafeHwnd()) m_ScoreWindow.ShowWindow(SW_HIDE);
  // An open request belongs to the table being reset, so its window goes and the player can no
  // longer answer it.
  for (CRequestDlg* request : {&m_DrawRequest, &m_RegretRequest})
    if (request->GetSafeHwnd()) request->DestroyWindow();
}

void CGameClientView::LayoutTableView(int width, int height) {
  const int left = m_nXBorder + 10;
  // At height 900 the panel starts at 450 - 30 - 165 = 255; in a low window it stays 60 below the
  // top border.
  const int top = std::max(m_nYBorder + 60, height / 2 - 30 - kPanelHeight / 2);
  m_rcPanel.SetRect(left, top, left + kPanelWidth, top + kPanelHeight);
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const CPoint at = SeatPoint(seat);
    FacePoint[seat].SetPoint(at.x + 12, at.y + 14);
    NamePoint[seat].SetPoint(at.x + 70, at.y + 14);
    // Countdown and ready mark (both centred on their point) under the
    // face, left of the pieces strip.
    const CPoint mark(at.x + 12 + m_nXFace / 2, at.y + kSeatHeight - 8 - kStripHeight / 2);
    // The y is 165 - 8 - 36 = 121 below the seat's top, the middle of the piece strip that
    // DrawSeat puts at 85 to 157.
    TimerPoint[seat] = mark;
    ReadyPoint[seat] = mark;
  }
  // The board in the space right of the panel, just below the middle; moved
  // left when it would not fit.
  CRect board;
  // The rectangle is in screen coordinates, so only its width and height are used.
  m_Board.GetWindowRect(&board);
  const int boardWidth = board.Width(), boardHeight = board.Height();
  const int spaceLeft = m_rcPanel.right + 10, spaceRight = width - m_nXBorder;
  int boardX = spaceLeft + (spaceRight - spaceLeft - boardWidth) / 2;
  // With width 800, no border and a board of 700, centring gives 220 + (580 - 700) / 2 = 160, and
  // the limit pulls it to 100. The outer max wins when the board is wider than the window, so its
  // left side stays in view.
  boardX = std::max(m_nXBorder, std::min(boardX, width - m_nXBorder - boardWidth));
  const int boardY = std::max(m_nYBorder, (height - boardHeight) / 2 + 5);
  m_Board.SetWindowPos(nullptr, boardX, boardY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The buttons in one row above the bottom border, under the board.
  const CSize button = m_btStart.GetButtonSize();
  const int gap = 16;
  const int rowWidth = 4 * button.cx + 3 * gap;
  const int rowX = boardX + (boardWidth - rowWidth) / 2;
  const int rowY = height - m_nYBorder - button.cy - 8;
  int x = rowX;
  for (CSkinButton* b : {&m_btStart, &m_btRegret, &m_btDraw, &m_btGiveUp}) {
    b->SetWindowPos(nullptr, x, rowY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    x += button.cx + gap;
  }
  if (m_ScoreWindow.GetSafeHwnd()) {
    CRect score;
    m_ScoreWindow.GetWindowRect(&score);
    m_ScoreWindow.SetWindowPos(nullptr, (width - score.Width()) / 2, (height - score.Height()) / 2, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
  }
}

CPoint CGameClientView::SeatPoint(WORD viewSeat) const {
  return {m_rcPanel.left, m_rcPanel.top + (viewSeat == 0 ? 0 : kSeatHeight)};
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  // A failed load is tried again at each drawing, and until it succeeds the table is a plain
  // green.
  if (!m_ImageTable.IsNull() || m_ImageTable.LoadImage()) {
    // Stretched once per view size, then copied.
    CRect client;
    GetClientRect(&client);
    m_TableCache.Draw(dc, client.Width(), client.Height(),
                      [&](CDC& memory) { DrawViewImage(&memory, m_ImageTable, DRAW_MODE_ELONGGATE); });
  } else {
    dc->FillSolidRect(0, 0, width, height, RGB(30, 90, 60));
  }
  m_ImageDecorate.DrawImage(dc, m_nXBorder + 30, m_nYBorder + 20);
  m_ImageUserInfo.DrawImage(dc, m_rcPanel.left, m_rcPanel.top);
  for (WORD seat = 0; seat < kViewSeats; ++seat) DrawSeat(dc, seat);
  CPngImage* phase = m_cbPhaseImage == 1 ? &m_ImagePlace : m_cbPhaseImage == 2 ? &m_ImageMove : nullptr;
  if (phase != nullptr) phase->DrawImage(dc, m_nXBorder + 230, m_nYBorder + 40);
  if (m_bCaptureImage)
    m_ImageEatChoose.DrawImage(dc, m_nXBorder + 10, height - m_nYBorder - m_ImageEatChoose.GetHeight() - 10);
}

void CGameClientView::DrawSeat(CDC* dc, WORD seat) {
  const CPoint at = SeatPoint(seat);
  // Pieces left to place, in the seat's colour, once the colours are known.
  if (m_wBlackSeat < kViewSeats) {
    CPngImage& strip = seat == m_wBlackSeat ? m_ImageBlack : m_ImageWhite;
    // The last two arguments pick the cell in the source: 9 pieces left start at 122 * 9 = 1098.
    strip.DrawImage(dc, at.x + kPanelWidth - kStripCell - 8, at.y + kSeatHeight - kStripHeight - 8, kStripCell,
                    kStripHeight, kStripCell * m_cbPiecesLeft[seat], 0);
  }
  const tagUserData* user = GetUserInfo(seat);
  // An empty seat ends here, so it can show its strip but no face, name or clock.
  if (user == nullptr) return;
  DrawUserFace(dc, user, FacePoint[seat].x, FacePoint[seat].y, user->cbUserStatus == US_OFFLINE);
  if (user->cbUserStatus == US_READY) DrawUserReady(dc, ReadyPoint[seat].x, ReadyPoint[seat].y);
  if (const WORD timer = GetUserTimer(seat); timer > 0) DrawUserTimer(dc, TimerPoint[seat].x, TimerPoint[seat].y, timer, 99);
  CFont font;
  font.CreatePointFont(100, "宋体");
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
  CRect box(NamePoint[seat].x, NamePoint[seat].y, at.x + kPanelWidth - 8, NamePoint[seat].y + 16);
  dc->SetTextColor(RGB(40, 20, 0));
  dc->DrawText(name.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
  CString text;
  text.Format("局时 %02d:%02d", m_wTimePerSide / 60, m_wTimePerSide % 60);
  dc->TextOut(NamePoint[seat].x, NamePoint[seat].y + 22, text);
  dc->SetBkMode(oldMode);
  // The font must be out of the DC before it is destroyed at the end of this function.
  dc->SelectObject(oldFont);
  DrawClock(dc, NamePoint[seat].x, NamePoint[seat].y + 22 + 27, m_wClock[seat]);
}

void CGameClientView::DrawClock(CDC* dc, int x, int y, WORD seconds) {
  // Two digits are all there is room for: 6000 seconds are 100 minutes and show as 99:00.
  const int minutes = std::min(seconds / 60, 99);
  // 754 seconds are 12:34, which gives cells 1, 2, 10, 3, 4.
  const int cells[5] = {minutes / 10, minutes % 10, kColonCell, (seconds % 60) / 10, seconds % 10};
  for (int cell : cells) {
    m_ImageDigits.AlphaDrawImage(dc, x, y, kDigitWidth, kDigitHeight, cell * kDigitWidth, 0, RGB(255, 0, 255));
    x += kDigitWidth + kDigitGap;
  }
}

}  // namespace rivvel
