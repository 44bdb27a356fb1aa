// Quenbry's table: three seats (view seat 1 the player, 0 the right-hand and
// 2 the left-hand player) with their names, hu totals, levels and trustee
// marks, the stock line and the card just turned up, each seat's turned and
// played rows and ten weaves, the other hands, the eight hand columns, the
// claim, win-offer and result windows, the notices, the last played card,
// the action glow, the game type and the task lines. It holds display state
// only: the dialog drives it through the setters, and its buttons send the
// dialog messages. The family's half of a table view
// (zipai/client/CardTableView.h) keeps what Orrick's view has as well.
#pragma once

#include <cstdint>
#include <string>

#include "common/drag/DragDropManager.h"
#include "common/ui/WindowHelp.h"
#include "platform/frame/GameFrame.h"
#include "quenbry/controls/ClaimWindow.h"
#include "quenbry/controls/ControlMessages.h"
#include "quenbry/controls/ResultWindows.h"
#include "quenbry/controls/TableCards.h"
#include "zipai/client/CardTableView.h"
#include "zipai/controls/CardColumn.h"

namespace quenbry {

using zipai::CCardColumn;

inline constexpr zipai::ColumnTrait kQuenbryColumns{8, 30, 106, 22, true};

// Child and button ids of the view.
using zipai::IDC_START;
inline constexpr UINT IDC_PASS = 101;
inline constexpr UINT IDC_CLAIM = 101;
inline constexpr UINT IDC_SCORE = 102;
inline constexpr UINT IDC_HU = 11;
inline constexpr UINT IDC_COLUMN0 = 200;
inline constexpr UINT IDC_TRUSTEE = 1103;
inline constexpr UINT IDC_TYPE1 = 800;  // to 803

inline constexpr UINT IDB_TRUSTEE_ON = 303;   // "托管"
inline constexpr UINT IDB_TRUSTEE_OFF = 304;  // "取消托管"

using zipai::kNoSeat;
using zipai::kStockHidden;
using zipai::kViewSeats;
inline constexpr int kHandColumns = kQuenbryColumns.columns;

// A hand column of Quenbry's sizes.
class CHandColumn : public CCardColumn {
 public:
  CHandColumn() : CCardColumn(kQuenbryColumns) {}
};

class CGameClientView : public zipai::CCardTableView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- setters ("on change": redraw only when the value changes) ----
  void SetUserAction(WORD viewSeat, std::uint16_t action);  // clears all, then sets a seat 0-2
  void SetTurnedCard(BYTE card, BYTE shown);  // no redraw
  void SetTurnedCardUser(WORD viewSeat);      // no redraw
  void SetPassPrompt(BYTE flag);
  void SetTrustee(WORD viewSeat, BYTE flag);  // on change
  void SetGameType(std::uint32_t type) { m_dwGameType = type; }
  void ShowGameType(BYTE flag) { m_cbShowGameType = flag; }
  void ShowChooseTypePrompt(BYTE flag) { m_cbChooseTypePrompt = flag; }
  // The trustee button's picture: IDB_TRUSTEE_ON or IDB_TRUSTEE_OFF.
  void SetTrusteeImage(UINT bitmap);
  UINT GetTrusteeImage() const { return m_nTrusteeImage; }
  // The four type buttons shown or hidden, enabled with them.
  void ShowTypeButtons(bool show);

  // The icon cell of bitmap 166 an action shows.
  static int ActionIconCell(std::uint16_t action);
  // The game-type line ("" for an unknown type).
  static const char* GameTypeText(std::uint32_t type);
  // A seat's name as shown (UTF-8): a name of 8 bytes or more is cut to the
  // whole characters of its first 10 bytes and "…" appended.
  static std::string SeatName(const char* field, std::size_t size);
  // The stock line ("" when hidden).
  CString StockText() const;

  // ---- display state (the rest is the family's) ----
  std::uint16_t m_wUserAction[kViewSeats] = {};
  BYTE m_cbTrustee[kViewSeats] = {};
  CPoint m_TurnedPoint[kViewSeats];
  CPoint m_TrusteePoint[kViewSeats];
  COpponentHand m_OpponentHand[2];  // view seat 0, view seat 2
  CWeaveCards m_WeaveCards[kViewSeats][MAX_WEAVE];
  CDiscardCards m_DiscardCards[kViewSeats];
  CHandColumn m_Columns[kHandColumns];
  CHuWindow m_HuWindow;
  CTurnedCards m_TurnedCards[kViewSeats];
  CScoreWindow m_ScoreWindow;
  CClaimWindow m_ClaimWindow;
  int m_nColumnX = 0;
  int m_nColumnY = 0;
  int m_nColumnStep = 0;
  CSkinButton m_btPass;
  CSkinButton m_btTrustee;
  CSkinButton m_btType[4];
  BYTE m_cbTurnedCard = 0;
  BYTE m_cbTurnedShown = 0;
  BYTE m_cbPassPrompt = 0;
  WORD m_wTurnedSeat = kNoSeat;
  common::CHandColumnDrag m_ColumnDrag;

  // The opponent hand of a view seat (0 or 2), null for the player's.
  COpponentHand* OpponentHand(WORD viewSeat);
  CPoint ActionPoint(int seat, int width, int height) const;
  CPoint OutCardPoint(int seat, int width, int height) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void OnButtonPass();
  void OnButtonTrustee();
  void OnButtonType1() { common::SendToMainWindow(IDM_GAME_TYPE_1); }
  void OnButtonType2() { common::SendToMainWindow(IDM_GAME_TYPE_1 + 1); }
  void OnButtonType3() { common::SendToMainWindow(IDM_GAME_TYPE_1 + 2); }
  void OnButtonType4() { common::SendToMainWindow(IDM_GAME_TYPE_4); }
  LRESULT OnColumnHover(WPARAM, LPARAM);
  LRESULT OnDragEnter(WPARAM, LPARAM);
  LRESULT OnDragDrop(WPARAM, LPARAM);
  LRESULT OnDragAbort(WPARAM, LPARAM);
  void DrawSeat(CDC* dc, WORD seat);
  void DrawBackground(CDC* dc, int width, int height);

  common::CDragDropManager m_DragManager;
  CSkinImage m_ImagePassPrompt;  // 301
  CPngImage m_ImageViewBack;
  CPngImage m_ImageTrustee;
  UINT m_nTrusteeImage = IDB_TRUSTEE_ON;
  common::CSizedPictureCache m_BackCache;
};

}  // namespace quenbry
