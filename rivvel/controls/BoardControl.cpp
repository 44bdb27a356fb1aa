/*
 * Draws the 7 x 7 mill board and turns mouse input on it into point clicks for the parent window.
 * Setters store cells, marks and phase, then invalidate one point or the whole window; OnPaint
 * later draws that state through an off-screen bitmap. Mouse handlers map pixels to a point, check
 * that it is playable and input is on, move the hover frame and post the point to the parent. The
 * control applies no step itself: a piece changes only when its owner calls a setter.
 */
#include "rivvel/controls/BoardControl.h"

#include <algorithm>
#include <cstring>

#include "rivvel/rules/GameRules.h"

namespace rivvel {

namespace {

constexpr int kChessCellWidth = CBoardControl::kPieceWidth;  // "CHESS": 1, 2, then both highlighted
constexpr int kBoardSpan = 7 * CBoardControl::kPitch;      // 434: the clickable 7 x 7 area

// Cells run column by column: point (2, 3) is 2 * 7 + 3 = 17. Arrays given to SetCells and
// SetCaptureMarks must use the same order.
int Index(BYTE x, BYTE y) { return x * 7 + y; }

}  // namespace

BOOL CBoardControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CBoardControl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBoard.SetLoadInfo(kBoardBitmap, module);
  m_ImageChess.LoadImage(module, "CHESS");
  m_ImageFrame.LoadImage(module, "CHESS_FRAME");
  m_ImageEatFlag.LoadImage(module, "EAT_FLAG");
  // The window takes the size of the board bitmap, so pixel positions need no scaling; if the
  // bitmap fails to load, the size given to Create stays.
  if (m_ImageBoard.LoadImage())
    SetWindowPos(nullptr, 0, 0, m_ImageBoard.GetWidth(), m_ImageBoard.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

// The borders themselves count as outside, and on false the outputs are left untouched. With the
// pitch of 62, a px of kLeft + 130 gives column 130 / 62 = 2, and the last pixel, kLeft + 433,
// gives 6.
bool CBoardControl::PointAt(int px, int py, BYTE* x, BYTE* y) {
  if (px <= kLeft || px >= kLeft + kBoardSpan || py <= kTop || py >= kTop + kBoardSpan) return false;
  *x = static_cast<BYTE>((px - kLeft) / kPitch);
  *y = static_cast<BYTE>((py - kTop) / kPitch);
  return true;
}

bool CBoardControl::IsValidPoint(BYTE x, BYTE y) const { return m_bInput && IsBoardPoint(x, y); }

// ---- state -------------------------------------------------------------------------

void CBoardControl::Clear() {
  // Empties position and highlights but keeps phase, input state and options. The handle test lets
  // this run before the window exists.
  std::memset(m_cbMarks, 0, sizeof(m_cbMarks));
  std::memset(m_cbCells, 0, sizeof(m_cbCells));
  std::memset(m_cbNumbers, 0, sizeof(m_cbNumbers));
  m_cbHoverX = m_cbHoverY = kNone;
  m_cbSelX = m_cbSelY = kNone;
  m_cbFromX = m_cbFromY = m_cbToX = m_cbToY = kNone;
  m_cbLastX = m_cbLastY = kNone;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBoardControl::SetPiece(BYTE x, BYTE y, BYTE colour, BYTE number) {
  if (!IsBoardPoint(x, y)) return;
  m_cbCells[Index(x, y)] = colour;
  m_cbNumbers[Index(x, y)] = colour == 0 ? 0 : number;
  RepaintPoint(x, y);
}

void CBoardControl::SetCells(const BYTE cells[kCells], const BYTE numbers[kCells]) {
  std::memcpy(m_cbCells, cells, sizeof(m_cbCells));
  std::memcpy(m_cbNumbers, numbers, sizeof(m_cbNumbers));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBoardControl::SetCaptureMarks(const BYTE marks[kCells]) {
  std::memcpy(m_cbMarks, marks, sizeof(m_cbMarks));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// The old point is repainted as well as the new one, or its frame would stay on screen.
void CBoardControl::SetSelected(BYTE x, BYTE y) {
  const BYTE oldX = m_cbSelX, oldY = m_cbSelY;
  m_cbSelX = x;
  m_cbSelY = y;
  RepaintPoint(oldX, oldY);
  RepaintPoint(x, y);
}

void CBoardControl::SetMoveMarks(BYTE fromX, BYTE fromY, BYTE toX, BYTE toY) {
  m_cbFromX = fromX;
  m_cbFromY = fromY;
  m_cbToX = toX;
  m_cbToY = toY;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBoardControl::SetLastMove(BYTE x, BYTE y) {
  const BYTE oldX = m_cbLastX, oldY = m_cbLastY;
  m_cbLastX = x;
  m_cbLastY = y;
  RepaintPoint(oldX, oldY);
  RepaintPoint(x, y);
}

// Switching input off also removes the hover frame and resets the cursor at once, without waiting
// for a mouse move.
void CBoardControl::SetInputEnabled(bool on) {
  m_bInput = on;
  if (on) return;
  const BYTE oldX = m_cbHoverX, oldY = m_cbHoverY;
  m_cbHoverX = m_cbHoverY = kNone;
  RepaintPoint(oldX, oldY);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CBoardControl::SetShowNumbers(bool on) {
  m_bShowNumbers = on;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBoardControl::SetDoubleClick(bool on) { m_bDoubleClick = on; }

void CBoardControl::SetPhase(BYTE phase, BYTE millFlag) {
  m_cbPhase = phase;
  m_cbMillFlag = millFlag;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Points outside the grid are ignored, so callers can pass an unset old position without testing
// it.
void CBoardControl::RepaintPoint(BYTE x, BYTE y) {
  if (!GetSafeHwnd() || x >= 7 || y >= 7) return;
  const CPoint at = PiecePos(x, y);
  CRect cell(at.x, at.y, at.x + kPieceWidth, at.y + kPieceHeight);
  InvalidateRect(&cell, FALSE);
}

// ---- input -------------------------------------------------------------------------

void CBoardControl::UpdateHover(CPoint point) {
  BYTE x = kNone, y = kNone;
  // Away from a point the frame stays on the last point reached.
  if (!PointAt(point.x, point.y, &x, &y) || !IsValidPoint(x, y)) return;
  if (x == m_cbHoverX && y == m_cbHoverY) return;
  const BYTE oldX = m_cbHoverX, oldY = m_cbHoverY;
  m_cbHoverX = x;
  m_cbHoverY = y;
  RepaintPoint(oldX, oldY);
  RepaintPoint(x, y);
}

BOOL CBoardControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (!m_bInput) return CWnd::OnSetCursor(wnd, hitTest, message);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  UpdateHover(cursor);
  BYTE x = kNone, y = kNone;
  const bool over = PointAt(cursor.x, cursor.y, &x, &y) && IsValidPoint(x, y);
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(over ? IDC_CURSOR_POINT : IDC_CURSOR_AWAY)));
  // TRUE tells Windows the cursor has been set, so default handling does not replace it.
  return TRUE;
}

void CBoardControl::OnMouseMove(UINT flags, CPoint point) {
  if (m_bInput) UpdateHover(point);
  CWnd::OnMouseMove(flags, point);
}

void CBoardControl::SendPoint(BYTE x, BYTE y) {
  if (x == kNone || y == kNone) return;
  // Posted rather than sent, so the parent handles the click after this mouse handler has
  // returned.
  if (CWnd* parent = GetParent()) parent->PostMessage(IDM_BOARD_CLICK, x, y);
}

void CBoardControl::OnLButtonDown(UINT flags, CPoint point) {
  BYTE x = kNone, y = kNone;
  if (!PointAt(point.x, point.y, &x, &y) || !IsValidPoint(x, y)) return;
  UpdateHover(point);
  // A move goes at once; a placing or capture waits for the double click
  // when that option is on.
  if ((m_cbPhase == 1 && m_cbMillFlag == 0) || !m_bDoubleClick) SendPoint(x, y);
}

void CBoardControl::OnLButtonDblClk(UINT flags, CPoint point) {
  // The reverse of the test in OnLButtonDown: for a given phase and option just one of the two
  // handlers sends, so a double click on a move does not post the point again here.
  if (!m_bDoubleClick || (m_cbPhase == 1 && m_cbMillFlag == 0)) return;
  BYTE x = kNone, y = kNone;
  if (!PointAt(point.x, point.y, &x, &y) || !IsValidPoint(x, y)) return;
  UpdateHover(point);
  SendPoint(x, y);
}

// ---- painting ----------------------------------------------------------------------

void CBoardControl::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  // The bitmap is kept between paints and made anew only when the client size changes.
  if (m_Buffer.GetSafeHandle() == nullptr || m_BufferSize != client.Size()) {
    m_Buffer.DeleteObject();
    m_Buffer.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    m_BufferSize = client.Size();
  }
  CBitmap* old = dc.SelectObject(&m_Buffer);
  dc.FillSolidRect(&client, RGB(222, 184, 128));
  DrawBoard(&dc);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  // The bitmap must leave the temporary DC before that DC is destroyed, because m_Buffer outlives
  // it.
  dc.SelectObject(old);
}

// Later images cover earlier ones: board, piece, number, capture mark, then the hover and
// selection frames on top.
void CBoardControl::DrawBoard(CDC* dc) {
  m_ImageBoard.BitBlt(dc->GetSafeHdc(), 0, 0);
  CFont font;
  font.CreatePointFont(110, "Arial");
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldInk = dc->GetTextColor();
  CString text;
  for (BYTE x = 0; x < 7; ++x) {
    for (BYTE y = 0; y < 7; ++y) {
      const CPoint at = PiecePos(x, y);
      const BYTE colour = m_cbCells[Index(x, y)];
      if (colour == kColorBlack || colour == kColorWhite) {
        const bool last = x == m_cbLastX && y == m_cbLastY;
        // The highlighted pair follows the plain pair in the strip: colour 2 on the last move
        // gives 1 + 2 = 3, the fourth image.
        const int cell = (colour - 1) + (last ? 2 : 0);
        m_ImageChess.DrawImage(dc, at.x, at.y, kPieceWidth, kPieceHeight, cell * kChessCellWidth, 0);
        if (m_bShowNumbers) {
          dc->SetTextColor(colour == kColorBlack ? RGB(255, 255, 255) : RGB(0, 0, 0));
          text.Format("%d", static_cast<int>(m_cbNumbers[Index(x, y)]));
          CRect box(at.x, at.y, at.x + kPieceWidth, at.y + kPieceHeight);
          dc->DrawText(text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
      }
      // Marks show in phase 0 only, so any still stored stay hidden once the pieces move.
      if (m_cbPhase == 0 && m_cbMarks[Index(x, y)] == kCaptureMark) m_ImageEatFlag.DrawImage(dc, at.x, at.y);
    }
  }
  dc->SetTextColor(oldInk);
  dc->SetBkMode(oldMode);
  // The local font must be deselected before it is destroyed at the end of the function.
  dc->SelectObject(oldFont);
  if (m_cbHoverX < 7 && m_cbHoverY < 7) {
    const CPoint at = PiecePos(m_cbHoverX, m_cbHoverY);
    m_ImageFrame.DrawImage(dc, at.x, at.y);
  }
  if (m_cbSelX < 7 && m_cbSelY < 7) {
    const CPoint at = PiecePos(m_cbSelX, m_cbSelY);
    m_ImageFrame.DrawImage(dc, at.x, at.y);
  }
}

}  // namespace rivvel
