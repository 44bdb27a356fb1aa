// Chat tokens, links and names.

#include "lindrel/controls/ChatText.h"

#include <cctype>

#include "win/textcodec.h"

namespace lindrel {

namespace {

// Cuts GBK chat text into drawable tokens in one pass, checks links against a list of sites, and
// shortens names. The tokens are views into the input text, which must therefore outlive them.
bool IsLinkByte(unsigned char c) { return std::isalnum(c) || c == '/' || c == ':' || c == '?' || c == '.' || c == '_'; }

}  // namespace

std::vector<ChatToken> TokenizeChat(std::string_view s) {
  std::vector<ChatToken> tokens;
  std::size_t linkEnd = 0;  // bytes before this belong to a link
  for (std::size_t i = 0; i < s.size();) {
    if (i >= linkEnd && s.compare(i, 7, "http://") == 0) {
      linkEnd = i + 7;
      while (linkEnd < s.size() && IsLinkByte(static_cast<unsigned char>(s[linkEnd]))) ++linkEnd;
    }
    const bool inLink = i < linkEnd;
    // The length check covers all five bytes, so the digit loop can read up to i + 4. "/:12a"
    // gives 12 and takes the "a" along; "/:000" and "/:122" are out of range and fall through to
    // plain characters.
    if (!inLink && i + 5 <= s.size() && s[i] == '/' && s[i + 1] == ':') {
      int number = 0, digits = 0;
      while (digits < 3 && std::isdigit(static_cast<unsigned char>(s[i + 2 + digits]))) {
        number = number * 10 + (s[i + 2 + digits] - '0');
        ++digits;
      }
      if (digits > 0 && number >= 1 && number <= kEmoticonCount) {
        tokens.push_back({s.substr(i, 5), number, false});
        i += 5;
        continue;
      }
    }
    const std::size_t length = static_cast<unsigned char>(s[i]) >= 0xA1 && i + 1 < s.size() ? 2 : 1;
    tokens.push_back({s.substr(i, length), 0, inLink});
    i += length;
  }
  return tokens;
}

bool IsSiteLink(std::string_view link, const std::vector<std::string>& sites) {
  for (const std::string& site : sites) {
    // An empty entry would be a prefix of every link, so it is skipped.
    if (site.empty() || link.substr(0, site.size()) != site) continue;
    if (link.size() == site.size()) return true;
    const char next = link[site.size()];
    if (site.back() == '/' || next == '/' || next == ':' || next == '?') return true;
  }
  return false;
}

std::string ShownName(std::string_view gbk) {
  // Nine bytes pass unchanged; exactly ten already get the dot.
  if (gbk.size() < 10) return std::string(gbk);
  return std::string(gbk.substr(0, textcodec::GbkCutLength(gbk, 10))) + ".";
}

}  // namespace lindrel
