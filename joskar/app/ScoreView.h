// The game-end panel: per chair the name, a byte of the end record, the
// score and a won or lost mark; five values of the record on lines of their
// own; the player's own two entries. Shaped by its picture (magenta
// outside) and moved by a press anywhere on it. Leaves out what the values
// mean: it draws them as the dialog gives them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/skin/Skin.h"

namespace joskar {

inline constexpr UINT IDD_SCORE_VIEW = 157;
inline constexpr UINT kScoreRegion = 156;

class CScoreView : public CRgnDialog {
 public:
  static constexpr int kChairs = 3;
  static constexpr int kValues = 5;
  static constexpr COLORREF kTextColour = RGB(0xFA, 0xFA, 0xFA);
  static constexpr int kNameLeft = 151, kNameRight = 247;
  static constexpr int kMarkLeft = 235, kMarkRight = 325;
  static constexpr int kFirstRow = 147, kRowGap = 45;

  CScoreView();
  ~CScoreView() override;

  // Makes the panel as a hidden child of `parent`.
  bool CreatePanel(CWnd* parent);
  // Clears every field.
  void ResetScore();
  // A chair's line (a chair above 2 is ignored); the bytes, the five values
  // and the own entries are the end record's and the same for every chair.
  void SetResult(WORD chair, const char* name, std::int64_t score, const BYTE bytes[kChairs],
                 const std::int32_t values[kValues], WORD ownValue, std::int64_t ownScore);
  // The WINLOSR cell a chair's line shows: 1 lost (negative), 0 otherwise.
  int WinLoseCell(WORD chair) const { return chair < kChairs && m_lScore[chair] < 0 ? 1 : 0; }
  std::int64_t Score(WORD chair) const { return chair < kChairs ? m_lScore[chair] : 0; }
  const char* Name(WORD chair) const { return chair < kChairs ? m_strName[chair].c_str() : ""; }

  BOOL OnInitDialog() override;
  void DrawWindow(CDC* dc) override;
  void OnPaint() override;

 private:
  std::int64_t m_lScore[kChairs] = {};
  std::string m_strName[kChairs];
  BYTE m_cbBytes[kChairs] = {};
  std::int32_t m_lValues[kValues] = {};
  WORD m_wOwnValue = 0;
  std::int64_t m_lOwnScore = 0;
  CSkinImage m_ImageSeal;
  CPngImage m_ImageTitle, m_ImageWinLose, m_ImageNumber;
};

}  // namespace joskar
