/*
 * Saves played games as record files, reads them back, and checks that damaged or unreachable
 * files are refused with the right error and text. PlayedGame makes a real five-step history,
 * which the writer turns into a 10-byte header followed by 1609 bytes per step. The damage test
 * edits a copy of such a record and sends it through both the file reader and the in-memory
 * parser, which must agree and leave the caller's steps alone. Every test works in a directory of
 * its own, removed afterwards.
 */
#include "rivvel/rules/RecordFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace rivvel {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's directory.
    dir_ = fs::temp_directory_path() /
           ("rivvel_record_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the path is handed to a reader.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw, without skipping whitespace. A file that does
    // not open gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A short game: placings, a capture and a move.
  static CGameRules PlayedGame() {
    // The tests depend on this order: steps 0 to 2 are placings, 3 is the capture and 4 the move.
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    CGameRules rules;
    rules.InitLineTables();
    EXPECT_NE(rules.PlacePiece(0, 0, kColorBlack), 0);
    EXPECT_NE(rules.PlacePiece(6, 6, kColorWhite), 0);
    EXPECT_NE(rules.PlacePiece(3, 0, kColorBlack), 0);
    EXPECT_TRUE(rules.CapturePiece(6, 6, kColorBlack));
    EXPECT_TRUE(rules.MovePiece(3, 0, kColorBlack, 3, 1));
    return rules;
  }

  fs::path dir_;
};

TEST_F(RecordFileTest, RoundTrip) {
  const CGameRules rules = PlayedGame();
  const std::string path = (dir_ / "game.GBM").string();
  ASSERT_EQ(WriteRecordFile(path, rules.GetHistory(), 0x12345678u), RecordError::None);

  const std::vector<uint8_t> bytes = ReadBytes(path);
  // 10 + 1609 * 5 = 8055 bytes. The header holds the version in bytes 0 and 1, the save time in 2
  // to 5 and the step count from 6; a step's kind is 8 bytes into the step.
  ASSERT_EQ(bytes.size(), 10u + 1609u * 5);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 0x78);  // save time, little-endian
  EXPECT_EQ(bytes[5], 0x12);
  EXPECT_EQ(bytes[6], 5);
  EXPECT_EQ(bytes[10 + 8], STEP_PLACE);
  EXPECT_EQ(bytes[10 + 1609 * 4 + 8], STEP_MOVE);

  std::vector<tagStepRecord> loaded;
  ASSERT_EQ(ReadRecordFile(path, loaded), RecordError::None);
  // The sizes must match before memcmp runs, or it could read past the shorter vector. Comparing
  // raw bytes covers the line tables as well as the moves.
  ASSERT_EQ(loaded.size(), rules.GetHistory().size());
  EXPECT_EQ(std::memcmp(loaded.data(), rules.GetHistory().data(), loaded.size() * sizeof(tagStepRecord)), 0);

  // Writing again over a longer file leaves exactly the new record.
  ASSERT_EQ(WriteRecordFile(path, {}, 7), RecordError::None);
  EXPECT_EQ(ReadBytes(path).size(), 10u);
  // The vector still holds five steps from the first load, so this also shows that reading
  // replaces the old contents and that a bare header is a valid, empty record.
  ASSERT_EQ(ReadRecordFile(path, loaded), RecordError::None);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(RecordFileTest, BadFilesAreRefusedWithTheirText) {
  const std::vector<uint8_t> good = BuildRecord(PlayedGame().GetHistory(), 1000);
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // Turns a step number and a field offset into a file offset: the kind of step 1 is at 10 + 1609
  // + 8 = 1627. The edits capture it by reference, which works because they run inside this test
  // body.
  auto step = [](int index, int field) { return 10 + 1609 * index + field; };
  struct Case { const char* name; Edit edit; RecordError error; const char* text; };
  // Fewer than ten bytes cannot hold a header and count as a format error, not a length error. The
  // length error means that the step count and the real size disagree, and a count of 0xFFFFFFFF
  // must end there too.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"nine bytes", [](auto& b) { b.resize(9); }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"version 1", [](auto& b) { b[0] = 1; }, RecordError::BadVersion, "棋谱文件版本错误，棋谱打开失败！"},
      {"one byte more", [](auto& b) { b.push_back(0); }, RecordError::BadLength, "棋谱文件长度错误，棋谱打开失败！"},
      {"one byte less", [](auto& b) { b.pop_back(); }, RecordError::BadLength, "棋谱文件长度错误，棋谱打开失败！"},
      {"count 0xFFFFFFFF", [](auto& b) { std::memset(&b[6], 0xFF, 4); }, RecordError::BadLength, "棋谱文件长度错误，棋谱打开失败！"},
      {"kind 3", [&](auto& b) { b[step(1, 8)] = 3; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"x of 7", [&](auto& b) { b[step(0, 0)] = 7; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"y of 7", [&](auto& b) { b[step(3, 1)] = 7; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"centre point", [&](auto& b) { b[step(0, 0)] = 3; b[step(0, 1)] = 3; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"move to x of 7", [&](auto& b) { b[step(4, 6)] = 7; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"move from a non-point", [&](auto& b) { b[step(4, 5)] = 1; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
      {"colour 3", [&](auto& b) { b[step(2, 2)] = 3; }, RecordError::BadFormat, "棋谱文件格式错误，棋谱打开失败！"},
  };
  // Two steps differ from both an emptied vector and the five in the file, so a clear or a full
  // load after an error would change the size.
  const std::vector<tagStepRecord> kept(2, tagStepRecord{});
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.edit(bytes);
    std::vector<tagStepRecord> steps = kept;
    const RecordError error = ReadRecordFile(WriteBytes("bad.GBM", bytes), steps);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_STREQ(RecordErrorText(error), c.text) << c.name;
    EXPECT_EQ(steps.size(), kept.size()) << c.name << ": nothing may be applied";
    // The same bytes without a file must give the same error, so the content checks do not depend
    // on how the record arrives.
    EXPECT_EQ(ParseRecord(bytes.data(), bytes.size(), steps), c.error) << c.name;
    EXPECT_EQ(steps.size(), kept.size()) << c.name;
  }
}

TEST_F(RecordFileTest, FileErrors) {
  std::vector<tagStepRecord> steps;
  EXPECT_EQ(ReadRecordFile((dir_ / "missing.GBM").string(), steps), RecordError::CannotOpen);
  EXPECT_STREQ(RecordErrorText(RecordError::CannotOpen), "无法打开文件，棋谱打开失败！");
  // The parent folder does not exist, and the writer must report that instead of creating it.
  const std::string nowhere = (dir_ / "no-such-folder" / "game.GBM").string();
  EXPECT_EQ(WriteRecordFile(nowhere, PlayedGame().GetHistory(), 0), RecordError::CannotCreate);
  EXPECT_STREQ(RecordErrorText(RecordError::CannotCreate), "无法创建文件，棋谱保存失败！");
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
}  // namespace rivvel
