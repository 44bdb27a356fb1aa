/*
 * Checks the byte layout of the server's messages and scenes and of the client's requests. Records
 * are built field by field at fixed offsets, then passed with their code to Read or Scene, which
 * fill a variant and return a ReadResult. The tests first pin sizes and unknown codes, then the
 * decoded fields, then refused values. The small record helpers give a valid starting point, which
 * a test changes in a field or two. Requests go the other way: a Build function's result is
 * compared with literal bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/testing/ReadExpectations.h"
#include "morvane/protocol/Protocol.h"

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

// A win tile of 0 is refused, so even the plainest record needs a real tile at offset 0. The size
// is 57 bytes of leading fields, four texts of 100, four 16-bit codes and one last byte: 57 + 400
// + 8 + 1 = 466.
Record PlayerHu() { return Record(466).U8(0, 0x01); }
// Dice start at 1; a record left at zero would be refused for its dice and not test the size.
Record ExchangeStart() { return Record(34).U8(8, 1).U8(9, 1); }
// Sets two neighbouring dice: Dice(21, 12) puts 1 at offsets 12 and 13. The order of the two dice
// differs between messages, so the second argument is simply the lower offset.
Record Dice(std::size_t size, std::size_t dieA) { return Record(size).U8(dieA, 1).U8(dieA + 1, 1); }

// A full playing scene whose values differ enough to expose a wrong offset. Per-seat arrays are
// addressed as base plus seat times width.
Record PlayScene() {
  Record r(400);
  r.I64(0, 8).U8(8, 3).U8(9, 4).U16(10, 0).U16(12, 2).U8(14, 0x15).U8(15, ACT_PENG).U8(16, 30).U8(17, 1).U8(18, 0x28);
  // Seat 1 has two discards: its count is at 26 + 1 and its tiles at 30 + 55, because each seat
  // has 55 slots. Four seats therefore end at 250, where the own hand's count begins.
  r.U8(19 + 2, 1).U16(23, 1).U8(25, 0x15).U8(26 + 1, 2).U8(30 + 55, 0x11).U8(30 + 56, 0x12);
  r.U8(250, 11).Fill(251, 11, 0x24).U8(251 + 10, 0x28);
  r.U8(265 + 2, 2);
  // A meld takes 5 bytes and a seat has four of them, so seat 2 starts at 269 + 2 * 20 = 309,
  // written as 269 + 40. The next line adds 5 for that seat's second meld.
  r.U8(269 + 40, ACT_PENG).U8(270 + 40, 0x03).U8(271 + 40, 1).U16(272 + 40, 1);
  r.U8(269 + 45, ACT_GANG).U8(270 + 45, 0x29).U8(271 + 45, 0).U16(272 + 45, 2);
  // Three tables of four 32-bit counters start at 349, 365 and 381, so 8 selects seat 2 and 12
  // selects seat 3. The last three bytes are filled with junk to show that their content does not
  // matter.
  r.U32(349 + 8, 1).U32(365 + 8, 1).U32(381 + 12, 2).Fill(397, 3, 0xEE);
  return r;
}

TEST(MorvaneProtocol, SizesAreExact) {
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_GAME_START, Record(32)},          {SC_OUT_CARD, Record(3).U8(2, 0x29)}, {SC_SEND_CARD, Record(5)},
      {SC_OPERATE_NOTIFY, Record(4)},       {SC_OPERATE_RESULT, Record(6)},       {SC_GAME_END, Record(596)},
      {SC_PLAYER_HU, PlayerHu()},           {SC_TRUSTEE, Record(3)},              {SC_EXCHANGE_START, ExchangeStart()},
      {SC_EXCHANGE_DICE, Dice(21, 12)},     {SC_EXCHANGE_WAIT, Dice(5, 0)},       {SC_GAME_TYPE, Record(6)},
      {SC_TYPE_CHOICE, Record(4)},          {SC_BANKER, Record(2)},               {SC_EXCHANGE_CHOSEN, Record(2)},
      {SC_EXCHANGE_RESULT, Record(2)},      {SC_FACAI_VOICE, Record(2)},
  });
  tctest::ExpectSizeRules<SceneRecord>(Scene, {
      {GS_FREE, Record(17)},
      {GS_OPENING_DICE, Dice(22, 15)},
      {GS_EXCHANGE, Dice(36, 16)},
      {GS_EXCHANGE_DICE, Dice(41, 4).U8(6, 1).U8(7, 1)},
      {GS_PLAYING, PlayScene()},
  });

  ServerRecord out;
  // The body is junk of an arbitrary size, so the result must come from the code alone. Messages
  // with such a code are Ignored, while scenes give Unknown.
  for (std::uint16_t sub : {0, 105, 110, 118, 119, 121, 330})
    EXPECT_EQ(Read(sub, Bytes(3, 0xFF), out), ReadResult::Ignored) << sub;
  // A known code with an empty body is an error of size and not an ignored message.
  EXPECT_EQ(Read(SC_EXCHANGE_WAIT, Bytes{}, out), ReadResult::BadSize);
  SceneRecord scene;
  // 17 and 22 bytes are the sizes of the free and opening-dice scenes, so these two fail for their
  // code and not for their length.
  EXPECT_EQ(Scene(100, Bytes(17, 0), scene), ReadResult::Unknown);
  EXPECT_EQ(Scene(105, Bytes(22, 0), scene), ReadResult::Unknown);
}

TEST(MorvaneProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start(32);
  // Offsets 0 to 7 and 13 hold junk that must be accepted. Thirteen tiles fill 14 to 26 and a
  // different one sits at 27, so reading one byte off would show in tiles 12 and 13.
  start.Fill(0, 8, 0xEE).U16(8, 3).U16(10, 3).U8(12, ACT_GANG).U8(13, 0xEE).Fill(14, 13, 0x19).U8(27, 0x21);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  // One variant is reused for the whole test, so each decoded record is taken out before the next
  // read. std::get throws if another type is held, which also checks that the code chose the right
  // record.
  const auto gs = std::get<tagGameStart>(out);
  // The unary plus makes a temporary value; the macro binds its arguments by reference and so
  // would otherwise refer to the field itself.
  EXPECT_EQ(+gs.wBankerUser, 3);
  EXPECT_EQ(+gs.wCurrentUser, 3);
  EXPECT_EQ(gs.cbActionMask, ACT_GANG);
  EXPECT_EQ(gs.cbTileData[12], 0x19);
  EXPECT_EQ(gs.cbTileData[13], 0x21);

  ASSERT_EQ(Read(SC_SEND_CARD, Record(5).U8(0, 0x07).U8(1, ACT_HU).U16(2, 1).U8(4, 1).bytes, out), ReadResult::Ok);
  const auto send = std::get<tagSendCard>(out);
  EXPECT_EQ(send.cbTileData, 0x07);
  EXPECT_EQ(send.cbActionMask, ACT_HU);
  EXPECT_EQ(+send.wCurrentUser, 1);
  EXPECT_EQ(send.cbFromBack, 1);

  // Morvane's offer carries the tile before the mask.
  ASSERT_EQ(Read(SC_OPERATE_NOTIFY, Record(4).U8(2, 0x26).U8(3, ACT_PENG).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionTile, 0x26);
  EXPECT_EQ(std::get<tagOperateNotify>(out).cbActionMask, ACT_PENG);

  Record start2(34);
  // Here die B comes first, at offset 8, and die A follows at 9. In the opening-dice message
  // below, A comes first.
  start2.I64(0, 100).U8(8, 5).U8(9, 2).U16(10, 1).U16(12, 1).Fill(14, 14, 0x02).U8(28, 14).U8(29, 0x02);
  ASSERT_EQ(Read(SC_EXCHANGE_START, start2.bytes, out), ReadResult::Ok);
  const auto ex = std::get<tagExchangeStart>(out);
  EXPECT_EQ(+ex.lBaseScore, 100);
  EXPECT_EQ(ex.cbDieB, 5);
  EXPECT_EQ(ex.cbDieA, 2);
  EXPECT_EQ(+ex.wBankerUser, 1);
  EXPECT_EQ(ex.cbTileCount, 14);
  EXPECT_EQ(ex.cbBankerTile, 0x02);

  Record dice(21);
  // The current user may be 0xFFFF, meaning no chair, while the banker must be a real one. The
  // last four bytes are junk and are accepted.
  dice.I64(0, 3).U16(8, 2).U16(10, 0xFFFF).U8(12, 6).U8(13, 1).U8(14, 2).U16(15, 0).Fill(17, 4, 0xEE);
  ASSERT_EQ(Read(SC_EXCHANGE_DICE, dice.bytes, out), ReadResult::Ok);
  const auto d = std::get<tagExchangeDice>(out);
  EXPECT_EQ(+d.wCurrentUser, INVALID_CHAIR);
  EXPECT_EQ(d.cbDieA, 6);
  EXPECT_EQ(d.cbDieB, 1);
  EXPECT_EQ(d.cbSeconds, 2);
  EXPECT_EQ(+d.wFrames, 0);  // no animation timer, not refused

  ASSERT_EQ(Read(SC_EXCHANGE_WAIT, Record(5).U8(0, 3).U8(1, 4).U8(2, 2).U16(3, 40).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagExchangeWait>(out).wFrames, 40);
  // A code outside 1 to 6 is still recorded.
  ASSERT_EQ(Read(SC_EXCHANGE_RESULT, Record(2).U16(0, 9).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagExchangeResult>(out).wExchangeCode, 9);
  ASSERT_EQ(Read(SC_TYPE_CHOICE, Record(4).U16(0, 2).U16(2, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagTypeChoice>(out).wChairID, 2);
  EXPECT_EQ(+std::get<tagTypeChoice>(out).wFlag, 1);
  ASSERT_EQ(Read(SC_OUT_CARD, Record(3).U16(0, 3).U8(2, 0x19).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagOutCard>(out).wOutCardUser, 3);
  EXPECT_EQ(std::get<tagOutCard>(out).cbOutTile, 0x19);
  ASSERT_EQ(Read(SC_OPERATE_RESULT, Record(6).U16(0, 1).U16(2, 2).U8(4, ACT_PENG).U8(5, 0x22).bytes, out),
            ReadResult::Ok);
  EXPECT_EQ(+std::get<tagOperateResult>(out).wProvideUser, 2);
  EXPECT_EQ(std::get<tagOperateResult>(out).cbOperateTile, 0x22);
  ASSERT_EQ(Read(SC_TRUSTEE, Record(3).U8(0, 1).U16(1, 2).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagTrustee>(out).cbTrustee, 1);
  EXPECT_EQ(+std::get<tagTrustee>(out).wChairID, 2);
  ASSERT_EQ(Read(SC_GAME_TYPE, Record(6).U32(0, GAME_TYPE_1000).U16(4, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagGameType>(out).dwGameType, GAME_TYPE_1000);
  EXPECT_EQ(+std::get<tagGameType>(out).wAutoStart, 1);
  ASSERT_EQ(Read(SC_BANKER, Record(2).U16(0, 3).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagBanker>(out).wBankerUser, 3);
  ASSERT_EQ(Read(SC_EXCHANGE_CHOSEN, Record(2).U16(0, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagExchangeChosen>(out).wChairID, 1);
  ASSERT_EQ(Read(SC_FACAI_VOICE, Record(2).U16(0, 2).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagFacaiVoice>(out).wChairID, 2);
}

TEST(MorvaneProtocol, WinAndEndFixturesDecode) {
  ServerRecord out;
  Record hu = PlayerHu();
  // The win flag, scores, text and code are separate arrays indexed by seat. Seat 2 is the winner,
  // so its flag is at 1 + 2, its score at 21 + 16, its text at 57 + 200 and its code at 457 + 4.
  hu.U8(0, 0x18).U8(1 + 2, 1).U16(5, 0xAAAA).U16(13 + 6, 0xBBBB).I64(21, -4).I64(21 + 16, 12).U16(53, 0).U16(55, 1);
  const char text[] = "清一色 2番";
  // sizeof includes the final zero, which a winner's text must have within its 100 bytes.
  std::memcpy(hu.bytes.data() + 57 + 200, text, sizeof text);
  hu.Fill(57, 100, 'x');  // a non-winner's text needs no terminator
  hu.U16(457 + 4, HU_PICTURE_3).U8(465, 1);
  ASSERT_EQ(Read(SC_PLAYER_HU, hu.bytes, out), ReadResult::Ok);
  const auto h = std::get<tagPlayerHu>(out);
  EXPECT_EQ(h.cbHuTile, 0x18);
  EXPECT_EQ(h.cbWinFlag[2], 1);
  EXPECT_EQ(+h.wUnused1[0], 0xAAAA);
  EXPECT_EQ(+h.wUnused2[3], 0xBBBB);
  EXPECT_EQ(+h.lScoreChange[0], -4);
  EXPECT_EQ(+h.lScoreChange[2], 12);
  EXPECT_EQ(+h.wProvideUser, 0);
  EXPECT_EQ(+h.wVoiceUser, 1);
  EXPECT_STREQ(h.szHuText[2], text);
  EXPECT_EQ(+h.wHuCode[2], HU_PICTURE_3);
  EXPECT_EQ(h.cbRobGang, 1);

  Record end(596);
  // Seat 1 shows 14 tiles, starting at 60 + 14. The count must come with real tiles, as a zero
  // tile inside it is refused.
  end.U16(8 + 2, 1).U16(8 + 6, 2).I64(16, -9).I64(16 + 24, 9).U8(56 + 1, 14).Fill(60 + 14, 14, 0x05);
  end.Fill(116, 400, 'y').I64(516, 5).U8(524, 1).U8(525, 7);
  // Seat 1's dealt hand gets 13 of its 14 slots, so a zero in the last slot is accepted as no
  // tile. The exchanged tiles are three per seat: 582 + 3 is seat 1's first and 582 + 11 is seat
  // 3's last.
  end.Fill(526, 14, 0x11).Fill(526 + 14, 13, 0x12).U8(582 + 3, 0x21).U8(582 + 11, 0x29).Fill(594, 2, 0xEE);
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto e = std::get<tagGameEnd>(out);
  EXPECT_EQ(+e.wStatus[1], 1);
  EXPECT_EQ(+e.wStatus[3], 2);
  EXPECT_EQ(+e.lGameScore[0], -9);
  EXPECT_EQ(+e.lGameScore[3], 9);
  EXPECT_EQ(e.cbTileCount[1], 14);
  EXPECT_EQ(e.cbTileData[1][13], 0x05);
  EXPECT_EQ(e.cbChatHeader, 1);
  EXPECT_EQ(e.cbDealtTiles[0][13], 0x11);
  EXPECT_EQ(e.cbDealtTiles[1][13], 0);
  EXPECT_EQ(e.cbExchangeTiles[1][0], 0x21);
  EXPECT_EQ(e.cbExchangeTiles[3][2], 0x29);
}

TEST(MorvaneProtocol, ScenesDecode) {
  SceneRecord out;
  ASSERT_EQ(Scene(GS_PLAYING, PlayScene().bytes, out), ReadResult::Ok);
  const auto p = std::get<tagScenePlay>(out);
  EXPECT_EQ(+p.lBaseScore, 8);
  EXPECT_EQ(p.cbWallDieA, 3);
  EXPECT_EQ(p.cbWallDieB, 4);
  EXPECT_EQ(+p.wCurrentUser, 2);
  EXPECT_EQ(p.cbActionTile, 0x15);
  EXPECT_EQ(p.cbLeftTileCount, 30);
  EXPECT_EQ(p.cbWon, 1);
  EXPECT_EQ(p.cbCurrentTile, 0x28);
  EXPECT_EQ(p.cbTrustee[2], 1);
  EXPECT_EQ(+p.wOutTileUser, 1);
  EXPECT_EQ(p.cbDiscardTiles[1][1], 0x12);
  EXPECT_EQ(p.cbTileData[10], 0x28);
  EXPECT_EQ(p.MeldItem[2][0].cbCenterTile, 0x03);
  EXPECT_EQ(p.MeldItem[2][1].cbKind, ACT_GANG);
  EXPECT_EQ(+p.MeldItem[2][1].wProvideUser, 2);
  EXPECT_EQ(+p.dwExposedGangs[2], 1u);
  EXPECT_EQ(+p.dwConcealedGangs[2], 1u);
  EXPECT_EQ(+p.dwWins[3], 2u);

  Record exchange(41);
  // This scene carries four dice, at offsets 4 to 7; die B of the wall is the last of them. The
  // base score of -1 checks that the 64-bit field stays signed.
  exchange.U8(1, 1).U8(4, 2).U8(5, 3).U8(6, 4).U8(7, 5).U8(8, 3).U16(9, 30).I64(11, -1).U16(19, 3).U16(21, 3);
  exchange.U8(23, 55).U8(24, 14).Fill(25, 14, 0x13).U8(39, 0x13);
  ASSERT_EQ(Scene(GS_EXCHANGE_DICE, exchange.bytes, out), ReadResult::Ok);
  const auto x = std::get<tagSceneExchangeDice>(out);
  EXPECT_EQ(x.cbTrustee[1], 1);
  EXPECT_EQ(x.cbWallDieB, 5);
  EXPECT_EQ(+x.wFrames, 30);
  EXPECT_EQ(+x.lBaseScore, -1);
  EXPECT_EQ(+x.wCurrentUser, 3);
  EXPECT_EQ(x.cbLeftTileCount, 55);
  EXPECT_EQ(x.cbTileData[13], 0x13);
  EXPECT_EQ(x.cbCurrentTile, 0x13);

  Record choice(36);
  // Only 13 tiles are given and offset 34 stays zero, so the scene must load with a current tile
  // of 0.
  choice.I64(4, 2).U16(12, 1).U16(14, 0xFFFF).U8(16, 6).U8(17, 6).U8(18, 55).U8(19, 13).Fill(20, 13, 0x09);
  ASSERT_EQ(Scene(GS_EXCHANGE, choice.bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<tagSceneExchange>(out).cbTileData[12], 0x09);
  EXPECT_EQ(std::get<tagSceneExchange>(out).cbCurrentTile, 0);

  Record opening = Dice(22, 15);
  opening.I64(4, 7).U8(12, 2).U16(13, 25).U16(17, 2).U16(19, 2);
  ASSERT_EQ(Scene(GS_OPENING_DICE, opening.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSceneOpeningDice>(out).wFrames, 25);
  EXPECT_EQ(+std::get<tagSceneOpeningDice>(out).wBankerUser, 2);

  // No chooser is a valid state here, although chair 4 is refused.
  ASSERT_EQ(Scene(GS_FREE, Record(17).U16(8, 0xFFFF).U8(10 + 3, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSceneFree>(out).wChooserUser, INVALID_CHAIR);
  EXPECT_EQ(std::get<tagSceneFree>(out).cbTrustee[3], 1);
}

TEST(MorvaneProtocol, OutOfRangeFieldsAreRefused) {
  // Each row spoils one field of a record, mostly just past its limit. The refused tiles 0x0A,
  // 0x1A and 0x2A follow the last rank of their suit, and 15 is one more than the 14 tile slots.
  // The wait row sets the first die and leaves the second at 0.
  tctest::ExpectRefused<ServerRecord>(Read, {
      {"banker none", SC_GAME_START, Record(32).U16(8, 0xFFFF)},
      {"dealt honour", SC_GAME_START, Record(32).U8(14, 0x31)},
      {"discard honour", SC_OUT_CARD, Record(3).U8(2, 0x31)},
      {"drawer 4", SC_SEND_CARD, Record(5).U16(2, 4)},
      {"offered 0x0A", SC_OPERATE_NOTIFY, Record(4).U8(2, 0x0A)},
      {"gang of 0", SC_OPERATE_RESULT, Record(6).U8(4, ACT_GANG)},
      {"end count 15", SC_GAME_END, Record(596).U8(56, 15)},
      {"end tile 0", SC_GAME_END, Record(596).U8(56, 1)},
      {"dealt tile 0x30", SC_GAME_END, Record(596).U8(526 + 20, 0x30)},
      {"exchanged 0x1A", SC_GAME_END, Record(596).U8(582 + 5, 0x1A)},
      {"win tile 0", SC_PLAYER_HU, PlayerHu().U8(0, 0)},
      {"robbed chair 4", SC_PLAYER_HU, PlayerHu().U16(53, 4)},
      {"voice chair none", SC_PLAYER_HU, PlayerHu().U16(55, 0xFFFF)},
      {"winner text unterminated", SC_PLAYER_HU, PlayerHu().U8(1 + 3, 1).Fill(57 + 300, 100, 'z')},
      {"trustee chair 4", SC_TRUSTEE, Record(3).U16(1, 4)},
      {"exchange die 0", SC_EXCHANGE_START, ExchangeStart().U8(9, 0)},
      {"exchange count 15", SC_EXCHANGE_START, ExchangeStart().U8(28, 15)},
      {"banker's tile 0x2A", SC_EXCHANGE_START, ExchangeStart().U8(29, 0x2A)},
      {"opening die 7", SC_EXCHANGE_DICE, Dice(21, 12).U8(13, 7)},
      {"opening banker 4", SC_EXCHANGE_DICE, Dice(21, 12).U16(8, 4)},
      {"wait die 0", SC_EXCHANGE_WAIT, Record(5).U8(0, 1)},
      {"chooser 4", SC_TYPE_CHOICE, Record(4).U16(0, 4)},
      {"banker 4", SC_BANKER, Record(2).U16(0, 4)},
      {"chosen chair none", SC_EXCHANGE_CHOSEN, Record(2).U16(0, 0xFFFF)},
      {"voice chair 4", SC_FACAI_VOICE, Record(2).U16(0, 4)},
  });
  // Kept const and copied for each row, so that one row's bad value cannot leak into the next.
  const Record play = PlayScene();
  // The wall of 109 is one more than 27 kinds times 4 copies, 56 discards exceed a seat's 55 slots
  // and 5 melds exceed its 4. The wall die row sets offsets 4 and 5 and leaves 6 and 7 at zero.
  tctest::ExpectRefused<SceneRecord>(Scene, {
      {"chooser 4", GS_FREE, Record(17).U16(8, 4)},
      {"opening die 0", GS_OPENING_DICE, Record(22).U8(15, 1)},
      {"choice wall 109", GS_EXCHANGE, Dice(36, 16).U8(18, 109)},
      {"choice count 15", GS_EXCHANGE, Dice(36, 16).U8(19, 15)},
      {"choice current tile honour", GS_EXCHANGE, Dice(36, 16).U8(34, 0x31)},
      {"wall die 0", GS_EXCHANGE_DICE, Dice(41, 4)},
      {"play die 7", GS_PLAYING, Record(play).U8(9, 7)},
      {"play current tile 0x0A", GS_PLAYING, Record(play).U8(18, 0x0A)},
      {"play discard count 56", GS_PLAYING, Record(play).U8(26, 56)},
      {"play own honour", GS_PLAYING, Record(play).U8(251, 0x31)},
      {"play meld count 5", GS_PLAYING, Record(play).U8(265, 5)},
      {"play meld kind 0x80", GS_PLAYING, Record(play).U8(269 + 40, 0x80)},
      {"play meld honour", GS_PLAYING, Record(play).U8(270 + 45, 0x31)},
  });
}

TEST(MorvaneProtocol, RequestsCarryTheirBytes) {
  EXPECT_EQ(BuildOutCard(0x29), (Request{CS_OUT_CARD, {0x29}}));
  // The action goes before the tile, the reverse of the order in the server's offer.
  EXPECT_EQ(BuildOperate(ACT_FILL, 0x13), (Request{CS_OPERATE, {0x10, 0x13}}));
  EXPECT_EQ(BuildTrustee(true), (Request{CS_TRUSTEE, {1}}));
  const std::uint8_t given[EXCHANGE_COUNT] = {0x01, 0x05, 0x09};
  EXPECT_EQ(BuildExchange(given), (Request{CS_EXCHANGE, {0x01, 0x05, 0x09}}));
  EXPECT_EQ(BuildGameType(0), (Request{CS_GAME_TYPE, {0, 0, 0, 0}}));
  // 1001 is 0x03E9, sent as four bytes with the lowest first: E9 03 00 00.
  EXPECT_EQ(BuildGameType(GAME_TYPE_1001), (Request{CS_GAME_TYPE, {0xE9, 0x03, 0, 0}}));
}

}  // namespace
}  // namespace morvane
