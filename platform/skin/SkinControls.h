// The rest of the skin library: the default font, the splitter bar with its
// sink, the chat rich edit, the combo box settings and the encircle frames
// (eight pictures around a rectangle). Leaves out skin files and themes: one
// default skin is drawn in code.
#pragma once

#include "platform/skin/SkinImage.h"
#include "win/afxcmn.h"

class CSkinResourceManager {
 public:
  // The skin's text font ("宋体", 12 pixels); never null.
  static CFont* GetDefaultFont();
};

class CSkinSplitter;

// Told when the bar was dragged to a new place (parent coordinates).
class ISplitterSink {
 public:
  virtual ~ISplitterSink() = default;
  virtual void OnSplitterButton(CSkinSplitter* splitter, CPoint point) = 0;
  virtual void OnSplitterEvent(CSkinSplitter* splitter, UINT barId, int x, int y) = 0;
};

enum SplitterType {
  SplitterType_Fixed = 0,  // drawn, not draggable
  SplitterType_Vor = 1,    // a vertical bar moved left and right
  SplitterType_Hor = 2,    // a horizontal bar moved up and down
};

class CSkinSplitter : public CWnd {
 public:
  CSkinSplitter() = default;
  using CWnd::Create;
  BOOL Create(CWnd* parent, UINT id, const RECT& rect);
  void SetSplitterType(int type) { m_type = type; }
  int GetSplitterType() const { return m_type; }
  void SetSplitterSink(ISplitterSink* sink) { m_sink = sink; }
  // Where the bar may go (parent coordinates, its left or top edge).
  void SetSplitterRange(int minPos, int maxPos) {
    m_min = minPos;
    m_max = maxPos;
  }

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

 private:
  int m_type = SplitterType_Vor;
  ISplitterSink* m_sink = nullptr;
  int m_min = 0;
  int m_max = 100000;
  bool m_dragging = false;
  CPoint m_grab{0, 0};
};

class CSkinRichEdit : public CRichEditCtrl {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Clears every line.
  void CleanScreen() { CleanText(); }
  void InsertString(LPCTSTR text, COLORREF colour) { AppendLine(text, colour); }
};

class CSkinComboBox : public CComboBox {
 public:
  void SetUseImage(int use) { m_useImage = use; }
  void SetUseDelete(int count) { m_useDelete = count; }
  bool SetBmpDropDown(UINT bitmapId, HINSTANCE module = nullptr) { return m_dropDown.SetLoadInfo(bitmapId, module); }
  void SetNormalOutCol(COLORREF c) { m_normalOut = c; }
  void SetRaisedOutCol(COLORREF c) { m_raisedOut = c; }
  void SetRaisedInCol(COLORREF c) { m_raisedIn = c; }
  int GetUseImage() const { return m_useImage; }
  int GetUseDelete() const { return m_useDelete; }

  // The box's frame: one line of the normal colour, or while the mouse is
  // over the box the raised outer colour with the inner one inside it. The
  // owner's timer of id kHoverTimer on the box looks where the mouse is.
  static constexpr UINT_PTR kHoverTimer = 1;
  bool IsRaised() const { return m_raised; }
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;

 private:
  bool m_raised = false;
  int m_useImage = 0;
  int m_useDelete = 0;
  CSkinImage m_dropDown;
  COLORREF m_normalOut = RGB(128, 128, 128);
  COLORREF m_raisedOut = RGB(128, 128, 128);
  COLORREF m_raisedIn = RGB(255, 255, 255);
};

// Border sizes of an eight-picture frame: top, bottom, left, right.
struct tagEncircleInfo {
  int nTBorder = 0;
  int nBBorder = 0;
  int nLBorder = 0;
  int nRBorder = 0;
};

struct tagEncircleImage {
  CSkinImage ImageTL, ImageTM, ImageTR;
  CSkinImage ImageML, ImageMR;
  CSkinImage ImageBL, ImageBM, ImageBR;
};

class CSkinAide {
 public:
  // Border sizes from the pictures (top/bottom heights, left/right widths).
  static bool GetEncircleInfo(tagEncircleInfo& info, tagEncircleImage& images);
  // Corners at their size, edges repeated, magenta left out.
  static bool DrawEncircleFrame(CDC* dc, const CRect& rect, tagEncircleImage& images);
};
