// The result of a hand over the middle of the table: CScoreSummary holds what
// to show (who was found "花猪", who was listed after "大叫玩家：", each
// chair's total) and paints it; CScoreWindow is the child window that shows a
// summary and carries the button that asks the view to save the hand's record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace morvane {

inline constexpr UINT kScoreBackground = 271;
inline constexpr UINT IDC_SCORE_SAVE = 10006;
inline constexpr UINT kScoreSaveBitmap = 10018;

// Status of a chair in the two checks.
inline constexpr WORD kStatusFlowerPig = 1;
inline constexpr WORD kStatusBigCall = 2;

struct tagScoreSummary {
  WORD wStatus[4] = {};
  char szName[4][32] = {};
  std::int64_t lTotal[4] = {};
};

class CScoreSummary {
 public:
  CScoreSummary();

  // A line of text and where it goes: at (x, y), or in the box from x to
  // right, `height` high, centred vertically and cut with an ellipsis.
  struct Line {
    int x = 0, y = 0, right = 0, height = 0;
    std::string text;
  };

  void SetScoreData(const tagScoreSummary& data);
  void SetVisible(bool visible) { m_bVisible = visible; }
  bool IsVisible() const { return m_bVisible; }
  int GetImageWidth() const;
  int GetImageHeight() const;
  const tagScoreSummary& Data() const { return m_Data; }
  // Every text the summary writes, in order.
  std::vector<Line> Lines() const;
  // Nothing while not visible.
  void Draw(CDC* dc, int width, int height);

 private:
  bool m_bVisible = false;
  tagScoreSummary m_Data;
  mutable CSkinImage m_ImageBack;  // loaded while a size is asked or it is drawn
};

class CScoreWindow : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void ShowSaveButton(bool show);
  // Keeps the summary (not owned), shows the window when it is visible, repaints.
  void SetSummary(CScoreSummary* summary);
  CScoreSummary* Summary() const { return m_pSummary; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  void PlaceButton();

  CScoreSummary* m_pSummary = nullptr;
  CSkinButton m_btSave;
};

}  // namespace morvane
