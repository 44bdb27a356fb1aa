// The snooker table model: 22 balls, cushions, the jaws of the middle
// pockets, six pockets, the rail that shows potted balls and a message that
// floats up the table. Advanced in fixed ticks by the game dialog; no
// allocation after construction.
#pragma once

#include <cstdint>

#include "sotterby/rules/Ball.h"

namespace sotterby {

constexpr int kTableBalls = 22;
constexpr int kPocketCount = 6;
constexpr uint8_t kNoLuckyPocket = 250;
constexpr int kMessageBytes = 100;
constexpr int kRailStartPos = 14;

// Potted balls in the order they went down, oldest first.
struct tagPottedRail {
  uint8_t cbAnimating = 0;
  int32_t nRailEnd = 0;     // set by the painter: rail picture width - 10
  int32_t nCount = 0;       // at most kTableBalls
  int32_t nPos[kTableBalls] = {};
  uint8_t cbBall[kTableBalls] = {};  // index into the table's balls
  double dDisplayScale = 1.0;        // set by the painter

  friend bool operator==(const tagPottedRail&, const tagPottedRail&) = default;
};

class CBallTable {
 public:
  CBallTable();
  virtual ~CBallTable() = default;

  virtual void ResetBalls() = 0;

  void StartShot(int aimX, int aimY, double speed, double spinFollow, double spinSide, double elevation);
  void StepPhysics();
  bool CollideBalls(int a, int b);
  bool HitCushion(int index);
  bool CheckPockets();
  bool IsValidCuePlacement(double x, double y, bool inD) const;

  bool AddPottedBall(tagBall& ball);
  void RemovePottedBall(uint8_t value);
  // Takes a potted colour (index 16 to 21) off the rail and puts it on its
  // spot, or on the nearest free place left of it.
  void RespotColour(int index);
  bool AnimatePottedRail();
  const tagBall& GetRailBall(int entry) const { return m_Balls[m_PottedRail.cbBall[entry]]; }

  // `text` is GBK; at most 100 bytes are kept, cut on a character boundary.
  void ShowTableMessage(const char* text, int speed, int startPos, bool force);

  // Read by the dialog and the painter.
  bool m_bMoving = true;
  int32_t m_nWidth = 719;
  int32_t m_nHeight = 352;
  int32_t m_nBallCount = kTableBalls;
  int32_t m_nPottedInShot = 0;
  int32_t m_nFirstHit = -1;
  tagBall m_Balls[kTableBalls];
  tagPottedRail m_PottedRail;
  int32_t m_nPockets[kPocketCount][2] = {};
  uint8_t m_cbPottedThisTick = 0;
  uint8_t m_cbBallContact = 0;
  uint8_t m_cbCushionContact = 0;
  int32_t m_nLuckyHit = 0;
  uint8_t m_cbLuckyPocket = kNoLuckyPocket;
  int32_t m_nMessagePos = 0;
  int32_t m_nMessageSpeed = 0;
  char m_szMessage[kMessageBytes + 1] = {};

  // Same balls, rail, pockets, flags and message.
  friend bool operator==(const CBallTable&, const CBallTable&) = default;

 protected:
  void SetPockets();
  int BallsInUse() const;
  bool IsInPocket(double x, double y, int pocket) const;

 private:
  // The contacts, cushions and pockets after the balls moved `part` of a
  // tick; the tests look that far ahead.
  void MeetInPart(double part);
  bool Collide(int a, int b, double part);
};

// Spots of the start layout; a potted colour comes back to its spot.
extern const double kStartSpots[kTableBalls][2];

class CSnookerTable : public CBallTable {
 public:
  CSnookerTable() { ResetBalls(); }
  void ResetBalls() override;
  friend bool operator==(const CSnookerTable&, const CSnookerTable&) = default;
};

}  // namespace sotterby
