// Feeds arbitrary sub-commands, statuses and bytes to the message and scene
// readers; whatever passes is applied to a table the way the handlers do.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sotterby/protocol/Protocol.h"

using namespace sotterby;

namespace {

// Writes to a volatile must be carried out, so the conversions and lookups stored here are not
// optimised away.
volatile int g_sink;

// Indexed directly by the chair bytes of the records, so a chair must have passed the reader's
// check first.
struct Seats {
  std::int32_t score[GAME_PLAYER] = {};
  std::uint8_t target[GAME_PLAYER] = {};
};

// Three physics steps let overlapping or odd positions act on each other before the conversion to
// int, which is undefined for NaN or values beyond int's range.
void PlaceBalls(CSnookerTable& table, const tagBallEntry (&balls)[kTableBalls]) {
  for (int k = 0; k < kTableBalls; ++k) table.m_Balls[k].PlaceBall(balls[k].dPosX, balls[k].dPosY);
  for (int tick = 0; tick < 3; ++tick) table.StepPhysics();
  // The painter draws in whole pixels.
  for (const auto& ball : table.m_Balls) g_sink = static_cast<int>(ball.dPosX) + static_cast<int>(ball.dPosY);
}

// The target picture has nine cells.
void DrawTarget(std::uint8_t value) {
  // TARGET_NONE has no cell and is skipped; any other value is used as an index up to
  // TARGET_ANY_COLOUR.
  static const int kCells[TARGET_ANY_COLOUR + 1] = {};
  if (value != TARGET_NONE) g_sink = kCells[value];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Low byte first: bytes 0x34 0x01 give 0x0134, which is sub-command 0x34, or 52, the shot
  // outcome.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;
  CSnookerTable table;
  Seats seats;

  // Selector below 0x100 is a scene status, else the sub-command minus 0x100.
  if (selector < 0x100) {
    SceneRecord scene;
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* s = std::get_if<tagScenePlay>(&scene)) {
      // Only balls flagged as on the table are placed, since the reader checks positions for those
      // alone.
      for (int k = 0; k < kTableBalls; ++k)
        if (s->cbOnTable[k] != 0) table.m_Balls[k].PlaceBall(s->Balls[k].dPosX, s->Balls[k].dPosY);
      seats.target[s->cbChair] = s->cbTargetValue;
      DrawTarget(s->cbTargetValue);
      table.m_cbLuckyPocket = s->cbLuckyPocket;
      table.StepPhysics();
    }
    return 0;
  }
  ServerRecord message;
  if (ReadServerMessage(static_cast<std::uint16_t>(selector - 0x100), record, length, message) != ReadResult::Ok)
    return 0;
  if (auto* o = std::get_if<tagShotOutcome>(&message)) {
    // The reader refuses the lowest 32-bit value, for which std::abs has no result. The score
    // starts at zero and one record is added per input, so the sum cannot overflow.
    seats.score[o->cbChair] += std::abs(o->nPoints);
    seats.target[o->cbChair] = o->cbTargetValue;
    DrawTarget(o->cbTargetValue);
    if (o->nPoints > 0) table.m_cbLuckyPocket = o->cbLuckyPocket;
    PlaceBalls(table, o->Balls);
  } else if (auto* p = std::get_if<tagCueBallPlaced>(&message)) {
    seats.target[p->cbChair] = p->cbTargetValue;
    PlaceBalls(table, p->Balls);
  } else if (auto* f = std::get_if<tagFoulBalls>(&message)) {
    // The reader has bounded the count and each listed index, so both array accesses stay in
    // range.
    for (std::uint8_t i = 0; i < f->cbCount; ++i) table.RemovePottedBall(table.m_Balls[f->cbBallIndex[i]].cbBallValue);
  } else if (auto* c = std::get_if<tagCueBallPotted>(&message)) {
    g_sink = std::abs(c->nPoints);
  } else if (auto* s = std::get_if<tagShotRecord>(&message)) {
    // Same speed formula and argument order, follow before side, as StartShot in the protocol
    // code.
    table.StartShot(s->nAimX, s->nAimY, s->nPower * s->dStrength * 0.08 + 0.3, s->dSpinFollow, s->dSpinSide,
                    s->dElevation);
    for (int tick = 0; tick < 5; ++tick) table.StepPhysics();
  } else if (auto* a = std::get_if<tagAimRecord>(&message)) {
    g_sink = static_cast<int>(std::trunc(a->dPowerSwing)) + 300 + a->nDx + a->nDy;
  } else if (auto* e = std::get_if<tagGameEnd>(&message)) {
    // The black's chair is checked only for this reason, so it may be used as an index only here.
    if (e->cbReason == END_LAST_BLACK) seats.score[e->cbBlackChair] += 7;
  } else if (auto* g = std::get_if<tagGameStart>(&message)) {
    seats.target[g->cbFirstChair] = TARGET_RED;
  }
  return 0;
}
