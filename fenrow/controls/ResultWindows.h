// The windows that show a winning hand: CHuWindow offers the player a win the
// server found (layout, score, hu count, main jing; 胡 and 弃 buttons),
// CScoreWindow shows the result of a finished hand. Both are dragged by their
// body.
#pragma once

#include <cstdint>

#include "common/ui/ChoiceWindows.h"
#include "common/ui/WindowHelp.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace fenrow {

#pragma pack(push, 1)

// A win layout as shown: eight weaves of up to five cards and the two eyes.
struct tagHuLayout {
  BYTE cbWeaveCards[8][5];  // places beyond a weave's count are 0
  BYTE cbWeaveCount[8];     // 0 to 5
  BYTE cbEyeCards[2];
};
static_assert(sizeof(tagHuLayout) == 50);

// The result of a finished hand, as the dialog fills it.
struct tagHandResult {
  BYTE cbFirstCard;         // the winning card
  BYTE cbMainJing;          // always drawn as a jing card
  WORD wBankerUser;
  WORD wProvideUser;        // who gave the winning card (the winner on a self-drawn win)
  BYTE cbWinner;
  std::int64_t lScore[3];
  char szName[3][32];       // GBK text, zero-terminated unless it fills the field
  tagHuLayout HuLayout;
  std::int32_t lPoints;
  BYTE cbDrawn;             // 1: nobody won
};
static_assert(sizeof(tagHandResult) == 7 + 24 + 96 + 50 + 4 + 1);

#pragma pack(pop)

class CScoreWindow : public common::CDraggedByBody {
 public:
  static constexpr UINT kBackground = 180;  // 352 x 368

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // `forcedQuit`: the chair that left the hand (0xFFFF none), named in the
  // header of a build with gun counts.
  void ShowResult(const tagHandResult& result, WORD forcedQuit = 0xFFFF);
  void SetRateValue(std::int32_t a, std::int32_t b);
  // Where the line of a drawn hand starts (80 unless a build moves it).
  void SetDrawnLineLeft(int x) { m_nDrawnLineLeft = x; }
  // The header names the forced-quit chair and the points line becomes
  // "胡数：h  枪数：g".
  void SetGunCounts(bool on) { m_bGunCounts = on; }
  const tagHandResult& GetResult() const { return m_Result; }
  WORD GetForcedQuitChair() const { return m_wForcedQuit; }

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }
  void OnPaint() override;

  // Draws the result (without the background) into `dc`; the window's paint.
  void DrawResult(CDC* dc);

 private:
  CSkinImage m_ImageBack;
  tagHandResult m_Result = {};
  std::int32_t m_lRate[2] = {};
  int m_nDrawnLineLeft = 80;
  WORD m_wForcedQuit = 0xFFFF;
  bool m_bGunCounts = false;
};

class CHuWindow : public common::COfferWindowBase {
 public:
  static constexpr UINT kWinButton = 102;
  static constexpr UINT kPassButton = 103;
  static constexpr UINT kDeclined = 0x800000;

  CHuWindow();
  void ShowHuOffer(tagHuLayout layout, BYTE score, BYTE huCount, BYTE mainJing);
  // 枪数 of the hu count instead of the score.
  void SetGunCounts(bool on) { m_bGunCounts = on; }
  // (cards of the 8 weaves + 14) x 15.
  int LayoutWidth() const override;

  void OnPaint() override;

 private:
  tagHuLayout m_Layout = {};
  BYTE m_cbScore = 0;
  BYTE m_cbMainJing = 0;
  BYTE m_cbHuCount = 0;
  bool m_bGunCounts = false;
};

}  // namespace fenrow
