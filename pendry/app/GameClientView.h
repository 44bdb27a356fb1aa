// Pendry's table: five seats (view seat 2 the player, at the bottom), their
// cards, bets and chip piles, the sixteen buttons, the raise chooser and the
// score window, and the animations of the deal, a comparison, an open, the
// end of a hand and the compare-all mark. Display state only: the dialog
// drives it through the setters, the buttons send the dialog messages, and
// the view posts IDM_TURN_READY and IDM_FLASH_END when an animation ends.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pendry/controls/CardControl.h"
#include "pendry/controls/ControlMessages.h"
#include "pendry/controls/SmallWindows.h"
#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"

namespace pendry {

inline constexpr int kViewSeats = 5;
inline constexpr WORD kNoSeat = 0xFFFF;

// Buttons and children of the view.
inline constexpr UINT IDC_START = 100;
inline constexpr UINT IDC_RAISE_MAX = 104;
inline constexpr UINT IDC_RAISE_CLEAR = 105;
inline constexpr UINT IDC_RAISE_OK = 106;
inline constexpr UINT IDC_RAISE = 110;
inline constexpr UINT IDC_LOOK = 111;
inline constexpr UINT IDC_COMPARE = 112;
inline constexpr UINT IDC_FOLLOW = 113;
inline constexpr UINT IDC_GIVE_UP = 114;
inline constexpr UINT IDC_OPEN = 115;
inline constexpr UINT IDC_RAISE_SECOND = 116;
inline constexpr UINT IDC_AUTO_ON = 117;
inline constexpr UINT IDC_AUTO_OFF = 118;
inline constexpr UINT IDC_RAISE_CANCEL = 119;
inline constexpr UINT IDC_VOICE_ON = 220;
inline constexpr UINT IDC_VOICE_OFF = 221;
inline constexpr UINT IDC_CHOOSER = 8;
inline constexpr UINT IDC_SCORE = 10;
inline constexpr UINT IDC_CARDS0 = 20;

inline constexpr UINT_PTR kAnimationTimer = 99;
inline constexpr UINT_PTR kCompareAllTimer = 98;

// Chip denominations, in the order of the chips picture.
inline constexpr std::int64_t kChipValues[16] = {1,     10,    20,    50,    100,    200,    500,    1000,
                                                 2000,  5000,  10000, 20000, 50000, 100000, 200000, 500000};
// The most chips a seat's pile holds; a larger bet still shows in its text.
inline constexpr std::size_t kMaxChipsPerSeat = 300;

class CGameClientView : public CGameFrameView {
 public:
  struct Chip {
    int denomination;  // index into kChipValues
    CPoint at;
  };
  // The denominations (indices into kChipValues) of an amount, largest first.
  static std::vector<int> SplitChips(std::int64_t amount, std::size_t limit = kMaxChipsPerSeat);

  CGameClientView();
  ~CGameClientView() override;

  // ---- frame hooks ----
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;

  // ---- setters (each redraws) ----
  void SetSeatBet(WORD seat, std::int64_t total, std::int64_t added);  // kNoSeat clears every seat
  void SetBanker(WORD seat);
  void SetStakeLimits(std::int64_t cap, std::int64_t cell);
  void SetWaitPrompt(WORD state);  // 0 choose, 1 waiting, kNoSeat none
  void SetCompareChoice(bool on, const BYTE flags[kViewSeats]);
  void FreezeMoney(bool on);
  void FreezeSeatMoney(WORD seat);  // one seat's money, as shown now
  void StartDeal(WORD seat, BYTE card);
  void StartCompare(const WORD seats[2], WORD loser);
  void StartOpen(const WORD seats[kViewSeats]);
  void ShowEndCards(WORD seat, const BYTE flags[kViewSeats]);
  void SetCompareAll(WORD seat);
  // Who speaks the sounds and voices the view starts (the dialog's player).
  std::function<void(const char* sound)> m_PlaySound;
  std::function<void(const char* voice, WORD viewSeat)> m_PlayVoice;

  // ---- state the dialog and tests read ----
  bool Animating() const;
  bool DealRunning() const { return !m_DealQueue.empty(); }
  bool CompareRunning() const { return m_bComparing; }
  bool OpenRunning() const { return m_nOpenSeats > 0; }
  bool EndRunning() const { return m_wEndSeat != kNoSeat; }
  int CompareSteps() const { return m_nCompareSteps; }
  CPoint FlyingCard() const { return m_FlyingCard; }
  CPoint DealTarget(WORD seat) const { return m_DealTarget[seat]; }
  const std::vector<Chip>& Chips(WORD seat) const { return m_Chips[seat]; }
  std::int64_t SeatBet(WORD seat) const { return m_lTableBet[seat]; }
  CPoint ChipOffset() const { return m_ChipOffset; }
  int EndTicks() const { return m_nEndTick; }
  int EndSteps() const { return m_nEndStep; }
  bool Shaking() const { return m_bShake; }
  int CompareAllFrame() const { return m_nCompareAllFrame; }
  WORD Prompt() const { return m_wPrompt; }
  // The money text of a seat's user ("￥..."), by the frozen and score-window rules.
  std::int64_t MoneyShown(WORD seat, std::int64_t score) const;
  CPoint SeatPoint(WORD seat) const { return m_SeatPoint[seat]; }

  CCardControl m_Cards[kViewSeats];
  CChipChooser m_Chooser;
  CScoreWindow m_ScoreWindow;
  CSkinButton m_btStart, m_btRaiseMax, m_btRaiseClear, m_btRaiseOk, m_btRaiseCancel, m_btRaise, m_btRaiseSecond,
      m_btLook, m_btCompare, m_btFollow, m_btGiveUp, m_btOpen, m_btAutoOn, m_btAutoOff, m_btVoiceOn, m_btVoiceOff;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnTimer(UINT_PTR id) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void LoadImages();
  void Redraw() { UpdateGameView(nullptr); }
  void Play(const char* sound) {
    if (m_PlaySound) m_PlaySound(sound);
  }
  void StartAnimationTimer();
  void StepDeal();
  void StepCompare();
  void StepOpen();
  void StepEnd();
  void FinishCompare();
  CPoint CompareTarget(WORD seat) const;
  void DrawSeat(CDC* dc, WORD seat);
  void DrawCompare(CDC* dc);
  void DrawEnd(CDC* dc);

  void OnButton(UINT message, WPARAM wp);
  void OnStart() { OnButton(IDM_START, 0); }
  void OnRaiseMax() { OnButton(IDM_RAISE_MAX, 0); }
  void OnRaiseClear() { OnButton(IDM_RAISE_CLEAR, 0); }
  void OnRaiseOk() { OnButton(IDM_ADD_SCORE, 0); }
  void OnRaiseCancel() { OnButton(IDM_RAISE_CANCEL, 0); }
  void OnRaise() { OnButton(IDM_RAISE_PANEL, 0); }
  void OnLook() { OnButton(IDM_LOOK_CARD, 0); }
  void OnCompare() { OnButton(IDM_COMPARE_CARD, 0); }
  void OnFollow() { OnButton(IDM_ADD_SCORE, 1); }
  void OnGiveUp() { OnButton(IDM_GIVE_UP, 0); }
  void OnOpen() { OnButton(IDM_OPEN_CARD, 0); }
  void OnAutoOn() { OnButton(IDM_AUTO_FOLLOW, 1); }
  void OnAutoOff() { OnButton(IDM_AUTO_FOLLOW, 0); }
  void OnVoiceOn() { OnButton(IDM_VOICE_ON, 0); }
  void OnVoiceOff() { OnButton(IDM_VOICE_OFF, 0); }

  // Layout.
  int m_nCx = 0, m_nCy = 0, m_nHeight = 0;
  CPoint m_SeatPoint[kViewSeats];
  CPoint m_DealTarget[kViewSeats];

  // Bets and marks.
  std::int64_t m_lTableBet[kViewSeats] = {};
  std::int64_t m_lAdded[kViewSeats] = {};
  std::int64_t m_lFrozen[kViewSeats] = {};
  std::int64_t m_lCap = 0, m_lCell = 0;
  WORD m_wBanker = kNoSeat;
  WORD m_wPrompt = kNoSeat;
  bool m_bCompareChoice = false;
  BYTE m_cbChoosable[kViewSeats] = {};
  std::vector<Chip> m_Chips[kViewSeats];

  // Deal.
  struct DealEntry {
    WORD seat;
    BYTE card;
  };
  std::deque<DealEntry> m_DealQueue;
  CPoint m_FlyingCard;
  CPoint DeckPoint() const { return CPoint(m_nCx + 200, m_nCy - 308); }

  // Comparison.
  bool m_bComparing = false;
  WORD m_wCompareSeat[2] = {kNoSeat, kNoSeat};
  WORD m_wCompareLoser = kNoSeat;
  int m_nCompareStep = 0;
  int m_nCompareSteps = 0;  // n

  // Open.
  WORD m_wOpenSeat[kViewSeats] = {};
  int m_nOpenSeats = 0;
  int m_nOpenTick = 0;
  bool m_bShake = false;

  // End of a hand.
  WORD m_wEndSeat = kNoSeat;
  BYTE m_cbEndFlags[kViewSeats] = {};
  int m_nEndTick = 0;
  int m_nEndStep = 0;
  bool m_bEndStarted = false;
  CPoint m_ChipOffset{0, 0};
  CPoint m_TagPoint[kViewSeats][5];
  CPoint m_GiftPoint[kViewSeats];

  // Compare-all mark.
  WORD m_wCompareAll = kNoSeat;
  int m_nCompareAllFrame = 0;

  bool m_bImagesLoaded = false;
  CSkinImage m_ImageTable, m_ImageBanker, m_ImageChildren, m_ImageTag, m_ImageGift;
  CPngImage m_ImageVs, m_ImageChips, m_ImageCompareAll;
};

}  // namespace pendry
