// Side hands, out-card rows, laid groups and the stock pile.

#include "tessik/controls/SeatCardControls.h"

#include <algorithm>
#include <cstring>

namespace tessik {

namespace {

// Holds the cards of the side hands, out-card rows, laid groups and stock pile, and turns each
// card's index into a screen position. The setters that can fail check their input before changing
// anything, so a false result leaves the former cards in place, while AddCard pushes out the
// oldest card instead. Draw only reads the stored cards, position and seat settings.
int Trunc(float v) { return static_cast<int>(v); }

// Appends to a bounded row; when it is full the oldest card leaves first.
template <std::size_t N>
void PushDroppingOldest(std::uint8_t (&cards)[N], std::uint16_t& count, std::uint8_t card) {
  if (count >= N) {
    // The ranges overlap, hence memmove. With N = 16, cards 1 to 15 move to places 0 to 14 and the
    // new card takes place 15.
    std::memmove(cards, cards + 1, N - 1);
    count = N - 1;
  }
  cards[count++] = card;
}

}  // namespace

// ---- side hand ------------------------------------------------------------------------------

bool CSideHandControl::SetCardCount(std::uint16_t count) {
  if (count > MAX_CARDS) return false;
  count_ = count;
  faces_ = 0;
  // Every byte: a face left from a revealed hand must not show among backs.
  std::memset(cards_, 0, sizeof cards_);
  workY_ = y_;
  return true;
}

bool CSideHandControl::SetCardData(const std::uint8_t* cards, std::uint16_t count) {
  if (count > MAX_CARDS || (count > 0 && !cards)) return false;
  std::memset(cards_, 0, sizeof cards_);
  // A null pointer is accepted with a count of 0, so the copy is skipped then.
  if (count > 0) std::memcpy(cards_, cards, count);
  count_ = count;
  faces_ = 1;
  workY_ = y_;
  return true;
}

void CSideHandControl::Draw() const {
  const float x = x_, y = workY_;
  for (int i = 0; i < count_; ++i) {
    const std::uint8_t card = cards_[i];
    if (mode_ == RIGHT_SEAT) {
      if (!faces_) {
        strip_.DrawCard(card, x, y + 2.0f * (i + 1));
      } else {
        // Rows of four, every row ending at x.
        const int row = i / 4, col = i % 4;
        // The last row may be short, and its own length keeps it ending at x: with six cards the
        // second row holds two, at x - 40 and x.
        const int inRow = std::min(4, count_ - 4 * row);
        strip_.DrawCard(card, x - 40.0f * (inRow - 1 - col), y + 25.0f * row);
      }
    } else if (mode_ == LEFT_SEAT) {
      if (!faces_) {
        // Backs climb from y here, where the right seat's descend, 2 px a card.
        strip_.DrawCard(card, x, y - 2.0f * (i + 1) - 60.0f);
      } else {
        // Rows run leftwards from x + 125, so the fourth card lies at x + 5 and the fifth starts
        // the next row, 25 px lower.
        strip_.DrawCard(card, x + 125.0f - 40.0f * (i % 4), y - 110.0f + 25.0f * (i / 4));
      }
    }
  }
}

// ---- out-card row ---------------------------------------------------------------------------

bool COutCardQueue::AddCard(std::uint8_t card) {
  PushDroppingOldest(cards_, count_, card);
  return true;
}

bool COutCardQueue::SetCards(const std::uint8_t* cards, std::uint16_t count) {
  if (count > MAX_CARDS || (count > 0 && !cards)) return false;
  if (count > 0) std::memcpy(cards_, cards, count);
  count_ = count;
  return true;
}

void COutCardQueue::Draw() const {
  for (int i = 0; i < count_; ++i) {
    float x, y;
    if (group_ == 0 || group_ == 2) {
      x = x_;
      y = y_ + 35.0f * i;
    } else if (group_ == 1 && subMode_ == 2) {
      // Two rows of eight, filled from the right: card 0 at x - 35, card 7 at x - 280, card 8 back
      // at x - 35 one row down.
      x = x_ - 35.0f * (i % 8 + 1);
      y = y_ - 62.0f + 35.0f * (i / 8);
    } else if (group_ == 1 && subMode_ == 0) {
      // The same rows filled from the left: card 0 at x - 315, card 7 at x - 70.
      x = x_ - 35.0f * (9 - i % 8);
      y = y_ - 62.0f + 35.0f * (i / 8);
    } else {
      return;
    }
    strip_.DrawCard(cards_[i], static_cast<float>(Trunc(x)), static_cast<float>(Trunc(y)));
  }
}

// ---- laid group -----------------------------------------------------------------------------

void CWeaveCardControl::SetCardSprite(hge::CHgeSprite* sprite, bool lying) {
  // The strip is replaced whole, so the sprite must be set after it.
  strip_ = lying ? CCardStrip(CARD_HEIGHT, CARD_WIDTH, true) : CCardStrip(CARD_WIDTH, CARD_HEIGHT, false);
  strip_.SetSprite(sprite);
}

bool CWeaveCardControl::SetWeave(const tagCardWeave& weave) {
  std::uint16_t count;
  switch (weave.cbWeaveKind) {
    case 0: count = 0; break;
    case WEAVE_CHI:
    case WEAVE_DUI: count = 3; break;
    case WEAVE_FOUR:
    case WEAVE_KAI: count = 4; break;
    default: return false;
  }
  keyIndex_ = 0xFF;
  count_ = count;
  std::memset(cards_, 0, sizeof cards_);
  std::memcpy(cards_, weave.cbCardData, count);
  // Only a chi gets a key index. It stays 0xFF if no card equals cbCenterCard, and the first match
  // wins.
  if (weave.cbWeaveKind == WEAVE_CHI) {
    for (std::uint8_t i = 0; i < 3; ++i)
      if (cards_[i] == weave.cbCenterCard) {
        keyIndex_ = i;
        break;
      }
  }
  return true;
}

void CWeaveCardControl::Draw() const {
  if (count_ == 0) return;
  for (int i = 0; i < 4; ++i) {
    // Cards are drawn from the last place to the first, so step 0 is the fourth card. A group of
    // three skips it and keeps its other cards where a group of four has them.
    if (i == 0 && count_ != 4) continue;
    const std::uint8_t card = cards_[3 - i];
    if (group_ == 2) strip_.DrawCard(card, x_ + 140.0f - 35.0f * i, y_);
    else if (group_ == 1) strip_.DrawCard(card, x_, y_ + 35.0f * i);
    else if (group_ == 0) strip_.DrawCard(card, x_ + 35.0f * i, y_);
  }
}

// ---- stock pile -----------------------------------------------------------------------------

bool CStockPileControl::AddCard(std::uint8_t card) {
  // faces_ is left alone, so while backs are shown a card added to a pile that is not full appears
  // as one more back.
  PushDroppingOldest(cards_, count_, card);
  return true;
}

bool CStockPileControl::SetCardCount(std::uint16_t count) {
  if (count > MAX_CARDS) return false;
  count_ = count;
  faces_ = 0;
  return true;
}

bool CStockPileControl::SetCardData(const std::uint8_t* cards, std::uint16_t count) {
  if (count > MAX_CARDS || (count > 0 && !cards)) return false;
  if (count > 0) std::memcpy(cards_, cards, count);
  count_ = count;
  faces_ = 1;
  return true;
}

void CStockPileControl::Draw() const {
  // Centres a single short row of faces: four cards give (364 - 140) / 2 = 112. From ten cards on,
  // rows of ten start without an offset; backs ignore it.
  const int offset = count_ < 10 ? (364 - 35 * count_) / 2 : 0;
  for (int i = 0; i < count_; ++i) {
    if (faces_)
      strip_.DrawCard(cards_[i], x_ - 125.0f + offset + 35.0f * (i % 10), y_ + 170.0f + 30.0f * (i / 10));
    else
      strip_.DrawCell(0, x_ + 5.0f * i, y_);
  }
}

}  // namespace tessik
