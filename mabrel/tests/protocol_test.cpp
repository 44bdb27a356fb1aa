/*
 * Checks both directions of the table protocol byte by byte. Raw records are built by offset and
 * passed to Read or Scene, and then the decoded fields, or the refusal, are compared. GameStart
 * and PlayScene supply records that pass the range checks; tests use them whole, overwrite fields
 * for decoding, or break one field to see the record refused. Offsets written as sums are a base
 * plus an index times the entry size. The last test goes the other way and compares built requests
 * with their expected ids and bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/testing/ReadExpectations.h"
#include "mabrel/protocol/Protocol.h"

namespace mabrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

// Both dice are 1 because a die of 0 is refused. The other 23 bytes stay zero, which passes for
// the chairs and the tiles.
Record GameStart() { return Record(25).U8(0, 1).U8(1, 1); }

// Discards take 55 bytes a seat from offset 28, so seat 2 starts at 28 + 110. Melds take five
// bytes each, four to a seat, from 267, so seat 2 starts at 267 + 40 and its second meld at 267 +
// 45. The meld block ends at 267 + 80 = 347, the length of the record.
Record PlayScene() {
  Record r(347);
  r.U32(0, 0xFFFFFFFF).U32(4, 77).U8(8, 4).U8(9, 2).U16(10, 2).U16(12, 0).U8(14, 0x33).U8(15, ACT_GANG);
  r.U8(16, 83).U8(17 + 3, 1).U16(21, 3).U8(23, 0x37);
  r.U8(24 + 2, 3).U8(28 + 110, 0x31).U8(28 + 111, 0x31).U8(28 + 112, 0x09);
  r.U8(248, 14).Fill(249, 14, 0x33).U8(249 + 13, 0x01);
  // A meld is its kind, its centre tile, one more byte and a 16-bit provider. The counts from 263
  // on say how many of a seat's four places are in use, so each must cover the melds written for
  // that seat.
  r.U8(263, 1).U8(267, MELD_FOUR).U8(268, 0x33).U8(269, 0).U16(270, 0);
  r.U8(263 + 2, 2).U8(267 + 40, ACT_GANG).U8(268 + 40, 0x29).U16(270 + 40, 1);
  r.U8(267 + 45, ACT_CHI_CENTER).U8(268 + 45, 0x12).U8(269 + 45, 1).U16(270 + 45, 1);
  return r;
}

TEST(MabrelProtocol, SizesAreExact) {
  // The discard and the dice get real values because zeros in those fields are refused, which
  // would hide the result of the size check.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_GAME_START, GameStart()},   {SC_OUT_CARD, Record(3).U8(2, 0x37)}, {SC_SEND_CARD, Record(6)},
      {SC_OPERATE_NOTIFY, Record(4)}, {SC_OPERATE_RESULT, Record(10)},      {SC_SEA_BOTTOM, Record(3)},
      {SC_GAME_END, Record(227)},     {SC_DICE, Record(2).U8(0, 1).U8(1, 6)}, {SC_TRUSTEE, Record(3)},
  });
  tctest::ExpectSizeRules<SceneRecord>(Scene, {{GS_FREE, Record(14)}, {GS_PLAYING, PlayScene()}});

  ServerRecord out;
  // The message reader passes over ids it has no record for, whatever their bytes hold.
  for (std::uint16_t sub : {0, 109, 110, 330}) EXPECT_EQ(Read(sub, Bytes(2, 0xFF), out), ReadResult::Ignored);
  SceneRecord scene;
  // An unlisted scene is Unknown, not Ignored. It has the 14 bytes of the free scene, so the
  // status alone decides the result.
  EXPECT_EQ(Scene(100, Bytes(14, 0), scene), ReadResult::Unknown);
}

TEST(MabrelProtocol, FixturesDecode) {
  ServerRecord out;
  Record start = GameStart();
  start.U8(0, 4).U8(1, 5).U16(2, 1).U16(4, 1).U8(6, ACT_GANG | ACT_HU).Fill(7, 13, 0x34).U8(20, 0x35);
  // The last four bytes come after the 14 tiles at 7 to 20. Junk here shows that the reader
  // accepts the record whatever they hold.
  start.Fill(21, 4, 0xEE);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  // A copy, since the reads below reuse out.
  const auto gs = std::get<tagGameStart>(out);
  EXPECT_EQ(gs.cbDieA, 4);
  EXPECT_EQ(gs.cbDieB, 5);
  // Unary plus yields a temporary value, so the macro binds its reference to that and not to a
  // field that may lie unaligned in its record.
  EXPECT_EQ(+gs.wBankerUser, 1);
  EXPECT_EQ(+gs.wCurrentUser, 1);
  EXPECT_EQ(gs.cbActionMask, ACT_GANG | ACT_HU);
  EXPECT_EQ(gs.cbTileData[0], 0x34);
  EXPECT_EQ(gs.cbTileData[13], 0x35);

  // Only the last byte is set, so reading the two trailing flags in the wrong order would fail
  // below.
  ASSERT_EQ(Read(SC_SEND_CARD, Record(6).U8(0, 0x21).U8(1, ACT_GANG).U16(2, 2).U8(5, 1).bytes, out), ReadResult::Ok);
  const auto send = std::get<tagSendCard>(out);
  EXPECT_EQ(send.cbTileData, 0x21);
  EXPECT_EQ(+send.wCurrentUser, 2);
  EXPECT_EQ(send.cbSeaBottom, 0);
  EXPECT_EQ(send.cbFromBack, 1);

  ASSERT_EQ(Read(SC_OPERATE_RESULT, Record(10).U16(0, 2).U16(2, 2).U8(4, ACT_GANG).U8(5, 0x36).bytes, out),
            ReadResult::Ok);
  EXPECT_EQ(std::get<tagOperateResult>(out).cbOperateCode, ACT_GANG);
  EXPECT_EQ(std::get<tagOperateResult>(out).cbOperateTile, 0x36);

  ASSERT_EQ(Read(SC_OUT_CARD, Record(3).U16(0, 1).U8(2, 0x35).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagOutCard>(out).wOutCardUser, 1);
  EXPECT_EQ(std::get<tagOutCard>(out).cbOutTile, 0x35);
  ASSERT_EQ(Read(SC_OPERATE_NOTIFY, Record(4).U8(2, ACT_PENG).U8(3, 0x33).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionMask, ACT_PENG);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionTile, 0x33);
  ASSERT_EQ(Read(SC_SEA_BOTTOM, Record(3).U16(0, 3).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSeaBottom>(out).wSeaBottomUser, 3);

  ASSERT_EQ(Read(SC_DICE, Record(2).U8(0, 1).U8(1, 3).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagDice>(out).cbDieValue, 3);
  ASSERT_EQ(Read(SC_TRUSTEE, Record(3).U8(0, 1).U16(1, 3).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagTrustee>(out).cbTrustee, 1);
  EXPECT_EQ(+std::get<tagTrustee>(out).wChairID, 3);

  Record end(227);
  // Scores are eight bytes a seat from 3, counts one byte a seat from 35, and tiles 14 bytes a
  // seat from 39. Seat 1's tiles therefore start at 39 + 14 and its last one is at 39 + 27.
  end.U8(0, 0x11).U16(1, 3).I64(3, -6).I64(3 + 8, 6).U8(35 + 1, 14).Fill(39 + 14, 14, 0x11).U8(39 + 27, 0x37);
  const char text[] = "清一色 碰碰胡";
  // The size includes the terminating null, which the reader requires within the 100 bytes of the
  // field.
  std::memcpy(end.bytes.data() + 95, text, sizeof text);
  end.U8(195, 9).U16(204, 0x0102).U8(206, 3).U16(207, 1).U16(225, 0xABCD);
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto e = std::get<tagGameEnd>(out);
  EXPECT_EQ(e.cbHuTile, 0x11);
  EXPECT_EQ(+e.wProvideUser, 3);
  EXPECT_EQ(+e.lGameScore[0], -6);
  EXPECT_EQ(+e.lGameScore[1], 6);
  EXPECT_EQ(e.cbTileCount[1], 14);
  EXPECT_EQ(e.cbTileData[1][13], 0x37);
  EXPECT_STREQ(e.szHuText, text);
  EXPECT_EQ(e.cbUnused1, 9);
  EXPECT_EQ(+e.wResultA, 0x0102);
  EXPECT_EQ(e.cbResultB, 3);
  EXPECT_EQ(+e.wWinUser, 1);
  EXPECT_EQ(+e.wUnused5, 0xABCD);
}

TEST(MabrelProtocol, ScenesDecode) {
  SceneRecord out;
  ASSERT_EQ(Scene(GS_PLAYING, PlayScene().bytes, out), ReadResult::Ok);
  const auto p = std::get<tagScenePlay>(out);
  // The four 0xFF bytes must come out as -1, so the field is read as signed.
  EXPECT_EQ(+p.lViewValue[0], -1);
  EXPECT_EQ(+p.lViewValue[1], 77);
  EXPECT_EQ(p.cbDieA, 4);
  EXPECT_EQ(p.cbDieB, 2);
  EXPECT_EQ(+p.wBankerUser, 2);
  EXPECT_EQ(+p.wCurrentUser, 0);
  EXPECT_EQ(p.cbActionTile, 0x33);
  EXPECT_EQ(p.cbActionMask, ACT_GANG);
  EXPECT_EQ(p.cbLeftTileCount, 83);
  EXPECT_EQ(p.cbTrustee[3], 1);
  EXPECT_EQ(+p.wOutTileUser, 3);
  EXPECT_EQ(p.cbOutTile, 0x37);
  EXPECT_EQ(p.cbDiscardCount[2], 3);
  EXPECT_EQ(p.cbDiscardTiles[2][0], 0x31);
  EXPECT_EQ(p.cbDiscardTiles[2][2], 0x09);
  EXPECT_EQ(p.cbTileCount, 14);
  EXPECT_EQ(p.cbTileData[13], 0x01);
  EXPECT_EQ(p.MeldItem[0][0].cbKind, MELD_FOUR);
  EXPECT_EQ(p.MeldItem[2][0].cbKind, ACT_GANG);
  EXPECT_EQ(+p.MeldItem[2][0].wProvideUser, 1);
  EXPECT_EQ(p.MeldItem[2][1].cbCenterTile, 0x12);

  Record free(14);
  free.U32(0, 5).U16(8, 3).U8(10, 1);
  ASSERT_EQ(Scene(GS_FREE, free.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSceneFree>(out).wBankerUser, 3);
  EXPECT_EQ(std::get<tagSceneFree>(out).cbTrustee[0], 1);
}

TEST(MabrelProtocol, OutOfRangeFieldsAreRefused) {
  // Each row breaks one rule. A tile needs a count that covers it, hence the count of 1 beside the
  // end tile 0x3F, and the dice rows for the flag keep a valid die of 3 so that only the flag can
  // be at fault.
  tctest::ExpectRefused<ServerRecord>(Read, {
      {"die 0", SC_GAME_START, GameStart().U8(0, 0)},
      {"current 4", SC_GAME_START, GameStart().U16(4, 4)},
      {"dealt 0x38", SC_GAME_START, GameStart().U8(8, 0x38)},
      {"discard 0", SC_OUT_CARD, Record(3)},
      {"drawn 0x0A", SC_SEND_CARD, Record(6).U8(0, 0x0A)},
      {"drawer none", SC_SEND_CARD, Record(6).U16(2, 0xFFFF)},
      {"gang of 0", SC_OPERATE_RESULT, Record(10).U8(4, ACT_GANG)},
      {"chi of an honour", SC_OPERATE_RESULT, Record(10).U8(4, ACT_CHI_LEFT).U8(5, 0x31)},
      {"sea bottom 4", SC_SEA_BOTTOM, Record(3).U16(0, 4)},
      {"end count 15", SC_GAME_END, Record(227).U8(35, 15)},
      {"end tile 0x3F", SC_GAME_END, Record(227).U8(35, 1).U8(39, 0x3F)},
      {"winner 4", SC_GAME_END, Record(227).U16(207, 4)},
      {"win text unterminated", SC_GAME_END, Record(227).Fill(95, 100, 'x')},
      {"dice flag 0", SC_DICE, Record(2).U8(1, 3)},
      {"dice flag 2", SC_DICE, Record(2).U8(0, 2).U8(1, 3)},
      {"die 7", SC_DICE, Record(2).U8(0, 1).U8(1, 7)},
      {"trustee chair none", SC_TRUSTEE, Record(3).U16(1, 0xFFFF)},
  });
  // The setters write in place, so each row below changes its own copy. The counts tried are one
  // above the room in the record: 56 discards for 55 places, 15 tiles for 14 and 5 melds for 4.
  const Record play = PlayScene();
  tctest::ExpectRefused<SceneRecord>(Scene, {
      {"free banker 4", GS_FREE, Record(14).U16(8, 4)},
      {"die 9", GS_PLAYING, Record(play).U8(8, 9)},
      {"wall 200", GS_PLAYING, Record(play).U8(16, 200)},
      {"pending chair 4", GS_PLAYING, Record(play).U16(21, 4)},
      {"discard count 56", GS_PLAYING, Record(play).U8(24, 56)},
      {"own count 15", GS_PLAYING, Record(play).U8(248, 15)},
      {"meld count 5", GS_PLAYING, Record(play).U8(263 + 1, 5)},
      {"meld kind 0x40", GS_PLAYING, Record(play).U8(267, ACT_HU)},
      {"meld provider 4", GS_PLAYING, Record(play).U16(270 + 40, 4)},
  });
}

TEST(MabrelProtocol, RequestsCarryTheirBytes) {
  EXPECT_EQ(BuildOutCard(0x35), (Request{CS_OUT_CARD, {0x35}}));
  EXPECT_EQ(BuildOperate(ACT_GANG, 0x27), (Request{CS_OPERATE, {0x20, 0x27}}));
  // A code and tile of zero are still sent as two bytes, not as an empty request.
  EXPECT_EQ(BuildOperate(0, 0), (Request{CS_OPERATE, {0, 0}}));
  EXPECT_EQ(BuildSeaBottom(false, 2), (Request{CS_SEA_BOTTOM, {0, 2, 0}}));
  EXPECT_EQ(BuildTrustee(false), (Request{CS_TRUSTEE, {0}}));
  EXPECT_EQ(BuildDiceDone(), (Request{CS_DICE_DONE, {}}));
}

}  // namespace
}  // namespace mabrel
