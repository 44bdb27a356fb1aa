/*
 * Pins the byte layout of the Keswin and Lorrum protocols: message sizes, field offsets, accepted
 * ranges and the bytes of outgoing requests. Record builds a buffer by writing values at fixed
 * offsets, a reader decodes it into a variant, and std::get takes out the expected type for
 * comparison. The large layouts have a shared head, filled by PlayScene or GameEndHead and checked
 * by ExpectPlayHead or ExpectHead, followed by a tail for each build. A builder and its checker
 * hold the same values and have to be changed together.
 */
#include <gtest/gtest.h>

#include "common/testing/ReadExpectations.h"
#include "keswin/protocol/Protocol.h"

namespace keswin {
namespace {

using tctest::BadCase;
using Bytes = std::vector<std::uint8_t>;
using tctest::Record;
using tctest::SizeCase;

// Each reader binds one decoding function as a template argument, so the cases can pass a byte
// vector where the function itself takes a pointer and a length.
constexpr tctest::Reader<ReadServerMessage> ReadKeswin;
constexpr tctest::Reader<lorrum::ReadServerMessage> ReadLorrum;
constexpr tctest::Reader<ReadScene> ReadKeswinScene;
constexpr tctest::Reader<lorrum::ReadScene> ReadLorrumScene;

// The smallest start message that is accepted: a die of 0 is refused, so both dice are set to 1,
// while the remaining zero bytes pass.
Record GameStart() { return Record(39).U8(0, 1).U8(1, 1); }

// A playing scene of either build: the shared part filled in.
Record PlayScene(std::size_t size) {
  Record r(size);
  // Fixed part: base score at 0, dice at 8 and 9, banker at 10, current seat at 12, offered tile
  // at 14 and action mask at 15.
  r.I64(0, -5).U8(8, 3).U8(9, 6).U16(10, 1).U16(12, 2).U8(14, 0x05).U8(15, ACT_PENG);
  r.U8(16 + 3, 1).U8(20, 40).U8(21 + 2, 1).U16(25, 3).U8(27, 0x29);
  // Discard counts start at 28, one byte per seat, and the tiles at 32 with 55 bytes per seat.
  // Seat 3 therefore starts at 32 + 165 = 197 and its full row ends at 251, just before the unread
  // bytes at 252.
  r.U8(28 + 3, 55).Fill(32 + 3 * 55, 55, 0x31).U8(32 + 55, 0x17);
  r.Fill(252, 20, 0xEE);  // unread
  // The own hand has its count at 272 and 14 tile bytes from 273, then the drawn, laizi and pi
  // tiles at 287, 288 and 289. The eleventh tile is overwritten with 0x37 so that the end of the
  // counted tiles can be checked.
  r.U8(272, 11).Fill(273, 11, 0x02).U8(273 + 10, 0x37).U8(287, 0x02).U8(288, 0x14).U8(289, 0x13);
  r.U8(290 + 1, 4);
  // Melds start at 294 with four 5-byte items per seat, so seat 1 begins at 314. Within an item
  // the kind is at 0, the tile at 1 and the provider at 3. The fourth item then becomes a chi with
  // 0x09 as its right end, which is a valid run 07 08 09.
  for (int i = 0; i < 4; ++i) r.U8(294 + 20 + 5 * i, ACT_PENG).U8(295 + 20 + 5 * i, 0x21).U16(297 + 20 + 5 * i, 3);
  r.U8(294 + 20 + 15, ACT_CHI_RIGHT).U8(295 + 20 + 15, 0x09);
  r.Fill(374, 2, 0xEE).U32(376, 1001);
  return r;
}

TEST(KeswinProtocol, SizesOfEveryMessageAndScene) {
  // A record that would be refused when all zero carries a valid value, such as the tile in
  // SC_OUT_CARD. The trailing true marks records read without an exact size compare; SC_FAN_PAIRS
  // is one of them, and a later case decodes it from 40 bytes instead of 32.
  tctest::ExpectSizeRules<ServerRecord>(ReadKeswin, {
      {SC_FAN_ONES, Record(16), true},   {SC_GAME_START, GameStart()},      {SC_OUT_CARD, Record(3).U8(2, 0x31)},
      {SC_SEND_CARD, Record(6)},         {SC_LISTEN, Record(2)},            {SC_OPERATE_NOTIFY, Record(4)},
      {SC_OPERATE_RESULT, Record(6)},    {SC_GAME_END, Record(216)},        {SC_TRUSTEE, Record(5)},
      {SC_GANG_SCORE, Record(42)},       {SC_FLIP_TILE, Record(1).U8(0, 0x19), true},
      {SC_LISTEN_CLEAR, Record(2)},      {SC_GAME_TYPE, Record(6), true},   {SC_TYPE_CHOICE, Record(4), true},
      {SC_FAN_TWOS, Record(16), true},   {SC_BANKER, Record(2), true},      {SC_HAND_FLAGS, Record(4), true},
      {SC_FAN_PAIRS, Record(32), true},  {SC_FAN_BYTES, Record(4), true},
  });
  tctest::ExpectSizeRules<lorrum::ServerRecord>(ReadLorrum, {
      {SC_GAME_START, GameStart()},      {SC_OUT_CARD, Record(3).U8(2, 0x31)}, {SC_SEND_CARD, Record(6)},
      {SC_LISTEN, Record(2)},            {SC_OPERATE_NOTIFY, Record(4)},    {SC_OPERATE_RESULT, Record(6)},
      {SC_GAME_END, Record(195)},        {SC_TRUSTEE, Record(5)},           {SC_GANG_SCORE, Record(42)},
      {lorrum::SC_SEAT_COUNTS, Record(32), true}, {lorrum::SC_GAME_TYPE, Record(6), true},
      {lorrum::SC_TYPE_CHOICE, Record(4), true},  {SC_FAN_TWOS, Record(16), true}, {SC_BANKER, Record(2), true},
  });
  // Both playing scenes share the first 380 bytes. Keswin adds five blocks of four 32-bit
  // counters, 380 + 5 * 16 = 460, and Lorrum adds two, 380 + 2 * 16 = 412.
  tctest::ExpectSizeRules<SceneRecord>(ReadKeswinScene, {{GS_FREE, Record(17)}, {GS_PLAYING, PlayScene(460)}});
  tctest::ExpectSizeRules<lorrum::SceneRecord>(ReadLorrumScene,
                                                     {{GS_FREE, Record(14)}, {GS_PLAYING, PlayScene(412)}});
}

TEST(KeswinProtocol, UnknownSubCommandsAreIgnoredUnknownScenesRefused) {
  ServerRecord out;
  lorrum::ServerRecord lorrumOut;
  for (std::uint16_t sub : {0, 108, 110, 200, 999}) {
    // An unhandled sub-command is ignored whatever its payload, and Ignored counts as accepted,
    // unlike Unknown and BadSize below.
    EXPECT_EQ(ReadKeswin(sub, Bytes(3, 0xFF), out), ReadResult::Ignored) << sub;
    EXPECT_TRUE(IsAccepted(ReadKeswin(sub, Bytes{}, out)));
  }
  // Keswin's own messages have no handler in Lorrum, and the reverse.
  for (std::uint16_t sub : {SC_FAN_ONES, SC_FLIP_TILE, SC_LISTEN_CLEAR, SC_GAME_TYPE, SC_TYPE_CHOICE, SC_HAND_FLAGS,
                            SC_FAN_PAIRS, SC_FAN_BYTES})
    EXPECT_EQ(ReadLorrum(sub, Bytes(1, 0), lorrumOut), ReadResult::Ignored) << sub;
  for (std::uint16_t sub : {lorrum::SC_SEAT_COUNTS, lorrum::SC_GAME_TYPE, lorrum::SC_TYPE_CHOICE})
    EXPECT_EQ(ReadKeswin(sub, Bytes(1, 0), out), ReadResult::Ignored) << sub;
  // The variant still holds its first alternative, so none of the ignored messages wrote a record
  // into it.
  EXPECT_EQ(out.index(), 0u);

  SceneRecord scene;
  EXPECT_EQ(ReadKeswinScene(100, Bytes(17, 0), scene), ReadResult::Unknown);
  EXPECT_FALSE(IsAccepted(ReadResult::Unknown));
  EXPECT_FALSE(IsAccepted(ReadResult::BadSize));
  // Two bytes is the right length for SC_BANKER, so it is the null pointer that brings the refusal
  // here.
  EXPECT_EQ(ReadServerMessage(SC_BANKER, nullptr, 2, out), ReadResult::BadSize);
}

TEST(KeswinProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start = GameStart();
  // Offsets in the start message: banker 2, current seat 4, action mask 6, fourteen tiles from 7
  // to 20, trustee flags from 21, flipped tile 25, base score 27, game type 35. The current seat
  // may be 0xFFFF, but the banker may not.
  start.U8(0, 5).U8(1, 2).U16(2, 3).U16(4, 0xFFFF).U8(6, ACT_GANG | ACT_HU).U8(7, 0x01).U8(20, 0x37);
  start.U8(21 + 1, 1).U8(25, 0x44).I64(27, 1234567890123).U32(35, GAME_TYPE_ALL_XING);
  ASSERT_EQ(ReadKeswin(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  const auto gs = std::get<tagGameStart>(out);
  EXPECT_EQ(gs.cbFirstDie, 5);
  EXPECT_EQ(gs.cbSecondDie, 2);
  // The unary plus yields a temporary value. EXPECT_EQ takes its arguments by reference, and the
  // plus keeps it from binding to a multi-byte field directly; on the wire such fields sit at odd
  // offsets, like the 64-bit score at 27.
  EXPECT_EQ(+gs.wBankerUser, 3);
  EXPECT_EQ(+gs.wCurrentUser, INVALID_CHAIR);
  EXPECT_EQ(gs.cbActionMask, ACT_GANG | ACT_HU);
  EXPECT_EQ(gs.cbTileData[0], 0x01);
  EXPECT_EQ(gs.cbTileData[13], 0x37);
  EXPECT_EQ(gs.cbTrustee[1], 1);
  EXPECT_EQ(+gs.lBaseScore, 1234567890123);
  EXPECT_EQ(+gs.dwGameType, GAME_TYPE_ALL_XING);  // Keswin does not read the flip byte

  // 0xFF is accepted as a drawn tile, although other values outside the tile range, such as 0x40,
  // are refused.
  ASSERT_EQ(ReadKeswin(SC_SEND_CARD, Record(6).U8(0, 0xFF).U8(1, ACT_LISTEN).U16(2, 2).U8(4, 1).bytes, out),
            ReadResult::Ok);
  const auto send = std::get<tagSendCard>(out);
  EXPECT_EQ(send.cbTileData, 0xFF);
  EXPECT_EQ(send.cbActionMask, ACT_LISTEN);
  EXPECT_EQ(+send.wCurrentUser, 2);
  EXPECT_EQ(send.cbFromBack, 1);

  // The first two bytes hold 0xBEEF to show that the reader puts no range on them.
  ASSERT_EQ(ReadKeswin(SC_OPERATE_NOTIFY, Record(4).U16(0, 0xBEEF).U8(2, ACT_PENG).U8(3, 0x26).bytes, out),
            ReadResult::Ok);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionMask, ACT_PENG);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionTile, 0x26);

  ASSERT_EQ(ReadKeswin(SC_OPERATE_RESULT, Record(6).U16(0, 1).U16(2, 3).U8(4, ACT_CHI_CENTER).U8(5, 0x18).bytes,
                       out),
            ReadResult::Ok);
  const auto result = std::get<tagOperateResult>(out);
  EXPECT_EQ(+result.wOperateUser, 1);
  EXPECT_EQ(+result.wProvideUser, 3);
  EXPECT_EQ(result.cbOperateCode, ACT_CHI_CENTER);
  EXPECT_EQ(result.cbOperateTile, 0x18);

  // The chair at offset 1 must be a real seat, while the banker at offset 3 may also be 0xFFFF.
  ASSERT_EQ(ReadKeswin(SC_TRUSTEE, Record(5).U8(0, 1).U16(1, 2).U16(3, 0xFFFF).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagTrustee>(out).wChairID, 2);
  EXPECT_EQ(+std::get<tagTrustee>(out).wBankerUser, INVALID_CHAIR);

  Record gang(42);
  // Three filler bytes come before the chair at 3; four 64-bit scores follow from 4, the tile
  // count at 36, four tile bytes from 37 and the kind at 41. With a count of 3 the fourth tile
  // stays 0 and is not checked, whereas a 0 inside the count is refused.
  gang.Fill(0, 3, 0xAA).U8(3, 2).I64(4, -2).I64(4 + 16, 6).I64(4 + 24, -4).U8(36, 3).Fill(37, 3, 0x13).U8(41, 1);
  ASSERT_EQ(ReadKeswin(SC_GANG_SCORE, gang.bytes, out), ReadResult::Ok);
  const auto gs2 = std::get<tagGangScore>(out);
  EXPECT_EQ(gs2.cbChairID, 2);
  EXPECT_EQ(+gs2.lGangScore[0], -2);
  EXPECT_EQ(+gs2.lGangScore[2], 6);
  EXPECT_EQ(+gs2.lGangScore[3], -4);
  EXPECT_EQ(gs2.cbTileCount, 3);
  EXPECT_EQ(gs2.cbTileData[2], 0x13);
  EXPECT_EQ(gs2.cbTileData[3], 0);
  EXPECT_EQ(gs2.cbGangKind, 1);

  // The records read without a size compare take their first bytes.
  ASSERT_EQ(ReadKeswin(SC_FAN_PAIRS, Record(40).U32(0, 7).U32(12, 9).U32(16, 11).U32(28, 13).bytes, out),
            ReadResult::Ok);
  const auto pairs = std::get<tagFanPairs>(out);
  EXPECT_EQ(+pairs.dwFirst[0], 7u);
  EXPECT_EQ(+pairs.dwFirst[3], 9u);
  EXPECT_EQ(+pairs.dwSecond[0], 11u);
  EXPECT_EQ(+pairs.dwSecond[3], 13u);
  ASSERT_EQ(ReadKeswin(SC_GAME_TYPE, Record(6).U32(0, GAME_TYPE_THREE_XING).U16(4, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagGameType>(out).dwGameType, GAME_TYPE_THREE_XING);
  EXPECT_EQ(+std::get<tagGameType>(out).wAutoStart, 1);
}

TEST(KeswinProtocol, SmallRecordsDecode) {
  ServerRecord out;
  // These cases put a non-zero value in a chosen field or array element, so a shifted offset shows
  // up: bytes 12 to 15 of SC_FAN_ONES, for example, are dwCount[3].
  ASSERT_EQ(ReadKeswin(SC_OUT_CARD, Record(3).U16(0, 3).U8(2, 0x34).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagOutCard>(out).wOutCardUser, 3);
  EXPECT_EQ(std::get<tagOutCard>(out).cbOutTile, 0x34);
  ASSERT_EQ(ReadKeswin(SC_LISTEN, Record(2).U16(0, 2).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagListen>(out).wListenUser, 2);
  ASSERT_EQ(ReadKeswin(SC_LISTEN_CLEAR, Record(2).U16(0, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagListenClear>(out).wChairID, 1);
  ASSERT_EQ(ReadKeswin(SC_FLIP_TILE, Record(1).U8(0, 0x29).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagFlipTile>(out).cbFlipTile, 0x29);
  ASSERT_EQ(ReadKeswin(SC_TYPE_CHOICE, Record(4).U16(0, 3).U16(2, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagTypeChoice>(out).wChairID, 3);
  EXPECT_EQ(+std::get<tagTypeChoice>(out).wFlag, 1);
  ASSERT_EQ(ReadKeswin(SC_BANKER, Record(2).U16(0, 2).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagBanker>(out).wBankerUser, 2);
  ASSERT_EQ(ReadKeswin(SC_FAN_ONES, Record(16).U32(12, 5).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagFanOnes>(out).dwCount[3], 5u);
  ASSERT_EQ(ReadKeswin(SC_FAN_TWOS, Record(16).U32(4, 6).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagFanTwos>(out).dwCount[1], 6u);
  ASSERT_EQ(ReadKeswin(SC_FAN_BYTES, Record(4).U8(2, 7).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagFanBytes>(out).cbCount[2], 7);
  ASSERT_EQ(ReadKeswin(SC_HAND_FLAGS, Record(4).U8(3, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagHandFlags>(out).cbFlag[3], 1);

  lorrum::ServerRecord lout;
  ASSERT_EQ(ReadLorrum(lorrum::SC_SEAT_COUNTS, Record(32).U32(0, 1).U32(28, 2).bytes, lout), ReadResult::Ok);
  EXPECT_EQ(+std::get<lorrum::tagSeatCounts>(lout).dwFirst[0], 1u);
  EXPECT_EQ(+std::get<lorrum::tagSeatCounts>(lout).dwSecond[3], 2u);
  ASSERT_EQ(ReadLorrum(lorrum::SC_GAME_TYPE, Record(6).U32(0, lorrum::GAME_TYPE_ONE_LAIZI).bytes, lout),
            ReadResult::Ok);
  EXPECT_EQ(+std::get<tagGameType>(lout).dwGameType, lorrum::GAME_TYPE_ONE_LAIZI);
  // Type 1001 makes Lorrum check the flipped tile at byte 25, so the record needs a valid one
  // there.
  ASSERT_EQ(ReadLorrum(SC_GAME_START, GameStart().U8(25, 0x31).U32(35, lorrum::GAME_TYPE_LAIZI).bytes, lout),
            ReadResult::Ok);
  EXPECT_EQ(std::get<lorrum::tagGameStart>(lout).cbFlipTile, 0x31);
}

Record GameEndHead(std::size_t size) {
  Record r(size);
  // After eight unread bytes come the provider at 8, the winning tile at 10, win kinds from 11,
  // rights from 27 and 64-bit scores from 43, each with one entry per seat.
  r.Fill(0, 8, 0xEE).U16(8, 2).U8(10, 0x35).U32(11 + 4, 1).U32(11 + 8, 0x10000).U32(27 + 4, 0x20000);
  r.I64(43, -8).I64(43 + 8, 16).I64(43 + 24, -8);
  // Tile counts start at 75 and tiles at 79 with 14 bytes per seat: seat 1 begins at 93 and seat 3
  // at 79 + 42 = 121. Three groups of per-seat gang counts follow at 135, 139 and 143, and the
  // build's own tail starts at 147.
  r.U8(75 + 1, 14).Fill(79 + 14, 14, 0x35).U8(79 + 14 + 13, 0x07).U8(75 + 3, 1).U8(79 + 42, 0x29);
  r.U8(135, 1).U8(139 + 1, 2).U8(143 + 3, 3);
  return r;
}

void ExpectHead(const tagGameEndHead& e) {
  EXPECT_EQ(+e.wProvideUser, 2);
  EXPECT_EQ(e.cbHuTile, 0x35);
  EXPECT_EQ(+e.dwHuKind[1], 1u);
  EXPECT_EQ(+e.dwHuKind[2], 0x10000u);
  EXPECT_EQ(+e.dwHuRight[1], 0x20000u);
  EXPECT_EQ(+e.lGameScore[0], -8);
  EXPECT_EQ(+e.lGameScore[1], 16);
  EXPECT_EQ(+e.lGameScore[3], -8);
  EXPECT_EQ(e.cbTileCount[1], 14);
  EXPECT_EQ(e.cbTileData[1][0], 0x35);
  EXPECT_EQ(e.cbTileData[1][13], 0x07);
  EXPECT_EQ(e.cbTileData[3][0], 0x29);
  EXPECT_EQ(e.cbExposedGang[0], 1);
  EXPECT_EQ(e.cbConcealedGang[1], 2);
  EXPECT_EQ(e.cbLaiziGang[3], 3);
}

TEST(KeswinProtocol, GameEndOfEachBuildDecodes) {
  Record keswin = GameEndHead(216);
  // Keswin's tail holds fan counts at 147, grades at 163, 64-bit second scores at 179, the big win
  // kind at 211 and the manner of winning in the last byte, 215.
  keswin.U32(147 + 4, 0x12345).U32(163 + 12, 2).I64(179 + 8, -77).U32(211, 0x110000).U8(215, 2);
  ServerRecord out;
  ASSERT_EQ(ReadKeswin(SC_GAME_END, keswin.bytes, out), ReadResult::Ok);
  const auto k = std::get<tagGameEnd>(out);
  ExpectHead(k);
  EXPECT_EQ(+k.dwFanCount[1], 0x12345u);
  EXPECT_EQ(+k.dwHuGrade[3], 2u);
  EXPECT_EQ(+k.lSecondScore[1], -77);
  EXPECT_EQ(+k.dwBigHuKind, 0x110000u);
  EXPECT_EQ(k.cbWinManner, 2);

  Record lorrum = GameEndHead(195);
  // Lorrum has no fan counts, so the grades move up to 147, and the 64-bit bonuses run from 163 to
  // the end at 195.
  lorrum.U32(147, 1).U32(147 + 12, 2).I64(163, 500).I64(163 + 24, -500);
  lorrum::ServerRecord lout;
  ASSERT_EQ(ReadLorrum(SC_GAME_END, lorrum.bytes, lout), ReadResult::Ok);
  const auto l = std::get<lorrum::tagGameEnd>(lout);
  ExpectHead(l);
  EXPECT_EQ(+l.dwHuGrade[0], 1u);
  EXPECT_EQ(+l.dwHuGrade[3], 2u);
  EXPECT_EQ(+l.lBonus[0], 500);
  EXPECT_EQ(+l.lBonus[3], -500);
}

void ExpectPlayHead(const tagScenePlayHead& p) {
  EXPECT_EQ(+p.lBaseScore, -5);
  EXPECT_EQ(p.cbFirstDie, 3);
  EXPECT_EQ(p.cbSecondDie, 6);
  EXPECT_EQ(+p.wBankerUser, 1);
  EXPECT_EQ(+p.wCurrentUser, 2);
  EXPECT_EQ(p.cbActionTile, 0x05);
  EXPECT_EQ(p.cbActionMask, ACT_PENG);
  EXPECT_EQ(p.cbListen[3], 1);
  EXPECT_EQ(p.cbLeftTileCount, 40);
  EXPECT_EQ(p.cbTrustee[2], 1);
  EXPECT_EQ(+p.wOutTileUser, 3);
  EXPECT_EQ(p.cbOutTile, 0x29);
  EXPECT_EQ(p.cbDiscardCount[3], 55);
  EXPECT_EQ(p.cbDiscardTiles[1][0], 0x17);
  // The last byte of the discard area, 32 + 3 * 55 + 54 = 251, which catches a wrong row width.
  EXPECT_EQ(p.cbDiscardTiles[3][54], 0x31);
  EXPECT_EQ(p.cbTileCount, 11);
  EXPECT_EQ(p.cbTileData[10], 0x37);
  EXPECT_EQ(p.cbDrawnTile, 0x02);
  EXPECT_EQ(p.cbLaiziTile, 0x14);
  EXPECT_EQ(p.cbPiTile, 0x13);
  EXPECT_EQ(p.cbMeldCount[1], 4);
  EXPECT_EQ(p.MeldItem[1][0].cbKind, ACT_PENG);
  EXPECT_EQ(p.MeldItem[1][2].cbCenterTile, 0x21);
  EXPECT_EQ(+p.MeldItem[1][2].wProvideUser, 3);
  EXPECT_EQ(p.MeldItem[1][3].cbKind, ACT_CHI_RIGHT);
  EXPECT_EQ(+p.dwGameType, 1001u);
}

TEST(KeswinProtocol, ScenesOfEachBuildDecode) {
  SceneRecord out;
  Record keswin = PlayScene(460);
  // The five counter blocks do not follow the numbers in their names: Single2, Double2, Double1,
  // Single1, Single3. Each block gets a different value, so a swapped pair fails.
  keswin.U32(380 + 4, 1).U32(396 + 8, 2).U32(412 + 12, 3).U32(428, 4).U32(444 + 12, 5);
  ASSERT_EQ(ReadKeswinScene(GS_PLAYING, keswin.bytes, out), ReadResult::Ok);
  const auto k = std::get<tagScenePlay>(out);
  ExpectPlayHead(k);
  EXPECT_EQ(+k.dwSingleCounter2[1], 1u);
  EXPECT_EQ(+k.dwDoubleCounter2[2], 2u);
  EXPECT_EQ(+k.dwDoubleCounter1[3], 3u);
  EXPECT_EQ(+k.dwSingleCounter1[0], 4u);
  EXPECT_EQ(+k.dwSingleCounter3[3], 5u);

  lorrum::SceneRecord lout;
  Record lorrum = PlayScene(412);
  lorrum.U32(380, 8).U32(396 + 12, 9);
  ASSERT_EQ(ReadLorrumScene(GS_PLAYING, lorrum.bytes, lout), ReadResult::Ok);
  const auto l = std::get<lorrum::tagScenePlay>(lout);
  ExpectPlayHead(l);
  EXPECT_EQ(+l.dwCounter2[0], 8u);
  EXPECT_EQ(+l.dwCounter3[3], 9u);

  Record free(17);
  // Bytes 14 to 16 are filler that Keswin's free scene does not read.
  free.I64(0, 20).U16(8, 0xFFFF).U8(10 + 3, 1).Fill(14, 3, 0xEE);
  ASSERT_EQ(ReadKeswinScene(GS_FREE, free.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSceneFree>(out).lBaseScore, 20);
  EXPECT_EQ(+std::get<tagSceneFree>(out).wBankerUser, INVALID_CHAIR);
  EXPECT_EQ(std::get<tagSceneFree>(out).cbTrustee[3], 1);
  // Lorrum's free scene has the same fields without the filler, so the same record is cut to 14
  // bytes.
  ASSERT_EQ(ReadLorrumScene(GS_FREE, free.WithSize(14).U16(8, 2).bytes, lout), ReadResult::Ok);
  EXPECT_EQ(+std::get<lorrum::tagSceneFree>(lout).wBankerUser, 2);
}

TEST(KeswinProtocol, OutOfRangeFieldsAreRefused) {
  // Valid tiles run from 1 to 9 in rows 0x00, 0x10 and 0x20 and stop at 0x37 in row 0x30, so 0x0A,
  // 0x38 and 0x3A fail. A chi must stay inside one suit: left of an 8 would need a 10, right of a
  // 2 would need a 0, and honours form no run. Tile 0 fails only where it is read, which is why
  // the "end tile 0" and "gang tile 0" cases raise the count to 1.
  tctest::ExpectRefused<ServerRecord>(ReadKeswin, {
      {"die 0", SC_GAME_START, GameStart().U8(0, 0)},
      {"die 7", SC_GAME_START, GameStart().U8(1, 7)},
      {"banker none", SC_GAME_START, GameStart().U16(2, 0xFFFF)},
      {"current 4", SC_GAME_START, GameStart().U16(4, 4)},
      {"deal tile 0x38", SC_GAME_START, GameStart().U8(7 + 5, 0x38)},
      {"banker's 14th 0x0A", SC_GAME_START, GameStart().U8(20, 0x0A)},
      {"discard 0", SC_OUT_CARD, Record(3)},
      {"discarder 4", SC_OUT_CARD, Record(3).U16(0, 4).U8(2, 0x11)},
      {"drawn 0x40", SC_SEND_CARD, Record(6).U8(0, 0x40)},
      {"drawer none", SC_SEND_CARD, Record(6).U16(2, 0xFFFF)},
      {"ready chair 4", SC_LISTEN, Record(2).U16(0, 4)},
      {"offered 0x3F", SC_OPERATE_NOTIFY, Record(4).U8(3, 0x3F)},
      {"operator none", SC_OPERATE_RESULT, Record(6).U16(0, 0xFFFF)},
      {"peng of 0", SC_OPERATE_RESULT, Record(6).U8(4, ACT_PENG)},
      {"peng without provider", SC_OPERATE_RESULT, Record(6).U16(2, 0xFFFF).U8(4, ACT_PENG).U8(5, 0x11)},
      {"chi left of an 8", SC_OPERATE_RESULT, Record(6).U8(4, ACT_CHI_LEFT).U8(5, 0x18)},
      {"chi right of a 2", SC_OPERATE_RESULT, Record(6).U8(4, ACT_CHI_RIGHT).U8(5, 0x22)},
      {"chi of an honour", SC_OPERATE_RESULT, Record(6).U8(4, ACT_CHI_CENTER).U8(5, 0x32)},
      {"end provider 4", SC_GAME_END, Record(216).U16(8, 4)},
      {"end hu tile 0x3A", SC_GAME_END, Record(216).U8(10, 0x3A)},
      {"end count 15", SC_GAME_END, Record(216).U8(75 + 2, 15)},
      {"end tile 0", SC_GAME_END, Record(216).U8(75 + 2, 1)},
      {"trustee chair 4", SC_TRUSTEE, Record(5).U16(1, 4)},
      {"trustee banker 4", SC_TRUSTEE, Record(5).U16(3, 4)},
      {"gang chair 4", SC_GANG_SCORE, Record(42).U8(3, 4)},
      {"gang count 5", SC_GANG_SCORE, Record(42).U8(36, 5)},
      {"gang tile 0", SC_GANG_SCORE, Record(42).U8(36, 1)},
      {"flip 0", SC_FLIP_TILE, Record(1)},
      {"flip 0xFF", SC_FLIP_TILE, Record(1).U8(0, 0xFF)},
      {"cleared chair 4", SC_LISTEN_CLEAR, Record(2).U16(0, 4)},
      {"chooser none", SC_TYPE_CHOICE, Record(4).U16(0, 0xFFFF)},
      {"banker 4", SC_BANKER, Record(2).U16(0, 4)},
  });
  // Lorrum reads the flipped tile for types 1001 and 1002 only.
  tctest::ExpectRefused<lorrum::ServerRecord>(ReadLorrum, {
      {"1001 flips 0", SC_GAME_START, GameStart().U32(35, lorrum::GAME_TYPE_LAIZI)},
      {"1002 flips 0xFF", SC_GAME_START, GameStart().U32(35, lorrum::GAME_TYPE_ONE_LAIZI).U8(25, 0xFF)},
      {"end count 15", SC_GAME_END, Record(195).U8(75, 15)},
  });
  lorrum::ServerRecord out;
  EXPECT_EQ(ReadLorrum(SC_GAME_START, GameStart().U32(35, lorrum::GAME_TYPE_PLAIN).U8(25, 0xFF).bytes, out),
            ReadResult::Ok);
  EXPECT_EQ(ReadLorrum(SC_GAME_START, GameStart().U32(35, lorrum::GAME_TYPE_LAIZI).U8(25, 0x29).bytes, out),
            ReadResult::Ok);

  // Kept const and copied for each playing case, so a change made for one case cannot leak into
  // the next. Among the limits are 55 discards per seat, 14 own tiles and 4 melds; the last case
  // breaks the chi in seat 1's fourth meld, whose tile is at 295 + 35.
  const Record play = PlayScene(460);
  tctest::ExpectRefused<SceneRecord>(ReadKeswinScene, {
      {"free banker 4", GS_FREE, Record(17).U16(8, 4)},
      {"scene die 0", GS_PLAYING, Record(play).U8(8, 0)},
      {"scene banker none", GS_PLAYING, Record(play).U16(10, 0xFFFF)},
      {"scene current 5", GS_PLAYING, Record(play).U16(12, 5)},
      {"offered tile 0x0A", GS_PLAYING, Record(play).U8(14, 0x0A)},
      {"wall 109", GS_PLAYING, Record(play).U8(20, 109)},
      {"last discard chair 4", GS_PLAYING, Record(play).U16(25, 4)},
      {"discard count 56", GS_PLAYING, Record(play).U8(28, 56)},
      {"discard tile 0x50", GS_PLAYING, Record(play).U8(28, 2).U8(32 + 1, 0x50)},
      {"own count 15", GS_PLAYING, Record(play).U8(272, 15)},
      {"own tile 0x3C", GS_PLAYING, Record(play).U8(273 + 3, 0x3C)},
      {"drawn 0xFF", GS_PLAYING, Record(play).U8(287, 0xFF)},
      {"laizi 0x2A", GS_PLAYING, Record(play).U8(288, 0x2A)},
      {"meld count 5", GS_PLAYING, Record(play).U8(290, 5)},
      {"meld kind 0x20", GS_PLAYING, Record(play).U8(294 + 20, 0x20)},
      {"meld kind 0x18", GS_PLAYING, Record(play).U8(294 + 20, 0x18)},
      {"meld tile 0", GS_PLAYING, Record(play).U8(295 + 20, 0)},
      {"meld provider none", GS_PLAYING, Record(play).U16(297 + 20, 0xFFFF)},
      {"chi right of a 1", GS_PLAYING, Record(play).U8(295 + 35, 0x01)},
  });
  // Fields past a count are not read: a meld after the count may hold anything.
  SceneRecord scene;
  // Offset 334 is the first meld of seat 2, whose count is 0.
  EXPECT_EQ(ReadKeswinScene(GS_PLAYING, Record(play).U8(294 + 40, 0x77).U8(290, 0).bytes, scene), ReadResult::Ok);
  // A laizi of 0xFF and a pi tile of 0 are accepted, although 0x2A is refused as a laizi.
  EXPECT_EQ(ReadKeswinScene(GS_PLAYING, Record(play).U8(288, 0xFF).U8(289, 0).bytes, scene), ReadResult::Ok);
}

TEST(KeswinProtocol, RequestsCarryTheirBytes) {
  EXPECT_EQ(BuildOutCard(0x23), (Request{CS_OUT_CARD, {0x23}}));
  EXPECT_EQ(BuildListen(), (Request{CS_LISTEN, {}}));
  // ACT_GANG travels as 0x10, followed by the tile.
  EXPECT_EQ(BuildOperate(ACT_GANG, 0x31), (Request{CS_OPERATE, {0x10, 0x31}}));
  EXPECT_EQ(BuildOperate(0, 0), (Request{CS_OPERATE, {0, 0}}));
  EXPECT_EQ(BuildTrustee(true), (Request{CS_TRUSTEE, {1}}));
  EXPECT_EQ(BuildTrustee(false), (Request{CS_TRUSTEE, {0}}));
  // The type is sent as four little-endian bytes: E9 03 00 00 is 0x3E9, or 1001. Lorrum's call
  // below sends 1002 as EA 03 00 00 under command 5.
  EXPECT_EQ(BuildGameType(GAME_TYPE_ALL_XING), (Request{CS_GAME_TYPE, {0xE9, 0x03, 0, 0}}));
  EXPECT_EQ(lorrum::BuildGameType(lorrum::GAME_TYPE_ONE_LAIZI), (Request{5, {0xEA, 0x03, 0, 0}}));
}

}  // namespace
}  // namespace keswin
