/*
 * Keeps either a mask of claims on one card or a list of kinds held four times, and presents it as
 * clickable rows. A mask equal to ACT_MAO marks the second mode. RowAnswer alone maps a row to its
 * action and card; RowCards and DrawRow build on it, so the picture and the answer agree. Both
 * Show methods store their state before ShowRows.
 */
#include "orrick/controls/ClaimWindow.h"

#include <algorithm>
#include <cstring>

#include "orrick/controls/CardImages.h"
#include "orrick/controls/ControlMessages.h"
#include "orrick/rules/CardRules.h"

namespace orrick {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kBitmapLabels = 182;  // five 35 x 35 labels
constexpr int kLabelSize = 35;

// The offered claims in row order, with their label cells.
constexpr BYTE kClaimBits[3] = {ACT_DUI, ACT_CHI, ACT_KAI_MAO};
// Runs parallel to kClaimBits, so the two arrays must be reordered together.
constexpr int kClaimLabel[3] = {1, 0, 2};
constexpr int kMaoLabel = 2;

constexpr common::CClaimWindowBase::Look kLook = zipai::ClaimLook(ACT_HU, CClaimWindow::kRowHeight);

}  // namespace

CClaimWindow::CClaimWindow() : CClaimWindowBase(kLook) {}

int CClaimWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CClaimWindowBase::OnCreate(cs) == -1) return -1;
  m_ImageLabels.SetLoadInfo(kBitmapLabels, AfxGetInstanceHandle());
  return 0;
}

void CClaimWindow::ShowClaimChoices(BYTE card, BYTE mask) {
  std::memset(m_cbFourCards, 0, sizeof(m_cbFourCards));
  BYTE rows = 0;
  for (BYTE bit : kClaimBits)
    if (mask & bit) ++rows;
  m_cbMask = mask;
  m_cbCard = card;
  ShowRows(rows);
}

void CClaimWindow::ShowMaoChoices(const BYTE* cards, BYTE count) {
  // Never more rows than kinds kept.
  const BYTE rows = cards == nullptr ? BYTE{0} : std::min<BYTE>(count, kMaxMaoRows);
  std::memset(m_cbFourCards, 0, sizeof(m_cbFourCards));
  if (rows > 0) std::memcpy(m_cbFourCards, cards, rows);
  m_cbMask = ACT_MAO;
  ShowRows(rows);
}

bool CClaimWindow::RowAnswer(int row, BYTE* action, BYTE* card) const {
  if (row < 0 || row >= GetRowCount()) return false;
  if (m_cbMask == ACT_MAO) {
    *action = ACT_MAO;
    *card = m_cbFourCards[row];
    return true;
  }
  for (BYTE bit : kClaimBits) {
    if ((m_cbMask & bit) == 0) continue;
    // Counts down over the offered bits only. With ACT_DUI and ACT_KAI_MAO offered, row 1 drops to
    // 0 at the first and matches the second.
    if (row-- == 0) {
      *action = bit;
      *card = m_cbCard;
      return true;
    }
  }
  return false;
}

int CClaimWindow::RowCards(int row, BYTE cards[4], int* labelCell) const {
  std::memset(cards, 0, 4);
  BYTE action = 0, card = 0;
  if (!RowAnswer(row, &action, &card)) return 0;
  if (m_cbMask == ACT_MAO) {
    *labelCell = kMaoLabel;
    std::fill(cards, cards + 4, card);
    return 4;
  }
  for (int i = 0; i < 3; ++i)
    if (kClaimBits[i] == action) *labelCell = kClaimLabel[i];
  // Only this claim can show differing cards; the others repeat one card three or four times.
  if (action == ACT_CHI) return CGameRules::GetWeaveCards(ACT_CHI, card, cards);
  const int n = action == ACT_KAI_MAO ? 4 : 3;
  std::fill(cards, cards + n, card);
  return n;
}

void CClaimWindow::DrawRow(CDC* dc, int row, int top) {
  BYTE cards[4];
  int label = 0;
  const int n = RowCards(row, cards, &label);
  for (int i = 0; i < n; ++i) g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(dc, cards[i], 12 + 22 * i, top);
  // Label cells lie side by side, so cell 2 starts at source x 70.
  m_ImageLabels.AlphaDrawImage(dc, 126, top + 6, kLabelSize, kLabelSize, kLabelSize * label, 0, kKey);
  if (row == GetHoverRow()) FrameRow(dc, top, 53);
}

}  // namespace orrick
