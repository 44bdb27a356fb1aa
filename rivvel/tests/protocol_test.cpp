/*
 * Feeds hand-built byte records to the readers for server messages and scenes, then checks both
 * the verdict and the decoded fields. A record starts as zeroes of a given length, gets values
 * written at byte offsets, and goes through Read or ReadScene into a variant. Ok leaves the
 * decoded message there; after a refusal a fresh variant must still be at index 0. The last test
 * goes the other way and compares the bytes that the request builders produce. Offsets are spelled
 * out as numbers instead of being taken from the structs, so a shifted field fails a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/ReadExpectations.h"
#include "rivvel/protocol/Protocol.h"

namespace rivvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// Lets the tests pass a byte vector where ReadServerMessage takes a pointer and a length. The
// function is bound at compile time, as a template argument.
constexpr tctest::Reader<ReadServerMessage> Read;

// The smallest record of each message that passes: zeroes, with a move that
// goes somewhere.
TEST(RivvelProtocol, MessageSizes) {
  // The three board messages end in the same 1600 bytes of line data: 2 colours x 49 cells x 16
  // lines is 1568, plus 2 x 16 line counts. Ahead of it come 14 bytes for a placing, 61 for a
  // capture and 13 for a move, giving 1614, 1661 and 1613. SC_GAME_HISTORY is left to its own test
  // because its length varies with the number of steps.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_GAME_START, Record(4)},
      {SC_PLACE_PIECE, Record(1614)},
      {SC_REGRET_FAILED, Record(1)},
      {SC_REGRET_RESULT, Record(64)},
      {SC_GAME_END, Record(18)},
      {SC_CAPTURE_PIECE, Record(1661)},
      {SC_MOVE_PIECE, Record(1613).U8(2, 3)},  // (0, 0) -> (3, 0)
  });
  // Requests and refusals of any size carry nothing.
  for (std::uint16_t sub : {SC_REGRET_REQUEST, SC_DRAW_REQUEST, SC_DRAW_REFUSED, SC_SWAP_COLOR}) {
    // Neither the length nor the 0xCC filler may affect the result, yet the variant must leave
    // index 0, which is the state that means nothing was decoded.
    for (std::size_t size : {0, 1, 300}) {
      ServerRecord out;
      EXPECT_EQ(Read(sub, Bytes(size, 0xCC), out), ReadResult::Ok) << sub;
      EXPECT_NE(out.index(), 0u);
    }
  }
  for (std::uint16_t sub : {99, 112, 0}) {
    ServerRecord out;
    EXPECT_EQ(Read(sub, Bytes(4, 0), out), ReadResult::Unknown) << sub;
    EXPECT_EQ(out.index(), 0u);
  }
  ServerRecord out;
  // Called without the wrapper, because a byte vector cannot pair a null pointer with a length of
  // 4. The length alone would be right for this message, so BadSize comes from the null.
  EXPECT_EQ(ReadServerMessage(SC_GAME_START, nullptr, 4, out), ReadResult::BadSize);
}

TEST(RivvelProtocol, StepMessagesDecode) {
  ServerRecord out;
  Record place(1614);
  place.U8(0, 5).U8(1, 3).U16(2, 1).U16(4, 0).U16(6, 300).U16(8, 298).U8(10, 4).U8(11, 5).U8(12, 1).U8(13, 1);
  // Line entry [colour][cell][line] sits at colour * 784 + cell * 16 + line, as one colour takes
  // 49 * 16 = 784 bytes. The last entry, [1][48][15], is at 784 + 768 + 15 = 1567, so the counts
  // begin at 1568. Setting first and last entries catches a block that is off by a single byte.
  place.U8(14 + 0, kLineBlocked).U8(14 + 784 + 48 * 16 + 15, kLineAway).U8(14 + 1568, 2).U8(14 + 1568 + 31, 3);
  ASSERT_EQ(Read(SC_PLACE_PIECE, place.bytes, out), ReadResult::Ok);
  const auto& p = std::get<tagPlacePiece>(out);
  EXPECT_EQ(p.cbX, 5);
  EXPECT_EQ(p.cbY, 3);
  // The unary plus here, and the braced std::uint16_t below, hand EXPECT_EQ a temporary value. The
  // macro takes its arguments by reference, and this way no reference binds to the record's own
  // field.
  EXPECT_EQ(+p.wPlaceChair, 1);
  EXPECT_EQ(+p.wNextChair, 0);
  EXPECT_EQ(std::uint16_t{p.wClock[0]}, 300);
  EXPECT_EQ(std::uint16_t{p.wClock[1]}, 298);
  EXPECT_EQ(p.cbLeftCount[1], 5);
  EXPECT_EQ(p.cbPhase, PHASE_MOVING);
  EXPECT_EQ(p.cbMillFlag, 1);
  EXPECT_EQ(p.Lines.cbLineTable[1][48][15], kLineAway);
  EXPECT_EQ(p.Lines.cbLineCount[0][0], 2);
  EXPECT_EQ(p.Lines.cbLineCount[1][15], 3);

  Record capture(1661);
  // The 49 capture marks fill bytes 12 to 60, so the mark of cell 48, the captured point (6, 6),
  // is the last one and the line data starts at 61. Adding 1568 + 16 skips the line table and the
  // first colour's sixteen counts.
  capture.U8(0, 6).U8(1, 6).U16(2, 0).U16(4, 1).U16(6, 12).U16(8, 34).U8(10, 1).U8(11, 0).U8(12 + 48, kCaptureMark);
  capture.U8(61, 1).U8(61 + 1568 + 16, 3);
  ASSERT_EQ(Read(SC_CAPTURE_PIECE, capture.bytes, out), ReadResult::Ok);
  const auto& c = std::get<tagCapturePiece>(out);
  EXPECT_EQ(c.cbX, 6);
  EXPECT_EQ(+c.wCaptureChair, 0);
  EXPECT_EQ(+c.wNextChair, 1);
  EXPECT_EQ(std::uint16_t{c.wClock[1]}, 34);
  EXPECT_EQ(c.cbCapturePending, 1);
  EXPECT_EQ(c.cbCaptureMark[48], kCaptureMark);
  EXPECT_EQ(c.Lines.cbLineTable[0][0][0], 1);
  EXPECT_EQ(c.Lines.cbLineCount[1][0], 3);

  Record move(1613);
  // The next chair comes before the moving chair here, the reverse of a placing, so the two get
  // different values to expose a swap. The 0xEE at byte 8 must not leak into the fields around it,
  // and 13 + 1599 is the last byte of the record.
  move.U8(0, 3).U8(1, 0).U8(2, 3).U8(3, 1).U16(4, 0).U16(6, 1).U8(8, 0xEE).U8(12, 1).U8(13 + 1599, 2);
  ASSERT_EQ(Read(SC_MOVE_PIECE, move.bytes, out), ReadResult::Ok);
  const auto& m = std::get<tagMovePiece>(out);
  EXPECT_EQ(m.cbFromX, 3);
  EXPECT_EQ(m.cbToY, 1);
  EXPECT_EQ(+m.wNextChair, 0);
  EXPECT_EQ(+m.wMoveChair, 1);
  EXPECT_EQ(m.cbMillFlag, 1);
  EXPECT_EQ(m.Lines.cbLineCount[1][15], 2);
}

TEST(RivvelProtocol, OtherMessagesDecode) {
  ServerRecord out;
  ASSERT_EQ(Read(SC_GAME_START, Record(4).U16(0, 600).U16(2, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagGameStart>(out).wTimePerSide, 600);
  EXPECT_EQ(+std::get<tagGameStart>(out).wBlackChair, 1);

  Record regret(64);
  // Marks start at byte 12 as in a capture, so cell 10 is at 22. They end at byte 60, and the
  // remaining three bytes are single-byte fields; the 0xAA in the last one does not make the
  // record fail.
  regret.U16(0, 1).U16(2, 0).U16(4, 3).U16(6, 100).U16(8, 90).U8(10, 2).U8(11, 3).U8(12 + 10, kCaptureMark);
  regret.U8(61, 1).U8(62, 1).U8(63, 0xAA);
  ASSERT_EQ(Read(SC_REGRET_RESULT, regret.bytes, out), ReadResult::Ok);
  const auto& r = std::get<tagRegretResult>(out);
  EXPECT_EQ(+r.wRegretChair, 1);
  EXPECT_EQ(+r.wStepCount, 3);
  EXPECT_EQ(std::uint16_t{r.wClock[1]}, 90);
  EXPECT_EQ(r.cbLeftCount[1], 3);
  EXPECT_EQ(r.cbCaptureMark[10], kCaptureMark);
  EXPECT_EQ(r.cbPhase, 1);
  EXPECT_EQ(r.cbCapturePending, 1);

  Record end(18);
  // Two signed 64-bit scores follow the two-byte chair, at 2 and 10, which makes 18 bytes. The
  // cast stores -40 as its two's complement pattern, and the reader must bring it back as a
  // negative number. INVALID_CHAIR is an accepted winner, while chair 2 is refused further down.
  end.U16(0, INVALID_CHAIR).Put(2, static_cast<std::uint64_t>(-40), 8).Put(10, 40, 8);
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagGameEnd>(out).wWinChair, INVALID_CHAIR);
  EXPECT_EQ(std::int64_t{std::get<tagGameEnd>(out).lScore[0]}, -40);
  EXPECT_EQ(std::int64_t{std::get<tagGameEnd>(out).lScore[1]}, 40);

  ASSERT_EQ(Read(SC_REGRET_FAILED, Bytes{REGRET_REFUSED}, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagRegretFailed>(out).cbReason, REGRET_REFUSED);
}

TEST(RivvelProtocol, HistoryIsAWholeNumberOfValidSteps) {
  ServerRecord out;
  // No bytes at all is a valid history of zero steps, not a size error.
  ASSERT_EQ(Read(SC_GAME_HISTORY, Bytes{}, out), ReadResult::Ok);
  EXPECT_TRUE(std::get<tagGameHistory>(out).Steps.empty());

  // A step takes 1609 bytes: the point at 0 and 1, colour at 2, from and to points at 4 to 7, kind
  // at 8, then 1600 bytes of line data. Its line counts therefore begin at 9 + 1568 = 1577, and
  // 1577 + 31 is the step's last byte.
  Record steps(2 * 1609);
  steps.U8(0, 3).U8(1, 1).U8(2, kColorBlack).U8(8, STEP_PLACE);                       // place at (3, 1)
  steps.U8(1609 + 2, kColorWhite).U8(1609 + 4, 0).U8(1609 + 5, 0).U8(1609 + 6, 0).U8(1609 + 7, 3);
  steps.U8(1609 + 8, STEP_MOVE).U8(1609 + 1577 + 31, 2);                                // (0, 0) -> (0, 3)
  ASSERT_EQ(Read(SC_GAME_HISTORY, steps.bytes, out), ReadResult::Ok);
  const auto& history = std::get<tagGameHistory>(out).Steps;
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].cbPointX, 3);
  EXPECT_EQ(history[1].cbKind, STEP_MOVE);
  EXPECT_EQ(history[1].cbToY, 3);
  EXPECT_EQ(history[1].cbLineCount[1][15], 2);

  // Lengths just beside one and two whole steps. 1610 holds a complete first step, but the spare
  // byte must refuse the whole message instead of yielding that step.
  for (std::size_t size : {1, 1608, 1610, 2 * 1609 - 1}) {
    ServerRecord untouched;
    Bytes bytes = steps.bytes;
    bytes.resize(size);
    EXPECT_EQ(Read(SC_GAME_HISTORY, bytes, untouched), ReadResult::BadSize) << size;
    EXPECT_EQ(untouched.index(), 0u);
  }
  struct Bad { const char* name; std::size_t offset; std::uint8_t value; };
  // Each entry spoils one byte of a history that has just been accepted. Two of them hit the
  // second step, so a good first step must not be delivered alone. (0, 2) lies inside the 7 x 7
  // grid but is not a playable point, whereas an x of 7 is outside the grid.
  for (auto b : {Bad{"kind 3", 1609 + 8, 3}, Bad{"colour 0", 2, 0}, Bad{"off the board", 0, 7},
                 Bad{"to (0, 2)", 1609 + 7, 2}}) {
    Record bad = steps;
    bad.U8(b.offset, b.value);
    ServerRecord untouched;
    EXPECT_EQ(Read(SC_GAME_HISTORY, bad.bytes, untouched), ReadResult::BadContent) << b.name;
    EXPECT_EQ(untouched.index(), 0u);
  }
}

TEST(RivvelProtocol, OutOfRangeContentsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Record record; };
  // The records have the right length and are otherwise zero, so the named field alone is at
  // fault. Zero coordinates mean (0, 0), a valid point; (3, 3) and (1, 0) are grid cells without a
  // point. A move also needs a target that differs from its start, hence the 3 at byte 2 in the
  // last two entries, whose fault lies elsewhere.
  const Case cases[] = {
      {"black chair 2", SC_GAME_START, Record(4).U16(2, 2)},
      {"black chair none", SC_GAME_START, Record(4).U16(2, INVALID_CHAIR)},
      {"placed at (3, 3)", SC_PLACE_PIECE, Record(1614).U8(0, 3).U8(1, 3)},
      {"placed at (0, 7)", SC_PLACE_PIECE, Record(1614).U8(1, 7)},
      {"placing chair none", SC_PLACE_PIECE, Record(1614).U16(2, INVALID_CHAIR)},
      {"next chair 2", SC_PLACE_PIECE, Record(1614).U16(4, 2)},
      {"ten left to place", SC_PLACE_PIECE, Record(1614).U8(11, 10)},
      {"phase 2", SC_PLACE_PIECE, Record(1614).U8(12, 2)},
      {"regret chair 2", SC_REGRET_RESULT, Record(64).U16(0, 2)},
      {"regret mark 1", SC_REGRET_RESULT, Record(64).U8(12 + 5, 1)},
      {"regret left 255", SC_REGRET_RESULT, Record(64).U8(10, 255)},
      {"winner 2", SC_GAME_END, Record(18).U16(0, 2)},
      {"captured off the board", SC_CAPTURE_PIECE, Record(1661).U8(0, 1)},
      {"capture mark 2", SC_CAPTURE_PIECE, Record(1661).U8(12 + 48, 2)},
      {"capturing chair 3", SC_CAPTURE_PIECE, Record(1661).U16(2, 3)},
      {"move to itself", SC_MOVE_PIECE, Record(1613)},
      {"move from off the board", SC_MOVE_PIECE, Record(1613).U8(0, 1).U8(2, 3)},
      {"moving chair 2", SC_MOVE_PIECE, Record(1613).U8(2, 3).U16(6, 2)},
  };
  for (const auto& c : cases) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

TEST(RivvelProtocol, Scenes) {
  SceneRecord out;
  // A free scene may have no black chair yet, so INVALID_CHAIR passes here although SC_GAME_START
  // refuses it. The temporary record lives until the end of the full expression, which keeps its
  // data pointer valid during the call.
  ASSERT_EQ(ReadScene(GS_FREE, Record(2).U16(0, INVALID_CHAIR).bytes.data(), 2, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSceneFree>(out).wBlackChair, INVALID_CHAIR);
  EXPECT_EQ(ReadScene(GS_FREE, Record(2).U16(0, 2).bytes.data(), 2, out), ReadResult::BadContent);
  EXPECT_EQ(ReadScene(GS_FREE, Bytes(3, 0).data(), 3, out), ReadResult::BadSize);
  EXPECT_EQ(ReadScene(101, Bytes(2, 0).data(), 2, out), ReadResult::Unknown);

  // The line data runs from 68 to 1667. A second set of 49 capture marks follows at 1668 and 49
  // cell colours at 1717, ending at 1766. Both mark tables get different cells set, 48 and 3, so
  // that reading one in place of the other is noticed.
  Record play(1766);
  play.U16(0, 900).U16(2, 1).U16(4, 0).U16(6, 880).U16(8, 870).U16(10, REQUEST_DRAW).U16(12, REQUEST_REGRET);
  play.U8(14, 2).U8(15, 1).U8(16 + 48, kCaptureMark).U8(65, 1).U8(66, 1).U8(67, 1);
  play.U8(68 + 784, kLineBlocked).U8(68 + 1599, 3).U8(1668 + 3, kCaptureMark).U8(1717 + 48, kColorWhite);
  ASSERT_EQ(ReadScene(GS_PLAYING, play.bytes.data(), 1766, out), ReadResult::Ok);
  const auto& s = std::get<tagScenePlay>(out);
  EXPECT_EQ(+s.wTimePerSide, 900);
  EXPECT_EQ(+s.wBlackChair, 1);
  EXPECT_EQ(+s.wCurrentChair, 0);
  EXPECT_EQ(std::uint16_t{s.wClock[1]}, 870);
  EXPECT_EQ(std::uint16_t{s.wRequestFlags[0]}, REQUEST_DRAW);
  EXPECT_EQ(std::uint16_t{s.wRequestFlags[1]}, REQUEST_REGRET);
  EXPECT_EQ(s.cbLeftCount[0], 2);
  EXPECT_EQ(s.cbCaptureMark[48], kCaptureMark);
  EXPECT_EQ(s.cbMillFlag, 1);
  EXPECT_EQ(s.cbPhase, 1);
  EXPECT_EQ(s.cbCapturePending, 1);
  EXPECT_EQ(s.Lines.cbLineCount[1][15], 3);
  EXPECT_EQ(s.cbRulesCaptureMark[3], kCaptureMark);
  EXPECT_EQ(s.cbCellColor[48], kColorWhite);

  struct Bad { const char* name; std::size_t offset; std::uint8_t value; };
  // Both mark tables are tried with a bad value, since each needs its own check. Every pass starts
  // again from the accepted record, so faults do not add up.
  for (auto b : {Bad{"black chair 2", 2, 2}, Bad{"current chair 5", 4, 5}, Bad{"left 10", 15, 10},
                 Bad{"phase 3", 66, 3}, Bad{"board mark 7", 16, 7}, Bad{"rules mark 1", 1668, 1},
                 Bad{"cell colour 3", 1717, 3}}) {
    Record bad = play;
    bad.U8(b.offset, b.value);
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_PLAYING, bad.bytes.data(), 1766, untouched), ReadResult::BadContent) << b.name;
    EXPECT_EQ(untouched.index(), 0u);
  }
  for (std::size_t size : {1765, 1767})
    EXPECT_EQ(ReadScene(GS_PLAYING, Bytes(size, 0).data(), size, out), ReadResult::BadSize);
}

TEST(RivvelProtocol, RequestsCarryTheirRecords) {
  struct Case { Request request; std::uint16_t sub; Bytes bytes; };
  // Coordinates travel as single bytes, x before y, and a move sends its start before its target.
  // An answer is one byte, 1 or 0; requests without arguments must have an empty payload.
  const Case cases[] = {
      {BuildPlacePiece(3, 5), CS_PLACE_PIECE, {3, 5}},
      {BuildRegretRequest(), CS_REGRET_REQUEST, {}},
      {BuildRegretAnswer(true), CS_REGRET_ANSWER, {1}},
      {BuildDrawRequest(), CS_DRAW_REQUEST, {}},
      {BuildDrawAnswer(false), CS_DRAW_ANSWER, {0}},
      {BuildGiveUp(), CS_GIVE_UP, {}},
      {BuildSwapColor(), CS_SWAP_COLOR, {}},
      {BuildCapturePiece(6, 0), CS_CAPTURE_PIECE, {6, 0}},
      {BuildMovePiece(0, 0, 0, 3), CS_MOVE_PIECE, {0, 0, 0, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.request.wSubCmd, c.sub);
    EXPECT_EQ(c.request.cbData, c.bytes) << c.sub;
  }
}

}  // namespace
}  // namespace rivvel
