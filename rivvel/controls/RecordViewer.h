// The record viewer: a modeless window that replays a game record on a board
// of its own, with its own rules. It loads the table's game or a *.GBM file,
// lists every step, steps back and forth through them, and saves the steps
// shown. Also the save-file round trip the game dialog uses for the table's
// record. Leaves out the table's game itself: it reads the rules it is given.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "rivvel/controls/BoardControl.h"
#include "rivvel/rules/GameRules.h"
#include "win/afxwin.h"

namespace rivvel {

inline constexpr char kRecordExtension[] = "GBM";
inline constexpr char kRecordFilter[] = "Rivvel棋谱文件 （*.GBM）|*.GBM||";

// Asks for a file name (save dialog, asking before overwriting) and writes
// `steps` to it; a file that cannot be created gets its message box and
// nothing written. True when written.
bool SaveRecordWithDialog(CWnd* owner, const std::vector<tagStepRecord>& steps);

// Applies a stored step to `rules` by its kind; false when the rules refuse
// it. A capture skips the mill check: the viewer keeps no line tables, and a
// record that was legal when played replays to its end.
bool ApplyRecordStep(CGameRules& rules, const tagStepRecord& step);

class CRecordViewer : public CDialog {
 public:
  static constexpr UINT IDD = 176;
  static constexpr UINT kBackground = 173;
  static constexpr UINT IDC_OPEN = 1011, IDC_SAVE = 1014, IDC_TABLE_GAME = 1012, IDC_TO_START = 1001,
                        IDC_BACK = 1008, IDC_FORWARD = 1006, IDC_TO_END = 1004, IDC_STEPS = 1013, IDC_BOARD = 10;
  static constexpr int kButtons = 8;

  CRecordViewer();
  ~CRecordViewer() override;

  // The table's rules, read when loading the table's game; set before Create.
  void SetTableRules(const CGameRules* rules) { m_pTableRules = rules; }

  // ---- what the buttons and the list do ----
  void LoadTableGame();
  void LoadRecordFile();
  void SaveRecordFile();
  void ToStart();
  void StepBack();
  void StepForward();
  void ToEnd();
  void OnStepSelected();

  // ---- state ----
  std::size_t Position() const { return m_nPosition; }
  // Steps loaded, and how many of them the rules accept in order: navigation
  // stops at a step the rules refuse.
  std::size_t StepCount() const { return m_Steps.size(); }
  std::size_t PlayableCount() const { return m_nPlayable; }
  const CGameRules& Rules() const { return m_Rules; }
  CBoardControl& Board() { return m_Board; }
  CListBox& StepList() { return m_StepList; }
  // The list line of a step: "黑 [ x，y ]" with the point counted from 1.
  static CString StepText(const tagStepRecord& step);

  BOOL OnInitDialog() override;
  void OnOK() override {}  // Enter does nothing
  void OnCancel() override { DestroyWindow(); }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  const MessageMap* GetMessageMap() const override;

 private:
  // New steps: the rules reset, position 0, the board cleared, the list refilled.
  void TakeSteps(std::vector<tagStepRecord> steps);
  // Applies steps until the position reaches `target` or a step is refused.
  void ForwardTo(std::size_t target);
  void ShowPosition();
  void UpdateButtons();

  CGameRules m_Rules;
  std::vector<tagStepRecord> m_Steps;
  std::size_t m_nPosition = 0;
  std::size_t m_nPlayable = 0;
  const CGameRules* m_pTableRules = nullptr;
  CSkinImage m_ImageBack;
  CSkinButton m_Buttons[kButtons];
  CListBox m_StepList;
  CBoardControl m_Board;
};

}  // namespace rivvel
