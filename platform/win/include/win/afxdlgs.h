// The common dialogs the clients open: file open/save and colour. A real
// window asks through the host; a headless host takes the test's answer.
// Leaves out print, font and find dialogs.
#pragma once

#include "win/afxwin.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

class CFileDialog : public CDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
              CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  CString GetPathName() const { return m_path; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  struct {
    DWORD Flags;
    LPCTSTR lpstrInitialDir;  // the folder the dialog starts in when no file is named; null: the host's choice
  } m_ofn{};

 private:
  BOOL m_open;
  CString m_defaultExt;
  CString m_path;
  CString m_filter;
};

class CColorDialog : public CDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_colour; }
  void SetCurrentColor(COLORREF colour) { m_colour = colour; }

  struct {
    DWORD Flags;
    COLORREF rgbResult;
  } m_cc{};

 private:
  COLORREF m_colour;
};
