/*
 * Checks the byte layout and the limits of the game's messages in both directions. Server messages
 * and scenes are written byte by byte at fixed offsets, read into a variant, and compared field by
 * field. Requests go the other way: they are built from values and compared with bytes laid out by
 * hand. The variant's index 0 means that nothing was read, and refused or ignored input must leave
 * it there. The last test fills a table and checks the shot result and the returning colour taken
 * from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/testing/ReadExpectations.h"
#include "sotterby/protocol/Protocol.h"

namespace sotterby {
namespace {

using Bytes = std::vector<std::uint8_t>;
// NaN compares false with every number, so a check written as "below the minimum or above the
// maximum" would let it through. The records below therefore try it in several fields.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Records with sotterby's ball entries: 17 bytes each, x and y first.
struct Record : tctest::RecordWriter<Record> {
  using RecordWriter::RecordWriter;
  // Ball entry k of the entry table at `offset`.
  Record& Ball(std::size_t offset, int k, double x, double y) { return F64(offset + 17 * k, x).F64(offset + 17 * k + 8, y); }
};

// Lets the tests pass a whole byte vector where ReadServerMessage takes a pointer and a size.
constexpr tctest::Reader<ReadServerMessage> Read;

TEST(SotterbyProtocol, MessageSizes) {
  // Zeroes: chair 0, balls at (0, 0).
  using Zeroes = tctest::Record;
  // The sizes follow from packed fields. A ball table is 22 entries of 17 bytes, 374 in all, so an
  // outcome is 6 + 374 + 3 = 383 and a placed cue ball 3 + 374 = 377. A shot is three 4-byte
  // integers and four doubles, 44.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_AIM, Zeroes(16)},
      {SC_SHOT, Zeroes(44)},
      {SC_SHOT_OUTCOME, Zeroes(383)},
      {SC_CUE_BALL_POTTED, Zeroes(5)},
      {SC_CUE_BALL_PLACED, Zeroes(377), true},
      {SC_FOUL_BALLS, Zeroes(27)},
      {SC_GAME_END, Zeroes(11)},
      {SC_GAME_START, Zeroes(2)},
  });
  // The draw messages carry nothing.
  for (std::uint16_t sub : {SC_DRAW_OFFER, SC_DRAW_REFUSED}) {
    ServerRecord out;
    EXPECT_EQ(Read(sub, Bytes{}, out), ReadResult::Ok) << sub;
    // Even an empty message must select an alternative of its own, or the caller could not tell a
    // draw offer from nothing.
    EXPECT_NE(out.index(), 0u);
    ServerRecord untouched;
    EXPECT_EQ(Read(sub, Bytes(1, 0), untouched), ReadResult::BadSize) << sub;
    EXPECT_EQ(untouched.index(), 0u);
  }
  // Unknown sub-commands, the client-only numbers among them, are accepted and not read.
  for (std::uint16_t sub : {0, 55, 62, 99, 101}) {
    ServerRecord out;
    EXPECT_EQ(Read(sub, Bytes(3, 0xEE), out), ReadResult::Ignored) << sub;
    EXPECT_EQ(out.index(), 0u);
  }
  ServerRecord out;
  // The size is right for this message, but a null pointer is refused before anything is read
  // through it.
  EXPECT_EQ(ReadServerMessage(SC_GAME_START, nullptr, 2, out), ReadResult::BadSize);
}

TEST(SotterbyProtocol, ShotMessagesDecode) {
  ServerRecord out;
  Record shot(44);
  shot.I32(0, 85).I32(4, -12).I32(8, 300).F64(12, -0.5).F64(20, 0.25).F64(28, 0.9).F64(36, 45);
  ASSERT_EQ(Read(SC_SHOT, shot.bytes, out), ReadResult::Ok);
  const auto s = std::get<tagShotRecord>(out);
  // The unary plus makes a copy. The records are packed, and EXPECT_EQ takes its arguments by
  // reference, which cannot bind to a packed field wider than one byte.
  EXPECT_EQ(+s.nPower, 85);
  EXPECT_EQ(+s.nAimX, -12);
  EXPECT_EQ(+s.nAimY, 300);
  EXPECT_EQ(+s.dSpinSide, -0.5);
  EXPECT_EQ(+s.dSpinFollow, 0.25);
  EXPECT_EQ(+s.dStrength, 0.9);
  EXPECT_EQ(+s.dElevation, 45);

  ASSERT_EQ(Read(SC_AIM, Record(16).I32(0, -200).I32(4, 150).F64(8, 117.5).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagAimRecord>(out).nDx, -200);
  EXPECT_EQ(+std::get<tagAimRecord>(out).nDy, 150);
  EXPECT_EQ(+std::get<tagAimRecord>(out).dPowerSwing, 117.5);

  Record outcome(383);
  // The ball table begins at offset 6, after the points, the chair and the target.
  outcome.I32(0, 12).U8(4, 1).U8(5, TARGET_ANY_COLOUR).Ball(6, 0, 100.5, 200.25).Ball(6, 21, 654, 176);
  // 6 + 17 * 21 + 16 = 379 is the index byte of the last ball. The three lucky-star bytes follow
  // it directly, so an entry of the wrong size would shift them.
  outcome.U8(6 + 17 * 21 + 16, 0xAA).U8(380, 3).U8(381, 9).U8(382, 1);
  ASSERT_EQ(Read(SC_SHOT_OUTCOME, outcome.bytes, out), ReadResult::Ok);
  // This refers into out, so it is valid only until the next Read replaces the value.
  const auto& o = std::get<tagShotOutcome>(out);
  EXPECT_EQ(+o.nPoints, 12);
  EXPECT_EQ(o.cbChair, 1);
  EXPECT_EQ(o.cbTargetValue, TARGET_ANY_COLOUR);
  EXPECT_EQ(+o.Balls[0].dPosX, 100.5);
  EXPECT_EQ(+o.Balls[0].dPosY, 200.25);
  EXPECT_EQ(+o.Balls[21].dPosX, 654);
  EXPECT_EQ(o.Balls[21].cbBallIndex, 0xAA);
  EXPECT_EQ(o.cbLuckyPocket, 3);
  EXPECT_EQ(o.cbLuckyKept, 9);
  EXPECT_EQ(o.cbLuckyBonus, 1);

  Record placed(377);
  // The ball table begins at offset 3 here. Byte 1 is filled with 0x77 and the record is still
  // accepted, so its value is not checked.
  placed.U8(0, 1).U8(1, 0x77).U8(2, TARGET_RED).Ball(3, 0, 170, 254).Ball(3, 21, 1, 2);
  ASSERT_EQ(Read(SC_CUE_BALL_PLACED, placed.bytes, out), ReadResult::Ok);
  const auto& p = std::get<tagCueBallPlaced>(out);
  EXPECT_EQ(p.cbChair, 1);
  EXPECT_EQ(p.cbTargetValue, TARGET_RED);
  EXPECT_EQ(+p.Balls[0].dPosX, 170);
  EXPECT_EQ(+p.Balls[0].dPosY, 254);
  EXPECT_EQ(+p.Balls[21].dPosY, 2);
}

TEST(SotterbyProtocol, OtherMessagesDecode) {
  ServerRecord out;
  ASSERT_EQ(Read(SC_CUE_BALL_POTTED, Record(5).I32(0, -4).U8(4, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagCueBallPotted>(out).nPoints, -4);
  EXPECT_EQ(std::get<tagCueBallPotted>(out).cbChair, 1);

  Record foul(27);
  // Bytes 1 to 23 are the index slots, of which the count of 3 uses the first three; the 0xFF in
  // slot 23 lies past it and must not matter. Byte 25 is signed: -7 is stored as 249 and must be
  // read back as -7.
  foul.U8(0, 3).U8(1, 0).U8(2, 16).U8(3, 21).U8(23, 0xFF).U8(24, 1).U8(25, static_cast<std::uint8_t>(-7)).U8(26, 1);
  ASSERT_EQ(Read(SC_FOUL_BALLS, foul.bytes, out), ReadResult::Ok);
  const auto& f = std::get<tagFoulBalls>(out);
  EXPECT_EQ(f.cbCount, 3);
  EXPECT_EQ(f.cbBallIndex[1], 16);
  EXPECT_EQ(f.cbBallIndex[2], 21);
  EXPECT_EQ(f.cbAnnounce, 1);
  EXPECT_EQ(f.cPoints, -7);
  EXPECT_EQ(f.cbChair, 1);

  ASSERT_EQ(Read(SC_GAME_END, Record(11).U8(0, END_LAST_BLACK).I32(1, 61).I32(5, -3).U8(9, 1).U8(10, 0).bytes, out),
            ReadResult::Ok);
  const auto& e = std::get<tagGameEnd>(out);
  EXPECT_EQ(e.cbReason, END_LAST_BLACK);
  // The braces copy the score out of the packed record, as the unary plus does elsewhere.
  EXPECT_EQ(std::int32_t{e.nScore[0]}, 61);
  EXPECT_EQ(std::int32_t{e.nScore[1]}, -3);
  EXPECT_EQ(e.cbStartChair, 1);
  EXPECT_EQ(e.cbBlackChair, 0);

  ASSERT_EQ(Read(SC_GAME_START, Bytes{1, 1}, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagGameStart>(out).cbFirstChair, 1);
  EXPECT_EQ(std::get<tagGameStart>(out).cbPractice, 1);
}

TEST(SotterbyProtocol, OutOfRangeContentsAreRefused) {
  // The lowest 32-bit value has no positive counterpart, so negating it, as a foul's points are
  // when they are shown, would overflow.
  constexpr std::int32_t kMinPoints = std::numeric_limits<std::int32_t>::min();
  struct Case { const char* name; std::uint16_t sub; Record record; };
  // The bytes a row does not set stay zero, so the refusal comes from the fields it names. Several
  // rows stand just past a limit: a swing of 121 where 120 is the top, a power of 101 or -1 around
  // 0..100, and ball 22 where 21 is the last.
  const Case cases[] = {
      {"aim dx 40000", SC_AIM, Record(16).I32(0, 40000)},
      {"aim dy lowest", SC_AIM, Record(16).I32(4, kMinPoints)},
      {"swing NaN", SC_AIM, Record(16).F64(8, kNaN)},
      {"swing 121", SC_AIM, Record(16).F64(8, 121)},
      {"power 101", SC_SHOT, Record(44).I32(0, 101)},
      {"power -1", SC_SHOT, Record(44).I32(0, -1)},
      {"side spin 1.5", SC_SHOT, Record(44).F64(12, 1.5)},
      {"follow spin NaN", SC_SHOT, Record(44).F64(20, kNaN)},
      {"strength 2", SC_SHOT, Record(44).F64(28, 2)},
      {"elevation 91", SC_SHOT, Record(44).F64(36, 91)},
      {"outcome chair 2", SC_SHOT_OUTCOME, Record(383).U8(4, 2)},
      {"outcome target 9", SC_SHOT_OUTCOME, Record(383).U8(5, 9)},
      {"outcome points lowest", SC_SHOT_OUTCOME, Record(383).I32(0, kMinPoints)},
      {"lucky pocket 6 when scoring", SC_SHOT_OUTCOME, Record(383).I32(0, 1).U8(380, 6)},
      {"ball x infinite", SC_SHOT_OUTCOME, Record(383).Ball(6, 5, kInf, 0)},
      {"ball y NaN", SC_SHOT_OUTCOME, Record(383).Ball(6, 21, 0, kNaN)},
      {"ball x 1e5", SC_SHOT_OUTCOME, Record(383).Ball(6, 0, 1e5, 0)},
      {"potted points lowest", SC_CUE_BALL_POTTED, Record(5).I32(0, kMinPoints)},
      {"placed chair 2", SC_CUE_BALL_PLACED, Record(377).U8(0, 2)},
      {"placed target 255", SC_CUE_BALL_PLACED, Record(377).U8(2, 255)},
      {"placed cue NaN", SC_CUE_BALL_PLACED, Record(377).Ball(3, 0, kNaN, 0)},
      {"foul count 24", SC_FOUL_BALLS, Record(27).U8(0, 24)},
      {"foul ball 22", SC_FOUL_BALLS, Record(27).U8(0, 2).U8(2, 22)},
      {"last black by chair 2", SC_GAME_END, Record(11).U8(0, END_LAST_BLACK).U8(10, 2)},
      {"first chair 2", SC_GAME_START, Record(2).U8(0, 2)},
  };
  for (const auto& c : cases) {
    // A new variant for each row, so that index 0 afterwards proves this call stored nothing.
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  // What the handler does not read is not checked.
  struct Fine { const char* name; std::uint16_t sub; Record record; };
  // A field is checked only when another field gives it a meaning. The lucky pocket counts only
  // with positive points, the foul slots only up to the count (with a count of 2, byte 3 is the
  // third slot), and the black's chair only when the game ended on the last black.
  const Fine fine[] = {
      {"lucky pocket 6 when not scoring", SC_SHOT_OUTCOME, Record(383).U8(380, 6)},
      {"lucky pocket none when scoring", SC_SHOT_OUTCOME, Record(383).I32(0, 5).U8(380, kNoLuckyPocket)},
      {"foul ball 200 past the count", SC_FOUL_BALLS, Record(27).U8(0, 2).U8(3, 200)},
      {"foul red 5, announced by the handler", SC_FOUL_BALLS, Record(27).U8(0, 1).U8(1, 5)},
      {"give-up end names no black chair", SC_GAME_END, Record(11).U8(0, END_GIVE_UP).U8(10, 0xFF)},
  };
  for (const auto& c : fine) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::Ok) << c.name;
  }
}

TEST(SotterbyProtocol, Scenes) {
  SceneRecord out;
  // A free scene has no contents to read, so a size of 0 and bytes of 0xFF are accepted alike.
  for (std::size_t size : {0, 8, 511}) {
    EXPECT_EQ(ReadScene(GS_FREE, Bytes(size, 0xFF).data(), size, out), ReadResult::Ok);
    EXPECT_TRUE(std::holds_alternative<tagSceneFree>(out));
  }
  SceneRecord ignored;
  EXPECT_EQ(ReadScene(101, Bytes(511, 0).data(), 511, ignored), ReadResult::Ignored);
  EXPECT_EQ(ignored.index(), 0u);

  Record play(511);
  // The 22 on-table flags begin at byte 27, the scores at 49 and 53, and the ball table at 137;
  // 137 + 374 gives the full 511.
  play.U8(0, 3).U8(1, 1).U8(2, kNoLuckyPocket).U8(3, 0xEE).U8(4, 1).U8(27 + 0, 1).U8(27 + 21, 1);
  play.I32(49, 44).I32(53, -8).Ball(137, 0, 170.5, 254).Ball(137, 21, 654, 176).Ball(137, 7, kNaN, kNaN);
  ASSERT_EQ(ReadScene(GS_PLAYING, play.bytes.data(), 511, out), ReadResult::Ok);  // ball 7 is off the table
  const auto& s = std::get<tagScenePlay>(out);
  EXPECT_EQ(s.cbTargetValue, 3);
  EXPECT_EQ(s.cbChair, 1);
  EXPECT_EQ(s.cbLuckyPocket, kNoLuckyPocket);
  EXPECT_EQ(s.cbPlaceCueBall, 1);
  EXPECT_EQ(s.cbOnTable[21], 1);
  EXPECT_EQ(s.cbOnTable[1], 0);
  EXPECT_EQ(std::int32_t{s.nScore[0]}, 44);
  EXPECT_EQ(std::int32_t{s.nScore[1]}, -8);
  EXPECT_EQ(+s.Balls[0].dPosX, 170.5);
  EXPECT_EQ(+s.Balls[21].dPosY, 176);

  // One byte too few and one too many are both refused: the size must match exactly.
  for (std::size_t size : {510, 512}) {
    SceneRecord untouched;
    Bytes bytes = play.bytes;
    bytes.resize(size);
    EXPECT_EQ(ReadScene(GS_PLAYING, bytes.data(), size, untouched), ReadResult::BadSize) << size;
    EXPECT_EQ(untouched.index(), 0u);
  }
  // Each copy starts from the scene accepted above and changes one byte, so that byte alone
  // explains the refusal.
  for (Record bad : {Record(play).U8(0, 9), Record(play).U8(1, 2), Record(play).U8(2, 6),
                     Record(play).U8(27 + 7, 1)}) {  // ball 7 on the table at NaN
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_PLAYING, bad.bytes.data(), 511, untouched), ReadResult::BadContent);
    EXPECT_EQ(untouched.index(), 0u);
  }
}

TEST(SotterbyProtocol, RequestsCarryTheirRecords) {
  const Request aim = BuildAim(-3, 2, 55.5);
  EXPECT_EQ(aim.wSubCmd, CS_AIM);
  EXPECT_EQ(aim.cbData, Record(16).I32(0, -3).I32(4, 2).F64(8, 55.5).bytes);

  // The values stand in the order of the record: power, aim x and y, side spin, follow spin,
  // strength, elevation.
  const Request shot = BuildShot(tagShotRecord{100, 5, 6, 0.5, -1, 0.9, 30});
  EXPECT_EQ(shot.wSubCmd, CS_SHOT);
  EXPECT_EQ(shot.cbData, Record(44).I32(0, 100).I32(4, 5).I32(8, 6).F64(12, 0.5).F64(20, -1).F64(28, 0.9).F64(36, 30).bytes);

  const Request place = BuildPlaceCueBall(170, 254.5);
  EXPECT_EQ(place.wSubCmd, CS_PLACE_CUE_BALL);
  // A placement is a count and a full table of 22 entries, 1 + 374 = 375 bytes, even when only the
  // first is used. The cue ball's index is 0, so its index byte stays zero.
  EXPECT_EQ(place.cbData, Record(375).U8(0, 1).Ball(1, 0, 170, 254.5).bytes);

  const tagBallEntry colours[] = {{140, 252, 16}, {654, 176, 21}};
  const Request respot = BuildRespotBalls(colours);
  EXPECT_EQ(respot.wSubCmd, CS_RESPOT_BALLS);
  // Entry 0 has its index byte at 1 + 16 = 17 and entry 1 at 1 + 17 + 16 = 34.
  EXPECT_EQ(respot.cbData, Record(375).U8(0, 2).Ball(1, 0, 140, 252).U8(17, 16).Ball(1, 1, 654, 176).U8(34, 21).bytes);
  EXPECT_EQ(BuildRespotBalls({}).cbData, Record(375).bytes);  // count 0
  // Thirty entries do not fit in a table of 22, so the count is cut to what the record can hold.
  std::vector<tagBallEntry> many(30, tagBallEntry{1, 1, 1});
  EXPECT_EQ(BuildRespotBalls(many).cbData[0], kTableBalls);

  tagShotResult result{};
  result.cbFirstHit = NO_FIRST_HIT;
  result.cbPottedCount = 1;
  result.cbPotted[0] = 7;
  result.cbLuckyHit = 1;
  result.dPosX[21] = 3.5;
  result.dPosY[0] = -1;
  const Request report = BuildShotResult(result);
  EXPECT_EQ(report.wSubCmd, CS_SHOT_RESULT);
  // After the first hit and the count come 22 potted slots from byte 2, 22 on-table flags from 24
  // and the lucky hit at 46. The x values begin at 47 and the y values at 47 + 8 * 22 = 223, which
  // ends the record at 399.
  EXPECT_EQ(report.cbData, Record(399).U8(0, 255).U8(1, 1).U8(2, 7).U8(46, 1).F64(47 + 8 * 21, 3.5).F64(223, -1).bytes);

  struct Empty { Request request; std::uint16_t sub; };
  for (const auto& e : {Empty{BuildGiveUp(), CS_GIVE_UP}, Empty{BuildOfferDraw(), CS_OFFER_DRAW},
                        Empty{BuildLetPlay(), CS_LET_PLAY}, Empty{BuildAcceptDraw(), CS_ACCEPT_DRAW},
                        Empty{BuildRefuseDraw(), CS_REFUSE_DRAW}}) {
    EXPECT_EQ(e.request.wSubCmd, e.sub);
    EXPECT_TRUE(e.request.cbData.empty());
  }
}

// What a shot did, as the table has it, and the colours that come back.
TEST(SotterbyProtocol, ShotResultAndColourDueBackComeFromTheTable) {
  CSnookerTable table;
  for (int index : {3, 17, 5}) table.AddPottedBall(table.m_Balls[index]);  // the green between two reds
  // Three balls are on the rail but only two fell in this shot, so the result lists 5 and 17 and
  // leaves out 3, potted earlier. The on-table flags still show all three as gone.
  table.m_nPottedInShot = 2;
  table.m_nFirstHit = 19;
  table.m_nLuckyHit = 1;
  // Moved off its starting spot, so that the check below proves positions come from the balls as
  // they lie and not from the starting layout.
  table.m_Balls[21].dPosX = 600.5;
  const tagShotResult r = ShotResultOf(table);
  EXPECT_EQ(r.cbFirstHit, 19);
  EXPECT_EQ(r.cbPottedCount, 2);
  EXPECT_EQ(r.cbPotted[0], 5) << "newest first";
  EXPECT_EQ(r.cbPotted[1], 17);
  EXPECT_EQ(r.cbPotted[2], 0);
  for (int k = 0; k < kTableBalls; ++k) EXPECT_EQ(r.cbOnTable[k], k == 3 || k == 5 || k == 17 ? 0 : 1) << k;
  EXPECT_EQ(r.cbLuckyHit, 1);
  EXPECT_EQ(double{r.dPosX[21]}, 600.5);
  EXPECT_EQ(double{r.dPosY[0]}, kStartSpots[0][1]);
  // None of these can be a ball that was hit: -1 is no hit, 0 is the cue ball itself, and 22 is
  // past the last ball.
  for (int first : {-1, 0, 22}) {
    table.m_nFirstHit = first;
    EXPECT_EQ(ShotResultOf(table).cbFirstHit, NO_FIRST_HIT) << first;
  }
  table.m_nPottedInShot = 5;  // never more than the rail holds
  EXPECT_EQ(ShotResultOf(table).cbPottedCount, 3);

  // The green (3) comes back while reds are the target or any colour is;
  // not once the brown (4) or a later colour is due.
  EXPECT_EQ(ColourDueBack(table, TARGET_RED), 17);
  EXPECT_EQ(ColourDueBack(table, TARGET_ANY_COLOUR), 17);
  EXPECT_EQ(ColourDueBack(table, BALL_BROWN), -1);
  table.AddPottedBall(table.m_Balls[21]);
  // The black is worth more than the brown now due, so it was potted too early and returns, while
  // the green still stays down. Once the black itself is due, it stays down as well.
  EXPECT_EQ(ColourDueBack(table, BALL_BROWN), 21);
  EXPECT_EQ(ColourDueBack(table, BALL_BLACK), -1);
}

}  // namespace
}  // namespace sotterby
