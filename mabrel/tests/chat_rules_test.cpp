/*
 * Checks the chat line rules without a window: the throttle's verdicts at given ticks, the filter
 * word search and the cut to the byte limit. The time is passed to the throttle as an argument, so
 * no clock has to run.
 */
#include "mabrel/chat/ChatRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mabrel::test {
namespace {

constexpr uint32_t kStart = 50000;  // a host clock well past its start

// Lines at ticks and their verdicts: the two throttles on their own clocks.
TEST(ChatRules, Throttles) {
  const std::string quick = kQuickChatPhrases[2], other = kQuickChatPhrases[7];
  // Ticks are offsets from kStart. In the first case the line at 12000 goes out although the one
  // at 11999 was refused, so the wait runs from the last phrase sent, not the last try. `other` is
  // refused as well, so the two phrases share one wait.
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, std::string>> lines;
    std::vector<ChatVerdict> verdicts;
  } cases[] = {
      {"a quick phrase twice within 12 s: warned once, then silent",
       {{0, quick}, {5000, quick}, {6000, other}, {11999, quick}, {12000, quick}},
       {ChatVerdict::kSend, ChatVerdict::kWarn, ChatVerdict::kThrottled, ChatVerdict::kThrottled, ChatVerdict::kSend}},
      {"a quick phrase that goes out clears the warning",
       {{0, quick}, {100, quick}, {12000, quick}, {12100, quick}},
       {ChatVerdict::kSend, ChatVerdict::kWarn, ChatVerdict::kSend, ChatVerdict::kWarn}},
      {"an ordinary line at 1.1 s is dropped, at 1.2 s sent",
       {{0, "你好"}, {1100, "再见"}, {1200, "再见"}},
       {ChatVerdict::kSend, ChatVerdict::kThrottled, ChatVerdict::kSend}},
      {"a quick phrase right after an ordinary line, and the other way round",
       {{0, "你好"}, {10, quick}, {20, "再见"}, {1210, "再见"}},
       {ChatVerdict::kSend, ChatVerdict::kSend, ChatVerdict::kThrottled, ChatVerdict::kSend}},
      {"a near quick phrase is an ordinary line", {{0, quick}, {10, quick + " "}}, {ChatVerdict::kSend, ChatVerdict::kSend}},
      {"nothing typed", {{0, ""}}, {ChatVerdict::kEmpty}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new throttle for each case, so none inherits the ticks or the warning of an earlier one.
    CChatThrottle throttle;
    ASSERT_EQ(c.lines.size(), c.verdicts.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(throttle.Judge(c.lines[i].second, kStart + c.lines[i].first), c.verdicts[i]) << i;
  }
}

// A filter word anywhere in the line stops it, before any throttle counts it.
TEST(ChatRules, FilterWordsAnywhere) {
  CChatThrottle throttle;
  for (const char* line : {"客服", "我是客服小王", "找管理员兑换", "你这个笨蛋"})
    EXPECT_EQ(throttle.Judge(line, kStart), ChatVerdict::kFiltered) << line;
  // kStart is not 0, so a filtered line that had been counted would show here.
  EXPECT_EQ(throttle.m_dwLastOrdinary, 0u);
  EXPECT_STREQ(FilteredWord("请联系客服"), "客服");
  EXPECT_EQ(FilteredWord("今天手气不错"), nullptr);
  EXPECT_EQ(FilteredWord("！？"), nullptr) << "punctuation never blocks a line";
  // A quick phrase holding a filter word could never be sent.
  for (const char* phrase : kQuickChatPhrases) EXPECT_EQ(FilteredWord(phrase), nullptr) << phrase;
}

TEST(ChatRules, TextCutTo127BytesOnACharacter) {
  EXPECT_EQ(CutChatText(std::string(200, 'a')).size(), 127u);
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "牌";  // 150 bytes
  // Each character takes 3 bytes: 42 make 126, and a cut at 127 would split the next.
  const std::string cut = CutChatText(wide);
  EXPECT_EQ(cut.size(), 126u);
  EXPECT_EQ(cut, wide.substr(0, 126));
  EXPECT_EQ(CutChatText("短句"), "短句");
}

}  // namespace
}  // namespace mabrel::test
