// Builds a count table from a list of card bytes for the rules tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tessik/rules/GameRules.h"

namespace tessik::test {

struct Hand {
  KindCounts counts{};
  Hand(std::initializer_list<std::uint8_t> cards) {
    const std::vector<std::uint8_t> list(cards);
    CGameRules::CardsToCounts(list.data(), list.size(), counts);
  }
};

inline std::vector<std::uint8_t> Cards(const std::uint8_t* cards, std::size_t n) {
  return std::vector<std::uint8_t>(cards, cards + n);
}

}  // namespace tessik::test
