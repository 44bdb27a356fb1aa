/*
 * Exercises saving and loading of game records as scrambled XML, and the naming of the files that
 * hold them. Tests write a file, either with Save or by hand from scrambled attributes, and load
 * it through a Reader that collects the messages. Two kinds of failure are kept apart: a missing
 * element gives a message and loading goes on, while a bad value or unreadable file makes Load
 * fail and leaves the record as it was. The path tests turn window titles into folders below one
 * base and check that nothing lands elsewhere.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "morvane/rules/GameRecord.h"
#include "morvane/rules/RecordPath.h"
#include "morvane/tests/RecordTestSupport.h"

namespace {

using namespace morvane;
using recordtest::TempFolder;

// Binary mode keeps the bytes as they are on disk, with no newline translation.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
  // test opens the file again.
  std::ofstream(path, std::ios::binary) << text;
}

// A record with a message sink that collects what the player would see.
struct Reader {
  CGameRecord record;
  std::vector<std::string> messages;
  Reader() {
    // The sink captures this Reader's address, so a Reader must not be copied or moved: the copy
    // would still report into the old one's list.
    record.SetMessageSink([this](const std::string& m) { messages.push_back(m); });
  }
  bool Load(const std::filesystem::path& path) {
    // Load takes no path of its own, so the path must be set first.
    record.SetPath(path.string());
    return record.Load();
  }
};

// Uses the same seed as the saved files, so the result can be searched for in a file that Save
// wrote.
std::string S(const char* letters) { return CRecordXmlDocument::ScrambleValue(letters, CRecordXmlDocument::SCRAMBLE_SEED); }

TEST(RecordScramble, RoundTripsAnyTextAsPairsOfCapitals) {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 40);
  for (int round = 0; round < 500; ++round) {
    // Lengths start at 0 and bytes cover 0 to 255, so empty texts and embedded zeros are tried
    // too.
    std::string text(length(rng), '\0');
    for (char& c : text) c = static_cast<char>(byte(rng));
    // The product exceeds 16 bits from round 68 on: 68 * 977 = 66436 wraps to 900.
    const uint16_t seed = static_cast<uint16_t>(round * 977);
    const std::string letters = CRecordXmlDocument::ScrambleValue(text, seed);
    ASSERT_EQ(letters.size(), 2 * text.size());
    for (size_t i = 0; i < letters.size(); ++i) {
      EXPECT_GE(letters[i], 'A');
      // A byte becomes two letters, the first one of ten and the second one of 26. That gives 260
      // pairs, enough for 256 values.
      EXPECT_LE(letters[i], i % 2 == 0 ? 'J' : 'Z');
    }
    EXPECT_EQ(CRecordXmlDocument::UnscrambleValue(letters, seed), text);
  }
  // A trailing unpaired letter is dropped; nothing is left in the clear.
  EXPECT_EQ(CRecordXmlDocument::UnscrambleValue(S("12") + "Q", CRecordXmlDocument::SCRAMBLE_SEED), "12");
  EXPECT_NE(S("1000"), "1000");
  EXPECT_EQ(CRecordXmlDocument::UnscrambleValue("", 5), "");
}

TEST(RecordFile, SaveThenLoadGivesTheSameRecord) {
  TempFolder folder;
  CGameRecord written;
  recordtest::FillRecord(written);
  const auto path = folder.path() / "hand.xml";
  ASSERT_TRUE(written.Save(path.string()));

  const std::string text = ReadText(path);
  EXPECT_NE(text.find("encoding=\"GB2312\""), std::string::npos);
  EXPECT_EQ(text.find("5000000000"), std::string::npos);  // values are scrambled
  EXPECT_NE(text.find("<root>"), std::string::npos);

  Reader reader;
  ASSERT_TRUE(reader.Load(path));
  EXPECT_TRUE(reader.messages.empty());
  CGameRecord& read = reader.record;
  // Comparing whole structures also catches a lost field that has no check of its own.
  EXPECT_EQ(0, std::memcmp(&read.Header(), &written.Header(), sizeof(tagRecordHeader)));
  for (int seat = 0; seat < RECORD_SEATS; ++seat) {
    tagRecordUser want = *written.GetUser(seat);
    want.lValue = 0;  // the reader does not take the 64-bit value back
    EXPECT_EQ(0, std::memcmp(read.GetUser(seat), &want, sizeof want)) << seat;
  }
  // Equal counts must be established first, since they keep the index below valid for both
  // records.
  ASSERT_EQ(read.GetTimelineCount(), written.GetTimelineCount());
  for (size_t i = 0; i < read.GetTimelineCount(); ++i) {
    tagTimelineItem a, b;
    read.GetTimelineItem(i, a), written.GetTimelineItem(i, b);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
  }
  ASSERT_EQ(read.GetSendCardCount(), 2u);
  ASSERT_EQ(read.GetOutCardCount(), 1u);
  ASSERT_EQ(read.GetOperateCount(), 1u);
  ASSERT_EQ(read.GetHuCount(), 1u);
  tagSendCardItem s1, s2;
  read.GetSendCard(0, s1), written.GetSendCard(0, s2);
  EXPECT_EQ(0, std::memcmp(&s1, &s2, sizeof s1));
  tagOperateItem o1, o2;
  read.GetOperate(0, o1), written.GetOperate(0, o2);
  EXPECT_EQ(0, std::memcmp(&o1, &o2, sizeof o1));
  tagHuRecord h1, h2;
  read.GetHu(0, h1), written.GetHu(0, h2);
  EXPECT_EQ(0, std::memcmp(&h1, &h2, sizeof h1));  // bytes 5 to 20 were zero and read back as zero
  tagGameEndRecord e1, e2;
  read.GetGameEnd(e1), written.GetGameEnd(e2);
  EXPECT_EQ(0, std::memcmp(&e1, &e2, sizeof e1));
  // This is 2 to the power 32, which would come back as 0 if scores were cut to 32 bits.
  EXPECT_EQ(+e1.lScore[0], 4294967296LL);
}

// A file written by hand with scrambled values.
struct FileBuilder {
  // Elements are kept in the order they are added; Text wraps them in the declaration and root.
  std::string body;
  FileBuilder& Element(const std::string& xml) {
    body += xml;
    return *this;
  }
  std::string Text() const { return "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<root>" + body + "</root>"; }
};

// The leading space lets attributes be joined by plain addition, and gives the same spacing as
// Save, which the search and replace cases further down depend on.
std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + S(value.c_str()) + "\""; }

TEST(RecordFile, MissingElementsShowTheirMessageAndLeaveTheirPartEmpty) {
  TempFolder folder;
  const auto path = folder.path() / "partial.xml";
  // No "b", "f", "h"; "e" with count 0 and no items is fine; "d" claims two
  // items but has none.
  WriteText(path, FileBuilder()
                      .Element("<a" + Attr("a", "1000") + Attr("c", "1") + "/>")
                      .Element("<c" + Attr("a", "0") + "/>")
                      .Element("<e" + Attr("a", "0") + "/>")
                      .Element("<d" + Attr("a", "2") + "/>")
                      .Element("<g" + Attr("a", "0") + "/>")
                      .Text());
  Reader reader;
  // The record is filled beforehand so that the zeros checked below show that Load emptied it.
  recordtest::FillRecord(reader.record);
  ASSERT_TRUE(reader.Load(path));
  // The header itself was read; the message about "a" comes from the items that "d" claims, as
  // these are also "a" elements. Two missing items give one message.
  EXPECT_EQ(reader.messages, (std::vector<std::string>{"读取b结点出错", "读取a结点出错", "读取f结点出错", "读取h结点出错"}));
  EXPECT_EQ(+reader.record.Header().dwGameType, 1000u);
  EXPECT_EQ(+reader.record.Header().wBankerUser, 1);
  EXPECT_EQ(reader.record.GetTimelineCount(), 0u);
  EXPECT_EQ(reader.record.GetSendCardCount(), 0u);
  EXPECT_EQ(reader.record.GetUser(0)->wFaceID, 0);  // emptied before reading
}

TEST(RecordFile, HeaderIsFoundDownTheChainOfFirstChildren) {
  TempFolder folder;
  const auto path = folder.path() / "chain.xml";
  // The root's first child is "b"; its first item "a" serves as the header.
  WriteText(path, FileBuilder()
                      .Element("<b" + Attr("a", "1") + "><a" + Attr("a", "777") + Attr("c", "2") + Attr("d", "2") + "/></b>")
                      .Text());
  Reader reader;
  ASSERT_TRUE(reader.Load(path));
  EXPECT_EQ(+reader.record.Header().dwGameType, 777u);
  EXPECT_EQ(+reader.record.Header().wBankerUser, 2);
  // The same element is also read as the first item of "b", so it fills seat 0 as well as the
  // header.
  EXPECT_EQ(reader.record.GetUser(0)->wChairID, 2);
}

TEST(RecordFile, UnreadableFilesFailWithTheLoadMessage) {
  TempFolder folder;
  Reader reader;
  recordtest::FillRecord(reader.record);
  EXPECT_FALSE(reader.Load(folder.path() / "missing.xml"));
  // The closing tag lacks its final bracket, so this file exists but cannot be parsed. It gives
  // the same message as a missing one.
  WriteText(folder.path() / "bad.xml", "<root><a a=\"x\"></root");
  EXPECT_FALSE(reader.Load(folder.path() / "bad.xml"));
  EXPECT_EQ(reader.messages, (std::vector<std::string>{"读取游戏记录文件失败！", "读取游戏记录文件失败！"}));
  EXPECT_EQ(reader.record.GetTimelineCount(), 6u);  // the record keeps its content

  WriteText(folder.path() / "empty.xml", "<?xml version=\"1.0\" ?>\n<!-- nothing -->\n");
  reader.messages.clear();
  reader.Load(folder.path() / "empty.xml");
  ASSERT_FALSE(reader.messages.empty());
  // A file without a root may be turned down by the parser or by the search for the root, so
  // either message is accepted.
  EXPECT_TRUE(reader.messages[0] == "读取根结点出错" || reader.messages[0] == "读取游戏记录文件失败！");
}

TEST(RecordFile, ValuesThatDoNotFitTheirPlaceRejectTheFile) {
  TempFolder folder;
  CGameRecord good;
  recordtest::FillRecord(good);
  const auto path = folder.path() / "hand.xml";
  ASSERT_TRUE(good.Save(path.string()));
  const std::string text = ReadText(path);

  // Each case swaps one piece of a good file for a bad value and names the element that must be
  // blamed. Out-of-range chairs, tiles, counts and timeline entries are covered; a timeline item
  // holds a kind in "a" and an index into that kind's list in "b".
  struct Case {
    const char* name;
    std::string from, to;
    const char* message;
  } cases[] = {
      {"banker chair 9", Attr("c", "2"), Attr("c", "9"), "读取a结点出错"},
      {"out-card chair past the table", "<a" + Attr("a", "21") + Attr("b", "2") + " />",
       "<a" + Attr("a", "21") + Attr("b", "65535") + " />", "读取d结点出错"},
      {"tile that is no tile", Attr("a", "21") + Attr("b", "2"), Attr("a", "58") + Attr("b", "2"), "读取d结点出错"},
      {"timeline index past its list", Attr("a", "3") + Attr("b", "0"), Attr("a", "3") + Attr("b", "5"), "读取c结点出错"},
      {"timeline kind unknown", Attr("a", "3") + Attr("b", "0"), Attr("a", "9") + Attr("b", "0"), "读取c结点出错"},
      {"hand count past 14", Attr("a", "13"), Attr("a", "200"), "读取h结点出错"},
  };
  for (const auto& c : cases) {
    std::string bad = text;
    // The first match is the one replaced, so the searched text must be long enough to hit the
    // intended element first.
    const size_t at = bad.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    bad.replace(at, c.from.size(), c.to);
    const auto badPath = folder.path() / "bad.xml";
    WriteText(badPath, bad);
    Reader reader;
    recordtest::FillRecord(reader.record);
    // The file holds one out card and the record now holds two. A count of 2 after the failed load
    // shows that nothing from the file was taken over.
    reader.record.AddOutCard(1, 0x01);
    EXPECT_FALSE(reader.Load(badPath)) << c.name;
    // One message is expected: a bad value ends the load, unlike a missing element.
    EXPECT_EQ(reader.messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(reader.record.GetOutCardCount(), 2u) << c.name;  // unchanged
  }
}

TEST(RecordFile, ByteListsSkipEmptyPiecesAndStopAtTheirSize) {
  // The 9s mark bytes that parsing has not touched.
  uint8_t bytes[3] = {9, 9, 9};
  EXPECT_TRUE(ParseByteList("1||2", bytes));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 9);
  // The fourth value has no room, so the result is false, yet the first three are already written.
  EXPECT_FALSE(ParseByteList("4|5|6|7", bytes));
  EXPECT_EQ(bytes[2], 6);
  // Text that is no number reads as 0, and 257 keeps its low eight bits, giving 1. Neither makes
  // the call fail.
  EXPECT_TRUE(ParseByteList("x|257", bytes));
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 1);
}

// The last value is padded to eight digits in file names; the others give 20240307 and 090501.
RecordTime Time() { return {2024, 3, 7, 9, 5, 1, 1234}; }

TEST(RecordPath, RoomFolderAndTableFileFromTheTitle) {
  TempFolder folder;
  // The escaped bytes are full-width square brackets in UTF-8. The bracketed part becomes the
  // folder, the part after the dash the file name, and spaces are dropped.
  const RecordPath path = MakeRecordPath(folder.path(), "Morvane\xEF\xBC\xBB East Room\xEF\xBC\xBD - Table 12", Time());
  EXPECT_EQ(path.folder, folder.path() / "Record" / "Morvane" / "EastRoom");
  EXPECT_EQ(path.file, path.folder / "Table12_20240307_090501_00001234.xml");
  // With neither bracket nor dash there is no table name, so the file name begins with the
  // underscore.
  const RecordPath flat = MakeRecordPath(folder.path(), "Morvane", Time());
  EXPECT_EQ(flat.file, folder.path() / "Record" / "Morvane" / "_20240307_090501_00001234.xml");
}

TEST(RecordPath, TitleWithSeveralDashesSavesInNestedFolders) {
  TempFolder folder;
  CGameRecord record;
  recordtest::FillRecord(record);
  // The last dash marks off the file name; earlier ones each open a deeper folder. Saving has to
  // create the whole chain.
  ASSERT_TRUE(SaveRecordFile(record, folder.path(), "Morvane\xEF\xBC\xBB Hall\xEF\xBC\xBD-Room 3-Table 7", Time()));
  const auto file = folder.path() / "Record" / "Morvane" / "Hall" / "Room3" / "Table7_20240307_090501_00001234.xml";
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  Reader reader;
  EXPECT_TRUE(reader.Load(file));
}

TEST(RecordPath, HostileTitleStaysInsideTheRecordFolder) {
  TempFolder folder;
  const auto base = folder.path() / "Record" / "Morvane";
  const char* titles[] = {
      "..-..-..-etc-passwd",
      "../../x-/tmp/evil",
      "a\\..\\..\\b-c",
      "\x01\x02-\n-..",
      "-",
      ". -. .-..x",
  };
  for (const char* title : titles) {
    const RecordPath path = MakeRecordPath(folder.path(), title, Time());
    // Works on the text of the paths alone, so the file need not exist yet. A path outside the
    // base would start with "..", which the loop below rejects.
    const auto relative = path.file.lexically_relative(base);
    EXPECT_FALSE(relative.empty()) << title;
    for (const auto& part : relative) {
      EXPECT_NE(part, "..") << title;
      EXPECT_NE(part, ".") << title;
      // char may be signed, and without the cast bytes above 0x7F would count as negative and fail
      // the comparison.
      for (char c : part.string()) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != '\\') << title;
    }
    EXPECT_EQ(path.file.parent_path(), path.folder) << title;
    CGameRecord record;
    EXPECT_TRUE(SaveRecordFile(record, folder.path(), title, Time())) << title;
    EXPECT_TRUE(std::filesystem::exists(path.file)) << title;
  }
  // Everything written lies under the record folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    // The Record folder is the parent of the base, so it cannot start with the base's path.
    if (entry.path() == folder.path() / "Record") continue;
    EXPECT_EQ(entry.path().string().rfind(base.string(), 0), 0u) << entry.path();
  }
}

TEST(RecordPath, OverlongFolderIsNotCreated) {
  TempFolder folder;
  CGameRecord record;
  // Common file systems limit one name to 255 bytes, so a folder of 300 letters cannot be made and
  // saving reports failure.
  EXPECT_FALSE(SaveRecordFile(record, folder.path(), std::string(300, 'r') + "-t", Time()));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Record" / "Morvane" / std::string(300, 'r')));
}

}  // namespace

namespace {

TEST(RecordFile, ReadsAFileWrittenEarlier) {
  Reader reader;
  ASSERT_TRUE(reader.Load(MORVANE_KNOWN_FILE));
  EXPECT_TRUE(reader.messages.empty());
  const CGameRecord& r = reader.record;
  EXPECT_EQ(+r.Header().dwGameType, 1001u);
  EXPECT_EQ(+r.Header().lBaseScore, 5000000000LL);
  EXPECT_EQ(+r.Header().wExchangeCode, 2);
  // Two bytes in the file's GB2312 encoding: names are kept as stored and not turned into UTF-8.
  EXPECT_STREQ(r.GetUser(3)->szName, "\xd5\xc5");
  EXPECT_EQ(r.GetTimelineCount(), 3u);
  tagOutCardItem out;
  ASSERT_TRUE(r.GetOutCard(0, out));
  EXPECT_EQ(out.cbTile, 21);
  tagGameEndRecord end;
  r.GetGameEnd(end);
  EXPECT_EQ(end.cbExchanged[2][2], 19);
  EXPECT_EQ(+end.lScore[1], -5);
}

}  // namespace

namespace {

TEST(RecordFile, DeeplyNestedFileIsRefusedNotParsed) {
  TempFolder folder;
  const auto path = folder.path() / "deep.xml";
  std::string text = "<root>";
  // The quoted "/>" is attribute text, so each element stays open and the nesting grows to 200000
  // levels. A depth count that overlooked the quotes would see closed elements side by side.
  for (int i = 0; i < 200000; ++i) text += "<a b='/>'>";
  WriteText(path, text);
  Reader reader;
  EXPECT_FALSE(reader.Load(path));
  EXPECT_EQ(reader.messages, std::vector<std::string>{"读取游戏记录文件失败！"});
}

}  // namespace
