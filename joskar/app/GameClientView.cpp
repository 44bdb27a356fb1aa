/*
 * Paints the three-seat table and turns button clicks into messages for the main window, leaving
 * the game's decisions to the dialog. OnCreate loads the images and creates the card controls and
 * buttons, LayoutTableView works out where everything goes, and DrawTableView paints the stored
 * state at those points. The setters record what to show and ask for a redraw; a few also start a
 * timer, save an option or lay the table out again. Seats here are view seats, so callers convert
 * table chairs first. Layout has to run before the first paint, because drawing reads the points
 * it stores.
 */
#include "joskar/app/GameClientView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/client/TableSeats.h"
#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "win/textcodec.h"

namespace joskar {

using common::DrawOutlinedText;

namespace {

// The colour treated as transparent when the bitmaps are drawn through AlphaDrawImage. The PNG
// images are drawn without it.
constexpr COLORREF kKey = RGB(255, 0, 255);
// Strip images are cut into equal cells by dividing their width by these counts, so a strip with
// more or fewer cells needs its count changed too.
constexpr int kScoreCells = 9;
constexpr int kNumberCells = 10;
constexpr int kNumberField = 6;

}  // namespace

CGameClientView::CGameClientView() : CGameFrameView(true, 16, nullptr) {}
CGameClientView::~CGameClientView() = default;

// Built once, on the first call, from a copy of the frame's map with the buttons added, so the
// frame's own handlers stay in force. The static is shared by all instances, which works because
// it holds member pointers and no object.
const MessageMap* CGameClientView::GetMessageMap() const {
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap())
                                    .OnCommand(IDC_START, &CGameClientView::OnStart)
                                    .OnCommand(IDC_CALL_ONE, &CGameClientView::OnCallOne)
                                    .OnCommand(IDC_CALL_TWO, &CGameClientView::OnCallTwo)
                                    .OnCommand(IDC_CALL_THREE, &CGameClientView::OnCallThree)
                                    .OnCommand(IDC_CALL_NONE, &CGameClientView::OnCallNone)
                                    .OnCommand(IDC_OUT_CARD, &CGameClientView::OnOutCard)
                                    .OnCommand(IDC_PASS_CARD, &CGameClientView::OnPassCard)
                                    .OnCommand(IDC_OUT_PROMPT, &CGameClientView::OnOutPrompt)
                                    .OnCommand(IDC_TRUSTEE_ON, &CGameClientView::OnTrusteeOn)
                                    .OnCommand(IDC_TRUSTEE_OFF, &CGameClientView::OnTrusteeOff)
                                    .OnCommand(IDC_SORT, &CGameClientView::OnSort)
                                    .OnCommand(IDC_PANEL, &CGameClientView::OnPanel)
                                    .OnCommand(IDC_START_SHOWN, &CGameClientView::OnStartShown)
                                    .OnCommand(IDC_SHOW_NOW, &CGameClientView::OnShowNow)
                                    .OnCommand(IDC_ROB, &CGameClientView::OnRob)
                                    .OnCommand(IDC_NO_ROB, &CGameClientView::OnNoRob)
                                    .OnCommand(IDC_SHOW_AT_PLAY, &CGameClientView::OnShowAtPlay)
                                    .OnCommand(IDC_DOUBLE, &CGameClientView::OnDouble)
                                    .OnCommand(IDC_NO_DOUBLE, &CGameClientView::OnNoDouble)
                                    .OnCommand(IDC_SWITCH_TABLE, &CGameClientView::OnSwitchTable)
                                    .OnCommand(IDC_LEAVE, &CGameClientView::OnLeave);
  return &map;
}

// The common way out for the buttons: the message says what was pressed, wp carries the choice and
// the last argument stays 0.
void CGameClientView::OnButton(UINT message, WPARAM wp) { common::PostToMainWindow(message, wp, 0); }

// Both trustee buttons lie at the same point, so one must be hidden when the other appears. The
// seat's trustee mark isn't touched here; it changes through SetTrustee.
void CGameClientView::OnTrusteeOn() {
  m_btTrusteeOn.ShowWindow(SW_HIDE);
  m_btTrusteeOff.ShowWindow(SW_SHOW);
  OnButton(IDM_TRUSTEE, 1);
}
void CGameClientView::OnTrusteeOff() {
  m_btTrusteeOn.ShowWindow(SW_SHOW);
  m_btTrusteeOff.ShowWindow(SW_HIDE);
  OnButton(IDM_TRUSTEE, 0);
}
void CGameClientView::OnPanel() {
  m_bPanelToggle = !m_bPanelToggle;
  m_btPanel.SetButtonImage(m_bPanelToggle ? 205 : 207, AfxGetInstanceHandle(), false, 5);
  CRect rc;
  GetClientRect(&rc);
  // The panel button's place depends on the toggle, so a redraw alone would leave it where it was.
  // At a width of 1000 it moves between x 725 with the panel open and x 950 with it closed.
  LayoutTableView(rc.Width(), rc.Height());
  Redraw();
}
void CGameClientView::OnStartShown() {
  m_btStartShown.ShowWindow(SW_HIDE);
  OnButton(IDM_START_SHOWN, 0);
}
void CGameClientView::OnShowNow() {
  m_btShowNow.ShowWindow(SW_HIDE);
  OnButton(IDM_SHOW_NOW, 0);
}
// Both answers disappear before the message goes out, so the player can't click a second one while
// the first is being handled. The refusal sends the same message with 0 in place of 1.
void CGameClientView::OnRob() {
  m_btRob.ShowWindow(SW_HIDE);
  m_btNoRob.ShowWindow(SW_HIDE);
  OnButton(IDM_ROB_BANKER, 1);
}
void CGameClientView::OnNoRob() {
  m_btRob.ShowWindow(SW_HIDE);
  m_btNoRob.ShowWindow(SW_HIDE);
  OnButton(IDM_ROB_BANKER, 0);
}
void CGameClientView::OnShowAtPlay() {
  m_btShowAtPlay.ShowWindow(SW_HIDE);
  OnButton(IDM_SHOW_AT_PLAY, 0);
}
void CGameClientView::OnDouble() {
  m_btDouble.ShowWindow(SW_HIDE);
  m_btNoDouble.ShowWindow(SW_HIDE);
  OnButton(IDM_DOUBLE, 1);
}
void CGameClientView::OnNoDouble() {
  m_btDouble.ShowWindow(SW_HIDE);
  m_btNoDouble.ShowWindow(SW_HIDE);
  OnButton(IDM_DOUBLE, 0);
}

void CGameClientView::LoadImages() {
  // The flag is set before loading, so there is a single attempt and a failed image isn't tried
  // again. Steps such as the table background test IsNull and fall back or skip.
  if (m_bImagesLoaded) return;
  m_bImagesLoaded = true;
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageTile.SetLoadInfo(177, module);
  m_ImageCentre.SetLoadInfo(150, module);
  m_ImageBomb.SetLoadInfo(187, module);
  m_ImageHistoryHead.SetLoadInfo(194, module);
  m_ImageHistory.SetLoadInfo(206, module);
  // LoadImage takes no arguments here, so each image's resource must already have been set through
  // SetLoadInfo. A new bitmap needs both its own call above and an entry in this list.
  for (CSkinImage* image : {&m_ImageTile, &m_ImageCentre, &m_ImageBomb, &m_ImageHistoryHead, &m_ImageHistory})
    image->LoadImage();
  const struct {
    CPngImage* image;
    const char* name;
  } pngs[] = {{&m_ImageScore, "SCORE"},           {&m_ImageBanker, "BANKER"},        {&m_ImageTrustee, "USER_TRUSTEE"},
              {&m_ImageDouble, "DOUBLE"},         {&m_ImageNumber, "NUMBER"},        {&m_ImagePlayerRL, "PLAYER_RL"},
              {&m_ImagePlayerTB, "PLAYER_TB"},    {&m_ImageWildFrame, "LAIZI_KUANG"}, {&m_ImageWaitCall, "WAIT_CALL"},
              {&m_ImageTwice, "TWICE"},           {&m_ImageTwiceNo, "TWICE_NO"},     {&m_ImageShown, "MING_CARD"},
              {&m_ImageNoBigger, "NO_OUTCARD_TIPS"}};
  for (const auto& p : pngs) p.image->LoadImage(module, p.name);
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes Windows abandon the window, so nothing below may run when the frame's own
  // creation fails.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  LoadImages();
  const HINSTANCE module = AfxGetInstanceHandle();
  // Everything is created with an empty rectangle; LayoutTableView gives the positions later.
  const CRect none(0, 0, 0, 0);
  for (int i = 0; i < kViewSeats; ++i) {
    // Control ids are the base plus the seat number, so the values following IDC_HAND0 and
    // IDC_PLAYED0 must stay free for the other seats.
    m_HandCards[i].Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, IDC_HAND0 + i);
    m_PlayedCards[i].Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, IDC_PLAYED0 + i);
    m_PlayedCards[i].SetFaceUp(true);
    m_PlayedCards[i].SetSpacing(16, 0, 0);
    // The side seats' hands run downwards, 15 apart, while the player's own keeps the control's
    // horizontal default.
    if (i != kMeSeat) {
      m_HandCards[i].SetHorizontal(false);
      m_HandCards[i].SetSpacing(0, 15, 0);
    }
  }
  m_HandCards[kMeSeat].SetFaceUp(true);
  m_HandCards[kMeSeat].SetOwner(AfxGetMainWnd());
  m_BackCards.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, IDC_BACK_CARDS);
  m_BackCards.SetSpacing(85, 0, 0);
  struct ButtonSpec {
    CSkinButton* button;
    UINT id, bitmap;
    // Extra style bits for the start. Trustee-on and sort begin visible, sort also disabled; the
    // rest stay hidden until something shows them, which for the panel button is the first paint.
    DWORD style;
  } const buttons[] = {
      {&m_btStart, IDC_START, 180, 0},           {&m_btCallOne, IDC_CALL_ONE, 182, 0},
      {&m_btCallTwo, IDC_CALL_TWO, 183, 0},      {&m_btCallThree, IDC_CALL_THREE, 191, 0},
      {&m_btCallNone, IDC_CALL_NONE, 185, 0},    {&m_btOutCard, IDC_OUT_CARD, 181, 0},
      {&m_btPassCard, IDC_PASS_CARD, 179, 0},    {&m_btOutPrompt, IDC_OUT_PROMPT, 186, 0},
      {&m_btTrusteeOn, IDC_TRUSTEE_ON, 193, WS_VISIBLE},
      {&m_btTrusteeOff, IDC_TRUSTEE_OFF, 192, 0},
      {&m_btSort, IDC_SORT, kSortBySize, WS_VISIBLE | WS_DISABLED},
      {&m_btPanel, IDC_PANEL, 207, 0},           {&m_btStartShown, IDC_START_SHOWN, 210, 0},
      {&m_btShowNow, IDC_SHOW_NOW, 209, 0},      {&m_btRob, IDC_ROB, 211, 0},
      {&m_btNoRob, IDC_NO_ROB, 216, 0},          {&m_btShowAtPlay, IDC_SHOW_AT_PLAY, 209, 0},
      {&m_btDouble, IDC_DOUBLE, 212, 0},         {&m_btNoDouble, IDC_NO_DOUBLE, 213, 0},
      {&m_btSwitchTable, IDC_SWITCH_TABLE, 214, 0}, {&m_btLeave, IDC_LEAVE, 215, 0},
  };
  for (const ButtonSpec& b : buttons) {
    b.button->Create(nullptr, WS_CHILD | WS_CLIPSIBLINGS | b.style, none, this, b.id);
    // The button was created with no size and LayoutRow moves windows without resizing them, so
    // its width has to come from this image. Set it before the first layout.
    b.button->SetButtonImage(b.bitmap, module, false, 5);
  }
  m_ScoreView.CreatePanel(this);
  return 0;
}

// Returns the hand's display to its starting state. The seat order and the panel toggle are left
// alone, as they are the user's choices and not part of a hand.
void CGameClientView::ResetTableView() {
  m_wBanker = kNoSeat;
  m_cbBankerCall = 0;
  m_lBaseValue[0] = m_lBaseValue[1] = 0;
  // A multiple starts at 1, not 0.
  m_nTimes = 1;
  m_bWaitCall = false;
  std::fill(std::begin(m_bPass), std::end(m_bPass), false);
  std::fill(std::begin(m_cbCallState), std::end(m_cbCallState), BYTE{0});
  std::fill(std::begin(m_nCardCount), std::end(m_nCardCount), 0);
  std::fill(std::begin(m_bTrustee), std::end(m_bTrustee), false);
  std::fill(std::begin(m_bShown), std::end(m_bShown), false);
  std::fill(std::begin(m_cbDouble), std::end(m_cbDouble), BYTE{0});
  m_bWildPanel = false;
  m_cbPanelCard = m_cbWildValue = m_cbWildLogic = 0;
  m_bNoBigger = false;
  m_bBomb = false;
  m_nBombFrame = 0;
  // Drops the borrowed pointers, so painting can't read history entries after their owner has
  // discarded them.
  std::fill(std::begin(m_pHistory), std::end(m_pHistory), nullptr);
  // A reset can come before the window exists, and a timer can only be stopped on a real window.
  if (GetSafeHwnd()) KillTimer(kBombTimer);
  Redraw();
}

// Centres the buttons as one block. Two buttons 80 wide around x 500 give a total of 184, less the
// last gap 172, so they start at 414 and 506 and end at 586. Hidden buttons count too, so a row
// keeps its places whichever of them are shown.
void CGameClientView::LayoutRow(std::initializer_list<CSkinButton*> row, int centreX, int y) {
  constexpr int kGap = 12;
  int total = 0;
  for (CSkinButton* b : row) {
    CRect rc;
    // This rectangle is in screen coordinates, which does no harm because only its width is used.
    b->GetWindowRect(&rc);
    total += rc.Width() + kGap;
  }
  int x = centreX - (total - kGap) / 2;
  for (CSkinButton* b : row) {
    CRect rc;
    b->GetWindowRect(&rc);
    b->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += rc.Width() + kGap;
  }
}

void CGameClientView::LayoutTableView(int w, int h) {
  m_nWidth = w;
  m_nHeight = h;
  const int c = h / 2, m = w / 2;
  // The side seats: "right" is view seat 0 and "left" seat 2, swapped in deasil order.
  const WORD right = m_bDeasilOrder ? 2 : 0;
  // Swapping the two indices moves the places and not the data: each seat keeps its number, so the
  // state arrays need no change when the order does.
  const WORD left = m_bDeasilOrder ? 0 : 2;
  m_HandCards[kMeSeat].SetAnchor(m, h - 86, 1, 2);
  m_PlayedCards[kMeSeat].SetAnchor(m, h - 243, 1, 2);
  m_BackCards.SetAnchor(m, 10, 1, 0);
  m_HandCards[left].SetAnchor(98, c - 55, 1, 1);
  m_HandCards[right].SetAnchor(w - 98, c - 50, 1, 1);
  // The sides mirror each other. At a width of 1000 the played cards are anchored at 185 and 815,
  // with opposite horizontal alignment.
  m_PlayedCards[left].SetAnchor(185, c - 40, 0, 1);
  m_PlayedCards[right].SetAnchor(w - 185, c - 40, 2, 1);

  // Seat frames, marks and the frame's points.
  m_FramePoint[left] = CPoint(150, c - 330);
  m_FramePoint[right] = CPoint(w - 270, c - 330);
  m_FramePoint[kMeSeat] = CPoint(m - 420, h - 190);
  m_MarkPoint[left] = CPoint(185, c - 120);
  // Marks are drawn from their left edge and laid out as 90 wide, hence the extra 90 here and the
  // 45 for the own seat. At a width of 1000 they span 185 to 275 and 725 to 815.
  m_MarkPoint[right] = CPoint(w - 185 - 90, c - 120);
  m_MarkPoint[kMeSeat] = CPoint(m - 45, h - 300);
  for (WORD s = 0; s < kViewSeats; ++s) {
    const CPoint f = m_FramePoint[s];
    // Face, banker mark and name hang off the frame's point, so moving a frame carries them along
    // and the frames must be placed before this loop. The own seat's timer is the exception, with
    // a place of its own.
    FacePoint[s] = f + CPoint(12, 12);
    m_BankerPoint[s] = s == kMeSeat ? f + CPoint(106, 4) : f + CPoint(76, 4);
    TimerPoint[s] = ReadyPoint[s] = s == kMeSeat ? CPoint(m + 300, h - 230) : f + CPoint(60, 190);
    NamePoint[s] = s == kMeSeat ? f + CPoint(8, 114) : f + CPoint(8, 122);
  }

  // The action rows, one at a time, on one line above the hand.
  const int rowY = h - 245;
  LayoutRow({&m_btStart, &m_btStartShown}, m, rowY);
  LayoutRow({&m_btSwitchTable, &m_btLeave}, m, rowY);
  LayoutRow({&m_btCallThree, &m_btCallNone}, m, rowY);
  LayoutRow({&m_btCallOne, &m_btCallTwo}, m, rowY - 40);  // the dialog offers only the third call
  LayoutRow({&m_btRob, &m_btNoRob}, m, rowY);
  LayoutRow({&m_btDouble, &m_btNoDouble}, m, rowY);
  LayoutRow({&m_btOutCard, &m_btPassCard, &m_btOutPrompt, &m_btShowAtPlay}, m, rowY);
  LayoutRow({&m_btShowNow}, m + 250, rowY);
  // Trustee and sort at the bottom right; the panel button at the top right.
  m_btTrusteeOn.SetWindowPos(nullptr, w - 90, h - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Same point as the button above; the click handlers keep one of the two hidden.
  m_btTrusteeOff.SetWindowPos(nullptr, w - 90, h - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btSort.SetWindowPos(nullptr, w - 160, h - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btPanel.SetWindowPos(nullptr, m_bPanelToggle ? w - 50 : w - 275, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// ---- setters ------------------------------------------------------------------------

void CGameClientView::SetTimes(int times) {
  m_nTimes = times;
  Redraw();
}

void CGameClientView::SetBaseValues(std::int32_t first, std::int32_t second) {
  m_lBaseValue[0] = first;
  m_lBaseValue[1] = second;
  Redraw();
}

void CGameClientView::SetWaitCall(bool wait) {
  m_bWaitCall = wait;
  Redraw();
}

// A negative seat sets every seat and one past the end is ignored. SetCardCount and SetTrustee
// follow the same convention.
void CGameClientView::SetPassMark(int seat, bool on) {
  if (seat < 0)
    std::fill(std::begin(m_bPass), std::end(m_bPass), on);
  else if (seat < kViewSeats)
    m_bPass[seat] = on;
  Redraw();
}

void CGameClientView::SetCardCount(int seat, int count) {
  if (seat < 0)
    std::fill(std::begin(m_nCardCount), std::end(m_nCardCount), count);
  else if (seat < kViewSeats)
    m_nCardCount[seat] = count;
  Redraw();
}

// Any seat outside the table is stored as kNoSeat, which painting takes as "no banker yet".
void CGameClientView::SetBanker(WORD seat, BYTE call) {
  m_wBanker = seat < kViewSeats ? seat : kNoSeat;
  m_cbBankerCall = call;
  Redraw();
}

// Unlike the other setters, a negative seat clears every state to 0 and the state argument is
// ignored.
void CGameClientView::SetCallState(int seat, BYTE state) {
  if (seat < 0)
    std::fill(std::begin(m_cbCallState), std::end(m_cbCallState), BYTE{0});
  else if (seat < kViewSeats)
    m_cbCallState[seat] = state;
  Redraw();
}

// Saves the option on each call, even when it hasn't changed. With no window yet, the order is
// just stored and the next layout picks it up.
void CGameClientView::SetDeasilOrder(bool deasil) {
  m_bDeasilOrder = deasil;
  if (AfxGetApp()) AfxGetApp()->WriteProfileInt("GameOption", "DeasilOrder", deasil ? 1 : 0);
  if (GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    LayoutTableView(rc.Width(), rc.Height());
  }
  Redraw();
}

void CGameClientView::SetBombAnimation(bool on) {
  m_bBomb = on;
  // Restarting from the first frame lets a second bomb replay the whole strip while the first is
  // still running. Setting a timer with an id already in use replaces it, so the two don't add up.
  m_nBombFrame = 0;
  if (GetSafeHwnd()) {
    if (on)
      SetTimer(kBombTimer, 100, nullptr);
    else
      KillTimer(kBombTimer);
  }
  Redraw();
}

void CGameClientView::SetTrustee(int seat, bool on) {
  if (seat < 0)
    std::fill(std::begin(m_bTrustee), std::end(m_bTrustee), on);
  else if (seat < kViewSeats)
    m_bTrustee[seat] = on;
  Redraw();
}

// Keeps the pointer and not a copy, so the entry must stay alive until it is replaced or the table
// is reset. Later changes to the entry show at the next paint, and null removes the seat's row.
bool CGameClientView::SetHistory(WORD seat, const doudizhu::tagHistoryScore* entry) {
  if (seat >= kViewSeats) return false;
  m_pHistory[seat] = entry;
  Redraw();
  return true;
}

void CGameClientView::SetShownMark(WORD seat, bool on) {
  if (seat < kViewSeats) m_bShown[seat] = on;
  Redraw();
}

// State 2 shows the doubled mark and 1 the declined one; other values draw nothing.
void CGameClientView::SetDoubleMark(WORD seat, BYTE state) {
  if (seat < kViewSeats) m_cbDouble[seat] = state;
  Redraw();
}

void CGameClientView::SetNoBiggerTip(bool on) {
  m_bNoBigger = on;
  Redraw();
}

void CGameClientView::SetWildPanel(bool on, BYTE card) {
  m_bWildPanel = on;
  m_cbPanelCard = card;
  Redraw();
}

// A value of 0 means there is no wild card and hides the title; the rank shown comes from
// logicValue.
void CGameClientView::SetWildCard(BYTE value, BYTE logicValue) {
  m_cbWildValue = value;
  m_cbWildLogic = logicValue;
  Redraw();
}

void CGameClientView::OnTimer(UINT_PTR id) {
  // Other ids go to the frame, whose own timers would stop working without this.
  if (id != kBombTimer) return CGameFrameView::OnTimer(id);
  // The last frame also gets a full tick before the animation ends, so a strip of n frames runs
  // for n ticks of 100 ms. The timer stops itself and needs no call from the dialog.
  if (m_nBombFrame >= kBombFrames - 1) {
    KillTimer(kBombTimer);
    m_bBomb = false;
    m_nBombFrame = 0;
  } else {
    ++m_nBombFrame;
  }
  Redraw();
}

// Puts every raised card back. With nothing selected there is nothing to play, so the play button
// is disabled along with it. A right click and a double click both end up here.
void CGameClientView::LowerOwnHand() {
  m_btOutCard.EnableWindow(FALSE);
  m_HandCards[kMeSeat].SetShootAll(false);
}

void CGameClientView::OnRButtonUp(UINT flags, CPoint point) {
  LowerOwnHand();
  CGameFrameView::OnRButtonUp(flags, point);
}

void CGameClientView::OnLButtonDblClk(UINT flags, CPoint point) {
  LowerOwnHand();
  CGameFrameView::OnLButtonDblClk(flags, point);
}

// ---- drawing ------------------------------------------------------------------------

int CGameClientView::ScoreCell(WORD seat) const {
  if (seat >= kViewSeats) return -1;
  // There is room for one mark per seat, and a pass takes precedence over an earlier call state.
  if (m_bPass[seat]) return 4;
  // States 2 and 3 map to cells 7 and 6, against the order of the strip, so this can't be replaced
  // by adding an offset. No state, or an unknown one, gives -1 and draws nothing.
  switch (m_cbCallState[seat]) {
    case 1: return 5;
    case 2: return 7;
    case 3: return 6;
    case 4: return 8;
    default: return -1;
  }
}

// Ranks run from 3 to 15, with the ace at 14 and the two at 15 above the king. The index is the
// rank less 3, so 11 gives entry 8, "J". The range is tested before indexing, and anything else
// gives an empty name.
const char* CGameClientView::WildName(BYTE logicValue) {
  static const char* const kNames[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
  return logicValue >= 3 && logicValue <= 15 ? kNames[logicValue - 3] : "";
}

std::string CGameClientView::WildTitle() const {
  if (m_cbWildValue == 0) return {};
  char text[64];
  std::snprintf(text, sizeof(text), "赖子扑克：%s", WildName(m_cbWildLogic));
  return text;
}

void CGameClientView::DrawNumber(CDC* dc, int x, int y, long long number) {
  if (m_ImageNumber.IsNull()) return;
  const int w = m_ImageNumber.GetWidth() / kNumberCells, h = m_ImageNumber.GetHeight();
  char digits[24];
  // Negative numbers are shown as 0, because the strip has cells for digits and none for a minus
  // sign.
  std::snprintf(digits, sizeof(digits), "%lld", number < 0 ? 0 : number);
  const int n = std::min<int>(static_cast<int>(std::strlen(digits)), kNumberField);
  // Right-aligned in a field of six digits that starts at x.
  const char* first = digits + std::strlen(digits) - n;
  // A number like 48 fills the last two places of the field, cells 4 and 5. One longer than the
  // field loses its leading digits: 1234567 is drawn as 234567.
  for (int k = 0; k < n; ++k)
    m_ImageNumber.DrawImage(dc, x + (kNumberField - n + k) * w, y, w, h, (first[k] - '0') * w, 0);
}

// The caller must have checked that the user exists. Names come as fixed-size GBK fields, so they
// are converted before being drawn as UTF-8 like the literals.
void CGameClientView::DrawSeatText(CDC* dc, WORD seat, const tagUserData* user) {
  const CPoint at = NamePoint[seat];
  const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
  DrawOutlinedText(dc, name.c_str(), RGB(255, 255, 255), RGB(0, 0, 0), at.x, at.y);
  char left[32];
  std::snprintf(left, sizeof(left), "剩余：%d 张", m_nCardCount[seat]);
  DrawOutlinedText(dc, left, RGB(255, 255, 255), RGB(0, 0, 0), at.x, at.y + 16);
}

void CGameClientView::DrawHistory(CDC* dc, int width) {
  if (m_bPanelToggle || m_ImageHistory.IsNull()) return;
  const int x = width - 230, y = 10;
  m_ImageHistory.BitBlt(dc->GetSafeHdc(), x, y);
  if (!m_ImageHistoryHead.IsNull()) m_ImageHistoryHead.BitBlt(dc->GetSafeHdc(), x, y);
  dc->SetTextColor(kHistoryColour);
  char text[32];
  for (WORD s = 0; s < kViewSeats; ++s) {
    const tagUserData* user = GetUserInfo(s);
    // A row needs both a user and an entry. Its height follows the seat number, so a skipped seat
    // leaves a gap and the others don't move up; seat 2 sits at y 80.
    if (!user || !m_pHistory[s]) continue;
    const int row = y + 26 + 22 * s;
    const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
    CRect nameBox(x + 8, row, x + 88, row + 20);
    dc->DrawText(name.c_str(), -1, &nameBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_pHistory[s]->lTurnScore));
    CRect turn(x + 90, row, x + 150, row + 20);
    dc->DrawText(text, -1, &turn, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_pHistory[s]->lCollectScore));
    CRect total(x + 150, row, x + 214, row + 20);
    dc->DrawText(text, -1, &total, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// Paints back to front, so a later step covers an earlier one where they overlap and the order of
// the steps matters.
void CGameClientView::DrawTableView(CDC* dc, int w, int h) {
  const int c = h / 2, m = w / 2;
  // 1. The table.
  if (!m_ImageTile.IsNull()) {
    const int tw = m_ImageTile.GetWidth(), th = m_ImageTile.GetHeight();
    // Tiles start at the top left and may run past the right and bottom edges. The step is the
    // image's own size, so the null test has to come first: a step of 0 would loop forever.
    for (int y = 0; y < h; y += th)
      for (int x = 0; x < w; x += tw) m_ImageTile.BitBlt(dc->GetSafeHdc(), x, y);
  } else {
    dc->FillSolidRect(0, 0, w, h, RGB(29, 94, 58));
  }
  if (!m_ImageCentre.IsNull())
    m_ImageCentre.AlphaDrawImage(dc, m - m_ImageCentre.GetWidth() / 2, c - m_ImageCentre.GetHeight() / 2, kKey);
  dc->SetBkMode(TRANSPARENT);

  // 2. Seat frames and tips.
  for (WORD s = 0; s < kViewSeats; ++s) {
    CPngImage& frame = s == kMeSeat ? m_ImagePlayerTB : m_ImagePlayerRL;
    frame.DrawImage(dc, m_FramePoint[s].x, m_FramePoint[s].y);
  }
  // Only the player's own seat gets this mark, just to the right of its frame.
  if (m_bShown[kMeSeat])
    m_ImageShown.DrawImage(dc, m_FramePoint[kMeSeat].x + m_ImagePlayerTB.GetWidth() + 6, m_FramePoint[kMeSeat].y);
  if (m_bNoBigger && !m_ImageNoBigger.IsNull())
    m_ImageNoBigger.DrawImage(dc, m - m_ImageNoBigger.GetWidth() / 2, h - 275 - m_ImageNoBigger.GetHeight() / 2);

  // 3. Each seat's user.
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
  // The previous font is kept so it can be selected again before the function ends.
  CFont* old = dc->SelectObject(&font);
  for (WORD s = 0; s < kViewSeats; ++s) {
    const tagUserData* user = GetUserInfo(s);
    if (!user) continue;
    DrawSeatText(dc, s, user);
    // A countdown of 0 means none is running, and no timer is drawn.
    if (const WORD left = GetUserTimer(s)) DrawUserTimer(dc, TimerPoint[s].x, TimerPoint[s].y, left);
    if (user->cbUserStatus == US_READY) DrawUserReady(dc, ReadyPoint[s].x, ReadyPoint[s].y);
    DrawUserFace(dc, user, FacePoint[s].x, FacePoint[s].y, user->cbUserStatus == US_OFFLINE);
  }

  // 4. Call states and pass marks.
  if (!m_ImageScore.IsNull()) {
    const int cw = m_ImageScore.GetWidth() / kScoreCells, ch = m_ImageScore.GetHeight();
    for (WORD s = 0; s < kViewSeats; ++s) {
      const int cell = ScoreCell(s);
      if (cell >= 0) m_ImageScore.DrawImage(dc, m_MarkPoint[s].x, m_MarkPoint[s].y, cw, ch, cell * cw, 0);
    }
  }

  // 5. Banker and farmers.
  if (m_wBanker < kViewSeats && !m_ImageBanker.IsNull()) {
    // The image holds two cells side by side, the banker's first and the farmer's second. Until a
    // banker is known the whole step is skipped, so nobody is marked as a farmer early.
    const int bw = m_ImageBanker.GetWidth() / 2, bh = m_ImageBanker.GetHeight();
    for (WORD s = 0; s < kViewSeats; ++s)
      m_ImageBanker.DrawImage(dc, m_BankerPoint[s].x, m_BankerPoint[s].y, bw, bh, s == m_wBanker ? 0 : bw, 0);
  }

  // 6. The wild card's panel.
  if (m_bWildPanel && !m_ImageWildFrame.IsNull()) {
    const int x = m - m_ImageWildFrame.GetWidth() / 2, y = c - m_ImageWildFrame.GetHeight() / 2;
    m_ImageWildFrame.DrawImage(dc, x, y);
    // Gives the card's column and row in the sheet; multiplied by the card size they become the
    // source corner.
    const CPoint cell = CCardControl::CellOf(m_cbPanelCard);
    const int cw = CCardControl::CardWidth(), ch = CCardControl::CardHeight();
    CCardControl::Sheet().AlphaDrawImage(dc, x + 30, y + 33, cw, ch, cell.x * cw, cell.y * ch, kKey);
  }

  // 7. The bomb.
  if (m_bBomb && !m_ImageBomb.IsNull()) {
    const int fw = m_ImageBomb.GetWidth() / kBombFrames, fh = m_ImageBomb.GetHeight();
    m_ImageBomb.AlphaDrawImage(dc, m - fw / 2, 40, fw, fh, (m_nBombFrame % kBombFrames) * fw, 0, kKey);
  }

  // 8. The multiple and the base score.
  m_ImageDouble.DrawImage(dc, 48, 10);
  DrawNumber(dc, 48 + m_ImageDouble.GetWidth() + 4, 11, m_nTimes);
  char text[64];
  // Shows the first of the two base values.
  std::snprintf(text, sizeof(text), "底分: %lld", static_cast<long long>(m_lBaseValue[0]));
  DrawOutlinedText(dc, text, RGB(255, 255, 255), RGB(0, 0, 0), m_nXBorder + 53, m_nYBorder + 55);

  // 9. The wild's name.
  const std::string title = WildTitle();
  if (!title.empty()) {
    CFont big;
    big.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "黑体");
    CFont* before = dc->SelectObject(&big);
    // Measured after the large font is selected; with the small one the width would come out short
    // and the title off centre.
    const CSize size = dc->GetTextExtent(title.c_str(), static_cast<int>(title.size()));
    DrawOutlinedText(dc, title.c_str(), RGB(255, 224, 64), RGB(60, 20, 0), m - size.cx / 2, 120);
    // The large font dies at the end of this block, and GDI can't properly delete a font that is
    // still selected.
    dc->SelectObject(before);
  }

  // 10. Waiting, doubling and trustee marks.
  if (m_bWaitCall && !m_ImageWaitCall.IsNull())
    m_ImageWaitCall.DrawImage(dc, m - m_ImageWaitCall.GetWidth() / 2, 150);
  for (WORD s = 0; s < kViewSeats; ++s) {
    const CPoint b = m_BankerPoint[s];
    if (m_cbDouble[s] == 2) m_ImageTwice.DrawImage(dc, b.x - 6, b.y + 48);
    if (m_cbDouble[s] == 1) m_ImageTwiceNo.DrawImage(dc, b.x - 6, b.y + 48);
    // Painting clears the flag of an empty seat, so the mark doesn't reappear on whoever sits
    // there next. It must come before the test below.
    if (!GetUserInfo(s)) m_bTrustee[s] = false;
    // The mark goes 50 left of the frame, unless that falls off the window. The own frame starts
    // at m - 420, so below a width of 940 its mark moves to the right of the banker mark.
    if (m_bTrustee[s]) m_ImageTrustee.DrawImage(dc, m_FramePoint[s].x - 50 < 0 ? b.x + 48 : m_FramePoint[s].x - 50, b.y);
  }

  // 11. The history panel.
  if (!m_btPanel.IsWindowVisible()) m_btPanel.ShowWindow(SW_SHOW);
  DrawHistory(dc, w);
  // Puts the earlier font back while the small one still exists, since that one is destroyed when
  // the function returns.
  dc->SelectObject(old);

  // 12. The frame's tasks.
  common::DrawTaskLines(*this, dc, 5, h);
}

}  // namespace joskar
