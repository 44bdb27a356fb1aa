// The character-card table: three seats (view seat 1 the player, 0 and 2 the
// opponents), the stock, each seat's discards, weaves and hu total, the
// opponents' hands, the nine hand columns, the claim, win-offer and result
// windows, the prompts, the last played card, the seat actions and the game
// type. It holds display state only: the dialog drives it through the
// setters, and its buttons send the dialog messages.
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

namespace orrick {

// Child and button ids of the view.
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_AUTO_PLAY = 101;
inline constexpr UINT IDC_CLAIM = 101;
inline constexpr UINT IDC_SCORE = 102;
inline constexpr UINT IDC_HU = 11;
inline constexpr UINT IDC_COLUMN0 = 200;
inline constexpr UINT IDC_TYPE_A = 998;
inline constexpr UINT IDC_TYPE_B = 999;

inline constexpr int kViewSeats = 3;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr BYTE kStockHidden = 0xFF;

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- setters (each redraws; "on change" ones only when the value changes) ----
  void SetMultiplier(std::int64_t rate);  // on change
  void SetBankerUser(WORD viewSeat);      // on change
  void SetStockCount(BYTE count);         // on change; kStockHidden hides it
  void SetDrawGame(BYTE flag);            // on change
  void SetPrompt(bool chooseCard, bool pleaseWait);
  void SetHuCount(WORD viewSeat, BYTE hu);        // kNoSeat sets all three
  void SetUserAction(int viewSeat, BYTE action);  // clears all, then sets a seat 0-2
  void SetOutCardInfo(WORD viewSeat, BYTE card);  // card 0 hides it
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

  // ---- display state ----
  BYTE m_cbUserAction[kViewSeats] = {};
  std::int64_t m_lRate = 0;
  WORD m_wBankerSeat = kNoSeat;
  BYTE m_cbStockCount = kStockHidden;
  BYTE m_cbDragFlag = 0;  // mirrors the column drag's flag for the dialog
  BYTE m_cbPleaseWait = 0;
  BYTE m_cbDrawGame = 0;
  BYTE m_cbOutCard = 0;
  WORD m_wOutCardSeat = kNoSeat;
  BYTE m_cbHuCount[kViewSeats] = {};
  COpponentHand m_OpponentHand[2];  // view seat 0, view seat 2
  CWeaveCards m_WeaveCards[kViewSeats][MAX_WEAVE];
  CDiscardCards m_DiscardCards[kViewSeats];
  CCardColumn m_Columns[kHandColumns];
  CHuWindow m_HuWindow;
  BYTE m_cbChooseCard = 0;
  CSkinButton m_btStart;
  CSkinButton m_btAutoPlay;
  CSkinButton m_btTypeA;
  CSkinButton m_btTypeB;
  CScoreWindow m_ScoreWindow;
  CClaimWindow m_ClaimWindow;
  int m_nActionFrame = 0;
  int m_nColumnMargin = 0;
  int m_nColumnTop = 0;
  int m_nColumnPitch = 0;
  BYTE m_cbAutoPlayState = 0;
  std::uint32_t m_dwGameType = 0;
  BYTE m_cbShowGameType = 0;
  BYTE m_cbChooseTypePrompt = 0;
  CHandColumnDrag m_ColumnDrag;

  // The opponent hand of a view seat (0 or 2), null for the player's.
  COpponentHand* OpponentHand(WORD viewSeat);
  // Seat points of the layout, for the drawing steps and tests.
  CPoint ActionPoint(int seat, int width, int height) const;
  CPoint OutCardPoint(int seat, int width, int height) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void LoadImages();
  void Redraw();
  void OnButtonStart();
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
  CSkinImage m_ImagePleaseWait;   // 167
  CSkinImage m_ImageChooseCard;   // 168
  CSkinImage m_ImageBack;         // 1002
  CSkinImage m_ImageActionLabel;  // 166
  CPngImage m_ImageActionBack;
  CSkinImage m_ImageDrawGame;  // 177
  CPngImage m_ImageUserFlag;
  CPngImage m_ImageUserFrame;
  bool m_bImagesLoaded = false;
  common::CSizedPictureCache m_BackCache;
};

}  // namespace orrick
