// The mill board window: the 24 points on their 7 x 7 grid, the pieces with
// their move numbers, capture marks, the last move, the hover and selection
// frames, and clicks on points sent to the parent as IDM_BOARD_CLICK (x, y).
// Display state only: the rules and what a click means are the owner's.
#pragma once

#include "platform/skin/SkinImage.h"
#include "rivvel/controls/ControlMessages.h"
#include "win/afxwin.h"

namespace rivvel {

class CBoardControl : public CWnd {
 public:
  static constexpr int kCells = 49;
  static constexpr BYTE kNone = 0xFF;
  static constexpr int kLeft = 32;  // point (x, y) has its top-left at (kLeft + kPitch x, kTop + kPitch y)
  static constexpr int kTop = 34;
  static constexpr int kPitch = 62;
  static constexpr int kPieceWidth = 46;
  static constexpr int kPieceHeight = 48;
  static constexpr UINT kBoardBitmap = 186;

  // Made at `rect`'s top-left with the board picture's size.
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The grid point under a client position; false outside the 7 x 7 area.
  static bool PointAt(int px, int py, BYTE* x, BYTE* y);
  // One of the 24 points, while input is enabled.
  bool IsValidPoint(BYTE x, BYTE y) const;

  void Clear();
  void SetPiece(BYTE x, BYTE y, BYTE colour, BYTE number);  // colour 0 empties
  void SetCells(const BYTE cells[kCells], const BYTE numbers[kCells]);
  void SetCaptureMarks(const BYTE marks[kCells]);
  void SetSelected(BYTE x, BYTE y);
  void SetMoveMarks(BYTE fromX, BYTE fromY, BYTE toX, BYTE toY);
  void SetLastMove(BYTE x, BYTE y);
  void SetInputEnabled(bool on);
  void SetShowNumbers(bool on);
  void SetDoubleClick(bool on);
  void SetPhase(BYTE phase, BYTE millFlag);

  bool InputEnabled() const { return m_bInput; }
  bool ShowNumbers() const { return m_bShowNumbers; }
  bool DoubleClick() const { return m_bDoubleClick; }
  BYTE Cell(BYTE x, BYTE y) const { return m_cbCells[x * 7 + y]; }
  BYTE Number(BYTE x, BYTE y) const { return m_cbNumbers[x * 7 + y]; }
  BYTE CaptureMark(BYTE x, BYTE y) const { return m_cbMarks[x * 7 + y]; }
  POINT Hover() const { return {m_cbHoverX, m_cbHoverY}; }
  POINT Selected() const { return {m_cbSelX, m_cbSelY}; }
  POINT LastMove() const { return {m_cbLastX, m_cbLastY}; }
  // Top-left of a point's piece in the client area.
  static CPoint PiecePos(BYTE x, BYTE y) { return {kLeft + kPitch * x, kTop + kPitch * y}; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;

  // Draws the board into `dc` (the window's painting, and the viewer's).
  void DrawBoard(CDC* dc);

 private:
  void UpdateHover(CPoint point);
  void SendPoint(BYTE x, BYTE y);
  void RepaintPoint(BYTE x, BYTE y);

  CSkinImage m_ImageBoard;
  CPngImage m_ImageChess;
  CPngImage m_ImageFrame;
  CPngImage m_ImageEatFlag;
  CBitmap m_Buffer;  // the painting's back buffer, kept while the size holds
  CSize m_BufferSize;
  bool m_bShowNumbers = false;
  bool m_bDoubleClick = false;
  bool m_bInput = false;
  BYTE m_cbPhase = 0;
  BYTE m_cbMillFlag = 0;
  BYTE m_cbMarks[kCells] = {};
  BYTE m_cbHoverX = kNone, m_cbHoverY = kNone;
  BYTE m_cbSelX = kNone, m_cbSelY = kNone;
  BYTE m_cbFromX = kNone, m_cbFromY = kNone, m_cbToX = kNone, m_cbToY = kNone;
  BYTE m_cbLastX = kNone, m_cbLastY = kNone;
  BYTE m_cbCells[kCells] = {};
  BYTE m_cbNumbers[kCells] = {};
};

}  // namespace rivvel
