/*
 * Turns script steps into the text lines of a demo table by playing them on one ball model. A shot
 * step checks its arguments, runs the physics until the balls rest, and writes the shot and its
 * result. An outcome step records the balls where the earlier steps left them and may put a colour
 * back. Both change the same table, so the order of steps in the script decides every later
 * position.
 */
#include "sotterby/demo/ShotSteps.h"

#include <cmath>
#include <memory>
#include <string>

#include "sotterby/protocol/Protocol.h"

namespace sotterby {

namespace {

using tablescript::Args;
using tablescript::Error;
using tablescript::Hex;

// A shot comes to rest well within this; a model that never rests is a fault.
constexpr int kMostTicks = 100000;

std::string Line(const char* kind, std::uint16_t sub, const std::string& hex) {
  return std::string(kind) + " " + std::to_string(sub) + " " + hex;
}

std::string Expect(const Request& request) {
  return Line("expect", request.wSubCmd, Hex(request.cbData.data(), request.cbData.size()));
}

double One(const Args& args, const char* key, double fallback) { return args.Numbers(key, 1, {fallback})[0]; }

// NaN fails the comparison with its own truncation and infinity fails the range test, so both are
// refused before the cast. 12.5 is refused too, since it truncates to 12.
std::int32_t Whole(double value, const char* what) {
  if (value != std::trunc(value) || std::abs(value) > MAX_COORDINATE)
    throw Error(std::string(what) + " is no whole number of table units within " +
                std::to_string(static_cast<int>(MAX_COORDINATE)));
  return static_cast<std::int32_t>(value);
}

std::vector<std::string> Shot(CSnookerTable& table, const Args& args) {
  const std::string by = args.Text("by");
  if (by != "me" && by != "other") throw Error("by=" + by + ": me or other");
  tagShotRecord r{};
  r.nPower = static_cast<std::int32_t>(args.Integer("power", 0, MAX_POWER));
  const std::vector<double> aim = args.Numbers("aim", 2);
  r.nAimX = Whole(aim[0], "aim x");
  r.nAimY = Whole(aim[1], "aim y");
  const std::vector<double> spin = args.Numbers("spin", 2, {0, 0});
  r.dSpinSide = spin[0];
  r.dSpinFollow = spin[1];
  r.dStrength = One(args, "strength", 0.9);
  r.dElevation = One(args, "elevation", 0);
  const long within = args.Integer("within", 1, 600000, 30000);
  // Checked before the table is touched, so a refused shot leaves the balls as they were.
  if (!IsValidRecord(r)) throw Error("spins are -1 to 1, strength 0 to 1, elevation 0 to 90");

  StartShot(table, r);
  int ticks = 0;
  while (table.m_bMoving) {
    if (++ticks > kMostTicks) throw Error("the balls do not come to rest");
    table.StepPhysics();
  }
  // Take the result before the lucky hit is cleared below, because the result record reports it.
  const tagShotResult result = ShotResultOf(table);
  // What the client clears once it has reported the shot.
  table.m_nLuckyHit = 0;
  table.m_cbLuckyPocket = kNoLuckyPocket;
  const Request shot = BuildShot(r);
  // Both forms carry the same record bytes; only the line's kind and sub-command differ between
  // the player's own shot and the other's.
  return {by == "me" ? Expect(shot) : Line("message", SC_SHOT, Hex(shot.cbData.data(), shot.cbData.size())),
          Expect(BuildShotResult(result)) + " within " + std::to_string(within)};
}

std::vector<std::string> Outcome(CSnookerTable& table, const Args& args) {
  tagShotOutcome r{};
  r.nPoints = static_cast<std::int32_t>(args.Integer("points", -1000, 1000));
  r.cbChair = static_cast<std::uint8_t>(args.Integer("chair", 0, GAME_PLAYER - 1));
  r.cbTargetValue = static_cast<std::uint8_t>(args.Integer("target", 0, TARGET_ANY_COLOUR));
  r.cbLuckyPocket = static_cast<std::uint8_t>(args.Integer("lucky", 0, 255, kNoLuckyPocket));
  r.cbLuckyKept = static_cast<std::uint8_t>(args.Integer("kept", 0, 255, 0));
  r.cbLuckyBonus = static_cast<std::uint8_t>(args.Integer("bonus", 0, 1, 0));
  // Takes every ball, also those off the table, with its index as the entry's number.
  for (int k = 0; k < kTableBalls; ++k)
    r.Balls[k] = {table.m_Balls[k].dPosX, table.m_Balls[k].dPosY, static_cast<std::uint8_t>(k)};
  if (!IsValidRecord(r)) throw Error("lucky=" + std::to_string(r.cbLuckyPocket) + ": a pocket 0 to 5 or 250");
  std::vector<std::string> lines{Line("message", SC_SHOT_OUTCOME, Hex(r))};

  // The client takes the record as it does; with the cue ball down it
  // takes nothing else.
  table.m_cbLuckyPocket = kNoLuckyPocket;
  if (!table.m_Balls[0].bOnTable) return lines;
  const int due = ColourDueBack(table, r.cbTargetValue);
  if (due >= 0) {
    // Re-spot first, then read the position: the expected request must hold the ball's new place,
    // not where it was potted.
    table.RespotColour(due);
    const tagBall& ball = table.m_Balls[due];
    const tagBallEntry entry{ball.dPosX, ball.dPosY, static_cast<std::uint8_t>(due)};
    lines.push_back(Expect(BuildRespotBalls({&entry, 1})));
  } else if (r.nPoints > 0) {
    // The lucky pocket is kept only for a scoring outcome with no colour due back; otherwise it
    // stays at kNoLuckyPocket.
    table.m_cbLuckyPocket = r.cbLuckyPocket;
  }
  return lines;
}

}  // namespace

void AddShotSteps(tablescript::Writer& writer) {
  // Both steps share ownership of the table, so it outlives this function for as long as either
  // step is kept. Each call starts a separate game.
  auto table = std::make_shared<CSnookerTable>();
  writer.AddStep("shot", [table](const Args& args) { return Shot(*table, args); });
  writer.AddStep("outcome", [table](const Args& args) { return Outcome(*table, args); });
}

}  // namespace sotterby
