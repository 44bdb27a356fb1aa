/*
 * Builds server records byte by byte, runs them through ReadGameMessage or ReadGameScene, and
 * checks the status and the decoded fields. The builders at the top each give a fresh valid
 * record; Decode and DecodeScene turn one into a typed copy for the field tests, while the refusal
 * tests resize a record or overwrite part of it and expect a particular status. Since these tests
 * share the builders, a changed offset or value there has to be carried into the edits and
 * expectations below. The last test goes the other way and checks the bytes of requests.
 */
#include "fenrow/protocol/RecordChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/testing/RecordWriter.h"

namespace fenrow {
namespace {

using tctest::Record;
using tctest::Val;

// Valid records of the base build, fields at the protocol's offsets.
Record GameStart() {
  Record f(68);
  f.I64(0, -3).U16(8, 1).U8(10, 0x90).U16(11, 2);
  // Index 25 wraps to 25 % 22 = 3, so the 26th card is 0x04 and all 26 bytes are valid cards.
  for (int i = 0; i < 26; ++i) f.U8(13 + i, CGameRules::IndexToCard(i % 22));
  // The Hu offer starts at 39 and is 29 bytes long: 2 eye kinds, three runs of 8 for weave types,
  // kinds and jing, then Hu count, score and main jing kind. Other records hold it at other
  // offsets, with the Hu count 26 bytes after its start: 7 + 26 = 33 in SendCard.
  f.Bytes(39, {4, 4}).U8(41, 64).U8(49, 10).U8(57, 1).U8(65, 30).U8(66, 5).U8(67, 8);
  return f;
}
Record PlayStart() {
  Record f(39);
  f.I64(0, 7).U16(8, 2).U8(10, 0xAB).U16(11, 0);
  // The deck has five copies of a kind, yet a record with 26 of one is read: the reader checks
  // that each byte is a card, not how many copies there are.
  for (int i = 0; i < 26; ++i) f.U8(13 + i, 0x24);
  return f;
}
// The setters return the record by reference, so without std::move the temporary would be copied
// on return.
Record OutCard() { return std::move(Record(3).U16(0, 2).U8(2, 0x2C)); }
Record SendCard() { return std::move(Record(36).U8(0, 2).Bytes(1, {0x11, 0x24}).U8(3, 0x80).U16(4, 1).U8(6, 1).U8(33, 21)); }
// The first field holds 0xBEEF and the record is still accepted, so it is not held to the range of
// a chair.
Record OperateNotify() { return std::move(Record(33).U16(0, 0xBEEF).U8(2, 0x03).U8(3, 0x15).U8(32, 4)); }
Record OperateResult() { return std::move(Record(10).U16(0, 1).U16(2, 0x1234).U8(4, 0x02).U8(5, 0x07).U8(6, 1)); }
Record GameEnd() {
  Record f(190);
  f.U8(0, 0x05).U16(1, 2).I64(3, -40).I64(11, 10).I64(19, 30).Bytes(27, {2, 0, 1});
  // Remaining cards start at 30 in three rows of 36, one per chair, so the row of chair 2 starts
  // at 30 + 72 and the main jing card follows the rows at 30 + 108 = 138. The cards set here match
  // the counts 2, 0 and 1.
  f.Bytes(30, {0x01, 0x02}).U8(30 + 72, 0x2C).U8(138, 0x19).U32(139, 100).U32(143, 200).U16(147, 1);
  f.U8(149, 0).U16(150, 2).U32(152, 12345).Bytes(156, {1, 0, 2, 0, 0});
  f.Bytes(161, {8, 8}).U8(163, 64).U8(171, 10).U8(179, 0).Fill(187, 3, 0xFF);
  return f;
}
Record SeatFlag() { return std::move(Record(2).U8(0, 2).U8(1, 7)); }
Record Notice() {
  // Three texts of fixed length make up most of the size: 1024 bytes from 1, 32 from 1025 and 1024
  // from 1090, which ends at 2114. The two long ones must hold their terminator inside that space.
  Record f(2114);
  f.U8(0, 1).Text(1, "\xbb\xb6\xd3\xad").Text(1025, "SimSun").U32(1057, 120);
  f.U32(1061, 255).U32(1065, 0).U32(1069, 0).U32(1073, 0).U32(1077, 0).U32(1081, 255);
  f.U32(1085, 5000).U8(1089, 1).Text(1090, "http://table.example/");
  return f;
}
Record ExtraCards() { return std::move(Record(5).U8(0, 2).Bytes(1, {0x01, 0x13}).U16(3, 0)); }
Record OpeningResult() { return std::move(Record(36).U16(0, 1).U8(2, 0x20).U8(3, 0x05).U16(4, 2).U8(6, 0x10).U8(34, 9)); }

Record SceneFree() { return std::move(Record(10).I64(0, 5).U16(8, 1)); }
Record SceneOpening() {
  Record f(103);
  // Concealed counts and the cards left add up to the deck: 26 + 25 + 25 + 34 = 110. The hand of 3
  // matches none of them, and the reader does not compare them.
  f.I64(0, 2).U16(8, 0).U16(10, 1).U8(12, 3).Bytes(13, {0x01, 0x11, 0x2C}).Bytes(49, {26, 25, 25}).U8(52, 34);
  // Fill has to come before the entry is set, or 0xFF would overwrite it. 0xFF marks an unused
  // place in these kind lists.
  f.U8(53, 1).Fill(54, 8, 0xFF).U8(54, 4).U8(62, 0).Fill(63, 8, 0xFF);
  f.U16(71, 1).U8(73, 0x10).U8(102, 2);
  return f;
}
Record ScenePlay() {
  Record f(357);
  f.I64(0, 1).U16(8, 2).U16(10, 0xFFFF).U8(12, 0x17).U8(13, 0x81).U16(14, 1).U8(16, 0x17);
  // Discards lie in rows of 34, so chair 1 starts at 20 + 34 = 54.
  f.Bytes(17, {1, 2, 0}).U8(20, 0x0A).Bytes(54, {0x21, 0x22});
  f.U8(122, 2).Bytes(123, {0x03, 0x13}).Bytes(159, {2, 10, 12}).U8(162, 20).Bytes(163, {0, 1, 0});
  // A weave takes 6 bytes and each chair has room for 8, so the first weave of chair 1 begins at
  // 166 + 48 = 214. Chairs 0 and 2 have weave counts of 0.
  f.Bytes(166 + 8 * 6, {0x02, 0x07, 1}).U16(166 + 8 * 6 + 3, 0x0102).U8(166 + 8 * 6 + 5, 1);
  f.U8(310, 0).Fill(311, 8, 0xFF).U8(319, 1).Fill(320, 8, 0xFF).U8(320, 6);
  f.Bytes(328, {0, 0}).U8(354, 17);
  return f;
}

// Get gives a null pointer when the record was refused, ignored or is of another type, and that
// becomes nullopt. The record is copied out because read ends with this function.
template <class T>
std::optional<T> Decode(std::uint16_t sub, const Record& f) {
  const auto read = ReadGameMessage(sub, f.data(), f.size());
  if (const T* record = read.Get<T>()) return *record;
  return std::nullopt;
}
template <class T>
std::optional<T> DecodeScene(std::uint8_t status, const Record& f) {
  const auto read = ReadGameScene(status, f.data(), f.size());
  if (const T* record = read.Get<T>()) return *record;
  return std::nullopt;
}

struct Listed {
  const char* name;
  // In kScenes this holds the game status, which fits a byte and is cast down before
  // ReadGameScene.
  std::uint16_t sub;
  std::function<Record()> make;
};
const Listed kMessages[] = {
    {"98", 98, GameStart},          {"99", 99, PlayStart},     {"101", 101, OutCard},
    {"102", 102, SendCard},         {"103", 103, OperateNotify}, {"104", 104, OperateResult},
    {"106", 106, GameEnd},          {"108", 108, SeatFlag},    {"109", 109, Notice},
    {"112", 112, ExtraCards},       {"124", 124, OpeningResult},
};
const Listed kScenes[] = {{"free", 0, SceneFree}, {"opening", 101, SceneOpening}, {"play", 102, ScenePlay}};

TEST(RecordReader, EveryListedRecordOfExactSizeIsReadAndOneByteShortOrLongIsRefused) {
  for (const auto& m : kMessages) {
    SCOPED_TRACE(m.name);
    const Record f = m.make();
    auto ok = ReadGameMessage(m.sub, f.data(), f.size());
    EXPECT_EQ(ok.status, ReadStatus::Ok);
    EXPECT_TRUE(ok.CommandAccepted());
    // Index 0 is the empty alternative of the variant, so another index means that a record was
    // decoded.
    EXPECT_NE(ok.record.index(), 0u);
    // The size must match exactly. GameStart is 68 bytes, so 67, 69 and 0 are refused, and a
    // refused record leaves nothing decoded.
    for (std::size_t size : {f.size() - 1, f.size() + 1, std::size_t{0}}) {
      const auto bytes = f.Resized(size);
      auto bad = ReadGameMessage(m.sub, bytes.data(), bytes.size());
      EXPECT_EQ(bad.status, ReadStatus::WrongSize) << size;
      EXPECT_FALSE(bad.CommandAccepted());
      EXPECT_EQ(bad.record.index(), 0u);
    }
  }
  for (const auto& s : kScenes) {
    SCOPED_TRACE(s.name);
    const Record f = s.make();
    EXPECT_TRUE(ReadGameScene(static_cast<std::uint8_t>(s.sub), f.data(), f.size()).Ok());
    for (std::size_t size : {f.size() - 1, f.size() + 1}) {
      const auto bytes = f.Resized(size);
      EXPECT_EQ(ReadGameScene(static_cast<std::uint8_t>(s.sub), bytes.data(), bytes.size()).status,
                ReadStatus::WrongSize);
    }
  }
}

TEST(RecordReader, UnlistedSubCommandsAreAcceptedAndIgnored) {
  const Record f = OperateResult();
  // These are gaps and neighbours of the listed numbers, along with 1 and 3, which are request
  // numbers in the other direction.
  for (std::uint16_t sub : {0, 1, 3, 97, 100, 105, 107, 110, 111, 125, 200, 321, 0xFFFF}) {
    auto read = ReadGameMessage(sub, f.data(), f.size());
    EXPECT_EQ(read.status, ReadStatus::Unlisted) << sub;
    EXPECT_TRUE(read.CommandAccepted());
    EXPECT_EQ(read.record.index(), 0u);
    // An unlisted number needs no buffer, so a null pointer of size 0 is accepted too.
    EXPECT_TRUE(ReadGameMessage(sub, nullptr, 0).CommandAccepted());
  }
}

TEST(RecordReader, UnlistedGameStatusRefusesTheScene) {
  const Record f = SceneFree();
  // A scene differs from a message here: an unknown status is refused although the bytes would
  // make a valid free scene. 100 and 103 lie just outside 101 and 102.
  for (std::uint8_t status : {1, 100, 103, 255}) {
    auto read = ReadGameScene(status, f.data(), f.size());
    EXPECT_FALSE(read.Ok()) << int(status);
  }
  // The size is right for this status, so the null pointer alone is the ground for refusal.
  EXPECT_FALSE(ReadGameScene(GS_FREE, nullptr, 10).Ok());
}

TEST(RecordReader, DealsAndDraws) {
  const auto deal = Decode<SC_GAME_START>(98, GameStart());
  // ASSERT ends the test here when decoding failed; reading fields through an empty optional would
  // be undefined.
  ASSERT_TRUE(deal);
  EXPECT_EQ(Val(deal->lMultiple), -3);
  EXPECT_EQ(Val(deal->wFirstChair), 1);
  EXPECT_EQ(Val(deal->cbOffer), 0x90);
  EXPECT_EQ(Val(deal->wBankerChair), 2);
  EXPECT_EQ(Val(deal->cbCardData[0]), 0x01);
  EXPECT_EQ(Val(deal->cbCardData[25]), 0x04);
  EXPECT_EQ(Val(deal->HuOffer.cbEyeKinds[1]), 4);
  EXPECT_EQ(Val(deal->HuOffer.cbWeaveTypes[0]), 64);
  EXPECT_EQ(Val(deal->HuOffer.cbWeaveKinds[0]), 10);
  EXPECT_EQ(Val(deal->HuOffer.cbWeaveJing[0]), 1);
  EXPECT_EQ(Val(deal->HuOffer.cbHuCount), 30);
  EXPECT_EQ(Val(deal->HuOffer.cbScore), 5);
  EXPECT_EQ(Val(deal->HuOffer.cbMainJingKind), 8);

  const auto p = Decode<SC_PLAY_START>(99, PlayStart());
  ASSERT_TRUE(p);
  EXPECT_EQ(Val(p->lMultiple), 7);
  EXPECT_EQ(Val(p->wCurrentChair), 2);
  EXPECT_EQ(Val(p->wBankerChair), 0);
  EXPECT_EQ(Val(p->cbCardData[25]), 0x24);

  const auto s = Decode<SC_SEND_CARD>(102, SendCard());
  ASSERT_TRUE(s);
  EXPECT_EQ(Val(s->cbCardCount), 2);
  EXPECT_EQ(Val(s->cbCardData[0]), 0x11);
  EXPECT_EQ(Val(s->cbCardData[1]), 0x24);
  EXPECT_EQ(Val(s->cbOffer), 0x80);
  EXPECT_EQ(Val(s->wCurrentChair), 1);
  EXPECT_EQ(Val(s->cbNoTurn), 1);
  EXPECT_EQ(Val(s->HuOffer.cbHuCount), 21);

  const auto x = Decode<SC_EXTRA_CARDS>(112, ExtraCards());
  ASSERT_TRUE(x);
  EXPECT_EQ(Val(x->cbCardCount), 2);
  EXPECT_EQ(Val(x->cbCardData[1]), 0x13);
  EXPECT_EQ(Val(x->wChair), 0);
}

TEST(RecordReader, PlaysClaimsAndDeclarations) {
  const auto o = Decode<SC_OUT_CARD>(101, OutCard());
  ASSERT_TRUE(o);
  EXPECT_EQ(Val(o->wOutCardChair), 2);
  EXPECT_EQ(Val(o->cbOutCardData), 0x2C);

  const auto n = Decode<SC_OPERATE_NOTIFY>(103, OperateNotify());
  ASSERT_TRUE(n);
  EXPECT_EQ(Val(n->cbOffer), 0x03);
  EXPECT_EQ(Val(n->cbCardData), 0x15);
  EXPECT_EQ(Val(n->HuOffer.cbMainJingKind), 4);

  const auto w = Decode<SC_OPERATE_RESULT>(104, OperateResult());
  ASSERT_TRUE(w);
  EXPECT_EQ(Val(w->wOperateChair), 1);
  // The two bytes differ, so reading them in the wrong order would show.
  EXPECT_EQ(Val(w->wValue), 0x1234);
  EXPECT_EQ(Val(w->cbAction), 0x02);
  EXPECT_EQ(Val(w->cbCardData), 0x07);
  EXPECT_EQ(Val(w->cbJingCount), 1);

  const auto d = Decode<SC_OPENING_RESULT>(124, OpeningResult());
  ASSERT_TRUE(d);
  EXPECT_EQ(Val(d->wOperateChair), 1);
  EXPECT_EQ(Val(d->cbAction), 0x20);
  EXPECT_EQ(Val(d->cbCardData), 0x05);
  EXPECT_EQ(Val(d->wNextChair), 2);
  EXPECT_EQ(Val(d->cbNextOffer), 0x10);
  EXPECT_EQ(Val(d->HuOffer.cbScore), 9);

  const auto g = Decode<SC_SEAT_FLAG>(108, SeatFlag());
  ASSERT_TRUE(g);
  EXPECT_EQ(Val(g->cbChair), 2);
  EXPECT_EQ(Val(g->cbFlag), 7);
}

TEST(RecordReader, GameEnd) {
  const auto e = Decode<SC_GAME_END>(106, GameEnd());
  ASSERT_TRUE(e);
  EXPECT_EQ(Val(e->cbWinCard), 0x05);
  EXPECT_EQ(Val(e->wProvideChair), 2);
  EXPECT_EQ(Val(e->lGameScore[0]), -40);
  EXPECT_EQ(Val(e->lGameScore[2]), 30);
  EXPECT_EQ(Val(e->cbRemainCount[0]), 2);
  EXPECT_EQ(Val(e->cbRemainCardData[0][1]), 0x02);
  EXPECT_EQ(Val(e->cbRemainCardData[2][0]), 0x2C);
  EXPECT_EQ(Val(e->cbMainJingCard), 0x19);
  EXPECT_EQ(Val(e->dwRateValue[0]), 100u);
  EXPECT_EQ(Val(e->dwRateValue[1]), 200u);
  EXPECT_EQ(Val(e->wEndMark), 1);
  EXPECT_EQ(Val(e->cbShortResult), 0);
  EXPECT_EQ(Val(e->wWinChair), 2);
  EXPECT_EQ(Val(e->lPoints), 12345);
  EXPECT_EQ(Val(e->cbJingBudget[2]), 2);
  EXPECT_EQ(Val(e->WinLayout.cbEyeKinds[0]), 8);
  EXPECT_EQ(Val(e->WinLayout.cbWeaveTypes[0]), 64);
  EXPECT_EQ(Val(e->WinLayout.cbWeaveKinds[0]), 10);
}

TEST(RecordReader, Notice) {
  const auto n = Decode<SC_NOTICE>(109, Notice());
  ASSERT_TRUE(n);
  EXPECT_EQ(Val(n->cbKind), 1);
  EXPECT_STREQ(n->szText, "\xbb\xb6\xd3\xad");
  EXPECT_STREQ(n->szFaceName, "SimSun");
  EXPECT_EQ(Val(n->lFontSize), 120);
  EXPECT_EQ(Val(n->dwTextColor[0]), 255u);
  EXPECT_EQ(Val(n->dwOutlineColor[2]), 255u);
  EXPECT_EQ(Val(n->dwScrollPeriod), 5000u);
  EXPECT_EQ(Val(n->cbLink), 1);
  EXPECT_STREQ(n->szAddress, "http://table.example/");
}

TEST(RecordReader, Scenes) {
  const auto s0 = DecodeScene<tagSceneFree>(GS_FREE, SceneFree());
  ASSERT_TRUE(s0);
  EXPECT_EQ(Val(s0->lMultiple), 5);
  EXPECT_EQ(Val(s0->wBankerChair), 1);

  const auto s1 = DecodeScene<tagSceneOpening>(GS_OPENING, SceneOpening());
  ASSERT_TRUE(s1);
  EXPECT_EQ(Val(s1->lMultiple), 2);
  EXPECT_EQ(Val(s1->wCurrentChair), 1);
  EXPECT_EQ(Val(s1->cbHandCardCount), 3);
  EXPECT_EQ(Val(s1->cbHandCardData[2]), 0x2C);
  EXPECT_EQ(Val(s1->cbConcealedCount[0]), 26);
  EXPECT_EQ(Val(s1->cbLeftCardCount), 34);
  EXPECT_EQ(Val(s1->cbFourKindCount), 1);
  EXPECT_EQ(Val(s1->cbFourKinds[0]), 4);
  // The second entry is past the count of 1 and keeps 0xFF, which the reader lets through even
  // though it is no kind index.
  EXPECT_EQ(Val(s1->cbFourKinds[1]), 0xFF);
  EXPECT_EQ(Val(s1->wActionChair), 1);
  EXPECT_EQ(Val(s1->cbActionMask), 0x10);
  EXPECT_EQ(Val(s1->HuOffer.cbMainJingKind), 2);

  const auto s2 = DecodeScene<tagScenePlay>(GS_PLAYING, ScenePlay());
  ASSERT_TRUE(s2);
  EXPECT_EQ(Val(s2->wBankerChair), 2);
  // INVALID_CHAIR is accepted for the current chair in this scene, but not for its banker.
  EXPECT_EQ(Val(s2->wCurrentChair), INVALID_CHAIR);
  EXPECT_EQ(Val(s2->cbOfferCard), 0x17);
  EXPECT_EQ(Val(s2->cbOffer), 0x81);
  EXPECT_EQ(Val(s2->wOutCardChair), 1);
  EXPECT_EQ(Val(s2->cbOutCardData), 0x17);
  EXPECT_EQ(Val(s2->cbDiscardCount[1]), 2);
  EXPECT_EQ(Val(s2->cbDiscardCardData[0][0]), 0x0A);
  EXPECT_EQ(Val(s2->cbDiscardCardData[1][1]), 0x22);
  EXPECT_EQ(Val(s2->cbHandCardData[1]), 0x13);
  EXPECT_EQ(Val(s2->cbConcealedCount[2]), 12);
  EXPECT_EQ(Val(s2->cbLeftCardCount), 20);
  EXPECT_EQ(Val(s2->cbWeaveCount[1]), 1);
  const tagWeaveItem& weave = s2->WeaveItemArray[1][0];
  EXPECT_EQ(Val(weave.cbWeaveKind), 2);
  EXPECT_EQ(Val(weave.cbCardData), 0x07);
  EXPECT_EQ(Val(weave.cbOpen), 1);
  EXPECT_EQ(Val(weave.wValue), 0x0102);
  EXPECT_EQ(Val(weave.cbJingCount), 1);
  EXPECT_EQ(Val(s2->cbFiveKindCount), 1);
  EXPECT_EQ(Val(s2->cbFiveKinds[0]), 6);
  EXPECT_EQ(Val(s2->HuOffer.cbHuCount), 17);
}

// One field of a valid record set out of range refuses the whole record.
TEST(RecordReader, FieldsThatWouldIndexOutsideTheirArraysRefuseTheRecord) {
  // Each row takes a fresh valid record, edits it and names the status expected. Rows that end in
  // Ok mark what the reader leaves alone or allows.
  struct Case {
    const char* what;
    bool scene;
    // A sub-command when scene is false, a game status when it is true.
    std::uint16_t key;
    std::function<Record()> make;
    std::function<void(Record&)> edit;
    ReadStatus expected;
  };
  // Many limits are tried at the first value past them: chair 3, 37 cards in a row of 36, 35
  // discards in 34, 9 weaves in 8. Cards and weaves past their count are not checked, but kind
  // lists are: offset 57 is the fourth entry of a list with count 1, and 22 there is refused.
  // INVALID_CHAIR passes for the winner and the banker of the free scene, and fails for a dealt
  // banker, a drawer or the next chair. A notice of kind 2 passes with its text unterminated.
  const Case cases[] = {
      {"deal first chair", false, 98, GameStart, [](Record& f) { f.U16(8, 3); }, ReadStatus::OutOfRange},
      {"deal banker", false, 98, GameStart, [](Record& f) { f.U16(11, INVALID_CHAIR); }, ReadStatus::OutOfRange},
      {"deal card", false, 98, GameStart, [](Record& f) { f.U8(13, 0x2F); }, ReadStatus::OutOfRange},
      {"deal 26th card unread", false, 98, GameStart, [](Record& f) { f.U8(38, 0xEE); }, ReadStatus::Ok},
      {"play-start chair", false, 99, PlayStart, [](Record& f) { f.U16(8, 7); }, ReadStatus::OutOfRange},
      {"out chair", false, 101, OutCard, [](Record& f) { f.U16(0, 3); }, ReadStatus::OutOfRange},
      {"out card none", false, 101, OutCard, [](Record& f) { f.U8(2, 0); }, ReadStatus::OutOfRange},
      {"out card jing 十", false, 101, OutCard, [](Record& f) { f.U8(2, 0x1A); }, ReadStatus::OutOfRange},
      {"draw count 3", false, 102, SendCard, [](Record& f) { f.U8(0, 3); }, ReadStatus::OutOfRange},
      {"draw count 0", false, 102, SendCard, [](Record& f) { f.U8(0, 0); }, ReadStatus::OutOfRange},
      {"draw second card", false, 102, SendCard, [](Record& f) { f.U8(2, 0x2D); }, ReadStatus::OutOfRange},
      {"draw one, second unread", false, 102, SendCard, [](Record& f) { f.U8(0, 1).U8(2, 0x2D); }, ReadStatus::Ok},
      {"drawer none", false, 102, SendCard, [](Record& f) { f.U16(4, INVALID_CHAIR); }, ReadStatus::OutOfRange},
      {"claim on no card", false, 103, OperateNotify, [](Record& f) { f.U8(3, 0); }, ReadStatus::OutOfRange},
      {"no offer, no card", false, 103, OperateNotify, [](Record& f) { f.U8(2, 0).U8(3, 0); }, ReadStatus::Ok},
      {"weave chair", false, 104, OperateResult, [](Record& f) { f.U16(0, 3); }, ReadStatus::OutOfRange},
      {"weave card", false, 104, OperateResult, [](Record& f) { f.U8(5, 0x0B); }, ReadStatus::OutOfRange},
      {"end remain count", false, 106, GameEnd, [](Record& f) { f.U8(27, 37); }, ReadStatus::OutOfRange},
      {"end remain card", false, 106, GameEnd, [](Record& f) { f.U8(31, 0x1F); }, ReadStatus::OutOfRange},
      {"end win card", false, 106, GameEnd, [](Record& f) { f.U8(0, 0x0B); }, ReadStatus::OutOfRange},
      {"end win chair", false, 106, GameEnd, [](Record& f) { f.U16(150, 5); }, ReadStatus::OutOfRange},
      {"end nobody won", false, 106, GameEnd, [](Record& f) { f.U8(0, 0).U16(1, 0xFFFF).U16(150, 0xFFFF); },
       ReadStatus::Ok},
      {"seat flag chair", false, 108, SeatFlag, [](Record& f) { f.U8(0, 3); }, ReadStatus::OutOfRange},
      {"notice unterminated", false, 109, Notice, [](Record& f) { f.Fill(1, 1024, 'a'); }, ReadStatus::OutOfRange},
      {"notice address unterminated", false, 109, Notice, [](Record& f) { f.Fill(1090, 1024, 'a'); },
       ReadStatus::OutOfRange},
      {"ignored notice kind", false, 109, Notice, [](Record& f) { f.U8(0, 2).Fill(1, 1024, 'a'); }, ReadStatus::Ok},
      {"extra count", false, 112, ExtraCards, [](Record& f) { f.U8(0, 3); }, ReadStatus::OutOfRange},
      {"extra chair", false, 112, ExtraCards, [](Record& f) { f.U16(3, 3); }, ReadStatus::OutOfRange},
      {"declaring chair", false, 124, OpeningResult, [](Record& f) { f.U16(0, 3); }, ReadStatus::OutOfRange},
      {"next chair", false, 124, OpeningResult, [](Record& f) { f.U16(4, INVALID_CHAIR); }, ReadStatus::OutOfRange},
      {"declared card", false, 124, OpeningResult, [](Record& f) { f.U8(3, 0); }, ReadStatus::OutOfRange},
      {"free banker none", true, 0, SceneFree, [](Record& f) { f.U16(8, INVALID_CHAIR); }, ReadStatus::Ok},
      {"free banker", true, 0, SceneFree, [](Record& f) { f.U16(8, 3); }, ReadStatus::OutOfRange},
      {"opening hand count", true, 101, SceneOpening, [](Record& f) { f.U8(12, 37); }, ReadStatus::OutOfRange},
      {"opening hand card", true, 101, SceneOpening, [](Record& f) { f.U8(14, 0); }, ReadStatus::OutOfRange},
      {"opening concealed", true, 101, SceneOpening, [](Record& f) { f.U8(50, 200); }, ReadStatus::OutOfRange},
      {"opening four kind", true, 101, SceneOpening, [](Record& f) { f.U8(57, 22); }, ReadStatus::OutOfRange},
      {"opening four count", true, 101, SceneOpening, [](Record& f) { f.U8(53, 9); }, ReadStatus::OutOfRange},
      {"opening awaited", true, 101, SceneOpening, [](Record& f) { f.U16(71, 4); }, ReadStatus::OutOfRange},
      {"play weave count", true, 102, ScenePlay, [](Record& f) { f.U8(164, 9); }, ReadStatus::OutOfRange},
      {"play weave card", true, 102, ScenePlay, [](Record& f) { f.U8(166 + 49, 0x2F); }, ReadStatus::OutOfRange},
      {"unused weave unread", true, 102, ScenePlay, [](Record& f) { f.U8(166 + 1, 0x2F); }, ReadStatus::Ok},
      {"play discard count", true, 102, ScenePlay, [](Record& f) { f.U8(17, 35); }, ReadStatus::OutOfRange},
      {"play discard card", true, 102, ScenePlay, [](Record& f) { f.U8(55, 0); }, ReadStatus::OutOfRange},
      {"play out chair", true, 102, ScenePlay, [](Record& f) { f.U16(14, 3); }, ReadStatus::OutOfRange},
      {"play five kind", true, 102, ScenePlay, [](Record& f) { f.U8(327, 30); }, ReadStatus::OutOfRange},
      {"play banker", true, 102, ScenePlay, [](Record& f) { f.U16(8, INVALID_CHAIR); }, ReadStatus::OutOfRange},
  };
  for (const auto& c : cases) {
    Record f = c.make();
    c.edit(f);
    // The own chair is not given here, and the 26th card of the deal at offset 38 may then hold
    // 0xEE.
    const ReadStatus status = c.scene ? ReadGameScene(static_cast<std::uint8_t>(c.key), f.data(), f.size()).status
                                      : ReadGameMessage(c.key, f.data(), f.size()).status;
    EXPECT_EQ(status, c.expected) << c.what;
  }
}

TEST(RecordReader, BankersDealHasTwentySixCards) {
  Record f = GameStart();  // banker is chair 2
  // Offset 38 is 13 + 25, the 26th card. The byte is checked when the own chair is the banker,
  // chair 2 here, and left alone for chair 1.
  f.U8(38, 0);
  EXPECT_TRUE(ReadGameMessage(98, f.data(), f.size(), {.wMeChair = 1}).Ok());
  EXPECT_EQ(ReadGameMessage(98, f.data(), f.size(), {.wMeChair = 2}).status, ReadStatus::OutOfRange);
  Record p = PlayStart();  // banker is chair 0
  p.U8(38, 0x2F);
  EXPECT_TRUE(ReadGameMessage(99, p.data(), p.size(), {.wMeChair = 2}).Ok());
  EXPECT_FALSE(ReadGameMessage(99, p.data(), p.size(), {.wMeChair = 0}).Ok());
}

TEST(RecordReader, RequestsAreSentAsTheirBytes) {
  // Request numbers are separate from those of the server: 1 and 3 are ignored when they arrive as
  // messages.
  EXPECT_EQ(CS_OUT_CARD::kSubCmd, 1);
  EXPECT_EQ(CS_OPENING_OPERATE::kSubCmd, 2);
  EXPECT_EQ(CS_OPERATE::kSubCmd, 3);
  CS_OPERATE answer{};
  answer.cbAction = ACT_KAIZHAO;
  answer.cbCardData = 0x17;
  // Two bytes, action then card, with no padding between or after them.
  EXPECT_EQ(RecordBytes(answer), (std::array<std::uint8_t, 2>{0x02, 0x17}));
  EXPECT_EQ(RecordBytes(CS_OUT_CARD{0x2C}), (std::array<std::uint8_t, 1>{0x2C}));
}

}  // namespace
}  // namespace fenrow
