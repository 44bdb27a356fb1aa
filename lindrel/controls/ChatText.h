// The side panel's chat text: GBK text broken into the tokens it is drawn
// by (emoticon codes, double-byte and single-byte characters), the links
// found in it, the check that a link belongs to the game site, and names cut
// for the player list. Nothing here draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lindrel {

constexpr int kEmoticonCount = 121;

struct ChatToken {
  std::string_view text;  // bytes of the input
  int emoticon = 0;       // 1..121 for an emoticon code, 0 for text
  bool inLink = false;    // part of an "http://" link
};

// "/:" and three more bytes whose leading digits read 1 to 121 are one
// emoticon; a byte of 0xA1 or above starts a two-byte character when a
// second byte follows; any other byte is one character. Never reads past
// the text.
std::vector<ChatToken> TokenizeChat(std::string_view gbk);

// Whether `link` starts with one of `sites` up to the end of its host: the
// byte after the site address must end the link or start its path, port or
// query, so "http://site" does not admit "http://site.evil.example".
bool IsSiteLink(std::string_view link, const std::vector<std::string>& sites);

// A name of 10 bytes or more: its first 10 bytes (whole characters) and ".".
std::string ShownName(std::string_view gbk);

}  // namespace lindrel
