/*
 * Checks the byte layout of the server messages, table scenes and client requests. Each decoding
 * test builds a raw record by writing values at fixed offsets, reads it through one of the two
 * readers, and compares the result code and the fields of the variant alternative it filled. Two
 * helper records supply valid starting points, which the refusal test then spoils one case at a
 * time. Requests go the other way: a builder's output is compared with the expected command and
 * bytes.
 */
#include <gtest/gtest.h>

#include "common/testing/ReadExpectations.h"
#include "nesbet/protocol/Protocol.h"

namespace nesbet {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

// An all-zero game start would be refused, because wall numbers must not be 0, so both are set to
// 1 here. Tests that spoil another field can then be sure the wall numbers are not the cause.
Record GameStart() { return Record(29).U8(0, 1).U8(1, 1); }

// The scene is 415 bytes with no slack at the end: four totals of 8 bytes start at 383, and 383 +
// 32 = 415.
Record PlayScene() {
  Record r(415);
  r.I64(0, 3).U8(8, 2).U8(9, 6).U16(10, 3).U16(12, 0xFFFF).U8(14, 0x27).U8(15, ACT_PENG | ACT_GANG).U8(16, 70);
  // Offsets in per-chair arrays are written as base plus chair: 17 + 2 is the listen flag of chair
  // 2, and 21 + 1 the trustee flag of chair 1.
  r.U8(17 + 2, 1).U8(21 + 1, 1).U16(25, 1).U8(27, 0x27);
  // Each chair has a row of 55 discards from byte 32, so chair 1 starts at 87 and chair 2 at 142.
  // Chair 1's row is filled to its limit; a count of 56 is refused further down.
  r.U8(28 + 1, 55).Fill(32 + 55, 55, 0x19).U8(28 + 2, 1).U8(32 + 110, 0x21);
  r.U8(252, 13).Fill(253, 13, 0x05).U8(253 + 12, 0x29).U8(253 + 13, 0xEE);  // place 14 past the count: unread
  r.U8(267 + 3, 2);
  // A meld takes 5 bytes (kind, centre tile, one flag byte, two for the provider) and a chair has
  // four, or 20 bytes. Chair 3 therefore starts at 271 + 60 and its second meld at 271 + 65.
  r.U8(271 + 60, ACT_FILL).U8(272 + 60, 0x13).U8(273 + 60, 1).U16(274 + 60, 3);
  r.U8(271 + 65, ACT_CHI_LEFT).U8(272 + 65, 0x07).U8(273 + 65, 1).U16(274 + 65, 2);
  r.I64(351, -10).I64(351 + 24, 10).I64(383 + 8, 99);
  return r;
}

TEST(NesbetProtocol, SizesAreExact) {
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_GAME_START, GameStart()},   {SC_OUT_CARD, Record(3).U8(2, 0x01)}, {SC_SEND_CARD, Record(6)},
      {SC_OPERATE_NOTIFY, Record(4)}, {SC_OPERATE_RESULT, Record(10)},      {SC_SEA_BOTTOM, Record(3)},
      {SC_GAME_END, Record(522)},     {SC_LISTEN, Record(2)},               {SC_TRUSTEE, Record(6)},
  });
  tctest::ExpectSizeRules<SceneRecord>(Scene, {{GS_FREE, Record(74)}, {GS_PLAYING, PlayScene()}});

  ServerRecord out;
  // Unlisted message codes are ignored whatever the payload holds, while an unlisted scene status
  // gives Unknown.
  for (std::uint16_t sub : {0, 99, 109, 321, 0xFFFF}) EXPECT_EQ(Read(sub, Bytes(5, 0xFF), out), ReadResult::Ignored);
  SceneRecord scene;
  // The 74 bytes match the length of a free scene, so the status alone must cause the refusal. The
  // variant still holds its first alternative afterwards.
  EXPECT_EQ(Scene(102, Bytes(74, 0), scene), ReadResult::Unknown);
  EXPECT_EQ(scene.index(), 0u);
}

TEST(NesbetProtocol, FixturesDecode) {
  ServerRecord out;
  Record start = GameStart();
  start.U8(0, 6).U8(1, 3).U16(2, 2).U16(4, 2).U8(6, ACT_GANG).Fill(7, 13, 0x11).U8(20, 0x29).I64(21, -42);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  // The alternative is copied out because the same variant is overwritten by the next read.
  const auto gs = std::get<tagGameStart>(out);
  EXPECT_EQ(gs.cbWallFirst, 6);
  EXPECT_EQ(gs.cbWallSecond, 3);
  // The unary plus makes a temporary, so EXPECT_EQ binds its reference to that and not to a
  // multi-byte field that may be unaligned, such as the score at byte 21.
  EXPECT_EQ(+gs.wBankerUser, 2);
  EXPECT_EQ(+gs.wCurrentUser, 2);
  EXPECT_EQ(gs.cbActionMask, ACT_GANG);
  EXPECT_EQ(gs.cbTileData[12], 0x11);
  EXPECT_EQ(gs.cbTileData[13], 0x29);
  EXPECT_EQ(+gs.lBaseScore, -42);

  ASSERT_EQ(Read(SC_SEND_CARD, Record(6).U8(0, 0x08).U8(1, ACT_HU).U16(2, 3).U8(4, 1).U8(5, 1).bytes, out),
            ReadResult::Ok);
  const auto send = std::get<tagSendCard>(out);
  EXPECT_EQ(send.cbTileData, 0x08);
  EXPECT_EQ(send.cbActionMask, ACT_HU);
  EXPECT_EQ(+send.wCurrentUser, 3);
  EXPECT_EQ(send.cbSeaBottom, 1);
  EXPECT_EQ(send.cbFromBack, 1);

  ASSERT_EQ(Read(SC_OUT_CARD, Record(3).U16(0, 2).U8(2, 0x28).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagOutCard>(out).wOutCardUser, 2);
  EXPECT_EQ(std::get<tagOutCard>(out).cbOutTile, 0x28);
  ASSERT_EQ(Read(SC_OPERATE_NOTIFY, Record(4).U8(2, ACT_CHI_LEFT).U8(3, 0x14).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionMask, ACT_CHI_LEFT);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionTile, 0x14);
  ASSERT_EQ(Read(SC_LISTEN, Record(2).U16(0, 3).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagListen>(out).wListenUser, 3);

  Record result(10);
  // Bytes 6 to 9 hold 0xAB and the message still decodes, so their content is not range-checked.
  result.U16(0, 3).U16(2, 3).U8(4, ACT_FILL).U8(5, 0x16).Fill(6, 4, 0xAB);
  ASSERT_EQ(Read(SC_OPERATE_RESULT, result.bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagOperateResult>(out).cbOperateCode, ACT_FILL);
  EXPECT_EQ(std::get<tagOperateResult>(out).cbOperateTile, 0x16);

  ASSERT_EQ(Read(SC_SEA_BOTTOM, Record(3).U16(0, 1).U8(2, 9).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSeaBottom>(out).wSeaBottomUser, 1);
  // Here 0xFFFF is accepted as "no chair", whereas the listen and sea bottom messages refuse it.
  ASSERT_EQ(Read(SC_TRUSTEE, Record(6).U8(3, 1).U16(4, 0xFFFF).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagTrustee>(out).cbTrustee[3], 1);
  EXPECT_EQ(+std::get<tagTrustee>(out).wChairID, INVALID_CHAIR);

  Record end(522);
  // Chair 3's tiles start at 50 + 3 * 14 = 92, and its 100-byte block at 106 + 3 * 100 = 406.
  end.Fill(0, 4, 7).U16(4, 0xFFFF).I64(6, -30).I64(6 + 24, 30).U16(38 + 6, 1).U8(46 + 3, 14).Fill(50 + 42, 14, 0x23);
  end.Fill(106 + 300, 100, 0x5A).U8(506, 1).U8(507, 2).I64(509, 12).U8(519, 4).U16(520, END_RUN_AWAY);
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto e = std::get<tagGameEnd>(out);
  EXPECT_EQ(e.cbChairBytes[3], 7);
  EXPECT_EQ(+e.wProvideUser, INVALID_CHAIR);
  EXPECT_EQ(+e.lGameScore[0], -30);
  EXPECT_EQ(+e.lGameScore[3], 30);
  EXPECT_EQ(+e.wWinFlag[3], 1);
  EXPECT_EQ(e.cbTileCount[3], 14);
  EXPECT_EQ(e.cbTileData[3][13], 0x23);
  EXPECT_EQ(e.cbChairData[3][99], 0x5A);
  // This is the byte just before chair 3's block; a wrong row stride would show up here as 0x5A.
  EXPECT_EQ(e.cbChairData[2][99], 0);
  EXPECT_EQ(e.cbScoreByte1, 1);
  EXPECT_EQ(e.cbScoreByte2, 2);
  EXPECT_EQ(+e.lGameTax, 12);
  EXPECT_EQ(e.cbUnused, 4);
  EXPECT_EQ(+e.wEndKind, END_RUN_AWAY);
}

TEST(NesbetProtocol, ScenesDecode) {
  SceneRecord out;
  ASSERT_EQ(Scene(GS_PLAYING, PlayScene().bytes, out), ReadResult::Ok);
  const auto p = std::get<tagScenePlay>(out);
  EXPECT_EQ(+p.lBaseScore, 3);
  EXPECT_EQ(p.cbWallFirst, 2);
  EXPECT_EQ(p.cbWallSecond, 6);
  EXPECT_EQ(+p.wBankerUser, 3);
  EXPECT_EQ(+p.wCurrentUser, INVALID_CHAIR);
  EXPECT_EQ(p.cbActionTile, 0x27);
  EXPECT_EQ(p.cbLeftTileCount, 70);
  EXPECT_EQ(p.cbListen[2], 1);
  EXPECT_EQ(p.cbTrustee[1], 1);
  EXPECT_EQ(+p.wOutTileUser, 1);
  EXPECT_EQ(p.cbDiscardTiles[1][54], 0x19);
  EXPECT_EQ(p.cbDiscardTiles[2][0], 0x21);
  EXPECT_EQ(p.cbTileCount, 13);
  EXPECT_EQ(p.cbTileData[12], 0x29);
  EXPECT_EQ(p.cbMeldCount[3], 2);
  EXPECT_EQ(p.MeldItem[3][0].cbKind, ACT_FILL);
  EXPECT_EQ(+p.MeldItem[3][0].wProvideUser, 3);
  EXPECT_EQ(p.MeldItem[3][1].cbCenterTile, 0x07);
  EXPECT_EQ(+p.lLastScore[0], -10);
  EXPECT_EQ(+p.lLastScore[3], 10);
  EXPECT_EQ(+p.lTotalScore[1], 99);

  Record free(74);
  free.I64(0, 5).U16(8, 1).I64(10 + 8, -3).I64(42 + 24, 44);
  ASSERT_EQ(Scene(GS_FREE, free.bytes, out), ReadResult::Ok);
  const auto f = std::get<tagSceneFree>(out);
  EXPECT_EQ(+f.wBankerUser, 1);
  EXPECT_EQ(+f.lLastScore[1], -3);
  EXPECT_EQ(+f.lTotalScore[3], 44);
}

TEST(NesbetProtocol, OutOfRangeFieldsAreRefused) {
  // Chairs run from 0 to 3, so 4 is the first bad one. The end tile case also raises the count to
  // 1, which puts the honour at byte 50 inside the counted tiles.
  tctest::ExpectRefused<ServerRecord>(Read, {
      {"wall number 0", SC_GAME_START, GameStart().U8(1, 0)},
      {"banker 4", SC_GAME_START, GameStart().U16(2, 4)},
      {"honour dealt", SC_GAME_START, GameStart().U8(7, 0x31)},
      {"discard 0x1A", SC_OUT_CARD, Record(3).U8(2, 0x1A)},
      {"drawer 4", SC_SEND_CARD, Record(6).U16(2, 4)},
      {"drawn honour", SC_SEND_CARD, Record(6).U8(0, 0x35)},
      {"offered 0x30", SC_OPERATE_NOTIFY, Record(4).U8(3, 0x30)},
      {"fill of 0", SC_OPERATE_RESULT, Record(10).U8(4, ACT_FILL)},
      {"chi centre of a 9", SC_OPERATE_RESULT, Record(10).U8(4, ACT_CHI_CENTER).U8(5, 0x09)},
      {"sea bottom none", SC_SEA_BOTTOM, Record(3).U16(0, 0xFFFF)},
      {"end provider 7", SC_GAME_END, Record(522).U16(4, 7)},
      {"end count 15", SC_GAME_END, Record(522).U8(46, 15)},
      {"end tile honour", SC_GAME_END, Record(522).U8(46, 1).U8(50, 0x31)},
      {"ready chair none", SC_LISTEN, Record(2).U16(0, 0xFFFF)},
      {"trustee chair 4", SC_TRUSTEE, Record(6).U16(4, 4)},
  });
  const Record play = PlayScene();
  // The setters change a record in place, so each case works on its own copy of the scene. The
  // meld cases hit chair 3, whose two melds are counted.
  tctest::ExpectRefused<SceneRecord>(Scene, {
      {"free banker 4", GS_FREE, Record(74).U16(8, 4)},
      {"wall number 7", GS_PLAYING, Record(play).U8(9, 7)},
      {"wall 109", GS_PLAYING, Record(play).U8(16, 109)},
      {"centre chair 4", GS_PLAYING, Record(play).U16(25, 4)},
      {"discard count 56", GS_PLAYING, Record(play).U8(28, 56)},
      {"own count 15", GS_PLAYING, Record(play).U8(252, 15)},
      {"own honour", GS_PLAYING, Record(play).U8(253, 0x31)},
      {"meld count 5", GS_PLAYING, Record(play).U8(267, 5)},
      {"meld kind 0x20", GS_PLAYING, Record(play).U8(271 + 60, 0x20)},
      {"meld provider 4", GS_PLAYING, Record(play).U16(274 + 65, 4)},
  });
}

TEST(NesbetProtocol, RequestsCarryTheirBytes) {
  EXPECT_EQ(BuildOutCard(0x19), (Request{CS_OUT_CARD, {0x19}}));
  EXPECT_EQ(BuildOperate(ACT_FILL, 0x02), (Request{CS_OPERATE, {0x80, 0x02}}));
  EXPECT_EQ(BuildSeaBottom(true, 3), (Request{CS_SEA_BOTTOM, {1, 3, 0}}));
  // A chair of 0x0102 has two different bytes, which proves that the low byte is sent first.
  EXPECT_EQ(BuildSeaBottom(false, 0x0102), (Request{CS_SEA_BOTTOM, {0, 2, 1}}));
  EXPECT_EQ(BuildTrustee(true), (Request{CS_TRUSTEE, {1}}));
}

}  // namespace
}  // namespace nesbet
