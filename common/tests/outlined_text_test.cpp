// A seat's name fitted to its box: cut at whole characters, marked when cut.

#include "common/ui/OutlinedText.h"

#include <gtest/gtest.h>

#include "common/tests/Headless.h"

namespace {

// The fixture has the same name as the function under test, so calls need the common:: prefix.
class FitText : public HeadlessFixture {};

TEST_F(FitText, NamesStayInsideTheirBoxCutAtWholeCharacters) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CFont font;
  font.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  // Widths depend on the selected font, so it goes in before anything is measured.
  CFont* old = dc.SelectObject(&font);
  auto width = [&](const std::string& s) { return dc.GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx; };
  const int box = 85;
  // Characters of one, three and four bytes, so that a cut counted in bytes would show.
  const std::string names[] = {"玩家", "Avery long player name that runs on", "东西南北中发白东西南北中发白",
                               "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                               "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"};
  for (const std::string& name : names) {
    const std::string shown = common::FitText(&dc, name, box);
    EXPECT_LE(width(shown), box) << name;
    if (width(name) <= box) {
      EXPECT_EQ(shown, name);
      continue;
    }
    ASSERT_GE(shown.size(), 2u) << name;
    EXPECT_EQ(shown.substr(shown.size() - 2), "..") << name;
    const std::string kept = shown.substr(0, shown.size() - 2);
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << name;
    // Cut before a character's first byte, never inside it.
    EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80) << name;
  }
  // No room even for the two dots: the result is empty, not a shortened name.
  EXPECT_EQ(common::FitText(&dc, "long name", 0), "");
  // Locals are destroyed in reverse order, font before dc, so the font has to leave the DC first.
  dc.SelectObject(old);
}

}  // namespace
