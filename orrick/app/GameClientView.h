// The character-card table: three seats (view seat 1 the player, 0 and 2 the
// opponents), the stock, each seat's discards, weaves and hu total, the
// opponents' hands, the nine hand columns, the claim, win-offer and result
// windows, the prompts, the last played card, the seat actions and the game
// type, on the family's half of a table view (zipai/client/CardTableView.h).
// It holds display state only: the dialog drives it through the setters, and
// its buttons send the dialog messages.
#pragma once

#include <cstdint>

#include "common/drag/DragDropManager.h"
#include "common/ui/WindowHelp.h"
#include "orrick/controls/CardColumn.h"
#include "orrick/controls/ClaimWindow.h"
#include "orrick/controls/ControlMessages.h"
#include "orrick/controls/ResultWindows.h"
#include "orrick/controls/TableCards.h"
#include "platform/frame/GameFrame.h"
#include "zipai/client/CardTableView.h"

namespace orrick {

// Child and button ids of the view.
using zipai::IDC_START;
inline constexpr UINT IDC_AUTO_PLAY = 101;
inline constexpr UINT IDC_CLAIM = 101;
inline constexpr UINT IDC_SCORE = 102;
inline constexpr UINT IDC_HU = 11;
inline constexpr UINT IDC_COLUMN0 = 200;
inline constexpr UINT IDC_TYPE_A = 998;
inline constexpr UINT IDC_TYPE_B = 999;

using zipai::kNoSeat;
using zipai::kStockHidden;
using zipai::kViewSeats;

class CGameClientView : public zipai::CCardTableView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- setters (each redraws) ----
  void SetUserAction(int viewSeat, BYTE action);  // clears all, then sets a seat 0-2
  void SetAutoPlayButton(bool offImage, bool enabled, BYTE state);
  void SetGameType(std::uint32_t type);
  void ShowGameType(BYTE flag);
  void ShowChooseTypePrompt(BYTE flag);

  // The label cell of bitmap 166 an action shows.
  static int ActionLabelCell(BYTE action);
  // The line the view writes for a game type ("" for an unknown type).
  static const char* GameTypeText(std::uint32_t type);
  // Columns' left margin and the width reserved beside them, by screen width.
  static void ColumnMargins(int screenWidth, int* margin, int* reserve);

  // ---- display state (the rest is the family's) ----
  BYTE m_cbUserAction[kViewSeats] = {};
  BYTE m_cbDragFlag = 0;  // mirrors the column drag's flag for the dialog
  COpponentHand m_OpponentHand[2];  // view seat 0, view seat 2
  CWeaveCards m_WeaveCards[kViewSeats][MAX_WEAVE];
  CDiscardCards m_DiscardCards[kViewSeats];
  CCardColumn m_Columns[kHandColumns];
  CHuWindow m_HuWindow;
  CSkinButton m_btAutoPlay;
  CSkinButton m_btTypeA;
  CSkinButton m_btTypeB;
  CScoreWindow m_ScoreWindow;
  CClaimWindow m_ClaimWindow;
  int m_nColumnMargin = 0;
  int m_nColumnTop = 0;
  int m_nColumnPitch = 0;
  BYTE m_cbAutoPlayState = 0;
  CHandColumnDrag m_ColumnDrag;

  // The opponent hand of a view seat (0 or 2), null for the player's.
  COpponentHand* OpponentHand(WORD viewSeat);
  // Seat points of the layout, for the drawing steps and tests.
  CPoint ActionPoint(int seat, int width, int height) const;
  CPoint OutCardPoint(int seat, int width, int height) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void OnButtonAutoPlay();
  void OnButtonTypeA();
  void OnButtonTypeB();
  LRESULT OnColumnHover(WPARAM, LPARAM);
  LRESULT OnDragEnter(WPARAM, LPARAM);
  LRESULT OnDragDrop(WPARAM, LPARAM);
  LRESULT OnDragAbort(WPARAM, LPARAM);
  void DrawSeat(CDC* dc, WORD seat);
  // The table picture stretched to the view, kept for each view size.
  void DrawBackground(CDC* dc, int width, int height);

  common::CDragDropManager m_DragManager;
  CSkinImage m_ImageBack;  // 1002
  common::CSizedPictureCache m_BackCache;
};

}  // namespace orrick
