// Nesbet's result of a hand and its score history: the score window shows,
// for each chair, the name, the score, one outcome word and the banker mark;
// the history keeps each chair's last score and running total at this table.
// Leaves out the tiles of the hand (the view's laid-open displays show them)
// and drawing the tax, which is only kept.
#pragma once

#include <cstdint>

#include "common/ui/WindowHelp.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace nesbet {

inline constexpr int kChairs = 4;

struct tagHistoryScore {
  std::int64_t lLastScore = 0;
  std::int64_t lTotalScore = 0;
};

class CHistoryScore {
 public:
  virtual ~CHistoryScore() = default;
  void ResetData();
  // Null for a chair of 4 or more; ClearChair and AddScore ignore one.
  const tagHistoryScore* GetHistoryScore(WORD chair) const;
  void SetHistoryScore(WORD chair, std::int64_t last, std::int64_t total);
  void ClearChair(WORD chair);
  void AddScore(WORD chair, std::int64_t score);

 private:
  tagHistoryScore m_Scores[kChairs];
};

// Filled by the dialog from the game end.
struct tagScoreRecord {
  std::uint8_t cbChairBytes[kChairs] = {};
  WORD wBankerUser = 0xFFFF;
  WORD wProvideUser = 0xFFFF;  // gave the winning tile or ran away; 0xFFFF none
  std::int64_t lGameScore[kChairs] = {};
  WORD wWinFlag[kChairs] = {};
  char szUserName[kChairs][32] = {};
  std::uint8_t cbChairData[kChairs][100] = {};
  std::uint8_t cbScoreByte1 = 0;
  std::uint8_t cbScoreByte2 = 0;
  WORD wEndKind = 0;  // 0 normal, 2 a player ran away
};

class CScoreWindow : public common::CDraggedByBody {
 public:
  static constexpr UINT kId = 100;

  CScoreWindow();
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetScoreInfo(const tagScoreRecord& record);
  void SetTax(std::int64_t tax);
  std::int64_t GetTax() const { return m_lTax; }
  const tagScoreRecord& Record() const { return m_Record; }
  // The outcome word of a chair's row: 胡牌, 放炮, 荒庄, 逃跑 or nothing.
  const char* Outcome(int chair) const;

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  CSize BackgroundSize() override { return CSize(m_ImageBack.GetWidth(), m_ImageBack.GetHeight()); }

 private:
  tagScoreRecord m_Record;
  std::int64_t m_lTax = 0;
  CSkinImage m_ImageBack;
};

}  // namespace nesbet
