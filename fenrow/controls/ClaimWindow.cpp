/*
 * Offers the player's possible weaves as rows and turns a clicked row back into an action and a
 * card. A show call resets the state, stores flags, cards and jing counts, and passes the number
 * of rows to the base window. Rows have one fixed order: claims by flag, then fours, then fives.
 * Answering, bie-zi lookup and drawing each walk that order on their own, so a change to it must
 * be made in all three.
 */
#include "fenrow/controls/ClaimWindow.h"

#include <algorithm>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/CardColumn.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/rules/GameRules.h"

namespace fenrow {

namespace {

constexpr UINT kBitmapNames = 184;
// The claim tables run in parallel: index 1, for example, is flag 0x02 with four cards and name
// cell 1.
constexpr BYTE kClaimActions[3] = {0x01, 0x02, 0x04};
constexpr int kClaimCards[3] = {3, 4, 5};
constexpr int kNameCell[3] = {0, 1, 1};  // 对 招 招
constexpr int kNameCang = 3;              // 藏
constexpr COLORREF kKey = RGB(255, 0, 255);

// Jing slot (0-4) of a card's kind when it is one of 一 三 五 七 九, else -1.
int JingSlotOf(BYTE card) {
  // The kind is checked for validity before the odd test, so an unknown byte ends as -1 instead of
  // a slot.
  const BYTE kind = CGameRules::CardToIndex(card);
  return kind != INVALID_KIND && CGameRules::IsOddKind(kind) ? CGameRules::JingSlot(kind) : -1;
}

// The win action 0x80 and the pass action 0 differ from all row actions, which lie between 0x01
// and 0x20, so one message can carry every answer.
constexpr common::CClaimWindowBase::Look kLook{.buttons = {.winButton = CClaimWindow::kWinButton,
                                                           .passButton = CClaimWindow::kPassButton,
                                                           .winBitmap = 166,
                                                           .passBitmap = 172,
                                                           .message = IDM_OPERATE,
                                                           .winAction = 0x80,
                                                           .passAction = 0},
                                               .rowHeight = CClaimWindow::kRowHeight,
                                               .rowCursor = CCardColumn::kCardCursor,
                                               .top = 174,
                                               .middle = 176,
                                               .bottom = 173};

}  // namespace

CClaimWindow::CClaimWindow() : CClaimWindowBase(kLook) {}

int CClaimWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CClaimWindowBase::OnCreate(cs) == -1) return -1;
  m_ImageNames.SetLoadInfo(kBitmapNames, AfxGetInstanceHandle());
  return 0;
}

void CClaimWindow::ResetRows(BYTE card, BYTE flags) {
  m_cbActionFlags = flags;
  m_cbCard = card;
  // Both lists are emptied so that rows of an earlier offer cannot be counted or drawn with the
  // new one.
  m_Fours = {};
  m_Fives = {};
  std::memset(m_cbClaimJing, 0, sizeof(m_cbClaimJing));
}

void CClaimWindow::ShowClaimChoices(BYTE card, BYTE flags, const BYTE jingCounts[5]) {
  // Without a claim flag the window keeps whatever it showed before.
  if ((flags & 0x07) == 0) return;
  ResetRows(card, flags);
  BYTE jing[5] = {};
  // Works on a copy because the next step changes a count; a null pointer means no jing cards
  // held.
  if (jingCounts != nullptr) std::memcpy(jing, jingCounts, sizeof(jing));
  const int slot = JingSlotOf(card);
  // The claimed card joins the weave, so if it is a jing itself it adds one: claiming 0x13 with
  // one jing of that kind in hand shows two.
  if (slot >= 0 && (card & 0xF0) == 0x10) ++jing[slot];
  BYTE rows = 0;
  for (int i = 0; i < 3; ++i) {
    if ((flags & kClaimActions[i]) == 0) continue;
    ++rows;
    if (slot >= 0) m_cbClaimJing[i] = jing[slot];
  }
  // Flags 0x05 give two rows, for three and for five cards.
  ShowRows(rows);
}

void CClaimWindow::ShowCangChoices(BYTE card, BYTE flags, const tagClaimKindList& fours,
                                   const tagClaimKindList& fives, const BYTE jingCounts[5],
                                   bool heldJingInFives) {
  if ((flags & 0x30) == 0) return;
  // Claim bits left in the stored flags would be taken for rows in front of the lists and shift
  // every answer.
  ResetRows(card, flags & 0x30);  // declaration rows only
  auto heldJing = [&](BYTE card) -> BYTE {
    const int slot = JingSlotOf(card);
    return slot >= 0 && jingCounts != nullptr ? jingCounts[slot] : 0;
  };
  auto fill = [](KindRows& rows, const tagClaimKindList& list, auto jingOf) {
    // The count is capped at the array size, so a longer list loses its tail rather than writing
    // past the end.
    const int n = std::min<int>(list.cbCount, kMaxListRows);
    for (int i = 0; i < n; ++i) {
      rows.cards[i] = list.cbCards[i];
      rows.jing[i] = jingOf(list.cbCards[i]);
      rows.bieZi[i] = std::min<BYTE>(list.cbBieZi[i], 2);
    }
    rows.count = static_cast<BYTE>(n);
  };
  // A list is read only if its flag is set; otherwise its count stays 0 from the reset.
  if (flags & 0x10) fill(m_Fours, fours, heldJing);
  if (flags & 0x20) {
    // In the second case the hand is not consulted: an odd kind shows two jing cards if its byte
    // is below 0x20, so 0x05 and 0x15 qualify but 0x25 does not.
    if (heldJingInFives)
      fill(m_Fives, fives, heldJing);
    else
      fill(m_Fives, fives, [](BYTE card) -> BYTE { return JingSlotOf(card) >= 0 && (card & 0xE0) == 0 ? 2 : 0; });
  }
  ShowRows(static_cast<BYTE>(m_Fours.count + m_Fives.count));
}

bool CClaimWindow::RowAnswer(int row, BYTE* action, BYTE* card) const {
  if (row < 0 || row >= GetRowCount()) return false;
  for (BYTE a : kClaimActions) {
    if ((m_cbActionFlags & a) == 0) continue;
    // The row number counts down over the claims on offer. With flags 0x05, row 1 passes 0x01,
    // skips the unset 0x02 and stops at 0x04.
    if (row-- == 0) {
      *action = a;
      *card = m_cbCard;
      return true;
    }
  }
  if (row < m_Fours.count) {
    *action = 0x10;
    *card = m_Fours.cards[row];
    return true;
  }
  // What is left now indexes the fives: with two fours and one five, row 2 becomes entry 0 here.
  row -= m_Fours.count;
  if (row < m_Fives.count) {
    *action = 0x20;
    *card = m_Fives.cards[row];
    return true;
  }
  return false;
}

BYTE CClaimWindow::RowBieZi(int row) const {
  if (row < 0 || row >= GetRowCount()) return 0;
  // Claims are stepped over just as in RowAnswer, so both methods mean the same row by the same
  // number.
  for (BYTE a : kClaimActions)
    if ((m_cbActionFlags & a) != 0 && row-- == 0) return 0;
  if (row < m_Fours.count) return m_Fours.bieZi[row];
  row -= m_Fours.count;
  return row < m_Fives.count ? m_Fives.bieZi[row] : BYTE{0};
}

void CClaimWindow::OnLButtonDown(UINT flags, CPoint point) {
  if (!m_bBieZiInAnswer) return CClaimWindowBase::OnLButtonDown(flags, point);
  CWnd::OnLButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  // A press reported on the caption makes Windows start moving the window. The message expects
  // screen coordinates, hence the conversion, and posting it lets this handler finish first.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
  BYTE action = 0, card = 0;
  const int row = GetHoverRow();
  // A declaration of 0x05 with one bie-zi card is sent as 0x10005; for a claim the upper half
  // stays 0.
  if (row != kNoRow && RowAnswer(row, &action, &card))
    common::PostToMainWindow(IDM_OPERATE, action, static_cast<LPARAM>(RowBieZi(row)) << 16 | card);
}

void CClaimWindow::DrawCards(CDC* dc, int row, int top, BYTE card, int cards, BYTE jing, BYTE bieZi, int nameCell,
                             int frameHeight) {
  // One position runs through both loops, so the total is exactly `cards`. With five cards, one
  // bie-zi and two jing, the bie-zi sits at x = 12, the jing cards at 34 and 56, and the plain
  // ones at 78 and 100.
  int place = 0;
  for (BYTE b = 0; b < bieZi && place < cards; ++b)
    g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(dc, BIE_ZI_CARD, 12 + 22 * place++, top);
  for (int i = 0; place < cards; ++i, ++place)
    g_CardResource.Strip(i < jing ? STRIP_TABLE_BOTTOM_JING : STRIP_TABLE_BOTTOM)
        .DrawCard(dc, card, 12 + 22 * place, top);
  // The source x is a multiple of 35, so cell 3 starts at 105. The target at 126 clears the fifth
  // card, which ends at 115.
  m_ImageNames.AlphaDrawImage(dc, 126, top + 6, 35, 35, 35 * nameCell, 0, kKey);
  if (row == GetHoverRow()) FrameRow(dc, top, frameHeight);
}

void CClaimWindow::DrawRow(CDC* dc, int row, int top) {
  // The countdown uses a copy because DrawCards compares the original row number with the hovered
  // one.
  int k = row;
  for (int i = 0; i < 3; ++i) {
    if ((m_cbActionFlags & kClaimActions[i]) == 0) continue;
    if (k-- == 0) return DrawCards(dc, row, top, m_cbCard, kClaimCards[i], m_cbClaimJing[i], 0, kNameCell[i], 54);
  }
  if (k < m_Fours.count)
    return DrawCards(dc, row, top, m_Fours.cards[k], 4, m_Fours.jing[k], m_Fours.bieZi[k], kNameCang, 55);
  k -= m_Fours.count;
  // A row beyond the last five matches nothing and is left undrawn.
  if (k < m_Fives.count) DrawCards(dc, row, top, m_Fives.cards[k], 5, m_Fives.jing[k], m_Fives.bieZi[k], kNameCang, 55);
}

}  // namespace fenrow
