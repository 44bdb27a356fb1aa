/*
 * Pins down the table script parser and the wording used to describe requests. One long script is
 * parsed and checked field by field, a list of bad scripts is checked against exact error texts,
 * and smaller tests cover the default chair count, the record size limit and chat text. The
 * parsing tests hand ParseTableScript a text, a result and an error string, and print the error
 * when a script that should pass is refused.
 */
#include "platform/frame/script/TableScript.h"

#include <gtest/gtest.h>

namespace tableframe {
namespace {

// Header lines (table, seat, me, task, ignore) fill fields of the script, while the lines from
// "scene" on become steps. The indexes below therefore count from the scene line: scene is step 0,
// the first expect is step 7 and the screenshot is step 17.
TEST(TableScript, ReadsHeaderAndEveryStep) {
  const char* text =
      "# a table\n"
      "table kind=4 chairs=3 autoready=1 room=\"新手场 A\" number=12\n"
      "seat 0 name=\"东家 \\\"A\\\"\" gender=2 score=-1200 face=3 status=ready level=7\n"
      "me 1 watching=1 lookon=1 userlookon=0\n"
      "task name=\"赢三局\" progress=1 goal=3\n"
      "ignore 50 0x33\n"
      "scene 100 0a0B 0c   # trailing comment\n"
      "message 0x65 -\n"
      "enter 2 name=\"west\" status=5\n"
      "status 2 offline\n"
      "score 2 -7\n"
      "leave 2\n"
      "lookon 0\n"
      "expect 3 0102 within 2500\n"
      "expect ready\n"
      "expect switch within 0\n"
      "wait 5000\n"
      "click 10 -20 right\n"
      "click 1 2 double\n"
      "press 30 40\n"
      "release 31 41\n"
      "key F12\n"
      "key a\n"
      "screenshot shot.png\n";
  TableScript s;
  std::string error;
  ASSERT_TRUE(ParseTableScript(text, &s, &error)) << error;
  EXPECT_EQ(s.tableKind, 4);
  EXPECT_EQ(s.chairCount, 3);
  EXPECT_EQ(s.autoReady, 1);
  EXPECT_EQ(s.room, "新手场 A");
  EXPECT_EQ(s.tableNumber, 12);
  EXPECT_EQ(s.meChair, 1);
  EXPECT_TRUE(s.watching);
  EXPECT_TRUE(s.allowLookon);
  // Compared with an optional that holds false, so a value left unset would fail as well.
  EXPECT_EQ(s.allowUserLookon, std::optional<bool>(false));
  ASSERT_EQ(s.seats.size(), 1u);
  EXPECT_EQ(s.seats[0].name, "东家 \"A\"");
  EXPECT_EQ(s.seats[0].score, -1200);
  // Status words become numbers: "ready" is 3 here and "offline" is 6 further down, while "enter"
  // gives the plain number 5.
  EXPECT_EQ(s.seats[0].status, 3);
  EXPECT_EQ(s.seats[0].level, 7u);
  ASSERT_EQ(s.tasks.size(), 1u);
  EXPECT_EQ(s.tasks[0].goal, 3);
  ASSERT_EQ(s.steps.size(), 18u);
  EXPECT_EQ(s.steps[0].kind, StepKind::kScene);
  // Decimal and 0x numbers may be mixed in one list.
  EXPECT_EQ(s.ignored, (std::vector<std::uint16_t>{50, 0x33}));
  EXPECT_EQ(s.steps[0].line, 7);
  EXPECT_EQ(s.steps[0].status, 100);
  // Spaces between hex groups and the case of the digits make no difference, and the trailing
  // comment adds no bytes.
  EXPECT_EQ(s.steps[0].data, (std::vector<std::uint8_t>{0x0a, 0x0b, 0x0c}));
  EXPECT_EQ(s.steps[1].sub, 0x65);
  // A lone "-" stands for a record without bytes.
  EXPECT_TRUE(s.steps[1].data.empty());
  EXPECT_EQ(s.steps[2].user.status, 5);
  EXPECT_EQ(s.steps[3].status, 6);
  EXPECT_EQ(s.steps[4].score, -7);
  EXPECT_EQ(s.steps[7].expect, ExpectKind::kData);
  EXPECT_EQ(s.steps[7].ms, 2500u);
  EXPECT_EQ(s.steps[8].expect, ExpectKind::kReady);
  // Without "within" the default wait applies; the next step shows that an explicit 0 is kept and
  // not taken for a missing value.
  EXPECT_EQ(s.steps[8].ms, kDefaultExpectMs);
  EXPECT_EQ(s.steps[9].expect, ExpectKind::kSwitchTable);
  EXPECT_EQ(s.steps[9].ms, 0u);
  EXPECT_EQ(s.steps[11].button, 1);
  EXPECT_EQ(s.steps[11].y, -20);
  EXPECT_TRUE(s.steps[12].doubleClick);
  EXPECT_EQ(s.steps[13].kind, StepKind::kPress);
  EXPECT_EQ(s.steps[13].x, 30);
  EXPECT_EQ(s.steps[14].kind, StepKind::kRelease);
  EXPECT_EQ(s.steps[14].y, 41);
  EXPECT_EQ(s.steps[15].key, 0x7Bu);
  // A letter key is stored as its upper-case code, the form Windows uses for virtual keys, just as
  // F12 is 0x7B.
  EXPECT_EQ(s.steps[16].key, static_cast<std::uint32_t>('A'));
  EXPECT_EQ(s.steps[17].file, "shot.png");
}

TEST(TableScript, ChairCountDefaultsToHighestChairNamed) {
  TableScript s;
  std::string error;
  ASSERT_TRUE(ParseTableScript("seat 0 name=\"a\"\nme 1\nenter 3 name=\"b\"\n", &s, &error)) << error;
  // The highest chair is 3, named by a step and not by the header, and chairs count from 0, so the
  // table has 4.
  EXPECT_EQ(s.chairCount, 4);
}

TEST(TableScript, RefusesBadScriptsWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"message 1 0g\n", "line 1: bad hex '0g'"},
      {"\nmessage 1 123\n", "line 2: odd number of hex digits in '123'"},
      {"wait 1\nfrobnicate 3\n", "line 2: unknown keyword 'frobnicate'"},
      {"wait 5\nseat 0 name=\"a\"\n", "line 2: 'seat' belongs before the first step"},
      {"seat 0 name=\"a\"\nseat 0 name=\"b\"\n", "line 2: chair 0 is already taken"},
      {"seat 9 name=\"a\"\n", "line 1: bad chair '9' (0 to 7)"},
      {"table chairs=2\nme 0\n\nleave 2\n", "line 4: chair 2 is not at a table of 2"},
      {"seat 0 name=\"open\n", "line 1: unterminated quoted text"},
      {"seat 0 gender=1\n", "line 1: a user needs name=\"...\""},
      {"seat 0 name=\"a\" hat=1\n", "line 1: unknown user field 'hat'"},
      {"status 0 dancing\n", "line 1: bad user status 'dancing'"},
      {"expect ready 01\n", "line 1: 'expect ready' takes no bytes"},
      {"ignore\n", "line 1: usage: ignore SUB..."},
      {"ignore 65536\n", "line 1: bad sub-command '65536' (0 to 65535)"},
      {"wait 1\nignore 50\n", "line 2: 'ignore' belongs before the first step"},
      {"expect\n", "line 1: usage: expect SUB HEX... | ready | switch | chat text=\"...\" [within MS]"},
      {"expect chat\n", "line 1: usage: expect chat text=\"...\" [within MS]"},
      {"expect chat hello\n", "line 1: usage: expect chat text=\"...\" [within MS]"},
      {"expect 1 01 within soon\n", "line 1: bad wait 'soon' (0 to 86400000)"},
      {"scene 256\n", "line 1: bad game status '256' (0 to 255)"},
      {"click 1\n", "line 1: usage: click X Y [right|double]"},
      {"press 1 2 3\n", "line 1: usage: press X Y"},
      {"key hyperspace\n", "line 1: bad key 'hyperspace' (1 to 254)"},
      {"table color=1\n", "line 1: unknown field 'color' for 'table'"},
      {"screenshot ../x.png\n", "line 1: screenshot takes a file under the output folder, not '../x.png'"},
      {"screenshot a/../../x\n", "line 1: screenshot takes a file under the output folder, not 'a/../../x'"},
      {"screenshot /tmp/x.png\n", "line 1: screenshot takes a file under the output folder, not '/tmp/x.png'"},
  };
  for (const Case& c : cases) {
    TableScript s;
    // A marker value set beforehand, to show that a refused script does not even reset the result
    // to defaults.
    s.tableKind = 77;
    std::string error;
    EXPECT_FALSE(ParseTableScript(c.text, &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(s.tableKind, 77) << "a refused script leaves the output alone";
  }
}

TEST(TableScript, RefusesOversizedRecord) {
  // Two digits make one byte, so this is exactly one byte over the limit, and the even digit count
  // rules out the odd-digits error.
  std::string text = "message 1 " + std::string(2 * (kMaxRecordBytes + 1), 'a') + "\n";
  TableScript s;
  std::string error;
  EXPECT_FALSE(ParseTableScript(text, &s, &error));
  // Only a part of the message is matched, so the rest of its wording can change without breaking
  // this test.
  EXPECT_NE(error.find("record longer than"), std::string::npos);
}

TEST(TableScript, DescribesRequestsInExpectWords) {
  const std::uint8_t bytes[] = {0x01, 0xAB};
  // Bytes are written as two lower-case digits each and run together, so 0x01 0xAB becomes 01ab.
  EXPECT_EQ(DescribeRequest(ExpectKind::kData, 3, bytes, 2), "3 01ab");
  // With a size of 0 the pointer may be null, and no space follows the number.
  EXPECT_EQ(DescribeRequest(ExpectKind::kData, 7, nullptr, 0), "7");
  EXPECT_EQ(DescribeRequest(ExpectKind::kReady, 0, nullptr, 0), "ready");
  EXPECT_EQ(DescribeRequest(ExpectKind::kSwitchTable, 0, nullptr, 0), "switch");
  // The length is in bytes, not characters: two Chinese characters take three bytes each in UTF-8.
  EXPECT_EQ(DescribeRequest(ExpectKind::kChat, 0, "你好", 6), "chat text=\"你好\"");
}

TEST(TableScript, ExpectChatHoldsItsText) {
  TableScript s;
  std::string error;
  ASSERT_TRUE(ParseTableScript("seat 0 name=\"a\"\nme 0\nexpect chat text=\"打得好\" within 500\n", &s, &error)) << error;
  ASSERT_EQ(s.steps.size(), 1u);
  EXPECT_EQ(s.steps[0].expect, ExpectKind::kChat);
  // Chat text shares the data field with record bytes, so it has to be turned back into a string
  // to compare.
  EXPECT_EQ(std::string(s.steps[0].data.begin(), s.steps[0].data.end()), "打得好");
  EXPECT_EQ(s.steps[0].ms, 500u);
}

}  // namespace
}  // namespace tableframe
