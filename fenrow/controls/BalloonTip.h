// A pop-up speech balloon (a rounded rectangle with a pointer at its lower
// right) that shows a text, optionally with an icon, with the pointer's tip on
// an anchor point; it hides itself once the cursor leaves the anchor.
#pragma once

#include <map>

#include "win/afxwin.h"

namespace fenrow {

class CBalloonTip : public CWnd {
 public:
  static constexpr UINT_PTR kShowTimer = 100;
  static constexpr UINT_PTR kWatchTimer = 101;
  static constexpr UINT kShowDelay = 400;  // ms from ShowTool to the balloon
  static constexpr UINT kWatchPeriod = 500;

  CBalloonTip();
  ~CBalloonTip() override;

  using CWnd::Create;
  bool Create(CWnd* parent);
  // Registers the text shown for a control (an existing entry is replaced).
  void AddTool(CWnd* control, LPCTSTR text, UINT flags);
  // Shows the control's text with the pointer at `anchor` (screen) after
  // kShowDelay; false for a control that has no tool.
  bool ShowTool(CWnd* control, POINT anchor);
  // The balloon's shape for the current text and icon; `size` (when given)
  // gets the window size, the pointer included.
  bool CreateBalloonRegion(CDC* dc, CRgn* region, CSize* size);

  const CString& GetText() const { return m_strText; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnPaint() override;

 private:
  struct Tool {
    CString text;
    UINT flags;
  };
  // The text's rectangle grown by the margins and the icon.
  CRect BodyRect(CDC* dc);

  LPCTSTR m_lpszClassName;
  POINT m_ptAnchor{0, 0};
  CString m_strText;
  UINT_PTR m_nTimer = 0;
  HICON m_hIcon = nullptr;
  int m_nIconWidth = 0;
  int m_nIconHeight = 0;
  CFont* m_pFont = nullptr;
  std::map<HWND, Tool> m_Tools;
};

}  // namespace fenrow
