/*
 * Keeps the display state that the card games' table views have in common and draws the prompts
 * and notices that depend on it. A setter stores a value and calls Redraw, and the drawing methods
 * later read the stored fields, so no setter paints by itself. LoadSharedImages has to run before
 * the pictures can be drawn, and CreateStartButton before the button can be shown. The free
 * function at the top writes a hand's scores to the chat and touches none of this state.
 */
#include "zipai/client/CardTableView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "win/textcodec.h"
#include "zipai/controls/ControlMessages.h"

namespace zipai {

void InsertHandScores(CGameFrameDlg& dlg, const char* heading, const void* scores) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  dlg.InsertShtickString(heading, kRed);
  for (WORD chair = 0; chair < kViewSeats; ++chair) {
    const tagUserData* user = dlg.GetUserData(chair);
    // An empty chair gets no line, but the loop still counts it, so later players keep their own
    // scores.
    if (user == nullptr) continue;
    std::int64_t score = 0;
    // Copying the bytes avoids a misaligned 64-bit read. Chair 2, for example, takes bytes 16 to
    // 23 of `scores`.
    std::memcpy(&score, static_cast<const BYTE*>(scores) + sizeof(score) * chair, sizeof(score));
    char line[128];
    std::snprintf(line, sizeof(line), " %s ：%lld", textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)).c_str(),
                  static_cast<long long>(score));
    dlg.InsertShtickString(line, kRed);
  }
}

CCardTableView::CCardTableView() : CGameFrameView(true, 24, nullptr) {}

const MessageMap* CCardTableView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CGameFrameView::GetMessageMap()).OnCommand(IDC_START, &CCardTableView::OnButtonStart);
  return &map;
}

void CCardTableView::OnButtonStart() { common::SendToMainWindow(IDM_START); }

BOOL CCardTableView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CGameFrameView::OnSetCursor(wnd, hitTest, message);
  // TRUE tells Windows that the cursor has been dealt with, whatever the base class answered.
  return TRUE;
}

void CCardTableView::LoadSharedImages() {
  // The flag makes repeated calls harmless. It is raised before the loading starts, so the work is
  // done once per view.
  if (m_bSharedImagesLoaded) return;
  m_bSharedImagesLoaded = true;
  const HINSTANCE module = AfxGetInstanceHandle();
  // These four get just their bitmap number here; DrawCentred calls LoadImage before it uses one.
  m_ImagePleaseWait.SetLoadInfo(167, module);
  m_ImageChooseCard.SetLoadInfo(168, module);
  m_ImageActionIcon.SetLoadInfo(166, module);
  m_ImageDrawGame.SetLoadInfo(177, module);
  m_ImageActionBack.LoadImage(module, "ACTION_BACK");
  m_ImageUserFlag.LoadImage(module, "USER_FLAG");
  m_ImageUserFrame.LoadImage(module, "USER_FRAME");
}

void CCardTableView::CreateStartButton() {
  // Without WS_VISIBLE and with an empty rectangle, the button stays unseen until it is placed and
  // shown.
  m_btStart.Create(nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, IDC_START);
  m_btStart.SetButtonImage(148, AfxGetInstanceHandle(), false, 5);
}

void CCardTableView::ResetSharedState() {
  m_lRate = 0;
  m_cbStockCount = kStockHidden;
  m_wBankerSeat = kNoSeat;
  m_cbOutCard = 0;
  m_wOutCardSeat = kNoSeat;
  m_cbChooseCard = m_cbPleaseWait = m_cbDrawGame = 0;
  std::fill(std::begin(m_cbHuCount), std::end(m_cbHuCount), BYTE{0});
  m_cbShowGameType = m_cbChooseTypePrompt = 0;
  // The handle test allows a reset before CreateStartButton has run. Nothing here calls Redraw, so
  // the caller has to repaint.
  if (m_btStart.GetSafeHwnd()) m_btStart.ShowWindow(SW_HIDE);
}

// ---- setters ---------------------------------------------------------------------------

void CCardTableView::SetMultiplier(std::int64_t rate) {
  if (rate == m_lRate) return;
  m_lRate = rate;
  Redraw();
}

void CCardTableView::SetBankerUser(WORD viewSeat) {
  if (viewSeat == m_wBankerSeat) return;
  m_wBankerSeat = viewSeat;
  Redraw();
}

void CCardTableView::SetStockCount(BYTE count) {
  if (count == m_cbStockCount) return;
  m_cbStockCount = count;
  Redraw();
}

void CCardTableView::SetDrawGame(BYTE flag) {
  if (flag == m_cbDrawGame) return;
  m_cbDrawGame = flag;
  Redraw();
}

void CCardTableView::SetPrompt(bool chooseCard, bool pleaseWait) {
  m_cbChooseCard = chooseCard ? 1 : 0;
  m_cbPleaseWait = pleaseWait ? 1 : 0;
  Redraw();
}

void CCardTableView::SetHuCount(WORD viewSeat, BYTE hu) {
  // kNoSeat is tested first because it is also above the seat range. Any other seat past 2 changes
  // no count.
  if (viewSeat == kNoSeat)
    std::fill(std::begin(m_cbHuCount), std::end(m_cbHuCount), hu);
  else if (viewSeat < kViewSeats)
    m_cbHuCount[viewSeat] = hu;
  Redraw();
}

void CCardTableView::SetOutCardInfo(WORD viewSeat, BYTE card) {
  m_wOutCardSeat = viewSeat;
  m_cbOutCard = card;
  Redraw();
}

// ---- drawing ---------------------------------------------------------------------------

void CCardTableView::DrawCentred(CDC* dc, CSkinImage& image, int w, int y) {
  // A 200-pixel picture in a 1000-pixel view starts at x = 400. A picture that does not load is
  // skipped.
  if (image.LoadImage()) image.AlphaDrawImage(dc, (w - image.GetWidth()) / 2, y, RGB(255, 0, 255));
}

// The hand columns are windows over the table: the prompts stay above them.
void CCardTableView::DrawAboveColumns(CDC* dc, CSkinImage& image, int w, int h, int columnTop) {
  // The picture is loaded first because its height is part of the sum. With h = 760 and a 40-pixel
  // picture, a column top of 500 gives y = min(495, 458) = 458, while a top of 600 gives 495.
  if (image.LoadImage()) DrawCentred(dc, image, w, std::min(h - 265, columnTop - image.GetHeight() - 2));
}

void CCardTableView::DrawHandPrompts(CDC* dc, int w, int h, int columnTop) {
  if (m_cbChooseCard) DrawAboveColumns(dc, m_ImageChooseCard, w, h, columnTop);
  // Drawn second, so it lies on top where both prompts are set and overlap.
  if (m_cbPleaseWait) DrawAboveColumns(dc, m_ImagePleaseWait, w, h, columnTop);
}

void CCardTableView::DrawDrawGame(CDC* dc, int w, int h) {
  if (m_cbDrawGame) DrawCentred(dc, m_ImageDrawGame, w, h / 2 - 115);
}

}  // namespace zipai
