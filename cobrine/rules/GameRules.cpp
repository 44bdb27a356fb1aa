/*
 * Counts cards by kind, builds the cards of weaves and works out which fours and fives a player
 * may declare with bie-zi cards. BuildCangChoices is the entry for the lists: it takes declared
 * fives out of a copy of the counts, fills the five list, then takes out the declared fours and
 * fills the four list. Both lists read the assignment slots without changing them and grow through
 * Append, which enforces their size. TakeDeclaredFour works apart from this, on a chair's declared
 * fours.
 */
#include "cobrine/rules/GameRules.h"

#include <algorithm>
#include <iterator>

// The one instantiation of the base rules for this build; the header's extern declaration keeps
// other sources from making their own.
template class fenrow::TGameRules<cobrine::TwoBieZiBuild>;

namespace cobrine {

namespace {

inline constexpr std::uint8_t kBieZiKinds[] = {2, 4, 6};

// Appends the kind's card with its first `withBieZi` bie-zi bytes set to
// `bieZiKind`, while the list has room.
void Append(tagCangChoiceList& list, std::uint8_t kind, int withBieZi = 0, std::uint8_t bieZiKind = NO_BIE_ZI_KIND) {
  // A full list drops further entries silently, so the order in which kinds are appended decides
  // which ones survive.
  if (list.cbCount >= MAX_CANG_CHOICES) return;
  list.cbCardData[list.cbCount] = CGameRules::IndexToCard(kind);
  for (int b = 0; b < withBieZi && b < BIE_ZI_CARDS; ++b) list.cbBieZiKinds[list.cbCount][b] = bieZiKind;
  ++list.cbCount;
}

// Fives of a kind with t natural cards and 5 - t bie-zi cards, t from 5 down
// to 5 - free.
void AppendFivesWithFree(tagCangChoiceList& list, const CGameRules::KindCounts& counts, std::uint8_t kind,
                         int free) {
  // With two free cards and four natural ones, t = 5 fails, t = 4 appends an entry using one
  // bie-zi card and t = 3 one using two.
  for (int t = 5; t >= 5 - free; --t)
    if (counts[kind] >= t) Append(list, kind, 5 - t, kind);
}

}  // namespace

void tagCangChoiceList::Clear() {
  cbCount = 0;
  std::fill(std::begin(cbCardData), std::end(cbCardData), 0);
  // BieZiCount counts the bytes that differ from 0xFF, so an entry not cleared to it would report
  // bie-zi cards it does not use.
  for (auto& kinds : cbBieZiKinds) std::fill(std::begin(kinds), std::end(kinds), NO_BIE_ZI_KIND);
}

std::uint8_t tagCangChoiceList::BieZiCount(int i) const {
  return static_cast<std::uint8_t>(std::count_if(std::begin(cbBieZiKinds[i]), std::end(cbBieZiKinds[i]),
                                                 [](std::uint8_t k) { return k != NO_BIE_ZI_KIND; }));
}

void BieZiSlots::Restore(const std::uint8_t (&slots)[BIE_ZI_CARDS]) {
  cbFilled = 0;
  for (int i = 0; i < BIE_ZI_CARDS; ++i) {
    cbSlot[i] = slots[i];
    if (slots[i] != NO_BIE_ZI_KIND) ++cbFilled;
  }
}

std::uint8_t BieZiSlots::Free(std::uint8_t held) const {
  // Worked out as int because the slots can name more cards than are held: 0 held with 2 filled
  // gives -2, which the clamp turns into 0.
  const int free = static_cast<int>(held) - cbFilled;
  return static_cast<std::uint8_t>(std::clamp(free, 0, BIE_ZI_CARDS));
}

std::uint8_t CGameRules::CardsToHistogram(const std::uint8_t* cards, std::size_t count, KindCounts& counts) {
  std::fill(std::begin(counts), std::end(counts), 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t index = CardToIndex(cards[i]);
    // Tested before the increment, so a byte that is no card cannot index past the counts.
    if (index >= kKindCount) return 0;
    ++counts[index];
  }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t CGameRules::BuildWeaveCards(std::uint8_t weaveKind, std::uint8_t index, WeaveCards& cards,
                                         std::uint8_t jingCount) {
  std::uint8_t total;
  std::uint8_t maxJing = 4;
  switch (weaveKind) {
    case fenrow::WEAVE_DUI: total = 3; maxJing = 3; break;
    case fenrow::WEAVE_KAIZHAO:
    case fenrow::WEAVE_CANG_FOUR: total = 4; break;
    case fenrow::WEAVE_TUANYUAN:
    case fenrow::WEAVE_CANG_FIVE: total = 5; break;
    default: return TGameRules::BuildWeaveCards(weaveKind, index, cards, jingCount);
  }
  const std::uint8_t plain = IndexToCard(index);
  if (plain == 0) return 0;
  // Comes before the limit check, so a kind without jing copies is still written out, plain,
  // however large the count passed in.
  if (!IsOddKind(index)) jingCount = 0;
  // The card buffer is left as the caller had it, although the card count is returned.
  if (jingCount > maxJing) return total;
  // A five holds both jing copies of a kind or none of them.
  if (total == 5 && jingCount == 1) jingCount = 2;
  for (std::uint8_t i = 0; i < total; ++i) cards[i] = i < jingCount ? (plain | fenrow::JING_MASK) : plain;
  return total;
}

std::uint8_t CGameRules::GetFourOrFiveKinds(const KindCounts& counts, const BieZiSlots& slots,
                                            tagCangChoiceList& list) {
  list.Clear();
  const int free = slots.Free(counts[fenrow::BIE_ZI_KIND]);
  for (std::uint8_t kind = 0; kind < kKindCount; ++kind) {
    if (IsBieZiKind(kind)) {
      // With two free cards, two natural ones fail at b = 0 (needs 4) and b = 1 (needs 3) and pass
      // at b = 2, giving one entry. Four natural cards pass all three and give three entries.
      for (int b = 0; b <= free; ++b)
        if (counts[kind] >= 4 - b) Append(list, kind, b, kind);
    } else if (counts[kind] >= 4) {
      Append(list, kind);
    }
  }
  return list.cbCount > 0 ? fenrow::WEAVE_CANG_FOUR : 0;
}

std::uint8_t CGameRules::GetFiveOfKindChoices(const KindCounts& counts, const fenrow::tagWeaveItem* weaves,
                                              std::size_t weaveCount, const BieZiSlots& slots,
                                              tagCangChoiceList& list, const DeclaredKinds& declaredFours) {
  list.Clear();
  const std::uint8_t s0 = slots.cbSlot[0];
  const std::uint8_t s1 = slots.cbSlot[1];
  // Counts the slots themselves, not cbFilled; this number picks the branch below.
  const int assigned = (s0 != NO_BIE_ZI_KIND) + (s1 != NO_BIE_ZI_KIND);
  const int free = slots.Free(counts[fenrow::BIE_ZI_KIND]);

  if (assigned == 2 && s0 == s1) {
    // Both bie-zi cards stand for one kind: they complete its five, or move
    // over from its declared four to another kind.
    for (std::uint8_t kind : kBieZiKinds) {
      if (kind == s0 && counts[kind] >= 3)
        Append(list, kind, 2, kind);
      else if (counts[kind] == 5)
        Append(list, kind);
    }
    // The move needs the shared kind to be among the declared fours, since that four is what gives
    // up its two cards. The target kind supplies three natural cards of its own.
    if (std::find(std::begin(declaredFours), std::end(declaredFours), s0) != std::end(declaredFours))
      for (std::uint8_t kind : kBieZiKinds)
        if (kind != s0 && counts[kind] >= 3) Append(list, kind, 2, kind);
  } else if (assigned == 2) {
    // The slots name different kinds, so a kind can use just the one card assigned to it and needs
    // four natural ones.
    for (std::uint8_t kind : kBieZiKinds)
      for (std::uint8_t slot : slots.cbSlot)
        if (counts[kind] >= 4 && kind == slot) Append(list, kind, 1, slot);
    for (std::uint8_t kind : kBieZiKinds)
      if (counts[kind] == 5) Append(list, kind);
  } else if (assigned == 1) {
    const std::uint8_t s = s0 != NO_BIE_ZI_KIND ? s0 : s1;
    for (std::uint8_t kind : kBieZiKinds) {
      if (kind == s) {
        // The assigned card is part of each of these fives and b free ones join it. With four
        // natural cards and one free, b = 0 gives an entry with one bie-zi card and b = 1 an entry
        // with two.
        for (int b = 0; b <= free; ++b)
          if (counts[kind] >= 4 - b) Append(list, kind, 1 + b, s);
      } else {
        AppendFivesWithFree(list, counts, kind, free);
      }
    }
  } else {
    for (std::uint8_t kind : kBieZiKinds) AppendFivesWithFree(list, counts, kind, free);
  }

  for (std::uint8_t kind = 0; kind < kKindCount; ++kind)
    if (!IsBieZiKind(kind) && counts[kind] == 5) Append(list, kind);
  // A claimed four holds its cards in the weave, so one card in the counts completes it. The
  // passes above need at least three of a kind, so they have not listed it already.
  for (std::size_t i = 0; i < weaveCount; ++i) {
    if (weaves[i].cbWeaveKind != fenrow::WEAVE_KAIZHAO) continue;
    const std::uint8_t kind = CardToIndex(weaves[i].cbCardData);
    if (kind < kKindCount && counts[kind] == 1) Append(list, kind);
  }
  return list.cbCount > 0 ? fenrow::WEAVE_CANG_FIVE : 0;
}

CangChoices BuildCangChoices(const CGameRules::KindCounts& counts, const CGameRules::DeclaredKinds& fourKinds,
                             const CGameRules::DeclaredKinds& fiveKinds, const fenrow::tagWeaveItem* weaves,
                             std::size_t weaveCount, const BieZiSlots& slots) {
  CGameRules::KindCounts left;
  // A working copy: the subtractions below must not reach the caller's counts.
  std::copy(std::begin(counts), std::end(counts), std::begin(left));
  for (std::uint8_t kind : fiveKinds)
    if (CGameRules::IsValidKind(kind)) left[kind] = 0;
  CangChoices choices;
  // Built before the declared fours are subtracted, because a five may take over a declared four
  // and needs that four's cards still counted.
  CGameRules::GetFiveOfKindChoices(left, weaves, weaveCount, slots, choices.fives, fourKinds);

  const std::uint8_t s0 = slots.cbSlot[0];
  const std::uint8_t s1 = slots.cbSlot[1];
  for (std::uint8_t kind : fourKinds) {
    if (!CGameRules::IsValidKind(kind)) continue;
    // Bie-zi cards standing in this four: those assigned to its kind.
    const int inFour = (s0 != NO_BIE_ZI_KIND && s0 == kind) + (s1 != NO_BIE_ZI_KIND && s1 == kind);
    // Six natural cards with one bie-zi card in the four: used is 3 and 3 remain for another four.
    const int used = 4 - inFour;
    // The difference is taken as int and held at 0; as a byte, 2 - 4 would wrap to 254 and look
    // like a large holding.
    left[kind] = static_cast<std::uint8_t>(std::max(0, left[kind] - used));
  }
  CGameRules::GetFourOrFiveKinds(left, slots, choices.fours);
  return choices;
}

std::uint8_t TakeDeclaredFour(CGameRules::DeclaredKinds& fourKinds, std::uint8_t kind, std::uint8_t moveFlag,
                              bool removeEntry) {
  // Entries are packed from the front, so the first invalid one ends the list; a full list has
  // none and ends at MAX_DECLARED.
  for (int i = 0; i < fenrow::MAX_DECLARED && fourKinds[i] != fenrow::INVALID_KIND; ++i) {
    if (fourKinds[i] != kind && moveFlag != 1) continue;
    if (removeEntry) {
      // Closes the gap and frees the last entry, so the list stays packed for the next walk.
      // Taking 2 from {2, 4} leaves {4}.
      std::copy(std::begin(fourKinds) + i + 1, std::end(fourKinds), std::begin(fourKinds) + i);
      fourKinds[fenrow::MAX_DECLARED - 1] = fenrow::INVALID_KIND;
    }
    return 1;
  }
  return 2;
}

}  // namespace cobrine
