// Test helper: hands written as text. A token is a value (A 2..10 J Q K) with
// an optional suit letter a..d (colour 0..3, default a); "sj"/"bj" are the jokers.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace ddztest {

// Packs the colour into the high nibble and the value into the low one: "3d" is colour 3, value 3,
// so 0x33. The jokers are matched first because std::stoi would throw on their letters, as it does
// on any other token that holds no number.
inline uint8_t CardOf(const std::string& token) {
    if (token == "sj") return 0x4E;
    if (token == "bj") return 0x4F;
    std::string v = token;
    uint8_t colour = 0;
    if (!v.empty() && v.back() >= 'a' && v.back() <= 'd') {
        colour = uint8_t(v.back() - 'a');
        v.pop_back();
    }
    uint8_t value = 0;
    if (v == "A") value = 1;
    else if (v == "J") value = 11;
    else if (v == "Q") value = 12;
    else if (v == "K") value = 13;
    else value = uint8_t(std::stoi(v));
    return uint8_t(colour << 4 | value);
}

inline std::vector<uint8_t> Cards(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    for (std::string token; in >> token;) out.push_back(CardOf(token));
    return out;
}

// Reverses CardOf for the expected strings. Colour 0 is printed without a letter, so 0x05 gives
// "5" and 0x15 gives "5b". A byte that is no card becomes # and its decimal value, 0x00 giving
// "#0".
inline std::string Text(const uint8_t* cards, unsigned count) {
    static const char* names[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (unsigned i = 0; i < count; ++i) {
        if (!out.empty()) out += ' ';
        const uint8_t c = cards[i];
        if (c == 0x4E) out += "sj";
        else if (c == 0x4F) out += "bj";
        else if ((c & 0x0F) >= 1 && (c & 0x0F) <= 13 && (c >> 4) < 4) {
            out += names[c & 0x0F];
            if (c >> 4) out += char('a' + (c >> 4));
        } else {
            out += "#" + std::to_string(c);
        }
    }
    return out;
}

inline std::string Text(const std::vector<uint8_t>& cards) { return Text(cards.data(), unsigned(cards.size())); }

}  // namespace ddztest
