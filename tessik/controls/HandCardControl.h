// The player's own hand: up to 21 cards in columns of one value, three or
// four identical cards locked in a column of their own. The player hovers a
// card and plays it with the left button, and drags cards between columns
// with the right button; rearranging is local. Positions are 16-bit codes:
// column in the high byte, row (card place from the bottom card, 0) in the
// low byte; NO_POSITION for none, NEW_COLUMN left of the hand.
#pragma once

#include <array>
#include <cstdint>

#include "tessik/controls/CardStrip.h"

namespace tessik {

inline constexpr std::uint16_t NO_POSITION = 0xFFFF;
inline constexpr std::uint16_t NEW_COLUMN = 0xFEFE;

struct tagHandColumn {
  std::uint8_t cbCount = 0;
  std::uint8_t cbCards[4] = {0xFF, 0xFF, 0xFF, 0xFF};  // index 0 the bottom card, drawn in front
  std::uint8_t cbMarker = 0;                            // set over a locked column
};

class CHandCardControl {
 public:
  static constexpr int MAX_COLUMNS = 20;
  static constexpr int MAX_CARDS = 21;
  static constexpr float WIDTH = 735;   // 21 places of 35 px
  static constexpr float HEIGHT = 232;  // three 35-px steps and one card

  CHandCardControl();
  virtual ~CHandCardControl() = default;

  // Replaces the hand and arranges it: false above 21 cards, for a byte that
  // is no card and for more than four of a kind, keeping the old hand.
  bool SetHandCards(const std::uint8_t* cards, std::uint16_t count);
  // The card bytes as last given; 0 when the buffer is too small.
  std::uint16_t GetHandCards(std::uint8_t* out, std::uint16_t size) const;
  // The card under the mouse while active; 0 over an empty place.
  std::uint8_t GetHoverCard() const;
  std::uint16_t GetHoverPos() const { return hover_; }

  // Anchor and alignment (0 left/top, 1 centre, 2 right/bottom).
  void SetBenchmarkPos(float x, float y, int xAlign, int yAlign);
  std::uint16_t HitTest(float x, float y);
  void UpdateHover(float x, float y);
  void OnMouseMove(float x, float y);
  void SetDragState(bool pressed, float x, float y);
  bool MoveCard(std::uint16_t from, std::uint16_t to);
  bool MoveCardToNewColumn(std::uint16_t from);
  bool RemoveCard(std::uint16_t position);
  bool RemoveCards(const std::uint8_t* cards, std::uint16_t count);
  void Draw();

  // index 0 the sprite drawn, 1 the second one the scene hands over.
  void SetCardSprite(int index, hge::CHgeSprite* sprite);
  void SetActive(bool active) { active_ = active ? 1 : 0; }
  void SetShow(bool show) { show_ = show ? 1 : 0; }
  bool IsActive() const { return active_ != 0; }
  bool IsShown() const { return show_ != 0; }

  const tagHandColumn& GetColumn(int index) const { return columns_[index]; }
  int GetUsedColumnCount() const;
  std::uint16_t GetCardCount() const { return cardCount_; }
  float GetLeft() const { return left_; }
  float GetTop() const { return top_; }
  bool IsDragging() const { return dragging_ != 0; }
  std::uint16_t GetDragSource() const { return dragSource_; }

 private:
  struct CardEntry {
    std::uint8_t zero = 0, one = 1, card = 0;
  };
  static bool IsLocked(const tagHandColumn& column);
  static bool HoldsCard(std::uint8_t place) { return place != 0 && place != 0xFF; }
  // Takes the card at (column, row) out of its column; the rest close up.
  std::uint8_t TakeOut(int column, int row, std::uint8_t emptyByte);
  void CompactColumns();
  void ClearMarkers();

  std::uint8_t active_ = 0;
  std::uint8_t show_ = 0;
  float outsideX_ = 0, outsideY_ = 0;
  float left_ = 0, top_ = 0;
  float anchorX_ = 0, anchorY_ = 0;
  std::int32_t xAlign_ = 1, yAlign_ = 0;
  std::array<tagHandColumn, MAX_COLUMNS> columns_{};
  std::uint16_t hover_ = NO_POSITION;
  CardEntry list_[MAX_CARDS];
  std::uint16_t cardCount_ = 0;
  std::uint8_t dragging_ = 0;
  std::uint16_t dragSource_ = NO_POSITION;
  float cursorX_ = 0, cursorY_ = 0;
  std::int32_t columnCount_ = 0;
  CCardStrip strips_[2] = {CCardStrip(35, 127, false), CCardStrip(35, 127, false)};
};

}  // namespace tessik
