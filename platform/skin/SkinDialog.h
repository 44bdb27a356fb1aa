// Skinned windows: CSkinWndObject (placement of a skinned top-level window:
// maximise to the work area, restore, the client offsets of its drawn frame),
// CSkinDialog / CSkinDialogEx (dialogs with a drawn title bar and border) and
// CRgnDialog (a window shaped by its picture).
#pragma once

#include "platform/skin/SkinImage.h"

class CSkinWndObject {
 public:
  explicit CSkinWndObject(CWnd* window) : m_window(window) {}
  virtual ~CSkinWndObject() = default;

  // Fills the work area; RestoreWindow puts back the size it had before.
  void MaxSizeWindow();
  void RestoreWindow();
  bool IsMaxSize() const { return m_maxSize; }
  // The work area changed: a maximised window follows it.
  void OnSettingChange();
  // Where the drawn frame leaves the client area free.
  int GetXExcursionPos() const { return m_xExcursion; }
  int GetYExcursionPos() const { return m_yExcursion; }
  void SetExcursion(int x, int y) {
    m_xExcursion = x;
    m_yExcursion = y;
  }
  // Draws the title bar and border of the skinned frame over `rect`.
  void DrawSkinFrame(CDC* dc, const CRect& rect, const CString& title) const;
  // True when `point` (client coordinates) is on the drawn title bar.
  bool OnTitleBar(CPoint point) const;

 protected:
  CWnd* m_window;
  bool m_maxSize = false;
  CRect m_restore{0, 0, 0, 0};
  int m_xExcursion = 0;
  int m_yExcursion = 0;
};

class CSkinDialog : public CDialog, public CSkinWndObject {
 public:
  explicit CSkinDialog(UINT templateId = 0, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnSettingChange(UINT flags, LPCTSTR section) override;
};

// The lighter dialog of option and request windows.
class CSkinDialogEx : public CSkinDialog {
 public:
  explicit CSkinDialogEx(UINT templateId = 0, CWnd* parent = nullptr) : CSkinDialog(templateId, parent) {}
  BOOL OnEraseBkgnd(CDC* dc) override;
};

class CRgnDialog : public CDialog {
 public:
  explicit CRgnDialog(UINT templateId = 0, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  ~CRgnDialog() override;
  // The picture that draws and shapes the window (its `key` pixels left out).
  bool LoadRgnImage(HINSTANCE module, UINT bitmapId, COLORREF key);
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  // Paints the picture.
  virtual void DrawWindow(CDC* dc);

 protected:
  void ApplyRegion();
  CSkinImage m_image;
  COLORREF m_key = RGB(255, 0, 255);
};
