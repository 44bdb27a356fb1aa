/*
 * Feeds hand-built byte records to the message and scene readers and checks the status and the
 * decoded fields. A record is written at explicit byte offsets, so a moved or resized field shows
 * up as a wrong value or a wrong size. A read is asserted to be Ok before its typed view is
 * dereferenced. Requests are checked the other way round, from struct to bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "cobrine/protocol/Protocol.h"
#include "cobrine/rules/GameRules.h"
#include "common/testing/RecordWriter.h"

namespace {

using fenrow::ReadStatus;
using tctest::Record;
using tctest::Val;

TEST(TwoBieZiRecords, ChangedMessagesTakeOnlyTheirNewSizes) {
  struct Case {
    std::uint16_t sub;
    std::size_t size;
  } cases[] = {{98, 70}, {102, 38}, {103, 35}, {104, 11}, {106, 192}, {124, 39}, {110, 3}};
  for (const auto& c : cases) {
    // The size must match exactly: one byte less and one byte more are both refused.
    for (std::size_t wrong : {c.size - 1, c.size + 1}) {
      const Record bytes(wrong);
      EXPECT_EQ(cobrine::ReadGameMessage(c.sub, bytes.data(), bytes.size()).status, ReadStatus::WrongSize)
          << c.sub << " " << wrong;
    }
  }
  Record result(11);
  result.U16(0, 2).U8(4, 0x20).U8(5, 0x05).U8(10, 1);
  const auto read = cobrine::ReadGameMessage(104, result.data(), result.size());
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(Val(read.Get<cobrine::SC_OPERATE_RESULT>()->cbMoveFlag), 1);

  Record end(192);
  // Bytes 190 and 191 end the 192-byte record, so the 4 lands in the first of the two kinds.
  end.U16(1, 0xFFFF).U16(150, 0xFFFF).Bytes(190, {4, 0xFF});
  const auto ended = cobrine::ReadGameMessage(106, end.data(), end.size());
  ASSERT_TRUE(ended.Ok());
  EXPECT_EQ(Val(ended.Get<cobrine::SC_GAME_END>()->WinLayout.cbBieZiKinds[0]), 4);

  Record opening(39);
  // The two kinds lie at 36 and 37 and the move flag at 38, the last of the 39 bytes.
  opening.U16(0, 1).U8(2, 0x20).U8(3, 0x07).U16(4, 2).Bytes(36, {6, 6}).U8(38, 1);
  const auto declared = cobrine::ReadGameMessage(124, opening.data(), opening.size());
  ASSERT_TRUE(declared.Ok());
  EXPECT_EQ(Val(declared.Get<cobrine::SC_OPENING_RESULT>()->HuOffer.cbBieZiKinds[1]), 6);
  EXPECT_EQ(Val(declared.Get<cobrine::SC_OPENING_RESULT>()->cbMoveFlag), 1);
}

TEST(TwoBieZiRecords, TrusteeEchoForAnyChair) {
  // The reader does not check the chair: 7 and 0xFFFF come through unchanged, so the range is left
  // to whoever uses the record.
  for (std::uint16_t chair : {0, 2, 7, 0xFFFF}) {
    const Record echo = Record(3).U16(0, chair).U8(2, 1);
    const auto read = cobrine::ReadGameMessage(110, echo.data(), echo.size());
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(Val(read.Get<cobrine::SC_TRUSTEE>()->wChair), chair);
  }
  const cobrine::CS_TRUSTEE request{{1, 0}};
  EXPECT_EQ(fenrow::RecordBytes(request), (std::array<std::uint8_t, 3>{1, 0, 0}));
  EXPECT_EQ(cobrine::CS_TRUSTEE::kSubCmd, 4);
  const cobrine::CS_OPERATE pass{{0, 0, 0xFF, 0, 0}};
  EXPECT_EQ(fenrow::RecordBytes(pass), (std::array<std::uint8_t, 5>{0, 0, 0xFF, 0, 0}));
}

TEST(TwoBieZiRecords, PlayingScenesCarrySlotsAndTrustee) {
  Record play(364);
  play.U16(10, 0xFFFF).U16(14, 0xFFFF).Fill(311, 8, 0xFF).Fill(320, 8, 0xFF);
  // The tail is three fields in a row: offer kinds at 357, slots at 359, one trustee byte per
  // chair from 361 to 363. The slots hold 2 and the free mark 0xFF, which is why Restore counts
  // one filled.
  play.Bytes(357, {2, 0xFF}).Bytes(359, {2, 0xFF}).Bytes(361, {0, 1, 0});
  const auto read = cobrine::ReadGameScene(102, play.data(), play.size(), {1});
  ASSERT_TRUE(read.Ok());
  const auto* scene = read.Get<cobrine::tagScenePlay>();
  EXPECT_EQ(Val(scene->HuOffer.cbBieZiKinds[0]), 2);
  EXPECT_EQ(Val(scene->cbTrustee[1]), 1);
  cobrine::BieZiSlots slots;
  slots.Restore(scene->cbBieZiSlots);
  EXPECT_EQ(slots.cbSlot[0], 2);
  EXPECT_EQ(slots.cbFilled, 1);
  // These sizes cut the record before the offer kinds, before the slots, and one byte short of the
  // end.
  for (std::size_t size : {357, 359, 363})
    EXPECT_EQ(cobrine::ReadGameScene(102, play.data(), size).status, ReadStatus::WrongSize) << size;

  // A slot that is not free or 三 五 七 would index the counts: refused.
  for (std::uint8_t bad : {0, 3, 22, 0xFE}) {
    // A fresh copy keeps the other bytes valid, so the refusal can only come from the second slot,
    // at byte 360. The size is right, hence OutOfRange and not WrongSize.
    Record wrong = play;
    wrong.U8(360, bad);
    EXPECT_EQ(cobrine::ReadGameScene(102, wrong.data(), wrong.size()).status, ReadStatus::OutOfRange) << int(bad);
  }

  Record opening(110);
  opening.U16(10, 0xFFFF).Fill(54, 8, 0xFF).Fill(63, 8, 0xFF).U16(71, 0xFFFF).Bytes(105, {6, 6}).Bytes(107, {1, 1, 1});
  ASSERT_TRUE(cobrine::ReadGameScene(101, opening.data(), opening.size()).Ok());
  EXPECT_EQ(cobrine::ReadGameScene(101, opening.data(), 103).status, ReadStatus::WrongSize);
}

}  // namespace
