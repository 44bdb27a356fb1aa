// Joskar's table: three seats (view seat 1 the player at the bottom, 0 on the
// right and 2 on the left, swapped in deasil order), their hands and played
// cards, the back cards, the call, rob, doubling and trustee marks, the wild
// card's panel and its name, the multiple and the base score, the bomb
// animation, the score history panel and the task lines; the twenty-one
// buttons and the game-end panel. Display state only: the dialog drives it
// through the setters and the buttons send the dialog messages.
#pragma once

#include <cstdint>

#include "doudizhu/rules/HistoryScore.h"
#include "joskar/app/ScoreView.h"
#include "joskar/controls/CardControl.h"
#include "joskar/controls/ControlMessages.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"

namespace joskar {

inline constexpr int kViewSeats = 3;
inline constexpr WORD kMeSeat = 1;
inline constexpr WORD kNoSeat = 0xFFFF;

// Buttons of the view.
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_CALL_ONE = 101;
inline constexpr UINT IDC_CALL_TWO = 102;
inline constexpr UINT IDC_CALL_THREE = 103;
inline constexpr UINT IDC_CALL_NONE = 104;
inline constexpr UINT IDC_OUT_CARD = 105;
inline constexpr UINT IDC_PASS_CARD = 106;
inline constexpr UINT IDC_OUT_PROMPT = 107;
inline constexpr UINT IDC_TRUSTEE_ON = 108;
inline constexpr UINT IDC_TRUSTEE_OFF = 109;
inline constexpr UINT IDC_SORT = 110;
inline constexpr UINT IDC_PANEL = 111;
inline constexpr UINT IDC_START_SHOWN = 112;
inline constexpr UINT IDC_SHOW_NOW = 113;
inline constexpr UINT IDC_ROB = 114;
inline constexpr UINT IDC_NO_ROB = 115;
inline constexpr UINT IDC_SHOW_AT_PLAY = 116;
inline constexpr UINT IDC_DOUBLE = 117;
inline constexpr UINT IDC_NO_DOUBLE = 118;
inline constexpr UINT IDC_SWITCH_TABLE = 119;
inline constexpr UINT IDC_LEAVE = 120;
// Card controls.
inline constexpr UINT IDC_PLAYED0 = 20;  // 20 to 22 by view seat
inline constexpr UINT IDC_HAND0 = 30;    // 30 to 32 by view seat
inline constexpr UINT IDC_BACK_CARDS = 41;
inline constexpr UINT IDC_SCORE_VIEW = 50;
// Bitmaps of the sort button by the sort order it offers next.
inline constexpr UINT kSortBySize = 204;
inline constexpr UINT kSortByCount = 203;

inline constexpr UINT_PTR kBombTimer = 101;
inline constexpr int kBombFrames = 6;
// The colour of the history panel's text (a COLORREF value as written).
inline constexpr COLORREF kHistoryColour = 0x89F7FE;

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;

  // ---- setters (each redraws) ----
  void SetTimes(int times);
  void SetBaseValues(std::int32_t first, std::int32_t second);
  void SetWaitCall(bool wait);
  void SetPassMark(int seat, bool on);     // -1: every seat
  void SetCardCount(int seat, int count);  // -1: every seat
  void SetBanker(WORD seat, BYTE call);
  void SetCallState(int seat, BYTE state);  // -1 clears every seat
  void SetDeasilOrder(bool deasil);
  void SetBombAnimation(bool on);
  void SetTrustee(int seat, bool on);  // -1: every seat
  bool SetHistory(WORD seat, const doudizhu::tagHistoryScore* entry);
  void SetShownMark(WORD seat, bool on);
  void SetDoubleMark(WORD seat, BYTE state);  // 0 none, 1 declined, 2 doubled
  void SetNoBiggerTip(bool on);
  // The wild-card panel: off, or the card shown in it (a card byte).
  void SetWildPanel(bool on, BYTE card);
  // The wild card's value (low nibble, 0 none) and logic value (3 to 15).
  void SetWildCard(BYTE value, BYTE logicValue);
  void Redraw() { UpdateGameView(nullptr); }

  // ---- state the dialog and tests read ----
  bool DeasilOrder() const { return m_bDeasilOrder; }
  int Times() const { return m_nTimes; }
  BYTE CallState(WORD seat) const { return seat < kViewSeats ? m_cbCallState[seat] : 0; }
  bool PassMark(WORD seat) const { return seat < kViewSeats && m_bPass[seat]; }
  int CardCount(WORD seat) const { return seat < kViewSeats ? m_nCardCount[seat] : 0; }
  bool Trustee(WORD seat) const { return seat < kViewSeats && m_bTrustee[seat]; }
  bool ShownMark(WORD seat) const { return seat < kViewSeats && m_bShown[seat]; }
  BYTE DoubleMark(WORD seat) const { return seat < kViewSeats ? m_cbDouble[seat] : 0; }
  WORD BankerSeat() const { return m_wBanker; }
  bool WaitCall() const { return m_bWaitCall; }
  bool NoBiggerTip() const { return m_bNoBigger; }
  bool BombOn() const { return m_bBomb; }
  int BombFrame() const { return m_nBombFrame; }
  bool WildPanelOn() const { return m_bWildPanel; }
  BYTE WildPanelCard() const { return m_cbPanelCard; }
  BYTE WildLogicValue() const { return m_cbWildLogic; }
  bool PanelToggled() const { return m_bPanelToggle; }
  const doudizhu::tagHistoryScore* History(WORD seat) const { return seat < kViewSeats ? m_pHistory[seat] : nullptr; }
  // Where the seat's call state or pass mark is drawn (its top left).
  CPoint MarkPoint(WORD seat) const { return seat < kViewSeats ? m_MarkPoint[seat] : CPoint(); }
  // Where the seat's banker mark is drawn.
  CPoint BankerPoint(WORD seat) const { return seat < kViewSeats ? m_BankerPoint[seat] : CPoint(); }
  // The SCORE cell of a seat's marks (-1 none), the pass mark over a call state.
  int ScoreCell(WORD seat) const;
  // The wild's name in the title line ("3" to "10", "J", "Q", "K", "A", "2"); empty outside 3 to 15.
  static const char* WildName(BYTE logicValue);
  // The title line over the table, empty while the wild card is unknown.
  std::string WildTitle() const;

  CCardControl m_HandCards[kViewSeats];
  CCardControl m_PlayedCards[kViewSeats];
  CCardControl m_BackCards;
  CScoreView m_ScoreView;
  CSkinButton m_btStart, m_btCallOne, m_btCallTwo, m_btCallThree, m_btCallNone, m_btOutCard, m_btPassCard,
      m_btOutPrompt, m_btTrusteeOn, m_btTrusteeOff, m_btSort, m_btPanel, m_btStartShown, m_btShowNow, m_btRob,
      m_btNoRob, m_btShowAtPlay, m_btDouble, m_btNoDouble, m_btSwitchTable, m_btLeave;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnTimer(UINT_PTR id) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void LoadImages();
  void LayoutRow(std::initializer_list<CSkinButton*> row, int centreX, int y);
  void DrawNumber(CDC* dc, int x, int y, long long number);
  void DrawSeatText(CDC* dc, WORD seat, const tagUserData* user);
  void DrawHistory(CDC* dc, int width);
  void LowerOwnHand();

  void OnButton(UINT message, WPARAM wp);
  void OnStart() { OnButton(IDM_START, 0); }
  void OnCallOne() { OnButton(IDM_CALL_SCORE, 1); }
  void OnCallTwo() { OnButton(IDM_CALL_SCORE, 2); }
  void OnCallThree() { OnButton(IDM_CALL_SCORE, 3); }
  void OnCallNone() { OnButton(IDM_CALL_SCORE, 255); }
  void OnOutCard() { OnButton(IDM_OUT_CARD, 0); }
  void OnPassCard() { OnButton(IDM_PASS_CARD, 0); }
  void OnOutPrompt() { OnButton(IDM_OUT_PROMPT, 0); }
  void OnTrusteeOn();
  void OnTrusteeOff();
  void OnSort() { OnButton(IDM_SORT_HAND, 0); }
  void OnPanel();
  void OnStartShown();
  void OnShowNow();
  void OnRob();
  void OnNoRob();
  void OnShowAtPlay();
  void OnDouble();
  void OnNoDouble();
  void OnSwitchTable() { OnButton(IDM_SWITCH_TABLE, 0); }
  void OnLeave() { OnButton(IDM_LEAVE, 0); }

  // Display state.
  WORD m_wBanker = kNoSeat;
  BYTE m_cbBankerCall = 0;
  std::int32_t m_lBaseValue[2] = {};
  int m_nTimes = 1;
  bool m_bWaitCall = false;
  bool m_bPass[kViewSeats] = {};
  BYTE m_cbCallState[kViewSeats] = {};
  int m_nCardCount[kViewSeats] = {};
  bool m_bTrustee[kViewSeats] = {};
  bool m_bShown[kViewSeats] = {};
  BYTE m_cbDouble[kViewSeats] = {};
  bool m_bDeasilOrder = false;
  bool m_bWildPanel = false;
  BYTE m_cbPanelCard = 0;
  BYTE m_cbWildValue = 0;
  BYTE m_cbWildLogic = 0;
  bool m_bNoBigger = false;
  bool m_bBomb = false;
  int m_nBombFrame = 0;
  const doudizhu::tagHistoryScore* m_pHistory[kViewSeats] = {};
  bool m_bPanelToggle = false;

  // Layout.
  int m_nWidth = 0, m_nHeight = 0;
  CPoint m_FramePoint[kViewSeats];
  CPoint m_MarkPoint[kViewSeats];
  CPoint m_BankerPoint[kViewSeats];

  bool m_bImagesLoaded = false;
  CSkinImage m_ImageTile, m_ImageCentre, m_ImageBomb, m_ImageHistoryHead, m_ImageHistory;
  CPngImage m_ImageScore, m_ImageBanker, m_ImageTrustee, m_ImageDouble, m_ImageNumber, m_ImagePlayerRL,
      m_ImagePlayerTB, m_ImageWildFrame, m_ImageWaitCall, m_ImageTwice, m_ImageTwiceNo, m_ImageShown,
      m_ImageNoBigger;
};

}  // namespace joskar
