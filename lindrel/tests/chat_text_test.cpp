// Chat tokens (emoticon codes, double-byte characters, links), the game-site
// check of links and the cut of long names, on GBK bytes.
#include "lindrel/controls/ChatText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lindrel::TokenizeChat;

// Tokens as "e<n>" for emoticons, "L:" before link text, else the bytes.
std::vector<std::string> Tokens(std::string_view s) {
  std::vector<std::string> out;
  for (const auto& t : TokenizeChat(s))
    out.push_back(t.emoticon ? "e" + std::to_string(t.emoticon) : (t.inLink ? "L:" : "") + std::string(t.text));
  return out;
}

TEST(ChatText, BreaksTextIntoEmoticonsAndCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"/:001abc", {"e1", "a", "b", "c"}},
      {"/:121", {"e121"}},
      {"/:122", {"/", ":", "1", "2", "2"}},  // past the last picture
      {"/:000", {"/", ":", "0", "0", "0"}},
      {"/:7ab!", {"e7", "!"}},         // leading digits only, five bytes taken
      {"/:12", {"/", ":", "1", "2"}},  // cut short by the end
      {"x/:", {"x", "/", ":"}},
      {"\xB0\xA1z", {"\xB0\xA1", "z"}},  // a double-byte character
      {"ab\xB0", {"a", "b", "\xB0"}},    // a lead byte at the end is one byte
      {"go http://a.b/c?d e",
       {"g", "o", " ", "L:h", "L:t", "L:t", "L:p", "L::", "L:/", "L:/", "L:a", "L:.", "L:b", "L:/", "L:c", "L:?", "L:d",
        " ", "e"}},
  };
  for (const Case& k : cases) EXPECT_EQ(Tokens(k.text), k.tokens) << k.text;
}

TEST(ChatText, LinksOpenOnlyForTheGameSiteUpToTheEndOfItsHost) {
  const std::vector<std::string> sites = {"http://site.example", "http://bbs.example/"};
  struct Case {
    const char* link;
    bool opens;
  };
  const Case cases[] = {
      {"http://site.example", true},       {"http://site.example/news", true},
      {"http://site.example:8080/", true}, {"http://site.example?x=1", true},
      {"http://bbs.example/t/1", true},    {"http://site.example.evil.example", false},
      {"http://site.examplex/", false},    {"http://other.example/", false},
      {"http://site.exampl", false},       {"", false},
  };
  for (const Case& k : cases) EXPECT_EQ(lindrel::IsSiteLink(k.link, sites), k.opens) << k.link;
}

TEST(ChatText, NamesOfTenBytesOrMoreAreCutWithADot) {
  EXPECT_EQ(lindrel::ShownName("abcdefghi"), "abcdefghi");
  EXPECT_EQ(lindrel::ShownName("abcdefghij"), "abcdefghij.");
  EXPECT_EQ(lindrel::ShownName("abcdefghijkl"), "abcdefghij.");
  // Never half a character: nine bytes, then a two-byte character.
  EXPECT_EQ(lindrel::ShownName("abcdefghi\xB0\xA1"), "abcdefghi.");
}

}  // namespace
