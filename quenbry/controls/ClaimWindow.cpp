/*
 * Holds the player's possible answers to an offer and draws them as rows of cards. The Show
 * methods store a choice and set the mask and the row count; RowBit turns a row number back into
 * one operation, and RowAnswer and RowCards read the cards stored for it. ShowClaimChoices lists 吃
 * and 招 from what ShowChiOption and ShowZhaoOption stored, so those must run before it.
 */
#include "quenbry/controls/ClaimWindow.h"

#include <algorithm>
#include <cstring>

#include "quenbry/controls/CardImages.h"
#include "quenbry/controls/ControlMessages.h"

namespace quenbry {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kBitmapLabels = 182;  // 吃 对 招 挎 胡 弃
constexpr int kLabelCells = 6;

// The claim rows in their order, with their label cells.
constexpr std::uint16_t kClaimBits[3] = {ACT_DUI, ACT_CHI, ACT_ZHAO};
// A cell of the label bitmap, whose order is not that of the rows: 对 is the first row but cell 1,
// and 吃 is cell 0.
constexpr int kKuaLabel = 3;

constexpr common::CClaimWindowBase::Look kLook = zipai::ClaimLook(ACT_HU, CClaimWindow::kRowHeight, CClaimWindow::kWidth);

}  // namespace

CClaimWindow::CClaimWindow() : CClaimWindowBase(kLook) {}

int CClaimWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CClaimWindowBase::OnCreate(cs) == -1) return -1;
  m_ImageLabels.SetLoadInfo(kBitmapLabels, AfxGetInstanceHandle());
  return 0;
}

void CClaimWindow::Show(BYTE rows, bool passEnabled) {
  if (PassButton().GetSafeHwnd()) PassButton().EnableWindow(passEnabled ? TRUE : FALSE);
  ShowRows(rows);
}

void CClaimWindow::ShowClaimChoices(BYTE card, std::uint16_t mask) {
  m_wMask = mask;
  m_cbCard = card;
  BYTE rows = 0;
  for (std::uint16_t bit : kClaimBits)
    if (mask & bit) ++rows;
  Show(rows, false);
}

void CClaimWindow::ShowKuaOption(const tagKuaOption& option) {
  m_wMask = ACT_KUA;
  std::memcpy(m_cbKuaCards, option.cbCardData, sizeof(m_cbKuaCards));
  // Only the first action code is kept; RowAnswer sends its low byte.
  m_wKuaAction = option.wActionCode[0];
  Show(1, option.cbMustAnswer != 1);
}

void CClaimWindow::ShowZhaoOption(const tagZhaoOption& option) {
  m_wMask = ACT_ZHAO;
  std::memcpy(m_cbZhaoCards, option.cbCardData, sizeof(m_cbZhaoCards));
  Show(1, option.cbMustAnswer != 1);
}

void CClaimWindow::ShowChiOption(const tagChiOption& option) {
  m_wMask = ACT_CHI;
  std::memcpy(m_cbChiCards, option.cbCardData, sizeof(m_cbChiCards));
  m_cbChiReply = option.cbReplyCard;
  Show(1, option.cbMustAnswer != 1);
}

std::uint16_t CClaimWindow::RowBit(int row) const {
  if (row < 0 || row >= GetRowCount()) return 0;
  if (m_wMask & ACT_KUA) return ACT_KUA;
  // The row number counts down only at bits that are set: with 吃 and 招 offered, row 1 passes over
  // 对, drops to 0 at 吃 and returns 招.
  for (std::uint16_t bit : kClaimBits)
    if ((m_wMask & bit) && row-- == 0) return bit;
  return 0;
}

bool CClaimWindow::RowAnswer(int row, BYTE* action, BYTE* card) const {
  const std::uint16_t bit = RowBit(row);
  if (bit == 0) return false;
  // The answer's action travels in the message's low byte, as every answer does.
  switch (bit) {
    case ACT_KUA:
      *action = static_cast<BYTE>(m_wKuaAction);
      *card = m_cbKuaCards[0];
      break;
    case ACT_DUI:
      *action = ACT_DUI;
      *card = m_cbCard;
      break;
    case ACT_CHI:
      *action = ACT_CHI;
      *card = m_cbChiReply;
      break;
    default:
      *action = ACT_ZHAO;
      *card = m_cbZhaoCards[0];
      break;
  }
  return true;
}

int CClaimWindow::RowCards(int row, BYTE cards[9], int* labelCell) const {
  std::memset(cards, 0, 9);
  switch (RowBit(row)) {
    case ACT_KUA:
      *labelCell = kKuaLabel;
      // Empty slots are copied and counted too; DrawRow skips them but keeps their 22-pixel
      // places.
      std::memcpy(cards, m_cbKuaCards, 9);
      return 9;
    case ACT_DUI:
      *labelCell = 1;
      std::fill(cards, cards + 3, m_cbCard);
      return 3;
    case ACT_CHI:
      *labelCell = 0;
      std::memcpy(cards, m_cbChiCards, 6);
      return 6;
    case ACT_ZHAO:
      *labelCell = 2;
      std::memcpy(cards, m_cbZhaoCards, 9);
      return 9;
    default: return 0;
  }
}

void CClaimWindow::DrawRow(CDC* dc, int row, int top) {
  BYTE cards[9];
  int label = 0;
  const int n = RowCards(row, cards, &label);
  for (int k = 0; k < n; ++k)
    if (cards[k] != 0) DrawCard(dc, STRIP_TABLE_BOTTOM, cards[k], 12 + 22 * k, top);
  // Drawn after the cards, because a seventh card, at 144 and 13 wide, reaches under the label at
  // 153.
  if (m_ImageLabels.LoadImage()) {
    const int cell = m_ImageLabels.GetWidth() / kLabelCells;
    m_ImageLabels.AlphaDrawImage(dc, 153, top + 6, cell, m_ImageLabels.GetHeight(), cell * label, 0, kKey);
  }
  if (row == GetHoverRow()) FrameRow(dc, top, 53);
}

}  // namespace quenbry
