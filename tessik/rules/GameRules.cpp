/*
 * Counts cards by kind and works out from the counts which chi combinations an offered card allows
 * and how a hand splits into groups for a win. For chi, AnalyseChi collects the combinations open
 * to the card and lets FindCombination use up the copies of it still in hand. For a win,
 * AnalyseHuLayout calls LayOut, which sets threes and fours aside, lists the possible groups of
 * the rest with BuildCandidates and has HuSearch pick the split with the most points. Group points
 * come from GetWeavePoints throughout.
 */
#include "tessik/rules/GameRules.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessik {

namespace {

constexpr std::uint8_t Value(std::uint8_t index) { return index % 10 + 1; }

// Count of a kind is 1 or 2: a kind held three times stays whole.
constexpr bool OneOrTwo(std::uint8_t count) { return count == 1 || count == 2; }

// Kind indices of the 2, 7 and 10 of the case of a kind.
constexpr std::array<std::uint8_t, 3> TwoSevenTen(std::uint8_t index) {
  // Integer division finds the start of the case: index 13 gives base 10 and the kinds 11, 16 and
  // 19.
  const std::uint8_t base = index / 10 * 10;
  return {static_cast<std::uint8_t>(base + 1), static_cast<std::uint8_t>(base + 6),
          static_cast<std::uint8_t>(base + 9)};
}

constexpr bool IsTwoSevenTen(std::uint8_t index) {
  const std::uint8_t v = Value(index);
  return v == 2 || v == 7 || v == 10;
}

// First kind of the run that puts the kind at offset k (0 lowest), when the
// run stays inside the kind's case.
constexpr bool RunStart(std::uint8_t index, int k, std::uint8_t& start) {
  // A run starts no later than position 7, the 8 of 8-9-10. For a 10 (position 9) only k = 2 fits;
  // for a 1 (position 0) only k = 0 does, since a lower start would leave the case.
  const int pos = index % 10;
  if (pos < k || pos - k > 7) return false;
  start = static_cast<std::uint8_t>(index - k);
  return true;
}

constexpr std::uint8_t kRunCodes[3] = {COMB_RUN_LOW, COMB_RUN_MID, COMB_RUN_HIGH};

// Nothing is checked here: the caller must have seen enough of each kind, as a count of 0 would
// wrap to 255.
void Take(KindCounts& counts, std::initializer_list<std::uint8_t> kinds) {
  for (const std::uint8_t k : kinds) --counts[k];
}

}  // namespace

// --- cards and counts ----------------------------------------------------------

std::size_t CGameRules::CardsToCounts(const std::uint8_t* cards, std::size_t count, KindCounts& counts) {
  std::memset(counts, 0, sizeof(KindCounts));
  std::size_t counted = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t index = CardToIndex(cards[i]);
    // Unknown cards are skipped and a count stops at 255 instead of wrapping, so the result can be
    // less than count.
    if (index == INVALID_KIND || counts[index] == 0xFF) continue;
    ++counts[index];
    ++counted;
  }
  return counted;
}

std::size_t CGameRules::CountsToCards(const KindCounts& counts, std::uint8_t* cards) {
  std::size_t n = 0;
  for (std::uint8_t index = 0; index < KIND_COUNT; ++index)
    for (std::uint8_t c = 0; c < counts[index]; ++c) {
      if (n == MAX_HAND_CARDS) return n;
      cards[n++] = IndexToCard(index);
    }
  return n;
}

bool CGameRules::AllEqual(const std::uint8_t* cards, std::size_t count) {
  return count < 2 || std::all_of(cards + 1, cards + count, [&](std::uint8_t c) { return c == cards[0]; });
}

bool CGameRules::RemoveCardsFromList(std::uint8_t* list, std::size_t count, const std::uint8_t* cards,
                                     std::size_t removeCount) {
  if (count > MAX_HAND_CARDS || removeCount > count) return false;
  // Cards are only marked at first, so a card that is not found leaves the list as it was. The
  // marks also keep two equal cards from matching the same entry.
  bool removed[MAX_HAND_CARDS] = {};
  for (std::size_t r = 0; r < removeCount; ++r) {
    std::size_t i = 0;
    while (i < count && (removed[i] || list[i] != cards[r])) ++i;
    if (i == count) return false;
    removed[i] = true;
  }
  std::size_t kept = 0;
  // Kept cards close up in order and 0 entries drop out: removing 3 and 5 from 3, 3, 5 leaves 3,
  // 0, 0.
  for (std::size_t i = 0; i < count; ++i)
    if (!removed[i] && list[i] != 0) list[kept++] = list[i];
  std::fill(list + kept, list + count, 0);
  return true;
}

bool CGameRules::RemoveCard(KindCounts& counts, std::uint8_t card) {
  const std::uint8_t index = CardToIndex(card);
  if (index == INVALID_KIND || counts[index] == 0 || counts[index] > 4) return false;
  --counts[index];
  return true;
}

bool CGameRules::RemoveCards(KindCounts& counts, const std::uint8_t* cards, std::size_t count) {
  // Kept for a full undo: a shortage at a later card must not leave the earlier ones removed.
  KindCounts before;
  std::memcpy(before, counts, sizeof(KindCounts));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t index = CardToIndex(cards[i]);
    if (index == INVALID_KIND || counts[index] == 0) {
      std::memcpy(counts, before, sizeof(KindCounts));
      return false;
    }
    --counts[index];
  }
  return true;
}

// --- combinations -----------------------------------------------------------------

std::uint8_t CGameRules::FindCombination(KindCounts& counts, std::uint8_t card, std::uint8_t out[3]) {
  // The first pattern that fits wins, in this order: two of the card with its twin, the card with
  // two twins, 2-7-10, then runs with the card lowest, middle and highest. Its three cards leave
  // counts; a result of 0 leaves counts and out untouched.
  const std::uint8_t i = CardToIndex(card);
  if (i == INVALID_KIND || counts[i] == 0) return 0;
  const std::uint8_t t = TwinIndex(i);
  const std::uint8_t twin = IndexToCard(t);
  const bool big = IsBigCard(card);

  if ((counts[i] == 2 || counts[i] == 3) && OneOrTwo(counts[t])) {
    Take(counts, {i, i, t});
    out[0] = card, out[1] = card, out[2] = twin;
    return big ? COMB_BIG_PAIR : COMB_SMALL_PAIR;
  }
  // Here the twin forms the pair, so the code is that of the other size: a big card gives
  // COMB_SMALL_PAIR.
  if (counts[t] == 2) {
    Take(counts, {i, t, t});
    out[0] = card, out[1] = twin, out[2] = twin;
    return big ? COMB_SMALL_PAIR : COMB_BIG_PAIR;
  }
  if (IsTwoSevenTen(i)) {
    const auto set = TwoSevenTen(i);
    if (OneOrTwo(counts[set[0]]) && OneOrTwo(counts[set[1]]) && OneOrTwo(counts[set[2]])) {
      Take(counts, {set[0], set[1], set[2]});
      for (int k = 0; k < 3; ++k) out[k] = IndexToCard(set[k]);
      return COMB_2_7_10;
    }
  }
  for (int k = 0; k < 3; ++k) {
    std::uint8_t s;
    if (!RunStart(i, k, s)) continue;
    if (OneOrTwo(counts[s]) && OneOrTwo(counts[s + 1]) && OneOrTwo(counts[s + 2])) {
      Take(counts, {s, static_cast<std::uint8_t>(s + 1), static_cast<std::uint8_t>(s + 2)});
      for (int j = 0; j < 3; ++j) out[j] = IndexToCard(static_cast<std::uint8_t>(s + j));
      return kRunCodes[k];
    }
  }
  return 0;
}

std::size_t CGameRules::AnalyseChi(const KindCounts& counts, std::uint8_t card,
                                   tagChiOption options[MAX_CHI_OPTIONS]) {
  const std::uint8_t i = CardToIndex(card);
  // Three or more copies in hand stay whole, so they rule out any chi with this card.
  if (i == INVALID_KIND || counts[i] >= 3) return 0;
  const std::uint8_t t = TwinIndex(i);
  const std::uint8_t twin = IndexToCard(t);
  const bool big = IsBigCard(card);

  struct Candidate {
    std::uint8_t code;
    std::uint8_t cards[3];    // the combination, offered card first
    std::uint8_t used[2];     // kinds of the two hand cards
  };
  Candidate candidates[MAX_CHI_OPTIONS];
  std::size_t n = 0;

  if (counts[i] >= 1 && OneOrTwo(counts[t]))
    candidates[n++] = {big ? COMB_BIG_PAIR : COMB_SMALL_PAIR, {card, card, twin}, {i, t}};
  if (counts[t] == 2) candidates[n++] = {big ? COMB_SMALL_PAIR : COMB_BIG_PAIR, {card, twin, twin}, {t, t}};
  if (IsTwoSevenTen(i)) {
    // The card first, then the other two: 2 -> 7, 10; 7 -> 2, 10; 10 -> 7, 2.
    const auto set = TwoSevenTen(i);
    std::uint8_t a, b;
    switch (Value(i)) {
      case 2: a = set[1], b = set[2]; break;
      case 7: a = set[0], b = set[2]; break;
      default: a = set[1], b = set[0]; break;
    }
    if (OneOrTwo(counts[a]) && OneOrTwo(counts[b]))
      candidates[n++] = {COMB_2_7_10, {card, IndexToCard(a), IndexToCard(b)}, {a, b}};
  }
  for (int k = 0; k < 3; ++k) {
    std::uint8_t s;
    if (!RunStart(i, k, s)) continue;
    std::uint8_t others[2];
    int m = 0;
    // The two hand cards of the run: a 5 offered into 4-5-6 leaves 4 and 6, and the combination is
    // stored as 5, 4, 6.
    for (int j = 0; j < 3; ++j)
      if (j != k) others[m++] = static_cast<std::uint8_t>(s + j);
    if (OneOrTwo(counts[others[0]]) && OneOrTwo(counts[others[1]]))
      candidates[n++] = {kRunCodes[k], {card, IndexToCard(others[0]), IndexToCard(others[1])},
                         {others[0], others[1]}};
  }

  std::size_t found = 0;
  // A candidate stands only if every copy of the card still in hand finds a combination too. With
  // 3, 4, 5, 6, 7 in hand and a 5 offered, 5-6-7 leaves 3-4-5 and gives two results, while 4-5-6
  // leaves 3, 5, 7, which form nothing, and is dropped.
  for (std::size_t c = 0; c < n; ++c) {
    tagChiOption option{};
    option.cbChiKind = candidates[c].code;
    option.cbCenterCard = card;
    option.cbResultCount = 1;
    std::memcpy(option.cbCardData[0], candidates[c].cards, 3);

    KindCounts copy;
    std::memcpy(copy, counts, sizeof(KindCounts));
    Take(copy, {candidates[c].used[0], candidates[c].used[1]});
    // At most two copies are in hand and each result takes at least one, so three rows are enough.
    // The first fit is kept; no other is tried in its place.
    while (copy[i] > 0 && option.cbResultCount < 3 &&
           FindCombination(copy, card, option.cbCardData[option.cbResultCount]) != 0)
      ++option.cbResultCount;
    if (copy[i] == 0) options[found++] = option;
  }
  return found;
}

// --- points and winning layout ---------------------------------------------------------

std::uint8_t CGameRules::GetWeavePoints(const tagCardWeave& weave) {
  const bool big = IsBigCard(weave.cbCardData[0]);
  switch (weave.cbWeaveKind) {
    case WEAVE_THREE: return big ? 6 : 3;
    case WEAVE_CHI: {
      std::uint8_t values[3];
      for (int k = 0; k < 3; ++k) values[k] = weave.cbCardData[k] & 0x0F;
      // Sorting accepts the cards in any order, such as the 7, 2, 10 that AnalyseChi writes. Runs
      // and mixed pairs score 0.
      std::sort(values, values + 3);
      if (values[0] != 2 || values[1] != 7 || values[2] != 10) return 0;
      return big ? 6 : 3;
    }
    case WEAVE_DUI: return big ? 3 : 1;
    case WEAVE_FOUR: return big ? 12 : 9;
    case WEAVE_KAI: return big ? 9 : 6;
    default: return 0;
  }
}

namespace {

// One candidate group of the layout search. Equal candidates follow each
// other in the list (one per k of a 2-7-10 or a run); they are kept once with
// their number of list positions.
struct HuCandidate {
  tagCardWeave weave;
  std::uint8_t kinds[3];
  std::uint8_t points;
  std::uint8_t firstPos;  // list position of the first copy
  std::uint8_t copies;
};

struct HuCandidates {
  HuCandidate item[MAX_HU_CANDIDATES];
  std::size_t count = 0;      // distinct candidates
  std::size_t positions = 0;  // candidates of the list, copies included
  // Per kind, the distinct candidates holding it, in list order.
  std::uint8_t coverIndex[KIND_COUNT][MAX_HU_CANDIDATES];
  std::uint8_t coverCount[KIND_COUNT] = {};

  void Add(std::uint8_t weaveKind, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    if (positions == MAX_HU_CANDIDATES) return;
    const tagCardWeave weave{weaveKind, 3, a, {a, b, c, 0}};
    // Only the entry just added is compared, as BuildCandidates adds equal groups one after
    // another. The same cards listed from the twin's side differ in order and centre card and stay
    // a separate candidate.
    if (count > 0 && std::memcmp(&item[count - 1].weave, &weave, sizeof(weave)) == 0) {
      ++item[count - 1].copies;
      ++positions;
      return;
    }
    HuCandidate& h = item[count];
    h.weave = weave;
    h.kinds[0] = CGameRules::CardToIndex(a);
    h.kinds[1] = CGameRules::CardToIndex(b);
    h.kinds[2] = CGameRules::CardToIndex(c);
    h.points = CGameRules::GetWeavePoints(weave);
    h.firstPos = static_cast<std::uint8_t>(positions++);
    h.copies = 1;
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t kind = h.kinds[k];
      // A kind held twice in the group is entered once, or Cover would try the same candidate
      // twice in one step.
      if (k > 0 && (kind == h.kinds[0] || (k == 2 && kind == h.kinds[1]))) continue;
      coverIndex[kind][coverCount[kind]++] = static_cast<std::uint8_t>(count);
    }
    ++count;
  }
};

// Candidate groups of the remaining cards, in kind order (w: the winning
// card's kind or INVALID_KIND).
void BuildCandidates(const KindCounts& counts, std::uint8_t w, HuCandidates& list) {
  for (std::uint8_t i = 0; i < KIND_COUNT; ++i) {
    const std::uint8_t c = counts[i];
    if (c == 0) continue;
    const std::uint8_t card = CGameRules::IndexToCard(i);
    const std::uint8_t t = CGameRules::TwinIndex(i);
    const std::uint8_t twin = CGameRules::IndexToCard(t);
    // LayOut has already taken out the threes and fours, so only the winning card can bring a kind
    // to 3 here.
    const bool winningThree = i == w && c == 3;
    if (winningThree) list.Add(WEAVE_DUI, card, card, card);
    if ((c == 2 || winningThree) && counts[t] >= 1) list.Add(WEAVE_CHI, card, card, twin);
    if (counts[t] == 2 || (t == w && counts[t] == 3)) list.Add(WEAVE_CHI, card, twin, twin);
    // Only the 2 starts a set, so it is not listed again from the 7 or the 10. One position is
    // added per full set: two 2s, two 7s and one 10 give one.
    if (Value(i) == 2)
      for (std::uint8_t k = 1; k <= c; ++k)
        if (counts[i + 5] >= k && counts[i + 8] >= k) list.Add(WEAVE_CHI, card, card + 5, card + 8);
    if (i % 10 <= 7)
      for (std::uint8_t k = 1; k <= c; ++k)
        if (counts[i + 1] >= k && counts[i + 2] >= k) list.Add(WEAVE_CHI, card, card + 1, card + 2);
  }
}

// Finds the layout that a walk over every subset of list positions, in
// lexicographic order, would keep: the most points, the last found among
// equals. Instead of walking the subsets it covers the lowest kind left at
// each step, so only splits that use every card are reached; a split's
// copies of one candidate take its last positions, which is the order that
// walk would meet last, and splits of equal points compare by their sorted
// positions.
class HuSearch {
 public:
  HuSearch(const HuCandidates& list, const KindCounts& counts, bool needPair) : list_(list), needPair_(needPair) {
    for (int k = 0; k < KIND_COUNT; ++k) left_[k] = counts[k];
  }

  bool Run(tagHuLayout& best) {
    Cover(INVALID_KIND, 0);
    if (!found_) return false;
    best = {};
    best.cbEyeCard = bestPair_ == INVALID_KIND ? 0 : CGameRules::IndexToCard(bestPair_);
    best.cbPoints = static_cast<std::uint8_t>(bestPoints_);
    best.cbWeaveCount = static_cast<std::uint8_t>(bestDepth_);
    for (int g = 0; g < bestDepth_; ++g) best.WeaveArray[g] = list_.item[bestItem_[g]].weave;
    return true;
  }

 private:
  bool Fits(const HuCandidate& h) {
    for (int k = 0; k < 3; ++k) {
      // On a shortage the kinds already taken go back, so a false result leaves left_ unchanged.
      // For a group of 5, 5 and twin with one 5 left, the first 5 is taken and then returned.
      if (left_[h.kinds[k]] == 0) {
        while (k-- > 0) ++left_[h.kinds[k]];
        return false;
      }
      --left_[h.kinds[k]];
    }
    return true;
  }
  void Give(const HuCandidate& h) {
    for (const std::uint8_t kind : h.kinds) ++left_[kind];
  }

  // lastKind/first: the kind covered one step up and the first candidate a
  // step covering it again may take, so each split is reached once: the pair
  // on the first visit of its kind, the groups holding a kind in list order.
  void Cover(std::uint8_t lastKind, std::uint8_t first) {
    // Every card has to end in a group or the pair, so the lowest kind left must be covered now.
    std::uint8_t x = 0;
    while (x < KIND_COUNT && left_[x] == 0) ++x;
    if (x == KIND_COUNT) {
      Record();
      return;
    }
    if (lastKind != x) first = 0;
    // The pair is tried only before a group is chosen for this kind; taking it afterwards as well
    // would reach the same split again.
    if (needPair_ && pair_ == INVALID_KIND && lastKind != x && left_[x] >= 2) {
      pair_ = x;
      left_[x] -= 2;
      Cover(x, 0);
      left_[x] += 2;
      pair_ = INVALID_KIND;
    }
    if (depth_ == MAX_HU_GROUPS) return;
    for (std::uint8_t c = first; c < list_.coverCount[x]; ++c) {
      const std::uint8_t index = list_.coverIndex[x][c];
      const HuCandidate& h = list_.item[index];
      if (taken_[index] == h.copies || !Fits(h)) continue;
      ++taken_[index];
      chosen_[depth_++] = index;
      // Passing c and not c + 1 lets the same candidate be taken again, up to its copies.
      Cover(x, c);
      --depth_;
      --taken_[index];
      Give(h);
    }
  }

  void Record() {
    if (needPair_ && pair_ == INVALID_KIND) return;
    // Copies of one candidate take its last positions.
    std::uint8_t pos[MAX_HU_GROUPS];
    std::uint8_t seen[MAX_HU_CANDIDATES] = {};
    int points = 0;
    for (int d = 0; d < depth_; ++d) {
      const HuCandidate& h = list_.item[chosen_[d]];
      // With firstPos 4, 3 copies and 2 taken, the two get positions 5 and 6 out of 4 to 6.
      pos[d] = static_cast<std::uint8_t>(h.firstPos + h.copies - taken_[chosen_[d]] + seen[chosen_[d]]++);
      points += h.points;
    }
    points &= 0xFF;
    if (found_ && points < bestPoints_) return;
    std::sort(pos, pos + depth_);
    // At equal points the new split replaces the kept one only if its positions sort after it: 1,
    // 2 replaces 0, 3. Both lists must be sorted for this to hold.
    if (found_ && points == bestPoints_ &&
        !std::lexicographical_compare(bestPos_, bestPos_ + bestDepth_, pos, pos + depth_))
      return;
    found_ = true;
    bestPoints_ = points;
    bestDepth_ = depth_;
    bestPair_ = pair_;
    std::copy(pos, pos + depth_, bestPos_);
    // The groups in list order.
    std::uint8_t order[MAX_HU_GROUPS];
    std::copy(chosen_, chosen_ + depth_, order);
    std::sort(order, order + depth_);
    std::copy(order, order + depth_, bestItem_);
  }

  const HuCandidates& list_;
  const bool needPair_;
  int left_[KIND_COUNT];
  std::uint8_t taken_[MAX_HU_CANDIDATES] = {};
  std::uint8_t chosen_[MAX_HU_GROUPS] = {};
  int depth_ = 0;
  std::uint8_t pair_ = INVALID_KIND;

  bool found_ = false;
  int bestPoints_ = 0;
  int bestDepth_ = 0;
  std::uint8_t bestPair_ = INVALID_KIND;
  std::uint8_t bestPos_[MAX_HU_GROUPS] = {};
  std::uint8_t bestItem_[MAX_HU_GROUPS] = {};
};

bool AppendWeave(tagHuAnalysis& out, const tagCardWeave& weave) {
  if (out.cbWeaveCount >= MAX_HU_GROUPS) return false;
  out.WeaveArray[out.cbWeaveCount++] = weave;
  out.cbHuPoints = static_cast<std::uint8_t>(out.cbHuPoints + CGameRules::GetWeavePoints(weave));
  return true;
}

bool LayOut(const KindCounts& counts, std::uint8_t winningCard, tagHuAnalysis& out) {
  int total = 0;
  for (const std::uint8_t c : counts) {
    if (c > 4) return false;
    total += c;
  }
  if (total > MAX_HAND_CARDS) return false;
  if (winningCard != 0 && !CGameRules::IsValidCard(winningCard)) return false;

  KindCounts left;
  std::memcpy(left, counts, sizeof(KindCounts));
  // Threes and fours held before the winning card are fixed groups. A pair completed by the
  // winning card is not among them; it reaches BuildCandidates as a possible WEAVE_DUI, worth 1 or
  // 3 points where a held three gives 3 or 6.
  for (std::uint8_t i = 0; i < KIND_COUNT; ++i) {
    if (left[i] != 3 && left[i] != 4) continue;
    const std::uint8_t card = CGameRules::IndexToCard(i);
    tagCardWeave weave{};
    weave.cbWeaveKind = left[i] == 3 ? WEAVE_THREE : WEAVE_FOUR;
    weave.cbCardCount = left[i];
    weave.cbCenterCard = card;
    std::fill(weave.cbCardData, weave.cbCardData + left[i], card);
    if (!AppendWeave(out, weave)) return false;
    left[i] = 0;
  }

  std::uint8_t w = INVALID_KIND;
  if (winningCard != 0) {
    w = CGameRules::CardToIndex(winningCard);
    ++left[w];
  }

  int s = 0;
  for (const std::uint8_t c : left) s += c;
  if (s == 0) return true;
  // Groups take three cards and the pair two: 20 cards make six groups and a pair, 21 make seven
  // groups, and a remainder of 1, as with 19, cannot be split.
  if (s % 3 == 1) return false;

  HuCandidates list;
  BuildCandidates(left, w, list);
  tagHuLayout best;
  if (!HuSearch(list, left, s % 3 == 2).Run(best)) return false;

  out.cbEyeCard = best.cbEyeCard;
  // These groups follow the threes and fours and share the MAX_HU_GROUPS limit with them, so a
  // layout with too many groups fails here.
  for (std::uint8_t g = 0; g < best.cbWeaveCount; ++g)
    if (!AppendWeave(out, best.WeaveArray[g])) return false;
  return true;
}

}  // namespace

bool CGameRules::AnalyseHuLayout(const KindCounts& counts, std::uint8_t winningCard, int laidPoints,
                                 tagHuAnalysis& out) {
  out = {};
  if (!LayOut(counts, winningCard, out)) {
    out = {};
    return false;
  }
  // Ten points are needed: 7 with 3 laid are enough, 7 with 2 are not. In the second case out
  // still holds the layout, unlike after a failed split.
  return out.cbHuPoints + laidPoints >= 10;
}

}  // namespace tessik
