// The cards of Tessik's table that are not in the player's hand: a side
// seat's hand (backs, or faces when revealed), a seat's row of out cards, one
// laid group of three or four cards, and the stock pile. Plain display
// classes: the controller fills them, the layout places them and the scene
// calls Draw every frame. Card bytes are (case << 4) | value, 0 none.
#pragma once

#include <cstdint>

#include "tessik/controls/CardStrip.h"
#include "tessik/rules/GameRules.h"

namespace tessik {

// Cells of the card strips: upright 35 x 127 side by side, lying 127 x 35 stacked.
inline constexpr float CARD_WIDTH = 35;
inline constexpr float CARD_HEIGHT = 127;

class CSideHandControl {
 public:
  enum Mode : std::int32_t { RIGHT_SEAT = 0, LEFT_SEAT = 2 };
  static constexpr int MAX_CARDS = 21;

  CSideHandControl() : strip_(CARD_HEIGHT, CARD_WIDTH, true) {}
  virtual ~CSideHandControl() = default;

  // Backs: false above 21, else every card byte cleared and the faces hidden.
  bool SetCardCount(std::uint16_t count);
  // Faces: false above 21.
  bool SetCardData(const std::uint8_t* cards, std::uint16_t count);
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
    workY_ = y;
  }
  void SetMode(std::int32_t mode) { mode_ = mode; }
  void SetCardSprite(hge::CHgeSprite* sprite) { strip_.SetSprite(sprite); }
  void Draw() const;

  std::uint16_t GetCardCount() const { return count_; }
  bool IsShowingFaces() const { return faces_ != 0; }
  const std::uint8_t* GetCards() const { return cards_; }

 private:
  std::uint16_t count_ = 0;
  std::uint8_t cards_[MAX_CARDS] = {};
  float x_ = 0, y_ = 0;
  float workY_ = 0;  // where drawing starts; y whenever cards are set
  std::int32_t mode_ = RIGHT_SEAT;
  std::uint8_t faces_ = 0;
  CCardStrip strip_;
};

class COutCardQueue {
 public:
  static constexpr int MAX_CARDS = 16;

  COutCardQueue() : strip_(CARD_WIDTH, CARD_HEIGHT, false) {}
  virtual ~COutCardQueue() = default;

  // Appends; with 16 cards held the oldest is dropped first.
  bool AddCard(std::uint8_t card);
  // False above 16; 0 empties the row.
  bool SetCards(const std::uint8_t* cards, std::uint16_t count);
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  // group: the view seat 0, 1 or 2; subMode 0 or 2 (rows of the own seat).
  void SetGroup(std::int32_t group, std::int32_t subMode) {
    group_ = group;
    subMode_ = subMode;
  }
  void SetCardSprite(hge::CHgeSprite* sprite) { strip_.SetSprite(sprite); }
  void Draw() const;

  std::uint16_t GetCount() const { return count_; }
  const std::uint8_t* GetCards() const { return cards_; }

 private:
  std::uint8_t cards_[MAX_CARDS] = {};
  std::uint16_t count_ = 0;
  float x_ = 0, y_ = 0;
  std::int32_t group_ = 0;
  std::int32_t subMode_ = 0;
  CCardStrip strip_;
};

class CWeaveCardControl {
 public:
  CWeaveCardControl() : strip_(CARD_WIDTH, CARD_HEIGHT, false) {}
  virtual ~CWeaveCardControl() = default;

  // Kind 0 empties; chi (2) and dui (8) take three cards, four held (24) and
  // kai (32) four; any other kind is refused and nothing changes.
  bool SetWeave(const tagCardWeave& weave);
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  // The view seat: 0 and 2 draw lying cards, 1 upright ones.
  void SetGroup(std::int32_t group) { group_ = group; }
  // Seats 0 and 2 are given the lying strip, seat 1 the upright one.
  void SetCardSprite(hge::CHgeSprite* sprite, bool lying);
  void Draw() const;

  std::uint16_t GetCardCount() const { return count_; }
  const std::uint8_t* GetCards() const { return cards_; }
  std::uint8_t GetKeyIndex() const { return keyIndex_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }

 private:
  float x_ = 0, y_ = 0;
  std::int32_t group_ = 0;
  std::uint16_t count_ = 0;
  std::uint8_t cards_[4] = {};
  std::uint8_t keyIndex_ = 0xFF;  // position of the claimed card in a chi
  CCardStrip strip_;
};

class CStockPileControl {
 public:
  static constexpr int MAX_CARDS = 20;

  CStockPileControl() : strip_(CARD_WIDTH, CARD_HEIGHT, false) {}
  virtual ~CStockPileControl() = default;

  bool AddCard(std::uint8_t card);
  // Backs: false above 20; the card bytes are kept.
  bool SetCardCount(std::uint16_t count);
  // Faces: false above 20.
  bool SetCardData(const std::uint8_t* cards, std::uint16_t count);
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void SetCardSprite(hge::CHgeSprite* sprite) { strip_.SetSprite(sprite); }
  void Draw() const;

  std::uint16_t GetCardCount() const { return count_; }
  bool IsShowingFaces() const { return faces_ != 0; }

 private:
  std::uint16_t count_ = 0;
  std::uint8_t cards_[MAX_CARDS] = {};
  std::uint8_t faces_ = 0;
  float x_ = 0, y_ = 0;
  CCardStrip strip_;
};

}  // namespace tessik
