/*
 * Draws and animates a five-seat card table and turns button presses into messages for the main
 * window. Setters store state and ask for a redraw; DrawTableView paints from that state and also
 * turns newly added bets into chips. The deal, comparison, open and end-of-hand animations share
 * one 100 ms timer: a starting method fills in the state, OnTimer calls the matching step method
 * while its running test holds, and the timer stops once none is left. LayoutTableView has to run
 * before an animation starts, since the paths are computed from the centre, seat points and deal
 * targets it stores.
 */
#include "pendry/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "win/textcodec.h"

namespace pendry {

using common::DrawOutlinedText;

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kPictureKey = RGB(22, 55, 8);  // bitmaps 212 and 216
constexpr int kChipCells = 16;
// Each cell shows for 3 ticks, which fills the 18 ticks a comparison holds the cards in the
// middle. The 18 written out in StepCompare and DrawCompare depends on this count.
constexpr int kVsFrames = 6;
constexpr int kCompareAllFrames = 24;
// At 100 ms a tick this is about six seconds, and it runs only when some seat is flagged in
// ShowEndCards.
constexpr int kCelebrationTicks = 60;
constexpr int kOpenTicks = 22;

// A random offset of -59 to 59: r mod 60, negative when r is odd.
int PotOffset() {
  // One draw gives both sign and size. As 60 is even, r % 60 has the parity of r, so odd distances
  // come out negative and even ones positive: 47 gives -47, 48 gives 48.
  const int r = std::rand();
  return (r & 1) ? -(r % 60) : r % 60;
}

}  // namespace

// Greedy from the largest value down: 1780 becomes 1000, 500, 200, 50, 20 and 10, returned as
// indices 7, 6, 5, 3, 2, 1. The smallest chip is 1, so a positive amount is split exactly unless
// limit cuts the list short; the rest is then dropped. Zero or a negative amount gives an empty
// list.
std::vector<int> CGameClientView::SplitChips(std::int64_t amount, std::size_t limit) {
  std::vector<int> chips;
  for (int d = kChipCells - 1; d >= 0 && amount > 0; --d)
    while (amount >= kChipValues[d] && chips.size() < limit) {
      chips.push_back(d);
      amount -= kChipValues[d];
    }
  return chips;
}

CGameClientView::CGameClientView() : CGameFrameView(true, 24, nullptr) {}
CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  // Built once, on the first call, from a copy of the base map, so the base entries stay in place
  // beside the ones added here.
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap())
                                    .OnCommand(IDC_START, &CGameClientView::OnStart)
                                    .OnCommand(IDC_RAISE_MAX, &CGameClientView::OnRaiseMax)
                                    .OnCommand(IDC_RAISE_CLEAR, &CGameClientView::OnRaiseClear)
                                    .OnCommand(IDC_RAISE_OK, &CGameClientView::OnRaiseOk)
                                    .OnCommand(IDC_RAISE_CANCEL, &CGameClientView::OnRaiseCancel)
                                    .OnCommand(IDC_RAISE, &CGameClientView::OnRaise)
                                    .OnCommand(IDC_RAISE_SECOND, &CGameClientView::OnRaise)
                                    .OnCommand(IDC_LOOK, &CGameClientView::OnLook)
                                    .OnCommand(IDC_COMPARE, &CGameClientView::OnCompare)
                                    .OnCommand(IDC_FOLLOW, &CGameClientView::OnFollow)
                                    .OnCommand(IDC_GIVE_UP, &CGameClientView::OnGiveUp)
                                    .OnCommand(IDC_OPEN, &CGameClientView::OnOpen)
                                    .OnCommand(IDC_AUTO_ON, &CGameClientView::OnAutoOn)
                                    .OnCommand(IDC_AUTO_OFF, &CGameClientView::OnAutoOff)
                                    .OnCommand(IDC_VOICE_ON, &CGameClientView::OnVoiceOn)
                                    .OnCommand(IDC_VOICE_OFF, &CGameClientView::OnVoiceOff);
  return &map;
}

// Some buttons share a message and differ only in wp: IDM_ADD_SCORE carries 1 from Follow and 0
// from the raise OK button, and IDM_AUTO_FOLLOW carries 1 for on and 0 for off.
void CGameClientView::OnButton(UINT message, WPARAM wp) { common::SendToMainWindow(message, wp, 0); }

void CGameClientView::LoadImages() {
  if (m_bImagesLoaded) return;
  m_bImagesLoaded = true;
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageTable.SetLoadInfo(200, module);
  m_ImageBanker.SetLoadInfo(201, module);
  m_ImageChildren.SetLoadInfo(212, module);
  m_ImageTag.SetLoadInfo(214, module);
  m_ImageGift.SetLoadInfo(216, module);
  m_ImageVs.LoadImage(module, "VS_CARD");
  m_ImageChips.LoadImage(module, "CHIPS");
  m_ImageCompareAll.LoadImage(module, "COMPARE_ALL");
  for (CSkinImage* image : {&m_ImageTable, &m_ImageBanker, &m_ImageChildren, &m_ImageTag, &m_ImageGift}) image->LoadImage();
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  LoadImages();
  const HINSTANCE module = AfxGetInstanceHandle();
  // Children start with an empty rectangle; LayoutTableView gives them their places.
  const CRect none(0, 0, 0, 0);
  struct ButtonSpec {
    CSkinButton* button;
    UINT id, bitmap;
    // Only the voice-off button has WS_VISIBLE. The others start hidden, and those with
    // WS_DISABLED need enabling as well as showing before they can be pressed.
    DWORD style;
  } const buttons[] = {
      {&m_btStart, IDC_START, 176, WS_CLIPSIBLINGS},
      {&m_btRaiseMax, IDC_RAISE_MAX, 170, 0},
      {&m_btRaiseClear, IDC_RAISE_CLEAR, 171, 0},
      {&m_btRaiseOk, IDC_RAISE_OK, 186, 0},
      {&m_btRaiseCancel, IDC_RAISE_CANCEL, 193, 0},
      {&m_btRaise, IDC_RAISE, 177, WS_DISABLED},
      {&m_btRaiseSecond, IDC_RAISE_SECOND, 215, WS_DISABLED},
      {&m_btLook, IDC_LOOK, 185, WS_DISABLED},
      {&m_btCompare, IDC_COMPARE, 181, WS_DISABLED},
      {&m_btFollow, IDC_FOLLOW, 182, WS_DISABLED},
      {&m_btGiveUp, IDC_GIVE_UP, 183, WS_DISABLED},
      {&m_btOpen, IDC_OPEN, 189, WS_DISABLED},
      {&m_btAutoOn, IDC_AUTO_ON, 217, 0},
      {&m_btAutoOff, IDC_AUTO_OFF, 218, 0},
      {&m_btVoiceOn, IDC_VOICE_ON, 219, 0},
      {&m_btVoiceOff, IDC_VOICE_OFF, 220, WS_VISIBLE},
  };
  for (const ButtonSpec& b : buttons) {
    b.button->Create(nullptr, WS_CHILD | b.style, none, this, b.id);
    b.button->SetButtonImage(b.bitmap, module, false, 5);
  }
  for (int i = 0; i < kViewSeats; ++i) {
    m_Cards[i].Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, IDC_CARDS0 + i);
    m_Cards[i].SetSeat(static_cast<std::uint16_t>(i), IDM_COMPARE_CHAIR);
  }
  m_Chooser.Create(WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_CHOOSER);
  m_ScoreWindow.Create(WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_SCORE);
  return 0;
}

// Drops running animations by clearing the state their running tests read. IDM_TURN_READY and
// IDM_FLASH_END are not posted for an animation cut off this way, so a caller must not wait for
// them after a reset.
void CGameClientView::ResetTableView() {
  SetSeatBet(kNoSeat, 0, 0);
  std::memset(m_lFrozen, 0, sizeof(m_lFrozen));
  m_wBanker = kNoSeat;
  m_lCap = m_lCell = 0;
  m_wPrompt = kNoSeat;
  m_bCompareChoice = false;
  std::memset(m_cbChoosable, 0, sizeof(m_cbChoosable));
  m_DealQueue.clear();
  m_bComparing = false;
  m_nOpenSeats = 0;
  m_bShake = false;
  m_wEndSeat = kNoSeat;
  m_bEndStarted = false;
  m_ChipOffset = CPoint(0, 0);
  m_wCompareAll = kNoSeat;
  // The state above can be reset before the window exists, but timers belong to a window.
  if (GetSafeHwnd()) {
    KillTimer(kAnimationTimer);
    KillTimer(kCompareAllTimer);
  }
  Redraw();
}

void CGameClientView::LayoutTableView(int width, int height) {
  m_nCx = width / 2;
  m_nCy = height / 2;
  m_nHeight = height;
  const int cx = m_nCx, cy = m_nCy;
  m_SeatPoint[0] = CPoint(cx + 250, cy - 261);
  m_SeatPoint[1] = CPoint(cx + 250, cy - m_nYFace - 10);
  m_SeatPoint[2] = CPoint(cx - 10, cy + 204);
  m_SeatPoint[3] = CPoint(cx - 275, cy - m_nYFace - 10);
  m_SeatPoint[4] = CPoint(cx - 275, cy - 261);
  const CPoint anchors[kViewSeats] = {{cx + 245, cy - 150}, {cx + 245, cy + 69}, {cx + 10, cy + 203},
                                      {cx - 245, cy + 69}, {cx - 245, cy - 150}};
  for (int i = 0; i < kViewSeats; ++i) m_Cards[i].SetPosition(anchors[i].x, anchors[i].y, 1, i == 2 ? 2 : 1);
  static constexpr CPoint kTargetShift[kViewSeats] = {{0, 0}, {-40, 60}, {0, -20}, {40, 39}, {80, 20}};
  // Needs the SetPosition loop above to have run, because each target is the new origin of a hand
  // plus a fixed shift per seat.
  for (int i = 0; i < kViewSeats; ++i) m_DealTarget[i] = m_Cards[i].GetOrigin() + kTargetShift[i];

  // The action row under the player's name, the raise panel to the right of his cards.
  const int rowY = cy + 270;
  CSkinButton* row[] = {&m_btRaise, &m_btFollow, &m_btLook, &m_btCompare, &m_btOpen, &m_btGiveUp};
  // Six buttons 80 wide with gaps of 4 take 84 each, so the row starts three slots left of the
  // centre. After the loop x is cx + 252, which places the auto buttons just past the row.
  int x = cx - 3 * 84;
  for (CSkinButton* b : row) {
    b->SetWindowPos(nullptr, x, rowY, 80, 30, SWP_NOZORDER);
    x += 84;
  }
  // Takes the same place as m_btRaise, the first in the row, so only one of the two should be
  // visible at a time. The auto pair and the voice pair overlap in the same way.
  m_btRaiseSecond.SetWindowPos(nullptr, cx - 3 * 84, rowY, 80, 30, SWP_NOZORDER);
  m_btAutoOn.SetWindowPos(nullptr, x + 10, rowY, 80, 30, SWP_NOZORDER);
  m_btAutoOff.SetWindowPos(nullptr, x + 10, rowY, 80, 30, SWP_NOZORDER);
  m_Chooser.SetOrigin(cx - 340, cy + 135);
  m_btRaiseMax.SetWindowPos(nullptr, cx - 340, cy + 197, 44, 24, SWP_NOZORDER);
  m_btRaiseClear.SetWindowPos(nullptr, cx - 293, cy + 197, 44, 24, SWP_NOZORDER);
  m_btRaiseOk.SetWindowPos(nullptr, cx - 246, cy + 197, 44, 24, SWP_NOZORDER);
  m_btRaiseCancel.SetWindowPos(nullptr, cx - 199, cy + 197, 44, 24, SWP_NOZORDER);
  m_btStart.SetWindowPos(nullptr, cx - 50, cy + 270, 100, 36, SWP_NOZORDER);
  m_btVoiceOn.SetWindowPos(nullptr, width - 90, 8, 80, 30, SWP_NOZORDER);
  m_btVoiceOff.SetWindowPos(nullptr, width - 90, 8, 80, 30, SWP_NOZORDER);
  // The score window stands above the pot and the upper seats' cards, so that
  // the chips, the bets and every seat stay in sight at the end of a hand.
  CRect score;
  m_ScoreWindow.GetWindowRect(&score);
  // The maximum with 0 keeps the window's top edge inside the view when the table is too short for
  // it.
  const int scoreTop = std::max(0, m_Cards[4].GetOrigin().y - 6 - score.Height());
  m_ScoreWindow.SetWindowPos(nullptr, cx - score.Width() / 2, scoreTop, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  // A card in flight keeps its position through a resize; otherwise the next one waits at the new
  // deck point.
  if (m_DealQueue.empty()) m_FlyingCard = DeckPoint();
}

// ---- setters ------------------------------------------------------------------------

void CGameClientView::SetSeatBet(WORD seat, std::int64_t total, std::int64_t added) {
  if (seat == kNoSeat) {
    std::memset(m_lTableBet, 0, sizeof(m_lTableBet));
    std::memset(m_lAdded, 0, sizeof(m_lAdded));
    for (auto& pile : m_Chips) pile.clear();
  } else if (seat < kViewSeats) {
    // The added amount only waits here. The next DrawTableView turns it into chips and zeroes it,
    // while the total feeds the bet text and MoneyShown.
    m_lTableBet[seat] = total;
    m_lAdded[seat] = added;
  }
  Redraw();
}

void CGameClientView::SetBanker(WORD seat) {
  m_wBanker = seat;
  Redraw();
}

void CGameClientView::SetStakeLimits(std::int64_t cap, std::int64_t cell) {
  m_lCap = cap;
  m_lCell = cell;
  Redraw();
}

void CGameClientView::SetWaitPrompt(WORD state) {
  m_wPrompt = state;
  Redraw();
}

void CGameClientView::SetCompareChoice(bool on, const BYTE flags[kViewSeats]) {
  m_bCompareChoice = on;
  for (int i = 0; i < kViewSeats; ++i) {
    // Turning the choice off, or passing null flags, clears every seat. Only the value 1 makes a
    // hand clickable and gives it an arrow in DrawTableView.
    m_cbChoosable[i] = on && flags ? flags[i] : 0;
    m_Cards[i].SetClickable(m_cbChoosable[i] == 1);
  }
  Redraw();
}

void CGameClientView::FreezeMoney(bool on) {
  for (WORD i = 0; i < kViewSeats; ++i) {
    const tagUserData* user = on ? GetUserInfo(i) : nullptr;
    // Zero doubles as "not frozen", so turning the freeze off and finding an empty seat both store
    // 0.
    m_lFrozen[i] = user ? user->lScore : 0;
  }
  Redraw();
}

void CGameClientView::FreezeSeatMoney(WORD seat) {
  if (seat >= kViewSeats) return;
  const tagUserData* user = GetUserInfo(seat);
  m_lFrozen[seat] = user ? user->lScore : 0;
  Redraw();
}

std::int64_t CGameClientView::MoneyShown(WORD seat, std::int64_t score) const {
  // A frozen score wins over the live one: with 5000 frozen and 300 bet the seat shows 4700,
  // whatever score is passed in. Unfrozen, the bet is subtracted from the live score except while
  // the score window is visible. The seat must be below kViewSeats, as it is not checked here.
  if (m_lFrozen[seat] > 0) return m_lFrozen[seat] - m_lTableBet[seat];
  if (m_ScoreWindow.GetSafeHwnd() && m_ScoreWindow.IsWindowVisible()) return score;
  return score - m_lTableBet[seat];
}

bool CGameClientView::Animating() const { return DealRunning() || CompareRunning() || OpenRunning() || EndRunning(); }

void CGameClientView::StartAnimationTimer() {
  // Setting a timer whose id is already running replaces it, so overlapping animations still share
  // a single tick.
  if (GetSafeHwnd()) SetTimer(kAnimationTimer, 100, nullptr);
}

void CGameClientView::StartDeal(WORD seat, BYTE card) {
  if (seat >= kViewSeats) return;
  m_DealQueue.push_back({seat, card});
  // Only the first entry starts the flight. Later cards wait in the queue, and StepDeal launches
  // each when the one before it lands.
  if (m_DealQueue.size() == 1) {
    m_FlyingCard = DeckPoint();
    StartAnimationTimer();
    Play("SEND_CARD");
  }
}

void CGameClientView::StartCompare(const WORD seats[2], WORD loser) {
  // A second comparison is ignored while one runs, so its seats and loser cannot replace those in
  // use.
  if (m_bComparing || seats[0] >= kViewSeats || seats[1] >= kViewSeats) return;
  m_bComparing = true;
  m_wCompareSeat[0] = seats[0];
  m_wCompareSeat[1] = seats[1];
  m_wCompareLoser = loser;
  m_nCompareStep = 0;
  const CPoint centre(m_nCx, m_nHeight * 2 / 5);
  // The larger axis distance sets the steps at roughly 30 pixels each: 400 pixels from the middle
  // gives 400 / 30 = 13. The minimum of 2 also keeps DrawCompare from dividing by zero.
  int n = 2;
  for (WORD s : m_wCompareSeat) {
    n = std::max(n, std::abs(m_DealTarget[s].x - centre.x) / 30);
    n = std::max(n, std::abs(m_DealTarget[s].y - centre.y) / 30);
  }
  m_nCompareSteps = n;
  // The hands are emptied because DrawCompare paints three moving card backs in their place. The
  // view does not save their values.
  for (WORD s : m_wCompareSeat) m_Cards[s].SetCardData(nullptr, 0);
  StartAnimationTimer();
  Play("CENTER_SEND_CARD");
  Redraw();
}

void CGameClientView::StartOpen(const WORD seats[kViewSeats]) {
  m_nOpenSeats = 0;
  // Entries that are not a valid seat are skipped and the rest packed together. If none remain, no
  // animation starts and no IDM_FLASH_END follows.
  for (int i = 0; i < kViewSeats; ++i)
    if (seats[i] < kViewSeats) m_wOpenSeat[m_nOpenSeats++] = seats[i];
  m_nOpenTick = 0;
  if (m_nOpenSeats > 0) StartAnimationTimer();
}

void CGameClientView::ShowEndCards(WORD seat, const BYTE flags[kViewSeats]) {
  for (CCardControl& cards : m_Cards) {
    cards.SetAnimation(false);
    cards.AddBonusTag(false);
  }
  m_wEndSeat = seat < kViewSeats ? seat : kNoSeat;
  for (int i = 0; i < kViewSeats; ++i) m_cbEndFlags[i] = flags && m_wEndSeat != kNoSeat ? flags[i] : 0;
  m_nEndTick = 0;
  m_nEndStep = 0;
  m_ChipOffset = CPoint(0, 0);
  // Stays false until StepEnd has set up the tag and gift points on its first celebration tick, so
  // DrawEnd does not paint from old positions.
  m_bEndStarted = false;
  if (m_wEndSeat != kNoSeat) StartAnimationTimer();
  Redraw();
}

void CGameClientView::SetCompareAll(WORD seat) {
  m_wCompareAll = seat < kViewSeats ? seat : kNoSeat;
  m_nCompareAllFrame = 0;
  if (GetSafeHwnd()) {
    // This mark has its own timer because it loops until cleared, while the animation timer stops
    // when its work is done.
    if (m_wCompareAll != kNoSeat)
      SetTimer(kCompareAllTimer, 100, nullptr);
    else
      KillTimer(kCompareAllTimer);
  }
  Redraw();
}

// ---- animations ---------------------------------------------------------------------

void CGameClientView::OnTimer(UINT_PTR id) {
  if (id == kCompareAllTimer) {
    m_nCompareAllFrame = (m_nCompareAllFrame + 1) % kCompareAllFrames;
    Redraw();
    return;
  }
  if (id != kAnimationTimer) return CGameFrameView::OnTimer(id);
  if (DealRunning()) StepDeal();
  if (CompareRunning()) StepCompare();
  if (OpenRunning()) StepOpen();
  if (EndRunning()) StepEnd();
  // Tested after the steps, since any of them may have just finished. The timer goes on while
  // another animation still needs it.
  if (!Animating()) KillTimer(kAnimationTimer);
  Redraw();
}

void CGameClientView::StepDeal() {
  const DealEntry head = m_DealQueue.front();
  const WORD s = head.seat;
  const CPoint deck = DeckPoint();
  const CPoint target = m_DealTarget[s];
  static constexpr int kDirX[kViewSeats] = {-1, 1, -1, -1, -1};
  static constexpr int kDirY[kViewSeats] = {0, 1, 1, 1, 1};
  static constexpr int kSpeed[kViewSeats] = {4, 3, 2, 2, 2};
  // Each tick covers a seventh of the way times the seat's speed. With a target 420 pixels below
  // the deck and speed 2, y moves 120 a tick and lands on the fourth.
  m_FlyingCard.x += std::abs(target.x - deck.x) / 7 * kDirX[s] * kSpeed[s];
  // A step of at least a pixel, so a card always arrives.
  m_FlyingCard.y += std::max(1, std::abs(target.y - deck.y) / 7) * kDirY[s] * kSpeed[s];
  // Seat 0 has no vertical movement, so its arrival is judged by x; the other seats are judged by
  // y. Passing the target counts as arriving, as the steps need not hit it exactly.
  const bool arrived = s == 0 ? m_FlyingCard.x <= target.x : m_FlyingCard.y >= target.y;
  if (!arrived) return;
  BYTE cards[4] = {};
  const int count = m_Cards[s].GetCardData(cards, 4);
  // The buffer holds four cards, so a card dealt to a hand that already has four is not added,
  // though its queue entry is still used up.
  if (count < 4) {
    cards[count] = head.card;
    m_Cards[s].SetCardData(cards, count + 1);
  }
  m_DealQueue.pop_front();
  m_FlyingCard = deck;
  if (!m_DealQueue.empty()) {
    Play("SEND_CARD");
    return;
  }
  // Posted once for the whole queue, after the last card has landed and DealRunning() has turned
  // false.
  common::PostToMainWindow(IDM_TURN_READY, 0, 0);
}

CPoint CGameClientView::CompareTarget(WORD seat) const { return m_DealTarget[seat]; }

void CGameClientView::StepCompare() {
  const int n = m_nCompareSteps;
  ++m_nCompareStep;
  // Sounds at steps n + 1, n + 4 and so on to n + 16, six times during the hold.
  if (m_nCompareStep > n && m_nCompareStep <= n + 18 && (m_nCompareStep - n - 1) % 3 == 0) Play("COMPARE_CARD");
  if (m_nCompareStep == n + 18 + 1) Play("CENTER_SEND_CARD");
  // The way in takes n steps, the hold 18 and the way back n. For n = 13 that is 44 ticks, or
  // about 4.4 seconds.
  if (m_nCompareStep >= 2 * n + 18) FinishCompare();
}

void CGameClientView::FinishCompare() {
  const BYTE hidden[3] = {0, 0, 0};
  // Gives both seats three zero cards in place of the hands StartCompare emptied. Faces that
  // should show again must be set by the caller.
  for (WORD s : m_wCompareSeat) m_Cards[s].SetCardData(hidden, 3);
  if (m_wCompareLoser < kViewSeats) m_Cards[m_wCompareLoser].SetState(2);
  // Cleared before the post, so that CompareRunning() is already false and a new comparison can
  // start.
  m_bComparing = false;
  m_wCompareSeat[0] = m_wCompareSeat[1] = kNoSeat;
  m_wCompareLoser = kNoSeat;
  common::PostToMainWindow(IDM_FLASH_END, 0, 0);
}

void CGameClientView::StepOpen() {
  ++m_nOpenTick;
  // Flips every tick, so the table picture is drawn displaced on every other one.
  m_bShake = !m_bShake;
  if (m_nOpenTick >= kOpenTicks) {
    for (int i = 0; i < m_nOpenSeats; ++i) m_Cards[m_wOpenSeat[i]].SetState(CCardControl::kNone);
    m_nOpenSeats = 0;
    m_bShake = false;
    // The same message ends a comparison, so the receiver has to know which of the two it started.
    common::PostToMainWindow(IDM_FLASH_END, 0, 0);
    return;
  }
  for (int i = 0; i < m_nOpenSeats; ++i)
    m_Cards[m_wOpenSeat[i]].SetState(static_cast<std::uint16_t>((m_nOpenTick + 1 + (std::rand() & 1)) % 6));
}

// Runs in two phases. If any seat is flagged, a celebration of kCelebrationTicks comes first; then
// chips, tags and gifts travel for six steps and rest for a few more. With no flags the second
// phase starts on the first tick.
void CGameClientView::StepEnd() {
  const int cx = m_nCx, cy = m_nCy;
  bool anyFlagged = false;
  for (BYTE f : m_cbEndFlags) anyFlagged = anyFlagged || f == 1;
  if (anyFlagged && m_nEndTick < kCelebrationTicks) {
    if (m_nEndTick == 0) {
      m_bEndStarted = true;
      int flagged = 0;
      WORD voiceSeat = kNoSeat;
      for (int i = 0; i < kViewSeats; ++i)
        if (m_cbEndFlags[i] == 1) {
          ++flagged;
          m_Cards[i].SetAnimation(true);
          if (GetUserInfo(static_cast<WORD>(i))) voiceSeat = static_cast<WORD>(i);
        }
      // The player's own seat takes precedence for the voice; otherwise it is the last flagged
      // seat with a user, or kNoSeat if there is none.
      if (m_cbEndFlags[2] == 1) voiceSeat = 2;
      for (int i = 0; i < kViewSeats; ++i) {
        // An unflagged seat gets one tag per flagged seat, which are the tags that later fly out
        // to those seats.
        if (m_cbEndFlags[i] != 1)
          for (int k = 0; k < flagged; ++k) m_Cards[i].AddBonusTag(true);
        for (int j = 0; j < 5; ++j) m_TagPoint[i][j] = m_SeatPoint[i] + CPoint(5 * j, 0);
        m_GiftPoint[i] = CPoint(cx - 50 + std::rand() % 50, cy - 50 + std::rand() % 50);
      }
      if (m_PlayVoice) m_PlayVoice((std::rand() & 1) ? "FA_CAI1" : "FA_CAI2", voiceSeat);
    }
    const int t = m_nEndTick;
    // The tags slide toward the middle. At t = 20 the formulas give the seat points themselves,
    // for example cy - 461 + 200 = cy - 261 for seat 0, so the movement starts at 21 without a
    // jump.
    if (t >= 21 && t <= 39)
      for (int j = 0; j < 5; ++j) {
        m_TagPoint[0][j].y = m_TagPoint[4][j].y = cy - 461 + 10 * t;
        m_TagPoint[0][j].x = m_TagPoint[1][j].x = cx + 450 - 10 * t + 5 * j;
        m_TagPoint[3][j].x = m_TagPoint[4][j].x = cx - 475 + 10 * t + 5 * j;
        m_TagPoint[2][j] = CPoint(cx - 10 + 5 * j, cy + 504 - 15 * t);
      }
    ++m_nEndTick;
    // The tick that reaches the limit does not return, and so also performs the first gathering
    // step.
    if (m_nEndTick < kCelebrationTicks) return;
  }
  const CPoint gather(cx - 25, cy - 70);
  const CSize toWinner = m_SeatPoint[m_wEndSeat] - gather;
  if (m_nEndStep < 6) {
    // Six steps of a seventh carry the pile most of the way: toward seat 0, 275 / 7 = 39 a step,
    // 234 in all. The offset remains after the animation, leaving the chips near the winner until
    // ShowEndCards or a reset.
    m_ChipOffset.x += toWinner.cx / 7;
    m_ChipOffset.y += toWinner.cy / 7;
    for (int i = 0; i < kViewSeats; ++i) {
      int j = 0;
      for (int other = 0; other < kViewSeats && j < 5; ++other)
        if (m_cbEndFlags[other] == 1 && other != i) {
          const CSize v = m_SeatPoint[other] - gather;
          m_TagPoint[i][j] += CPoint(v.cx / 8, v.cy / 8);
          ++j;
        }
      if (m_cbEndFlags[i] == 1) {
        // Measured from the present position, so the gift slows as it nears its seat. The chips
        // below close in on the gathering point in the same way.
        const CSize v = m_SeatPoint[i] - m_GiftPoint[i];
        m_GiftPoint[i] += CPoint(v.cx / 6, v.cy / 6);
      }
    }
    for (int i = 0; i < kViewSeats; ++i) {
      if (m_lTableBet[i] <= 0) continue;
      const std::size_t n = std::min<std::size_t>(100, m_Chips[i].size());
      for (std::size_t k = 0; k < n; ++k) {
        CPoint& at = m_Chips[i][k].at;
        at.x += (gather.x - at.x) / 5;
        at.y += (gather.y - at.y) / 5;
      }
    }
  }
  if (m_nEndStep == 5 && !anyFlagged) Play("ADD_SCORE");
  // Clearing m_wEndSeat is what makes EndRunning() false and lets OnTimer stop the timer.
  if (m_nEndStep == 10) {
    m_nEndStep = 0;
    m_wEndSeat = kNoSeat;
    return;
  }
  ++m_nEndStep;
}

// ---- drawing ------------------------------------------------------------------------

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  const int cx = width / 2, cy = height / 2;
  int tx = cx - 506, ty = cy - 383;
  if (m_bShake) {
    // Random part: 6 + (0 to 18) - 9 shifts the picture from 3 pixels right to 15 left. Only the
    // table picture moves; seats, cards and chips keep their places.
    tx -= 6 + std::rand() % 19 - 9;
    ty -= 14 + std::rand() % 19 - 9;
  }
  if (!m_ImageTable.IsNull()) m_ImageTable.BitBlt(dc->GetSafeHdc(), tx, ty);
  dc->SetBkMode(TRANSPARENT);
  for (WORD s = 0; s < kViewSeats; ++s) DrawSeat(dc, s);

  if (m_wBanker < kViewSeats) {
    const CPoint p = m_SeatPoint[m_wBanker];
    const CPoint at = m_wBanker <= 1 ? p + CPoint(45, 5) : m_wBanker == 2 ? p + CPoint(45, 10) : p + CPoint(-55, 5);
    m_ImageBanker.AlphaDrawImage(dc, at.x, at.y, kKey);
  }

  // New chips go onto the pot; every chip is drawn shifted by the chip offset.
  const int chipWidth = m_ImageChips.IsNull() ? 0 : m_ImageChips.GetWidth() / kChipCells;
  const int chipHeight = m_ImageChips.IsNull() ? 0 : m_ImageChips.GetHeight();
  for (int s = 0; s < kViewSeats; ++s) {
    if (m_lAdded[s] > 0) {
      // Room left under kMaxChipsPerSeat. A full pile gives 0, and SplitChips then returns
      // nothing.
      const std::size_t room = kMaxChipsPerSeat - std::min(kMaxChipsPerSeat, m_Chips[s].size());
      for (int d : SplitChips(m_lAdded[s], room)) {
        const int dx = PotOffset();
        const int dy = PotOffset();
        m_Chips[s].push_back({d, CPoint(cx - 25 + dx, cy - 70 + dy)});
      }
    }
    // Zeroed so that the next paint does not add the same chips again. Their positions are stored,
    // so the pile does not jump about between redraws.
    m_lAdded[s] = 0;
    for (const Chip& chip : m_Chips[s])
      m_ImageChips.DrawImage(dc, chip.at.x + m_ChipOffset.x, chip.at.y + m_ChipOffset.y, chipWidth, chipHeight,
                             chip.denomination * chipWidth, 0);
  }

  CFont bold;
  bold.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
  CFont* old = dc->SelectObject(&bold);
  dc->SetTextColor(RGB(250, 200, 40));
  char text[64];
  for (int s = 0; s < kViewSeats; ++s) {
    if (m_lTableBet[s] <= 0) continue;
    const CPoint o = m_Cards[s].GetOrigin();
    std::snprintf(text, sizeof(text), "$:%lld", static_cast<long long>(m_lTableBet[s]));
    dc->TextOut(s <= 2 ? o.x - 50 : o.x + 135, o.y, text);
  }
  // The font has to leave the device context before it is destroyed, since GDI objects must not be
  // deleted while selected.
  dc->SelectObject(old);
  // A cap of 0 hides both stake lines, the cell stake included.
  if (m_lCap > 0) {
    dc->SetTextColor(RGB(0, 0, 0));
    std::snprintf(text, sizeof(text), "封顶：%lld", static_cast<long long>(m_lCap));
    dc->TextOut(cx - 160, cy - 150, text);
    std::snprintf(text, sizeof(text), "单注：%lld", static_cast<long long>(m_lCell));
    dc->TextOut(cx - 160, cy - 132, text);
  }
  if (m_bCompareChoice) {
    CPen pen(PS_SOLID, 3, RGB(255, 220, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    for (int s = 0; s < kViewSeats; ++s) {
      if (m_cbChoosable[s] != 1) continue;
      const CPoint o = m_Cards[s].GetOrigin();
      const int w = m_Cards[s].GetCardCount() > 0 ? (m_Cards[s].GetCardCount() - 1) * 20 + CCardControl::CardWidth() : 0;
      // Draws an arrow head pointing down at the middle of the hand. Cards overlap at 20 pixels
      // apart, so three of them span 40 plus one card width.
      dc->MoveTo(o.x + w / 2 - 8, o.y - 16);
      dc->LineTo(o.x + w / 2, o.y - 6);
      dc->LineTo(o.x + w / 2 + 8, o.y - 16);
    }
    dc->SelectObject(oldPen);
  }
  if (DealRunning())
    CCardControl::Sheet().AlphaDrawImage(dc, m_FlyingCard.x, m_FlyingCard.y, CCardControl::CardWidth(),
                                         CCardControl::CardHeight(), CCardControl::kBackCell * CCardControl::CardWidth(),
                                         CCardControl::kSpecialRow * CCardControl::CardHeight(), kKey);
  DrawCompare(dc);
  if (m_wPrompt == 0 || m_wPrompt == 1) {
    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "黑体");
    old = dc->SelectObject(&font);
    const char* prompt = m_wPrompt == 0 ? "请选择玩家进行比牌" : "等待玩家选择比牌";
    const CSize size = dc->GetTextExtent(prompt, static_cast<int>(std::strlen(prompt)));
    DrawOutlinedText(dc, prompt, RGB(50, 50, 50), RGB(0, 170, 0), cx - size.cx / 2, cy + 40);
    dc->SelectObject(old);
  }
  if (m_wCompareAll < kViewSeats && !m_ImageCompareAll.IsNull()) {
    const int w = m_ImageCompareAll.GetWidth() / kCompareAllFrames;
    const CPoint o = m_Cards[m_wCompareAll].GetOrigin();
    // Beside the cards, on the side away from the bet text.
    const int count = m_Cards[m_wCompareAll].GetCardCount();
    const int right = o.x + (count > 0 ? (count - 1) * 20 + CCardControl::CardWidth() : 0) + 4;
    m_ImageCompareAll.DrawImage(dc, m_wCompareAll <= 2 ? right : o.x - w - 4, o.y, w, m_ImageCompareAll.GetHeight(), m_nCompareAllFrame * w, 0);
  }
  DrawEnd(dc);
}

void CGameClientView::DrawSeat(CDC* dc, WORD s) {
  const tagUserData* user = GetUserInfo(s);
  if (!user) return;
  const CPoint p = m_SeatPoint[s];
  // The size bounds the read to the fixed name field.
  const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
  CFont* old = dc->SelectObject(&font);
  DrawOutlinedText(dc, name.c_str(), RGB(255, 255, 255), RGB(0, 0, 0), p.x + 15, p.y + 35);
  char money[40];
  std::snprintf(money, sizeof(money), "￥%lld", static_cast<long long>(MoneyShown(s, user->lScore)));
  DrawOutlinedText(dc, money, RGB(255, 255, 255), RGB(0, 0, 0), p.x + 10, p.y + 48);
  dc->SelectObject(old);
  const WORD seconds = GetUserTimer(s);
  if (seconds > 0) {
    static constexpr CPoint kTimer[2][kViewSeats] = {
        {{185, -230}, {185, -15}, {10, 86}, {-190, -15}, {-190, -230}},
        {{120, -200}, {120, 40}, {110, 150}, {-120, 40}, {-120, -200}}};
    // Once the player holds cards, the timers move to the second set of positions.
    const CPoint at = CPoint(m_nCx, m_nCy) + kTimer[m_Cards[2].GetCardCount() > 0 ? 1 : 0][s];
    DrawUserTimer(dc, at.x, at.y, seconds);
  }
  if (user->cbUserStatus == US_READY) {
    static constexpr CPoint kReady[kViewSeats] = {{185, -230}, {185, -15}, {10, 86}, {-185, -15}, {-185, -230}};
    DrawUserReady(dc, m_nCx + kReady[s].x, m_nCy + kReady[s].y);
  }
  const CPoint face = s == 2 ? p + CPoint(-75, -5) : p + CPoint(0, -30);
  DrawUserFace(dc, user, face.x, face.y, user->cbUserStatus == US_OFFLINE);
}

void CGameClientView::DrawCompare(CDC* dc) {
  if (!m_bComparing) return;
  const int n = m_nCompareSteps;
  const int step = m_nCompareStep;
  const CPoint centre(m_nCx, m_nHeight * 2 / 5);
  const int w = CCardControl::CardWidth(), h = CCardControl::CardHeight();
  // How far along the way to the middle the cards are, in steps of n.
  const int along = step < n ? step : step < n + 18 ? n : std::max(0, 2 * n + 18 - step);
  for (int k = 0; k < 2; ++k) {
    const CPoint from = m_DealTarget[m_wCompareSeat[k]];
    const CPoint to(centre.x + (k == 0 ? -115 - w : 115), centre.y - h / 2);
    const CPoint at(from.x + (to.x - from.x) * along / n, from.y + (to.y - from.y) * along / n);
    for (int c = 0; c < 3; ++c)
      CCardControl::Sheet().AlphaDrawImage(dc, at.x + 20 * c, at.y, w, h, CCardControl::kBackCell * w,
                                           CCardControl::kSpecialRow * h, kKey);
  }
  if (step >= n && step < n + 18 && !m_ImageVs.IsNull()) {
    const int fw = m_ImageVs.GetWidth() / kVsFrames;
    const int fh = m_ImageVs.GetHeight();
    m_ImageVs.DrawImage(dc, centre.x - fw / 2, centre.y - fh / 2, fw, fh, (step - n) / 3 * fw, 0);
  }
}

void CGameClientView::DrawEnd(CDC* dc) {
  if (!m_bEndStarted) return;
  const int cx = m_nCx, cy = m_nCy;
  // The picture goes when the celebration is over, but the gifts and tags below are still drawn,
  // even after StepEnd has finished.
  if (m_nEndTick < kCelebrationTicks && !m_ImageChildren.IsNull())
    m_ImageChildren.AlphaDrawImage(dc, cx - m_ImageChildren.GetWidth() / 2, cy - 160 - m_ImageChildren.GetHeight() / 2,
                                   kPictureKey);
  for (int s = 0; s < kViewSeats; ++s) {
    if (m_cbEndFlags[s] == 1 && !m_ImageGift.IsNull())
      m_ImageGift.AlphaDrawImage(dc, m_GiftPoint[s].x - m_ImageGift.GetWidth() / 2,
                                 m_GiftPoint[s].y - m_ImageGift.GetHeight() / 2, kPictureKey);
    if (!GetUserInfo(static_cast<WORD>(s))) continue;
    // Limited to 5 because m_TagPoint holds five points per seat, however many tags the hand
    // counts.
    for (int j = 0; j < std::min(5, m_Cards[s].BonusTags()); ++j)
      m_ImageTag.AlphaDrawImage(dc, m_TagPoint[s][j].x + 5 * j, m_TagPoint[s][j].y, kKey);
  }
}

}  // namespace pendry
