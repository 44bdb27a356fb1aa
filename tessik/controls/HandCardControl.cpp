// The own hand: arranging, hit-testing, moving cards between columns and
// drawing the columns with the hover and drag markers.

#include "tessik/controls/HandCardControl.h"

#include <algorithm>

#include "tessik/rules/GameRules.h"

namespace tessik {

namespace {

// Keeps the hand as columns of up to four cards and turns mouse points into column and row codes,
// which the move and remove methods take. Used columns stand first without gaps, and the cards of
// a column fill its lowest rows; taking a card out can break the first rule, so CompactColumns
// must follow. Draw recomputes the left edge from the number of used columns, and hit tests rely
// on that edge. The list of cards as given is stored apart and does not follow moves or removals.
constexpr int MARKER_CELL = 21;  // the insertion marker in the hand's card strip
// NO_POSITION splits into 255 and 255, NEW_COLUMN into 254 and 254, so the bounds checks on column
// and row refuse both.
int ColumnOf(std::uint16_t position) { return position >> 8; }
int RowOf(std::uint16_t position) { return position & 0xFF; }
float Trunc(float v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

CHandCardControl::CHandCardControl() = default;

bool CHandCardControl::IsLocked(const tagHandColumn& column) {
  if (column.cbCount < 3 || column.cbCount > 4) return false;
  for (int i = 1; i < column.cbCount; ++i)
    if (column.cbCards[i] != column.cbCards[0]) return false;
  return true;
}

int CHandCardControl::GetUsedColumnCount() const {
  return static_cast<int>(std::count_if(columns_.begin(), columns_.end(), [](const tagHandColumn& c) { return c.cbCount > 0; }));
}

void CHandCardControl::SetCardSprite(int index, hge::CHgeSprite* sprite) {
  if (index == 0 || index == 1) strips_[index].SetSprite(sprite);
}

bool CHandCardControl::SetHandCards(const std::uint8_t* cards, std::uint16_t count) {
  if (count > MAX_CARDS || (count > 0 && !cards)) return false;
  KindCounts kinds = {};
  // The whole hand is checked before anything is stored, which is what keeps the old hand on
  // failure. INVALID_KIND is tested first so that it never indexes the counts.
  for (int i = 0; i < count; ++i) {
    const std::uint8_t kind = CGameRules::CardToIndex(cards[i]);
    if (kind == INVALID_KIND || ++kinds[kind] > 4) return false;
  }
  cardCount_ = count;
  for (int i = 0; i < MAX_CARDS; ++i) list_[i] = CardEntry{0, 1, i < count ? cards[i] : std::uint8_t{0}};
  columns_.fill(tagHandColumn{});
  int made = 0;
  auto addColumn = [&](std::uint8_t small, int smallCount, std::uint8_t big, int bigCount) {
    tagHandColumn& column = columns_[made++];
    for (int i = 0; i < smallCount; ++i) column.cbCards[column.cbCount++] = small;
    for (int i = 0; i < bigCount; ++i) column.cbCards[column.cbCount++] = big;
    column.cbMarker = IsLocked(column) ? 1 : 0;
  };
  for (int value = 1; value <= 10; ++value) {
    const std::uint8_t small = static_cast<std::uint8_t>(value), big = static_cast<std::uint8_t>(0x10 | value);
    const int s = kinds[value - 1], b = kinds[value + 9];
    if (s == 0 && b == 0) continue;
    // Up to two small and two big cards of a value share a column, which fills at most its four
    // places. Three small and one big make two columns instead, the first one locked. Ten values
    // with two columns at most fit MAX_COLUMNS.
    if (s <= 2 && b <= 2) {
      addColumn(small, s, big, b);
    } else {
      if (s > 0) addColumn(small, s, big, 0);
      if (b > 0) addColumn(small, 0, big, b);
    }
  }
  columnCount_ = made;
  return true;
}

std::uint16_t CHandCardControl::GetHandCards(std::uint8_t* out, std::uint16_t size) const {
  if (!out || size < cardCount_) return 0;
  for (int i = 0; i < cardCount_; ++i) out[i] = list_[i].card;
  return cardCount_;
}

std::uint8_t CHandCardControl::GetHoverCard() const {
  if (!active_) return 0;
  const int col = ColumnOf(hover_), row = RowOf(hover_);
  if (col >= MAX_COLUMNS || row >= 4 || row >= columns_[col].cbCount) return 0;
  const std::uint8_t card = columns_[col].cbCards[row];
  return HoldsCard(card) ? card : 0;
}

void CHandCardControl::SetBenchmarkPos(float x, float y, int xAlign, int yAlign) {
  anchorX_ = x;
  anchorY_ = y;
  xAlign_ = xAlign;
  yAlign_ = yAlign;
  left_ = xAlign == 1 ? x - WIDTH / 2 : xAlign == 2 ? x - WIDTH : x;
  top_ = yAlign == 1 ? y - HEIGHT / 2 : yAlign == 2 ? y - HEIGHT : y;
}

// This also drops the markers set when the hand was arranged, so they last until a hit test clears
// them.
void CHandCardControl::ClearMarkers() {
  for (tagHandColumn& c : columns_) c.cbMarker = 0;
}

std::uint16_t CHandCardControl::HitTest(float x, float y) {
  const float dx = x - left_, dy = y - top_;
  if (dx < 0) {
    ClearMarkers();
    return NEW_COLUMN;
  }
  if (dy < 0 || dy > HEIGHT) return NO_POSITION;
  const double scaled = dx * 0.028571429;
  // The factor is 1/35, one column per 35 px. The cap keeps the cast to int in range for a far
  // mouse.
  const int col = scaled < 1000 ? static_cast<int>(scaled) : 1000;
  if (col < MAX_COLUMNS && IsLocked(columns_[col])) {
    columns_[col].cbMarker = 1;
    return NO_POSITION;
  }
  int row = 0xFF;
  if (col < MAX_COLUMNS) {
    const int k = columns_[col].cbCount;
    const float cx = left_ + 35.0f * col;
    for (int j = 0; j <= k; ++j) {
      // Place j counts from the top, row from the bottom. With three cards, the first 35 px are
      // row 3, the free place above the pile; the next two steps are rows 2 and 1, and from 105 px
      // on the bottom card is row 0 with its full 127 px.
      const float top = top_ + 35.0f * (3 - k) + 35.0f * j;
      const float height = j == k ? 127.0f : 35.0f;
      if (x >= cx && x < cx + 35.0f && y >= top && y < top + height) {
        row = k - j;
        break;
      }
    }
  }
  ClearMarkers();
  // A miss need not equal NO_POSITION: with five cards, column 7 gives 0xFF00. Users of a code
  // must check its column and row.
  const int column = col < cardCount_ ? col : 0xFF;
  return static_cast<std::uint16_t>((column << 8) | row);
}

void CHandCardControl::UpdateHover(float x, float y) {
  // The hit test runs even while the hand is inactive, because it also sets and clears the column
  // markers.
  const std::uint16_t p = HitTest(x, y);
  hover_ = active_ ? p : NO_POSITION;
}

void CHandCardControl::OnMouseMove(float x, float y) {
  const int n = GetUsedColumnCount();
  const float lo = Trunc(left_ - 17), hi = Trunc(left_ + 35.0f * n + 17);
  if (x < lo) {
    // The true position is kept before x is clamped, since Draw needs it to decide on the
    // new-column marker.
    outsideX_ = x;
    outsideY_ = y;
    x = lo;
  } else if (x > hi) {
    x = hi;
  }
  // A cursor at (0, 0) counts as not yet placed, so the first real position also sets the drag
  // source.
  if (cursorX_ == 0 && cursorY_ == 0 && x != 0 && y != 0) dragSource_ = HitTest(x, y);
  cursorX_ = x;
  cursorY_ = y;
}

void CHandCardControl::SetDragState(bool pressed, float x, float y) {
  // The source is set on press and kept on release, so it can still be read to carry out the move.
  if (pressed) dragSource_ = HitTest(x, y);
  // A finished drag leaves no new-column marker behind: the place left of
  // the hand counts again once the mouse goes there anew.
  if (!pressed) outsideX_ = outsideY_ = 0;
  dragging_ = pressed ? 1 : 0;
  cursorX_ = x;
  cursorY_ = y;
}

// The caller must have checked column and row. Taking row 1 from three cards leaves the old row 2
// in its place and a count of 2. The other columns keep their indices until CompactColumns runs.
std::uint8_t CHandCardControl::TakeOut(int column, int row, std::uint8_t emptyByte) {
  tagHandColumn& c = columns_[column];
  const std::uint8_t card = c.cbCards[row];
  for (int p = row; p < 3; ++p) c.cbCards[p] = c.cbCards[p + 1];
  c.cbCards[3] = emptyByte;
  --c.cbCount;
  for (int p = c.cbCount; p < 4; ++p) c.cbCards[p] = emptyByte;
  if (c.cbCount == 0) c = tagHandColumn{};
  return card;
}

bool CHandCardControl::MoveCard(std::uint16_t from, std::uint16_t to) {
  const int fc = ColumnOf(from), fr = RowOf(from), tc = ColumnOf(to);
  int tr = RowOf(to);
  if (fc >= MAX_COLUMNS || tc >= MAX_COLUMNS || fr >= 4 || tr >= 4) return false;
  tagHandColumn& src = columns_[fc];
  tagHandColumn& dst = columns_[tc];
  if (fr >= src.cbCount) return false;  // an empty place holds nothing to move
  // A marker blocks a move just as a lock does. Three equal cards brought together by moves lock
  // too, and can then only leave through the remove methods.
  if (IsLocked(src) || IsLocked(dst) || src.cbMarker || dst.cbMarker) return false;
  if (fc == tc) {
    if (fr == tr || tr >= src.cbCount) return false;
    std::swap(src.cbCards[fr], src.cbCards[tr]);
    return true;
  }
  if (dst.cbCount > 3) return false;
  // Dropping on row 3 of a column with one card puts the card in row 1.
  tr = std::min<int>(tr, dst.cbCount);  // no gap below the moved card
  // Columns are compacted only after the insertion, because dst refers to a fixed index that
  // compaction could give to another column.
  const std::uint8_t card = TakeOut(fc, fr, 0xFF);
  for (int p = dst.cbCount; p > tr; --p) dst.cbCards[p] = dst.cbCards[p - 1];
  dst.cbCards[tr] = card;
  ++dst.cbCount;
  CompactColumns();
  return true;
}

bool CHandCardControl::MoveCardToNewColumn(std::uint16_t from) {
  const int fc = ColumnOf(from), fr = RowOf(from);
  if (fc >= MAX_COLUMNS || fr >= 4) return false;
  const tagHandColumn& src = columns_[fc];
  if (fr >= src.cbCount || IsLocked(src) || src.cbMarker) return false;
  // With every column in use a new first column would push the last one out.
  if (GetUsedColumnCount() >= MAX_COLUMNS && src.cbCount > 1) return false;
  const std::uint8_t card = TakeOut(fc, fr, 0xFF);
  // This moves the free column to the end, so the shift below overwrites an empty one.
  CompactColumns();
  for (int i = MAX_COLUMNS - 1; i > 0; --i) columns_[i] = columns_[i - 1];
  columns_[0] = tagHandColumn{};
  columns_[0].cbCount = 1;
  columns_[0].cbCards[0] = card;
  CompactColumns();
  return true;
}

bool CHandCardControl::RemoveCard(std::uint16_t position) {
  const int col = ColumnOf(position), row = RowOf(position);
  if (col >= MAX_COLUMNS || row >= columns_[col].cbCount) return false;
  TakeOut(col, row, 0);
  CompactColumns();
  return true;
}

// Each byte takes out one matching card, the first from the left, so a byte given twice removes
// two. A byte not found is skipped and the result is still true. Locked columns are not spared.
bool CHandCardControl::RemoveCards(const std::uint8_t* cards, std::uint16_t count) {
  if (count > 0 && !cards) return false;
  for (int i = 0; i < count; ++i) {
    for (int col = 0; col < MAX_COLUMNS; ++col) {
      tagHandColumn& c = columns_[col];
      std::uint8_t* end = c.cbCards + c.cbCount;
      std::uint8_t* at = std::find(c.cbCards, end, cards[i]);
      if (at != end) {
        TakeOut(col, static_cast<int>(at - c.cbCards), 0);
        break;
      }
    }
  }
  CompactColumns();
  return true;
}

void CHandCardControl::CompactColumns() {
  // The partition must be stable to keep the player's order of columns.
  std::stable_partition(columns_.begin(), columns_.end(), [](const tagHandColumn& c) { return c.cbCount > 0; });
  for (tagHandColumn& c : columns_)
    if (c.cbCount == 0) c = tagHandColumn{};
}

void CHandCardControl::Draw() {
  if (show_ != 1) return;
  const int n = static_cast<int>(std::count_if(columns_.begin(), columns_.end(), [](const tagHandColumn& c) { return HoldsCard(c.cbCards[0]); }));
  // The used columns are centred on the anchor: seven take 245 px, halved to 122 in whole numbers.
  left_ = anchorX_ - static_cast<float>((35 * n) / 2);
  const CCardStrip& strip = strips_[0];
  for (int j = 0; j < MAX_COLUMNS; ++j) {
    const tagHandColumn& c = columns_[j];
    if (c.cbCount == 0) continue;
    const float x = left_ + 35.0f * j;
    const float topCard = top_ + 35.0f * (4 - c.cbCount);
    // Drawing runs from the top card down, so the bottom card ends in front, at 105 px below the
    // top whatever the count.
    for (int p = c.cbCount - 1; p >= 0; --p)
      if (HoldsCard(c.cbCards[p])) strip.DrawCard(c.cbCards[p], x, topCard + 35.0f * (c.cbCount - 1 - p));
    // A locked column under the mouse (or just arranged) shows the marker on its top card.
    if (c.cbMarker) strip.DrawCell(MARKER_CELL, x, topCard);
  }
  if (dragging_) {
    const int col = ColumnOf(dragSource_), row = RowOf(dragSource_);
    // The offsets are about half a card, which centres the dragged copy on the cursor.
    if (col < MAX_COLUMNS && row < columns_[col].cbCount && HoldsCard(columns_[col].cbCards[row]))
      strip.DrawCard(columns_[col].cbCards[row], Trunc(cursorX_ - 17), Trunc(cursorY_ - 63));
  }
  if (hover_ != NO_POSITION) {
    const int col = ColumnOf(hover_), row = RowOf(hover_);
    // Column n and row cbCount are allowed on purpose: they are the free column after the last and
    // the free place above a pile.
    if (left_ <= cursorX_ && cursorX_ <= left_ + 34.0f * 20 && row != 0xFF && col <= n && col < MAX_COLUMNS &&
        row <= columns_[col].cbCount)
      strip.DrawCell(MARKER_CELL, Trunc(left_ + 35.0f * col), Trunc(top_ + 35.0f * (3 - row)));
  }
  // With the left edge at 300, a mouse at 270 is clamped to 283 and remembered as 270, so the
  // marker shows at 265. A mouse at 260 is too far out and shows none.
  if (cursorX_ < left_ && cursorX_ >= left_ - 35 && cursorY_ >= top_ && cursorY_ <= top_ + HEIGHT &&
      outsideX_ >= left_ - 35 && outsideX_ < left_)
    strip.DrawCell(MARKER_CELL, Trunc(left_ - 35), Trunc(top_ + 105));
}

}  // namespace tessik
