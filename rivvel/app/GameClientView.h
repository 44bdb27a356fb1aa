// The mill table: the players' panel (names, time per side, clocks, pieces
// left to place, faces and countdowns), the board, the phase and capture
// images, the four buttons, the score window, the answer windows for the
// opponent's requests and the record viewer. Display state only: the game
// dialog drives it through the setters; buttons, commands and board clicks
// go to the dialog.
#pragma once

#include "common/ui/WindowHelp.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "rivvel/controls/BoardControl.h"
#include "rivvel/controls/RecordViewer.h"
#include "rivvel/controls/SmallWindows.h"

namespace rivvel {

// Children and commands of the view.
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_REGRET = 101;
inline constexpr UINT IDC_DRAW = 102;
inline constexpr UINT IDC_GIVE_UP = 103;
inline constexpr UINT IDC_BOARD = 11;
inline constexpr UINT IDC_SCORE = 12;
inline constexpr UINT IDM_CMD_NUMBERS = 104;  // commands to the view, forwarded to the dialog
inline constexpr UINT IDM_CMD_SWAP = 105;
inline constexpr UINT IDM_CMD_SAVE = 106;
inline constexpr UINT IDM_CMD_VIEWER = 107;

inline constexpr int kViewSeats = 2;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr UINT kRequestSeconds = 15;

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;

  // ---- setters (each redraws) ----
  void SetBlackSeat(WORD viewSeat);
  void SetTimePerSide(WORD seconds);
  void SetClock(WORD viewSeat, WORD seconds);
  void SetPiecesLeft(WORD viewSeat, BYTE count);
  void SetPhaseImage(BYTE phase);  // 0 none, 1 placing, 2 moving
  void SetCaptureImage(bool on);
  // The answer windows; neither opens for a watcher, nor twice.
  void ShowDrawRequest();
  void ShowRegretRequest();
  // Shows the viewer, making it over `rules` the first time.
  void OpenRecordViewer(const CGameRules* rules);

  // ---- display state ----
  WORD m_wBlackSeat = kNoSeat;
  WORD m_wTimePerSide = 0;
  WORD m_wClock[kViewSeats] = {};
  BYTE m_cbPiecesLeft[kViewSeats] = {9, 9};
  BYTE m_cbPhaseImage = 0;
  bool m_bCaptureImage = false;
  CSkinButton m_btStart;
  CSkinButton m_btRegret;
  CSkinButton m_btDraw;
  CSkinButton m_btGiveUp;
  CBoardControl m_Board;
  CRecordViewer m_RecordViewer;
  CScoreWindow m_ScoreWindow;
  CRequestDlg m_DrawRequest;
  CRequestDlg m_RegretRequest;

  // Where the layout put the players' panel and the time text of a seat.
  CRect PanelRect() const { return m_rcPanel; }
  CPoint SeatPoint(WORD viewSeat) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void Redraw() { UpdateGameView(nullptr); }
  void ShowRequest(CRequestDlg& dialog, UINT reply, const char* text);
  LRESULT OnBoardClick(WPARAM x, LPARAM y);
  void DrawSeat(CDC* dc, WORD seat);
  void DrawClock(CDC* dc, int x, int y, WORD seconds);

  CSkinImage m_ImageTable;   // 148
  common::CSizedPictureCache m_TableCache;  // m_ImageTable stretched to the view
  CSkinImage m_ImageDigits;  // 194
  CPngImage m_ImageUserInfo;
  CPngImage m_ImageBlack;
  CPngImage m_ImageWhite;
  CPngImage m_ImageDecorate;
  CPngImage m_ImagePlace;
  CPngImage m_ImageMove;
  CPngImage m_ImageEatChoose;
  CRect m_rcPanel;
};

}  // namespace rivvel
