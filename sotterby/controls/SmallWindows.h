// Sotterby's small windows: CPeaceDlg, which asks the player to accept the
// opponent's draw offer, and CScoreWnd, the two players' final scores.
// Leaves out when they show and what the answer does: the game dialog's.
#pragma once

#include <cstdint>

#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace sotterby {

class CPeaceDlg : public CSkinDialogEx {
 public:
  static constexpr UINT IDD = 155;

  CPeaceDlg();
  BOOL OnInitDialog() override;
  // Either answer goes to the parent window and closes the offer.
  void OnOK() override { Answer(true); }
  void OnCancel() override { Answer(false); }

 private:
  void Answer(bool agree);
};

class CScoreWnd : public CWnd {
 public:
  static constexpr UINT kBackPicture = 156;
  static constexpr int kLines = 2;
  static constexpr int kNameBytes = 32;

  CScoreWnd();
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void Clear();
  // `name` is GBK; at most 31 bytes are kept, never half a character.
  void SetName(int line, const char* name);
  void SetScore(int line, std::int64_t score);
  const char* Name(int line) const { return line == 0 || line == 1 ? m_szName[line] : ""; }
  std::int64_t Score(int line) const { return line == 0 || line == 1 ? m_lScore[line] : 0; }
  // The name box of a line: a longer name ends in an ellipsis inside it.
  static CRect NameBox(int line) { return {30, 66 + 25 * line, 150, 86 + 25 * line}; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  CSkinImage m_ImageBack;
  CRect m_rcClient{0, 0, 0, 0};
  char m_szName[kLines][kNameBytes] = {};
  std::int64_t m_lScore[kLines] = {};
};

}  // namespace sotterby
