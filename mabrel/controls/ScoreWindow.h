// The score window shown over the table at a hand's end: the winning tile,
// each seat's name and score, who won and who discarded, and the win text.
// Dragged by its body; hidden by the game dialog.
#pragma once

#include <cstdint>

#include "common/ui/WindowHelp.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace mabrel {

#pragma pack(push, 1)
// Built by the game dialog from the end record and the seats' users.
struct tagScoreInfo {
  uint8_t cbWinTile = 0;
  uint16_t wProvideUser = 0xFFFF;
  int64_t lGameScore[4] = {};
  char szUserName[4][32] = {};
  char szWinText[100] = {};
  uint8_t cbWinChair = 0xFF;
};
#pragma pack(pop)

class CScoreWindow : public common::CDraggedByBody {
 public:
  static constexpr UINT kBackground = 180;

  CScoreWindow();

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Copies the record, redraws and shows the window.
  void SetScoreInfo(const tagScoreInfo& info);
  const tagScoreInfo& ScoreInfo() const { return m_ScoreInfo; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  CSize BackgroundSize() override { return CSize(m_ImageBack.GetWidth(), m_ImageBack.GetHeight()); }

 private:
  tagScoreInfo m_ScoreInfo;
  CSkinImage m_ImageBack;
};

}  // namespace mabrel
