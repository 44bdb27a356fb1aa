/*
 * Feeds hand-built byte records to the decoders and checks the sub-command, the size, the place of
 * each tested field and the range of its contents. Records start as zeroes and are filled by byte
 * offset, so the offsets written here pin down the packed layout. A decoder answers with a result
 * code and fills a variant, which must still hold its first alternative after the refusals checked
 * here. The last test goes the other way and compares built requests with their expected bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/ReadExpectations.h"
#include "pendry/protocol/Protocol.h"

namespace pendry {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// Wraps ReadServerMessage so that tests can pass a byte vector in place of a pointer and a size.
constexpr tctest::Reader<ReadServerMessage> Read;

TEST(PendryProtocol, MessageSizesAreExact) {
  // Zeroes: chair 0, hidden cards.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_GAME_START, Record(36)},   {SC_ADD_SCORE, Record(36)}, {SC_GIVE_UP, Record(2)},
      {SC_GAME_END, Record(187)},    {SC_COMPARE_CARD, Record(20)}, {SC_LOOK_CARD, Record(15)},
      {SC_PLAYER_EXIT, Record(2)},   {SC_OPEN_CARD, Record(2)},  {SC_WAIT_COMPARE, Record(2)},
      {SC_SHOW_CARDS, Record(27)},
  });
  // 103 and everything outside 100 to 110 are refused.
  for (std::uint16_t sub : {99, 103, 111, 0, 1}) {
    ServerRecord out;
    EXPECT_EQ(Read(sub, Bytes(2, 0), out), ReadResult::Unknown) << sub;
    EXPECT_EQ(out.index(), 0u);
  }
  ServerRecord out;
  // The size is right for this message, so a null pointer is reported as a bad size and not read.
  EXPECT_EQ(ReadServerMessage(SC_GIVE_UP, nullptr, 2, out), ReadResult::BadSize);
}

TEST(PendryProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start(36);
  start.I64(0, 5000).I64(8, 10).I64(16, 1).I64(24, 100000).U16(32, 4).U16(34, 0);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  const auto gs = std::get<tagGameStart>(out);
  // The unary plus yields a copy. EXPECT_EQ takes its arguments by reference, and fields of a
  // packed record may lie at unaligned addresses.
  EXPECT_EQ(+gs.lMaxCellScore, 5000);
  EXPECT_EQ(+gs.lCellScore, 10);
  EXPECT_EQ(+gs.lUserMaxScore, 100000);
  EXPECT_EQ(+gs.wBankerUser, 4);
  EXPECT_EQ(+gs.wCurrentUser, 0);

  Record add(36);
  // wCompareAll ends at offset 34, so the 0xEE there falls in the two trailing bytes and must not
  // make the record fail.
  add.U16(0, 3).U16(2, 2).U16(4, 1).I64(6, -7).I64(14, 4).U16(22, 1).I64(24, 900).U16(32, 1).U8(34, 0xEE);
  ASSERT_EQ(Read(SC_ADD_SCORE, add.bytes, out), ReadResult::Ok);
  const auto as = std::get<tagAddScore>(out);
  EXPECT_EQ(+as.wCurrentUser, 3);
  EXPECT_EQ(+as.wAddScoreUser, 2);
  EXPECT_EQ(+as.wCompareState, 1);
  EXPECT_EQ(+as.lAddScoreCount, -7);
  EXPECT_EQ(+as.lCurrentTimes, 4);
  EXPECT_EQ(+as.wSecondPhase, 1);
  EXPECT_EQ(+as.lMaxAddGold, 900);
  EXPECT_EQ(+as.wCompareAll, 1);

  Record compare(20);
  // Having no current user is valid here, as after the last comparison of a hand, while the same
  // value for the loser is refused in a later test.
  compare.U16(0, INVALID_CHAIR).U16(2, 1).U16(4, 3).U16(6, 3).U16(8, 1).I64(10, 64).U16(18, 1);
  ASSERT_EQ(Read(SC_COMPARE_CARD, compare.bytes, out), ReadResult::Ok);
  const auto cc = std::get<tagCompareCard>(out);
  EXPECT_EQ(+cc.wCurrentUser, INVALID_CHAIR);
  EXPECT_EQ(+cc.wCompareUser[1], 3);
  EXPECT_EQ(+cc.wLostUser, 3);
  EXPECT_EQ(+cc.lMaxAddGold, 64);
  EXPECT_EQ(+cc.wCompareAll, 1);

  Record look(15);
  look.U16(0, 2).U8(2, 0x01).U8(3, 0x1D).U8(4, 0x3A).U16(5, 1).I64(7, 250);
  ASSERT_EQ(Read(SC_LOOK_CARD, look.bytes, out), ReadResult::Ok);
  const auto lc = std::get<tagLookCard>(out);
  EXPECT_EQ(+lc.wLookCardUser, 2);
  EXPECT_EQ(+lc.cbCardData[1], 0x1D);
  EXPECT_EQ(+lc.cbCardData[2], 0x3A);
  EXPECT_EQ(+lc.wSecondPhase, 1);
  EXPECT_EQ(+lc.lMaxAddGold, 250);

  Record show(27);
  // Flags take 2 bytes per chair from offset 2 and cards 3 bytes per chair from 12, so chair 4's
  // third card is 12 + 3 * 4 + 2 = 26, the last byte of the record.
  show.U16(0, 1).U16(2 + 2 * 4, 1).U8(12 + 3 * 4 + 2, 0x2C);
  ASSERT_EQ(Read(SC_SHOW_CARDS, show.bytes, out), ReadResult::Ok);
  const auto sc = std::get<tagShowCards>(out);
  EXPECT_EQ(+sc.wShowUser, 1);
  EXPECT_EQ(+sc.wShowFlag[4], 1);
  EXPECT_EQ(+sc.cbCardData[4][2], 0x2C);
}

// The parts add up without padding: three arrays of 5 x 8 bytes, 15 card bytes, 20 two-byte
// compared chairs, the show-all word and 5 show words make 120 + 15 + 40 + 2 + 10 = 187.
TEST(PendryProtocol, GameEndFixtureDecodes) {
  Record end(187);
  end.I64(0 + 8 * 4, 3).I64(40 + 8 * 1, 20).I64(80, -150).I64(80 + 8 * 2, 150);
  end.U8(120, 0x0D).U8(120 + 3 * 4 + 2, 0x31);
  for (std::size_t i = 0; i < 20; ++i) end.U16(135 + 2 * i, INVALID_CHAIR);
  // Four slots per chair put chair 2, slot 1 at 135 + 2 * 9 = 153. Chair 0 is a real entry here
  // and must stay distinct from the INVALID_CHAIR around it.
  end.U16(135 + 2 * (4 * 2 + 1), 0);  // chair 2 compared with chair 0
  end.U16(175, 1).U16(177 + 2 * 3, 1);
  ServerRecord out;
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto& ge = std::get<tagGameEnd>(out);
  EXPECT_EQ(std::int64_t{ge.lServiceFee[4]}, 3);
  EXPECT_EQ(std::int64_t{ge.lBonus[1]}, 20);
  EXPECT_EQ(std::int64_t{ge.lGameScore[0]}, -150);
  EXPECT_EQ(std::int64_t{ge.lGameScore[2]}, 150);
  EXPECT_EQ(+ge.cbCardData[0][0], 0x0D);
  EXPECT_EQ(+ge.cbCardData[4][2], 0x31);
  EXPECT_EQ(std::uint16_t{ge.wCompareUser[2][1]}, 0);
  EXPECT_EQ(std::uint16_t{ge.wCompareUser[2][0]}, INVALID_CHAIR);
  EXPECT_EQ(+ge.wShowAll, 1);
  EXPECT_EQ(std::uint16_t{ge.wShowCards[3]}, 1);
}

// Each case spoils one field of a zero record that would otherwise pass, so that field alone
// decides. Offsets 134, 173 and 26 hit the last element of their arrays, which shows that the
// checks reach the end. Card 0x10 has a colour but value 0, and is refused although 0x00 passes as
// a hidden card.
TEST(PendryProtocol, OutOfRangeContentsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Record record; };
  const Case cases[] = {
      {"banker 5", SC_GAME_START, Record(36).U16(32, 5)},
      {"banker none", SC_GAME_START, Record(36).U16(32, INVALID_CHAIR)},
      {"current user 7", SC_GAME_START, Record(36).U16(34, 7)},
      {"adding chair none", SC_ADD_SCORE, Record(36).U16(2, INVALID_CHAIR)},
      {"current user 5", SC_ADD_SCORE, Record(36).U16(0, 5)},
      {"give-up chair 5", SC_GIVE_UP, Record(2).U16(0, 5)},
      {"compared chair 6", SC_COMPARE_CARD, Record(20).U16(4, 6)},
      {"loser none", SC_COMPARE_CARD, Record(20).U16(6, INVALID_CHAIR)},
      {"looker 5", SC_LOOK_CARD, Record(15).U16(0, 5)},
      {"look card value 14", SC_LOOK_CARD, Record(15).U8(3, 0x0E)},
      {"look card colour 4", SC_LOOK_CARD, Record(15).U8(4, 0x41)},
      {"exit chair 0xFFFF", SC_PLAYER_EXIT, Record(2).U16(0, INVALID_CHAIR)},
      {"open winner 5", SC_OPEN_CARD, Record(2).U16(0, 5)},
      {"end card 0x10", SC_GAME_END, Record(187).U8(134, 0x10)},
      {"end compared chair 5", SC_GAME_END, Record(187).U16(173, 5)},
      {"shown for chair 5", SC_SHOW_CARDS, Record(27).U16(0, 5)},
      {"shown card 0xFF", SC_SHOW_CARDS, Record(27).U8(26, 0xFF)},
  };
  for (const auto& c : cases) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

TEST(PendryProtocol, Scenes) {
  SceneRecord out;
  // The 0xAB filling shows that the free scene is accepted on size, whatever its 8 bytes hold.
  EXPECT_EQ(ReadScene(GS_FREE, Bytes(8, 0xAB).data(), 8, out), ReadResult::Ok);
  for (std::size_t size : {7, 9}) EXPECT_EQ(ReadScene(GS_FREE, Bytes(size, 0).data(), size, out), ReadResult::BadSize);
  // 102 bytes is the playing scene's size, so the unknown status alone causes the refusal.
  EXPECT_EQ(ReadScene(101, Bytes(102, 0).data(), 102, out), ReadResult::Unknown);

  Record play(102);
  play.I64(0, 2000).I64(8, 5).I64(16, 2).I64(24, 9000).U16(32, 3).U16(34, 1);
  // Five status bytes start at 36, five looked bytes at 41, five 8-byte table scores at 46 and
  // three cards at 86. From 89 on come the choosing flag, second phase, gold limit and
  // compare-all, ending at 102.
  play.U8(36 + 4, 1).U8(41 + 1, 1).I64(46 + 8 * 4, 35).U8(86, 0x11).U8(88, 0x3D).U8(89, 1).U16(90, 1).I64(92, 80).U16(100, 1);
  ASSERT_EQ(ReadScene(GS_PLAYING, play.bytes.data(), 102, out), ReadResult::Ok);
  const auto& p = std::get<tagScenePlay>(out);
  EXPECT_EQ(+p.lMaxCellScore, 2000);
  EXPECT_EQ(+p.lUserMaxScore, 9000);
  EXPECT_EQ(+p.wBankerUser, 3);
  EXPECT_EQ(+p.wCurrentUser, 1);
  EXPECT_EQ(+p.cbPlayStatus[4], 1);
  EXPECT_EQ(+p.cbLooked[1], 1);
  EXPECT_EQ(std::int64_t{p.lTableScore[4]}, 35);
  EXPECT_EQ(+p.cbHandCardData[2], 0x3D);
  EXPECT_EQ(+p.cbChoosing, 1);
  EXPECT_EQ(+p.wSecondPhase, 1);
  EXPECT_EQ(+p.lMaxAddGold, 80);
  EXPECT_EQ(+p.wCompareAll, 1);
  for (std::size_t size : {101, 103}) {
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_PLAYING, Bytes(size, 0).data(), size, untouched), ReadResult::BadSize);
    EXPECT_EQ(untouched.index(), 0u);
  }
  struct Bad { const char* name; std::size_t offset; std::uint8_t value; };
  // One byte changes in a copy of the good scene. Offsets 32 and 34 are the low bytes of the
  // chairs, whose high bytes are zero, so the chairs become 5 and 9.
  for (auto b : {Bad{"banker 5", 32, 5}, Bad{"current user 9", 34, 9}, Bad{"own card 0x4E", 87, 0x4E}}) {
    Record bad = play;
    bad.U8(b.offset, b.value);
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_PLAYING, bad.bytes.data(), 102, untouched), ReadResult::BadContent) << b.name;
    EXPECT_EQ(untouched.index(), 0u);
  }
}

TEST(PendryProtocol, RequestsCarryTheirRecords) {
  const Request add = BuildAddScore(-2, ADD_STATE_OPEN);
  EXPECT_EQ(add.wSubCmd, CS_ADD_SCORE);
  // -2 is written in two's complement with its low byte first, followed by the state as two bytes.
  EXPECT_EQ(add.cbData, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0}));
  // The two halves differ so that a swapped byte order would show. The builder passes the number
  // on without checking it as a chair.
  const Request compare = BuildCompareCard(0x0103);
  EXPECT_EQ(compare.wSubCmd, CS_COMPARE_CARD);
  EXPECT_EQ(compare.cbData, (Bytes{0x03, 0x01}));
  struct Empty { Request request; std::uint16_t sub; };
  for (const auto& e : {Empty{BuildGiveUp(), CS_GIVE_UP}, Empty{BuildLookCard(), CS_LOOK_CARD},
                        Empty{BuildOpenCard(), CS_OPEN_CARD}, Empty{BuildWaitCompare(), CS_WAIT_COMPARE},
                        Empty{BuildFinishFlash(), CS_FINISH_FLASH}}) {
    EXPECT_EQ(+e.request.wSubCmd, e.sub);
    EXPECT_TRUE(e.request.cbData.empty());
  }
}

}  // namespace
}  // namespace pendry
