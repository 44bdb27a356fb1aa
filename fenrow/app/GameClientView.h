// The flower table: three seats (0 right, 1 the player at the bottom, 2
// left), the stack, weaves, played cards, the nine hand columns, the claim,
// win-offer and result windows, the buttons and the scrolling notice. The
// dialog drives it through the setters; its buttons send dialog messages.
#pragma once

#include <cstdint>
#include <vector>

#include "common/drag/DragDropManager.h"
#include "fenrow/controls/BalloonTip.h"
#include "fenrow/controls/CardColumn.h"
#include "fenrow/controls/ClaimWindow.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/controls/ResultWindows.h"
#include "fenrow/controls/TableCards.h"
#include "fenrow/protocol/Protocol.h"
#include "platform/frame/GameFrame.h"

namespace fenrow {

// Button and child ids of the view.
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_FACE_B = 101;
inline constexpr UINT IDC_FACE_A = 102;
inline constexpr UINT IDC_TRUSTEE_ON = 105;
inline constexpr UINT IDC_TRUSTEE_OFF = 109;
inline constexpr UINT IDC_CLAIM = 10;
inline constexpr UINT IDC_HU = 11;
inline constexpr UINT IDC_SCORE = 100;
inline constexpr UINT IDC_COLUMN0 = 1000;

inline constexpr int kColumnCount = 9;
inline constexpr int kViewSeats = 3;
inline constexpr int kNoticeLead = 40;          // spaces every scroll buffer begins with
inline constexpr int kNoticeBuffer = 1024;      // lead + kept text
inline constexpr int kNoticeWindow = 40;        // bytes drawn at once
inline constexpr char kHomePage[] = "https://example.org/tableclients/";

// What a build moves in the view, from its trait: a run-time value, as the
// records the view shows are the same in every build.
struct ViewLayout {
  int nStackLineLeft;         // the stack line starts this far left of the centre
  int nDrawnLineLeft;         // x of the result window's line of a drawn hand
  UINT nNoticeTimer;          // the window timer that scrolls the notice
  const char* szFaceBTip;     // tip of the second-faces button
  bool bDisableWindowsOnReset;  // a reset also disables the result and win-offer windows
  ColumnRules columns;          // the hand columns' kind order and clicks
  int nBitsPerPixel;            // colour depth of the view's buffer
  bool bDropCursors;            // the drag shows drop and no-drop cursors
  bool bNoticeFromStart;        // the notice scrolls from the start, its timer redrawing only its strip
  bool bGunCounts;              // result and win-offer windows show 枪数
  bool bClaimBieZiCounts;       // declaration rows answer with their bie-zi count

  template <class Build>
  static constexpr ViewLayout For() {
    return {Build::kStackLineLeft,  Build::kDrawnLineLeft, Build::kNoticeTimer,
            Build::kFaceBTip,       Build::kDisableWindowsOnReset, ColumnRules::For<Build>(),
            Build::kViewBitsPerPixel, Build::kDropCursors,  Build::kNoticeFromStart,
            Build::kGunCounts,      Build::kBieZiCards > 1};
  }
};

class CGameClientView : public CGameFrameView {
 public:
  explicit CGameClientView(const ViewLayout& layout = ViewLayout::For<ThreeJingBuild>());
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- setters (each redraws) ----
  void SetMultiplier(std::int32_t low, std::int32_t high);
  void SetBankerUser(WORD viewSeat);
  void SetPrompt(bool chooseCard, bool pleaseWait);
  void SetOutCardInfo(WORD viewSeat, BYTE card);
  void SetUserAction(WORD viewSeat, BYTE flags);
  void ShowNotice(const tagNoticeInfo& notice);
  void SetReceiveNotice(BYTE flag);
  void SetStackCount(std::uint16_t count);
  void SetSeatFlag(WORD viewSeat, BYTE flag);

  // ---- state the dialog reads and writes ----
  BYTE m_cbChooseCard = 0;
  BYTE m_cbPleaseWait = 0;
  std::int64_t m_lMultiple = 0;
  int m_nBankerSeat = -1;
  BYTE m_cbOutCard = 0;
  int m_nOutCardSeat = -1;
  BYTE m_cbUserAction[kViewSeats] = {};
  int m_nActionFrame = 0;
  CStackCards m_StackCards;
  std::uint16_t m_wStackCount = 0;
  CWeaveCards m_WeaveCards[kViewSeats][MAX_WEAVES];
  CDiscardCards m_DiscardCards[kViewSeats];
  COpponentHand m_OpponentHand[kViewSeats];
  CTableCards m_TableCards[kViewSeats];
  CCardColumn m_Columns[kColumnCount];
  CSkinButton m_btTrusteeOff;
  CSkinButton m_btTrusteeOn;
  CSkinButton m_btFaceB;
  CSkinButton m_btFaceA;
  CSkinButton m_btStart;
  CBalloonTip m_TipFaceB;
  CBalloonTip m_TipFaceA;
  CClaimWindow m_ClaimWindow;
  CScoreWindow m_ScoreWindow;
  CHuWindow m_HuWindow;
  BYTE m_cbSeatCard[kViewSeats] = {};
  CPoint m_SeatCardPoint[kViewSeats];
  BYTE m_cbSeatCardsShown = 1;
  int m_nColumnMargin = 0;
  int m_nColumnTop = 0;
  int m_nColumnSpacing = 0;
  BYTE m_cbDeclareCount[kViewSeats] = {};  // fours and fives declared from the hand
  BYTE m_cbHuTotal[kViewSeats] = {};       // hu value of the exposed weaves

  // The notice. The scroll buffer is padded beyond its 1024 bytes so that a
  // window of 40 bytes read at any scroll position stays inside it.
  tagNoticeInfo m_Notice{};
  int m_nNoticeLength = 0;
  char m_szScroll[kNoticeBuffer + kNoticeWindow + 2] = {};
  int m_nScrollPos = 0;  // offset into m_szScroll
  CRect m_rcNotice;
  BYTE m_cbNoticeHover = 0;
  BYTE m_cbNoticeShown = 0;
  CPoint m_ptNotice;
  CPoint m_ptClaimAnchor;

  CHandColumnDrag m_ColumnDrag;
  bool DragEntered() const { return m_ColumnDrag.DragEntered(); }
  CPoint ActionPoint(int seat, int width, int height) const;
  // The cell of the action-name picture (对 招 扎 藏 胡 听 弃) shown for a seat's flags.
  static int ActionNameCell(BYTE flags);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  const MessageMap* GetMessageMap() const override;

  // The scroll step of the notice timer (exposed for tests), its period and
  // its window timer.
  void ScrollNotice();
  UINT NoticePeriod() const;
  UINT NoticeTimer() const { return m_Layout.nNoticeTimer; }

 private:
  void LoadImages();
  void OnStartButton();
  void OnFaceB();
  void OnFaceA();
  void OnTrusteeOnButton();
  void OnTrusteeOffButton();
  LRESULT OnOpenNoticeLink(WPARAM, LPARAM);
  LRESULT OnColumnHover(WPARAM, LPARAM);
  LRESULT OnDragEnterMsg(WPARAM, LPARAM);
  LRESULT OnDragDropMsg(WPARAM, LPARAM);
  LRESULT OnDragAbortMsg(WPARAM, LPARAM);
  void DrawSeat(CDC* dc, WORD seat);
  void DrawBackground(CDC* dc, int width, int height);
  std::vector<BYTE> SeatLayerKey(int width, int height) const;

  common::CDragDropManager m_DragManager;

 public:
  bool HasDropCursors() const { return m_DragManager.HasDropCursors(); }
  int BitsPerPixel() const { return m_nBitsPerPixel; }
  int GetDragState() const { return m_DragManager.GetState(); }

 private:
  CPngImage m_ImageBack;
  CPngImage m_ImageCenter;
  CPngImage m_ImageUserFlag;
  CPngImage m_ImageUserFrame;
  CPngImage m_ImageActionBack;
  CSkinImage m_ImageWait;
  CSkinImage m_ImageChoose;
  CSkinImage m_ImageActionName;
  bool m_bImagesLoaded = false;
  CBitmap m_BackCache;
  CSize m_BackCacheSize;
  ViewLayout m_Layout;
  CBitmap m_SeatLayer;  // the background with the seats on it
  std::vector<BYTE> m_SeatLayerKey;
};

}  // namespace fenrow
