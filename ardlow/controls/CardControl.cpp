// Ardlow's card controls.

#include "ardlow/controls/CardControl.h"

#include <algorithm>
#include <cmath>

#include "ardlow/controls/ControlMessages.h"
#include "win/winuser.h"

namespace ardlow {

// Keeps a row or column of cards, draws them from one image sheet, and turns mouse input into a
// selection that the owner window learns of through posted messages. Changes to cards, spacing or
// anchor end in Recalculate, whose rectangle is the base for both drawing and hit testing. A drag
// changes only the marks, and releasing the button turns them into the selection. CardCell picks
// the sheet cell from the card byte: the high nibble is the row and the low nibble less one the
// column, so 0x2B gives column 10, row 2, while unknown bytes show the back.
void CardCell(std::uint8_t card, int* column, int* row) {
  const int colour = card >> 4, value = card & 0x0F;
  *column = 2;  // the back
  *row = 4;
  if (card == 0x4E || card == 0x4F) {
    *column = card - 0x4E;  // small joker 0, big joker 1
  } else if (colour <= 3 && value >= 1 && value <= 13) {
    *column = value - 1;
    *row = colour;
  }
}

namespace {

hge::CHgeSprite* Sprite(hge::CHgeResourceManager* manager, const char* name) {
  return manager && name ? manager->GetSprite(name) : nullptr;
}

}  // namespace

CHgeCardControl::CHgeCardControl(int controlId, hge::CHgeResourceManager* manager, const char* image, bool) {
  id = controlId;
  m_pImage = Sprite(manager, image);
  if (m_pImage) {
    float w = 0, h = 0;
    // Reads the full sheet, 13 columns by 5 rows, before DrawCard narrows the sprite's rectangle
    // to one cell. The origin is kept because the sheet need not start at the texture's corner.
    m_pImage->GetTextureRect(&m_fOriginX, &m_fOriginY, &w, &h);
    m_fCellW = w / 13;
    m_fCellH = h / 5;
  }
  Recalculate();
}

CHgeCardControl::CHgeCardControl(int controlId, hge::CHgeResourceManager* manager, const char* image,
                                 const char* second, float x, float y)
    : CHgeCardControl(controlId, manager, image, false) {
  m_pSecond = Sprite(manager, second);
  m_pDigits = Sprite(manager, "num");
  if (m_pDigits) {
    m_pDigits->GetTextureRect(&m_fDigitOriginX, &m_fDigitOriginY, &m_fDigitW, &m_fDigitH);
    // The ten digits lie side by side, so one is a tenth of the width.
    m_fDigitW /= 10;
  }
  m_fAnchorX = std::round(x);
  m_fAnchorY = std::round(y);
  // The delegated constructor computed the rectangle before the anchor was known.
  Recalculate();
}

// Replaces the whole hand and drops any selection; null cards leave it empty.
void CHgeCardControl::SetCards(const std::uint8_t* cards, int count) {
  m_Items.clear();
  for (int i = 0; cards && i < count; ++i) m_Items.push_back(tagCardItem{0, 0, cards[i]});
  Recalculate();
}

// Returns the number copied, not the number selected: three selected cards with room for 2 give 2.
int CHgeCardControl::GetShootCards(std::uint8_t* out, int room) const {
  int n = 0;
  for (const tagCardItem& item : m_Items)
    if (item.cbSelected && n < room) out[n++] = item.cbCardData;
  return n;
}

void CHgeCardControl::SetShootCards(const std::uint8_t* cards, int count) {
  for (tagCardItem& item : m_Items) item.cbSelected = item.cbMarked = 0;
  for (int i = 0; i < count; ++i)
    for (tagCardItem& item : m_Items)
      if (!item.cbSelected && item.cbCardData == cards[i]) {
        item.cbSelected = item.cbMarked = 1;
        break;
      }
  Recalculate();
}

void CHgeCardControl::ShootAll(bool flag) {
  for (tagCardItem& item : m_Items) item.cbSelected = item.cbMarked = flag ? 1 : 0;
  Recalculate();
}

void CHgeCardControl::SetHorizontal(bool flag) {
  const std::uint8_t value = flag ? 1 : 0;
  if (value == m_cbHorizontal) return;
  m_cbHorizontal = value;
  Recalculate();
}

void CHgeCardControl::SetSpacing(float x, float y, float raise) {
  m_fSpacingX = x;
  m_fSpacingY = y;
  m_fRaise = raise;
  Recalculate();
}

void CHgeCardControl::SetPosition(float x, float y, std::uint32_t alignX, std::uint32_t alignY) {
  m_fAnchorX = std::round(x);
  m_fAnchorY = std::round(y);
  m_nAlignX = alignX;
  m_nAlignY = alignY;
  Recalculate();
}

void CHgeCardControl::FitSpacing(float width, int count) {
  // A count of 1 would divide by zero below, and a count above the cards held is ignored.
  if (count < 2 || count > 21 || count > GetCardCount()) return;
  // Shares the width less 90 among the gaps, capped at 25. Width 120 with 17 cards gives 30 / 16 =
  // 1.875, rounded to 2; width 600 gives 31.875, cut to 25.
  m_fSpacingX = std::round(std::min((width - 90) / static_cast<float>(count - 1), 25.0f));
  m_fSpacingY = m_fRaise = 0;
  Recalculate();
}

void CHgeCardControl::Recalculate() {
  const int n = GetCardCount();
  float w = 0, h = 0;
  if (n > 0) {
    if (m_cbHorizontal) {
      // Cards overlap, so each but the last adds only the spacing: 20 cards at 25 with a 90 wide
      // cell take 565. The height includes the raise so that lowered cards fit too.
      w = static_cast<float>(n - 1) * m_fSpacingX + m_fCellW;
      h = m_fCellH + m_fRaise;
    } else {
      w = m_fCellW;
      h = static_cast<float>(n - 1) * m_fSpacingY + m_fCellH;
    }
  }
  float left = m_fAnchorX, top = m_fAnchorY;
  // Any other alignment value leaves the anchor as the left or top edge. An empty hand has no
  // size, so its rectangle collapses onto the anchor.
  if (m_nAlignX == ALIGN_CENTER) left -= w / 2;
  else if (m_nAlignX == ALIGN_FAR) left -= w;
  if (m_nAlignY == ALIGN_CENTER) top -= h / 2;
  else if (m_nAlignY == ALIGN_FAR) top -= h;
  rect.Set(left, top, left + w, top + h);
}

void CHgeCardControl::DrawCard(std::uint8_t card, float x, float y) {
  if (!m_pImage) return;
  int column = 2, row = 4;
  // Card 0 has no valid value, so CardCell answers with the back.
  CardCell(m_cbShowFaces ? card : 0, &column, &row);
  m_pImage->SetTextureRect(m_fOriginX + static_cast<float>(column) * m_fCellW,
                           m_fOriginY + static_cast<float>(row) * m_fCellH, m_fCellW, m_fCellH);
  m_pImage->Render(x, y);
}

void CHgeCardControl::DrawItems(int skip) {
  const int n = std::min(GetCardCount(), kMaxDrawnCards);
  for (int i = 0; i < n; ++i) {
    // The skipped card keeps its slot, since positions come from the index; -1 skips none.
    if (i == skip) continue;
    const tagCardItem& item = m_Items[static_cast<std::size_t>(i)];
    float x = rect.x1, y = rect.y1;
    if (m_cbHorizontal) {
      x += static_cast<float>(i) * m_fSpacingX;
      // The rectangle's top is the raised position, so unmarked cards are pushed down rather than
      // marked ones lifted. HitTest relies on the same offset.
      if (!item.cbMarked) y += m_fRaise;
    } else {
      y += static_cast<float>(i) * m_fSpacingY;
    }
    DrawCard(item.cbCardData, x, y);
  }
}

void CHgeCardControl::Render() {
  if (!bVisible) return;
  DrawItems(-1);
}

void CHgeCardControl::DrawCardCount(float x, float y) {
  if (!m_pDigits) return;
  const int n = GetCardCount();
  auto digit = [&](int d, float at) {
    m_pDigits->SetTextureRect(m_fDigitOriginX + static_cast<float>(d) * m_fDigitW, m_fDigitOriginY, m_fDigitW,
                              m_fDigitH);
    m_pDigits->Render(at, y);
  };
  // 17 draws a 1, then a 7 one digit width to the right; 8 draws a single digit at x.
  if (n / 10 != 0) {
    digit(n / 10 % 10, x);
    x += m_fDigitW;
  }
  digit(n % 10, x);
}

int CHgeCardControl::HitTest(float x, float y) const {
  const int n = GetCardCount();
  if (n == 0 || !m_cbHorizontal || m_fSpacingX <= 0) return -1;
  if (!rect.TestPoint(x, y)) return -1;
  // Later cards cover earlier ones, so each shows one spacing's width: at spacing 25, 60 from the
  // left is index 2. The last card shows in full, hence the limit to n - 1.
  int index = std::min(static_cast<int>((x - rect.x1) / m_fSpacingX), n - 1);
  // A raised card leaves room below it, a lowered one above it: the point
  // may belong to a card further left.
  while (index > 0) {
    const tagCardItem& item = m_Items[static_cast<std::size_t>(index)];
    const float top = rect.y1 + (item.cbMarked ? 0 : m_fRaise);
    if (y >= top && y < top + m_fCellH) break;
    --index;
  }
  return index;
}

bool CHgeCardControl::OnMouseMove(float x, float y) {
  // The point arrives relative to the control; adding the corner gives the coordinates HitTest
  // expects.
  m_fMouseX = x + rect.x1;
  m_fMouseY = y + rect.y1;
  if (!m_cbDragging || !m_cbAllowSelect || !m_cbHorizontal) return false;
  // Marks are rebuilt from the selection on every move, so cards a shrinking drag no longer covers
  // return to their former state.
  for (tagCardItem& item : m_Items) item.cbMarked = item.cbSelected;
  int from = HitTest(m_fPressX, m_fPressY), to = HitTest(m_fMouseX, m_fMouseY);
  if (from < 0 || to < 0) return false;
  if (from > to) std::swap(from, to);
  for (int i = from; i <= to; ++i) {
    tagCardItem& item = m_Items[static_cast<std::size_t>(i)];
    // Inverts the mark only. The selection must stay untouched until release, or the next move
    // would start from changed values.
    item.cbMarked = item.cbSelected ? 0 : 1;
  }
  return false;
}

bool CHgeCardControl::OnLButton(bool pressed) {
  if (!m_cbAllowSelect || !m_cbHorizontal) return false;
  if (pressed) {
    m_fPressX = m_fMouseX;
    m_fPressY = m_fMouseY;
    m_cbDragging = 1;
    return false;
  }
  // Movement between press and release means a drag, whose marks become the selection. Otherwise
  // it is a click that toggles the one card hit, setting mark and selection together.
  if (m_cbDragging && (m_fMouseX != m_fPressX || m_fMouseY != m_fPressY)) {
    for (tagCardItem& item : m_Items) item.cbSelected = item.cbMarked;
  } else {
    const int index = HitTest(m_fMouseX, m_fMouseY);
    if (index >= 0) {
      tagCardItem& item = m_Items[static_cast<std::size_t>(index)];
      item.cbSelected = item.cbMarked = item.cbSelected ? 0 : 1;
    }
  }
  m_cbDragging = 0;
  // Goes out even if no card was hit, and does not wait for the owner to handle it.
  if (m_hOwner) ::PostMessage(m_hOwner, IDM_CARD_SELECTED, 0, 0);
  Recalculate();
  return false;
}

bool CHgeCardControl::OnRButton(bool pressed) {
  if (!pressed) PostCardOut();
  return false;
}

// The message carries no cards, so the owner has to read the selection itself.
void CHgeCardControl::PostCardOut() const {
  if (m_hOwner) ::PostMessage(m_hOwner, IDM_CARD_OUT, 0, 0);
}

void CHgeBackCardControl::Render() {
  if (!bVisible) return;
  // Until the reveal is done, the step is the index of the card left out of the row.
  DrawItems(m_nRevealStep == kRevealDone ? -1 : static_cast<int>(m_nRevealStep));
}

}  // namespace ardlow
