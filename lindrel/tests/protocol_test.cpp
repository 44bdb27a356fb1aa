/*
 * Checks the decoding of server messages and scenes and the bytes of client requests. Records are
 * written byte by byte at numeric offsets and then read through the protocol's structs, so the
 * tests also fix the wire layout. A reader first needs the exact size and then contents in range;
 * when it refuses or ignores a record, the output variant stays at index 0, its state before the
 * call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/ReadExpectations.h"
#include "lindrel/protocol/Protocol.h"

namespace lindrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records with lindrel's board: 209 cells, a row after another.
struct Record : tctest::RecordWriter<Record> {
  using RecordWriter::RecordWriter;
  // Boards have to be emptied explicitly, because 0 is a tile code: a zeroed board would be full
  // of tiles, even in the outer ring where none may lie.
  Record& EmptyBoard(std::size_t offset) {
    for (int i = 0; i < kBoardCells; ++i) U8(offset + i, kEmptyCell);
    return *this;
  }
  // Tile `code` at (column, row) of the board at `offset`.
  Record& Tile(std::size_t offset, int column, int row, std::uint8_t code) {
    // Tile(0, 17, 9, 77) writes byte 9 * 19 + 17 = 188. Like the other writers it returns the
    // record, so calls can be chained.
    return U8(offset + row * kBoardColumns + column, code);
  }
};

// Lets the tests pass a byte vector to ReadServerMessage, which itself takes a pointer and a size.
constexpr tctest::Reader<ReadServerMessage> Read;

// The board takes bytes 0 to 208, the four chair states 209 to 212 and the three item counts 213
// to 215, 216 bytes in all.
Record StartRecord() { return Record(216).EmptyBoard(0); }
// A valid link from (1,1) to (2,1) by chair 0. The item index is at 20 and its count at 21.
Record LinkRecord() { return Record(24).I32(4, 1).I32(8, 1).I32(12, 2).I32(16, 1); }
// The board starts right after the 16-bit chair, at byte 2, and ends at 210; the shuffle count is
// byte 211.
Record NewBoardRecord() { return Record(212).EmptyBoard(2); }
Record RacingScene() {
  Record r(848);
  // Four boards fill bytes 0 to 835. Chair states follow at 836, item counts at 840 and the 32-bit
  // countdown at 844, with byte 843 belonging to no field.
  for (int chair = 0; chair < 4; ++chair) r.EmptyBoard(chair * kBoardCells);
  return r;
}

TEST(LindrelProtocol, MessageSizesAreExact) {
  struct Case { std::uint16_t sub; Record record; };
  const Case cases[] = {{SC_GAME_START, StartRecord()}, {SC_GAME_END, Record(40)}, {SC_SEAT_OUT, Record(2)},
                        {SC_LINK_MADE, LinkRecord()},   {SC_NEW_BOARD, NewBoardRecord()}};
  for (const auto& c : cases) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::Ok) << c.sub;
    EXPECT_NE(out.index(), 0u) << c.sub;
    // One byte less and one byte more are both refused, so a longer record isn't accepted with its
    // tail ignored.
    for (std::size_t wrong : {c.record.bytes.size() - 1, c.record.bytes.size() + 1}) {
      Bytes bytes = c.record.bytes;
      bytes.resize(wrong, 0);
      ServerRecord untouched;
      EXPECT_EQ(Read(c.sub, bytes, untouched), ReadResult::BadSize) << c.sub << " size " << wrong;
      EXPECT_EQ(untouched.index(), 0u);
    }
  }
  // Any other sub-command is accepted and not read.
  for (std::uint16_t sub : {0, 99, 102, 151, 0xFFFF}) {
    ServerRecord out;
    EXPECT_EQ(Read(sub, Bytes(5, 0xEE), out), ReadResult::Ignored) << sub;
    EXPECT_EQ(out.index(), 0u);
  }
  ServerRecord out;
  // The size is right for this message, so it is the null pointer alone that gets it refused.
  EXPECT_EQ(ReadServerMessage(SC_SEAT_OUT, nullptr, 2, out), ReadResult::BadSize);
}

TEST(LindrelProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start = StartRecord();
  // (1,1) and (17,9) are opposite corners of the area where tiles may lie, and 0 and 77 are codes
  // at the ends of the accepted range.
  start.Tile(0, 1, 1, 0).Tile(0, 17, 9, 77).Tile(0, 5, 3, 50);
  start.U8(209, CHAIR_RACING).U8(210, 0).U8(211, CHAIR_RACING).U8(213, 2).U8(214, 3).U8(215, 4);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  // This refers into out, and the next read replaces what out holds, so each message is checked
  // before the following one is read.
  const auto& gs = std::get<tagGameStart>(out);
  EXPECT_EQ(gs.cbBoard[1 * 19 + 1], 0);
  EXPECT_EQ(gs.cbBoard[9 * 19 + 17], 77);
  EXPECT_EQ(gs.cbBoard[3 * 19 + 5], 50);
  EXPECT_EQ(gs.cbBoard[0], kEmptyCell);
  EXPECT_EQ(gs.cbChairState[2], CHAIR_RACING);
  EXPECT_EQ(gs.cbChairState[1], 0);
  EXPECT_EQ(gs.cbItemCount[ITEM_COMPASS], 2);
  EXPECT_EQ(gs.cbItemCount[ITEM_SHUFFLE], 3);
  EXPECT_EQ(gs.cbItemCount[ITEM_BOMB], 4);

  Record end(40);
  // Byte 4 lies between the ranks and the scores and must not matter. The scores start at 8, eight
  // bytes each, so the one for chair 3 is at 32; 0x100000005 would lose its upper part in 32 bits,
  // and -9 tests the sign.
  end.U8(0, 2).U8(1, 1).U8(2, 4).U8(3, 0).U8(4, 0xAA).Put(8, 0x100000005, 8).Put(32, static_cast<std::uint64_t>(-9), 8);
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto& ge = std::get<tagGameEnd>(out);
  EXPECT_EQ(ge.cbRank[1], 1);
  EXPECT_EQ(ge.cbRank[2], 4);
  EXPECT_EQ(std::int64_t{ge.lScore[0]}, 0x100000005);
  EXPECT_EQ(std::int64_t{ge.lScore[3]}, -9);

  Record link(24);
  link.U16(0, 3).I32(4, 17).I32(8, 9).I32(12, 1).I32(16, 2).U8(20, ITEM_BOMB).U8(21, 5);
  ASSERT_EQ(Read(SC_LINK_MADE, link.bytes, out), ReadResult::Ok);
  const auto& lm = std::get<tagLinkMade>(out);
  // The plus makes a temporary, so the macro's reference parameters don't bind to the struct's
  // field itself.
  EXPECT_EQ(+lm.wChair, 3);
  EXPECT_EQ(+lm.nFirstX, 17);
  EXPECT_EQ(+lm.nFirstY, 9);
  EXPECT_EQ(+lm.nSecondX, 1);
  EXPECT_EQ(+lm.nSecondY, 2);
  EXPECT_EQ(lm.cbItemIndex, ITEM_BOMB);
  EXPECT_EQ(lm.cbItemCount, 5);

  Record board = NewBoardRecord();
  board.U16(0, 1).Tile(2, 9, 5, 24).U8(211, 7);
  ASSERT_EQ(Read(SC_NEW_BOARD, board.bytes, out), ReadResult::Ok);
  const auto& nb = std::get<tagNewBoard>(out);
  EXPECT_EQ(+nb.wChair, 1);
  EXPECT_EQ(nb.cbBoard[5 * 19 + 9], 24);
  EXPECT_EQ(nb.cbShuffleCount, 7);
}

TEST(LindrelProtocol, LinkItemNamesACounterOnlyFromZeroToTwo) {
  // An item index outside 0 to 2 is accepted: it names no counter.
  struct Case { std::uint8_t index; std::uint8_t counter; };
  // An index that names no counter comes back as ITEM_COUNT, so a caller can test for it before
  // indexing the counters.
  for (auto c : {Case{ITEM_COMPASS, 0}, Case{ITEM_BOMB, 2}, Case{ITEM_NONE, ITEM_COUNT}, Case{3, ITEM_COUNT},
                 Case{0xFF, ITEM_COUNT}}) {
    ServerRecord out;
    ASSERT_EQ(Read(SC_LINK_MADE, LinkRecord().U8(20, c.index).bytes, out), ReadResult::Ok) << int(c.index);
    EXPECT_EQ(LinkItemCounter(std::get<tagLinkMade>(out)), c.counter) << int(c.index);
  }
}

TEST(LindrelProtocol, OutOfRangeContentsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Record record; };
  // Each case spoils one field of a record that is otherwise valid. Tiles and link ends must lie
  // in columns 1 to 17 and rows 1 to 9. Tile codes have a gap: 28 and 40 are refused although 50
  // and 77 decode elsewhere in these tests.
  const Case cases[] = {
      {"tile on row 0", SC_GAME_START, StartRecord().Tile(0, 5, 0, 3)},
      {"tile in column 18", SC_GAME_START, StartRecord().Tile(0, 18, 4, 3)},
      {"tile on row 10", SC_GAME_START, StartRecord().Tile(0, 9, 10, 3)},
      {"tile code 28", SC_GAME_START, StartRecord().Tile(0, 5, 5, 28)},
      {"tile code 78", SC_GAME_START, StartRecord().Tile(0, 5, 5, 78)},
      {"tile code 0xFF", SC_GAME_START, StartRecord().Tile(0, 5, 5, 0xFF)},
      {"rank 5", SC_GAME_END, Record(40).U8(3, 5)},
      {"seat out chair 4", SC_SEAT_OUT, Record(2).U16(0, 4)},
      {"link chair 4", SC_LINK_MADE, LinkRecord().U16(0, 4)},
      {"link column -1", SC_LINK_MADE, LinkRecord().I32(4, -1)},
      {"link column 18", SC_LINK_MADE, LinkRecord().I32(12, 18)},
      {"link row 10", SC_LINK_MADE, LinkRecord().I32(16, 10)},
      {"link row 0x7FFFFFFF", SC_LINK_MADE, LinkRecord().I32(8, 0x7FFFFFFF)},
      {"new board chair 0xFFFF", SC_NEW_BOARD, NewBoardRecord().U16(0, 0xFFFF)},
      {"new board tile 40", SC_NEW_BOARD, NewBoardRecord().Tile(2, 3, 3, 40)},
      {"new board ring tile", SC_NEW_BOARD, NewBoardRecord().Tile(2, 0, 3, 1)},
  };
  for (const auto& c : cases) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

TEST(LindrelProtocol, Scenes) {
  SceneRecord out;
  // A free scene is accepted at whatever size and its bytes don't matter; with size 0 the pointer
  // may even be null.
  for (std::size_t size : {0, 3, 848}) {
    EXPECT_EQ(ReadScene(GS_FREE, Bytes(size, 0).data(), size, out), ReadResult::Ok) << size;
    EXPECT_TRUE(std::holds_alternative<tagSceneFree>(out));
  }
  SceneRecord ignored;
  EXPECT_EQ(ReadScene(101, Bytes(848, 0).data(), 848, ignored), ReadResult::Ignored);
  EXPECT_EQ(ignored.index(), 0u);

  Record racing = RacingScene();
  // The board of chair 3 starts at 3 * 209 = 627.
  racing.Tile(0, 1, 1, 4).Tile(3 * 209, 17, 9, 60);
  racing.U8(836, 1).U8(837, 0).U8(839, 2).U8(840, 1).U8(841, 2).U8(842, 3).U8(843, 0xAA).I32(844, 31);
  ASSERT_EQ(ReadScene(GS_RACING, racing.bytes.data(), 848, out), ReadResult::Ok);
  const auto& s = std::get<tagSceneRacing>(out);
  EXPECT_EQ(s.cbBoard[0][1 * 19 + 1], 4);
  EXPECT_EQ(s.cbBoard[3][9 * 19 + 17], 60);
  EXPECT_EQ(s.cbBoard[2][0], kEmptyCell);
  EXPECT_EQ(s.cbChairState[0], 1);
  EXPECT_EQ(s.cbChairState[3], 2);
  EXPECT_EQ(s.cbItemCount[ITEM_BOMB], 3);
  EXPECT_EQ(+s.nCountdownStep, 31);

  for (std::size_t size : {847, 849}) {
    SceneRecord untouched;
    Bytes bytes = racing.bytes;
    bytes.resize(size);
    EXPECT_EQ(ReadScene(GS_RACING, bytes.data(), size, untouched), ReadResult::BadSize) << size;
    EXPECT_EQ(untouched.index(), 0u);
  }
  // Each copy has one fault: a negative countdown, a tile in the ring of board 2, or a code from
  // the gap on board 1. The boards of later chairs are thus checked too, not just the first.
  for (Record bad : {Record(racing).I32(844, -1), Record(racing).Tile(2 * 209, 18, 5, 1),
                     Record(racing).Tile(1 * 209, 3, 3, 30)}) {
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_RACING, bad.bytes.data(), 848, untouched), ReadResult::BadContent);
    EXPECT_EQ(untouched.index(), 0u);
  }
}

TEST(LindrelProtocol, RequestsCarryTheirRecords) {
  struct Step { std::int32_t step; std::uint8_t remaining; };
  // The byte sent is 30 minus the step, held between 0 and 30: step 1 gives 29, step 45 gives 0
  // and step -3 gives 30.
  for (auto s : {Step{0, 30}, Step{1, 29}, Step{30, 0}, Step{45, 0}, Step{-3, 30}}) {
    const Request r = BuildCountdown(s.step);
    EXPECT_EQ(r.wSubCmd, CS_COUNTDOWN);
    EXPECT_EQ(r.cbData, Bytes{s.remaining}) << s.step;
  }
  const Request link = BuildLink(LINK_COMBO, CellPoint{17, 9}, CellPoint{1, 0x102});
  EXPECT_EQ(link.wSubCmd, CS_LINK);
  // Five 32-bit numbers, lowest byte first: the link kind, then x and y of each cell. The row
  // 0x102 becomes 2, 1, 0, 0, which shows the byte order and that the builder doesn't check the
  // range.
  EXPECT_EQ(link.cbData, (Bytes{2, 0, 0, 0, 17, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 2, 1, 0, 0}));

  const Request compass = BuildUseCompass();
  EXPECT_EQ(compass.wSubCmd, CS_USE_COMPASS);
  EXPECT_TRUE(compass.cbData.empty());

  std::uint8_t board[kBoardCells];
  // Each cell holds its own index, so a moved or missing byte would show.
  for (int i = 0; i < kBoardCells; ++i) board[i] = static_cast<std::uint8_t>(i);
  const Request shuffle = BuildShuffle(ConstBoard(board));
  EXPECT_EQ(shuffle.wSubCmd, CS_SHUFFLE);
  EXPECT_EQ(shuffle.cbData, Bytes(board, board + kBoardCells));
}

}  // namespace
}  // namespace lindrel
