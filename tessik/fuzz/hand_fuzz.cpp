// The own hand under any mix of new hands, pointer moves, drags, moves and
// removals: a column never holds more than four cards, the used columns stay
// in front, moves never create or lose a card, and every shown place holds a
// card.
#include <cstddef>
#include <cstdint>

#include "tessik/controls/HandCardControl.h"
#include "tessik/rules/GameRules.h"

namespace {

int CardsInColumns(const tessik::CHandCardControl& hand) {
  int n = 0;
  bool gap = false;
  for (int i = 0; i < tessik::CHandCardControl::MAX_COLUMNS; ++i) {
    const tessik::tagHandColumn& c = hand.GetColumn(i);
    if (c.cbCount > 4 || (gap && c.cbCount > 0)) __builtin_trap();
    gap = gap || c.cbCount == 0;
    for (int p = 0; p < c.cbCount; ++p)
      if (!tessik::CGameRules::IsValidCard(c.cbCards[p])) __builtin_trap();
    n += c.cbCount;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessik::CHandCardControl hand;
  hand.SetBenchmarkPos(500, 400, data && size ? data[0] % 3 : 1, 0);
  hand.SetActive(true);
  hand.SetShow(true);
  std::size_t i = 1;
  auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    const std::uint8_t op = next();
    const int before = CardsInColumns(hand);
    switch (op % 8) {
      case 0: {
        std::uint8_t cards[32];
        const std::uint8_t n = next() % 24;
        for (int k = 0; k < n; ++k) cards[k] = next();
        hand.SetHandCards(cards, n);
        break;
      }
      case 1: {
        const std::uint16_t from = static_cast<std::uint16_t>(next() << 8 | next());
        const std::uint16_t to = static_cast<std::uint16_t>(next() << 8 | next());
        hand.MoveCard(from, to);
        if (CardsInColumns(hand) != before) __builtin_trap();
        break;
      }
      case 2:
        hand.MoveCardToNewColumn(static_cast<std::uint16_t>(next() << 8 | next()));
        if (CardsInColumns(hand) != before) __builtin_trap();
        break;
      case 3:
        hand.RemoveCard(static_cast<std::uint16_t>(next() << 8 | next()));
        break;
      case 4: {
        std::uint8_t cards[4] = {next(), next(), next(), next()};
        hand.RemoveCards(cards, next() % 5);
        break;
      }
      case 5: {
        const float x = static_cast<float>(next() * 4), y = static_cast<float>(next() * 3);
        hand.OnMouseMove(x, y);
        hand.UpdateHover(x, y);
        const std::uint8_t card = hand.GetHoverCard();
        if (card != 0 && !tessik::CGameRules::IsValidCard(card)) __builtin_trap();
        break;
      }
      case 6:
        hand.SetDragState(next() & 1, static_cast<float>(next() * 4), static_cast<float>(next() * 3));
        break;
      case 7:
        hand.Draw();  // no sprite: only the left edge follows the columns
        break;
    }
    CardsInColumns(hand);
  }
  return 0;
}
