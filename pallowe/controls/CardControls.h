// Pallowe's card controls, each a plain class the table scene holds by value:
// the two card strips (plain and flower-marked cards), the player's seven
// hand columns, the weave slots, the discard area, the card being dragged and
// the record panel that slides in from the left edge. Leaves out where they
// stand (the scene lays them out) and what they hold (the controller fills
// them); they draw through the HGE layer and decide no rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hge/layer/HgeCellStrip.h"
#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeObjects.h"
#include "pallowe/rules/HandColumns.h"

namespace pallowe {

// Cell of a card in a card strip: 0 for no card, 1-10 the numbers (the
// flower-marked copies included), 11-22 the characters; 0 for a byte that
// is no card.
std::uint8_t CardCell(std::uint8_t card);

// A strip of 23 cards of 37 x 144.
class CCardStrip : public hge::CHgeCellStrip {
 public:
  static constexpr float kCellWidth = 37, kCellHeight = 144;
  CCardStrip() : CHgeCellStrip(kCellWidth, kCellHeight, false) {}

  void Draw(std::uint8_t card, float x, float y, float rotation = 0, float scaleX = 1, float scaleY = 1,
            DWORD colour = 0xFFFFFFFF) const;
};

// The program's two strips: plain cards and flower-marked ones.
CCardStrip& PlainStrip();
CCardStrip& FlowerStrip();
// The strip a card is drawn with: the flower-marked one for high nibble 1.
const CCardStrip& StripFor(std::uint8_t card);
inline void DrawCard(std::uint8_t card, float x, float y, float rotation = 0, float scale = 1,
                     DWORD colour = 0xFFFFFFFF) {
  StripFor(card).Draw(card, x, y, rotation, scale, scale, colour);
}

// One of the player's seven columns: at most nine cards, kept in kind order.
class CHandColumn {
 public:
  static constexpr int kMaxCards = COLUMN_CARDS;

  // False for more than nine cards (the column stays as it was).
  bool SetCards(const std::uint8_t* cards, int count);
  // False when the column is full or the byte is 0.
  bool AddCard(std::uint8_t card);
  // False when place i holds no card.
  bool RemoveAt(int index);
  // Removes the first place holding exactly that byte; false when none.
  bool RemoveCard(std::uint8_t card);
  // The last card not of the locked kind and its place; 0 and index 9 when
  // there is none.
  std::uint8_t FindPlayable(int* index) const;
  // Cards to the front in order, the rest cleared.
  void Compact();
  void Clear();
  // Position in whole pixels.
  void SetPosition(float x, float y);
  void Draw() const;

  int Count() const { return count_; }
  std::uint8_t Card(int index) const { return index >= 0 && index < kMaxCards ? cards_[index] : 0; }
  const std::uint8_t* Cards() const { return cards_; }
  // Vertical distance between cards: 28 for one card, 12 for nine.
  int Step() const { return step_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  float Rotation() const { return rotation_; }
  std::uint8_t LockedKind() const { return lockedKind_; }
  void SetLockedKind(std::uint8_t kind) { lockedKind_ = kind; }
  bool Arranged() const { return arranged_; }
  void SetArranged(bool arranged) { arranged_ = arranged; }
  bool InputEnabled() const { return inputEnabled_; }
  void EnableInput(bool enabled) { inputEnabled_ = enabled; }
  std::uint8_t Picked() const { return picked_; }
  void SetPicked(std::uint8_t index) { picked_ = index; }

 private:
  void Sort();
  void Respace();

  float rotation_ = 0;
  int step_ = 30;
  float x_ = 0, y_ = 0;
  std::uint8_t picked_ = 0xFF;
  std::uint8_t lockedKind_ = INVALID_KIND;
  bool inputEnabled_ = false;
  std::uint8_t cards_[kMaxCards] = {};
  std::uint8_t count_ = 0;
  bool arranged_ = false;
};

// A weave laid down at a seat: up to five cards, the fourth and fifth
// crosswise to the first three.
class CWeaveSlot {
 public:
  static constexpr int kMaxCards = MAX_GROUP_CARDS;
  static constexpr float kScale = 0.43f;
  static constexpr float kStep = 17;

  // False for more than five cards; none (or 0) clears the slot.
  bool SetWeave(const std::uint8_t* cards, int count);
  void SetVisible(bool visible) { visible_ = visible; }
  bool Visible() const { return visible_; }
  // Direction 0 right seat, 1 bottom, 2 left, 3 top.
  void SetDirection(int direction) { direction_ = static_cast<std::uint32_t>(direction & 3); }
  void SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }
  int Count() const { return count_; }
  const std::uint8_t* Cards() const { return cards_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Direction() const { return static_cast<int>(direction_); }

  // Where card i is drawn and its turn.
  void CardPlace(int index, float* x, float* y, float* rotation) const;
  void Draw() const;

 private:
  std::uint32_t direction_ = 1;
  bool visible_ = false;
  std::uint16_t count_ = 0;
  std::uint8_t cards_[kMaxCards] = {};
  int x_ = 0, y_ = 0;
};

// One discarded card on the table.
struct tagDiscardRecord {
  std::uint8_t cbCard = 0;
  std::uint16_t wChair = 0xFFFF;
  bool bPlaced = false;  // false: its chair had no seat, it is not drawn
  int x = 0, y = 0;
  float fRotation = 0;
};

// The discards of the hand, in order, each lying in its seat's row.
class CDiscardArea {
 public:
  static constexpr float kScale = 0.35f;
  static constexpr int kWideShift = 122;

  // `viewChair` 0 top, 1 right, 2 bottom, 3 left; another value keeps the
  // card without a place.
  void AddDiscard(std::uint8_t card, std::uint16_t chair, std::uint16_t viewChair);
  void Clear();
  void SetWide(bool wide) { wide_ = wide; }
  bool Wide() const { return wide_; }
  const std::vector<tagDiscardRecord>& Records() const { return records_; }
  void Draw() const;

 private:
  std::vector<tagDiscardRecord> records_;
  std::uint32_t placed_[4] = {};
  bool wide_ = false;
};

// The card that follows the mouse while the player drags it from a column.
class CDraggedCard {
 public:
  static constexpr DWORD kColour = 0x66FFFFFF;

  void Start(float x, float y, float rotation, std::uint8_t card, int sourceColumn);
  void Cancel();
  void Clear();
  void MoveBy(float dx, float dy) {
    x_ += dx;
    y_ += dy;
  }
  void Draw() const;
  bool Active() const { return active_; }
  std::uint8_t Card() const { return card_; }
  int Source() const { return source_; }
  float X() const { return x_; }
  float Y() const { return y_; }

 private:
  std::uint8_t card_ = 0;
  float rotation_ = 0;
  int source_ = -1;  // the column it came from, -1 none
  bool active_ = false;
  float x_ = 0, y_ = 0;
};

// The scores of the hands played at this table, per seat, on a panel that
// slides in from the left edge.
class CRecordPanel {
 public:
  static constexpr float kHidden = -191.0f;

  void Load(hge::CHgeResourceManager* manager);
  void AddResult(std::uint16_t viewChair, long long score);
  void SetEntry(std::uint16_t viewChair, long long last, long long total);
  // `names` per view chair (GBK), null where no user sits.
  void Draw(hge::CHgeGlyphFont* font, const char* const names[4]);

  float Offset() const { return x_; }
  void AddOffset(float dx) { x_ += dx; }
  bool Shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  long long Last(int viewChair) const { return last_[viewChair & 3]; }
  long long Total(int viewChair) const { return total_[viewChair & 3]; }

 private:
  hge::CHgeSpriteObject back_;
  float x_ = kHidden, y_ = 84.0f;
  long long last_[4] = {};
  long long total_[4] = {};
  bool shown_ = false;
};

// A name cut for the table: at most 7 bytes whole, else 7 bytes (on a
// character boundary) and "...".
std::string ShortName(const char* gbkName, std::size_t fieldSize);

}  // namespace pallowe
