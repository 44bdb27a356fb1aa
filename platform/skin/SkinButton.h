// Skinned buttons: CSkinButton draws a strip of state pictures (normal,
// pressed, hover, disabled, default) and takes its size from a cell;
// CRgnButton is shaped by its picture without the key colour. Both click as
// the toolkit's push button does (BN_CLICKED to the parent).
#pragma once

#include "platform/skin/SkinImage.h"

namespace gdi {
struct Surface;
}

class CSkinButton : public CButton {
 public:
  CSkinButton() = default;

  // A strip of `states` equal pictures side by side; 0 takes 5 unless the
  // width only divides by 4. The button takes a cell's size.
  bool SetButtonImage(UINT bitmapId, HINSTANCE module, bool useSkinRes, int states = 0);
  bool SetButtonImage(LPCTSTR resourceName, HINSTANCE module, bool useSkinRes, int states = 0);
  // Drops the picture: the default skin's strip at the window's size.
  void ResetButtonImage();
  void SetTextColor(COLORREF colour) { m_textColour = colour; }
  CSize GetButtonSize() const { return m_cell; }
  int GetStateCount() const { return m_states; }
  // The state cell painted now: 0 normal, 1 pressed, 2 hover, 3 disabled.
  int CurrentState() const;

  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;

 protected:
  bool TakeStrip(int states);
  CSkinImage m_image;
  bool m_hasImage = false;
  int m_states = 5;
  CSize m_cell{0, 0};
  bool m_hover = false;
  COLORREF m_textColour = RGB(16, 32, 64);
};

class CRgnButton : public CSkinButton {
 public:
  CRgnButton() = default;
  ~CRgnButton() override;
  // The window is shaped by the first cell's pixels other than `key`.
  bool LoadRgnImage(HINSTANCE module, UINT bitmapId, COLORREF key);
  bool LoadRgnImage(LPCTSTR resourceName, HINSTANCE module, COLORREF key);
  // The default skin's rounded button (80 x 28).
  bool LoadDefaultRgnImage(COLORREF key);
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;

 private:
  void ApplyRegion();
  COLORREF m_key = RGB(255, 0, 255);
  HRGN m_region = nullptr;
};

namespace skin {
// The region of a picture's pixels that are not `key`, within the rectangle
// (x, y, width, height) of the picture, moved to (0, 0).
HRGN RegionFromBitmap(HBITMAP bitmap, int x, int y, int width, int height, COLORREF key);
// The same of a surface; pixels outside it are left out.
HRGN RegionFromSurface(const gdi::Surface& surface, int x, int y, int width, int height, COLORREF key);
}  // namespace skin
