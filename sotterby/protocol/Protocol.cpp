/*
 * Turns received bytes into checked records and table state into requests. The readers pick a
 * record type by sub-command or status, test its size, then its content through the matching
 * IsValidRecord, and hand it out in a variant. Handlers may therefore index by chair, ball or
 * target without testing again, except for fields whose check depends on another field. In the
 * other direction, the table's state after a shot is copied into a result record and the builders
 * pair each record with its sub-command.
 */
#include "sotterby/protocol/Protocol.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sotterby {

namespace {

// Both ends are included; NaN and the infinities fail.
bool InRange(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

bool AreBallPositions(const tagBallEntry (&balls)[kTableBalls]) {
  return std::all_of(std::begin(balls), std::end(balls),
                     [](const tagBallEntry& ball) { return IsBallPosition(ball.dPosX, ball.dPosY); });
}

// Points whose absolute value is shown and added; the lowest i32 has none.
bool HasAbsoluteValue(std::int32_t points) { return points != std::numeric_limits<std::int32_t>::min(); }

// For messages that consist of their sub-command alone: a single payload byte makes them BadSize,
// and `out` keeps its old value.
template <class T>
ReadResult TakeEmpty(std::size_t size, ServerRecord& out) {
  if (size != 0) return ReadResult::BadSize;
  out = T{};
  return ReadResult::Ok;
}

// The cue-ball placement is read from its first 377 bytes; longer records are taken.
ReadResult TakeCueBallPlaced(const void* data, std::size_t size, ServerRecord& out) {
  tagCueBallPlaced record;
  if (!tc::ReadPrefix(data, size, record)) return ReadResult::BadSize;
  if (!IsValidRecord(record)) return ReadResult::BadContent;
  // Assigned only after both checks, so a refused record never reaches the caller.
  out = record;
  return ReadResult::Ok;
}

// Entries beyond kTableBalls are dropped, which keeps the copy inside the fixed array and the
// count in step with it.
tagBallPlacement MakePlacement(std::span<const tagBallEntry> balls) {
  tagBallPlacement placement{};
  placement.cbCount = static_cast<std::uint8_t>(std::min<std::size_t>(balls.size(), kTableBalls));
  std::copy_n(balls.begin(), placement.cbCount, placement.Entries);
  return placement;
}

}  // namespace

bool IsBallPosition(double x, double y) {
  return InRange(x, -MAX_COORDINATE, MAX_COORDINATE) && InRange(y, -MAX_COORDINATE, MAX_COORDINATE);
}

bool IsLuckyPocket(std::uint8_t pocket) { return pocket < kPocketCount || pocket == kNoLuckyPocket; }

// Widened to 64 bits before std::abs, because the lowest 32-bit value has no positive counterpart
// in 32 bits.
bool IsValidRecord(const tagAimRecord& r) {
  return std::abs(std::int64_t{r.nDx}) <= MAX_VIEW_OFFSET && std::abs(std::int64_t{r.nDy}) <= MAX_VIEW_OFFSET &&
         InRange(r.dPowerSwing, MIN_POWER_SWING, MAX_POWER_SWING);
}

bool IsValidRecord(const tagShotRecord& r) {
  return r.nPower >= 0 && r.nPower <= MAX_POWER && InRange(r.dSpinSide, -1, 1) && InRange(r.dSpinFollow, -1, 1) &&
         InRange(r.dStrength, 0, 1) && InRange(r.dElevation, 0, MAX_ELEVATION);
}

// The lucky pocket is checked only when points are scored. With zero or negative points it may
// hold any byte, so readers must test nPoints before using it.
bool IsValidRecord(const tagShotOutcome& r) {
  return HasAbsoluteValue(r.nPoints) && IsValidChair(r.cbChair) && IsTargetValue(r.cbTargetValue) &&
         AreBallPositions(r.Balls) && (r.nPoints <= 0 || IsLuckyPocket(r.cbLuckyPocket));
}

bool IsValidRecord(const tagCueBallPotted& r) { return HasAbsoluteValue(r.nPoints); }

bool IsValidRecord(const tagCueBallPlaced& r) {
  return IsValidChair(r.cbChair) && IsTargetValue(r.cbTargetValue) && AreBallPositions(r.Balls);
}

// The count is tested first because it bounds the walk over the indices. Indices past the count
// are not looked at, and a count of zero is valid.
bool IsValidRecord(const tagFoulBalls& r) {
  if (r.cbCount > MAX_FOUL_BALLS) return false;
  return std::all_of(r.cbBallIndex, r.cbBallIndex + r.cbCount, [](std::uint8_t index) { return index < kTableBalls; });
}

// For other reasons cbBlackChair may hold anything and must not be used as an index.
bool IsValidRecord(const tagGameEnd& r) { return r.cbReason != END_LAST_BLACK || IsValidChair(r.cbBlackChair); }

bool IsValidRecord(const tagGameStart& r) { return IsValidChair(r.cbFirstChair); }

// Positions of balls off the table are not checked, so test cbOnTable before using one.
bool IsValidRecord(const tagScenePlay& r) {
  if (!IsTargetValue(r.cbTargetValue) || !IsValidChair(r.cbChair) || !IsLuckyPocket(r.cbLuckyPocket)) return false;
  for (int ball = 0; ball < kTableBalls; ++ball)
    if (r.cbOnTable[ball] != 0 && !IsBallPosition(r.Balls[ball].dPosX, r.Balls[ball].dPosY)) return false;
  return true;
}

// An unlisted sub-command is Ignored rather than an error, and `out` is left alone. A new message
// needs its case here and an IsValidRecord overload if it carries data.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_AIM: return TakeRecord<tagAimRecord>(data, size, out);
    case SC_SHOT: return TakeRecord<tagShotRecord>(data, size, out);
    case SC_SHOT_OUTCOME: return TakeRecord<tagShotOutcome>(data, size, out);
    case SC_CUE_BALL_POTTED: return TakeRecord<tagCueBallPotted>(data, size, out);
    case SC_CUE_BALL_PLACED: return TakeCueBallPlaced(data, size, out);
    case SC_FOUL_BALLS: return TakeRecord<tagFoulBalls>(data, size, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, out);
    case SC_DRAW_OFFER: return TakeEmpty<tagDrawOffer>(size, out);
    case SC_DRAW_REFUSED: return TakeEmpty<tagDrawRefused>(size, out);
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, out);
    default: return ReadResult::Ignored;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    // The free scene is accepted whatever its data and size, since nothing is read from it.
    case GS_FREE: out = tagSceneFree{}; return ReadResult::Ok;
    case GS_PLAYING: return TakeRecord<tagScenePlay>(data, size, out);
    default: return ReadResult::Ignored;
  }
}

void StartShot(CBallTable& table, const tagShotRecord& shot) {
  table.StartShot(shot.nAimX, shot.nAimY, shot.nPower * shot.dStrength * 0.08 + 0.3, shot.dSpinFollow,
                  shot.dSpinSide, shot.dElevation);
}

tagShotResult ShotResultOf(const CBallTable& table) {
  tagShotResult r{};
  // Index 0 is the cue ball itself, so it and anything outside the table's balls become
  // NO_FIRST_HIT.
  r.cbFirstHit = table.m_nFirstHit >= 1 && table.m_nFirstHit < kTableBalls
                     ? static_cast<std::uint8_t>(table.m_nFirstHit)
                     : NO_FIRST_HIT;
  // Clamped so that the reversed index below can neither go under zero nor past the rail, whatever
  // the counters hold.
  const int railCount = std::clamp(table.m_PottedRail.nCount, 0, kTableBalls);
  const int potted = std::clamp(table.m_nPottedInShot, 0, railCount);
  r.cbPottedCount = static_cast<std::uint8_t>(potted);
  // Reads back from the rail's end: with five balls on the rail and two potted in this shot,
  // entries 4 and 3 are copied, in that order.
  for (int k = 0; k < potted; ++k) r.cbPotted[k] = table.m_PottedRail.cbBall[railCount - 1 - k];
  for (int i = 0; i < kTableBalls; ++i) {
    r.cbOnTable[i] = table.m_Balls[i].bOnTable ? 1 : 0;
    r.dPosX[i] = table.m_Balls[i].dPosX;
    r.dPosY[i] = table.m_Balls[i].dPosY;
  }
  r.cbLuckyHit = table.m_nLuckyHit != 0 ? 1 : 0;
  return r;
}

// Finds the lowest-numbered colour that is down but still needed, or -1. With target 4, a potted
// colour of value 5 is due and one of value 4 stays down; TARGET_ANY_COLOUR brings back every
// colour, one per call. The caller must re-spot the ball before asking again, or gets the same
// index.
int ColourDueBack(const CBallTable& table, std::uint8_t target) {
  for (int k = 0; k < kTableBalls; ++k) {
    const tagBall& ball = table.m_Balls[k];
    if (!ball.bOnTable && ball.cbBallValue > BALL_RED && (ball.cbBallValue > target || target == TARGET_ANY_COLOUR))
      return k;
  }
  return -1;
}

Request BuildAim(std::int32_t dx, std::int32_t dy, double powerSwing) {
  return MakeRequest(CS_AIM, tagAimRecord{dx, dy, powerSwing});
}

Request BuildShot(const tagShotRecord& shot) { return MakeRequest(CS_SHOT, shot); }

// Sent as a placement with a single entry, the same record layout that re-spotting uses.
Request BuildPlaceCueBall(double x, double y) {
  const tagBallEntry cue{x, y, BALL_CUE};
  return MakeRequest(CS_PLACE_CUE_BALL, MakePlacement(std::span(&cue, 1)));
}

Request BuildShotResult(const tagShotResult& result) { return MakeRequest(CS_SHOT_RESULT, result); }

Request BuildRespotBalls(std::span<const tagBallEntry> balls) {
  return MakeRequest(CS_RESPOT_BALLS, MakePlacement(balls));
}

Request BuildGiveUp() { return MakeRequest(CS_GIVE_UP); }
Request BuildOfferDraw() { return MakeRequest(CS_OFFER_DRAW); }
Request BuildLetPlay() { return MakeRequest(CS_LET_PLAY); }
Request BuildAcceptDraw() { return MakeRequest(CS_ACCEPT_DRAW); }
Request BuildRefuseDraw() { return MakeRequest(CS_REFUSE_DRAW); }

}  // namespace sotterby
